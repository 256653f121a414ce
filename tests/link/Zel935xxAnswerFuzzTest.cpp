// Random, malformed and truncated family 1 answers against the answer check and the receive
// loop: never a read or write outside the buffers (the asan build watches), never a result
// outside the protocol's, never image bytes in the log. Fixed seeds keep every run the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "link/Zel935xxFrames.h"
#include "link/Zel935xxInterface.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FakeTransport.h"

namespace zel::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The last-command codes each round draws from; fixed tables and seeds make every run take the
// same mix.
constexpr std::uint32_t kLastCodes[] = {2, 3, 5, 16, 17, 32, 33, 48, 160, 161, 178, 184, 204};
// Edge block numbers: 0 makes blockNumber - 1U in Answer wrap to 0xFFFFFFFF, and the top values
// test overflow when a block's place in the image is worked out.
constexpr std::uint32_t kBlockNumbers[] = {0, 1, 2, 31, 32, 33, 0xFFFFFFFFU, 0x80000000U};
// Length-field values, including 0 and 65535, the largest two bytes hold. Answer sends no more
// data than fits, so a large field can claim more bytes than the answer carries.
constexpr std::size_t kLengths[] = {0, 1, 7, 511, 512, 513, 517, 518, 600, 65535};
// Destination sizes go down to 0, so a stored block must respect a buffer smaller than the block
// itself.
constexpr std::size_t kBufferSizes[] = {16384, 700, 512, 3, 0};

class Generator {
public:
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    // Uniform over 0 to n - 1. n must be positive: with 0, n - 1 wraps and the range covers all of
    // size_t.
    std::size_t Below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    // True with a chance of 1 in n.
    bool OneIn(std::size_t n) { return Below(n) == 0; }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Below(256)); }
    template <class T, std::size_t N>
    T Pick(const T (&values)[N]) {
        // N is deduced from the array, so the tables above can grow without other changes.
        return values[Below(N)];
    }

    // An answer that is often nearly right: SOH, a known code, a block with a length field,
    // a matching CRC and EOT, each of them spoilt now and then.
    Bytes Answer(std::uint32_t blockNumber) {
        Bytes out;
        // One answer in eight is pure noise, anywhere from 0 to kAnswerBufferSize bytes long.
        if (OneIn(8)) {
            out.resize(Below(kAnswerBufferSize + 1));
            for (auto& b : out) b = Byte();
            return out;
        }
        out.push_back(OneIn(10) ? Byte() : kSoh);
        // 5 appears three times in six, so half the picked codes lead to the block layout below.
        static constexpr std::uint8_t kCodes[] = {3, 4, 5, 6, 5, 5};
        const std::uint8_t code = OneIn(10) ? Byte() : Pick(kCodes);
        out.push_back(code);
        // Any code but 5 gets zero to three trailing bytes, each EOT or random, and no block
        // fields.
        if (code != 5) {
            for (std::size_t i = Below(4); i > 0; --i) out.push_back(OneIn(2) ? kEot : Byte());
            return out;
        }
        // The expected block a third of the time, the previous one a third, and a random number
        // the rest.
        const std::uint32_t number = OneIn(3)   ? blockNumber
                                     : OneIn(2) ? blockNumber - 1U
                                                : static_cast<std::uint32_t>(random_());
        // Big-endian: the most significant byte goes first.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(number >> shift));
        const std::size_t length = OneIn(4) ? Below(700) : Pick(kLengths);
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(length));
        // At this point the answer holds 8 header bytes. The CRC below covers only the data
        // actually sent, so a cut-down block still carries a matching CRC.
        const std::size_t room = kAnswerBufferSize - out.size();
        Bytes data(std::min(length, room));
        for (auto& b : data) b = Byte();
        out.insert(out.end(), data.begin(), data.end());
        const std::uint16_t crc = Crc16Modbus(data);
        // One answer in five loses its CRC and, independently, one in five loses its EOT.
        if (!OneIn(5)) {
            out.push_back(static_cast<std::uint8_t>(crc >> 8));
            out.push_back(static_cast<std::uint8_t>(crc));
        }
        if (!OneIn(5)) out.push_back(kEot);
        if (OneIn(3)) out.resize(Below(out.size() + 1));  // cut short
        // The CRC and EOT can push the answer up to 3 bytes past kAnswerBufferSize; this trims it
        // back.
        if (out.size() > kAnswerBufferSize) out.resize(kAnswerBufferSize);
        return out;
    }

private:
    std::mt19937 random_;
};

// Every result the check may return; any other value fails the round.
const std::set<int> kResults = {kAnswerWrong, kAnswerAck,  kAnswerNak,
                                kAnswerBlock, kAnswerDone, kAnswerPreviousBlock};

TEST(Family1AnswerFuzz, CheckStaysInsideItsBuffersAndKeepsImagesOutOfTheLog) {
    Generator gen(20240611);
    std::map<int, int> seen;
    for (int round = 0; round < 20000; ++round) {
        const std::uint32_t lastCode = gen.Pick(kLastCodes);
        const std::uint32_t blockNumber = gen.Pick(kBlockNumbers);
        // Exactly sized heap buffers, so that the asan build sees any byte past either end.
        Bytes answer = gen.Answer(blockNumber);
        // The size comes from kBufferSizes, so some rounds check against a 0- or 3-byte
        // destination.
        Bytes buffer(gen.Pick(kBufferSizes), 0xA5);
        const bool quiet = gen.OneIn(2);
        SCOPED_TRACE("round " + std::to_string(round));

        const AnswerCheck check = Check935xxAnswer(answer, lastCode, blockNumber, buffer, quiet);
        ASSERT_TRUE(kResults.count(check.result)) << check.result;
        ++seen[check.result];
        // A stored end may appear only with a block result, and it must lie within the buffer.
        if (check.storedEnd) {
            ASSERT_EQ(check.result, kAnswerBlock);
            ASSERT_LE(*check.storedEnd, buffer.size());
        }
        if (quiet) {
            ASSERT_TRUE(check.logText.empty());
            ASSERT_TRUE(check.logData.bytes.empty());
        } else if (check.result != kAnswerAck || !Is935xxResultPoll(lastCode)) {
            ASSERT_FALSE(check.logText.empty());
        }
        if (!quiet && Is935xxImageTraffic(lastCode) && answer.size() > 3) {
            // A summary in plain text, never the bytes themselves.
            ASSERT_FALSE(check.logData.hex);
            ASSERT_LT(check.logData.bytes.size(), 64u);
        }
    }
    // The answers reach every outcome, not only the early refusals.
    for (int result : kResults) EXPECT_GT(seen[result], 20) << result;
}

TEST(Family1AnswerFuzz, NoPrefixOfABlockIsTakenForTheBlock) {
    Generator gen(77);
    for (int round = 0; round < 300; ++round) {
        const std::uint32_t blockNumber = static_cast<std::uint32_t>(gen.Below(32));
        // Kept below kAnswerBufferSize - 10 so the 11 framing bytes (8 header, 2 CRC, 1 EOT) still
        // fit.
        const std::size_t length = gen.OneIn(2) ? 512 : gen.Below(kAnswerBufferSize - 10);
        Bytes data(length);
        for (auto& b : data) b = gen.Byte();
        Bytes frame = {kSoh, 5};
        for (int shift = 24; shift >= 0; shift -= 8)
            frame.push_back(static_cast<std::uint8_t>(blockNumber >> shift));
        frame.push_back(static_cast<std::uint8_t>(length >> 8));
        frame.push_back(static_cast<std::uint8_t>(length));
        frame.insert(frame.end(), data.begin(), data.end());
        const std::uint16_t crc = Crc16Modbus(data);
        frame.push_back(static_cast<std::uint8_t>(crc >> 8));
        frame.push_back(static_cast<std::uint8_t>(crc));
        frame.push_back(kEot);

        Bytes buffer(kImageBufferSize, 0);
        // Every proper prefix, from empty to one byte short, must be rejected.
        for (std::size_t n = 0; n < frame.size(); ++n) {
            const Bytes prefix(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(n));
            ASSERT_EQ(
                Check935xxAnswer(prefix, code935xx::GimmeConfig, blockNumber, buffer, true).result,
                kAnswerWrong)
                << n << " of " << frame.size();
        }
        // None of the rejected prefixes may have written into the image buffer.
        ASSERT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](auto b) { return b == 0; }));
        const AnswerCheck whole =
            Check935xxAnswer(frame, code935xx::GimmeConfig, blockNumber, buffer, true);
        // The block lands at blockNumber * kImageBlockSize, so a high number with a long length
        // can run past the image buffer and must be refused.
        const bool fits = blockNumber * kImageBlockSize + length <= kImageBufferSize;
        ASSERT_EQ(whole.result, fits ? kAnswerBlock : kAnswerWrong);
    }
}

TEST(Family1AnswerFuzz, ReceiveLoopSurvivesAnyByteStream) {
    Generator gen(4242);
    VirtualClock clock;
    CapturedLog log;
    for (int round = 0; round < 200; ++round) {
        // A fresh link each round, so no receive state carries over; the clock and log are shared
        // across rounds.
        TZel935XXInterface link("ttyS0", nullptr);
        link.SetClock(clock);
        link.SetLog(log.Log());
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        sim::FakeTransport& fake = *transport;
        link.AttachTransport(std::move(transport), TZelInterface::kLinkSerial);
        link.LastCode = gen.Pick(kLastCodes);
        link.BlockNumber = gen.Pick(kBlockNumbers);
        // Several answers back to back, sometimes with noise, sometimes far past the buffer.
        for (std::size_t parts = 1 + gen.Below(4); parts > 0; --parts) {
            Bytes bytes = gen.Answer(link.BlockNumber);
            // Up to 1999 copies of one random byte push some streams far past the receive buffer.
            if (gen.OneIn(4)) bytes.resize(bytes.size() + gen.Below(2000), gen.Byte());
            // Each part arrives after up to 6999 ms of virtual time, so some gaps are long.
            fake.Deliver(bytes, Millis(static_cast<int>(gen.Below(7000))));
        }
        link.CommandRetries = 0;
        for (int receive = 0; receive < 4; ++receive) {
            // Reads up to four answers from the stream; a false return ends the round.
            if (!link.ReceiveAnswer()) break;
            // After each receive, the count stays within the receive buffer, the parse gives a
            // protocol result, and the image bytes stay within DataBuffer.
            ASSERT_LE(link.RxCount, TZelInterface::kRxBufferSize);
            ASSERT_TRUE(kResults.count(link.ParseAnswer(false)));
            ASSERT_LE(link.GetImageBytesReceived(), link.DataBuffer.size());
        }
    }
}

}  // namespace
}  // namespace zel::test
