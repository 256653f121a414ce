#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <regex>

#include "link/CommunicationLog.h"
#include "tests/link/LinkTestUtil.h"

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

}  // namespace
