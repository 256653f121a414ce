// The whole document against the catalogue: every list in order, with terminals shared
// across the sensor and actuator lists.

#include <gtest/gtest.h>

#include <string>

#include "model/Globals.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculations.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "tests/model/ValidationTestUtil.h"

namespace {

class DocumentValidationTest : public zel::test::CatalogueDocumentTest {
protected:
    // A pulse output reading the counter (sensor 3 of the fixture) on the given terminal.
    TZelActuatorOutput& AddPulseOutput(const std::string& terminal) {
        TZelActuator& pulse = AddActuator("3", "P", 60, 60);
        pulse.CreateFromDriver(*CurrentDeviceType->FindActuatorDriver("P"));
        TZelActuatorOutput* output = pulse.Outputs->First();
        output->Terminal = terminal;
        return *output;
    }
};

TEST_F(DocumentValidationTest, TheFullFixturePassesAndAgainUnchanged) {
    ReadFixture("config_full.xml");
    bool ok = false;
    const std::string first = config_.ValidateAll(ok);
    ASSERT_TRUE(ok) << first;
    EXPECT_EQ(first, "ALARM: ; INPUT: Source=Average; Level average");
    const std::string written = Written();

    // What validation refreshed it does not change again, and the marks start afresh.
    ok = false;
    EXPECT_EQ(config_.ValidateAll(ok), first);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Written(), written);

    // Validation brought the items in line with their definitions.
    EXPECT_EQ(config_.Sensors->First()->Inputs->First()->TerminalType, "AI");
    EXPECT_EQ(config_.Actuators->First()->Outputs->First()->TerminalType, "AO");
    EXPECT_FLOAT_EQ(config_.Calculations->First()->NormalInterval, 60);
}

TEST_F(DocumentValidationTest, ASensorInputAndAnActuatorOutputCannotShareATerminal) {
    ReadFixture("config_full.xml");
    TZelActuatorOutput& output = AddPulseOutput("DI1");  // the counter's terminal
    bool ok = true;
    EXPECT_EQ(config_.ValidateAll(ok),
              "ACTUATOR: Pulse output; OUTPUT: P1; Digital inputs=DI 1<ALREADY_USED>");
    EXPECT_FALSE(ok);

    output.Terminal = "DI2";
    EXPECT_EQ(config_.ValidateAll(ok), "ALARM: ; INPUT: Source=Average; Level average");
    EXPECT_TRUE(ok);
    EXPECT_EQ(output.TerminalName, "DI 2");
}

TEST_F(DocumentValidationTest, TheFirstFailingListEndsTheValidation) {
    ReadFixture("config_full.xml");
    // A calculation that reads a sensor slower than its averaging period allows.
    config_.Calculations->First()->CalculationInterval = 90;
    config_.Actuators->First()->Outputs->First()->Terminal = "nowhere";  // never reached
    bool ok = true;
    EXPECT_EQ(config_.ValidateAll(ok),
              "CALCULATION_LBL: Average=0:01:30<INVALID_CALCULATION_INTERVAL; CHOOSE 0:01:0 OR "
              "0:02:0>");
    EXPECT_FALSE(ok);
    EXPECT_EQ(config_.Actuators->First()->Outputs->First()->TerminalName, "");
}

// A second document (a probe's, say) is checked against its own outputs and family: the same
// verdict whether it, another document or none is the current one.
TEST_F(DocumentValidationTest, ADocumentIsCheckedOnItsOwnWhateverDocumentIsCurrent) {
    ReadFixture("config_full.xml");
    bool ok = false;
    const std::string expected = config_.ValidateAll(ok);
    ASSERT_TRUE(ok) << expected;
    TZelConfigXml other;
    ASSERT_TRUE(other.SetDeviceType("ZEL70", 2, 0));
    for (TZelConfigXml* current : {static_cast<TZelConfigXml*>(nullptr), &other}) {
        ConfigXml = current;
        ok = false;
        EXPECT_EQ(config_.ValidateAll(ok), expected);
        EXPECT_TRUE(ok);
    }
    // And its family 2 code rule still applies.
    config_.Sensors->First()->Outputs->First()->Code = "Z1";
    EXPECT_NE(config_.ValidateAll(ok).find("CODE_SHOULD_START_WITH_LETTER"), std::string::npos);
    EXPECT_FALSE(ok);
}

TEST_F(DocumentValidationTest, WithoutACurrentMaskNothingPassesSilently) {
    ReadFixture("config_full.xml");
    CurrentDeviceType = nullptr;
    bool ok = true;
    EXPECT_NE(config_.ValidateAll(ok), "");
    EXPECT_FALSE(ok);
}

}  // namespace
