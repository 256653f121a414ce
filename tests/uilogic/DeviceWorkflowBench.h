#pragma once
// The family 1 simulator behind the document's own links (in memory, virtual clock), holding
// a small configuration that the bench's document read back as the window would, for the tests
// of the one-shot device workflows.

#include <gtest/gtest.h>

#include <vector>

#include "app/logic/rows/CatalogueChoices.h"
#include "app/logic/rows/SystemParameterLists.h"
#include "app/logic/workflows/WorkflowListener.h"
#include "model/Globals.h"
#include "tests/exchange/Family1World.h"
#include "tests/uilogic/WorkflowRecorder.h"

namespace zel::test {

class WorkflowBench : public Family1Bench {
public:
    // `sdCard`: the device's card size code, for a download; none by default.
    explicit WorkflowBench(const char* sdCard = nullptr)
        : Family1Bench(sim::Family1Sim::Zel93III(1, 4)) {
        EXPECT_TRUE(doc.SetDeviceType("ZEL93III", 1, 4)) << doc.LastError;
        FillConfiguration(doc);
        if (sdCard != nullptr) {
            TZelParameter* hardware = AddGroup(doc.Parameters, "HARDWARE");
            AddParameter(hardware->Parameters, "SDCARD", sdCard);
        }
        EXPECT_TRUE(Connect(doc)) << doc.LastError;
        EXPECT_TRUE(doc.WriteConfigurationToDevice(ProgramXml)) << doc.LastError;
        doc.CloseInterface();
        // The document as a read from the device made it, as the window holds it.
        EXPECT_TRUE(Connect(doc)) << doc.LastError;
        EXPECT_TRUE(doc.ReadConfigurationFromDevice(ProgramXml)) << doc.LastError;
        doc.CloseInterface();
        // The window keeps the document's mask current while it works on it.
        std::vector<DeviceTypeRef> entries;
        for (const DeviceTypeChoice& choice : DeviceTypeChoices(program))
            entries.push_back(choice.Ref);
        const int index = ConfiguredDeviceTypeIndex(entries, doc);
        if (index >= 0) CurrentDeviceType = DeviceMaskOf(program, entries[std::size_t(index)]);
        EXPECT_NE(CurrentDeviceType, nullptr);
        // The system parameters as the window lays them out for its pages.
        SystemParameterBuild build = BuildSystemParameters(doc, CurrentDeviceType, ProgramXml);
        if (build.Rebuilt) InstallSystemParameters(doc, build);
    }

    // A station id and one analog sensor with two outputs: what the test catalogue defines.
    static void FillConfiguration(TZelConfigXml& target) {
        target.Name = "Riverside";
        AddGroup(target.Parameters, "SYSCFG");
        AddParameter(target.Parameters->First()->Parameters, "SYSID", "ST-01");
        TZelSensor* analog = AddSensor(target, "3", "10", 60, 10);
        AddOutput(*analog, "1", "Level", "LV", "m", 2);
        AddOutput(*analog, "2", "Flow", "FL", "m3/s", 3);
        AddSensorInput(*analog, "1", "AIN1", "5", "2")->MaxRange = 30;
        AddSensorInput(*analog, "2", "AIN1", "0", "1")->MaxRange = 2.5F;
    }

    // The direct cable the bench's device answers on.
    static ChosenLink Cable() { return {TZelInterface::kLinkSerial, "ttyS0", 19200, ""}; }
    // A TCP link nothing answers on: the bench's links open serial ports only.
    static ChosenLink Unreachable() { return {TZelInterface::kLinkTcp, "127.0.0.1", 0, "1"}; }

    // What the device holds now, read by a document of its own.
    std::string NameOnTheDevice() {
        TZelConfigXml back;
        back.DeviceFamily = 1;
        if (!Connect(back)) return "connect: " + back.LastError;
        const bool read = back.ReadConfigurationFromDevice(ProgramXml);
        back.CloseInterface();
        return read ? back.Name : "read: " + back.LastError;
    }

    std::atomic<bool> cancelFlag{false};
    WorkflowRecorder view;
};

}  // namespace zel::test
