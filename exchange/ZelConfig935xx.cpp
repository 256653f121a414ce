// The family 1 device side of the configuration document: the image layout of its type, the
// system-information block and the fixed sections of the configuration image.

#include "exchange/ZelConfig935xx.h"

#include <algorithm>
#include <array>
#include <span>

#include "exchange/Zel935xxParams.h"
#include "exchange/Zel935xxSystemInfo.h"
#include "exchange/Zel935xxSystemSections.h"
#include "link/Zel935xxInterface.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "platform/MessageText.h"

namespace zel {

// ChooseLayout935xx is asked again on every call and only its Layout part is kept, so a version
// change through SetDeviceType takes effect on the next read or write.
TZel935xxImageLayout ImageLayout935xx(const TZelConfigXml& document) {
    return ChooseLayout935xx(document.DeviceType, document.Major, document.Minor).Layout;
}

TerminalCatalogue935xx TerminalCatalogueOf935xx(const TZelDeviceMask* mask) {
    TerminalCatalogue935xx out;
    // A null mask, a mask without hardware and hardware without terminal types all give an empty
    // catalogue with HasTerminalTypes false; only the first hardware definition is consulted.
    const TZelDeviceHardware* hardware = mask != nullptr ? mask->FirstHardware() : nullptr;
    out.HasTerminalTypes = hardware != nullptr && hardware->FirstTerminalType() != nullptr;
    if (!out.HasTerminalTypes) return out;
    const TZelTerminalType* comPort = hardware->FindTerminalType("COMPORT");
    out.HasComPort = comPort != nullptr;
    // A mask with terminal types but no "COMPORT" type keeps HasTerminalTypes true and HasComPort
    // false, so the two flags tell it apart from a mask with no types at all.
    if (comPort == nullptr) return out;
    for (const TZelTerminal& terminal : ListItems(comPort->Terminals.get()))
        out.ComPortTerminals.push_back({terminal.Id, terminal.Modes, terminal.BaudRate});
    return out;
}

std::optional<DeviceIdentity> ReceivedDeviceIdentity935xx(const TZel935XXInterface& link) {
    // The count is capped at the block size so that bytes of a longer image are never decoded as
    // system information; a shorter count passes through and the decoder judges it.
    const std::size_t received = std::min(link.GetImageBytesReceived(), kSystemInfoBlockSize935xx);
    SystemInfoRead935xx info;
    if (!DecodeSystemInfo935xx(std::span(link.DataBuffer).first(received), info) ||
        info.DeviceType.empty())
        return std::nullopt;
    return DeviceIdentity{info.DeviceType, info.Major, info.Minor, info.SerialNumber};
}

// --- System information ---

bool ReadSystemInfo935xx(TZelConfigXml& document, TZel935XXInterface& link) {
    std::string key;
    int major = 0;
    int minor = 0;
    // GetDeviceType returns an error text, empty on success, and leaves the block it received in
    // DataBuffer for the decode below.
    document.LastError = link.GetDeviceType(key, major, minor);
    if (!document.LastError.empty()) return false;

    const std::size_t received = std::min(link.GetImageBytesReceived(), kSystemInfoBlockSize935xx);
    SystemInfoRead935xx info;
    if (!DecodeSystemInfo935xx(std::span(link.DataBuffer).first(received), info)) {
        document.LastError = Text("SYS_INFO_GET_FAILED");
        return false;
    }
    // SetDeviceType runs only after the block has decoded, and the "SYSINFO" group is appended
    // only when it accepts the type, so a failed read adds no parameters.
    if (!document.SetDeviceType(key, major, minor)) {
        document.LastError = Text("CONFIGURATION_NOT_COMPATIBLE");
        return false;
    }
    AppendParamTree(document.Parameters, info.Group);
    link.Log("SYSINFO data processed");
    return true;
}

bool WriteSystemInfo935xx(TZelConfigXml& document, TZel935XXInterface& link) {
    // The device is asked first: a document of one device must not re-brand another. A blank
    // device (no known code) leaves the key empty and may be written.
    std::string key;
    int major = 0;
    int minor = 0;
    document.LastError = link.GetDeviceType(key, major, minor);
    if (!document.LastError.empty()) return false;
    if (!SystemInfoTargetMatches935xx(key, major, minor, document.DeviceType, document.Major,
                                      document.Minor)) {
        document.LastError =
            Text("CONFIGURATION_NOT_COMPATIBLE") + "\n" + Text("CONFIGURATION_OTHER_DEVICE");
        return false;
    }

    // The block starts as zeros, so any byte the encoder leaves unwritten goes to the device as 0.
    std::array<std::uint8_t, kSystemInfoBlockSize935xx> block{};
    const ParamList parameters = ToParamTree(document.Parameters.get());
    switch (EncodeSystemInfo935xx(block, document.DeviceType, document.Major, document.Minor,
                                  parameters)) {
        case SystemInfoEncode935xx::Ok:
            break;
        case SystemInfoEncode935xx::NoSerialNumber:
            // Writing without the group would erase the serial number and production data.
            document.LastError = "No serial number defined!";
            return false;
        case SystemInfoEncode935xx::UnknownDeviceType:
        case SystemInfoEncode935xx::BlockTooShort:
            document.LastError = Text("CONFIGURATION_NOT_COMPATIBLE");
            return false;
    }
    // The whole buffer becomes 0xFF and the block then overwrites its front; DataBuffer must hold
    // at least kSystemInfoBlockSize935xx bytes.
    link.DataBuffer.fill(0xFF);
    std::copy(block.begin(), block.end(), link.DataBuffer.begin());
    link.Log("SYSINFO data assembled");
    // DeviceChangeStarts is asked only after the block is built, so an encoding failure never
    // reaches it; when it refuses, nothing is sent.
    if (!document.DeviceChangeStarts()) return false;
    // UpdateSysInfo sends the buffer and returns an error text, empty on success.
    document.LastError = link.UpdateSysInfo();
    return document.LastError.empty();
}

// --- System sections of the configuration image ---

bool ReadSystemSections935xx(TZelConfigXml& document, TZel935XXInterface& link) {
    const TZel935xxImageLayout layout = ImageLayout935xx(document);
    // Only the bytes the device sent: a short image is a failure, not a run of zeros.
    const auto image = std::span<const std::uint8_t>(link.DataBuffer)
                           .first(std::min(link.GetImageBytesReceived(), link.DataBuffer.size()));
    // Everything is decoded before the document changes, so a failure leaves it as it was.
    SystemSectionsRead935xx read;
    if (!DecodeSystemSections935xx(image, layout, read)) {
        document.LastError = Text("SYS_CONFIG_GET_FAILED");
        return false;
    }

    document.Name = read.Name;
    // The hardware list is replaced, not merged: afterwards it holds only one option board with
    // the decoded id.
    auto list = std::make_unique<TZelHardware>();
    auto optionBoard = std::make_unique<TZelOptionBoard>();
    optionBoard->Id = read.OptionBoardId;
    list->Add(std::move(optionBoard));
    document.Hardware = std::move(list);
    // Groups are appended in the order the decoder returned them, with one log line each.
    for (const ParamNode& group : read.Groups) {
        AppendParamTree(document.Parameters, group);
        link.Log(group.Id + " data processed");
    }
    return true;
}

bool WriteSystemSections935xx(TZelConfigXml& document, TZel935XXInterface& link,
                              const TerminalCatalogue935xx& terminals) {
    const TZel935xxImageLayout layout = ImageLayout935xx(document);
    const ParamList parameters = ToParamTree(document.Parameters.get());
    SystemSectionsWrite935xx in;
    in.Name = document.Name;
    // Without a hardware list, or with an empty one, OptionBoardId keeps its default from
    // SystemSectionsWrite935xx.
    if (document.Hardware && document.Hardware->First() != nullptr)
        in.OptionBoardId = document.Hardware->First()->Id;
    // The pointer refers to the local `parameters`, which outlives the encode call below.
    in.Parameters = &parameters;
    in.Terminals = terminals;

    const std::span<std::uint8_t> image(link.DataBuffer);
    // Filling first means that every gap the encoder skips holds 0xFF, not bytes left over from an
    // earlier exchange.
    std::fill(image.begin(), image.end(), std::uint8_t{0xFF});
    const SystemSectionsResult935xx result = EncodeSystemSections935xx(
        image, layout, in,
        [&link](std::string_view id) { link.Log(std::string(id) + " data assembled"); });
    // TimeOffset is copied before the result is checked, so a failed encode still sets it.
    link.TimeOffset = result.TimeOffset;
    if (!result.Ok) {
        document.LastError = Text(result.ErrorKey);
        return false;
    }
    return true;
}

}  // namespace zel
