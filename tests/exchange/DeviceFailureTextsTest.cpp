// Every failure of the document's device operations says what failed: each operation, against
// a device that has gone silent and against one that refuses every request, returns false
// with a text of its own in LastError (never the empty text, never an earlier operation's).
// A read of a silent device says the device did not answer; a refusing one is not said to.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "tests/exchange/Family1World.h"
#include "tests/exchange/Family2World.h"
#include "tests/exchange/Family3World.h"
#include "tests/exchange/Family4World.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {
namespace {

enum class Fault { Silent, Refusing };

// Only trace text uses this: any value other than Silent is named "refusing".
const char* NameOf(Fault fault) { return fault == Fault::Silent ? "silent" : "refusing"; }

// One family's document connected to its simulated device, which then fails as told.
class Rig {
public:
    // Each test case builds its own rig. Doc() is a reference into the rig, so it is valid only
    // while the rig lives, and Fail is called after the rig has connected.
    virtual ~Rig() = default;
    virtual TZelConfigXml& Doc() = 0;
    virtual void Fail(Fault fault) = 0;
};

// Families 1 and 4: framed protocols; a refusal is a NAK to every request code.
template <class Bench, class Model>
class FramedRig final : public Rig {
public:
    // The device type is set before Connect. Both are EXPECT checks, so a failed connect is
    // reported but the case still runs against the unconnected document.
    FramedRig(Model model, const char* type, int major, int minor) : bench_(model) {
        EXPECT_TRUE(bench_.doc.SetDeviceType(type, major, minor));
        EXPECT_TRUE(bench_.Connect(bench_.doc)) << bench_.doc.LastError;
    }
    TZelConfigXml& Doc() override { return bench_.doc; }
    // Silent leaves the next 1000000 frames unanswered. Refusing gives each request code from 0
    // through 511 a NAK count of 1000000.
    void Fail(Fault fault) override {
        auto& faults = bench_.device.GetFaults();
        if (fault == Fault::Silent) {
            faults.silentFrames = 1000000;
            return;
        }
        for (std::uint32_t code = 0; code < 512; ++code) Refusals(faults)[code] = 1000000;
    }

private:
    // These overloads pick the refusal map by the Faults type of the bench's device. Family 1
    // refuses by request code through nakCodes, and family 4 through nakFrames, chosen at compile
    // time.
    static std::map<std::uint32_t, int>& Refusals(sim::Family1Sim::Faults& faults) {
        return faults.nakCodes;
    }
    static std::map<std::uint32_t, int>& Refusals(sim::Family4Sim::Faults& faults) {
        return faults.nakFrames;
    }
    Bench bench_;
};

// Families 2 and 3: text commands; a refusal is "Error" to every line.
template <class Device>
void FailTextDevice(Device& device, Fault fault) {
    // Silent mirrors the framed rig: the next 1000000 lines go unanswered.
    if (fault == Fault::Silent) {
        device.GetFaults().silentLines = 1000000;
        return;
    }
    // The refusing case registers an ErrorAnswer fault through AddFault. Which lines it matches
    // and how often is left to AddFault's arguments.
    device.AddFault("", sim::TextLineSim::Fault::ErrorAnswer, -1);
}

class Family2Rig final : public Rig {
public:
    // Connect is an EXPECT check, so a failed connect shows its LastError and the case still goes
    // on.
    Family2Rig() { EXPECT_TRUE(bench_.Connect()) << bench_.doc.LastError; }
    TZelConfigXml& Doc() override { return bench_.doc; }
    void Fail(Fault fault) override { FailTextDevice(bench_.device, fault); }

private:
    Family2Bench bench_;
};

class Family3Rig final : public Rig {
public:
    // The family 3 world is connected over its serial link.
    Family3Rig() { EXPECT_TRUE(world_.ConnectSerial(world_.doc)) << world_.doc.LastError; }
    TZelConfigXml& Doc() override { return world_.doc; }
    void Fail(Fault fault) override { FailTextDevice(world_.device, fault); }

private:
    Family3World world_;
};

// The family number is matched against Operation::families. The make function builds a fresh,
// connected rig for each case.
struct FamilyRow {
    int family;
    std::function<std::unique_ptr<Rig>()> make;
};

std::vector<FamilyRow> Families() {
    return {
        {1,
         [] {
             // The simulated model and the document's device type carry the same version, 1.4 here
             // and 2.0 for family 4.
             return std::make_unique<FramedRig<Family1Bench, sim::Family1Sim::Model>>(
                 sim::Family1Sim::Zel93III(1, 4), "ZEL93III", 1, 4);
         }},
        {2, [] { return std::make_unique<Family2Rig>(); }},
        {3, [] { return std::make_unique<Family3Rig>(); }},
        {4,
         [] {
             return std::make_unique<FramedRig<Family4Bench, sim::Family4Sim::Model>>(
                 sim::Family4Sim::Zel70(2, 0), "ZEL70", 2, 0);
         }},
    };
}

// One device operation of the document. call gets the document and the case's own temporary
// folder, and returns the operation's success.
struct Operation {
    const char* name;
    std::function<bool(TZelConfigXml&, const TempFolder&)> call;
    // The first test skips an operation for any family not listed here. The second test runs every
    // operation.
    std::vector<int> families;  // where the operation reaches the device (or is refused)
    bool saysNoAnswer = false;  // a silent device: the text says it did not answer
};

std::vector<Operation> Operations() {
    using D = TZelConfigXml;
    using F = const TempFolder&;
    const std::vector<int> all{1, 2, 3, 4};
    const std::vector<int> framed{1, 4};
    // The day lies 17000 days after the system clock's epoch, and DownloadData asks for that day
    // through the next.
    const std::chrono::sys_seconds day{std::chrono::days{17000}};
    return {
        {"ReadConfigurationFromDevice",
         [](D& d, F) { return d.ReadConfigurationFromDevice(ProgramXml); }, all, true},
        {"WriteConfigurationToDevice",
         [](D& d, F) { return d.WriteConfigurationToDevice(ProgramXml); }, all},
        {"WriteSystemInfo", [](D& d, F) { return d.WriteSystemInfo(); }, {1}},
        // (Family 1's upgrade goes on to its boot loader's dialogue when the device stops
        // answering; its texts are the firmware tests'.)
        {"UpgradeFirmware",
         [](D& d, F folder) {
             // The firmware file is written into this case's folder before the upgrade is called.
             folder.Write("firmware.hex", ":020000040000FA\n:00000001FF\n");
             return d.UpgradeFirmware(folder.File("firmware.hex"));
         },
         {4}},
        {"OpenInternalCom", [](D& d, F) { return d.OpenInternalCom(2, 0, 0); }, framed},
        {"DeleteSysConfig", [](D& d, F) { return d.DeleteSysConfig(); }, {1}},
        {"GetGsmInfo",
         [](D& d, F) {
             // These out-parameters are only filled by the call; the test checks nothing but the
             // returned bool and LastError.
             int signal = 0, ber = 0, band = 0;
             std::string provider;
             bool automatic = false;
             return d.GetGsmInfo(signal, ber, provider, automatic, band);
         },
         framed},
        {"GetProviders",
         [](D& d, F) {
             std::vector<std::string> names, codes;
             return d.GetProviders(names, codes);
         },
         framed},
        {"SetProvider", [](D& d, F) { return d.SetProvider("0"); }, framed},
        {"GetFrequencyBands",
         [](D& d, F) {
             std::string bands;
             return d.GetFrequencyBands(bands);
         },
         framed},
        {"SetFrequencyBand", [](D& d, F) { return d.SetFrequencyBand("3"); }, framed},
        {"GsmTestSms", [](D& d, F) { return d.GsmTestSms(); }, all},
        {"GsmTestApnLogin", [](D& d, F) { return d.GsmTestApnLogin(); }, all},
        {"GsmTestEmail", [](D& d, F) { return d.GsmTestEmail(); }, all},
        {"GsmTestFtp", [](D& d, F) { return d.GsmTestFtp(); }, all},
        {"GsmTestTcp", [](D& d, F) { return d.GsmTestTcp(); }, all},
        {"GsmTestNtp", [](D& d, F) { return d.GsmTestNtp(); }, all},
        {"GetGpsInfo",
         [](D& d, F) {
             double latitude = 0, longitude = 0;
             int satellites = 0;
             return d.GetGpsInfo(1, latitude, longitude, satellites);
         },
         framed},
        {"GetSdCardFilling",
         [](D& d, F) {
             int percent = 0, size = 0;
             return d.GetSdCardFilling(percent, size);
         },
         all},
        // Family 4 with the sensors of a configuration; the others as they are.
        {"ReadActualValues", [](D& d, F) { return d.ReadActualValues(); }, all},
        {"DownloadData",
         [day](D& d, F folder) {
             return d.DownloadData(folder.File("data.csv"), day, day + std::chrono::days{1}, 1,
                                   true, false);
         },
         all},
    };
}

TEST(DeviceFailureTexts, EveryOperationAgainstASilentAndARefusingDeviceSaysWhatFailed) {
    // The loops nest as fault, then family, then operation. Every applicable pair is run once
    // against a silent device and once against a refusing one.
    for (const Fault fault : {Fault::Silent, Fault::Refusing}) {
        for (const FamilyRow& family : Families()) {
            for (const Operation& op : Operations()) {
                if (std::find(op.families.begin(), op.families.end(), family.family) ==
                    op.families.end())
                    continue;
                SCOPED_TRACE(std::string(op.name) + ", family " + std::to_string(family.family) +
                             ", " + NameOf(fault) + " device");
                // Each case gets a new folder and a new rig, so no fault or text carries over from
                // an earlier case.
                TempFolder folder;
                std::unique_ptr<Rig> rig = family.make();
                TZelConfigXml& doc = rig->Doc();
                // Family 4 gets sensor 1 with a Level output, as the ReadActualValues entry notes.
                // It is added before the fault is set.
                if (family.family == 4) AddOutput(*AddSensor(doc, "1", "2"), "1", "Level", "LV");
                rig->Fail(fault);
                // LastError is cleared after connecting and failing the device. A non-empty text
                // afterwards can then only come from this operation.
                doc.LastError.clear();
                EXPECT_FALSE(op.call(doc, folder));
                EXPECT_FALSE(doc.LastError.empty());
                // This check applies only to operations flagged saysNoAnswer. The expected
                // presence of the no-answer text equals whether the device is silent, so a
                // refusing device must not produce it.
                if (op.saysNoAnswer) {
                    EXPECT_EQ(doc.LastError.find(Text("DEVICE_DID_NOT_ANSWER")) !=
                                  std::string::npos,
                              fault == Fault::Silent)
                        << doc.LastError;
                }
            }
        }
    }
}

// With no Connect, the document has no link, and every operation runs whatever its family list
// says.
TEST(DeviceFailureTexts, WithoutALinkTheTextSaysSo) {
    sim::GlobalsGuard guard;
    TZelConfigXml doc;
    // A family 4 device type is set first, so the operations fail for want of a link rather than
    // of a type.
    ASSERT_TRUE(doc.SetDeviceType("ZEL70", 2, 0));
    TempFolder folder;
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        // LastError is set to a sentinel before each call. An operation that fails without writing
        // its own text leaves "previous" and fails the check.
        doc.LastError = "previous";
        EXPECT_FALSE(op.call(doc, folder));
        EXPECT_NE(doc.LastError, "previous");
        EXPECT_FALSE(doc.LastError.empty());
    }
}

}  // namespace
}  // namespace zel::test
