#include "tests/sim/HexFixtures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "tests/sim/LrzszProcess.h"
#include "tests/sim/TempFolder.h"

extern char** environ;

namespace zel::sim {

namespace {

// Runs srec_cat with `args` in `folder`, its output and messages in files there; true when it
// ended with status 0, else its message in `why`.
bool RunSrecCat(const std::vector<std::string>& args, const test::TempFolder& folder,
                std::string& why) {
    const std::string program = SrecCatPath();
    if (program.empty()) {
        why = "srec_cat is not installed (Debian package srecord)";
        return false;
    }
    std::vector<std::string> text{program};
    text.insert(text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : text) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string messages = folder.File("srec_cat.messages");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const std::string where = folder.Path().string();
    posix_spawn_file_actions_addchdir_np(&actions, where.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        why = "cannot start srec_cat";
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    why = test::ReadWholeFile(messages);
    if (why.empty()) why = "srec_cat failed";
    return false;
}

const char* FormatOption(HexFormat format) {
    return format == HexFormat::IntelHex ? "-intel" : "-motorola";
}

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

}  // namespace

std::string SrecCatPath() { return LrzszProcess::Find("srec_cat"); }

std::optional<std::string> MakeHexFile(HexFormat format, std::span<const std::uint8_t> data,
                                       LineEnd lineEnd, std::string& why, std::size_t perRecord) {
    const test::TempFolder folder;
    {
        std::ofstream out(folder.File("data.bin"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
    }
    std::vector<std::string> args{"data.bin",
                                  "-binary",
                                  "-o",
                                  "out.hex",
                                  FormatOption(format),
                                  "-output-block-size",
                                  std::to_string(perRecord)};
    // An S-record file ends with its S9 record only when it has a start address.
    if (format == HexFormat::SRecord) args.push_back("-execution-start-address=0");
    if (lineEnd == LineEnd::CrLf) args.push_back("-crlf");
    if (!RunSrecCat(args, folder, why)) return std::nullopt;
    return folder.Read("out.hex");
}

std::optional<std::string> MakeHexFileOfSize(HexFormat format, std::size_t size, LineEnd lineEnd,
                                             std::string& why) {
    // srec_cat takes a while to start, and a test program asks for the same files again.
    static std::mutex mutex;
    static std::map<std::tuple<HexFormat, std::size_t, LineEnd>, std::string> made;
    const std::lock_guard lock(mutex);
    if (auto it = made.find({format, size, lineEnd}); it != made.end()) return it->second;

    std::string missed;
    // Records of other lengths are split at page boundaries, which the arithmetic below
    // does not follow.
    for (std::size_t perRecord : {16, 32}) {
        bool failed = false;
        auto make = [&](std::size_t length) {
            auto file = MakeHexFile(format, Pattern(length), lineEnd, why, perRecord);
            if (!file) failed = true;
            return file ? *file : std::string();
        };
        // Two probes of whole records give the length of a record line and of the rest; a
        // record of r < perRecord data bytes is 2 characters shorter for each one missing.
        const std::size_t sizeA = make(perRecord * 64).size();
        const std::size_t sizeB = make(perRecord * 128).size();
        if (failed) return std::nullopt;
        const std::size_t line = (sizeB - sizeA) / 64;
        const std::size_t fixed = sizeA - 64 * line;
        if (size < fixed || line <= 2 * perRecord) continue;
        // The data length for `size` with the rest of the file `fixed` bytes long.
        auto lengthFor = [&](std::size_t fixedPart) -> std::optional<std::size_t> {
            if (size < fixedPart) return std::nullopt;
            const std::size_t lines = (size - fixedPart) / line;
            const std::size_t rest = (size - fixedPart) % line;
            if (rest == 0) return lines * perRecord;
            if (rest + 2 * perRecord <= line || (rest + 2 * perRecord - line) % 2 != 0)
                return std::nullopt;
            const std::size_t r = (rest + 2 * perRecord - line) / 2;
            if (r < 1 || r >= perRecord) return std::nullopt;
            return lines * perRecord + r;
        };
        // Address records (each 64 KiB) make long files longer than that: the difference goes
        // into the fixed part, and the length is worked out again.
        std::optional<std::size_t> length = lengthFor(fixed);
        std::string file;
        for (int round = 0; length && round < 4; ++round) {
            file = make(*length);
            if (failed || file.size() == size) break;
            const std::size_t records = *length / perRecord, r = *length % perRecord;
            const std::size_t dataPart = records * line + (r ? line - 2 * (perRecord - r) : 0);
            if (file.size() < dataPart) break;
            length = lengthFor(file.size() - dataPart);
        }
        if (!length) {
            missed += " none in records of " + std::to_string(perRecord) + ";";
            continue;
        }
        if (failed) return std::nullopt;
        if (file.size() == size) {
            made[{format, size, lineEnd}] = file;
            return file;
        }
        missed += " " + std::to_string(*length) + " data bytes in records of " +
                  std::to_string(perRecord) + " give " + std::to_string(file.size()) + ";";
    }
    why = "no hex file of " + std::to_string(size) + " bytes:" + missed;
    return std::nullopt;
}

bool SrecordReads(const std::filesystem::path& file, HexFormat format, std::string& why) {
    const test::TempFolder folder;
    return RunSrecCat({std::filesystem::absolute(file).string(), FormatOption(format), "-o",
                       "/dev/null", "-intel"},
                      folder, why);
}

}  // namespace zel::sim
