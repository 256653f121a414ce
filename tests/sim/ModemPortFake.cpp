/*
 * Joins a FakeTransport and a HayesModemSim into one port. Each Write, Read and WaitReadable first
 * calls the modem's OnTick, so the modem can act on time that has passed. Close tells the modem
 * the line went away, then detaches it, so its later answers and hang-ups go nowhere.
 */
#include "tests/sim/ModemPortFake.h"

namespace zel::sim {

ModemPortFake::ModemPortFake(VirtualClock& clock, HayesModemSim& modem, Lines lines)
    : line_(clock), modem_(modem), lines_(lines) {
    AttachToFake(line_, modem_);
}

ModemPortFake::~ModemPortFake() { Close(); }

bool ModemPortFake::Write(std::span<const std::uint8_t> data, Millis timeout) {
    modem_.OnTick();
    return line_.Write(data, timeout);
}

std::ptrdiff_t ModemPortFake::Read(std::span<std::uint8_t> buffer) {
    modem_.OnTick();
    return line_.Read(buffer);
}

bool ModemPortFake::WaitReadable(Millis slice) {
    modem_.OnTick();
    return line_.WaitReadable(slice);
}

void ModemPortFake::Close() {
    if (!line_.IsOpen()) return;
    line_.Close();
    modem_.OnLineClosed();
    modem_.Attach(nullptr, nullptr);
}

bool ModemPortFake::SetDtr(bool on) {
    // With Lines::None there is no DTR to drive, as on a pseudo-terminal, and a closed port
    // refuses too.
    if (lines_ == Lines::None || !line_.IsOpen()) return false;
    modem_.SetDtr(on);
    return true;
}

std::optional<bool> ModemPortFake::Carrier() const {
    if (lines_ == Lines::None) return std::nullopt;
    return modem_.Dcd();
}

}  // namespace zel::sim
