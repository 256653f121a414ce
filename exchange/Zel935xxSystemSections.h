#pragma once
// The fixed sections of the family 1 configuration image: the header, the hardware block with
// its terminal settings, the bridge and e-mail block, the network access point block and the
// links block, decoded into parameter groups and encoded back.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ParamTree.h"
#include "exchange/Zel935xxImageLayout.h"

namespace zel {

// Header offsets the other sections fill: the counts of records in use.
inline constexpr std::size_t kHeaderSensorCount935xx = 80;
inline constexpr std::size_t kHeaderSensorOutputCount935xx = 81;
inline constexpr std::size_t kHeaderCalculationInputCount935xx = 82;
inline constexpr std::size_t kHeaderCalculationOutputCount935xx = 83;
inline constexpr std::size_t kHeaderCalculationCount935xx = 84;
inline constexpr std::size_t kHeaderActuatorInputCount935xx = 86;  // 16 bits
inline constexpr std::size_t kHeaderAlarmCount935xx = 88;
inline constexpr std::size_t kHeaderActuatorCount935xx = 89;
inline constexpr std::size_t kHeaderParameterCount935xx = 90;
inline constexpr std::size_t kHeaderSensorParameterCount935xx = 91;
inline constexpr std::size_t kHeaderCalculationParameterCount935xx = 92;
inline constexpr std::size_t kHeaderActuatorParameterCount935xx = 93;

// Offset of the mode byte of a serial terminal's settings (the baud-rate byte follows); none
// for a terminal the model has no settings for.
std::optional<std::size_t> TerminalSettingsOffset935xx(const TZel935xxImageLayout& layout,
                                                       int terminal);

struct SystemSectionsRead935xx {
    std::string Name;           // the document's name
    std::string OptionBoardId;  // the one option board of the new hardware list
    ParamList Groups;           // "SYSCFG", "HARDWARE", "DEPLOYMENT", "COMMSET", in this order
};

// False when the image is too short for the fixed sections.
bool DecodeSystemSections935xx(std::span<const std::uint8_t> image,
                               const TZel935xxImageLayout& layout, SystemSectionsRead935xx& out);

// A terminal of the device mask's "COMPORT" terminal type, as the catalogue gives it.
struct CatalogueTerminal935xx {
    std::string Id;
    std::string Modes;     // id list; the first item is the default mode
    std::string BaudRate;  // baud-rate id
};

struct TerminalCatalogue935xx {
    bool HasTerminalTypes = false;  // the mask has a hardware definition with terminal types
    bool HasComPort = false;        // one of them is "COMPORT"
    std::vector<CatalogueTerminal935xx> ComPortTerminals;
};

struct SystemSectionsWrite935xx {
    std::string Name;
    std::string OptionBoardId;  // id of the document's first option board; empty when none
    const ParamList* Parameters = nullptr;
    TerminalCatalogue935xx Terminals;
};

struct SystemSectionsResult935xx {
    bool Ok = false;
    std::string ErrorKey;  // message key when not Ok
    int TimeOffset = 0;    // the device's time zone in hours, for the clock set after the write
};

// Called with a section's group id ("SYSCFG", "DEPLOYMENT", "HARDWARE", "COMMSET") as each
// section is filled, so a caller can log between the steps.
using SectionDone935xx = std::function<void(std::string_view)>;

// Fills the header (count bytes left 0), the hardware block with the terminal extension, and the
// communication blocks. Fails with "SYS_CONFIG_UPDATE_FAILED" when the device mask offers no
// terminal types or the image is too short.
SystemSectionsResult935xx EncodeSystemSections935xx(std::span<std::uint8_t> image,
                                                    const TZel935xxImageLayout& layout,
                                                    const SystemSectionsWrite935xx& in,
                                                    const SectionDone935xx& done = {});

}  // namespace zel
