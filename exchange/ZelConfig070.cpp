// The family 4 side of the configuration document that needs the link: the image layout an
// open link carries, and the identify, read and write steps over the link's file transfers.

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

bool TZelConfigXml::ReadSystemInfo070(TZel070Interface& link) {
    std::string key;
    int major = 0;
    int minor = 0;
    LastError = link.GetDeviceType(key, major, minor);
    if (!LastError.empty()) return false;
    return zel::ReadSystemInfo070(*this, ReceivedFile(link), LogTo(link));
}

bool TZelConfigXml::ReadConfiguration070(TZel070Interface& link) {
    const zel::WorkingDocumentScope working(*this);
    DownloadColumns070.clear();
    // A version the catalogue does not know is refused before the device is asked.
    if (zel::ConfigurationMask070(*this) == nullptr) return false;
    LastError = link.GetSysConfig();
    if (!LastError.empty()) return false;
    return zel::ReadConfiguration070(*this, ReceivedFile(link), zel::LayoutOfLink070(link),
                                     &DownloadColumns070, LogTo(link));
}

bool TZelConfigXml::WriteConfiguration070(TZel070Interface& link) {
    const zel::WorkingDocumentScope working(*this);
    const zel::ImageLayout070 layout = zel::LayoutOfLink070(link);
    zel::ConfigurationImage070 image;
    if (!zel::WriteConfiguration070(*this, layout, image, LogTo(link))) return false;
    if (image.Bytes.size() > link.DataBuffer.size()) {
        link.Log("Configuration image larger than the data buffer");
        LastError = zel::Text("SYS_CONFIG_UPDATE_FAILED");
        return false;
    }
    // The upload (and the clock set before it) is the write's first change of the device.
    if (!DeviceChangeStarts()) return false;
    link.TimeOffset = image.TimeOffset;
    link.DataBuffer.fill(0);
    std::ranges::copy(image.Bytes, link.DataBuffer.begin());
    LastError = link.UpdateSysConfig(static_cast<std::uint32_t>(image.Bytes.size()));
    if (!LastError.empty()) return false;
    // The device now holds this image: its records are the columns of a download.
    DownloadColumns070 = zel::DecodeLogColumns070(image.Bytes, layout);
    return true;
}

namespace zel {

ImageLayout070 LayoutOfLink070(const TZel070Interface& link) {
    return {link.SystemOffset, link.ItemOffset, link.AttributeOffset, link.OutputOffset,
            link.ImageSize};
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
