#pragma once
// The serial ports the port page offers: this machine's ports, then the extra ones given on
// the command line (--extra-port) or by a test (a pseudo-terminal of a simulator); and the
// modems a remote link may dial through, as the modem dialler lists them, and the extra ports
// again (a simulator may answer there as a modem).

#include <string>
#include <vector>

namespace zel {

class PortList {
public:
    virtual ~PortList() = default;
    virtual std::vector<std::string> SerialPorts() = 0;
    virtual std::vector<std::string> ModemNames() = 0;
};

class SystemPortList final : public PortList {
public:
    void AddExtraPort(std::string path);
    std::vector<std::string> SerialPorts() override;
    std::vector<std::string> ModemNames() override;

private:
    std::vector<std::string> extra_;
};

}  // namespace zel
