/*
 * Tests of zel::BuildOutputLists: the texts and positions of the analog and data output rows, how
 * often the rate schedule is walked per build, how the smallest positive normal and alarm rates
 * are written into the "SYSCFG" parameters, and which actuator drivers are offered. The fixture
 * tests share document_, mask_ and catalogue_ from PumpStation, and each test changes them only
 * inside its own run. The driver test builds its own catalogue and a fresh document per case,
 * under a GlobalsGuard.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/logic/rows/OutputLists.h"
#include "model/ActuatorSchedule.h"
#include "model/Globals.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelHardware.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "platform/Numbers.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/uilogic/PumpStation.h"

namespace {

// Collects each row's Text in row order, so a whole list can be compared in one expectation; it
// works for any range whose elements have a Text member.
std::vector<std::string> Texts(const auto& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(row.Text);
    return texts;
}

class OutputLists : public zel::test::PumpStation {
protected:
    // The separator is set back here as well because an ASSERT that fails in the rates test
    // returns before that test's own reset.
    void TearDown() override { zel::SetDecimalSeparator('.'); }

    // A "SYSCFG" group with the two rate parameters.
    TZelParameter& AddRates(const char* normal, const char* alarm) {
        auto system = std::make_unique<TZelParameter>("SYSCFG", "");
        system->Parameters = std::make_unique<TZelParameters>();
        // NLR is added first and ALR second, and the rates test reads them back by position:
        // member 0 is the normal rate, member 1 the alarm rate.
        system->Parameters->Add(std::make_unique<TZelParameter>("NLR", normal));
        system->Parameters->Add(std::make_unique<TZelParameter>("ALR", alarm));
        // The reference points into the document's parameter list and is read after later builds
        // rewrite the values.
        return *document_.Parameters->Add(std::move(system));
    }
};

TEST_F(OutputLists, RowsNameTheTerminalExceptInFamilyOne) {
    zel::OutputListsBuild build = zel::BuildOutputLists(document_, mask_, catalogue_.get());
    // The analog output is listed by its input and output, the relay with its terminal.
    EXPECT_EQ(Texts(build.DataOutputs), std::vector<std::string>{"Relay output; DO 1"});
    ASSERT_EQ(build.AnalogOutputs.size(), 1U);
    EXPECT_EQ(build.AnalogOutputs[0].ActuatorId, "1");
    EXPECT_EQ(build.AnalogOutputs[0].InputId, "1");
    // The analog row's text holds no '=' but does hold the "; " that joins its parts.
    EXPECT_EQ(build.AnalogOutputs[0].Text.find('='), std::string::npos)
        << build.AnalogOutputs[0].Text;
    EXPECT_NE(build.AnalogOutputs[0].Text.find("; "), std::string::npos);
    // The data row's Position is 1, not its index 0 in DataOutputs.
    EXPECT_EQ(build.DataOutputs[0].Position, 1);
    // With family 1 the same build drops the "; DO 1" terminal from the relay row.
    document_.DeviceFamily = 1;
    build = zel::BuildOutputLists(document_, mask_, catalogue_.get());
    EXPECT_EQ(Texts(build.DataOutputs), std::vector<std::string>{"Relay output"});
}

// Every row's check reads the rates the data outputs run on: worked out once for the whole
// list, also while the checks fill in the types the file left out.
TEST_F(OutputLists, OneScheduleOfTheRatesForAllRows) {
    for (int pulses : {0, 10, 300}) {
        SCOPED_TRACE(pulses);
        // Reloading the file at the start of each round discards the pulse outputs added in the
        // round before.
        ASSERT_TRUE(document_.LoadFromFile(zel::sim::FixturesDir() + "config_full.xml"));
        for (int i = 1; i <= pulses; ++i) {
            auto pulse = std::make_unique<TZelActuator>();
            // Ids count up from 101, so the pulse outputs in one round never share an id.
            pulse->Id = std::to_string(100 + i);
            pulse->Driver = "P";
            pulse->NormalInterval = 60;
            pulse->AlarmInterval = 60;
            pulse->Inputs = std::make_unique<TZelInternalInputs>();
            auto input = std::make_unique<TZelInternalInput>();
            input->Id = "1";
            input->Input = "sensor.3.1";
            pulse->Inputs->Add(std::move(input));
            document_.Actuators->Add(std::move(pulse));
        }
        const std::size_t before = zel::ScheduleWalkCount();
        const zel::OutputListsBuild build =
            zel::BuildOutputLists(document_, mask_, catalogue_.get());
        // At most one schedule walk is allowed whether the list has 1, 11 or 301 data rows.
        EXPECT_LE(zel::ScheduleWalkCount() - before, 1U);
        // The file's one data output plus one row per added pulse output.
        EXPECT_EQ(build.DataOutputs.size(), static_cast<std::size_t>(pulses) + 1);
        EXPECT_EQ(document_.Actuators->Items().begin()->Type, "analog");
    }
}

TEST_F(OutputLists, TheSmallestPositiveRatesGoIntoTheSystemParameters) {
    // The fixture document has no "SYSCFG" group, so nothing is updated.
    EXPECT_FALSE(
        zel::BuildOutputLists(document_, mask_, catalogue_.get()).RatesUpdated);  // no "SYSCFG"
    // Data outputs of drivers the mask lacks: their check changes nothing of theirs.
    const auto outputs = [&](std::initializer_list<std::pair<float, float>> rates) {
        // Each call replaces the whole actuator list, so no outputs carry over from the call
        // before.
        document_.Actuators = std::make_unique<TZelActuators>();
        int id = 0;
        for (const auto& [normal, alarm] : rates) {
            auto output = std::make_unique<TZelActuator>();
            output->Id = std::to_string(++id);
            output->Driver = "NOSUCH";
            output->NormalInterval = normal;
            output->AlarmInterval = alarm;
            document_.Actuators->Add(std::move(output));
        }
    };
    // Follows the Next links from the group's first member: 0 gives NLR, 1 gives ALR.
    const auto value = [](const TZelParameter& system, int member) {
        const TZelXmlNode* node = system.Parameters->First();
        while (member-- > 0) node = node->Next.get();
        return static_cast<const TZelParameter*>(node)->Value;
    };
    // Both start at 999, so any smaller positive rate replaces them.
    TZelParameter& system = AddRates("999", "999");
    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(testing::Message() << "separator " << separator);
        zel::SetDecimalSeparator(separator);
        // Normal rates 600, 60 and 0 give 60, because 0 is not positive. Alarm rates 0, 0.1 and 5
        // give 0.1.
        outputs({{600, 0}, {60, 0.1F}, {0, 5}});
        EXPECT_TRUE(zel::BuildOutputLists(document_, mask_, catalogue_.get()).RatesUpdated);
        EXPECT_EQ(value(system, 0), "60");
        // The float rate in the "0.######" form, never its long binary expansion.
        EXPECT_EQ(value(system, 1), std::string("0") + separator + "1");
    }
    zel::SetDecimalSeparator('.');
    // No positive rate: both stay.
    outputs({{0, 0}, {-5, 0}});
    // The values are set by hand, so the checks below can see whether the build overwrote them.
    static_cast<TZelParameter&>(*system.Parameters->First()).Value = "7";
    static_cast<TZelParameter&>(*system.Parameters->First()->Next).Value = "8";
    // RatesUpdated is true here even though neither value changes: 0 and -5 are not positive.
    EXPECT_TRUE(zel::BuildOutputLists(document_, mask_, catalogue_.get()).RatesUpdated);
    EXPECT_EQ(value(system, 0), "7");
    EXPECT_EQ(value(system, 1), "8");
}

TEST(OutputDrivers, OfferedByTypeExclusionAndBoard) {
    zel::sim::GlobalsGuard globals;
    TZelProgramXml catalogue;
    ASSERT_TRUE(catalogue.LoadFromFile(zel::sim::WriteTempFile(
        "<zelprogrammer major='2' minor='1'><devicemasks><devicemask devicetype='ZEL717' "
        "major='1' minor='0' minormax='9'><actuatordrivers>"
        "<actuatordriver id='D' name='Data' type='data'/>"
        "<actuatordriver id='T' name='Transponder' type='transponder' optionboards='GSM'/>"
        "<actuatordriver id='A' name='Alarm' type='alarm'/>"
        "<actuatordriver id='L' name='Log' type='log'/>"
        "<actuatordriver id='X' name='Exclusive' type='digital' exclude='*'/>"
        "<actuatordriver id='Y' name='Excludes D' type='digital' exclude='D'/>"
        "</actuatordrivers></devicemask></devicemasks></zelprogrammer>")));
    // The catalogue holds one device mask.
    TZelDeviceMask* mask = catalogue.DeviceMasks->First();
    struct Case {
        const char* used;   // driver of the one data output; null: none
        const char* board;  // null: none
        std::vector<std::string> offered;
    };
    // Only the data, transponder and alarm drivers are offered, in catalogue order, and never L, X
    // or Y. T needs the GSM board, so the IO board drops it. A used Y excludes D, and a used X,
    // with exclude '*', leaves nothing.
    const Case cases[] = {
        {nullptr, nullptr, {"D", "T", "A"}},
        {nullptr, "IO", {"D", "A"}},
        {nullptr, "GSM", {"D", "T", "A"}},
        {"Y", nullptr, {"T", "A"}},
        {"X", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "used " << (c.used ? c.used : "-") << " board "
                                        << (c.board ? c.board : "-"));
        TZelConfigXml document;
        document.SetDeviceType("ZEL717", 1, 0);
        if (c.board != nullptr) zel::test::FitOptionBoard(document, c.board);
        if (c.used != nullptr) {
            document.Actuators = std::make_unique<TZelActuators>();
            auto output = std::make_unique<TZelActuator>();
            output->Id = "1";
            output->Driver = c.used;
            document.Actuators->Add(std::move(output));
        }
        std::vector<std::string> offered;
        for (const auto& driver :
             zel::BuildOutputLists(document, mask, &catalogue).AvailableDrivers)
            offered.push_back(driver.Id);
        EXPECT_EQ(offered, c.offered);
    }
}

}  // namespace
