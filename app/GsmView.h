#pragma once
// The GSM pages: the dispatcher's branch that connects and shows the GSM menu, the signal page
// whose watch (zel::GsmSignalWatch) refreshes over the open link and sends the operator and
// band selections, the device's test transmissions, and the ways out.

#include <QObject>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/workflows/GsmGpsWatch.h"
#include "app/logic/workflows/OperationToken.h"

class TZelConfigXml;

namespace zel {

class DevicePageFrame;
class WindowServices;
class GsmPage;
class SignalStrengthPage;

class GsmView final : public QObject, private GsmSignalListener {
    Q_OBJECT
public:
    GsmView(DevicePageFrame& frame, QObject* parent);

    GsmSignalWatch& Watch() { return watch_; }

private:
    void ConnectTests();
    void GsmInfoBranch(const OperationToken& operation);
    void GSMSignalFreqProviderBTNClick();
    void SignalStrengthCancelBTNClick();
    void MainMenuSignalStrengthBTNClick();
    void GSMInfoCancelBTNClick();
    void MainMenuGSMInfoBTNClick();
    // One of the device's test transmissions on the wait page, then its result in a box.
    void RunGsmTest(std::string_view waitKey, bool (TZelConfigXml::*test)(),
                    std::string_view successKey);

    // GsmSignalListener
    void Reading(const GsmReading& reading) override;
    void Bands(const std::vector<BandEntry>& bands, int selected) override;
    void Providers(const std::vector<ProviderEntry>& providers, int selected) override;
    void Error(const std::string& text) override;
    void ReadingFailed() override;

    DevicePageFrame& frame_;
    WindowServices& window_;
    GsmPage& menu_;
    SignalStrengthPage& signal_;
    GsmSignalWatch watch_;
};

}  // namespace zel
