#pragma once
// The terminal page: what its user asks for, the dispatcher's branch that connects and lists
// the device's internal ports, what its session (zel::TerminalSession) reports of what the
// device sends and of the pass-through to an internal port, and the ways out, which close the
// link.
//
// Terminal traffic never reaches the communication log: users type the passwords of sensors
// and devices here.

#include <QObject>
#include <functional>
#include <string>

#include "app/logic/workflows/OperationToken.h"
#include "app/logic/workflows/TerminalSession.h"

namespace zel {

class DevicePageFrame;
class WindowServices;
class TerminalPage;

class TerminalView final : public QObject, private TerminalListener {
    Q_OBJECT
public:
    TerminalView(DevicePageFrame& frame, QObject* parent);

    TerminalSession& Session() { return session_; }

private:
    void TerminalBranch(const OperationToken& operation);
    void InternalComPortCBChange();
    void OpenComChannelBTNClick();
    void CloseComChannelBTNClick();
    void TerminalCancelBTNClick();
    void MainMenuTerminalBTNClick();
    // Leaving the page: the session closed (the pass-through with it, a failure shown), the
    // link closed, then `leave`.
    void LeaveTerminal(std::function<void()> leave);

    // TerminalListener
    void Received(const std::string& bytes) override;
    void Error(const std::string& text) override;
    void Notice(const std::string& text) override;
    void PortOpened() override;
    void PortClosed() override;

    DevicePageFrame& frame_;
    WindowServices& window_;
    TerminalPage& page_;
    TerminalSession session_;
};

}  // namespace zel
