// The rates data outputs are scheduled on, kept for a whole-document validation: every check
// answers as it does with the actuator list walked for each actuator, also while the checks fill
// in the actuators' types and rates (a file without types, a type the check corrects, an analog
// output whose rates follow its sources), and the pass walks the list a bounded number of times.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/ShippedConfig.h"
#include "model/ActuatorSchedule.h"
#include "model/Globals.h"
#include "model/ValidationPass.h"
#include "model/WorkingDocument.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceType.h"
#include "model/ZelDocumentIndex.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensors.h"
#include "platform/XmlDom.h"
#include "tests/exchange/ShippedCatalogue.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Fixture(const std::string& name) { return FileText(zel::sim::FixturesDir() + name); }

// The file with every data output's "type" attribute dropped, as a hand-made file has it: the
// first check fills the types in.
std::string WithoutActuatorTypes(std::string text) {
    static const std::regex type(R"((<actuator\b[^>]*?)\s+type="[^"]*")");
    return std::regex_replace(text, type, "$1");
}

// `text` with `from` (which it holds once) replaced by `to`.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The data outputs of config_full.xml, and data outputs to put beside them.
const char kFullRelay[] = R"(<actuator id="2" name="Relay output" driver="O" type="digital")";
const char kFullAnalog[] = R"(<actuator id="1" name="Analog output" driver="Q")";
const char kFullAnalogRates[] =
    R"(type="analog" normalinterval="30.000000" alarminterval="5.000000")";
std::string Logger(const std::string& id, const std::string& normal, const std::string& type) {
    return R"(<actuator id=")" + id + R"(" driver="G")" + type + R"( normalinterval=")" + normal +
           R"("><inputs><input id="1" input="sensor.1.1"/><input id="2" input="sensor.2.1"/>)"
           R"(</inputs></actuator>)";
}
std::string Pulse(const std::string& id, const std::string& normal, const std::string& alarm) {
    return R"(<actuator id=")" + id + R"(" driver="P" normalinterval=")" + normal +
           R"(" alarminterval=")" + alarm +
           R"("><inputs><input id="1" input="sensor.3.1"/></inputs></actuator>)";
}

// A document of the shipped catalogue's `entry` built as the window builds one, with one more
// data output per actuator driver of the mask in reverse order (so log outputs stand at
// different places), written out without the data outputs' types.
std::string ShippedModelDocument(const zel::test::CatalogueEntry& entry,
                                 const TZelDeviceMask& mask) {
    TZelConfigXml doc;
    zel::test::BuildDocument(doc, mask, entry, 0);
    {
        const zel::WorkingDocumentScope working(doc);
        const zel::test::MaskDrivers drivers(mask);
        int id = 0;
        for (auto at = drivers.Actuators.rbegin(); at != drivers.Actuators.rend(); ++at) {
            TZelActuator* made = zel::test::MadeFromDriver(doc.Actuators, **at);
            made->Id = std::to_string(++id);
            zel::test::ChooseOpenSources(made->Inputs.get(), doc);
        }
    }
    zel::XmlDocument xml;
    EXPECT_TRUE(doc.Write(xml, xml.DocumentNode()));
    return WithoutActuatorTypes(xml.SaveToString());
}

TZelDeviceMask* MaskOf(const TZelProgramXml& catalogue, const TZelConfigXml& doc) {
    const TZelDeviceType* entry = catalogue.FindDeviceType(doc.DeviceType);
    return entry != nullptr ? catalogue.DeviceMaskFor(*entry) : nullptr;
}

std::string Written(const TZelConfigXml& doc) {
    zel::XmlDocument xml;
    EXPECT_TRUE(doc.Write(xml, xml.DocumentNode()));
    return xml.SaveToString();
}

std::string Said(bool ok, const std::string& text) { return (ok ? "ok: " : "refused: ") + text; }

// How a validation runs: as the program runs it, or as it ran before the schedule was kept
// (every actuator's check walking the list), as one pass or each data output on its own.
enum class Way { Pass, WalkedPass, Items, WalkedItems };

// Everything one validation of `doc` says, and the document it leaves.
std::vector<std::string> Validate(TZelConfigXml& doc, TZelDeviceMask& mask, Way run) {
    std::vector<std::string> said;
    if (run == Way::Pass) {
        bool ok = false;
        const std::string text = doc.ValidateAll(ok, CurrentDeviceType, ProgramXml);
        said.push_back(Said(ok, text));
        said.push_back(Written(doc));
        return said;
    }
    const zel::WorkingDocumentScope working(doc);
    const zel::DocumentIndexScope index(doc);
    std::optional<zel::ActuatorScheduleScope> schedule;
    if (run == Way::Items) schedule.emplace(doc);
    ProgramXml->ClearUsed();
    const bool byItem = run == Way::Items || run == Way::WalkedItems;
    const struct {
        TZelXmlNode* list;
        TZelXmlNode* definitions;
    } lists[] = {
        {doc.Parameters.get(), mask.Parameters.get()},
        {doc.Hardware.get(), mask.Hardware.get()},
        {doc.Sensors.get(), mask.SensorDrivers.get()},
        {doc.Calculations.get(), mask.CalculationDrivers.get()},
        {doc.Actuators.get(), mask.ActuatorDrivers.get()},
        {doc.Alarms.get(), mask.AlarmDrivers.get()},
    };
    bool ok = true;
    std::string text;
    for (const auto& entry : lists) {
        if (entry.list == nullptr) continue;
        if (byItem && entry.list == doc.Actuators.get()) {
            // Every data output, also after one is refused.
            for (TZelActuator& actuator : doc.Actuators->Items()) {
                bool itemOk = true;
                std::string itemText;
                actuator.ValidateTree(itemOk, itemText, nullptr,
                                      mask.ActuatorDrivers ? mask.ActuatorDrivers->Child.get()
                                                           : nullptr,
                                      true);
                said.push_back(actuator.Id + " " + Said(itemOk, itemText));
            }
            continue;
        }
        if (!ok && !byItem) break;
        bool listOk = true;
        text = TZelXmlNode::ValidateChain(entry.list, listOk, nullptr, entry.definitions, true);
        ok = ok && listOk;
        said.push_back(Said(listOk, text));
    }
    if (!byItem) said = {Said(ok, text)};
    said.push_back(Written(doc));
    return said;
}

struct Document {
    std::string name;
    enum Catalogue { Test, Family4, Shipped } catalogue;
    std::string text;
};

class ActuatorScheduleTest : public ::testing::Test {
protected:
    std::unique_ptr<TZelProgramXml> LoadCatalogue(Document::Catalogue which) {
        auto catalogue = std::make_unique<TZelProgramXml>();
        std::string path;
        switch (which) {
            case Document::Test:
                path = zel::sim::FixtureCataloguePath();
                break;
            case Document::Family4:
                path = zel::sim::FixturesDir() + "catalogue_family4.xml";
                break;
            case Document::Shipped:
                return zel::test::LoadShippedCatalogue();
        }
        return catalogue->LoadFromFile(path) ? std::move(catalogue) : nullptr;
    }

    // Two validations, one after the other (the first fills in, the second finds it filled),
    // each run as `run` on its own copy of the document.
    std::vector<std::string> TwiceAs(const Document& document, Way run) {
        TZelConfigXml doc;
        EXPECT_TRUE(doc.LoadFromFile(zel::sim::WriteTempFile(document.text))) << doc.LastError;
        TZelDeviceMask* mask = MaskOf(*ProgramXml, doc);
        EXPECT_NE(mask, nullptr);
        if (mask == nullptr) return {};
        ConfigXml = &doc;
        CurrentDeviceType = mask;
        std::vector<std::string> said = Validate(doc, *mask, run);
        const std::vector<std::string> again = Validate(doc, *mask, run);
        said.insert(said.end(), again.begin(), again.end());
        ConfigXml = nullptr;
        return said;
    }

    zel::sim::GlobalsGuard globals_;
};

std::vector<Document> Documents() {
    const std::string full = Fixture("config_full.xml");
    const std::string relay = kFullRelay;
    std::vector<Document> documents = {
        {"config_full", Document::Test, full},
        {"config_every_attribute_family2", Document::Test,
         Fixture("config_every_attribute_family2.xml")},
        {"config_every_attribute_family4", Document::Test,
         Fixture("config_every_attribute_family4.xml")},
        {"device_zel70", Document::Family4, Fixture("device_zel70.xml")},
        {"device_zel70 without types", Document::Family4,
         WithoutActuatorTypes(Fixture("device_zel70.xml"))},
        // A log output after others, none of them typed yet.
        {"a log output after others, without types", Document::Test,
         WithoutActuatorTypes(
             Edited(full, relay, Pulse("3", "120", "60") + Logger("4", "60", "") +
                                     Pulse("5", "90", "90") + relay))},
        // The file calls the relay a log output until its check corrects it; the real log
        // output, after it, schedules the rest.
        {"a type the check corrects", Document::Test,
         Edited(Edited(full, relay,
                       Logger("4", "120", "") + Pulse("5", "180", "180") +
                           Logger("6", "30", " type=\"log\"") + relay),
                R"(driver="Q" type="analog")", R"(driver="O" type="log")")},
        // The first log output, as the file has it, until its check makes it a pulse output:
        // the outputs after it no longer run on its rates.
        {"a log output the check makes another type", Document::Test,
         Edited(full, relay,
                Pulse("7", "120", "120") +
                    R"(<actuator id="3" driver="P" type="log" normalinterval="60" )"
                    R"(alarminterval="60"><inputs><input id="1" input="sensor.3.1"/></inputs>)"
                    R"(</actuator>)" +
                    Pulse("5", "90", "90") + relay)},
        // The analog output's rates in the file are not its sources'; its check sets them, which
        // moves the smallest rates that the outputs after it run on.
        {"an analog output whose check makes it the fastest", Document::Test,
         Edited(Edited(full, kFullAnalogRates, R"(normalinterval="7" alarminterval="3")"),
                kFullAnalog, Pulse("3", "60", "60") + kFullAnalog)},
        {"an analog output whose check makes it the slowest", Document::Test,
         Edited(Edited(Edited(full, kFullAnalogRates, R"(normalinterval="1" alarminterval="1")"),
                       kFullAnalog, Pulse("3", "90", "90") + kFullAnalog),
                relay, Pulse("5", "90", "90") + relay)},
        {"the generated bench station", Document::Shipped,
         zel::bench::GenerateShippedConfig({40, 10, 30, 10})},
    };
    // Every model of the shipped catalogue, one data output of each of its drivers.
    const std::unique_ptr<TZelProgramXml> shipped = zel::test::LoadShippedCatalogue();
    EXPECT_NE(shipped, nullptr);
    if (shipped == nullptr) return documents;
    for (int family = 1; family <= 4; ++family)
        for (const zel::test::CatalogueEntry& entry : zel::test::EntriesOfFamily(*shipped, family))
            if (const TZelDeviceMask* mask = zel::test::MaskOfEntry(*shipped, entry))
                documents.push_back({zel::test::Describe(entry), Document::Shipped,
                                     ShippedModelDocument(entry, *mask)});
    return documents;
}

TEST_F(ActuatorScheduleTest, APassAnswersAsEveryCheckWalkingTheList) {
    std::unique_ptr<TZelProgramXml> catalogues[3];
    for (const Document& document : Documents()) {
        SCOPED_TRACE(document.name);
        std::unique_ptr<TZelProgramXml>& catalogue = catalogues[document.catalogue];
        if (!catalogue) catalogue = LoadCatalogue(document.catalogue);
        ASSERT_NE(catalogue, nullptr);
        ProgramXml = catalogue.get();
        EXPECT_EQ(TwiceAs(document, Way::Pass), TwiceAs(document, Way::WalkedPass));
        EXPECT_EQ(TwiceAs(document, Way::Items), TwiceAs(document, Way::WalkedItems));
    }
}

// The generated station at two sizes: the pass walks the data outputs once or twice, however
// many there are, while their first check fills in their types.
TEST_F(ActuatorScheduleTest, APassWalksTheDataOutputsAFewTimesAtAnySize) {
    const std::unique_ptr<TZelProgramXml> catalogue = zel::test::LoadShippedCatalogue();
    ASSERT_NE(catalogue, nullptr);
    ProgramXml = catalogue.get();
    for (int outputs : {10, 400}) {
        SCOPED_TRACE(outputs);
        TZelConfigXml doc;
        ASSERT_TRUE(doc.LoadFromFile(zel::sim::WriteTempFile(
            zel::bench::GenerateShippedConfig({20, 5, outputs, 5}))));
        CurrentDeviceType = MaskOf(*catalogue, doc);
        ASSERT_NE(CurrentDeviceType, nullptr);
        for (int pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE(pass);
            const std::size_t before = zel::ScheduleWalkCount();
            bool ok = false;
            const std::string text = doc.ValidateAll(ok, CurrentDeviceType, ProgramXml);
            EXPECT_TRUE(ok) << text;
            EXPECT_LE(zel::ScheduleWalkCount() - before, 2U);
        }
    }
}

// A data output's rate or type changed during a pass by anything but its own check (as the
// data-output dialog writes the log output's rate), or the list of data outputs changed (as
// the tag dialog removes a log output left without inputs): the rest of the pass sees the
// change, as a check outside a pass does.
TEST_F(ActuatorScheduleTest, AChangeMadeDuringAPassIsSeenByTheRestOfIt) {
    const std::unique_ptr<TZelProgramXml> catalogue = LoadCatalogue(Document::Test);
    ASSERT_NE(catalogue, nullptr);
    ProgramXml = catalogue.get();
    // The log output at 30 s, a pulse output at 60 s after it, another log output at 45 s.
    const std::string text = Edited(Fixture("config_full.xml"), kFullRelay,
                                    Logger("4", "30", R"( type="log")") + Pulse("5", "60", "60") +
                                        Logger("6", "45", R"( type="log")") + kFullRelay);
    const auto actuator = [](TZelConfigXml& doc, const char* id) -> TZelActuator& {
        return *static_cast<TZelActuator*>(TZelXmlNode::FindById(doc.Actuators->Child.get(), id));
    };
    // Unlinks the data output from the list, for the caller to own.
    const auto takenOut = [](TZelConfigXml& doc, const char* id) {
        std::unique_ptr<TZelXmlNode>* link = &doc.Actuators->Child;
        while (*link && (*link)->Id != id) link = &(*link)->Next;
        EXPECT_NE(*link, nullptr) << id;
        if (!*link) return std::unique_ptr<TZelActuator>();
        std::unique_ptr<TZelXmlNode> taken = std::move(*link);
        *link = std::move(taken->Next);
        return std::unique_ptr<TZelActuator>(static_cast<TZelActuator*>(taken.release()));
    };
    const struct {
        const char* name;
        std::function<void(TZelConfigXml&)> change;
    } changes[] = {
        {"the log output's rate set to 45 s",
         [&](TZelConfigXml& doc) { actuator(doc, "4").NormalInterval = 45.0F; }},
        {"the analog output before it made a log output of 45 s",
         [&](TZelConfigXml& doc) {
             TZelActuator& analog = actuator(doc, "1");
             analog.Type = "log";
             analog.NormalInterval = 45.0F;
         }},
        {"the 30 s log output removed from the list",
         [&](TZelConfigXml& doc) { TZelXmlNode::RemoveById("4", doc.Actuators->Child); }},
        {"the 30 s log output moved to the end of the list",
         [&](TZelConfigXml& doc) { doc.Actuators->Add(takenOut(doc, "4")); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        std::vector<std::string> said;
        for (const bool inPass : {true, false}) {
            TZelConfigXml doc;
            ASSERT_TRUE(doc.LoadFromFile(zel::sim::WriteTempFile(text))) << doc.LastError;
            TZelDeviceMask* mask = MaskOf(*catalogue, doc);
            ASSERT_NE(mask, nullptr);
            ConfigXml = &doc;
            CurrentDeviceType = mask;
            TZelXmlNode* drivers = mask->ActuatorDrivers->Child.get();
            TZelActuator& pulse = actuator(doc, "5");
            bool ok = false;
            std::string checked;
            std::optional<zel::ValidationPass> pass;
            if (inPass) {
                pass.emplace(doc, mask, catalogue.get());
                // The pass keeps the log output's 30 s, of which 60 s is a multiple.
                pulse.Validate(ok, checked, nullptr, drivers, false);
                ASSERT_TRUE(ok) << checked;
            }
            change.change(doc);
            pulse.Validate(ok, checked, nullptr, drivers, false);
            said.push_back(Said(ok, checked));
            pass.reset();
            ConfigXml = nullptr;
        }
        EXPECT_EQ(said[0], "refused: Pulse output=<INVALID_SCHEDULED_NORMAL_INTERVAL>");
        EXPECT_EQ(said[0], said[1]);
    }
}

}  // namespace
