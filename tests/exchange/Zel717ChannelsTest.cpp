// The family 2 modem, output channels and average channels in both directions, as one read
// table and one write table against the simulated device.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/MessageText.h"
#include "tests/exchange/Family2World.h"

namespace zel::test {
namespace {

using sim::Family2Sim;
using Fault = sim::TextLineSim::Fault;
using DeviceSetup = std::function<void(Family2Sim&)>;

// The lines of the modem, output and average channels: the input channels' records left out.
Lines ModemOutputAverage(const Lines& lines) {
    Lines kept;
    for (const std::string& line : lines) {
        // On a line shorter than four characters, substr returns the whole line, which matches no
        // kept command, so the line is dropped.
        const std::string command = line.substr(0, 4);
        // A line is dropped as input when it is an "INSP" for any port but 1,2, or when its first
        // four characters name none of the five kept commands; "INSP 1,2,9600" stays, while "INSP
        // 6,2" and "CHLO A1" go.
        const bool input = (command == "INSP" && !line.starts_with("INSP 1,2")) ||
                           (command != "INSP" && command != "INMO" && command != "OULO" &&
                            command != "OUTY" && command != "CHAV");
        if (!input) kept.push_back(line);
    }
    return kept;
}

// The three actuators the first read row expects from the default device: the modem, output B1 and
// average channel 40.
const ActuatorView kModem{"E", "1", "MODEM", "12", "", "", "B9600", ""};
const ActuatorView kOutput1{"B", "1", "DOUT", "13", "B1", "1", "", ""};
const ActuatorView kAverage40{"CHAV", "1", "AVG", "407", "", "1", "", "60"};

TEST(Zel717Channels, ReadTable) {
    struct Row {
        const char* name;
        std::string version;
        DeviceSetup setup;
        std::vector<ActuatorView> actuators;
        Lines sentAfterInventory;  // up to the first "CHAV"
    };
    // Only B1, whose "OULO" is on, draws an "OUTY"; B2 to B4 stop at their "OULO". Turning B3 on
    // in a later row adds "OUTY B3" right after "OULO B3".
    const Lines usual = {"INMO", "INSP 1,2", "OULO B1", "OUTY B1", "OULO B2", "OULO B3", "OULO B4"};
    // With version 3.1 or with "INMO" at 0, "INSP 1,2" is never asked for and no "E" actuator
    // appears; 3.1 also leaves two of the average actuator's fields empty.
    const Row rows[] = {
        {"modem on, output B1, average 40",
         "2.1",
         [](Family2Sim&) {},
         {kModem, kOutput1, kAverage40},
         usual},
        {"modem on without definition E",
         "3.1",
         [](Family2Sim&) {},
         {{"B", "1", "DOUT", "13", "B1", "1", "", ""}, {"CHAV", "", "", "407", "", "1", "", "60"}},
         {"INMO", "OULO B1", "OUTY B1", "OULO B2", "OULO B3", "OULO B4"}},
        {"modem off",
         "2.1",
         [](Family2Sim& d) { d.Store().Set("INMO", "0"); },
         {kOutput1, kAverage40},
         {"INMO", "OULO B1", "OUTY B1", "OULO B2", "OULO B3", "OULO B4"}},
        {"baud rate name unknown to the catalogue",
         "2.1",
         [](Family2Sim& d) { d.Store().Set("INSP 1,2", "1,2,57600"); },
         {{"E", "1", "MODEM", "12", "", "", "", ""}, kOutput1, kAverage40},
         usual},
        {"output channels on 61 and 13",
         "2.1",
         [](Family2Sim& d) {
             // Turning B3 on makes a second "DOUT" actuator on terminal 61 with mode 2, listed
             // before the average one.
             d.Store().Set("OULO B3", "B3,6,1");
             d.Store().Set("OUTY B3", "B3,2");
         },
         {kModem, kOutput1, {"B", "1", "DOUT", "61", "B3", "2", "", ""}, kAverage40},
         {"INMO", "INSP 1,2", "OULO B1", "OUTY B1", "OULO B2", "OULO B3", "OUTY B3", "OULO B4"}},
        {"second average channel, then the device stops answering them",
         "2.1",
         [](Family2Sim& d) {
             // Channel 41 yields actuator 417; the error answer for 42 ends the average channels
             // without failing the read, so nothing follows 417.
             d.Store().Set("CHAV 41,7", "41,7,2,30");
             d.AddFault("CHAV 42", Fault::ErrorAnswer);
         },
         {kModem, kOutput1, kAverage40, {"CHAV", "1", "AVG", "417", "", "2", "", "30"}},
         usual},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh simulated device of its version, so stored records and faults
        // never carry over to the next row.
        Family2Bench bench(Family2Sim::Zel717(row.version));
        row.setup(bench.device);
        ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
        EXPECT_EQ(ActuatorsOf(bench.doc), row.actuators);
        // The "CHAV" end marker cuts the list at the first average request, so only the modem and
        // output records remain once ModemOutputAverage drops the input channels.
        EXPECT_EQ(ModemOutputAverage(bench.SentBetween("SYSI", "CHAV")), row.sentAfterInventory);
        // Ids follow the list: "1", "2", ...
        int id = 0;
        for (const TZelActuator& a : bench.doc.Actuators->Items())
            EXPECT_EQ(a.Id, std::to_string(++id));
    }
}

TEST(Zel717Channels, FailedAverageChannelEndsOnlyTheAverageChannels) {
    Family2Bench bench;
    bench.device.Store().Set("CHAV 41,7", "41,7,2,30");
    bench.device.AddFault("CHAV 42", Fault::ErrorAnswer);
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    const Lines sent = bench.Sent();
    // The last three lines sent are the requests for 40, 41 and 42: nothing is asked after the
    // failing 42.
    EXPECT_EQ(Lines(sent.end() - 3, sent.end()), (Lines{"CHAV 40,7", "CHAV 41,7", "CHAV 42,7"}));
    // The processed log line shows the read still finished after the failed average request.
    EXPECT_TRUE(bench.log.Has("CONFIG data processed"));
}

TEST(Zel717Channels, FailedModemOrOutputRecordFailsTheRead) {
    for (const char* prefix : {"INMO", "INSP", "OULO B1", "OUTY"}) {
        SCOPED_TRACE(prefix);
        Family2Bench bench;
        // Each prefix matches one modem or output request; unlike a failed average channel, such a
        // failure ends the whole read.
        bench.device.AddFault(prefix, Fault::ErrorAnswer, -1);
        EXPECT_FALSE(bench.Read());
        // The device's error answer follows the failure text (and the naming of a record that
        // holds values).
        EXPECT_TRUE(bench.doc.LastError.starts_with(Text("SYS_CONFIG_GET_FAILED")))
            << bench.doc.LastError;
        // A carriage return comes right before the failed request in the error text, so "\r" +
        // prefix finds it even for "INSP", which carries a port after it.
        EXPECT_NE(bench.doc.LastError.find("\r" + std::string(prefix)), std::string::npos)
            << bench.doc.LastError;
        // The failing request is the last line sent: the read asks for nothing after it.
        EXPECT_TRUE(bench.Sent().back().starts_with(prefix));
    }
}

// The ten "CHAV" lines of a write: every channel cleared unless `configured` names it.
Lines AverageLines(const std::map<int, std::string>& configured) {
    Lines lines;
    // For {{40, "1,60"}} this gives "CHAV 40,7,1,60" and then "CHAV 41,7,0,1" through "CHAV
    // 49,7,0,1", in the order a write sends them.
    for (int c = 40; c <= 49; ++c) {
        const auto it = configured.find(c);
        lines.push_back("CHAV " + std::to_string(c) + ",7," +
                        (it == configured.end() ? std::string("0,1") : it->second));
    }
    return lines;
}

Lines Joined(Lines first, const Lines& second) {
    // `first` is taken by value, so the caller's list stays as it is and the joined copy is
    // returned.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(Zel717Channels, WriteTable) {
    using Edit = std::function<void(TZelConfigXml&)>;
    // The default write turns B1 on with its type and writes B2 to B4 off as "0,0", with no "OUTY"
    // for them.
    const Lines outputs = {"OULO B1,1,3", "OUTY B1,1", "OULO B2,0,0", "OULO B3,0,0", "OULO B4,0,0"};
    const Lines modem = {"INSP 1,2,9600", "INMO 1"};
    struct Row {
        const char* name;
        Edit edit;
        DeviceSetup setup;
        Lines lines;  // everything after "SYSI"
        bool ok = true;
    };
    const auto none = [](Family2Sim&) {};
    const Row rows[] = {
        {"as read", [](TZelConfigXml&) {}, none,
         Joined(Joined(modem, outputs), AverageLines({{40, "1,60"}}))},
        {"only the first modem actuator",
         [](TZelConfigXml& d) {
             // A second "E" actuator with another baud rate leaves the lines as read: only the
             // first modem actuator is written.
             AddChannelActuator(d, "E", "12", "").Outputs->First()->BaudRate = "B19200";
         },
         none, Joined(Joined(modem, outputs), AverageLines({{40, "1,60"}}))},
        {"unknown baud rate id: no INSP, modem still on",
         [&](TZelConfigXml& d) {
             ActuatorWithDriver(d, "E").Outputs->First()->BaudRate = "B57600";
         },
         none, Joined(Joined({"INMO 1"}, outputs), AverageLines({{40, "1,60"}}))},
        {"modem actuator without an output: modem off",
         [&](TZelConfigXml& d) { ActuatorWithDriver(d, "E").Outputs.reset(); }, none,
         Joined(Joined({"INMO 0"}, outputs), AverageLines({{40, "1,60"}}))},
        {"output channel B3 on 61",
         [](TZelConfigXml& d) { AddChannelActuator(d, "B", "61", "2", "B3"); }, none,
         Joined(Joined(modem, {"OULO B1,1,3", "OUTY B1,1", "OULO B2,0,0", "OULO B3,6,1",
                               "OUTY B3,2", "OULO B4,0,0"}),
                AverageLines({{40, "1,60"}}))},
        {"average 417 writes 41,7,1,60",
         [](TZelConfigXml& d) {
             // Terminal 417 with mode 1 and CHAV_TIME 60 gives "CHAV 41,7,1,60" in channel 41's
             // place among the ten lines.
             SetActuatorParameter(AddChannelActuator(d, "CHAV", "417", "1"), "CHAV_TIME", "60");
         },
         none, Joined(Joined(modem, outputs), AverageLines({{40, "1,60"}, {41, "1,60"}}))},
        {"average channel on the actuator's second output",
         [&](TZelConfigXml& d) {
             TZelActuator& average = ActuatorWithDriver(d, "CHAV");
             // With the first output's terminal emptied, the second output's terminal 447 and mode
             // 3 give "CHAV 44,7,3,60", and 40 is cleared.
             average.Outputs->First()->Terminal = "";
             auto second = std::make_unique<TZelActuatorOutput>();
             second->Id = "2";
             second->Terminal = "447";
             second->TerminalMode = "3";
             average.Outputs->Add(std::move(second));
         },
         none, Joined(Joined(modem, outputs), AverageLines({{44, "3,60"}}))},
        {"average without CHAV_TIME is cleared",
         [&](TZelConfigXml& d) { ActuatorWithDriver(d, "CHAV").Parameters.reset(); }, none,
         Joined(Joined(modem, outputs), AverageLines({}))},
        {"averaging time as a number with '.'",
         [&](TZelConfigXml& d) {
             ActuatorWithDriver(d, "CHAV").Parameters->First()->Value = "1,5";
         },
         none, Joined(Joined(modem, outputs), AverageLines({{40, "1,1.5"}}))},
        {"a failed clearing stops the clearing, not the configured channels",
         [](TZelConfigXml& d) {
             // The error hits the clearing of 42, so 43, 44 and 46 to 49 are never cleared; the
             // new channel 45 is still written and the write succeeds.
             SetActuatorParameter(AddChannelActuator(d, "CHAV", "457", "2"), "CHAV_TIME", "15");
         },
         [](Family2Sim& d) { d.AddFault("CHAV 42,7,0,1", Fault::ErrorAnswer); },
         Joined(Joined(modem, outputs),
                {"CHAV 40,7,1,60", "CHAV 41,7,0,1", "CHAV 42,7,0,1", "CHAV 45,7,2,15"})},
        {"a configured channel above a failed clearing still fails the write",
         [](TZelConfigXml& d) {
             SetActuatorParameter(AddChannelActuator(d, "CHAV", "457", "2"), "CHAV_TIME", "15");
         },
         [](Family2Sim& d) {
             d.AddFault("CHAV 42,7,0,1", Fault::ErrorAnswer);
             // The configured 45 fails on every try. It is sent three times and the write then
             // fails with a partial-write text naming that line.
             d.AddFault("CHAV 45", Fault::ErrorAnswer, -1);
         },
         Joined(Joined(modem, outputs), {"CHAV 40,7,1,60", "CHAV 41,7,0,1", "CHAV 42,7,0,1",
                                         "CHAV 45,7,2,15", "CHAV 45,7,2,15", "CHAV 45,7,2,15"}),
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Family2Bench bench;
        ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
        row.edit(bench.doc);
        // Faults are added after the read, so one like "CHAV 45", which would also match the
        // read's "CHAV 45,7" request, hits only the write.
        row.setup(bench.device);
        EXPECT_EQ(bench.Write(), row.ok) << bench.doc.LastError;
        // The end marker is never sent, so the comparison takes everything after "SYSI" up to the
        // end of the write.
        EXPECT_EQ(ModemOutputAverage(bench.SentBetween("SYSI", "no such line")), row.lines);
        if (row.ok) {
            EXPECT_EQ(bench.doc.LastError, "");
            EXPECT_TRUE(bench.log.Has("CONFIG data written"));
        } else {
            // Everything before the failed channel is on the device.
            EXPECT_EQ(bench.doc.LastError, Text("SYS_CONFIG_UPDATE_FAILED") + "\n" +
                                               Text("WRITE_PARTIAL") + "\r" + row.lines.back() +
                                               "\rError");
        }
    }
}

}  // namespace
}  // namespace zel::test
