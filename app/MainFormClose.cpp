// Closing the main window and its tear-down.

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/DevicePages.h"
#include "app/DialogPrompts.h"
#include "app/MainForm.h"
#include "app/QtEditingView.h"
#include "app/QtLinkChoiceView.h"
#include "app/logic/rules/CloseRules.h"
#include "app/logic/workflows/EditingFlow.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
#include "app/pages/Page.h"
#include "app/pages/WaitPage.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelLanguageXml.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSettingsXml.h"
#include "platform/MessageText.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace {

class WindowCloseDialogue final : public zel::CloseDialogue {
public:
    explicit WindowCloseDialogue(TMainForm& form) : form_(form) {}

    bool AskYesNo(const std::string& question) override {
        return form_.UiSeams().Boxes->AskYesNo(&form_, zel::Q(question));
    }
    void Inform(const std::string& text) override {
        form_.UiSeams().Boxes->Show(&form_, zel::Q(text), zel::MessageBoxes::Kind::Warning);
    }
    std::string SaveSettings() override { return form_.SaveSettingsForQuit(); }
    void RequestCancel() override { form_.CancelRequested = true; }

private:
    TMainForm& form_;
};

// Clears a global that still points at what is about to be deleted.
template <class T>
void Release(std::unique_ptr<T>& owned, T*& global) {
    if (global == owned.get()) global = nullptr;
    owned.reset();
}

}  // namespace

void TMainForm::closeEvent(QCloseEvent* event) {
    if (closeApproved_) {
        event->accept();
        return;
    }
    // Until the running operation has stopped, further closes change nothing.
    event->ignore();
    if (closePending_) return;
    zel::RunGuarded(this, *UiSeams().Boxes, [this, event] {
        WindowCloseDialogue dialogue(*this);
        const zel::CloseSituation situation{activity_.Busy(), waitPage->CancelEnabled(),
                                            HasUnsavedChanges()};
        switch (zel::DecideClose(situation, dialogue)) {
            case zel::CloseVerdict::Close:
                event->accept();
                break;
            case zel::CloseVerdict::Stay:
                break;
            case zel::CloseVerdict::CloseWhenIdle:
                closePending_ = true;
                // After the device call has unwound completely.
                WhenDeviceIdle([this] { FinishPendingClose(); });
                break;
        }
    });
}

void TMainForm::FinishPendingClose() {
    // A signal's end took the close over meanwhile.
    if (closeApproved_ || quitBySignal_) return;
    // A box the stopped operation still shows is answered first; a question over it would
    // leave the user two boxes, and closing the window would take that one with it.
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(kModalRecheck, this, Guard([this] { FinishPendingClose(); }));
        return;
    }
    WindowCloseDialogue dialogue(*this);
    const zel::CloseVerdict verdict = zel::FinishStoppedClose(HasUnsavedChanges(), dialogue);
    closePending_ = false;
    if (verdict != zel::CloseVerdict::Close || quitBySignal_) return;
    closeApproved_ = true;
    close();
}

void TMainForm::SaveSettingsAndQuit() {
    // The documents must not go under a running exchange: it is cancelled and waited for.
    if (activity_.Busy()) {
        CancelRequested = true;
        WhenDeviceIdle([this] { SaveSettingsAndQuit(); });
        return;
    }
    WindowCloseDialogue dialogue(*this);
    if (zel::SaveSettingsAndClose(dialogue) != zel::CloseVerdict::Close) return;
    closeApproved_ = true;
    close();
}

TMainForm::~TMainForm() {
    // Workers stop first, then the link closes (nothing it says is shown any more).
    StopAllWorkers();
    RemoveDeviceHooks();
    if (configXml_) configXml_->CloseInterface();
    for (zel::Page* page : pages_) {
        if (page) page->ResetModels();
    }
    if (SettingsXml == settingsXml_.get()) CurrentSubStation = nullptr;
    if (ProgramXml == programXml_.get()) CurrentDeviceType = nullptr;
    Release(programXml_, ProgramXml);
    Release(configXml_, ConfigXml);
    Release(settingsXml_, SettingsXml);
    // A failed language switch installs the texts' lookup itself; it goes with them.
    zel::SetTextLookup({});
    Release(languageXml_, LanguageXml);
    // The pages and their connections go before the seams their handlers use.
    delete takeCentralWidget();
}
