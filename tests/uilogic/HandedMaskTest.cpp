// The dialogs check their item against the document, the device mask and the catalogue they
// are handed, whatever the window's current ones are: another device type's mask, whose
// drivers the items do not use, or none at all (before a catalogue is loaded).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "dialogs/logic/CalculationEditor.h"
#include "dialogs/logic/DataOutputEditor.h"
#include "dialogs/logic/IdSettingsEditor.h"
#include "dialogs/logic/InternalInputPicker.h"
#include "dialogs/logic/ParameterValueEditor.h"
#include "model/Globals.h"
#include "model/ZelActuator.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputDriver.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "tests/uilogic/DialogWorld.h"

namespace {

using zel::AcceptResult;
using zel::test::DialogWorld;

// The tank (driver A) sampled every minute, a counter (D), a sum (S) of the two and a transfer
// data output of the driver "T", which only the handed mask has, on the tank's level.
struct Station {
    Station() {
        // The items are built while the globals still point at the world's ZEL717 document and its
        // mask, before any window case replaces them.
        tank = &world.AddTank();
        tank->NormalInterval = 60;
        TZelSensor& counter = world.AddSensor("2", "D", "Counter");
        DialogWorld::AddSensorInput(counter, "1", "DI", "DI1");
        DialogWorld::AddOutput(counter, "1", "Count");
        sum = &world.AddCalculation("1", "S", "Sum");
        DialogWorld::AddOutput(*sum, "1", "Total", "Sum");
        // Input references read as "sensor.<sensor id>.<output id>": the sum adds the tank's level
        // and the counter's count.
        DialogWorld::AddInput(*sum, "1", "sensor.1.1");
        DialogWorld::AddInput(*sum, "2", "sensor.2.1");
        DialogWorld::AddParameter(*sum, "FACTOR", "1");
        // The "T" driver is added to the world's mask alone, so only a dialog that checks against
        // the handed mask finds the data output's driver.
        world.AddTransferDriver();
        transfer = &world.AddDataOutput("1", "T", "Transfer");
        transfer->NormalInterval = 60;
        transfer->AlarmInterval = 30;
        DialogWorld::AddInput(*transfer, "1", "sensor.1.1");
    }

    DialogWorld world;
    TZelSensor* tank = nullptr;
    TZelCalculation* sum = nullptr;
    TZelActuator* transfer = nullptr;
};

// Each of the five dialogs is accepted under each of the two window states, ten runs in all, and
// every run expects acceptance.
TEST(HandedMask, EveryDialogChecksAgainstTheMaskAndCatalogueItIsHanded) {
    const struct {
        const char* dialog;
        std::function<AcceptResult(Station&)> ok;
    } dialogs[] = {
        {"calculation",
         [](Station& s) { return zel::CalculationEditor(s.world.Context(), *s.sum).Accept(); }},
        {"internal input",
         [](Station& s) {
             // The definitions handed to the picker are the first child node of driver "S"'s input
             // list in the handed mask, not of the current global mask.
             TZelXmlNode* definitions =
                 s.world.mask->FindCalculationDriver("S")->Inputs->Child.get();
             zel::InternalInputPicker picker(s.world.Context(), *s.sum->Inputs->First(),
                                             definitions, s.sum);
             return picker.Accept();
         }},
        {"tag",
         [](Station& s) {
             return zel::IdSettingsEditor(s.world.Context(), *s.tank, true,
                                          *s.tank->Outputs->First(), false)
                 .Accept();
         }},
        {"data output",
         [](Station& s) {
             // The data output's Accept takes a text argument; here it is empty.
             return zel::DataOutputEditor(s.world.Context(), *s.transfer).Accept("");
         }},
        {"parameter value",
         [](Station& s) {
             TZelXmlNode* definitions =
                 s.world.mask->FindCalculationDriver("S")->Parameters->Child.get();
             // Accepts the parameter with the new value "2", checked against driver "S"'s
             // parameter definitions from the handed mask.
             return zel::ParameterValueEditor(s.world.Context(), *s.sum->Parameters->First(),
                                              definitions)
                 .Accept("2");
         }},
    };
    const struct {
        const char* window;
        std::function<void(Station&)> make;
    } windows[] = {
        {"another device type's mask",
         [](Station& s) {
             // The current mask becomes ZEL93II's, and the ASSERT confirms it lacks driver "A". A
             // dialog reading the global instead of the handed mask would then miss the tank's
             // driver.
             CurrentDeviceType =
                 s.world.catalogue->DeviceMaskFor(*s.world.catalogue->FindDeviceType("ZEL93II"));
             ASSERT_NE(CurrentDeviceType, nullptr);
             ASSERT_EQ(CurrentDeviceType->FindSensorDriver("A"), nullptr);
         }},
        {"no catalogue",
         [](Station&) {
             // All three globals are cleared, as before any catalogue is loaded, while the handed
             // context still holds the world's document, mask and catalogue.
             CurrentDeviceType = nullptr;
             ProgramXml = nullptr;
             ConfigXml = nullptr;
         }},
    };
    for (const auto& dialog : dialogs) {
        for (const auto& window : windows) {
            SCOPED_TRACE(std::string(dialog.dialog) + " dialog, the window with " + window.window);
            // A fresh Station for each pair, because Accept changes the items and make changes the
            // globals; reusing one would carry both into the next run.
            Station station;
            window.make(station);
            // result.Text is printed on failure, so a refused dialog shows its reason.
            const AcceptResult result = dialog.ok(station);
            EXPECT_TRUE(result.IsAccepted()) << result.Text;
        }
    }
}

}  // namespace
