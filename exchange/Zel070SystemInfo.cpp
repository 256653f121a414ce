// The family 4 information image: the device's type, version and production data.

#include <span>

#include "exchange/ImageFields.h"
#include "exchange/ParamTree.h"
#include "exchange/Zel070Config.h"
#include "exchange/Zel070Encodings.h"
#include "exchange/Zel935xxParams.h"
#include "model/ZelConfigXml.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "platform/MessageText.h"

namespace zel {

namespace {

// Turns one row's field into member text: Signed as a decimal number, Date as the date text of the
// field taken as 32 unsigned bits, and Text as read. An encoding outside these three cases gives
// an empty value.
std::string InfoValue(ImageReader& in, const InfoRow070& row) {
    switch (row.Encoding) {
        case InfoEncoding070::Signed:
            return std::to_string(GetInteger070(in, 0, row.Field));
        case InfoEncoding070::Date:
            return UtcDateText070(static_cast<std::uint32_t>(GetInteger070(in, 0, row.Field)));
        case InfoEncoding070::Text:
            return GetText070(in, 0, row.Field);
    }
    return {};
}

}  // namespace

bool ReadSystemInfo070(TZelConfigXml& document, std::span<const std::uint8_t> info,
                       const ImageLog070& log) {
    // Bytes past a short file would be another transfer's: never decoded.
    if (info.size() < kInfoImageSize070) {
        if (log) log("Information image too short");
        document.LastError = Text("SYS_INFO_GET_FAILED");
        return false;
    }
    // Only the image's own length is read, little-endian, so extra bytes in a longer buffer change
    // nothing that is decoded.
    ImageReader in(info.first(kInfoImageSize070), ByteOrder::Little);
    const std::string type =
        DeviceTypeOfTag070(static_cast<std::uint32_t>(GetInteger070(in, 0, info070::TypeTag)));
    const auto major = static_cast<std::int32_t>(GetInteger070(in, 0, info070::Major));
    const auto minor = static_cast<std::int32_t>(GetInteger070(in, 0, info070::Minor));
    ParamNode group{"SYSINFO", {}, {}};
    for (const InfoRow070& row : InfoRows070())
        group.Members.push_back({row.Id, InfoValue(in, row), {}});
    const bool optionBoard = (in.U8(kOptionBoardByte070) & kOptionBoardBit070) != 0;

    // This check runs before anything is added, so when the type or version is refused no
    // "SYSINFO" group or hardware from this image reaches the document.
    if (!document.SetDeviceType(type, major, minor)) {
        document.LastError = Text("CONFIGURATION_NOT_COMPATIBLE");
        return false;
    }
    AppendParamTree(document.Parameters, group);
    // The hardware is replaced as a whole by one option board, with id "9" when the option board
    // bit is set and "0" otherwise.
    auto hardware = std::make_unique<TZelHardware>();
    auto board = std::make_unique<TZelOptionBoard>();
    board->Id = std::string(optionBoard ? "9" : "0");
    hardware->Add(std::move(board));
    document.Hardware = std::move(hardware);
    // A success clears any error left by an earlier call.
    document.LastError.clear();
    if (log) log("SYSTEM information processed");
    return true;
}

}  // namespace zel
