#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "link/CommunicationLog.h"
#include "platform/UniqueFd.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/platform/ScopedUsers.h"
#include "tests/sim/TempFolder.h"

namespace {

using zel::CommunicationLog;

std::span<const std::uint8_t> B(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(CommunicationLog, LineFormats) {
    zel::test::CapturedLog log;
    log.Log().Write("Comport open");
    log.Log().Write("Comport open", B("ignored"), true);  // hex flag ignored when...
    log.Log().Write("Empty data hex", {}, true);          // ...no data: no quotes at all
    log.Log().Write("COMMAND send", B("SYID\r"));
    const std::uint8_t bytes[] = {0x01, 0x20, 0x04, 0xAB};
    log.Log().Write("Frame send", bytes, true);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Comport open",
                               "Comport open \"69676E6F726564\"",
                               "Empty data hex",
                               "COMMAND send \"SYID\r\"",
                               "Frame send \"012004AB\"",
                           }));
    const std::string raw = log.Raw();
    std::regex stamp(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d Comport open\r\n)");
    EXPECT_TRUE(std::regex_search(raw, stamp)) << raw.substr(0, 40);
}

TEST(CommunicationLog, StampIsLocalTimeAndLineFeedsBecomeCrLf) {
    zel::VirtualClock clock;
    const auto when = std::chrono::sys_days{std::chrono::year{2024} / 3 / 9} +
                      std::chrono::hours(13) + std::chrono::minutes(5) + std::chrono::seconds(7);
    clock.SetWallNow(when);
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char expect[80];
    std::snprintf(expect, sizeof expect, "%.2d/%.2d/%.4d %.2d:%.2d:%.2d ", tm.tm_mday,
                  tm.tm_mon + 1, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    zel::test::CapturedLog log;
    log.Log().SetClock(clock);
    log.Log().Write("Answer received", B("OK\r\nmore"));
    EXPECT_EQ(log.Raw(), std::string(expect) + "Answer received \"OK\r\r\nmore\"\r\n");
}

TEST(CommunicationLog, MaskHookSeesEveryLineBeforeItIsWritten) {
    zel::test::CapturedLog log;
    log.Log().SetMask([](std::string& text, std::string& data) {
        for (const char* cmd : {"ENSY ", "PAMA "}) {
            if (data.rfind(cmd, 0) == 0) data = std::string(cmd, 4) + " **********";
        }
        if (text == "secret") text = "hidden";
    });
    log.Log().Write("COMMAND send", B("ENSY admin secret\r"));
    log.Log().Write("COMMAND send", B("PAMA old new\r"), true);
    log.Log().Write("secret");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "COMMAND send \"ENSY **********\"",
                               "COMMAND send \"50414D41202A2A2A2A2A2A2A2A2A2A\"",
                               "hidden",
                           }));
    EXPECT_EQ(log.Raw().find("admin"), std::string::npos);
}

TEST(CommunicationLog, NoPathWritesNothingAndUnwritableLogIsSilent) {
    zel::test::CapturedLog log;
    const std::string path = log.Log().Path();
    log.Log().SetPath({});
    log.Log().Write("lost");
    EXPECT_FALSE(std::filesystem::exists(path));
    // A line written without a path is gone, not held back for the next path.
    log.Log().SetPath(path);
    log.Log().Write("kept");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"kept"});

    CommunicationLog bad("/nonexistent-folder/zelprogrammer.log");
    bad.Write("x");
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder"));
}

std::string Pattern(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 31 + i / 977) % 26);
    return s;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

TEST(CommunicationLog, TrimsOnlyPastTheLimitAndKeepsTheNewerPart) {
    for (std::size_t size : {std::size_t{4194304}, std::size_t{4194305}}) {
        zel::test::CapturedLog log;
        const std::string old = Pattern(size);
        WriteFile(log.Log().Path(), old);
        log.Log().Write("Comport open");
        const std::string raw = log.Raw();
        const std::string kept =
            size > CommunicationLog::kTrimAbove ? old.substr(CommunicationLog::kKeepFrom) : old;
        ASSERT_EQ(raw.size(), kept.size() + 20 + 12 + 2) << size;
        EXPECT_TRUE(raw.compare(0, kept.size(), kept) == 0) << size;
        EXPECT_EQ(raw.substr(kept.size() + 20), "Comport open\r\n");
        // Nothing left behind in the folder but the log.
        const auto folder = std::filesystem::path(log.Log().Path()).parent_path();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// The log's name is judged as the program's writer judges a name it saves to: another user's
// link is followed only where the writer would follow it, and only a regular file is written
// to; a FIFO there, read or not, never makes the log wait. A refused log loses the line and
// leaves what is at its name as it was. Each row runs with the thing at the name from the
// start, and put there after the log was opened. "shared" is sticky and writable by all,
// "plain" an ordinary folder; a link leads to home/target.log.
TEST(CommunicationLog, TheLogsNameIsJudgedAsTheWriterJudgesIt) {
    enum class AtName { Link, Fifo, ReadFifo, Folder };
    const struct {
        const char* what;
        const char* log;
        AtName put;
        std::vector<std::string> others;  // another user's
        std::vector<std::string> thirds;  // a third user's
        bool asRoot;
        bool followed;  // the line went to home/target.log
    } cases[] = {
        {"one's own link", "plain/zelprogrammer.log", AtName::Link, {}, {}, false, true},
        {"another user's link in a shared folder", "shared/zelprogrammer.log", AtName::Link,
         {"shared/zelprogrammer.log"}, {}, false, false},
        {"as root, another user's link to a third user's file", "plain/zelprogrammer.log",
         AtName::Link, {"plain/zelprogrammer.log"}, {"home/target.log"}, true, false},
        {"a FIFO no one reads", "plain/zelprogrammer.log", AtName::Fifo, {}, {}, false, false},
        {"a FIFO someone reads", "plain/zelprogrammer.log", AtName::ReadFifo, {}, {}, false, false},
        {"a folder", "plain/zelprogrammer.log", AtName::Folder, {}, {}, false, false},
    };
    namespace fs = std::filesystem;
    zel::test::TempFolder folder;
    int row = 0;
    for (const auto& c : cases) {
        for (const bool afterOpening : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (afterOpening ? ", after the first line" : ""));
            const std::string base = folder.File(std::to_string(++row));
            for (const char* name : {"plain", "home", "shared"})
                ASSERT_TRUE(fs::create_directories(base + "/" + name));
            ASSERT_EQ(::chmod((base + "/shared").c_str(), 01777), 0);
            const std::string target = base + "/home/target.log";
            std::ofstream(target, std::ios::binary) << "before\r\n";
            const std::string path = base + "/" + c.log;
            CommunicationLog log(path);
            if (afterOpening) {
                log.Write("opened");
                ASSERT_TRUE(fs::remove(path));
            }
            switch (c.put) {
                case AtName::Link:
                    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
                    break;
                case AtName::Fifo:
                case AtName::ReadFifo:
                    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                    break;
                case AtName::Folder:
                    ASSERT_TRUE(fs::create_directory(path));
                    break;
            }
            zel::UniqueFd reader;
            if (c.put == AtName::ReadFifo)
                reader.Reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            std::vector<std::string> others;
            for (const std::string& other : c.others) others.push_back(base + "/" + other);
            std::vector<std::string> thirds;
            for (const std::string& third : c.thirds) thirds.push_back(base + "/" + third);
            {
                const zel::test::ScopedUsers users(others, thirds, c.asRoot);
                // A log that waited would stall every device operation: the line is written on
                // a helper, and a reader frees it should it wait.
                auto line = std::async(std::launch::async, [&log] { log.Write("Comport open"); });
                if (line.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
                    ADD_FAILURE() << "the log waits";
                    const zel::UniqueFd freeing(::open(path.c_str(), O_RDONLY | O_NONBLOCK));
                    line.wait();
                }
            }
            const std::string written = zel::test::ReadWholeFile(target);
            EXPECT_TRUE(written.starts_with("before\r\n")) << written;
            EXPECT_EQ(written.ends_with(" Comport open\r\n"), c.followed) << written;
            if (reader) {
                char byte = 0;
                EXPECT_LE(::read(reader.Get(), &byte, 1), 0);  // nothing came
            }
            // What was put at the name stays, and nothing was left beside it.
            struct stat info {};
            ASSERT_EQ(::lstat(path.c_str(), &info), 0);
            EXPECT_FALSE(S_ISREG(info.st_mode));
            const fs::path logFolder = fs::path(path).parent_path();
            EXPECT_EQ(std::distance(fs::directory_iterator(logFolder), fs::directory_iterator()),
                      1);
        }
    }
}

}  // namespace
