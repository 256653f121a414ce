// SD cards: how full the card inside a connected substation is (the dispatcher's branch of the
// SD-card operation and its page), and reading the data log of a card put into a card reader
// of the PC.

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <fstream>
#include <string>

#include "app/DeviceOperation.h"
#include "app/MainForm.h"
#include "app/logic/SdCardFilling.h"
#include "app/logic/SdLogCopier.h"
#include "app/pages/MenuPages.h"
#include "app/pages/Page.h"
#include "app/pages/SdCardPage.h"
#include "app/pages/WaitPage.h"
#include "dialogs/SDCardForm.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/AtomicFileWriter.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace {

// The log file a substation writes at the root of its card.
constexpr const char* kCardLogFile = "/datalog.txt";

}  // namespace

void TMainForm::ConnectSdCardAndProbe() {
    OnIntent(mainPage, &zel::MainMenuPage::ReadSdCardRequested, [this] { ReadSDCardBTNClick(); });
    OnIntent(settingsPage, &zel::MaintenancePage::SdCardRequested,
             [this] { StartOperation(omSDCard); });
    OnIntent(sdcardPage, &zel::SdCardPage::BackRequested, [this] { SDCardCancelBTNClick(); });
    OnIntent(sdcardPage, &zel::SdCardPage::MainMenuRequested, [this] { MainMenuSDCardBTNClick(); });
    SetOperationBranch(omSDCard, [this] { SdCardFillingBranch(); });
    SetOperationBranch(omSensorParameters, [this] { SensorParametersBranch(); });
}

void TMainForm::SdCardFillingBranch() {
    bool ok = false;
    bool left = false;
    int percent = 0;
    int kilobytes = 0;
    {
        zel::DeviceOperation operation(*this, "CONNECTING");
        ok = ConnectAndReadConfiguration(operation);
        if (ok) {
            operation.Status("SEARCHING");
            ok = ConfigXml->GetSdCardFilling(percent, kilobytes);
        }
        ConfigXml->CloseInterface();
        left = operation.Abandoned();
    }
    if (DevicePageRefused(ok, left)) return;
    sdcardPage->ShowFilling(zel::SdCardFillingOf(percent, kilobytes));
    StationCaptionLabel->setText(zel::Q(ConfigXml->Name));
    ShowPage(zel::PageId::sdcardPage);
}

void TMainForm::SDCardCancelBTNClick() { LinkChoiceReturn(); }

void TMainForm::MainMenuSDCardBTNClick() { MainMenuReturn(); }

void TMainForm::ReadSDCardBTNClick() {
    zel::RemovableVolume drive;
    {
        TSDCardForm dialog(*UiSeams().Drives, drive, this);
        if (!UiSeams().Dialogs->Run(dialog)) return;
    }
    // The card's log file, else the raw volume: only ever a device of the removable list.
    std::string source = drive.MountPoint + kCardLogFile;
    bool raw = false;
    if (!std::ifstream(source, std::ios::binary).is_open()) {
        source = drive.Device;
        raw = true;
    }
    const std::optional<QString> chosen =
        UiSeams().Files->SaveFile(this, {zel::Q(zel::Text("SAVE_TO_FILE")), "Data (*.txt)", "txt"});
    if (!chosen) return;
    const std::string target = zel::S(*chosen);

    std::ifstream in(source, std::ios::binary);
    if (!in.is_open()) {
        std::string text = zel::Text("SDCARD_READ_FAILED");
        if (raw) text += "\n" + zel::FormatText(zel::Text("SDCARD_RAW_ACCESS_HINT"), {source});
        ShowMessage(text, zel::MessageBoxes::Kind::Error);
        return;
    }
    // The user's logged data: created as the user's umask allows, for colleagues to open.
    zel::AtomicFileWriter out(target, {.newFileMode = zel::AtomicFileWriter::kUserUmask});
    if (!out.IsOpen()) {
        ShowMessage(zel::WithReason("Data file error! " + target, out.Error()),
                    zel::MessageBoxes::Kind::Error);
        return;
    }

    zel::SdLogCopier::Outcome outcome = zel::SdLogCopier::Outcome::Done;
    {
        zel::DeviceOperation operation(*this, "SAVING");
        CancelRequested = false;
        zel::SdLogCopier copier(in, [&out](std::string_view bytes) { return out.Write(bytes); });
        copier.Cancel = &CancelRequested;
        copier.Progress = [this, &copier](std::uint64_t chunks) {
            waitPage->ShowStatusText(zel::Text("SAVING") + " (" +
                                     std::to_string(copier.Kilobytes(chunks)) + " KB)");
            QCoreApplication::processEvents();
        };
        outcome = zel::SettleCopy(copier.Run(), out);
    }
    switch (outcome) {
        case zel::SdLogCopier::Outcome::Done:
            ShowMessage(zel::Text("READ_DATA_OK"));
            break;
        case zel::SdLogCopier::Outcome::Cancelled:
            break;
        case zel::SdLogCopier::Outcome::ReadError:
            ShowMessage(zel::Text("SDCARD_READ_FAILED"), zel::MessageBoxes::Kind::Error);
            break;
        case zel::SdLogCopier::Outcome::WriteError:
            ShowMessage(zel::WithReason("Data file error! " + target, out.Error()),
                        zel::MessageBoxes::Kind::Error);
            break;
    }
    ShowPage(zel::PageId::mainPage);
}
