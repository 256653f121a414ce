// The ZEL-6912 link against its simulator: the prompt after opening, lines in and lines out,
// the rate answer without a prompt, and an identity that needs no device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MessageText.h"
#include "tests/link/TextLinkFixture.h"

namespace zel::test {
namespace {

using Fault = sim::TextLineSim::Fault;
using V = std::vector<std::string>;

TEST_F(Family3Link, LogInWithTheFirstBareCr) {
    EXPECT_EQ(link->Login(), "");
    EXPECT_EQ(device.Received(), V{""});
    // The first login is expected to finish within 100 ms. The Family2 link instead waits at least
    // its idle time-out even when the first bare CR is answered.
    EXPECT_LT(Elapsed(), Millis(100));
}

TEST_F(Family3Link, ASilentDeviceGetsThreeBareCrs) {
    device.GetFaults().silentLines = 100;
    // Three bare CRs go unanswered before the login gives up, taking at least 15 s in all; the
    // Family2 link sends two.
    EXPECT_EQ(link->Login(), Text("NO_COMMAND_PROMPT_RECEIVED"));
    EXPECT_EQ(device.Received(), (V{"", "", ""}));
    EXPECT_GE(Elapsed(), Millis(15000));
}

TEST_F(Family3Link, ConfigurationLinesAndOneLineAnswers) {
    V list;
    ASSERT_TRUE(link->ExecuteCommand("#CF", "", list, 10));
    EXPECT_EQ(list.front(), "BD 9600");
    EXPECT_EQ(list.back(), "EB 100");
    // The argument is sent straight after the command with no space, as the "#ID42" log line
    // shows.
    EXPECT_TRUE(link->ExecuteCommand("#ID", "42", list, 1));
    EXPECT_EQ(list, V{"ID 42"});
    EXPECT_EQ(device.Value("ID"), "42");
    EXPECT_TRUE(LoggedWith("COMMAND send", "#ID42"));
    EXPECT_TRUE(LoggedWith("Answer received", "ID 42"));
}

TEST_F(Family3Link, TheRateAnswerEndsInBps) {
    V list;
    // The answer ends in "bps" instead of a prompt. It is still taken within 100 ms, and the
    // device switches to the new rate.
    EXPECT_TRUE(link->ExecuteCommand("#BD", "19200", list, 1));
    EXPECT_EQ(list, V{"Baud rate set to 19200 bps"});
    EXPECT_EQ(device.BaudRates(), std::vector<int>{19200});
    EXPECT_LT(Elapsed(), Millis(100));
}

TEST_F(Family3Link, TwoLinesThenALineEndAndThePrompt) {
    // The replaced answer is split at its CR LF into the two lines the command expects.
    device.AddFault("#SA", Fault::ReplacePayload, 1, "A\r\nB");
    V list;
    EXPECT_TRUE(link->ExecuteCommand("#SA", "1", list, 2));
    EXPECT_EQ(list, (V{"A", "B"}));
}

TEST_F(Family3Link, AnEchoStaysInThePayload) {
    device.SetEcho(true);
    V list;
    EXPECT_FALSE(link->ExecuteCommand("#CF", "", list, 10));
    EXPECT_EQ(device.CountStartingWith("#CF"), 3);
    EXPECT_TRUE(Logged("Answer receive retry timeout"));
    // The device echo is kept as the first line, so each of the three sends yields one line too
    // many; asking for 11 lines passes.
    ASSERT_EQ(list.size(), 11u);  // what the last split left, the echo first
    EXPECT_EQ(list.front(), "#CF");
    EXPECT_TRUE(link->ExecuteCommand("#CF", "", list, 11));
}

TEST_F(Family3Link, ErrorAnswersLeaveTheLastErrorText) {
    device.AddFault("#ID", Fault::ErrorAnswer, -1);
    V list;
    EXPECT_FALSE(link->ExecuteCommand("#ID", "5", list, 1));
    EXPECT_EQ(device.CountStartingWith("#ID"), 3);
    // The text is CR, the line as sent, CR, then the device's "Error".
    EXPECT_EQ(link->LastErrorText, "\r#ID5\rError");
}

TEST_F(Family3Link, AStalePromptIsAnEmptyAnswerAndTheCommandGoesAgain) {
    device.AddFault("#PT", Fault::StalePrompt);
    V list;
    // The stale prompt reads as an empty answer, so the command is sent a second time and that
    // answer is taken.
    EXPECT_TRUE(link->ExecuteCommand("#PT", "7", list, 1));
    EXPECT_EQ(list, V{"PT 7"});
    EXPECT_EQ(device.CountStartingWith("#PT"), 2);
}

TEST(Family3Identity, FixedAndWithoutADevice) {
    // No device or simulator is involved: the identity is fixed, and nothing is exchanged to read
    // it.
    TZel6912Interface link("ttyS0", nullptr);
    std::string key;
    int major = -1;
    int minor = -1;
    EXPECT_EQ(link.GetDeviceType(key, major, minor), "");
    EXPECT_EQ(key, "ZEL6912");
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
}

}  // namespace
}  // namespace zel::test
