// The family 1 device side of the configuration document: the image layout in the open link,
// the system-information block and the fixed sections of the configuration image.

#include "exchange/ZelConfig935xx.h"

#include <algorithm>
#include <array>
#include <span>

#include "exchange/DeviceExchanges.h"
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

TZel935xxImageLayout ImageLayout935xx(const TZelConfigXml& document) {
    return ChooseLayout935xx(document.DeviceType, document.Major, document.Minor).Layout;
}

TerminalCatalogue935xx TerminalCatalogueOf935xx(const TZelDeviceMask* mask) {
    TerminalCatalogue935xx out;
    const TZelDeviceHardware* hardware = mask != nullptr ? mask->FirstHardware() : nullptr;
    out.HasTerminalTypes = hardware != nullptr && hardware->FirstTerminalType() != nullptr;
    if (!out.HasTerminalTypes) return out;
    const TZelTerminalType* comPort = hardware->FindTerminalType("COMPORT");
    out.HasComPort = comPort != nullptr;
    if (comPort == nullptr) return out;
    for (const TZelTerminal& terminal : ListItems(comPort->Terminals.get()))
        out.ComPortTerminals.push_back({terminal.Id, terminal.Modes, terminal.BaudRate});
    return out;
}

std::optional<DeviceIdentity> ReceivedDeviceIdentity935xx(const TZel935XXInterface& link) {
    const std::size_t received = std::min(link.GetImageBytesReceived(), kSystemInfoBlockSize935xx);
    SystemInfoRead935xx info;
    if (!DecodeSystemInfo935xx(std::span(link.DataBuffer).first(received), info) ||
        info.DeviceType.empty())
        return std::nullopt;
    return DeviceIdentity{info.DeviceType, info.Major, info.Minor, info.SerialNumber};
}

}  // namespace zel

// --- System information ---

bool TZelConfigXml::ReadSystemInfo935xx(TZel935XXInterface& link) {
    std::string key;
    int major = 0;
    int minor = 0;
    LastError = link.GetDeviceType(key, major, minor);
    if (!LastError.empty()) return false;

    const std::size_t received =
        std::min(link.GetImageBytesReceived(), zel::kSystemInfoBlockSize935xx);
    zel::SystemInfoRead935xx info;
    if (!zel::DecodeSystemInfo935xx(std::span(link.DataBuffer).first(received), info)) {
        LastError = zel::Text("SYS_INFO_GET_FAILED");
        return false;
    }
    if (!SetDeviceType(key, major, minor)) {
        LastError = zel::Text("CONFIGURATION_NOT_COMPATIBLE");
        return false;
    }
    zel::AppendParamTree(Parameters, info.Group);
    link.Log("SYSINFO data processed");
    return true;
}

bool TZelConfigXml::WriteSystemInfo935xx(TZel935XXInterface& link) {
    // The device is asked first: a document of one device must not re-brand another. A blank
    // device (no known code) leaves the key empty and may be written.
    std::string key;
    int major = 0;
    int minor = 0;
    LastError = link.GetDeviceType(key, major, minor);
    if (!LastError.empty()) return false;
    if (!zel::SystemInfoTargetMatches935xx(key, major, minor, DeviceType, Major, Minor)) {
        LastError = zel::Text("CONFIGURATION_NOT_COMPATIBLE") + "\n" +
                    zel::Text("CONFIGURATION_OTHER_DEVICE");
        return false;
    }

    std::array<std::uint8_t, zel::kSystemInfoBlockSize935xx> block{};
    const zel::ParamList parameters = zel::ToParamTree(Parameters.get());
    switch (zel::EncodeSystemInfo935xx(block, DeviceType, Major, Minor, parameters)) {
        case zel::SystemInfoEncode935xx::Ok:
            break;
        case zel::SystemInfoEncode935xx::NoSerialNumber:
            // Writing without the group would erase the serial number and production data.
            LastError = "No serial number defined!";
            return false;
        case zel::SystemInfoEncode935xx::UnknownDeviceType:
        case zel::SystemInfoEncode935xx::BlockTooShort:
            LastError = zel::Text("CONFIGURATION_NOT_COMPATIBLE");
            return false;
    }
    link.DataBuffer.fill(0xFF);
    std::copy(block.begin(), block.end(), link.DataBuffer.begin());
    link.Log("SYSINFO data assembled");
    if (!DeviceChangeStarts()) return false;
    LastError = link.UpdateSysInfo();
    return LastError.empty();
}

bool TZelConfigXml::WriteSystemInfo() {
    const ExchangeClaim exchange(*this);
    if (!exchange) return false;
    if (!DeviceInterface) {
        LastError = zel::Text("SYS_INFO_UPDATE_FAILED");
        return false;
    }
    // A family without a system-information block has nothing to write.
    const zel::DeviceExchange* family = zel::ExchangeOf(*this);
    return family == nullptr || family->WriteSystemInfo(*this);
}

// --- System sections of the configuration image ---

bool TZelConfigXml::ReadSystemSections935xx(TZel935XXInterface& link) {
    const TZel935xxImageLayout layout = zel::ImageLayout935xx(*this);
    // Only the bytes the device sent: a short image is a failure, not a run of zeros.
    const auto image = std::span<const std::uint8_t>(link.DataBuffer)
                           .first(std::min(link.GetImageBytesReceived(), link.DataBuffer.size()));
    // Everything is decoded before the document changes, so a failure leaves it as it was.
    zel::SystemSectionsRead935xx read;
    if (!zel::DecodeSystemSections935xx(image, layout, read)) {
        LastError = zel::Text("SYS_CONFIG_GET_FAILED");
        return false;
    }

    Name = read.Name;
    auto list = std::make_unique<TZelHardware>();
    auto optionBoard = std::make_unique<TZelOptionBoard>();
    optionBoard->Id = read.OptionBoardId;
    list->Add(std::move(optionBoard));
    Hardware = std::move(list);
    for (const zel::ParamNode& group : read.Groups) {
        zel::AppendParamTree(Parameters, group);
        link.Log(group.Id + " data processed");
    }
    return true;
}

bool TZelConfigXml::WriteSystemSections935xx(TZel935XXInterface& link,
                                             const zel::TerminalCatalogue935xx& terminals) {
    const TZel935xxImageLayout layout = zel::ImageLayout935xx(*this);
    const zel::ParamList parameters = zel::ToParamTree(Parameters.get());
    zel::SystemSectionsWrite935xx in;
    in.Name = Name;
    if (Hardware && Hardware->First() != nullptr) in.OptionBoardId = Hardware->First()->Id;
    in.Parameters = &parameters;
    in.Terminals = terminals;

    const std::span<std::uint8_t> image(link.DataBuffer);
    std::fill(image.begin(), image.end(), std::uint8_t{0xFF});
    const zel::SystemSectionsResult935xx result = zel::EncodeSystemSections935xx(
        image, layout, in,
        [&link](std::string_view id) { link.Log(std::string(id) + " data assembled"); });
    link.TimeOffset = result.TimeOffset;
    if (!result.Ok) {
        LastError = zel::Text(result.ErrorKey);
        return false;
    }
    return true;
}
