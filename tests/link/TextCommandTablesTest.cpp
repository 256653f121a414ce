// The text-command links of both families, row by row: the lines they write, the lines they
// refuse, when an answer counts as complete and what its payload is, and how a payload
// splits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/link/TextLinkFixture.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using namespace std::string_literals;

// --- Command lines. ---

struct LineCase {
    const char* name;
    // 2 selects TZel717Interface, any other value TZel6912Interface.
    int family;
    std::string command;
    std::string arguments;
    // The exact bytes expected on the wire, CR included.
    std::string written;
};
// Lets gtest show a case by its name rather than by its strings.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CommandLines : public ::testing::TestWithParam<LineCase> {};

// Sends one line over a raw link and checks the bytes written, the log line, and that SendLength
// counts them without the CR: the 5 bytes of "SYTE\r" give 4.
template <class Link>
void CheckLine(const LineCase& c) {
    RawTextLink<Link> raw;
    EXPECT_TRUE(raw.link->SendCommand(c.command, c.arguments));
    EXPECT_EQ(raw.Written(), c.written);
    EXPECT_EQ(raw.link->SendLength, static_cast<int>(c.written.size()) - 1);
    const std::string line = c.written.substr(0, c.written.size() - 1);
    // A bare CR has no text to quote, so only the "COMMAND send" label is looked for.
    if (line.empty())
        EXPECT_TRUE(raw.log.Has("COMMAND send"));
    else
        EXPECT_TRUE(raw.LoggedWith("COMMAND send", line));
}

TEST_P(CommandLines, WrittenWithCrAndLogged) {
    const LineCase& c = GetParam();
    if (c.family == 2)
        CheckLine<TZel717Interface>(c);
    else
        CheckLine<TZel6912Interface>(c);
}

// Family 2 puts one blank between command and arguments, and only when there are arguments. Family
// 3 joins them directly, so "ABC" and "12" give "ABC12". An empty command with no arguments writes
// just the CR in both.
INSTANTIATE_TEST_SUITE_P(BothFamilies, CommandLines,
                         ::testing::Values(LineCase{"F2NoArgument", 2, "SYTE", "", "SYTE\r"},
                                           LineCase{"F2BlankBeforeArguments", 2, "CHLO", "A1",
                                                    "CHLO A1\r"},
                                           LineCase{"F2ArgumentsWithQuotes", 2, "SYTE",
                                                    "\"Riverside\",3", "SYTE \"Riverside\",3\r"},
                                           LineCase{"F2BareCr", 2, "", "", "\r"},
                                           LineCase{"F3NoBlank", 3, "ABC", "12", "ABC12\r"},
                                           LineCase{"F3Tagged", 3, "#ID", "42", "#ID42\r"},
                                           LineCase{"F3NoArgument", 3, "##S", "", "##S\r"},
                                           LineCase{"F3BareCr", 3, "", "", "\r"}),
                         test::PrintedName());

// A line that both families must refuse; each row runs against each family.
struct RefusedCase {
    const char* name;
    std::string command;
    std::string arguments;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedLines : public ::testing::TestWithParam<RefusedCase> {};

// 526 bytes of line, its CR and a NUL fill the 528-byte buffer.
const std::string kLongest717 = std::string(521, 'x');   // "SYTE " + 521
const std::string kLongest6912 = std::string(523, 'x');  // "#ID" + 523

// A refused line writes nothing, leaves SendLength at 0 and logs only "Invalid command line".
// ExecuteCommand then returns false with no virtual time passing and leaves the result list as it
// was.
template <class Link>
void CheckRefused(const RefusedCase& c) {
    // The peer would answer any written line, so a wait for an answer or a stray write would show
    // in Written or Elapsed.
    RawTextLink<Link> raw([](const std::string&) { return std::string("x\r\n>"); });
    std::vector<std::string> list{"kept"};
    EXPECT_FALSE(raw.link->SendCommand(c.command, c.arguments));
    EXPECT_EQ(raw.Written(), "");
    EXPECT_EQ(raw.link->SendLength, 0);
    EXPECT_EQ(raw.log.Lines(), (std::vector<std::string>{"Invalid command line"}));
    // No answer is waited for.
    EXPECT_FALSE(raw.link->ExecuteCommand(c.command, c.arguments, list, 1));
    EXPECT_EQ(raw.Written(), "");
    EXPECT_EQ(raw.Elapsed(), Millis(0));
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
    // The refused text carries "secret", and none of it may reach the log.
    EXPECT_EQ(raw.log.Raw().find("secret"), std::string::npos);
}

TEST_P(RefusedLines, NothingWrittenFamily2) { CheckRefused<TZel717Interface>(GetParam()); }
TEST_P(RefusedLines, NothingWrittenFamily3) { CheckRefused<TZel6912Interface>(GetParam()); }

// TooLong is "#IDX" plus 523 x's: 527 bytes of line, one more than the 526 that fit. A CR, LF or
// NUL inside the arguments, or a CR in the command, is refused as well.
INSTANTIATE_TEST_SUITE_P(LineBreaksAndLength, RefusedLines,
                         ::testing::Values(RefusedCase{"CrInArgument", "SYTE", "\"secret\r\",1"},
                                           RefusedCase{"LfInArgument", "SYTE", "\"secret\n\""},
                                           RefusedCase{"NulInArgument", "SYTE", "\"secret\0\""s},
                                           RefusedCase{"CrInCommand", "SY\rTE", ""},
                                           RefusedCase{"TooLong", "#IDX", kLongest717 + "xx"}),
                         test::PrintedName());

// "SYTE " and 521 x's make 526 bytes of line, so 527 are written with the CR. SendBuffer[526]
// holds the CR and [527] the NUL. One more x is refused, and nothing further is written. Family 3
// reaches the same 527 with "#ID" and 523 x's.
TEST(LongestLine, FitsTheBufferOneMoreDoesNot) {
    RawTextLink<TZel717Interface> f2;
    EXPECT_TRUE(f2.link->SendCommand("SYTE", kLongest717));
    EXPECT_EQ(f2.Written().size(), 527u);
    EXPECT_EQ(f2.link->SendBuffer[526], '\r');
    EXPECT_EQ(f2.link->SendBuffer[527], 0);
    EXPECT_FALSE(f2.link->SendCommand("SYTE", kLongest717 + "x"));
    EXPECT_EQ(f2.Written().size(), 527u);

    RawTextLink<TZel6912Interface> f3;
    EXPECT_TRUE(f3.link->SendCommand("#ID", kLongest6912));
    EXPECT_EQ(f3.Written().size(), 527u);
    EXPECT_FALSE(f3.link->SendCommand("#ID", kLongest6912 + "x"));
    EXPECT_EQ(f3.Written().size(), 527u);
}

// --- Completion and payload. ---

struct AnswerCase {
    const char* name;
    int family;
    std::string command;
    std::string answer;  // what the device sends
    bool complete;       // before the first time-out
    int gathered;        // bytes in RxBuffer when the receive returned
    bool passes;         // the normal check
    std::string payload;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// F2NoEcho and F2GarbledEcho show that a family-2 answer whose echo does not match the command is
// not complete even with its prompt, and fails the check.
class Answers : public ::testing::TestWithParam<AnswerCase> {};

// The peer answers the command line with c.answer at once, and ReceiveAnswer must succeed. A
// complete answer needs no idle time-out: AnswerRetries is 0 and Elapsed stays below
// kAnswerIdleTimeout. An incomplete one ends after one time-out, with AnswerRetries 1.
template <class Link>
void CheckReceived(const AnswerCase& c) {
    RawTextLink<Link> raw([&c](const std::string&) { return c.answer; });
    raw.link->SendCommand(c.command, "");
    raw.link->CommandRetries = 0;
    ASSERT_TRUE(raw.link->ReceiveAnswer());
    EXPECT_EQ(raw.link->AnswerRetries, c.complete ? 0 : 1);
    // Both families are measured against the family-2 idle time-out constant.
    EXPECT_EQ(raw.Elapsed() < TZel717Interface::kAnswerIdleTimeout, c.complete);
    EXPECT_EQ(raw.link->RxCount, c.gathered);
    // The payload is compared only when the normal check passes.
    EXPECT_EQ(raw.link->CheckAnswer(false), c.passes);
    if (c.passes) {
        EXPECT_EQ(raw.link->Payload(), c.payload);
    }
}

TEST_P(Answers, CompleteAndPayload) {
    const AnswerCase& c = GetParam();
    if (c.family == 2)
        CheckReceived<TZel717Interface>(c);
    else
        CheckReceived<TZel6912Interface>(c);
}

// The echo and its CR LF are followed by 600 bytes with no prompt. Those 606 bytes overflow the
// 528-byte buffer, so gathering stops at 528 and the check fails.
const std::string kFull = "SYTE\r\n" + std::string(600, 'a');

// F2Echo gathers all 17 bytes and keeps what lies between the echo's CR LF and the last CR LF.
// F2PromptInPayload stops at the first '>' after the echo, at 8 bytes. F2StalePromptAhead drops
// the 3 bytes before the echo and keeps 10 of 13. F2NulsSkipped counts 10 of 12 bytes, leaving the
// NULs out, while family 3 keeps NULs (8 of 8). Family 3 ends at any '>', even the first byte. A
// family-3 answer ending "bps" counts as complete at 20 or 25 bytes, not at 12.
INSTANTIATE_TEST_SUITE_P(
    BothFamilies, Answers,
    ::testing::Values(
        AnswerCase{"F2Echo", 2, "SYTE", "SYTE\r\n\"Name\",1\r\n>", true, 17, true, "\"Name\",1"},
        AnswerCase{"F2PromptInPayload", 2, "SYTE", "SYTE\r\nA>B\r\n>", true, 8, true, "A"},
        AnswerCase{"F2StalePromptAhead", 2, "SYTE", "\r\n>SYTE\r\nx\r\n>", true, 10, true, "x"},
        AnswerCase{"F2NulsSkipped", 2, "SYTE", "SY\0TE\r\nx\0\r\n>"s, true, 10, true, "x"},
        AnswerCase{"F2EchoOnly", 2, "SYTE", "SYTE>", true, 5, true, ""},
        AnswerCase{"F2NoEcho", 2, "SYTE", "x\r\n>", false, 4, false, ""},
        AnswerCase{"F2GarbledEcho", 2, "SYTE", "SYTF\r\nx\r\n>", false, 10, false, ""},
        AnswerCase{"F2ErrorAnswer", 2, "SYTE", "SYTE\r\nError\r\n>", true, 14, false, ""},
        AnswerCase{"F2BufferFull", 2, "SYTE", kFull, true, 528, false, ""},
        AnswerCase{"F3Prompt", 3, "#CF", "BD 9600\r\n>", true, 10, true, "BD 9600"},
        AnswerCase{"F3BpsAt20Bytes", 3, "#BD", "#BD\r\nRate: 19200 bps", true, 20, true,
                   "#BD\r\nRate: 19200 bps"},
        AnswerCase{"F3Bps25Bytes", 3, "#BD", "Baud rate set to 9600 bps", true, 25, true,
                   "Baud rate set to 9600 bps"},
        AnswerCase{"F3Bps12Bytes", 3, "#BD", "Set 9600 bps", false, 12, false, ""},
        AnswerCase{"F3StalePrompt", 3, "#CF", ">BD 9600\r\n>", true, 1, true, ""},
        AnswerCase{"F3EveryByteKept", 3, "#CF", "\r\nA\0B\r\n>"s, true, 8, true, "A\0B"s},
        AnswerCase{"F3EchoInPayload", 3, "#CF", "#CF\r\nBD 9600\r\n>", true, 15, true,
                   "#CF\r\nBD 9600"},
        AnswerCase{"F3BufferFull", 3, "#CF", std::string(600, 'a'), true, 528, false, ""}),
    test::PrintedName());

// --- Splitting. ---

struct SplitCase {
    const char* name;
    int family;
    std::string text;
    std::vector<std::string> parts;
    bool whole = true;  // family 2: every field holding a quote is one quoted text
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class Splits : public ::testing::TestWithParam<SplitCase> {};

// The list starts as {"stale"}, so each row shows SplitAnswer replaces the list rather than
// appending to it. Only the family-2 split returns a result, which is checked against `whole`.
TEST_P(Splits, Parts) {
    const SplitCase& c = GetParam();
    std::vector<std::string> list{"stale"};
    if (c.family == 2)
        EXPECT_EQ(TZel717Interface::SplitAnswer(c.text, list), c.whole);
    else
        TZel6912Interface::SplitAnswer(c.text, list);
    EXPECT_EQ(list, c.parts);
}

using V = std::vector<std::string>;

// Family 2 splits on commas and drops one trailing empty field. It strips the quotes and the
// blanks and line ends around a quoted text. A comma inside quotes still splits, giving "a", an
// empty field and "c" with false. Family 3 splits only on CR LF, keeps a bare LF, quotes and
// commas, and drops a trailing line end.
INSTANTIATE_TEST_SUITE_P(
    BothFamilies, Splits,
    ::testing::Values(SplitCase{"F2EmptyMiddle", 2, "a,,b", V{"a", "", "b"}},
                      SplitCase{"F2TrailingComma", 2, "a,b,", V{"a", "b"}},
                      SplitCase{"F2LoneComma", 2, ",", V{""}}, SplitCase{"F2Empty", 2, "", V{}},
                      SplitCase{"F2Quotes", 2, "\"ABC\",1.5,\"\"", V{"ABC", "1.5", ""}},
                      SplitCase{"F2CommaInsideQuotes", 2, "\"a,b\",c", V{"a", "", "c"}, false},
                      // A field holding a quote must be one quoted text, blanks and line
                      // ends around it aside: anything else is a value holding a quote.
                      SplitCase{"F2TextAroundQuotes", 2, "x\"y\"z", V{"y"}, false},
                      SplitCase{"F2QuotesInsideAText", 2, "\"Call \"x\" ops\"", V{"Call "},
                                false},
                      SplitCase{"F2ThirdQuote", 2, "A1,\"Lev\"el\",\"m\"", V{"A1", "Lev", "m"},
                                false},
                      SplitCase{"F2QuotesInAnUnquotedValue", 2, "ID\"12\"", V{"12"}, false},
                      SplitCase{"F2BlankAfterTheQuote", 2, "\"abc\" ", V{"abc"}},
                      SplitCase{"F2BlanksAndLineEndsAround", 2, "1, \"a\"\t,\r\n\"b\"\r\n",
                                V{"1", "a", "b"}},
                      // What is left of "Call > ops" once the link took its '>' as the end.
                      SplitCase{"F2QuoteNotClosed", 2, "A1,0,\"Call ", V{"A1", "0", "Call "},
                                false},
                      SplitCase{"F2LoneQuote", 2, "1,\"", V{"1", ""}, false},
                      SplitCase{"F3Lines", 3, "A\r\nB", V{"A", "B"}},
                      SplitCase{"F3EmptyLine", 3, "A\r\n\r\nB", V{"A", "", "B"}},
                      SplitCase{"F3TrailingLineEnd", 3, "A\r\nB\r\n", V{"A", "B"}},
                      SplitCase{"F3BareLfAndQuotes", 3, "\"A\"\nB,C", V{"\"A\"\nB,C"}},
                      SplitCase{"F3Empty", 3, "", V{}}),
    test::PrintedName());

}  // namespace
}  // namespace zel::test
