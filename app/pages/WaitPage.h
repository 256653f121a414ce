#pragma once
// waitPage: shown while a device operation runs: the status text, the progress of a transfer
// (a busy bar until the link knows the size, then the share done), the time left, and Cancel
// (Page::CancelPressed), which raises the operation's cancel flag.

#include <chrono>
#include <string>
#include <string_view>

#include "app/pages/Page.h"

class QLabel;
class QProgressBar;
class QPushButton;

#include "app/logic/rows/ProgressText.h"

namespace zel {

class WaitPage : public Page {
    Q_OBJECT
public:
    explicit WaitPage(QWidget* parent = nullptr);

    // The start of an operation: the status of `statusKey`, no time left shown, a busy bar,
    // Cancel usable.
    void Begin(std::string_view statusKey);
    // A new status; the time left and the bar stay.
    void SetStatus(std::string_view statusKey);
    // One progress step of a transfer (zel::ProgressText): the share done on the bar, busy
    // while the size is unknown, and the texts once data moves. Returns what the step showed.
    ProgressTexts ShowProgress(double done, double total, std::chrono::seconds elapsed, int mode);
    // Cancel unusable for the rest of the operation; the page says why (the text of
    // `reasonKey`).
    void DisableCancel(std::string_view reasonKey);
    // Cancel usable again, after an operation that disabled it.
    void EnableCancel();

    bool CancelEnabled() const;
    // A new status painted at once, before the blocking call that follows.
    void ShowStatusNow(std::string_view statusKey);
    // A status made by the operation itself (a key and a figure), painted at once.
    void ShowStatusText(const std::string& text);

private:
    QLabel* WaitLabel;
    QLabel* EstimatedLabel;
    QLabel* NoCancelLabel;  // why Cancel is disabled
    QProgressBar* WaitProgressBar;
    QPushButton* WaitCancelBTN;
};

}  // namespace zel
