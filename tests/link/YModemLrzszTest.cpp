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

#include "link/ZelInterface.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FdTransport.h"
#include "tests/sim/LrzszProcess.h"
#include "tests/sim/TempFolder.h"
#include "tests/sim/TestNames.h"
#include "tests/sim/TestTools.h"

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

// A link whose transport is our end of a socketpair; the other end goes to lrzsz.
struct Link {
    test::CapturedLog log;  // outlives the link, which logs as it closes
    std::unique_ptr<TZelInterface> link;
    int theirs = -1;
};

std::unique_ptr<Link> MakeSocketPair() {
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return nullptr;
    auto out = std::make_unique<Link>();
    out->link = std::make_unique<TZelInterface>("socketpair", nullptr);
    out->link->SetLog(out->log.Log());
    out->link->AttachTransport(std::make_unique<FdTransport>(sv[0]), TZelInterface::kLinkSerial);
    out->theirs = sv[1];
    return out;
}

class YModemLrzszTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZEL_NEEDS_TEST_TOOLS("sb", "rb");
        sb_ = LrzszProcess::Find("sb");
        rb_ = LrzszProcess::Find("rb");
    }
    std::string sb_, rb_;
    std::vector<std::string> log_;
};

// rb settles for a second at the start and twice at the end of a file, so the sizes run side by
// side, each over its own socketpair, once from the file and once from its bytes in memory (a
// firmware read and checked before it is sent): the same name and size in block 0 either way.
TEST_F(YModemLrzszTest, OurSenderToRbForEachSize) {
    const std::vector<std::size_t> sizes{0, 1, 1024, 1025, 3000, 100000};
    const std::size_t runCount = 2 * sizes.size();
    struct Outcome {
        bool sent = false;
        int rbStatus = -1;
        int total = -1, transferred = -1;
        std::vector<std::uint8_t> data, arrived;
        std::string log;
    };
    std::vector<Outcome> outcomes(runCount);
    std::vector<std::thread> runs;
    for (std::size_t i = 0; i < runCount; ++i) {
        const bool fromMemory = i >= sizes.size();
        runs.emplace_back([this, &outcomes, i, fromMemory, size = sizes[i % sizes.size()]] {
            Outcome& out = outcomes[i];
            TempFolder source, target;
            out.data = RandomBytes(size, static_cast<unsigned>(size) + 1);
            // Upper case and folders stay on our side: rb sees the lower-cased base name. From
            // memory, no file of that name exists at all.
            if (!fromMemory) WriteFile(source.Path() / "Image.BIN", out.data);
            const auto link = MakeSocketPair();
            if (!link) return;
            LrzszProcess rb(rb_, {"-q"}, target.Path(), link->theirs);
            ::close(link->theirs);
            const std::string path = source.Path() / "Image.BIN";
            out.sent = fromMemory ? link->link->YmodemSendBytes(path, out.data)
                                  : link->link->YmodemSendFile(path);
            out.rbStatus = rb.Wait(std::chrono::seconds(20));
            out.total = link->link->GetTotalBytes();
            out.transferred = link->link->GetBytesTransferred();
            out.log = link->log.Raw();
            out.arrived = ReadFile(target.Path() / "image.bin");
        });
    }
    for (auto& run : runs) run.join();
    for (std::size_t i = 0; i < runCount; ++i) {
        const std::size_t size = sizes[i % sizes.size()];
        SCOPED_TRACE("size " + std::to_string(size) + (i >= sizes.size() ? " from memory" : ""));
        const Outcome& out = outcomes[i];
        EXPECT_TRUE(out.sent) << out.log;
        EXPECT_EQ(out.rbStatus, 0);
        EXPECT_EQ(out.total, static_cast<int>(size));
        EXPECT_EQ(out.transferred, static_cast<int>(size));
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

TEST_P(SbToOurs, FileArrivesAtItsAnnouncedSize) {
    const auto [size, longBlocks] = GetParam();
    TempFolder source, target;
    const auto data = RandomBytes(size, static_cast<unsigned>(size) + 7);
    WriteFile(source.Path() / "logged.dat", data);

    const auto link = MakeSocketPair();
    ASSERT_TRUE(link);
    std::vector<std::string> args{"-q"};
    if (longBlocks) args.push_back("-k");
    args.push_back("logged.dat");
    LrzszProcess sb(sb_, args, source.Path(), link->theirs);
    ::close(link->theirs);
    ASSERT_TRUE(sb.Started());

    const std::filesystem::path file = target.Path() / "download.dat";
    EXPECT_TRUE(link->link->YmodemReceiveToFile(file)) << link->log.Raw();
    EXPECT_EQ(sb.Wait(std::chrono::seconds(20)), 0);
    // sb pads its last packet with 0x1A; block 0 told the size, so none of it is kept.
    EXPECT_TRUE(ReadFile(file) == data) << "arrived " << ReadFile(file).size() << " bytes";
    EXPECT_EQ(link->link->GetTotalBytes(), static_cast<int>(size));
    EXPECT_EQ(link->link->GetBytesTransferred(), static_cast<int>(size));
}

INSTANTIATE_TEST_SUITE_P(Blocks, SbToOurs,
                         ::testing::Values(SbCase{300, false}, SbCase{3000, false},
                                           SbCase{3000, true}, SbCase{100000, true},
                                           SbCase{2048, true}),
                         test::PrintedName());

}  // namespace
}  // namespace zel
