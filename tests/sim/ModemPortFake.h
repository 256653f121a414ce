#pragma once
// The program's serial port to a simulated modem, in memory: the in-memory transport with the
// modem-control lines (DTR to the modem, DCD from it), or without them, as a pseudo-terminal
// is. Closing the port drops DTR, as closing a real port does.

#include <optional>

#include "tests/sim/FakeTransport.h"
#include "tests/sim/HayesModemSim.h"

namespace zel::sim {

class ModemPortFake final : public Transport {
public:
    enum class Lines { Modem, None };

    ModemPortFake(VirtualClock& clock, HayesModemSim& modem, Lines lines = Lines::Modem);
    ~ModemPortFake() override;
    ModemPortFake(const ModemPortFake&) = delete;
    ModemPortFake& operator=(const ModemPortFake&) = delete;

    bool IsOpen() const override { return line_.IsOpen(); }
    bool Write(std::span<const std::uint8_t> data, Millis timeout) override;
    std::ptrdiff_t Read(std::span<std::uint8_t> buffer) override;
    bool WaitReadable(Millis slice) override;
    void Purge() override { line_.Purge(); }
    void Close() override;
    int GetBaudRate() const override { return 115200; }
    bool SetDtr(bool on) override;
    std::optional<bool> Carrier() const override;

    FakeTransport& Line() { return line_; }

private:
    FakeTransport line_;
    HayesModemSim& modem_;
    Lines lines_;
};

}  // namespace zel::sim
