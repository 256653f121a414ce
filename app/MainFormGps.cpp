// The GPS page: the dispatcher's branch that connects and starts the page's workflow
// (zel::GpsWatch), what the workflow reports, and the ways out, which close the link.

#include <QLabel>
#include <string>

#include "app/MainForm.h"
#include "app/logic/GsmGpsWatch.h"
#include "app/pages/GsmGpsPages.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "ui/BusyCursor.h"
#include "ui/QtText.h"

zel::GpsShown TMainForm::GpsShownOf() {
    zel::GpsShown shown;
    shown.Position = [this](const std::string& latitude, const std::string& longitude,
                            const std::string& satellites) {
        gpsinfoPage->ShowPosition(latitude, longitude, satellites);
    };
    shown.Error = [this](const std::string& text) {
        zel::ArrowCursor arrow;
        ShowMessage(text, zel::MessageBoxes::Kind::Error);
    };
    shown.ReadingFailed = [this] { GPSInfoCancelBTNClick(); };
    return shown;
}

void TMainForm::GpsInfoBranch() {
    gpsinfoPage->Clear();
    zel::DevicePageRequest request;
    // A receiver reached only as a configured sensor: without one there is nothing to read,
    // which the user is told as such.
    request.Refusal = [](const TZelConfigXml& document) {
        return zel::GpsWatch::Readable(document) ? std::string()
                                                 : zel::Text("NO_GPS_SENSOR_CONFIGURED");
    };
    if (DevicePageRefused(ConnectDevicePage(request))) return;
    StationCaptionLabel->setText(zel::Q(ConfigXml->Name));
    GpsInfo.Start();
    ShowPage(zel::PageId::gpsinfoPage);
}

void TMainForm::GPSInfoCancelBTNClick() {
    GpsInfo.Stop();
    LeaveDevicePage([this] { LinkChoiceReturn(); });
}

void TMainForm::MainMenuGPSInfoBTNClick() {
    GpsInfo.Stop();
    LeaveDevicePage([this] { MainMenuReturn(); });
}
