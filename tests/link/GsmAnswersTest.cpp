// Reading the modem's answers and the receiver's GGA sentences, case by case.

#include <gtest/gtest.h>

#include <ostream>

#include "link/GsmAnswers.h"
#include "link/ZelInterface.h"
#include "tests/sim/GpsSim.h"
#include "tests/sim/TestNames.h"

namespace zel::test {
namespace {

using sim::GpsSim;

// A +CSQ answer line with the percent and bit error rate it must read as; PrintTo shows the line
// in test output.
struct CsqCase {
    const char* line;
    int percent;
    int bitErrorRate;
    friend void PrintTo(const CsqCase& c, std::ostream* os) { *os << c.line; }
};

class SignalQualityTest : public ::testing::TestWithParam<CsqCase> {};

TEST_P(SignalQualityTest, PercentAndBitErrorRate) {
    const SignalQuality q = ReadSignalQuality(GetParam().line);
    EXPECT_EQ(q.percent, GetParam().percent);
    EXPECT_EQ(q.bitErrorRate, GetParam().bitErrorRate);
}

// Percent is the first number times 100 over 31, rounded down: 15 gives 1500/31 = 48, 20 gives 64
// and 1 gives 3. A missing or non-numeric rate reads as 99, and "05" reads as 5. A first number
// past 31, such as 99 or 32, gives 0 percent, and the rate is still read on its own.
INSTANTIATE_TEST_SUITE_P(Csq, SignalQualityTest,
                         ::testing::Values(CsqCase{"+CSQ: 31,0", 100, 0},
                                           CsqCase{"+CSQ: 99,99", 0, 99},  // 319 % is no signal
                                           CsqCase{"+CSQ: 15", 48, 99}, CsqCase{"+CSQ: 1,", 3, 99},
                                           CsqCase{"+CSQ: 0,x", 0, 99},
                                           CsqCase{"+CSQ: 20,05", 64, 5}, CsqCase{"+CSQ:", 0, 99},
                                           // Past the modem's range: unknown, never a product
                                           // that overflows.
                                           CsqCase{"+CSQ: 6648748,0", 0, 0},
                                           CsqCase{"+CSQ: 32,6648748", 0, 99}),
                         PrintedName{});

// A +COPS answer with the mode and operator name it must read as.
struct CopsCase {
    const char* line;
    bool automatic;
    const char* name;
    friend void PrintTo(const CopsCase& c, std::ostream* os) { *os << c.line; }
};

class OperatorStateTest : public ::testing::TestWithParam<CopsCase> {};

TEST_P(OperatorStateTest, ModeAndName) {
    const OperatorState state = ReadOperatorState(GetParam().line);
    EXPECT_EQ(state.automatic, GetParam().automatic);
    EXPECT_EQ(state.name, GetParam().name);
}

// Modes 0, 2 and 4 read as automatic and 1 as manual; a name counts only once its closing quote
// arrives.
INSTANTIATE_TEST_SUITE_P(Cops, OperatorStateTest,
                         ::testing::Values(CopsCase{"+COPS: 0,0,\"Telco\"", true, "Telco"},
                                           CopsCase{"+COPS: 1", false, ""},
                                           CopsCase{"+COPS: 1,0,\"Other Net\"", false, "Other Net"},
                                           CopsCase{"+COPS: 4,0,\"Cut", true, ""},
                                           CopsCase{"+COPS: 2", true, ""}),
                         PrintedName{});

// bndDialect picks the entry shape: three fields (status, name, code) when true, four (status,
// long name, short name, code) when false.
struct ListCase {
    const char* what;
    const char* answer;
    bool bndDialect;
    std::vector<std::string> names;
    std::vector<std::string> codes;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }
};

class OperatorListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(OperatorListTest, NamesAndCodesInStep) {
    // Whatever the lists held is the caller's to clear; they are appended to in step.
    std::vector<std::string> names{"kept"};
    std::vector<std::string> codes{"1"};
    ReadOperatorList(GetParam().answer, GetParam().bndDialect, names, codes);
    std::vector<std::string> expectedNames{"kept"};
    std::vector<std::string> expectedCodes{"1"};
    expectedNames.insert(expectedNames.end(), GetParam().names.begin(), GetParam().names.end());
    expectedCodes.insert(expectedCodes.end(), GetParam().codes.begin(), GetParam().codes.end());
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(codes, expectedCodes);
}

// The code "026202" is read as 26202. An entry whose code is "0" or empty is dropped together with
// its name, which keeps the two lists the same length. Empty entries, the trailing ranges and an
// entry cut inside its name add nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, OperatorListTest,
    ::testing::Values(
        ListCase{"bnd two operators",
                 "+COPS: (2,\"Telco Mobile\",\"26201\"),(1,\"Other\",\"026202\"),,(0-4),(0-2)",
                 true,
                 {"Telco Mobile", "Other"},
                 {"26201", "26202"}},
        ListCase{"wmbs two operators",
                 "+COPS: (2,\"Telco Mobile\",\"Telco\",\"26201\"),(3,\"Other Net\",\"\",\"26202\"),"
                 ",(0-4),(0-2)",
                 false,
                 {"Telco Mobile", "Other Net"},
                 {"26201", "26202"}},
        ListCase{"bnd code 0 and missing code skipped",
                 "+COPS: (1,\"Zero\",\"0\"),(1,\"None\",\"\"),(1,\"Good\",\"23410\"),,(0-4)",
                 true,
                 {"Good"},
                 {"23410"}},
        ListCase{
            "wmbs code 0 and missing code skipped",
            "+COPS: (1,\"Zero\",\"Z\",\"0\"),(1,\"None\",\"N\",\"\"),(1,\"Good\",\"G\",\"23410\")"
            ",,(0-4)",
            false,
            {"Good"},
            {"23410"}},
        ListCase{"only the trailing ranges", "+COPS: ,,(0-4),(0-2)", true, {}, {}},
        ListCase{"cut in a name", "+COPS: (2,\"Telco", false, {}, {}}),
    PrintedName{});

// Returns the text inside the first parentheses, the rest of the line when the closing one is
// missing, and nothing when no parenthesis opens.
TEST(BandList, TheNumbersBetweenTheParentheses) {
    EXPECT_EQ(ReadBandList("+WMBS: (0,2,5),(0-1)"), "0,2,5");
    EXPECT_EQ(ReadBandList("+WMBS: (3)"), "3");
    EXPECT_EQ(ReadBandList("+WMBS: (0,2"), "0,2");
    EXPECT_EQ(ReadBandList("+WMBS: 0,2"), "");
}

// A GGA sentence with the latitude, longitude and satellite count it must yield, as signed
// degrees.
struct GgaCase {
    const char* what;
    std::string sentence;
    double latitude;
    double longitude;
    int satellites;
    friend void PrintTo(const GgaCase& c, std::ostream* os) { *os << c.what; }
};

// Swaps the checksum's second hex digit between 0 and 1 (anything else becomes 0), so the sentence
// no longer matches its checksum; it needs a '*' with two characters after it.
std::string WithBadChecksum(std::string sentence) {
    const std::size_t star = sentence.rfind('*');
    sentence[star + 2] = sentence[star + 2] == '0' ? '1' : '0';
    return sentence;
}

class GgaTest : public ::testing::TestWithParam<GgaCase> {};

TEST_P(GgaTest, Position) {
    const std::string sentence = GetParam().sentence;
    // The outputs start at 1, so a case expecting 0 proves the parser wrote the 0 rather than
    // leaving the value alone.
    double latitude = 1;
    double longitude = 1;
    int satellites = 1;
    TZelInterface::ParseGga(sentence, latitude, longitude, satellites);
    EXPECT_NEAR(latitude, GetParam().latitude, 1e-6);
    EXPECT_NEAR(longitude, GetParam().longitude, 1e-6);
    EXPECT_EQ(satellites, GetParam().satellites);
    EXPECT_EQ(sentence, GetParam().sentence);  // read, never written into
}

// 4807.038 is 48 degrees plus 7.038/60 = 48.1173, and 01131.000 is 11 plus 31/60 = 11.516667.
const std::string kReference = GpsSim::Gga("4807.038", 'N', "01131.000", 'E', 1, 8);

// Fields are read in order, and a bad one leaves itself and every later output at 0: a bad
// longitude keeps the latitude, and a sentence cut after the fix keeps the position with 0
// satellites. The point must be the 5th character of the latitude and the 6th of the longitude. A
// missing checksum is accepted, a lower-case one passes, and a cut or wrong one zeroes all three
// outputs.
INSTANTIATE_TEST_SUITE_P(
    Sentences, GgaTest,
    ::testing::Values(
        GgaCase{"reference", kReference, 48.1173, 11.516667, 8},
        GgaCase{"reference without checksum",
                "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", 48.1173,
                11.516667, 8},
        GgaCase{"south and west", GpsSim::Gga("4807.038", 'S', "01131.000", 'W', 1, 12), -48.1173,
                -11.516667, 12},
        GgaCase{"fix 0", GpsSim::Gga("4807.038", 'N', "01131.000", 'E', 0, 8), 48.1173, 11.516667,
                0},
        GgaCase{"bad checksum", WithBadChecksum(kReference), 0, 0, 0},
        GgaCase{"lower case checksum", GpsSim::Gga("4807.038", 'N', "01131.000", 'E', 1, 8, true),
                48.1173, 11.516667, 8},
        GgaCase{"checksum cut", kReference.substr(0, kReference.rfind('*') + 2), 0, 0, 0},
        GgaCase{"latitude 5th not a point", GpsSim::Gga("48070.38", 'N', "01131.000", 'E', 1, 8), 0,
                0, 0},
        GgaCase{"longitude 6th not a point", GpsSim::Gga("4807.038", 'N', "0113.1000", 'E', 1, 8),
                48.1173, 0, 0},
        GgaCase{"hemisphere unknown", GpsSim::Gga("4807.038", 'X', "01131.000", 'E', 1, 8), 0, 0,
                0},
        GgaCase{"latitude short", GpsSim::Gga("480.", 'N', "01131.000", 'E', 1, 8), 0, 0, 0},
        GgaCase{"minutes not a number", GpsSim::Gga("4807.0x8", 'N', "01131.000", 'E', 1, 8), 0, 0,
                0},
        // Impossible places are no position: beyond 90 or 180 degrees, 60 minutes or more,
        // minutes in any form but plain decimal digits.
        GgaCase{"latitude beyond 90", GpsSim::Gga("9107.038", 'N', "01131.000", 'E', 1, 8), 0, 0,
                0},
        GgaCase{"longitude beyond 180", GpsSim::Gga("4807.038", 'N', "90000.000", 'E', 1, 8),
                48.1173, 0, 0},
        GgaCase{"minutes 60", GpsSim::Gga("4860.000", 'N', "01131.000", 'E', 1, 8), 0, 0, 0},
        GgaCase{"minutes in exponent form", GpsSim::Gga("4807.0e7", 'N', "01131.000", 'E', 1, 8),
                0, 0, 0},
        GgaCase{"cut after latitude", "$GPGGA,123519,4807.038,N", 48.1173, 0, 0},
        GgaCase{"cut after fix", "$GPGGA,123519,4807.038,N,01131.000,E,1", 48.1173, 11.516667, 0},
        GgaCase{"empty", "", 0, 0, 0}),
    PrintedName{});

}  // namespace
}  // namespace zel::test
