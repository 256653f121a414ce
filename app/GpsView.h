#pragma once
// The GPS page: the dispatcher's branch that connects and starts the page's watch
// (zel::GpsWatch), what the watch reports, and the ways out, which close the link.

#include <QObject>
#include <string>

#include "app/logic/workflows/GsmGpsWatch.h"
#include "app/logic/workflows/OperationToken.h"

namespace zel {

class DevicePageFrame;
class WindowServices;
class GpsInfoPage;

class GpsView final : public QObject, private GpsListener {
    Q_OBJECT
public:
    GpsView(DevicePageFrame& frame, QObject* parent);

    GpsWatch& Watch() { return watch_; }

private:
    void GpsInfoBranch(const OperationToken& operation);
    void GPSInfoCancelBTNClick();
    void MainMenuGPSInfoBTNClick();

    // GpsListener
    void Position(const std::string& latitude, const std::string& longitude,
                  const std::string& satellites) override;
    void Error(const std::string& text) override;
    void ReadingFailed() override;

    DevicePageFrame& frame_;
    WindowServices& window_;
    GpsInfoPage& page_;
    GpsWatch watch_;
};

}  // namespace zel
