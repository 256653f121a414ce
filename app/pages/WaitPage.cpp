/*
 * Provides the page shown while a device operation runs: a large status label, a fixed-width
 * progress bar, a time-left label, a hidden label explaining why Cancel is off, and Cancel. Begin
 * resets everything to a busy bar with Cancel usable. ShowProgress then turns each step's figures
 * into a bar value through ProgressPercent and texts through ProgressText, and may switch Cancel
 * off. Captions go through SetCaption and SetCaptionSource, so the page can make them again when
 * the language changes.
 */
#include "app/pages/WaitPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/QtText.h"

namespace zel {

namespace {
constexpr int kBarWidth = 420;
}

WaitPage::WaitPage(QWidget* parent) : Page(PageId::waitPage, parent) {
    // Both texts are set by the running operation.
    WaitLabel = new QLabel(this);
    WaitLabel->setObjectName("WaitLabel");
    WaitLabel->setAlignment(Qt::AlignCenter);
    WaitLabel->setWordWrap(true);
    QFont large = WaitLabel->font();
    // The status font is 1.4 times the label's default and bold; for example, 10 points become 14.
    large.setPointSizeF(large.pointSizeF() * 1.4);
    large.setBold(true);
    WaitLabel->setFont(large);
    EstimatedLabel = new QLabel(this);
    EstimatedLabel->setObjectName("EstimatedLabel");
    EstimatedLabel->setAlignment(Qt::AlignCenter);
    NoCancelLabel = new QLabel(this);
    NoCancelLabel->setObjectName("NoCancelLabel");
    NoCancelLabel->setAlignment(Qt::AlignCenter);
    NoCancelLabel->setWordWrap(true);
    WaitProgressBar = new QProgressBar(this);
    WaitProgressBar->setObjectName("WaitProgressBar");
    WaitProgressBar->setFixedWidth(kBarWidth);
    WaitProgressBar->setTextVisible(true);
    WaitCancelBTN = MakeCancelButton();

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(WaitProgressBar);
    bar->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->addStretch(2);
    page->addWidget(WaitLabel);
    page->addSpacing(16);
    page->addLayout(bar);
    page->addSpacing(8);
    page->addWidget(EstimatedLabel);
    page->addSpacing(8);
    page->addWidget(NoCancelLabel);
    page->addStretch(3);
    page->addLayout(BottomRow({WaitCancelBTN}));
    // Starts in the same state as the beginning of an operation, with blank captions.
    Begin(NoCaptionKey);
}

void WaitPage::Begin(std::string_view statusKey) {
    SetStatus(statusKey);
    SetCaption(EstimatedLabel, NoCaptionKey);
    // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a share done.
    WaitProgressBar->setRange(0, 0);
    WaitCancelBTN->setEnabled(true);
    SetCaption(NoCancelLabel, NoCaptionKey);
    // The reason label stays hidden until DisableCancel gives it a text.
    NoCancelLabel->hide();
}

void WaitPage::DisableCancel(std::string_view reasonKey) {
    WaitCancelBTN->setEnabled(false);
    SetCaption(NoCancelLabel, reasonKey);
    NoCancelLabel->show();
}

void WaitPage::EnableCancel() { WaitCancelBTN->setEnabled(true); }

bool WaitPage::CancelEnabled() const { return WaitCancelBTN->isEnabled(); }

void WaitPage::ShowStatusNow(std::string_view statusKey) {
    SetStatus(statusKey);
    // repaint draws at once instead of waiting for the event loop, which the blocking call that
    // follows would stall.
    WaitLabel->repaint();
}

void WaitPage::ShowStatusText(const std::string& text) {
    WaitLabel->setText(Q(text));
    // A ready-made text is set directly, not as a caption key, so it is not made again on a
    // language change.
    WaitLabel->repaint();
}

void WaitPage::SetStatus(std::string_view statusKey) { SetCaption(WaitLabel, statusKey); }

ProgressTexts WaitPage::ShowProgress(double done, double total, std::chrono::seconds elapsed,
                                     int mode) {
    // No percent, for example while the size is unknown, puts the bar back to busy.
    if (const std::optional<int> percent = ProgressPercent(done, total)) {
        WaitProgressBar->setRange(0, 100);
        WaitProgressBar->setValue(*percent);
    } else {
        WaitProgressBar->setRange(0, 0);
    }
    const ProgressTexts texts = ProgressText(done, total, elapsed, mode);
    // Before data moves, only the bar changes; the labels keep their previous texts.
    if (!texts.Moving) return texts;
    // The isEnabled check means repeated steps do not set the reason caption again.
    if (texts.DisableCancel && WaitCancelBTN->isEnabled())
        DisableCancel("FIRMWARE_CANNOT_BE_CANCELLED");
    // The texts are made again from the same figures when the language changes.
    const auto again = [=] { return ProgressText(done, total, elapsed, mode); };
    // The status source is set only when this step has a status; otherwise the label keeps its
    // current caption.
    if (texts.Status) SetCaptionSource(WaitLabel, [again] { return Q(again().Status.value()); });
    SetCaptionSource(EstimatedLabel, [again] { return Q(again().Remaining); });
    return texts;
}

}  // namespace zel
