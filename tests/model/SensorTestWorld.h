#pragma once
// A loaded test catalogue with its ZEL717 mask as the current device mask, and a current
// document of a chosen device type holding an empty sensor list, all set into the globals for
// the lifetime of the object.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/Globals.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"

namespace zel::test {

class SensorWorld {
public:
    // The mask is always the ZEL717 one (its hardware is what the tests exercise); the
    // document decides the family rules.
    explicit SensorWorld(const std::string& type = "ZEL717", int major = 1, int minor = 0) {
        std::string error;
        catalogue = sim::LoadFixtureCatalogue(&error);
        EXPECT_NE(catalogue, nullptr) << error;
        if (!catalogue) return;
        ProgramXml = catalogue.get();
        mask = catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL717"));
        CurrentDeviceType = mask;
        document = std::make_unique<TZelConfigXml>();
        document->SetDeviceType(type, major, minor);
        document->Sensors = std::make_unique<TZelSensors>();
        ConfigXml = document.get();
    }

    // A sensor of the driver appended to the document and built from it. Its output tags,
    // codes (outside family 2, which numbers them) and output ids are made unique with the
    // sensor id, so that only what a test sets up can collide.
    TZelSensor& AddSensor(const std::string& driver, const std::string& id) {
        auto fresh = std::make_unique<TZelSensor>();
        fresh->Id = id;
        TZelSensor* sensor = document->Sensors->Add(std::move(fresh));
        TZelSensorDriver* definition = mask->FindSensorDriver(driver);
        EXPECT_NE(definition, nullptr) << driver;
        if (definition == nullptr) return *sensor;
        sensor->CreateFromDriver(*definition);
        if (sensor->Outputs) {
            for (TZelInternalOutput& output : sensor->Outputs->Items()) {
                output.Name += " #" + id;
                if (document->DeviceFamily != 2) output.Code += id;
                if (!output.OutputId.empty()) output.OutputId += "." + id;
            }
        }
        return *sensor;
    }

    static TZelSensorInput& FirstInput(TZelSensor& sensor) { return *sensor.Inputs->First(); }

    // The whole document validated (it holds only the sensor list unless a test adds more).
    std::string ValidateSensors(bool& ok) {
        return document->ValidateAll(ok, CurrentDeviceType, ProgramXml);
    }

    sim::GlobalsGuard guard;
    std::unique_ptr<TZelProgramXml> catalogue;
    std::unique_ptr<TZelConfigXml> document;
    TZelDeviceMask* mask = nullptr;
};

// What one Validate call gave back to a fresh caller (Ok false, Fixed true, empty text).
struct Verdict {
    TZelXmlNode* found = nullptr;
    bool ok = false;
    bool fixed = true;
    std::string text;
};

inline Verdict Validated(TZelXmlNode& node, TZelXmlNode* definitions, bool trackUse = false) {
    Verdict verdict;
    verdict.found = node.Validate(verdict.ok, verdict.text, &verdict.fixed, definitions, trackUse);
    return verdict;
}

}  // namespace zel::test
