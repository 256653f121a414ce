/*
 * Checks the sub-page table's rows, the gate on the system information list by family, level and
 * open mode, and the removal of sensors that have no outputs. The SensorRemoval fixture builds on
 * PumpStation's document and adds two views of its sensors: all names in order, and one sensor by
 * position. The removal tests edit those sensors in place, call RemoveSensorsWithoutOutputs and
 * compare what is left.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/logic/rules/SubPages.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "tests/uilogic/PumpStation.h"
#include "ui/logic/MainGlobals.h"

namespace {

using zel::PageId;

TEST(SubPagesTest, EveryRowLeadsBackToItsMenuWithTheLevelOfThatMenu) {
    std::set<PageId> seen;
    for (const zel::SubPage& row : zel::SubPages()) {
        SCOPED_TRACE(std::string(zel::InfoOf(row.Page).Name));
        // insert() reports false for a page already seen, so a page listed in two rows fails here.
        EXPECT_TRUE(seen.insert(row.Page).second);
        EXPECT_FALSE(row.EnterButton.empty());
        // Sub-pages of the configuration menu save level 1, those of the modem menu level 2.
        EXPECT_EQ(row.Level, row.Parent == PageId::configPage ? 1 : 2);
        EXPECT_TRUE(row.Parent == PageId::configPage || row.Parent == PageId::modemPage);
        // SubPageOf must return the address of this very row in the table, not an equal copy.
        EXPECT_EQ(zel::SubPageOf(row.Page), &row);
    }
    // Fifteen distinct pages: a row added to or taken from the table must change this count.
    EXPECT_EQ(seen.size(), 15u);
    // The configuration menu is a parent, not a sub-page, so the lookup gives null.
    EXPECT_EQ(zel::SubPageOf(PageId::configPage), nullptr);
    EXPECT_EQ(zel::SubPageOf(PageId::timeSyncPage)->Ok, zel::SubPageOk::NoRefresh);
    EXPECT_EQ(zel::SubPageOf(PageId::autoUpgradePage)->Ok, zel::SubPageOk::NoRefresh);
    EXPECT_EQ(zel::SubPageOf(PageId::sensorsPage)->Ok, zel::SubPageOk::Refresh);
    EXPECT_TRUE(zel::SubPageOf(PageId::advancedPage)->Gated);
}

TEST(SubPagesTest, TheSystemInformationGateByFamilyLevelAndOrigin) {
    struct Case {
        const char* what;
        int family;
        int level;
        bool hasInfo;
        int mode;
        bool asks;
        bool enabled;
        bool visible;
    };
    // For example, family 4 at level 0 read from a device asks no password and shows the list
    // disabled, while the same opened for writing a file hides it. Without the info group the list
    // stays hidden even at level 2, where Enabled is still true.
    const Case cases[] = {
        {"family 4 asks nothing, read-only", 4, 0, true, omReadConfiguration, false, false, true},
        {"family 4 from a file: hidden", 4, 0, true, omWriteConfiguration, false, false, false},
        {"family 4 at level 2: still read-only", 4, 2, true, omReadConfiguration, false, false,
         true},
        {"level 0 asks", 2, 0, true, omReadConfiguration, true, false, true},
        {"level 1 from a device: read-only", 1, 1, true, omReadConfiguration, false, false, true},
        {"level 1 from a file: hidden", 1, 1, true, omWriteConfiguration, false, false, false},
        {"level 2 from a device: editable", 1, 2, true, omReadConfiguration, false, true, true},
        {"level 2 from a file: editable", 2, 2, true, omWriteConfiguration, false, true, true},
        {"no group: hidden", 2, 2, false, omReadConfiguration, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zel::AdvancedPageAsksPassword(c.family, c.level), c.asks);
        const zel::SystemInfoListState state =
            zel::SystemInfoListFor(c.family, c.level, c.hasInfo, c.mode);
        EXPECT_EQ(state.Enabled, c.enabled);
        EXPECT_EQ(state.Visible, c.visible);
    }
}

class SensorRemoval : public zel::test::PumpStation {
protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const TZelSensor& sensor : document_.Sensors->Items()) names.push_back(sensor.Name);
        return names;
    }
    // Counts through Items() up to the wanted position. An index at or past the end throws, which
    // fails the test instead of returning a bad reference.
    TZelSensor& Sensor(int index) {
        int i = 0;
        for (TZelSensor& sensor : document_.Sensors->Items())
            if (i++ == index) return sensor;
        throw std::out_of_range("no such sensor");
    }
};

TEST_F(SensorRemoval, SensorsWithoutOutputsGoTheOthersStay) {
    ASSERT_EQ(Names(),
              (std::vector<std::string>{"Analog sensor", "Modbus sensor", "Digital counter"}));
    // All three fixture sensors still have outputs, so nothing goes yet.
    EXPECT_EQ(zel::RemoveSensorsWithoutOutputs(document_), 0);
    Sensor(1).Outputs.reset();         // no outputs list
    Sensor(2).Outputs->Child.reset();  // an empty one
    // The removed sensor now has the same id as the kept one, and it still goes: each sensor is
    // judged by its own outputs, not by its id.
    Sensor(2).Id = Sensor(0).Id;       // sharing the id of a sensor that keeps its outputs
    EXPECT_EQ(zel::RemoveSensorsWithoutOutputs(document_), 2);
    EXPECT_EQ(Names(), std::vector<std::string>{"Analog sensor"});
}

TEST_F(SensorRemoval, ADocumentWithoutSensorsIsLeftAlone) {
    // With no sensor list at all, the call removes nothing and reports 0.
    document_.Sensors.reset();
    EXPECT_EQ(zel::RemoveSensorsWithoutOutputs(document_), 0);
}

}  // namespace
