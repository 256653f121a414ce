#pragma once
// The rules of choosing a link for a device operation: what a remembered substation's address
// means, the baud rate the port page gives, the families an operation refuses, where the ways
// back from the link pages lead, and how each operation button starts.

#include <string>
#include <string_view>

#include "app/logic/rules/PageId.h"

namespace zel {

// The link a remembered substation's address names: "host:port" (split at the first ':', a
// second ':' stays in the port text) is TCP/IP, anything else a phone number for the modem.
struct StationLink {
    int Kind;            // lkModem or lkTcpIp
    std::string Target;  // the host; empty for a modem (the modem is chosen on the port page)
    std::string Number;  // the TCP port text, or the phone number
};
StationLink StationLinkOf(std::string_view address);

// Whether a TCP address may be connected to: a port of 1 to 65535 in decimal digits only, and
// a host that is not empty and holds no control characters.
bool UsableTcpAddress(std::string_view host, std::string_view port);

// The baud rate of a direct link from the port page's combo: the chosen entry's number, the
// first entry as well (a device set to the slowest rate must be reachable); 19200 when the
// combo is hidden, nothing is chosen, or the text is no number.
int BaudRateOf(bool comboShown, int chosenIndex, std::string_view chosenText);
inline constexpr int DefaultBaudRate = 19200;

// A substation entry's family is one the program knows (1 to 4); else the user must choose.
bool FamilyKnown(int protocol);

// A TCP/IP substation of known family leaves nothing to choose on the port page.
bool RunsAtOnce(int linkKind, bool familyFixedByStation);

// Whether an operation refuses a device family before anything else happens: a family that
// lacks what the operation needs. A number that names no family is not refused here.
bool FamilyRefused(int operationMode, int family);

// A way back: the page, the menu caption to set (empty: unchanged) and whether the station
// caption is cleared.
struct BackStep {
    PageId Page;
    std::string_view MenuCaptionKey;
    bool ClearStationCaption;
};
// Cancel on the link-kind page, by operation.
BackStep LinkKindCancel(int operationMode);
// Cancel on the port page, by operation and link kind.
BackStep PortCancel(int operationMode, int linkKind);

// How an operation button starts its operation.
enum class FirstLinkPage { LinkKind, DirectPort };
struct OperationStart {
    int Mode;
    std::string_view MenuCaptionKey;  // empty: unchanged
    bool HideDeleteSubstation;
    bool ClearDeviceType;  // no configuration fixes the device family
    FirstLinkPage First;
};
// Null for a mode no button starts this way (new substation, write, sensor probe, unknown).
const OperationStart* OperationStartOf(int operationMode);

}  // namespace zel
