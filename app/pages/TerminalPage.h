#pragma once
// terminalPage: a terminal into the device. The text area keeps every key for the device.

#include "app/pages/Page.h"

class QPushButton;

namespace zel {

class TerminalWidget;

class TerminalPage : public Page {
    Q_OBJECT
public:
    explicit TerminalPage(QWidget* parent = nullptr);

    TerminalWidget* TerminalWND;
    QPushButton* TerminalCancelBTN;
    QPushButton* MainMenuTerminalBTN;
};

}  // namespace zel
