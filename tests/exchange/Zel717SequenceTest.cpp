// The family 2 sequence through the document: identification and the version check against
// the catalogue's masks, the order of the records, the channel inventory, the log lines and
// the failure texts.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "exchange/ZelConfig717.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family2World.h"
#include "tests/sim/Family2Records.h"
#include "tests/sim/RecordStore.h"

namespace zel::test {
namespace {

using sim::Family2Sim;
using Fault = sim::TextLineSim::Fault;

TEST(Zel717Identification, AcceptedDeviceIsReadInTheOrderOfItsRecords) {
    Family2Bench bench;
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    EXPECT_EQ(bench.doc.DeviceType, "ZEL717");
    EXPECT_EQ(bench.doc.Major, 2);
    EXPECT_EQ(bench.doc.Minor, 1);
    EXPECT_EQ(bench.doc.DeviceFamily, 2);
    EXPECT_EQ(bench.doc.SystemNameSize, 26);
    EXPECT_EQ(bench.doc.LastError, "");
    // One input channel's records, in the order they are asked for.
    const auto channel = [](const std::string& code, const Lines& records) {
        Lines lines;
        for (const std::string& record : records)
            lines.push_back(record.starts_with("INSP") ? record : record + " " + code);
        return lines;
    };
    const Lines tail = {"CHEX", "ALAC", "CHSC", "CHRE", "CHTR"};
    const auto join = [](std::initializer_list<Lines> parts) {
        Lines all;
        for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const Lines expected = join({
        {"SYID", "SYTE", "SYIN", "BUSI", "BURE P", "BURE Q", "BURE R", "BURE S", "SYTI", "TEIN",
         "TEPR 1", "TENU 1", "TENU 2", "SYSI", "INMO", "INSP 1,2"},
        channel("A1", join({{"CHLO", "CHTY", "CHTE", "CHIN", "CHCO"}, tail})),
        channel("A2", join({{"CHLO", "CHTY", "CHTE", "CHIN", "CHCO"}, tail})),
        {"OULO B1", "OUTY B1", "OULO B2", "OULO B3", "OULO B4"},
        channel("C1", join({{"CHLO", "CHTY", "CHTE", "CHIN", "INSP 6,2"}, tail})),
        channel("C2", join({{"CHLO", "CHTY", "CHTE"}, tail})),  // shares C1's sensor
        channel("D1", join({{"CHLO", "CHTY", "CHTE", "CHIN"}, tail})),
        channel("E1", join({{"CHLO", "CHTY", "CHTE", "CHIN", "INSP 1,1", "CHCO"}, tail})),
        channel("P1", join({{"CHLO", "CHTE", "CHIN"}, tail})),
        {"CHAV 40,7", "CHAV 41,7", "CHAV 42,7", "CHAV 43,7", "CHAV 44,7", "CHAV 45,7", "CHAV 46,7",
         "CHAV 47,7", "CHAV 48,7", "CHAV 49,7"},
    });
    EXPECT_EQ(bench.Sent(), expected);
    for (const char* line :
         {"SYSCFG data processed", "COMMSET data processed", "CONFIG data processed"})
        EXPECT_TRUE(bench.log.Has(line)) << line;
    EXPECT_TRUE(bench.device.Errors().empty());
}

TEST(Zel717Identification, SiblingModelHasItsOwnMask) {
    Family2Bench bench(Family2Sim::Zel8140("2.3"));
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    EXPECT_EQ(bench.doc.DeviceType, "ZEL8140");
    // The ZEL8140 mask's output definitions, not those of a ZEL717 mask.
    const auto actuators = ActuatorsOf(bench.doc);
    ASSERT_FALSE(actuators.empty());
    for (const ActuatorView& a : actuators) EXPECT_EQ(a.OutputId, "2") << a.Driver;
}

TEST(Zel717Identification, NoMaskMeansNothingAfterTheIdentity) {
    for (const char* version : {"1.12", "4.0"}) {
        SCOPED_TRACE(version);
        Family2Bench bench(Family2Sim::Zel717(version));
        EXPECT_FALSE(bench.Read());
        EXPECT_EQ(bench.doc.LastError, Text("DEVICE_CONFIGURATION_VERSION_ERROR"));
        EXPECT_EQ(bench.Sent(), Lines{"SYID"});
        EXPECT_EQ(bench.doc.Parameters, nullptr);
    }
}

TEST(Zel717Identification, UnknownOrForeignTypeIsNotCompatible) {
    for (const char* key : {"ZEL999", "ZEL93II"}) {
        SCOPED_TRACE(key);
        auto model = Family2Sim::Zel717("2.1");
        model.key = key;
        Family2Bench bench(model);
        EXPECT_FALSE(bench.Read());
        EXPECT_EQ(bench.doc.LastError, Text("CONFIGURATION_NOT_COMPATIBLE"));
        EXPECT_EQ(bench.Sent(), Lines{"SYID"});
    }
}

TEST(Zel717Identification, UnansweredIdentityKeepsTheLinkText) {
    Family2Bench bench;
    bench.device.AddFault("SYID", Fault::ErrorAnswer, -1);
    EXPECT_FALSE(bench.Read());
    EXPECT_EQ(bench.doc.LastError, Text("SYS_INFO_GET_FAILED"));
}

TEST(Zel717Identification, FirstOfTwoMatchingMasksDecides) {
    // Both M717R and M717S match 2.1; M717S's output definitions have id "7".
    Family2Bench bench;
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    const auto actuators = ActuatorsOf(bench.doc);
    ASSERT_EQ(actuators.size(), 3u);
    EXPECT_EQ(actuators[0], (ActuatorView{"E", "1", "MODEM", "12", "", "", "B9600", ""}));
    EXPECT_EQ(actuators[1], (ActuatorView{"B", "1", "DOUT", "13", "B1", "1", "", ""}));
    EXPECT_EQ(actuators[2], (ActuatorView{"CHAV", "1", "AVG", "407", "", "1", "", "60"}));
}

// "SYSI" with one field too few or too many: after the link's three tries the read and the
// write both end there (the write with the system records already on the device).
// A device that holds a value with '>', '"' or "Error" answers its record with it: the link
// takes that answer as ended at the '>' (too few fields, or a last field cut short), as a
// field that is not one quoted text, or as the device's error answer, and every read stops
// there until the value is written over. The failure names the record; the read only asked,
// so nothing of the device changed.
TEST(Zel717Read, AValueThatEndsItsAnswerStopsTheReadAndIsNamed) {
    const ScopedTextLookup texts([](std::string_view key) {
        return key == "ANSWER_STOPS_READ" ? std::string("stopped at %s") : std::string(key);
    });
    const std::string failed = Text("SYS_CONFIG_GET_FAILED");
    struct Row {
        const char* name;
        std::function<void(Family2Sim&)> hold;
        std::string last;   // the last line sent
        std::string error;  // the whole text
    };
    const Row rows[] = {
        {"tag holding '>'",
         [](Family2Sim& d) { d.Store().Set("CHTE A1", "A1,\"Level > 5 m\",\"m\",\"\""); },
         "CHTE A1", failed + "\nstopped at CHTE A1"},
        {"tag holding Error",
         [](Family2Sim& d) { d.Store().Set("CHTE A1", "A1,\"Error count\",\"m\",\"\""); },
         "CHTE A1", failed + "\nstopped at CHTE A1\rCHTE A1\rA1,\"Error count\",\"m\",\"\""},
        {"alarm number holding '>'",
         [](Family2Sim& d) { d.Store().Set("TENU 1", "1,\"06>13\",2,4"); }, "TENU 1",
         failed + "\nstopped at TENU 1"},
        // The '>' in the last field: the answer ends there with the record's field count.
        {"terminal text holding '>'",
         [](Family2Sim& d) { d.Store().Set("TEIN", "\"Call > ops\""); }, "TEIN",
         failed + "\nstopped at TEIN"},
        {"switch number holding '>'", [](Family2Sim& d) { d.Store().Set("TEPR 1", "1,\"06>13\""); },
         "TEPR 1", failed + "\nstopped at TEPR 1"},
        {"output id holding '>'", [](Family2Sim& d) { d.Store().Set("CHTY A1", "A1,0,\"Out>1\""); },
         "CHTY A1", failed + "\nstopped at CHTY A1"},
        {"system id holding '>'",
         [](Family2Sim& d) { d.Store().Set("SYTE", "\"Simulated station\",1>2"); }, "SYTE",
         failed + "\nstopped at SYTE"},
        // A quote in a text: the device prints the text between its own two quotes, and the
        // field is no longer one quoted text.
        {"terminal text holding quotes",
         [](Family2Sim& d) { EXPECT_EQ(d.LoadState("TEIN=\"Call \"x\" ops\"\n"), ""); }, "TEIN",
         failed + "\nstopped at TEIN"},
        {"tag holding a quote",
         [](Family2Sim& d) {
             EXPECT_EQ(d.LoadState("CHTE A1=A1,\"Lev\"el\",\"m\",\"\"\n"), "");
         },
         "CHTE A1", failed + "\nstopped at CHTE A1"},
        // Silence is no answer: nothing to name.
        {"record unanswered", [](Family2Sim& d) { d.AddFault("CHTE A1", Fault::Silence, -1); },
         "CHTE A1", failed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Family2Bench bench;
        row.hold(bench.device);
        const sim::RecordStore::Map held = bench.device.Store().All();
        for (int pass = 0; pass < 2; ++pass) {
            // Read → write with no edit, as a user writes back what was read: a value taken
            // cut would go back cut. The read is refused, so nothing goes back.
            const bool read = bench.Read();
            EXPECT_FALSE(read);
            EXPECT_EQ(bench.doc.LastError, row.error);
            EXPECT_EQ(bench.Sent().back(), row.last);
            if (read) bench.Write();
        }
        EXPECT_EQ(ChangedRecords(held, bench.device.Store().All()),
                  (std::map<std::string, std::string>{}));
        // Every line received only asked: a command and at most the key of its record.
        for (const std::string& line : bench.device.Received()) {
            const std::size_t blank = line.find(' ');
            const sim::family2::RecordShape* shape = sim::family2::FindShape(line.substr(0, blank));
            const std::size_t arguments =
                blank == std::string::npos
                    ? 0
                    : sim::RecordStore::Split(std::string_view(line).substr(blank + 1)).size();
            EXPECT_TRUE(shape == nullptr || arguments <= sim::family2::KeyParts(*shape)) << line;
        }
        EXPECT_TRUE(bench.device.Errors().empty());
    }
}

TEST(Zel717Inventory, WrongFieldCountFailsReadAndWrite) {
    for (const char* payload : {"A,1,B,2,C,3,D,4,E,5,P", "A,1,B,2,C,3,D,4,E,5,P,6,X"}) {
        SCOPED_TRACE(payload);
        Family2Bench bench;
        ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
        bench.device.AddFault("SYSI", Fault::ReplacePayload, -1, payload);

        EXPECT_FALSE(bench.Write());
        EXPECT_EQ(bench.doc.LastError,
                  Text("SYS_CONFIG_UPDATE_FAILED") + "\n" + Text("WRITE_PARTIAL"));
        EXPECT_EQ(bench.Sent().back(), "SYSI");
        EXPECT_EQ(bench.device.CountStartingWith("SYSI"), 1 + 3);

        EXPECT_FALSE(bench.Read());
        EXPECT_EQ(bench.doc.LastError, Text("SYS_CONFIG_GET_FAILED"));
        EXPECT_EQ(bench.Sent().back(), "SYSI");
        // What came before it stays.
        EXPECT_EQ(ParameterIds(bench.doc), (std::vector<std::string>{"SYSCFG", "COMMSET"}));
    }
}

TEST(Zel717Inventory, PairsInOrderOtherKindsAndEmptyCountsSkipped) {
    // Output channels come from the pair "B" wherever it stands; a kind outside the six and a
    // count that is no number read nothing.
    Family2Bench bench;
    bench.device.AddFault("SYSI", Fault::ReplacePayload, -1, "X,3,A,0,B,2,C,x,D,-1,P,0");
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    EXPECT_EQ(bench.SentBetween("SYSI", "CHAV"),
              (Lines{"INMO", "INSP 1,2", "OULO B1", "OUTY B1", "OULO B2"}));
}

TEST(Zel717Inventory, Helpers) {
    EXPECT_TRUE(IsInputKind717("A"));
    EXPECT_TRUE(IsInputKind717("P"));
    EXPECT_FALSE(IsInputKind717("B"));
    EXPECT_FALSE(IsInputKind717("AA"));
    EXPECT_FALSE(IsInputKind717(""));
    using Parts = std::pair<std::string, std::string>;
    EXPECT_EQ(CutTerminal717("13"), (Parts{"1", "3"}));
    EXPECT_EQ(CutTerminal717("61"), (Parts{"6", "1"}));
    EXPECT_EQ(CutTerminal717("105"), (Parts{"1", "05"}));
    EXPECT_EQ(CutTerminal717("2051"), (Parts{"205", "1"}));
    EXPECT_EQ(CutTerminal717("x9"), (Parts{"x", "9"}));
    EXPECT_EQ(CutTerminal717("7"), (Parts{"7", ""}));
    EXPECT_EQ(CutTerminal717(""), (Parts{"", ""}));
}

}  // namespace
}  // namespace zel::test
