// Candidate outputs of an internal-input definition in the current document.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/ZelDocumentIndex.h"
#include "model/ZelInternalInputDriver.h"
#include "tests/model/SensorTestWorld.h"

namespace {

using zel::test::SensorWorld;

template <class Item>
Item& AddItemWithOutputs(std::unique_ptr<TZelXmlNode>& items, const std::string& id,
                         const std::string& driver, int outputs) {
    auto item = std::make_unique<Item>();
    item->Id = id;
    item->Driver = driver;
    item->Outputs = std::make_unique<TZelInternalOutputs>();
    for (int i = 1; i <= outputs; ++i) {
        auto output = std::make_unique<TZelInternalOutput>();
        output->Id = std::to_string(i);
        item->Outputs->Add(std::move(output));
    }
    return *static_cast<Item*>(TZelXmlNode::Append(items, std::move(item)));
}

int Count(const std::string& pattern) {
    TZelInternalInputDriver definition;
    definition.Inputs = pattern;
    return definition.CountAvailableInputs();
}

TEST(CountAvailableInputs, PatternsOverSensorsAndCalculations) {
    SensorWorld world("ZEL6912", 1, 0);
    // Two sensors of driver A with outputs 1 and 2, one of a driver the mask lacks, and a
    // calculation of driver S with output 1.
    AddItemWithOutputs<TZelSensor>(world.document->Sensors->Child, "1", "A", 2);
    AddItemWithOutputs<TZelSensor>(world.document->Sensors->Child, "2", "A", 2);
    AddItemWithOutputs<TZelSensor>(world.document->Sensors->Child, "3", "GONE", 2);
    world.document->Calculations = std::make_unique<TZelCalculations>();
    AddItemWithOutputs<TZelCalculation>(world.document->Calculations->Child, "1", "S", 1);

    struct Case {
        const char* pattern;
        int count;
    } cases[] = {
        {"*.*.*", 5},
        {"sensor.A.*", 4},
        {"sensor.A.2", 2},
        {"sensor.a.*", 0},  // containment is case-sensitive
        {"sensor.*", 0},    // passes the driver test, but no output
        {"calculation.*", 0},
        {"calculation.S.1", 1},
        {"sensor.A.1, calculation.S.*", 3},
        {"sensor.GONE.*", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Count(c.pattern), c.count);
    }
    // Through the index of a whole-document validation, each pattern counted once: asked
    // twice, or after another pattern, it gives the same.
    const zel::DocumentIndexScope index(*world.document);
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pattern);
            EXPECT_EQ(Count(c.pattern), c.count);
        }
    }
}

// The index counts outputs alike by kind, driver and id; items whose output ids an id alone
// cannot tell apart (equal ignoring case, spaces around one) count as the walk counts them.
TEST(CountAvailableInputs, TheIndexCountsAsTheWalk) {
    SensorWorld world("ZEL6912", 1, 0);
    AddItemWithOutputs<TZelSensor>(world.document->Sensors->Child, "1", "A", 2);
    AddItemWithOutputs<TZelSensor>(world.document->Sensors->Child, "2", "a", 2);
    TZelSensor& mixed = AddItemWithOutputs<TZelSensor>(world.document->Sensors->Child, "3", "A", 4);
    const char* ids[] = {"x", "X", " 2", "1"};
    int at = 0;
    for (TZelInternalOutput& output : mixed.Outputs->Items()) output.Id = ids[at++];
    world.document->Calculations = std::make_unique<TZelCalculations>();
    AddItemWithOutputs<TZelCalculation>(world.document->Calculations->Child, "1", "S", 2);

    const char* patterns[] = {"*.*.*",     "sensor.A.*", "sensor.A.x",      "sensor.A.X",
                              "sensor.A.2", "sensor.A.1", "sensor.a.*",      "calculation.S.2",
                              "sensor.A.1, sensor.A.X, calculation.*.*"};
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        const int walked = Count(pattern);
        const zel::DocumentIndexScope index(*world.document);
        EXPECT_EQ(Count(pattern), walked);
    }
    // Every output but " 2": trimmed, it names an output no item holds.
    EXPECT_EQ(Count("*.*.*"), 9);
}

TEST(CountAvailableInputs, NothingToCount) {
    SensorWorld world("ZEL6912", 1, 0);
    EXPECT_EQ(Count("*.*.*"), 0);  // an empty sensor list
    world.document->Sensors.reset();
    EXPECT_EQ(Count("*.*.*"), 0);
    ConfigXml = nullptr;
    EXPECT_EQ(Count("*.*.*"), 0);
    ConfigXml = world.document.get();
    CurrentDeviceType = nullptr;
    EXPECT_EQ(Count("*.*.*"), 0);
}

}  // namespace
