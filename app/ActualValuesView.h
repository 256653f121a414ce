#pragma once
// The actual-value page: the dispatcher's branch that connects and reads the configuration,
// the connect/disconnect toggle, what the refresh every five seconds over the open link
// (zel::ActualValuesWatch) reports, and the ways out, which close the link.

#include <QObject>
#include <string>

#include "app/logic/workflows/ActualValuesWatch.h"
#include "app/logic/workflows/OperationToken.h"

namespace zel {

class ActualPage;
class DevicePageFrame;
class WindowServices;

class ActualValuesView final : public QObject, private ActualValuesListener {
    Q_OBJECT
public:
    ActualValuesView(DevicePageFrame& frame, QObject* parent);

    ActualValuesWatch& Watch() { return watch_; }

private:
    void ActualValuesBranch(const OperationToken& operation);
    void ActualValuesConnectToggleBTNClick();
    void CancelActualBTNClick();
    void MainMenuActualValuesBTNClick();

    // ActualValuesListener
    void Values() override;
    void ReadingFailed() override;
    void Error(const std::string& text) override;

    DevicePageFrame& frame_;
    WindowServices& window_;
    ActualPage& page_;
    ActualValuesWatch watch_;
};

}  // namespace zel
