#pragma once
// The modems of this machine and the call made on one of them. A modem is a Hayes AT modem on
// a serial port (zel::ModemDialler): the candidates are the machine's serial ports and the
// modem the settings remember; none is sent anything until it is dialled. The main window
// lists them (InitTapi, GetDeviceNames, Shutdown); a link dials through one (Dial,
// GetCommHandle) and hangs up (HangUp).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/ZelInterface.h"
#include "platform/Clock.h"
#include "platform/ModemDialler.h"
#include "platform/WaitHooks.h"

class TModemLink final : public zel::ModemCall {
public:
    // Values of ErrorCode.
    static constexpr std::uint32_t kNoError = 0;
    static constexpr std::uint32_t kErrorNoDevice = 1;  // no modem of that name
    static constexpr std::uint32_t kErrorInUse = 2;     // a call of this link was still up
    static constexpr std::uint32_t kErrorCallFailed = 3;

    // Where the modems are looked for and how they are reached; the defaults are the system's
    // (tests point them elsewhere).
    struct Setup {
        std::string sysRoot = "/sys";
        std::string devRoot = "/dev";
        zel::ModemDialler::PortOpener open;  // null: the system's serial ports
        zel::ModemOptions options;
        zel::Clock* clock = nullptr;  // null: the system clock
        zel::WaitHooks hooks;         // the dial's pump and cancel flag
    };

    TModemLink();
    explicit TModemLink(Setup setup);
    // Shutdown.
    ~TModemLink() override;
    TModemLink(const TModemLink&) = delete;
    TModemLink& operator=(const TModemLink&) = delete;

    void ClearError();
    // Collects the candidate modems: every serial port the machine lists, then the settings'
    // modem when it is not among them. Opens none of them. True (listing cannot fail).
    bool InitTapi();
    // Hangs up any call and forgets the modems; safe to call again.
    void Shutdown();
    // Adds the names of the collected modems in order, after emptying `names` when asked.
    void GetDeviceNames(std::vector<std::string>& names, bool clearFirst) const;

    // Dials `phoneNumber` on the modem named `deviceName` (compared ignoring case) and waits for
    // the result, pumping and honouring the cancel flag of the set-up's hooks. True once the
    // call is connected. False with ErrorCode and ErrorText: no such modem ("Modem Device: ...
    // not found"), a call still up ("Error: Port already in use!", which hangs that call up),
    // or the dial's status text (empty after a cancel).
    bool Dial(const std::string& deviceName, const std::string& phoneNumber);
    // The connected call's serial port on the modem named `deviceName`, read as lost once the
    // carrier goes; null with the reason in `text` ("Error: Device: ... not found." or the
    // last dial's status text) when there is none.
    std::unique_ptr<zel::Transport> GetCommHandle(const std::string& deviceName, std::string& text);
    // Ends the call on that modem (bounded; see zel::ModemDialler::HangUp).
    void HangUp(const std::string& deviceName);
    // Ends every call (what the link does when it closes).
    void HangUp() override;

    std::uint32_t ErrorCode = kNoError;
    std::string ErrorText;

private:
    struct TModemDevice {
        std::string Name;        // as listed
        std::string PortName;    // the device path it opens
        std::string StatusText;  // why the last call failed
        std::unique_ptr<zel::ModemDialler> Dialler;
    };

    TModemDevice* Find(const std::string& deviceName);

    Setup setup_;
    std::vector<TModemDevice> Devices;
};
