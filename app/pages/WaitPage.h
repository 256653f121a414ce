#pragma once
// waitPage: shown while a device operation runs, with the status text, the remaining time
// and Cancel, which raises the operation's cancel flag.

#include "app/pages/Page.h"

class QLabel;
class QPushButton;

namespace zel {

class WaitPage : public Page {
    Q_OBJECT
public:
    explicit WaitPage(QWidget* parent = nullptr);

    QLabel* WaitLabel;
    QLabel* EstimatedLabel;
    QPushButton* WaitCancelBTN;
};

}  // namespace zel
