// The GSM pages: the dispatcher's branch that connects and shows the GSM menu, the signal page
// refreshing over the open link with its operator and band selections, the device's test
// transmissions, and the ways out.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <string>
#include <vector>

#include "app/DeviceOperation.h"
#include "app/MainForm.h"
#include "app/logic/GsmGpsRules.h"
#include "app/pages/GsmGpsPages.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "ui/BusyCursor.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace {

// The row of the selected entry; -1 without a selection.
int SelectedRow(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front());
}

}  // namespace

bool TMainForm::PauseWithPump(std::chrono::milliseconds pause, const zel::Metronome* worker) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < pause.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        static_cast<int>(pause.count() - elapsed.elapsed()));
        if (worker != nullptr && !worker->Running()) return false;
    }
    return worker == nullptr || worker->Running();
}

void TMainForm::GsmInfoBranch() {
    const bool family4 = ConfigXml->DeviceFamily == 4;
    GSMPage->GSMTestTCPBTN->setEnabled(family4);
    GSMPage->GSMTestNTPBTN->setEnabled(family4);
    signalStrengthPage->ClearAll();
    const DevicePageLink link = ConnectDevicePage(true);
    if (DevicePageRefused(link.Read, link.Left)) return;
    StationCaptionLabel->setText(zel::Q(ConfigXml->Name));
    // The link stays open for the GSM pages.
    ShowPage(zel::PageId::GSMPage);
}

void TMainForm::GSMSignalFreqProviderBTNClick() {
    gsmBandErrorShown_ = false;
    gsmProviderErrorShown_ = false;
    GsmInfoThread.Start(Guard([this] { UpdateGsmInfo(); }));
    ShowPage(zel::PageId::signalStrengthPage);
}

void TMainForm::UpdateGsmInfo() {
    // Another exchange is under way (its waits pump events): this step is skipped.
    if (ConfigXml == nullptr || activity_.Busy()) return;
    zel::BusyCursor busy;
    if (!PauseWithPump(GsmReadPause, &GsmInfoThread)) return;
    // A selection came in during the pause: the modem is its own now.
    if (GsmInfoThread.Paused()) return;
    int level = 0;
    int bitErrorClass = 7;
    std::string operatorName;
    bool automatic = false;
    int band = -1;
    bool ok = false;
    {
        zel::DeviceCall call(*this);
        ok = ConfigXml->GetGsmInfo(level, bitErrorClass, operatorName, automatic, band);
    }
    // The page was left while the modem answered.
    if (!GsmInfoThread.Running()) return;
    if (!ok) {
        {
            zel::ArrowCursor arrow;
            ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
        }
        SignalStrengthCancelBTNClick();
        return;
    }
    zel::SignalStrengthPage& page = *signalStrengthPage;
    page.ShowBars(zel::SignalBar(level), zel::QualityBar(bitErrorClass));
    page.SignalProviderTXT->setText(zel::Q(operatorName));
    page.FreqBandTXT->setText(zel::Q(zel::BandName(ConfigXml->DeviceFamily, band)));
    QCoreApplication::processEvents();
    if (!GsmInfoThread.Running()) return;

    if (page.AvailableFreqBandsLB->count() == 0) {
        std::vector<zel::BandEntry> bands;
        if (ConfigXml->DeviceFamily == 4) {
            page.ShowBands(zel::Family4Bands(), -1);
        } else {
            std::string answer;
            bool listed = false;
            {
                zel::DeviceCall call(*this);
                listed = ConfigXml->GetFrequencyBands(answer);
            }
            if (!GsmInfoThread.Running()) return;
            if (!listed) {
                answer.clear();
                if (!gsmBandErrorShown_) {
                    gsmBandErrorShown_ = true;
                    zel::ArrowCursor arrow;
                    ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
                }
            }
            bands = zel::BandsOfAnswer(answer);
            page.ShowBands(bands, zel::BandInUse(bands, band));
        }
        QCoreApplication::processEvents();
        if (!GsmInfoThread.Running()) return;
    }

    if (page.AvailableProvidersLB->count() < 2) {
        page.AvailableProvidersLB->clear();
        QCoreApplication::processEvents();
        if (!GsmInfoThread.Running()) return;
        std::vector<std::string> names;
        std::vector<std::string> codes;
        bool listed = false;
        {
            zel::DeviceCall call(*this);
            listed = ConfigXml->GetProviders(names, codes);
        }
        if (!GsmInfoThread.Running()) return;
        if (!listed && !gsmProviderErrorShown_) {
            gsmProviderErrorShown_ = true;
            zel::ArrowCursor arrow;
            ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
        }
        const std::vector<zel::ProviderEntry> providers =
            zel::ProviderEntries(zel::Text("AUTOMATIC"), names, codes);
        page.ShowProviders(providers, zel::ProviderInUse(providers, automatic, operatorName));
    }
}

void TMainForm::SelectProviderBTNClick() {
    QListWidget& list = *signalStrengthPage->AvailableProvidersLB;
    const int row = SelectedRow(list);
    if (row < 0) return;
    std::vector<zel::ProviderEntry> entries;
    for (int i = 0; i < list.count(); ++i)
        entries.push_back({zel::S(list.item(i)->text()), list.item(i)->data(Qt::UserRole).toInt()});
    const std::string command = zel::ProviderCommand(entries, row);
    RunGsmSelection([command] { return ConfigXml->SetProvider(command); });
}

void TMainForm::SelectFreqBandBTNClick() {
    QListWidget& list = *signalStrengthPage->AvailableFreqBandsLB;
    const int row = SelectedRow(list);
    if (row < 0) return;
    const std::string band = std::to_string(list.item(row)->data(Qt::UserRole).toInt());
    RunGsmSelection([band] { return ConfigXml->SetFrequencyBand(band); });
}

void TMainForm::RunGsmSelection(const std::function<bool()>& send) {
    // No step may talk to the modem meanwhile; one under way ends during the pause, and one
    // whose exchange outlasts it is waited for: the selection runs once it has returned.
    GsmInfoThread.Pause();
    if (!PauseWithPump(GsmSelectPause, &GsmInfoThread)) return;
    WhenDeviceIdle([this, send] { SendGsmSelection(send); });
}

void TMainForm::SendGsmSelection(const std::function<bool()>& send) {
    // The page was left while the selection waited.
    if (!GsmInfoThread.Running()) return;
    // A refused call leaves the document's text to the exchange that holds the link: the
    // window names the reason itself.
    const bool taken = ConfigXml->ExchangeRunning();
    bool ok = false;
    if (!taken) {
        zel::BusyCursor busy;
        zel::DeviceCall call(*this);
        ok = send();
    }
    // The page was left while the device answered.
    if (!GsmInfoThread.Running()) return;
    if (!ok)
        ShowMessage(taken ? zel::Text("DEVICE_EXCHANGE_BUSY") : ConfigXml->LastError,
                    zel::MessageBoxes::Kind::Error);
    // The next step fills both lists anew.
    signalStrengthPage->AvailableProvidersLB->clear();
    signalStrengthPage->AvailableFreqBandsLB->clear();
    GsmInfoThread.Resume();
}

void TMainForm::SignalStrengthCancelBTNClick() {
    GsmInfoThread.Stop();
    // A step under way ends first; the link stays open for the GSM menu.
    if (activity_.Busy()) CancelRequested = true;
    WhenDeviceIdle([this] {
        CancelRequested = false;
        if (ConfigXml != nullptr && ConfigXml->DeviceInterface) {
            zel::BusyCursor busy;
            zel::DeviceBusy call(activity_);
            ConfigXml->CloseInternalCom();
        }
        ShowPage(zel::PageId::GSMPage);
    });
}

void TMainForm::MainMenuSignalStrengthBTNClick() {
    GsmInfoThread.Stop();
    LeaveDevicePage([this] { MainMenuReturn(); });
}

void TMainForm::GSMInfoCancelBTNClick() {
    LeaveDevicePage([this] { LinkChoiceReturn(); });
}

void TMainForm::MainMenuGSMInfoBTNClick() {
    LeaveDevicePage([this] { MainMenuReturn(); });
}

void TMainForm::RunGsmTest(std::string_view waitKey, bool (TZelConfigXml::*test)(),
                           std::string_view successKey) {
    bool ok = false;
    bool left = false;
    {
        zel::DeviceOperation operation(*this, waitKey);
        ok = (ConfigXml->*test)();
        left = operation.Abandoned();
    }
    if (left) return;
    ShowPage(zel::PageId::GSMPage);
    if (ok)
        ShowMessage(zel::Text(successKey));
    else
        ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
}
