// The scripted peer itself must fail loudly, or the link tests built on it prove nothing.

#include <gtest/gtest.h>

#include "tests/sim/ScriptedPeer.h"

namespace {

using zel::Millis;
using zel::sim::PeerScript;
using zel::sim::ScriptedPeer;

// Views the string's bytes as unsigned without copying, so the string must outlive the span.
std::span<const std::uint8_t> B(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Start yields the banner as one action. Completing "AB" releases the rest: the first send's delay
// is 300 ms of silence plus its own 20, i.e. 320, then "two", then the drop, which ends the
// script.
TEST(ScriptedPeer, AnswersInOrderWithSilenceAddedToTheDelay) {
    ScriptedPeer peer(PeerScript()
                          .Send("banner")
                          .Expect("AB")
                          .Silence(Millis(300))
                          .Send("one", Millis(20))
                          .Send("two")
                          .Drop());
    auto start = peer.Start();
    ASSERT_EQ(start.size(), 1u);
    EXPECT_TRUE(peer.OnHostBytes(B("A")).empty());  // half an expectation triggers nothing
    auto actions = peer.OnHostBytes(B("B"));
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].delay, Millis(320));
    EXPECT_EQ(std::string(actions[1].bytes.begin(), actions[1].bytes.end()), "two");
    EXPECT_EQ(actions[2].kind, ScriptedPeer::Action::Kind::Drop);
    EXPECT_TRUE(peer.Done());
    EXPECT_EQ(peer.Error(), "");
}

// A mismatch triggers nothing and its error spells out the expected bytes, with CR as \x0D.
// Sending a byte beyond the last expectation is reported as unexpected.
TEST(ScriptedPeer, WrongOrExtraBytesAreReported) {
    ScriptedPeer wrong(PeerScript().Expect("SYID\r").Send("x"));
    EXPECT_TRUE(wrong.OnHostBytes(B("SYIX\r")).empty());
    EXPECT_FALSE(wrong.Done());
    EXPECT_NE(wrong.Error().find("SYID\\x0D"), std::string::npos) << wrong.Error();

    ScriptedPeer extra(PeerScript().Expect("A"));
    extra.OnHostBytes(B("AB"));
    EXPECT_FALSE(extra.Done());
    EXPECT_NE(extra.Error().find("unexpected"), std::string::npos);
}

}  // namespace
