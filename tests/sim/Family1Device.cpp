/*
 * Builds a family 1 simulator from Family1DeviceOptions. It checks the version range, picks the
 * model and loads the configuration image, either from a file or from the model's field image. The
 * record memories are filled with a file's records, validated and normalised first, or else with
 * thirty days of generated records. Tags come from the first record line's codes or from the
 * generation plan. Any failure returns null and sets error.
 */
#include "tests/sim/Family1Device.h"

#include <algorithm>

#include "exchange/Zel935xxImageLayout.h"
#include "tests/sim/Family1FieldImage.h"
#include "tests/sim/ReadFile.h"

namespace zel::sim {

namespace {

// Generated records cover 30 days at 15-minute steps, ending at options.now.
constexpr int kGeneratedDays = 30;
constexpr std::chrono::minutes kGeneratedStep(15);

bool IsDigitAt(std::string_view line, std::size_t at) {
    return at < line.size() && line[at] >= '0' && line[at] <= '9';
}

// "K;YY/MM/DD hh:mm:ss;": a valid day and a time of day.
bool IsRecordLine(std::string_view line) {
    // Family1LineDay checks the day part. Here, positions 10, 13, 16 and 19 must hold the space,
    // the two colons and the closing semicolon.
    if (!Family1LineDay(line) || line.size() < 20 || line[10] != ' ' || line[13] != ':' ||
        line[16] != ':' || line[19] != ';')
        return false;
    for (std::size_t at : {11, 12, 14, 15, 17, 18})
        if (!IsDigitAt(line, at)) return false;
    // "23:59:59" passes and "24:00:00" fails.
    const int h = (line[11] - '0') * 10 + (line[12] - '0');
    const int m = (line[14] - '0') * 10 + (line[15] - '0');
    const int s = (line[17] - '0') * 10 + (line[18] - '0');
    return h < 24 && m < 60 && s < 60;
}

// The tags named by the codes of a record line (every third field after the time).
std::vector<Family1Tag> TagsOfLine(std::string_view line) {
    std::vector<Family1Tag> tags;
    // Fields start after the 20-character prefix. Fields 0, 3, 6 and so on are codes, so
    // "A;1;x;B;2;y" gives tags A and B. An empty code field is skipped but still counted.
    std::size_t at = 20;
    for (int field = 0; at < line.size(); ++field) {
        std::size_t end = line.find(';', at);
        if (end == std::string_view::npos) end = line.size();
        if (field % 3 == 0 && end > at) {
            const std::string code(line.substr(at, end - at));
            tags.push_back({code, code, ""});
        }
        at = end + 1;
    }
    return tags;
}

}  // namespace

bool IsFamily1Model(std::string_view model) {
    return model == "ZEL93III" || model == "ZEL93II" || model == "ZEL520";
}

bool NormaliseFamily1RecordText(std::string& text, std::string& why) {
    std::string out;
    out.reserve(text.size() + 1);
    std::size_t number = 0;
    // number counts every line, blank ones too, so error messages match the lines of the file.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + at, end - at);
        ++number;
        at = end + 1;
        // CR LF endings are accepted and blank lines are dropped; each kept line ends with a
        // single LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        // A NUL inside a line is rejected even when the line is otherwise well formed.
        if (!IsRecordLine(line) || line.find('\0') != std::string_view::npos) {
            why = "line " + std::to_string(number) + " is not a record line";
            return false;
        }
        out.append(line);
        out.push_back('\n');
    }
    // text is replaced only on success; on failure it stays as it was and why is set.
    text = std::move(out);
    return true;
}

std::unique_ptr<Family1Sim> MakeFamily1Device(const Family1DeviceOptions& options,
                                              std::string& error) {
    // Both version parts must fit the uint8_t the models take.
    if (options.major < 0 || options.major > 255 || options.minor < 0 || options.minor > 255) {
        error = "version out of range";
        return nullptr;
    }
    const auto major = static_cast<std::uint8_t>(options.major);
    const auto minor = static_cast<std::uint8_t>(options.minor);
    Family1Sim::Model model;
    if (options.model == "ZEL93III") {
        model = Family1Sim::Zel93III(major, minor);
    } else if (options.model == "ZEL93II") {
        model = Family1Sim::Zel93II(major, minor);
    } else if (options.model == "ZEL520") {
        model = Family1Sim::Zel520(major, minor);
    } else {
        error = "unknown family 1 model " + options.model;
        return nullptr;
    }
    auto device = std::make_unique<Family1Sim>(model);

    if (!options.imageFile.empty()) {
        std::string image;
        if (!ReadFileInto(options.imageFile, image)) {
            error = "cannot read " + options.imageFile;
            return nullptr;
        }
        if (image.size() > kDataBufferSize935xx) {
            error = "image larger than " + std::to_string(kDataBufferSize935xx) + " bytes";
            return nullptr;
        }
        device->ConfigImage().assign(image.begin(), image.end());
    } else {
        device->ConfigImage() = Family1FieldImage(options.model);
    }

    std::string text;
    std::vector<Family1Tag> tags;
    if (!options.recordsFile.empty()) {
        if (!ReadFileInto(options.recordsFile, text)) {
            error = "cannot read " + options.recordsFile;
            return nullptr;
        }
        std::string why;
        if (!NormaliseFamily1RecordText(text, why)) {
            error = options.recordsFile + ": " + why;
            return nullptr;
        }
        // The limit is in bytes of normalised text: normal capacity times record size.
        const std::size_t room = std::size_t{kFamily1NormalCapacity} * kFamily1RecordSize;
        if (text.size() > room) {
            error = options.recordsFile + " holds more records than the memory";
            return nullptr;
        }
        // Only the first line is read for tags. Empty text gives no tags, so the tag list is not
        // set.
        tags = TagsOfLine(std::string_view(text).substr(0, text.find('\n')));
    } else {
        Family1RecordPlan plan;
        const auto today = std::chrono::floor<std::chrono::days>(options.now);
        // The first day is 29 days before today, so the 30 days end today; until stops generation
        // at the current time.
        plan.firstDay = today - std::chrono::days(kGeneratedDays - 1);
        plan.days = kGeneratedDays;
        plan.step = kGeneratedStep;
        plan.until = options.now;
        text = MakeFamily1RecordText(plan);
        tags = plan.tags;
    }
    device->Records().Normal().Fill(text);
    // The backup memory is smaller: it keeps what fits of the same records.
    const std::size_t backupRoom = std::size_t{kFamily1BackupCapacity} * kFamily1RecordSize;
    // The backup memory gets the first backupRoom bytes of the same text.
    device->Records().Backup().Fill(std::string_view(text).substr(0, backupRoom));
    if (!tags.empty()) device->SetTagList(MakeFamily1TagList(tags));
    return device;
}

}  // namespace zel::sim
