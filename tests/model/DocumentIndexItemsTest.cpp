// Sensors and calculations by id through the index of a whole-document validation.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/ZelDocumentIndex.h"
#include "model/ZelReferences.h"
#include "tests/model/SensorTestWorld.h"

namespace {

using zel::test::SensorWorld;

template <class Item>
void AddItem(std::unique_ptr<TZelXmlNode>& items, const std::string& id,
             const std::string& driver) {
    auto item = std::make_unique<Item>();
    item->Id = id;
    item->Driver = driver;
    TZelXmlNode::Append(items, std::move(item));
}

// Enough items for the index's tables to grow several times: each id finds the item a walk of
// the first list finds (ignoring case, trimmed, the first of two equal ids), and none for an id
// list, an unknown id or an item of a second list.
TEST(DocumentIndexItems, TheIndexFindsAsTheWalk) {
    SensorWorld world("ZEL6912", 1, 0);
    TZelConfigXml& document = *world.document;
    for (int i = 1; i <= 300; ++i)
        AddItem<TZelSensor>(document.Sensors->Child, "S" + std::to_string(i), "A");
    AddItem<TZelSensor>(document.Sensors->Child, "s7", "B");
    document.Calculations = std::make_unique<TZelCalculations>();
    for (int i = 1; i <= 100; ++i)
        AddItem<TZelCalculation>(document.Calculations->Child, "C" + std::to_string(i), "S");
    auto second = std::make_unique<TZelSensors>();
    AddItem<TZelSensor>(second->Child, "S500", "A");
    document.Sensors->Next = std::move(second);

    struct Case {
        const char* id;
        const char* sensorDriver;  // of the sensor found; "" when none is
        bool calculation;          // whether a calculation is found
    } cases[] = {
        {"S1", "A", false}, {"s150", "A", false}, {" S300 ", "A", false}, {"S7", "A", false},
        {"s7", "A", false}, {"S301", "", false},  {"S500", "", false},    {"S1,S2", "", false},
        {"*", "", false},   {"", "", false},      {"c100", "", true},     {"C101", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const TZelSensor* sensor = zel::FindReferencedSensor(c.id);
        const TZelCalculation* calculation = zel::FindReferencedCalculation(c.id);
        EXPECT_EQ(sensor != nullptr ? sensor->Driver : "", c.sensorDriver);
        EXPECT_EQ(calculation != nullptr, c.calculation);
        const zel::DocumentIndexScope index(document);
        EXPECT_EQ(zel::FindReferencedSensor(c.id), sensor);
        EXPECT_EQ(zel::FindReferencedCalculation(c.id), calculation);
    }
}

}  // namespace
