/*
 * Holds the shared fixture for the family 1 tests. The item builders create a missing owning list
 * on first use, append a new item and return the pointer the list holds, so that calls can be
 * chained to set more fields. Family1World loads the catalogue and points the ProgramXml and
 * ConfigXml globals at its own members. SimBench installs device-side hooks so that every link the
 * document's Connect opens is wired in memory to the simulated device on a virtual clock. On
 * destruction it closes the interface before it clears those hooks. RealLinkHooks does the same
 * job for links over a real pseudo-terminal or socket.
 */
#pragma once
// The world of the family 1 configuration tests: the family 1 catalogue as ProgramXml, a
// document as ConfigXml, builders for its items, and the simulated device behind a link that
// the document's own Connect opens over the in-memory transport.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/DeviceSideHooks.h"
#include "link/Zel935xxInterface.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/link/ScriptedPrompts.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/InMemoryLink.h"

namespace zel::test {

// The name is appended to FixturesDir() as it stands, with no separator inserted between them.
inline std::string Family1Fixture(const std::string& name) {
    return zel::sim::FixturesDir() + name;
}

// --- Item builders. ---

inline TZelParameter* AddParameter(std::unique_ptr<TZelParameters>& list, const std::string& id,
                                   const std::string& value) {
    // Creating the list on demand lets callers pass a still-empty parameter pointer, such as a
    // fresh group's Parameters.
    if (!list) list = std::make_unique<TZelParameters>();
    return list->Add(std::make_unique<TZelParameter>(id, value));
}

// A group is just a parameter with an empty value; its children go into the returned item's own
// Parameters list, as with HARDWARE/SDCARD and SYSCFG.
inline TZelParameter* AddGroup(std::unique_ptr<TZelParameters>& list, const std::string& id) {
    return AddParameter(list, id, "");
}

inline TZelSensor* AddSensor(TZelConfigXml& doc, const std::string& id, const std::string& driver,
                             float normal = 60, float alarm = 10) {
    if (!doc.Sensors) doc.Sensors = std::make_unique<TZelSensors>();
    auto sensor = std::make_unique<TZelSensor>();
    sensor->Id = id;
    sensor->Driver = driver;
    // Defaults are 60 and 10, as used for the analog sensor below.
    sensor->NormalInterval = normal;
    sensor->AlarmInterval = alarm;
    return doc.Sensors->Add(std::move(sensor));
}

// Works for any item type that has an Outputs member of this list type; the rich configuration
// uses it on sensors and calculations.
template <class Item>
TZelInternalOutput* AddOutput(Item& item, const std::string& id, const std::string& name = {},
                              const std::string& code = {}, const std::string& unit = {},
                              int decimals = 0) {
    if (!item.Outputs) item.Outputs = std::make_unique<TZelInternalOutputs>();
    auto output = std::make_unique<TZelInternalOutput>();
    output->Id = id;
    output->Name = name;
    output->Code = code;
    output->Unit = unit;
    output->Decimals = decimals;
    return item.Outputs->Add(std::move(output));
}

inline TZelSensorInput* AddSensorInput(TZelSensor& sensor, const std::string& id,
                                       const std::string& terminalType, const std::string& terminal,
                                       const std::string& mode = {}) {
    if (!sensor.Inputs) sensor.Inputs = std::make_unique<TZelSensorInputs>();
    auto input = std::make_unique<TZelSensorInput>();
    input->Id = id;
    input->TerminalType = terminalType;
    input->Terminal = terminal;
    input->TerminalMode = mode;
    return sensor.Inputs->Add(std::move(input));
}

// The reference is stored verbatim; the tests write it as kind.id.output, for example
// "sensor.7.2".
template <class Item>
TZelInternalInput* AddInput(Item& item, const std::string& id, const std::string& reference) {
    if (!item.Inputs) item.Inputs = std::make_unique<TZelInternalInputs>();
    auto input = std::make_unique<TZelInternalInput>();
    input->Id = id;
    input->Input = reference;
    return item.Inputs->Add(std::move(input));
}

inline TZelCalculation* AddCalculation(TZelConfigXml& doc, const std::string& id,
                                       const std::string& driver = "5") {
    if (!doc.Calculations) doc.Calculations = std::make_unique<TZelCalculations>();
    auto calculation = std::make_unique<TZelCalculation>();
    calculation->Id = id;
    calculation->Driver = driver;
    // Intervals are fixed at 120 and 30 for every calculation built here.
    calculation->NormalInterval = 120;
    calculation->AlarmInterval = 30;
    return doc.Calculations->Add(std::move(calculation));
}

inline TZelActuator* AddActuator(TZelConfigXml& doc, const std::string& id,
                                 const std::string& driver, const std::string& type) {
    if (!doc.Actuators) doc.Actuators = std::make_unique<TZelActuators>();
    auto actuator = std::make_unique<TZelActuator>();
    actuator->Id = id;
    actuator->Driver = driver;
    actuator->Type = type;
    // Intervals are fixed at 60 and 15 for every actuator built here.
    actuator->NormalInterval = 60;
    actuator->AlarmInterval = 15;
    return doc.Actuators->Add(std::move(actuator));
}

inline TZelActuatorOutput* AddActuatorOutput(TZelActuator& actuator, const std::string& id,
                                             const std::string& terminalType,
                                             const std::string& terminal, float min = 0,
                                             float max = 0) {
    if (!actuator.Outputs) actuator.Outputs = std::make_unique<TZelActuatorOutputs>();
    auto output = std::make_unique<TZelActuatorOutput>();
    output->Id = id;
    output->TerminalType = terminalType;
    output->Terminal = terminal;
    output->MinRange = min;
    output->MaxRange = max;
    return actuator.Outputs->Add(std::move(output));
}

inline TZelAlarm* AddAlarm(TZelConfigXml& doc, const std::string& id,
                           const std::string& reference) {
    if (!doc.Alarms) doc.Alarms = std::make_unique<TZelAlarms>();
    auto alarm = std::make_unique<TZelAlarm>();
    alarm->Id = id;
    // Limits, hysteresis, delay and modes are fixed, so alarms built here differ only by id and
    // reference.
    alarm->Driver = "1";
    alarm->LowLowLimit = -2;
    alarm->LowLimit = -1;
    alarm->HighLimit = 1;
    alarm->HighHighLimit = 2.5F;
    alarm->Hysteresis = 0.25F;
    alarm->AlarmDelay = 30;
    alarm->AlarmModes = 5;
    TZelAlarm* added = doc.Alarms->Add(std::move(alarm));
    // With an empty reference the alarm gets no input; otherwise it gets exactly one input, with
    // id "1".
    if (!reference.empty()) AddInput(*added, "1", reference);
    return added;
}

// A configuration that uses every section: analog and serial sensors with parameters,
// a calculation, a data and an analog actuator, alarms, and the system groups.
inline void FillRichConfiguration(TZelConfigXml& doc) {
    AddGroup(doc.Parameters, "SYSCFG");
    // First() is SYSCFG only while the document had no parameters before this call, which is a
    // precondition of this function.
    TZelParameter* sys = doc.Parameters->First();
    AddParameter(sys->Parameters, "SYSID", "ST-01");
    AddParameter(sys->Parameters, "TYPE", "River gauge");
    AddParameter(sys->Parameters, "TZ", "-2");
    AddParameter(sys->Parameters, "NLR", "60");
    AddParameter(sys->Parameters, "ALR", "0.5");
    doc.Name = "Riverside";

    TZelSensor* analog = AddSensor(doc, "3", "10", 60, 10);
    AddOutput(*analog, "1", "Level", "LV", "m", 2);
    AddOutput(*analog, "2", "Flow", "FL", "m3/s", 3);
    TZelSensorInput* first = AddSensorInput(*analog, "1", "AIN1", "5", "2");
    first->MinRange = -10;
    first->MaxRange = 30;
    first->AutoCalibration = true;
    first->InitialValue = 1.5F;
    TZelSensorInput* second = AddSensorInput(*analog, "2", "AIN1", "0", "1");
    second->MinRange = 0;
    second->MaxRange = 2.5F;

    TZelSensor* serial = AddSensor(doc, "7", "20", 120, 30);
    TZelSensorInput* bus = AddSensorInput(*serial, "1", "COMPORT", "2", "2");
    bus->BaudRate = "6";
    bus->Address = "17";
    AddParameter(serial->Parameters, "POWER", "5");
    AddParameter(serial->Parameters, "1", "-5");
    AddParameter(serial->Parameters, "2", "40000");
    AddOutput(*serial, "1", "Depth", "DP", "cm", 1);
    // OutputId is set through the returned pointer, so only this output carries one.
    AddOutput(*serial, "2", "Water temp", "WT", "degC", 1)->OutputId = "A";
    AddOutput(*serial, "3", "Status", "ST");

    TZelCalculation* average = AddCalculation(doc, "0");
    AddParameter(average->Parameters, "1", "4");
    AddParameter(average->Parameters, "2", "8");
    AddParameter(average->Parameters, "4", "9");
    AddInput(*average, "1", "sensor.7.2");
    AddInput(*average, "2", "sensor.3.1");
    AddOutput(*average, "1", "Mean", "MN", "m", 2);
    AddOutput(*average, "2", "Peak", "PK", "m", 2);

    TZelActuator* data = AddActuator(doc, "0", "7", "data");
    TZelActuatorOutput* port = AddActuatorOutput(*data, "1", "COMPORT", "3");
    port->TerminalMode = "1";
    port->BaudRate = "5";
    AddInput(*data, "1", "sensor.7.2");

    TZelActuator* analogOut = AddActuator(doc, "1", "8", "analog");
    AddParameter(analogOut->Parameters, "1", "3");
    AddInput(*analogOut, "1", "calculation.0.1");
    AddInput(*analogOut, "2", "sensor.3.2");
    AddActuatorOutput(*analogOut, "1", "AOUT", "2", 4, 20);
    // Min equals max (5 and 5) on purpose, to give a degenerate range alongside the 4–20 output.
    AddActuatorOutput(*analogOut, "2", "AOUT", "0", 5, 5);

    AddAlarm(doc, "5", "sensor.7.1");
    AddAlarm(doc, "6", "calculation.0.2");
}

// The catalogue and the globals of one test.
class Family1World {
public:
    // The catalogue is loaded before the globals are redirected; a failed load is reported but not
    // fatal, so the globals still point at this world.
    Family1World() {
        EXPECT_TRUE(program.LoadFromFile(Family1Fixture("catalogue_family1.xml")))
            << program.LastError;
        ProgramXml = &program;
        ConfigXml = &doc;
    }
    // Declared first, so it is built before the globals change and destroyed after the program and
    // the document, while they are still the targets.
    sim::GlobalsGuard guard;
    TZelProgramXml program;
    TZelConfigXml doc;
};

// Device-side hooks that give every new link a serial port wired to `device` in memory, on a
// virtual clock, with the test's prompts and communication log.
inline DeviceSideHooks InMemoryHooks(sim::SimPeer& device, VirtualClock& clock,
                                     UserPrompts& prompts, CommunicationLog& log) {
    DeviceSideHooks hooks;
    hooks.Prompts = &prompts;
    hooks.Log = &log;
    // Captures device and clock by reference: both must outlive every link that this hook
    // prepares.
    hooks.PrepareLink = [&device, &clock](TZelInterface& link) {
        sim::UseInMemoryDevice(link, clock, device);
    };
    return hooks;
}

// Device-side hooks for a document reaching a device over a real pseudo-terminal or socket:
// no settle pause after opening, the test's prompts and log. Cleared when the scope ends.
class RealLinkHooks {
public:
    RealLinkHooks() {
        DeviceSideHooks hooks;
        hooks.Prompts = &prompts;
        hooks.Log = &log.Log();
        // A real link gets no settle pause after opening, which keeps the tests fast.
        hooks.PrepareLink = [](TZelInterface& link) { link.OpenSettleTime = Millis(0); };
        SetDeviceSideHooks(std::move(hooks));
    }
    // Clears the process-wide hooks, which point at this object's prompts and log; copying is
    // deleted so that only one owner holds those pointers.
    ~RealLinkHooks() { SetDeviceSideHooks({}); }
    RealLinkHooks(const RealLinkHooks&) = delete;
    RealLinkHooks& operator=(const RealLinkHooks&) = delete;

    ScriptedPrompts prompts;
    CapturedLog log;
};

// Message keys joined by '\n' as the texts the document reports.
inline std::string KeysText(const std::string& keys) {
    std::string text;
    std::size_t start = 0;
    while (start <= keys.size()) {
        std::size_t end = keys.find('\n', start);
        if (end == std::string::npos) end = keys.size();
        if (!text.empty()) text += "\n";
        text += Text(keys.substr(start, end - start));
        start = end + 1;
    }
    // Empty input returns an empty string instead of the text of an empty key.
    return keys.empty() ? std::string() : text;
}

// The document's own Connect reaching a simulated device over the in-memory transport: the
// family's world (catalogue, globals, document) with the device, the prompts and the log.
template <class World, class Device>
class SimBench : public World {
public:
    // Members are initialised before the body runs, so clock, log and prompts already exist when
    // their addresses go into the hooks.
    explicit SimBench(typename Device::Model model) : device(model) {
        SetDeviceSideHooks(InMemoryHooks(device, clock, prompts, log.Log()));
    }
    ~SimBench() {
        // Closes the link first, while the hooks and the device it talks to are still alive; then
        // it clears the hooks and reports what the simulator recorded.
        this->doc.CloseInterface();
        SetDeviceSideHooks({});
        for (const auto& e : device.Errors()) ADD_FAILURE() << "simulator: " << e;
    }

    // The document set to the device's type and version, connected on a serial link.
    bool Connect(TZelConfigXml& target) {
        // Always a serial link with a fixed port name and rate; the installed PrepareLink hook
        // then wires it to the device in memory.
        return target.Connect(TZelInterface::kLinkSerial, "ttyS0", 19200, "", &cancel);
    }

    VirtualClock clock;
    std::atomic<bool> cancel{false};
    CapturedLog log;
    ScriptedPrompts prompts;
    Device device;
};

class Family1Bench : public SimBench<Family1World, sim::Family1Sim> {
public:
    using SimBench::SimBench;

    bool Logged(const std::string& text) const { return log.Has(text); }
    std::vector<std::uint8_t> DeviceImage(std::size_t size) const {
        // const_cast lets this const method reach ConfigImage; the copy stops at the image's end,
        // so asking 4096 bytes of a 1000-byte image gives 1000.
        auto& image = const_cast<sim::Family1Sim&>(device).ConfigImage();
        return {image.begin(),
                image.begin() + static_cast<std::ptrdiff_t>(std::min(size, image.size()))};
    }
};

// One row of the version rules of a write: the device met, the user's answer when asked, and
// what follows.
template <class Model>
struct CompatibilityCase {
    const char* name;
    Model device;
    // Empty when the user is not asked at all.
    std::optional<bool> answer;
    bool written;
    // Compared through KeysText, which is why keys rather than texts are stored here.
    std::string lastError;  // message keys joined by '\n'
    int documentMinor;      // after the attempt
};

// gtest prints a case by its name alone in failure output and parameter listings.
template <class Model>
void PrintTo(const CompatibilityCase<Model>& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace zel::test
