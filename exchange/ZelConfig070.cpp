// The family 4 device side of the configuration document: the identify, read and write steps
// over the link's file transfers, on the one image layout every family 4 device has.

#include "exchange/ZelConfig070.h"

#include <algorithm>
#include <span>

#include "exchange/ImageFields.h"
#include "exchange/Zel070Config.h"
#include "link/Zel070Interface.h"
#include "model/WorkingDocument.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"

namespace {

// The lines of the codec go to the link's communication log.
zel::ImageLog070 LogTo(TZel070Interface& link) {
    return [&link](std::string_view line) { link.Log(line); };
}

// The file the last download put into the data buffer, without what lies past its end.
std::span<const std::uint8_t> ReceivedFile(const TZel070Interface& link) {
    return std::span<const std::uint8_t>(link.DataBuffer)
        .first(std::min(link.GetFileBytesReceived(), link.DataBuffer.size()));
}

}  // namespace

namespace zel {

bool ReadSystemInfo070(TZelConfigXml& document, TZel070Interface& link) {
    // The link only fetches the file: the codec reads the type, the version and "SYSINFO".
    document.LastError = link.GetInfoFile();
    if (!document.LastError.empty()) return false;
    return ReadSystemInfo070(document, ReceivedFile(link), LogTo(link));
}

bool ReadConfiguration070(TZelConfigXml& document, const TZelProgramXml* catalogue,
                          TZel070Interface& link, LogColumns070& columns) {
    const WorkingDocumentScope working(document);
    // A version the catalogue does not know is refused before the device is asked.
    if (ConfigurationMask070(catalogue, document) == nullptr) return false;
    document.LastError = link.GetSysConfig();
    if (!document.LastError.empty()) return false;
    return ReadConfiguration070(document, catalogue, ReceivedFile(link), kStandardLayout070,
                                &columns, LogTo(link));
}

bool WriteConfiguration070(TZelConfigXml& document, const TZelProgramXml* catalogue,
                           TZel070Interface& link, LogColumns070& columns) {
    const WorkingDocumentScope working(document);
    const ImageLayout070& layout = kStandardLayout070;
    ConfigurationImage070 image;
    if (!WriteConfiguration070(document, catalogue, layout, image, LogTo(link))) return false;
    if (image.Bytes.size() > link.DataBuffer.size()) {
        link.Log("Configuration image larger than the data buffer");
        document.LastError = Text("SYS_CONFIG_UPDATE_FAILED");
        return false;
    }
    // The upload (and the clock set before it) is the write's first change of the device.
    if (!document.DeviceChangeStarts()) return false;
    link.TimeOffset = image.TimeOffset;
    link.DataBuffer.fill(0);
    std::ranges::copy(image.Bytes, link.DataBuffer.begin());
    document.LastError = link.UpdateSysConfig(static_cast<std::uint32_t>(image.Bytes.size()));
    if (!document.LastError.empty()) return false;
    // The device now holds this image: its records are the columns of a download.
    columns = DecodeLogColumns070(image.Bytes, layout);
    return true;
}

std::optional<std::int32_t> TimeZoneOfImage070(std::span<const std::uint8_t> image,
                                               const ImageLayout070& layout, std::string& why) {
    const SystemRow070* zone = FindSystemRow070("SYSCFG/TZ");
    if (!LayoutFits070(layout) || image.size() < layout.ImageSize || zone == nullptr) {
        why = "the configuration image holds " + std::to_string(image.size()) + " bytes";
        return std::nullopt;
    }
    const std::optional<std::int32_t> quarters =
        ReadI32(image, layout.SystemOffset + zone->Field.Offset, ByteOrder::Little);
    if (!quarters || *quarters < kEarliestTimeZone070 || *quarters > kLatestTimeZone070) {
        why = "the configuration image holds no time zone";
        if (quarters) why += " (" + std::to_string(*quarters) + " quarter hours)";
        return std::nullopt;
    }
    return quarters;
}

void TakeDeviceTimeZone070(TZel070Interface& link) {
    link.TimeOffset = 0;
    std::string why = link.GetSysConfig();
    std::optional<std::int32_t> zone;
    // Every family 4 device lays its image out alike, whatever type the document names.
    if (why.empty()) zone = TimeZoneOfImage070(ReceivedFile(link), kStandardLayout070, why);
    if (!zone) {
        link.LogText("Time zone not read, the clock is set in UTC", why);
        return;
    }
    link.TimeOffset = *zone;
    link.LogText("Time zone of the device in quarter hours", std::to_string(*zone));
}

}  // namespace zel
