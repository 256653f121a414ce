#include "app/logic/workflows/TerminalSession.h"

#include <cstdint>
#include <utility>

#include "model/FamilyTraits.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"

namespace zel {

TerminalSession::TerminalSession(const DocumentSlot& document, PollingHost& host,
                                 TerminalListener& listener, std::unique_ptr<StepTimer> timer)
    : DeviceWatch(document, host, Period, std::move(timer)), listener_(listener) {}

bool TerminalSession::HasInternalPorts(const TZelConfigXml& document) {
    const FamilyTraits* traits = FamilyTraitsOf(document.DeviceFamily);
    // A family not known yet is asked.
    return traits == nullptr || traits->InternalComPorts;
}

void TerminalSession::Start() {
    // The page's own work starts as an operation of its own: a Cancel of the read that opened
    // it (the page opens on the bare link all the same) must not hold back what the user types.
    if (!host_.StartOperation()) return;
    StartSteps([this] { ReadTerminalInput(); });
}

void TerminalSession::ReadTerminalInput() {
    TZelConfigXml* document = Document();
    if (document == nullptr) return;
    std::string received;
    std::uint8_t buffer[256];
    while (received.size() < MostBytesPerStep) {
        const int n = document->TerminalRead(buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    if (!received.empty()) listener_.Received(received);
}

bool TerminalSession::PausedCall(const std::function<bool()>& call, bool& ok) {
    worker_.Pause();
    const bool stayed = CallDevice(host_, [&] { ok = call(); });
    worker_.Resume();
    return stayed;
}

bool TerminalSession::OpenPort(int port, int baud, int mode) {
    TZelConfigXml* document = Document();
    if (document == nullptr) return true;
    bool opened = false;
    if (!PausedCall([&] { return document->OpenInternalCom(port, baud, mode); }, opened))
        return false;
    if (opened) {
        listener_.PortOpened();
    } else if (!worker_.Running()) {
        // The page was left while the device had not answered yet: the user's doing, not
        // the device's. The close that follows ends the pass-through the device may have
        // taken.
        listener_.Notice(Text("INTERNAL_COM_OPEN_LEFT"));
    } else {
        listener_.Error(document->LastError);
    }
    return true;
}

void TerminalSession::ClosePort() {
    TZelConfigXml* document = Document();
    if (!worker_.Running() || document == nullptr) return;
    bool closed = false;
    if (!PausedCall([document] { return document->CloseInternalCom(); }, closed)) return;
    if (!closed)
        listener_.Error(document->LastError);
    else
        listener_.PortClosed();
}

void TerminalSession::Close(std::function<void()> then) {
    // The internal port is closed by an exchange of its own, after any running one.
    StopThen([this, then = std::move(then)] {
        if (!CloseInternalPort()) listener_.Error(Document()->LastError);
        then();
    });
}

}  // namespace zel
