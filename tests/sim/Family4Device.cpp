/*
 * Builds a ZEL70 or ZEL62 simulator from options in three steps. First come the model and its
 * information file. Then comes the configuration image, read from a file whose size must match
 * exactly or taken from the built-in field station. Last come the logged records, parsed from a
 * file or generated from the image's output codes. Any failure returns null with a message in
 * error, and the partly built device is released.
 */
#include "tests/sim/Family4Device.h"

#include "tests/sim/ReadFile.h"

#include "tests/sim/Family4FieldImage.h"
#include "tests/sim/Family4Images.h"

namespace zel::sim {

namespace {

// Generated records span 1008 ten-minute steps.
constexpr std::chrono::minutes kRecordStep(10);
constexpr std::chrono::days kRecordSpan(7);

}  // namespace

bool IsFamily4Model(std::string_view model) { return model == "ZEL70" || model == "ZEL62"; }

std::unique_ptr<Family4Sim> MakeFamily4Device(const Family4DeviceOptions& options,
                                              std::string& error) {
    if (!IsFamily4Model(options.model)) {
        error = "unknown family 4 model " + options.model;
        return nullptr;
    }
    // Any model reaching here that is not ZEL70 is ZEL62, since IsFamily4Model has already refused
    // the rest.
    const auto model = options.model == "ZEL70" ? Family4Sim::Zel70(options.major, options.minor)
                                                : Family4Sim::Zel62(options.major, options.minor);
    auto device = std::make_unique<Family4Sim>(model);
    device->InfoFile() = FullInfo070(options.model, options.major, options.minor,
                                     options.serialNumber, options.optionBoard)
                             .Bytes();

    if (!options.imageFile.empty()) {
        std::string image;
        if (!ReadFileInto(options.imageFile, image)) {
            error = "cannot read " + options.imageFile;
            return nullptr;
        }
        // The size is checked before assigning, so a short or long file never replaces the image.
        if (image.size() != kFamily4ImageSize) {
            error = options.imageFile + " holds " + std::to_string(image.size()) +
                    " bytes, a configuration image " + std::to_string(kFamily4ImageSize);
            return nullptr;
        }
        device->ConfigImage().assign(image.begin(), image.end());
    } else {
        device->ConfigImage() =
            Family4FieldImage(options.model, options.major, options.minor, options.gpsPort);
    }

    if (!options.recordsFile.empty()) {
        std::string text;
        if (!ReadFileInto(options.recordsFile, text)) {
            error = "cannot read " + options.recordsFile;
            return nullptr;
        }
        std::string why;
        if (!ParseFamily4Records(text, device->Records(), why)) {
            error = options.recordsFile + ": " + why;
            return nullptr;
        }
    } else {
        // The codes are read from the image set just above, so the image step must come first; an
        // image without coded outputs falls back to three codes.
        auto codes = Family4ImageCodes(device->ConfigImage());
        if (codes.empty()) codes = {"TA", "RH", "PR"};
        // The end is aligned to a ten-minute boundary since the epoch: a now of 12:34:56 floors to
        // 12:34 and then loses the 4-minute remainder, giving 12:30. The records run from seven
        // days before that up to it.
        const auto last = std::chrono::floor<std::chrono::minutes>(options.now);
        const auto end = last - last.time_since_epoch() % kRecordStep;
        device->Records() = GenerateFamily4Records(Family4Time::FromSys(end - kRecordSpan),
                                                   Family4Time::FromSys(end), kRecordStep, codes);
    }
    return device;
}

}  // namespace zel::sim
