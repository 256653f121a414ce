// The GPS page: the dispatcher's branch that connects and starts the refresh, the step that
// reads the receiver's position over the open link, and the ways out, which close the link.

#include <QLabel>
#include <QLineEdit>
#include <string>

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

void TMainForm::GpsInfoBranch() {
    gpsinfoPage->LatitudePos->clear();
    gpsinfoPage->LongitudePos->clear();
    const DevicePageLink link = ConnectDevicePage(true);
    bool ok = link.Read;
    const bool left = link.Left;
    // A ZEL-070 has its receiver only as a configured sensor; without one there is nothing to
    // read, which the user is told as such.
    if (ok && ConfigXml->DeviceFamily == 4 && !zel::HasGpsSensor(*ConfigXml)) {
        ConfigXml->LastError = zel::Text("NO_GPS_SENSOR_CONFIGURED");
        ok = false;
    }
    if (DevicePageRefused(ok, left)) return;
    StationCaptionLabel->setText(zel::Q(ConfigXml->Name));
    GpsInfoThread.Start(Guard([this] { UpdateGpsInfo(); }));
    ShowPage(zel::PageId::gpsinfoPage);
}

void TMainForm::UpdateGpsInfo() {
    // Another exchange is under way (its waits pump events): this step is skipped.
    if (ConfigXml == nullptr || activity_.Busy()) return;
    zel::BusyCursor busy;
    if (!PauseWithPump(GsmReadPause, &GpsInfoThread)) return;
    const int port = zel::GpsReceiverPort(*ConfigXml);
    double latitude = 0;
    double longitude = 0;
    int satellites = 0;
    bool ok = false;
    {
        zel::DeviceCall call(*this);
        ok = ConfigXml->GetGpsInfo(port, latitude, longitude, satellites);
    }
    // The page was left while the receiver answered.
    if (!GpsInfoThread.Running()) return;
    if (!ok) {
        {
            zel::ArrowCursor arrow;
            ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
        }
        GPSInfoCancelBTNClick();
        return;
    }
    gpsinfoPage->LatitudePos->setText(zel::Q(zel::CoordinateText(latitude)));
    gpsinfoPage->LongitudePos->setText(zel::Q(zel::CoordinateText(longitude)));
    gpsinfoPage->SatelliteCount->setText(QString::number(satellites));
}

void TMainForm::GPSInfoCancelBTNClick() {
    GpsInfoThread.Stop();
    LeaveDevicePage([this] { LinkChoiceReturn(); });
}

void TMainForm::MainMenuGPSInfoBTNClick() {
    GpsInfoThread.Stop();
    LeaveDevicePage([this] { MainMenuReturn(); });
}
