// The document's actual values, SD-card filling and GSM tests end to end against the
// simulated family 1 and family 4 devices over the in-memory transport, and a nested call
// arriving through the event pump while an exchange waits.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "link/Zel070Frames.h"
#include "link/Zel935xxFrames.h"
#include "model/ZelParameters.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family1World.h"
#include "tests/exchange/Family4World.h"

namespace zel::test {
namespace {

using sim::Family1Sim;
using sim::Family4Sim;

// Packs an output's value, status and log id in that order, so one assertion compares all three.
std::tuple<float, std::uint32_t, std::int32_t> ValueOf(const TZelInternalOutput* output) {
    return {output->Value, output->Status, output->LogId};
}

// Sensors 3 (outputs 1, 2) and 7 (output 1), calculation 0 (output 1), with codes.
struct Outputs {
    TZelInternalOutput* level;
    TZelInternalOutput* flow;
    TZelInternalOutput* depth;
    TZelInternalOutput* mean;
};

// Adds two sensors and a calculation, then presets every output to value 99, status 9 and log id
// 9. A test can then tell an output the read left alone from one it wrote.
Outputs AddValueOutputs(TZelConfigXml& doc) {
    TZelSensor* first = AddSensor(doc, "3", "10");
    TZelSensor* second = AddSensor(doc, "7", "20");
    TZelCalculation* calculation = AddCalculation(doc, "0");
    Outputs outputs{AddOutput(*first, "1", "Level", "LV"), AddOutput(*first, "2", "Flow", "FL"),
                    AddOutput(*second, "1", "Depth", "DP"),
                    AddOutput(*calculation, "1", "Mean", "LV")};
    for (TZelInternalOutput* o : {outputs.level, outputs.flow, outputs.depth, outputs.mean}) {
        o->Value = 99;
        o->Status = 9;
        o->LogId = 9;
    }
    return outputs;
}

class Family1Services : public ::testing::Test {
protected:
    // Each test starts on a connected simulated ZEL93III. The type is set before Connect, and both
    // are checked without stopping the test so a failed connect still shows its LastError.
    Family1Services() : bench(Family1Sim::Zel93III()) {
        EXPECT_TRUE(bench.doc.SetDeviceType("ZEL93III", 1, 0));
        EXPECT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    }
    // Gives the document a SYSCFG group and a HARDWARE group whose SDCARD parameter carries the
    // card type. In the tests below, "1" and "2" lead to a search, while "4" or a missing HARDWARE
    // group report no card.
    void SetCard(const std::string& type) {
        AddGroup(bench.doc.Parameters, "SYSCFG");
        TZelParameter* hardware = AddGroup(bench.doc.Parameters, "HARDWARE");
        AddParameter(hardware->Parameters, "MODEM", "1");
        AddParameter(hardware->Parameters, "SDCARD", type);
    }
    // Replaces the simulated device's normal record memory with `records` generated records;
    // clearing first keeps an earlier fill from adding to the count.
    void FillRecords(std::uint32_t records) {
        bench.device.Records().Normal().Clear();
        sim::Family1RecordPlan plan;
        plan.records = records;
        bench.device.Records().Normal().Fill(sim::MakeFamily1RecordText(plan));
    }
    Family1Bench bench;
};

TEST_F(Family1Services, ActualValuesFillSensorsThenCalculations) {
    const Outputs o = AddValueOutputs(bench.doc);
    // After the leading "D" and the timestamp, the answer runs in triples of log id, value and
    // status, taken in output order: sensor 3's outputs, then sensor 7's, then the calculation's.
    // So "11;1.5;0" goes to level, "12;-2.25;1" to flow, "13;3e2;2" to depth as 300, and "14;4;8"
    // to mean.
    bench.device.SetActualValues("D;18/03/01 10:00:00;11;1.5;0;12;-2.25;1;13;3e2;2;14;4;8;");
    ASSERT_TRUE(bench.doc.ReadActualValues()) << bench.doc.LastError;
    EXPECT_EQ(ValueOf(o.level), std::make_tuple(1.5F, 0U, 11));
    EXPECT_EQ(ValueOf(o.flow), std::make_tuple(-2.25F, 1U, 12));
    EXPECT_EQ(ValueOf(o.depth), std::make_tuple(300.0F, 2U, 13));
    EXPECT_EQ(ValueOf(o.mean), std::make_tuple(4.0F, 8U, 14));

    using State = TZelInternalOutput::ReadState;
    EXPECT_EQ(o.mean->ValueState, State::Current);

    // Fewer fields than outputs: the rest keep what they had, no longer current (never a
    // made-up 0).
    bench.device.SetActualValues("D;18/03/01 10:05:00;21;5;0;");
    ASSERT_TRUE(bench.doc.ReadActualValues()) << bench.doc.LastError;
    EXPECT_EQ(ValueOf(o.level), std::make_tuple(5.0F, 0U, 21));
    EXPECT_EQ(o.level->ValueState, State::Current);
    EXPECT_EQ(ValueOf(o.mean), std::make_tuple(4.0F, 8U, 14));
    EXPECT_EQ(o.mean->ValueState, State::NotCurrent);

    // A failed refresh leaves every value as it was, none of them current.
    bench.device.SetActualValues(std::nullopt);
    EXPECT_FALSE(bench.doc.ReadActualValues());
    EXPECT_EQ(ValueOf(o.level), std::make_tuple(5.0F, 0U, 21));
    EXPECT_EQ(o.level->ValueState, State::NotCurrent);
}

TEST_F(Family1Services, AnAnswerWithoutValuesFailsAndChangesNothing) {
    const Outputs o = AddValueOutputs(bench.doc);
    // Without the leading "D;" the text is no values answer, so the read fails with the service's
    // own text and the outputs keep their 99/9/9 preset.
    bench.device.SetActualValues("18/03/01 10:00:00;11;1.5;0;");
    EXPECT_FALSE(bench.doc.ReadActualValues());
    EXPECT_EQ(bench.doc.LastError, Text("ACTUAL_VALUES_GET_FAILED"));
    EXPECT_EQ(ValueOf(o.level), std::make_tuple(99.0F, 9U, 9));

    // A device that answers NAK: the link's own text.
    bench.device.SetActualValues(std::nullopt);
    EXPECT_FALSE(bench.doc.ReadActualValues());
    EXPECT_EQ(bench.doc.LastError, Text("ACTUAL_VALUES_GET_FAILED"));
    EXPECT_EQ(ValueOf(o.mean), std::make_tuple(99.0F, 9U, 9));
}

TEST_F(Family1Services, SdCardFillingSearchesTheDataMemoryOnly) {
    SetCard("1");
    // 5243 records are filled and the expectations work from 5242 of them. The size is 5242 / 2 =
    // 2621, and 5242 * 100 / 262144 is about 1.9997, which truncates to 1.
    FillRecords(5243);
    int percent = -1;
    int size = -1;
    ASSERT_TRUE(bench.doc.GetSdCardFilling(percent, size)) << bench.doc.LastError;
    EXPECT_EQ(size, 5242 / 2);
    EXPECT_EQ(percent, 1);  // 5242 of 262144 blocks
    const auto& requests = bench.device.Records().Requests();
    ASSERT_FALSE(requests.empty());
    // The first record asked for, 131072, is half of 262144. Every request goes to the normal data
    // memory, none to the backup, and nothing is committed to the device's configuration or system
    // data.
    EXPECT_EQ(requests.front().record, 131072u);
    for (const auto& request : requests) EXPECT_FALSE(request.backup);
    EXPECT_EQ(bench.device.ConfigCommits() + bench.device.SysCommits(), 0);
}

TEST_F(Family1Services, SdCardFillingFailures) {
    int percent = -1;
    int size = -1;
    // No "HARDWARE" data: false, nothing asked, and the text says there is no card.
    bench.doc.LastError = "previous";
    EXPECT_FALSE(bench.doc.GetSdCardFilling(percent, size));
    EXPECT_EQ(bench.doc.LastError, Text("NO_SDCARD_AVAILABLE"));
    EXPECT_TRUE(bench.device.Records().Requests().empty());

    // Card type "4" counts as no card, with the same text and no request sent.
    SetCard("4");
    EXPECT_FALSE(bench.doc.GetSdCardFilling(percent, size));
    EXPECT_EQ(bench.doc.LastError, Text("NO_SDCARD_AVAILABLE"));
    EXPECT_TRUE(bench.device.Records().Requests().empty());

    // A probe that gets no answer ends the search with the link's text.
    TZelParameter* card = FindListItem(
        FindListItem(bench.doc.Parameters.get(), "HARDWARE")->Parameters.get(), "SDCARD");
    // Setting the existing parameter to "2" makes the card present again, so the failure below
    // comes from the link, not from the card check.
    card->Value = "2";
    // The simulated device stays silent for the next 1000 frames, so the first probe gets no
    // answer.
    bench.device.GetFaults().silentFrames = 1000;
    EXPECT_FALSE(bench.doc.GetSdCardFilling(percent, size));
    EXPECT_EQ(bench.doc.LastError, Text("DATA_GET_FAILED"));
    // On failure neither output argument is written; both keep their -1.
    EXPECT_EQ(std::make_tuple(percent, size), std::make_tuple(-1, -1));
}

TEST_F(Family1Services, GsmTestsPassAndFailThroughTheDocument) {
    bench.device.SetTest(code935xx::SendTestSms, {Family1Sim::TestOutcome::Pass, 2});
    EXPECT_TRUE(bench.doc.GsmTestSms()) << bench.doc.LastError;
    // A passed test leaves LastError empty.
    EXPECT_EQ(bench.doc.LastError, "");
    bench.device.SetTest(code935xx::SendTestEmail, {Family1Sim::TestOutcome::Fail, 1});
    EXPECT_FALSE(bench.doc.GsmTestEmail());
    EXPECT_EQ(bench.doc.LastError, Text("TEST_EMAIL_FAILED"));
    // TCP is no test of this family: nothing sent, and the text says so.
    const auto frames = bench.device.Received().size();
    EXPECT_FALSE(bench.doc.GsmTestTcp());
    EXPECT_EQ(bench.doc.LastError, Text("FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE"));
    EXPECT_EQ(bench.device.Received().size(), frames);
}

TEST_F(Family1Services, ANestedCallDuringAPumpedWaitReturnsAtOnce) {
    SetCard("1");
    FillRecords(300);
    const Outputs o = AddValueOutputs(bench.doc);
    // Values for the final read after the search: one triple with log id 1, value 1 and status 1,
    // which level receives.
    bench.device.SetActualValues("D;t;1;1;1;");
    // Answers slower than one poll, so the wait pumps.
    bench.device.SetAnswerDelay(Millis(50));
    int nested = 0;
    // The pump runs while an exchange waits for an answer; its body plays the events of the first
    // pumped moment.
    bench.doc.DeviceInterface->SetPump([&] {
        // The post-increment lets the first call through and returns on every later one. The
        // nested calls below therefore run once, however many polls the search takes.
        if (nested++ > 0) return;
        // The actual-values timer and a typed key fire while the search waits.
        const std::string before = bench.doc.LastError;
        const auto frames = bench.device.Received().size();
        // Refused while the SD-card search holds the link, and so is the terminal write that
        // follows.
        EXPECT_FALSE(bench.doc.ReadActualValues());
        const std::uint8_t key = 'x';
        EXPECT_FALSE(bench.doc.TerminalWrite(&key, 1));
        // The byte counters still answer during an exchange.
        EXPECT_GE(bench.doc.GetBytesTotal(), 0);
        EXPECT_EQ(bench.doc.LastError, before);
        EXPECT_EQ(bench.device.Received().size(), frames);
    });
    int percent = -1;
    int size = -1;
    ASSERT_TRUE(bench.doc.GetSdCardFilling(percent, size)) << bench.doc.LastError;
    // The pump ran at least once, so the nested calls really happened during the wait.
    EXPECT_GT(nested, 0);
    // With 300 records filled the size is 299 / 2 = 149, the same rule by which 5243 records gave
    // 5242 / 2.
    EXPECT_EQ(size, 299 / 2);
    // The refused nested read wrote nothing, so level keeps its 99/9/9 preset.
    EXPECT_EQ(ValueOf(o.level), std::make_tuple(99.0F, 9U, 9));
    // Once the exchange is over the timer's next step goes through.
    EXPECT_TRUE(bench.doc.ReadActualValues()) << bench.doc.LastError;
    // Level now holds the triple "1;1;1".
    EXPECT_EQ(ValueOf(o.level), std::make_tuple(1.0F, 1U, 1));
}

class Family4Services : public ::testing::Test {
protected:
    // Each test starts on a simulated ZEL70 built with the same two numbers that are passed to
    // SetDeviceType, and is connected first.
    Family4Services() : bench(Family4Sim::Zel70(2, 0)) {
        EXPECT_TRUE(bench.doc.SetDeviceType("ZEL70", 2, 0));
        EXPECT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    }
    Family4Bench bench;
};

TEST_F(Family4Services, ActualValuesByCodeOnSensorOutputsOnly) {
    const Outputs o = AddValueOutputs(bench.doc);
    // After "D" and the timestamp, the answer pairs an output code with its value. "7.5*B" gives
    // value 7.5 and status 66, the character code of 'B', while a bare "-2" gives status 0. "ZZ"
    // matches no output and is passed over without failing the read, and the log id becomes 0.
    bench.device.SetActualValues("D;240101120000;LV;7.5*B;ZZ;1;DP;-2;");
    ASSERT_TRUE(bench.doc.ReadActualValues()) << bench.doc.LastError;
    EXPECT_EQ(ValueOf(o.level), std::make_tuple(7.5F, 66U, 0));
    EXPECT_EQ(ValueOf(o.depth), std::make_tuple(-2.0F, 0U, 0));
    EXPECT_EQ(ValueOf(o.flow), std::make_tuple(99.0F, 9U, 9));  // not in the answer
    EXPECT_EQ(ValueOf(o.mean), std::make_tuple(99.0F, 9U, 9));  // a calculation's
    EXPECT_EQ(o.level->ValueState, TZelInternalOutput::ReadState::Current);
    // Outputs the answer did not name stay NotRead.
    EXPECT_EQ(o.flow->ValueState, TZelInternalOutput::ReadState::NotRead);
    EXPECT_EQ(o.mean->ValueState, TZelInternalOutput::ReadState::NotRead);
}

// A full station: 16 sensors of 4 outputs each. Its answer runs past the 528 bytes every other
// answer is held to.
TEST_F(Family4Services, AFullStationsValuesAreEachRead) {
    // Builds 16 sensors with outputs coded CH1 to CH64, plus the matching answer: output n adds
    // "CHn;n.25;". For example, sensor 2's output 3 is n = 4 * 1 + 3 = 7, giving "CH7;7.25;".
    std::string answer = "D;240101120000;";
    std::vector<TZelInternalOutput*> outputs;
    for (int s = 1; s <= 16; ++s) {
        TZelSensor* sensor = AddSensor(bench.doc, std::to_string(s), "1");
        for (int o = 1; o <= 4; ++o) {
            const int n = 4 * (s - 1) + o;
            const std::string code = "CH" + std::to_string(n);
            outputs.push_back(AddOutput(*sensor, std::to_string(o), "Value", code));
            answer += code + ";" + std::to_string(n) + ".25;";
        }
    }
    ASSERT_EQ(outputs.size(), 64u);
    // Confirms the premise: the answer must really run past 528 bytes for the test to mean
    // anything.
    ASSERT_GT(answer.size(), 528u);
    bench.device.SetActualValues(answer);
    ASSERT_TRUE(bench.doc.ReadActualValues()) << bench.doc.LastError;
    // The outputs were pushed in n order, so index n holds n + 1.25.
    for (std::size_t n = 0; n < outputs.size(); ++n)
        EXPECT_EQ(outputs[n]->Value, static_cast<float>(n + 1) + 0.25F) << outputs[n]->Code;

    // An answer that would not fit the data buffer is refused, not cut.
    bench.device.SetActualValues("D;240101120000;" + std::string(TZelInterface::kDataBufferSize, '7'));
    EXPECT_FALSE(bench.doc.ReadActualValues());
    EXPECT_EQ(bench.doc.LastError, Text("ACTUAL_VALUES_GET_FAILED"));
}

// Every other answer still stops at 528 bytes: a clock answer that runs on is no ACK.
TEST_F(Family4Services, OtherAnswersKeepTheirLimit) {
    // The family 4 link itself, so the test can call SetDeviceTime and read the link's receive
    // count directly.
    auto& link = dynamic_cast<TZel070Interface&>(*bench.doc.DeviceInterface);
    // The simulated device appends 600 bytes to its acknowledgement of the clock command, so the
    // answer runs past the limit.
    bench.device.GetFaults().ackExtra[code070::SetDateTime] = std::vector<std::uint8_t>(600, '7');
    EXPECT_EQ(link.SetDeviceTime(), Text("DEVICE_TIME_SET_FAILED"));
    // Reception stops at the receive buffer's size rather than running past it.
    EXPECT_LE(link.RxCount, TZelInterface::kRxBufferSize);

    // 500 extra bytes stay within the limit, so the same command succeeds and returns an empty
    // text.
    bench.device.GetFaults().ackExtra[code070::SetDateTime] = std::vector<std::uint8_t>(500, '7');
    EXPECT_EQ(link.SetDeviceTime(), "");
}

TEST_F(Family4Services, NothingToReportYetIsASuccessThatChangesNothing) {
    const Outputs o = AddValueOutputs(bench.doc);
    // A first read fills level with 7.5, so the empty answer below has a value it could disturb.
    bench.device.SetActualValues("D;240101120000;LV;7.5;");
    ASSERT_TRUE(bench.doc.ReadActualValues()) << bench.doc.LastError;
    // An empty answer counts as a success with no values: LastError is emptied and level keeps
    // 7.5.
    bench.device.SetActualValues("");
    EXPECT_TRUE(bench.doc.ReadActualValues()) << bench.doc.LastError;
    EXPECT_EQ(bench.doc.LastError, "");
    EXPECT_EQ(ValueOf(o.level), std::make_tuple(7.5F, 0U, 0));

    // Codes without the leading "D" and timestamp fail the read and change nothing.
    bench.device.SetActualValues("LV;1;");
    EXPECT_FALSE(bench.doc.ReadActualValues());
    EXPECT_EQ(bench.doc.LastError, Text("ACTUAL_VALUES_GET_FAILED"));
    EXPECT_EQ(ValueOf(o.level), std::make_tuple(7.5F, 0U, 0));
}

TEST_F(Family4Services, WithoutSensorsNothingIsAskedAndTheTextSaysWhy) {
    // With no sensors the service refuses before asking: its text replaces "previous" and the
    // device counts no actual-values request.
    bench.doc.LastError = "previous";
    EXPECT_FALSE(bench.doc.ReadActualValues());
    EXPECT_EQ(bench.doc.LastError, Text("ACTUAL_VALUES_NO_SENSORS"));
    EXPECT_EQ(bench.device.Count(code070::GetActualValues), 0);
}

TEST_F(Family4Services, SdCardFillingAsTheDeviceReportsIt) {
    // Family 4 reports percent and size itself, and the document passes them through.
    bench.device.SetSdFilling(37, 1024);
    int percent = -1;
    int size = -1;
    ASSERT_TRUE(bench.doc.GetSdCardFilling(percent, size)) << bench.doc.LastError;
    EXPECT_EQ(std::make_tuple(percent, size), std::make_tuple(37, 1024));
    // 0x90000000 is 2415919104, above the int range, so the size is clamped to 2147483647, the
    // largest int.
    bench.device.SetSdFilling(3, 0x90000000U);
    ASSERT_TRUE(bench.doc.GetSdCardFilling(percent, size)) << bench.doc.LastError;
    EXPECT_EQ(std::make_tuple(percent, size), std::make_tuple(3, 2147483647));

    // With the device silent, the request fails with the filling service's own text, unlike family
    // 1's search, which reports the link's data text.
    bench.device.GetFaults().silentFrames = 1000;
    EXPECT_FALSE(bench.doc.GetSdCardFilling(percent, size));
    EXPECT_EQ(bench.doc.LastError, Text("SDCARD_FILLING_GET_FAILED"));
}

TEST_F(Family4Services, GsmTestsPassAndFailThroughTheDocument) {
    bench.device.SetTest(code070::SendTestTcp, {Family4Sim::TestOutcome::Pass, 2});
    EXPECT_TRUE(bench.doc.GsmTestTcp()) << bench.doc.LastError;
    bench.device.SetTest(code070::SendTestNtp, {Family4Sim::TestOutcome::Fail, 1});
    EXPECT_FALSE(bench.doc.GsmTestNtp());
    EXPECT_EQ(bench.doc.LastError, Text("TEST_NTP_FAILED"));
    bench.device.SetTest(code070::SendTestSms, {Family4Sim::TestOutcome::Pass, 0});
    EXPECT_TRUE(bench.doc.GsmTestSms()) << bench.doc.LastError;
}

}  // namespace
}  // namespace zel::test
