// Our Ymodem sender and receiver against lrzsz's rb and sb over a socketpair.

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "link/YModemReceiver.h"
#include "link/YModemSender.h"
#include "tests/sim/FdTransport.h"
#include "tests/sim/LrzszProcess.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"

namespace zel {
namespace {

using sim::FdTransport;
using sim::LrzszProcess;
using test::TempFolder;

std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(gen());
    return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Link {
    std::unique_ptr<FdTransport> transport;
    int theirs = -1;
};

Link MakeSocketPair() {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return {};
    return {std::make_unique<FdTransport>(sv[0]), sv[1]};
}

class YModemLrzszTest : public ::testing::Test {
protected:
    void SetUp() override {
        sb_ = LrzszProcess::Find("sb");
        rb_ = LrzszProcess::Find("rb");
        if (sb_.empty() || rb_.empty()) GTEST_SKIP() << "lrzsz is not installed";
    }
    std::string sb_, rb_;
    std::vector<std::string> log_;
};

// rb settles for a second at the start and twice at the end of a file, so the sizes run side by
// side, each over its own socketpair.
TEST_F(YModemLrzszTest, OurSenderToRbForEachSize) {
    const std::vector<std::size_t> sizes{0, 1, 1024, 1025, 3000, 100000};
    struct Outcome {
        bool sent = false;
        int rbStatus = -1;
        std::int64_t total = -1, transferred = -1;
        std::vector<std::uint8_t> data, arrived;
        std::string lastLog;
    };
    std::vector<Outcome> outcomes(sizes.size());
    std::vector<std::thread> runs;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        runs.emplace_back([this, &outcomes, i, size = sizes[i]] {
            Outcome& out = outcomes[i];
            TempFolder source, target;
            out.data = RandomBytes(size, static_cast<unsigned>(size) + 1);
            // Upper case and folders stay on our side: rb sees the lower-cased base name.
            WriteFile(source.Path() / "Image.BIN", out.data);
            Link link = MakeSocketPair();
            if (!link.transport) return;
            LrzszProcess rb(rb_, {"-q"}, target.Path(), link.theirs);
            ::close(link.theirs);
            YModemProgress progress;
            YModemLink ymodem{*link.transport,
                              DefaultClock(),
                              {},
                              [&out](std::string_view line) { out.lastLog = line; },
                              &progress};
            out.sent = YmodemSendPath(ymodem, source.Path() / "Image.BIN");
            out.rbStatus = rb.Wait(std::chrono::seconds(20));
            out.total = progress.TotalBytes;
            out.transferred = progress.BytesTransferred;
            out.arrived = ReadFile(target.Path() / "image.bin");
        });
    }
    for (auto& run : runs) run.join();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE("size " + std::to_string(sizes[i]));
        const Outcome& out = outcomes[i];
        EXPECT_TRUE(out.sent) << out.lastLog;
        EXPECT_EQ(out.rbStatus, 0);
        EXPECT_EQ(out.total, static_cast<std::int64_t>(sizes[i]));
        EXPECT_EQ(out.transferred, static_cast<std::int64_t>(sizes[i]));
        EXPECT_TRUE(out.arrived == out.data) << "arrived " << out.arrived.size() << " bytes";
    }
}

struct SbCase {
    std::size_t size;
    bool longBlocks;
};

void PrintTo(const SbCase& c, std::ostream* os) {
    *os << c.size << (c.longBlocks ? " bytes, 1k blocks" : " bytes, 128-byte blocks");
}

class SbToOurs : public YModemLrzszTest, public ::testing::WithParamInterface<SbCase> {};

TEST_P(SbToOurs, ContentArrivesWithSendersPadding) {
    const auto [size, longBlocks] = GetParam();
    TempFolder source;
    const auto data = RandomBytes(size, static_cast<unsigned>(size) + 7);
    WriteFile(source.Path() / "logged.dat", data);

    Link link = MakeSocketPair();
    ASSERT_TRUE(link.transport);
    std::vector<std::string> args{"-q"};
    if (longBlocks) args.push_back("-k");
    args.push_back("logged.dat");
    LrzszProcess sb(sb_, args, source.Path(), link.theirs);
    ::close(link.theirs);
    ASSERT_TRUE(sb.Started());

    YModemProgress progress;
    YModemLink ymodem{*link.transport, DefaultClock(), {}, {}, &progress};
    const auto received = YmodemReceiveToBytes(ymodem);
    EXPECT_EQ(sb.Wait(std::chrono::seconds(20)), 0);
    ASSERT_TRUE(received.has_value());
    // Whole packets are kept: the data, then the sender's padding up to the packet's end.
    ASSERT_GE(received->size(), size);
    EXPECT_LT(received->size(), size + 1024);
    EXPECT_EQ(received->size() % 128, 0u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), received->begin()));
    for (std::size_t i = size; i < received->size(); ++i)
        ASSERT_EQ((*received)[i], 0x1A) << "at " << i;
    EXPECT_EQ(progress.TotalBytes, static_cast<std::int64_t>(size));
    EXPECT_EQ(progress.BytesTransferred, static_cast<std::int64_t>(received->size()));
}

INSTANTIATE_TEST_SUITE_P(Blocks, SbToOurs,
                         ::testing::Values(SbCase{300, false}, SbCase{3000, false},
                                           SbCase{3000, true}, SbCase{100000, true},
                                           SbCase{2048, true}),
                         test::PrintedName());

}  // namespace
}  // namespace zel
