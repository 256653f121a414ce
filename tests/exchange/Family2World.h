#pragma once
// The world of the family 2 configuration tests: the test catalogue as ProgramXml, a document
// as ConfigXml, and a simulated ZEL-717 / ZEL-8140 behind the link that the document's own
// Connect opens over the in-memory transport. Views of the document's records and of the
// lines the device received keep the tests' tables short.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "exchange/DeviceSideHooks.h"
#include "link/Zel717Interface.h"
#include "model/Globals.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensors.h"
#include "platform/Text.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/link/ScriptedPrompts.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/Family2Sim.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/InMemoryLink.h"

namespace zel::test {

using Lines = std::vector<std::string>;
using Members = std::vector<std::pair<std::string, std::string>>;

// The password the simulated devices keep.
inline const std::pair<std::string, std::string> kSamePassword{"1234", "1234"};

// One actuator as the channel records make it: driver, its first output and "CHAV_TIME".
struct ActuatorView {
    std::string Driver, OutputId, TerminalType, Terminal, Name, Mode, BaudRate, Time;
    bool operator==(const ActuatorView&) const = default;
    friend void PrintTo(const ActuatorView& a, std::ostream* os) {
        *os << "{" << a.Driver << " id=" << a.OutputId << " type=" << a.TerminalType
            << " terminal=" << a.Terminal << " name=" << a.Name << " mode=" << a.Mode
            << " baud=" << a.BaudRate << " time=" << a.Time << "}";
    }
};

inline std::vector<ActuatorView> ActuatorsOf(const TZelConfigXml& doc) {
    std::vector<ActuatorView> views;
    if (!doc.Actuators) return views;
    for (const TZelActuator& a : doc.Actuators->Items()) {
        ActuatorView view{a.Driver, {}, {}, {}, {}, {}, {}, {}};
        if (a.Outputs && a.Outputs->First()) {
            const TZelActuatorOutput& o = *a.Outputs->First();
            view.OutputId = o.Id;
            view.TerminalType = o.TerminalType;
            view.Terminal = o.Terminal;
            view.Name = o.Name;
            view.Mode = o.TerminalMode;
            view.BaudRate = o.BaudRate;
        }
        if (a.Parameters)
            view.Time = TZelParameters::GetValue(a.Parameters->Child.get(), "CHAV_TIME");
        views.push_back(view);
    }
    return views;
}

// The parameter `id` of `list` (exact id), or null.
inline TZelParameter* Find(const std::unique_ptr<TZelParameters>& list, const std::string& id) {
    if (!list) return nullptr;
    for (TZelParameter& p : list->Items())
        if (p.Id == id) return &p;
    return nullptr;
}

// The members of a group, in order; `path` names the group and the groups above it.
inline Members MembersOf(const TZelConfigXml& doc, std::initializer_list<std::string> path) {
    const std::unique_ptr<TZelParameters>* list = &doc.Parameters;
    for (const std::string& id : path) {
        TZelParameter* group = Find(*list, id);
        if (group == nullptr) return {{"missing", id}};
        list = &group->Parameters;
    }
    Members members;
    if (*list)
        for (const TZelParameter& p : (*list)->Items()) members.emplace_back(p.Id, p.Value);
    return members;
}

inline std::vector<std::string> ParameterIds(const TZelConfigXml& doc) {
    std::vector<std::string> ids;
    if (doc.Parameters)
        for (const TZelParameter& p : doc.Parameters->Items()) ids.push_back(p.Id);
    return ids;
}

// A member of a group, made when missing.
inline TZelParameter& Member(TZelConfigXml& doc, std::initializer_list<std::string> path,
                             const std::string& id) {
    std::unique_ptr<TZelParameters>* list = &doc.Parameters;
    for (const std::string& step : path) {
        if (!*list) *list = std::make_unique<TZelParameters>();
        TZelParameter* group = Find(*list, step);
        if (group == nullptr) group = (*list)->Add(std::make_unique<TZelParameter>(step, ""));
        list = &group->Parameters;
    }
    if (!*list) *list = std::make_unique<TZelParameters>();
    if (TZelParameter* found = Find(*list, id)) return *found;
    return *(*list)->Add(std::make_unique<TZelParameter>(id, ""));
}

// A family 2 actuator as the read makes it.
inline TZelActuator& AddChannelActuator(TZelConfigXml& doc, const std::string& driver,
                                        const std::string& terminal, const std::string& mode,
                                        const std::string& name = {}) {
    if (!doc.Actuators) doc.Actuators = std::make_unique<TZelActuators>();
    auto actuator = std::make_unique<TZelActuator>();
    actuator->Id = std::to_string(TZelXmlNode::MaxId(doc.Actuators->Child.get()) + 1);
    actuator->Driver = driver;
    auto output = std::make_unique<TZelActuatorOutput>();
    output->Id = "1";
    output->Terminal = terminal;
    output->TerminalMode = mode;
    output->Name = name;
    actuator->Outputs = std::make_unique<TZelActuatorOutputs>();
    actuator->Outputs->Add(std::move(output));
    return *doc.Actuators->Add(std::move(actuator));
}

// The first actuator of `driver`; the test's own setup guarantees one.
inline TZelActuator& ActuatorWithDriver(TZelConfigXml& doc, const std::string& driver) {
    if (doc.Actuators)
        for (TZelActuator& a : doc.Actuators->Items())
            if (a.Driver == driver) return a;
    throw std::logic_error("no actuator with driver " + driver);
}

// The sensor holding the output coded `code`, and that output; nulls when there is none.
inline std::pair<TZelSensor*, TZelInternalOutput*> ChannelOf(const TZelConfigXml& doc,
                                                             const std::string& code) {
    if (!doc.Sensors) return {nullptr, nullptr};
    for (TZelSensor& s : doc.Sensors->Items())
        if (s.Outputs)
            for (TZelInternalOutput& o : s.Outputs->Items())
                if (o.Code == code) return {&s, &o};
    return {nullptr, nullptr};
}

// The document as its file would hold it.
inline std::string SavedText(TZelConfigXml& doc) {
    const std::string path = sim::WriteTempFile("", ".xml");
    EXPECT_TRUE(doc.SaveToFile(path)) << doc.LastError;
    return ReadWholeFile(path);
}

// Records set away from the simulator's defaults, each kind this program exchanges: the
// name, an asleep device, the three numbers, a modem at 19200, output channel B2 and average
// channel 43 besides the defaults' B1 and 40.
inline void SetRichRecords(sim::RecordStore& store) {
    store.Set("SYTE", "\"Lock 3\",31");
    store.Set("SYTI", "0");
    store.Set("TEPR 1", "1,\"0612\"");
    store.Set("TENU 1", "1,\"0613\",2,4");
    store.Set("TENU 2", "2,\"0614\",0,4");
    store.Set("INSP 1,2", "1,2,19200");
    store.Set("OULO B2", "B2,2,1");
    store.Set("OUTY B2", "B2,2");
    store.Set("CHAV 43,7", "43,7,3,900");
}

// The simulated device's modem is on and sends A1; tests of what goes over the modem start
// from a device that sends no channel.
inline void SendNothingOverTheModem(sim::RecordStore& store) {
    store.Set("CHTR A1", "A1,\" \",S,0");
}

// The records of `after` that differ from those of `before`, as the device holds them.
inline std::map<std::string, std::string> ChangedRecords(const sim::RecordStore::Map& before,
                                                         const sim::RecordStore::Map& after) {
    std::map<std::string, std::string> changed;
    for (const auto& [key, fields] : after) {
        const auto old = before.find(key);
        if (old == before.end() || old->second != fields)
            changed[key] = sim::RecordStore::Join(fields);
    }
    return changed;
}

inline void SetActuatorParameter(TZelActuator& actuator, const std::string& id,
                                 const std::string& value) {
    if (!actuator.Parameters) actuator.Parameters = std::make_unique<TZelParameters>();
    actuator.Parameters->Add(std::make_unique<TZelParameter>(id, value));
}

// The catalogue as ProgramXml, a document as ConfigXml, the log and the scripted user; every
// link the document opens is first handed to `prepare`.
class Family2World {
public:
    explicit Family2World(std::function<void(TZelInterface&)> prepare) {
        std::string error;
        program = sim::LoadFixtureCatalogue(&error);
        EXPECT_NE(program, nullptr) << error;
        ProgramXml = program.get();
        ConfigXml = &doc;
        DeviceSideHooks hooks;
        hooks.Prompts = &prompts;
        hooks.Log = &log.Log();
        hooks.PrepareLink = [prepare = std::move(prepare)](TZelInterface& link) {
            link.OpenSettleTime = Millis(0);
            prepare(link);
        };
        SetDeviceSideHooks(std::move(hooks));
    }
    ~Family2World() {
        doc.CloseInterface();
        SetDeviceSideHooks({});
    }
    Family2World(const Family2World&) = delete;
    Family2World& operator=(const Family2World&) = delete;

    // Connects `doc`, a document of the family (a ZEL717 2.1 one when it has no type yet).
    bool Connect(int linkKind, const std::string& port, int baud, const std::string& number) {
        if (doc.DeviceFamily != 2) doc.SetDeviceType("ZEL717", 2, 1);
        return doc.Connect(linkKind, port, baud, number, &cancel);
    }

    sim::GlobalsGuard guard;
    std::unique_ptr<TZelProgramXml> program;
    TZelConfigXml doc;
    std::atomic<bool> cancel{false};
    CapturedLog log;
    ScriptedPrompts prompts;
};

// The world with the simulated device behind the in-memory transport on a virtual clock.
class Family2Bench : public Family2World {
public:
    explicit Family2Bench(sim::Family2Sim::Model model = sim::Family2Sim::Zel717("2.1"))
        : Family2World(
              [this](TZelInterface& link) { sim::UseInMemoryDevice(link, clock, device); }),
          device(std::move(model)) {}
    ~Family2Bench() {
        doc.CloseInterface();
        EXPECT_TRUE(prompts.AllUsed());
    }

    bool Connect() { return Family2World::Connect(TZelInterface::kLinkSerial, "ttyS0", 19200, ""); }
    TZel717Interface& Link() { return dynamic_cast<TZel717Interface&>(*doc.DeviceInterface); }

    // The document's read and write as the window runs them: connect, the operation, close.
    bool Read() {
        mark_ = device.Received().size();
        const bool ok = Connect() && doc.ReadConfigurationFromDevice(ProgramXml);
        doc.CloseInterface();
        return ok;
    }
    bool Write(std::optional<std::pair<std::string, std::string>> passwords = kSamePassword,
               bool asked = true) {
        if (asked) prompts.AddDevicePassword(std::move(passwords));
        mark_ = device.Received().size();
        const bool ok = Connect() && doc.WriteConfigurationToDevice(ProgramXml);
        doc.CloseInterface();
        return ok;
    }

    // The command lines of the last Read or Write (bare CRs left out).
    Lines Sent() const {
        Lines lines;
        for (std::size_t i = mark_; i < device.Received().size(); ++i)
            if (!device.Received()[i].empty()) lines.push_back(device.Received()[i]);
        return lines;
    }
    // Those between the first line beginning with `from` and the first after it beginning
    // with `to` (both left out; to the end when there is none).
    Lines SentBetween(const std::string& from, const std::string& to) const {
        Lines all = Sent();
        Lines part;
        bool in = false;
        for (const std::string& line : all) {
            if (!in) {
                in = line.starts_with(from);
                continue;
            }
            if (line.starts_with(to)) break;
            part.push_back(line);
        }
        return part;
    }
    bool WasSent(const std::string& line) const {
        for (const std::string& l : Sent())
            if (l == line) return true;
        return false;
    }
    std::string Saved() { return SavedText(doc); }

    VirtualClock clock;
    sim::Family2Sim device;

private:
    std::size_t mark_ = 0;
};

}  // namespace zel::test
