/*
 * Sets up the simulator world for end-to-end window tests. PrepareWorld loads a catalogue into the
 * window, fills the station page's device types from the global ProgramXml and shortens the link
 * pauses. The seed functions build a configuration document and write it into a simulated device
 * through a pseudo-terminal runner. Both the station page and the writing read ProgramXml. Every
 * function here returns an empty string on success and an error text otherwise.
 */
#include "tests/uisupport/DeviceWorld.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <utility>

#include "app/MainForm.h"
#include "app/logic/rows/CatalogueChoices.h"
#include "app/pages/StationPage.h"
#include "exchange/DeviceSideHooks.h"
#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/Family4Sim.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/SourcePaths.h"
#include "tests/uisupport/WindowPages.h"

namespace zel::test {

namespace {

// A load failure returns the catalogue's own LastError text; a refusal by the window returns a
// fixed text instead.
std::string PrepareWorld(TMainForm& form, const std::string& cataloguePath) {
    auto catalogue = std::make_unique<TZelProgramXml>();
    if (!catalogue->LoadFromFile(cataloguePath)) return catalogue->LastError;
    if (!form.ReplaceCatalogue(std::move(catalogue))) return "catalogue refused";
    // The device types the window matches a configuration read from a device against.
    Pages(form).stationPage->FillDeviceTypes(zel::DeviceTypeChoices(*ProgramXml));
    ShortenLinkPauses();
    return {};
}

// Writes `seed` into `device` over a pseudo-terminal. Empty on success.
std::string WriteOverPty(zel::sim::SimPeer& device, TZelConfigXml& seed) {
    // The runner serves the device on a pseudo-terminal, and the seed connects to its slave side
    // as a serial link at 115200 baud; the cancel flag is never set here.
    auto runner = zel::sim::SimPeerRunner::OnPty(device);
    std::atomic<bool> cancel{false};
    std::string error;
    if (!seed.Connect(TZelInterface::kLinkSerial, runner->SlaveName(), 115200, "", &cancel) ||
        !seed.WriteConfigurationToDevice(ProgramXml)) {
        // A failure that left no error text still yields a non-empty result, so it is never taken
        // for success.
        error = seed.LastError.empty() ? "seeding failed" : seed.LastError;
    }
    // The interface is closed and the runner stopped on success and failure alike, before the
    // result is returned.
    seed.CloseInterface();
    runner->Stop();
    return error;
}

// Parameters at the defaults of `definitions`, groups with all their members.
std::unique_ptr<TZelParameters> DefaultParameters(const TZelDeviceParameters* definitions) {
    // A null result from FromDefinitions is passed straight back.
    auto parameters = TZelParameters::FromDefinitions(definitions);
    if (parameters == nullptr) return parameters;
    for (TZelParameter& parameter : parameters->Items()) {
        // Each parameter's definition is looked up by Id; a parameter with no matching definition
        // keeps the value FromDefinitions gave it.
        const auto* definition = static_cast<const TZelDeviceParameter*>(
            TZelXmlNode::FindById(definitions->Child.get(), parameter.Id));
        // A group keeps no value of its own; its members are filled by recursing into the group's
        // own definitions, so nested groups get their defaults at every depth.
        if (definition != nullptr && definition->Type == "group") {
            parameter.Value.clear();
            parameter.Parameters = DefaultParameters(definition->Parameters.get());
        }
    }
    return parameters;
}

}  // namespace

std::string PrepareFamily1World(TMainForm& form) {
    return PrepareWorld(form, zel::sim::FixturesDir() + "catalogue_family1.xml");
}

std::string PrepareFamily4World(TMainForm& form) {
    return PrepareWorld(form, zel::sim::FixturesDir() + "catalogue_family4.xml");
}

std::string PrepareShippedWorld(TMainForm& form) {
    return PrepareWorld(form, zel::sim::SourceDataDir() + "/zelprogrammer.xml");
}

void ShortenLinkPauses() {
    zel::DeviceSideHooks hooks = zel::GetDeviceSideHooks();
    // The earlier PrepareLink runs first, so these two settings win over it. Each call wraps the
    // hook again, but every layer ends with the same 0 ms settle time and 60 ms restart pause.
    hooks.PrepareLink = [prepare = hooks.PrepareLink](TZelInterface& link) {
        if (prepare) prepare(link);
        link.OpenSettleTime = std::chrono::milliseconds(0);
        link.RestartPause = std::chrono::milliseconds(60);
    };
    zel::SetDeviceSideHooks(hooks);
}

// Replaces the document's Name, Parameters and Sensors outright. With a null sdCard no "HARDWARE"
// group is added.
void FillFamily1Configuration(TZelConfigXml& doc, const char* sdCard) {
    doc.Name = "Riverside";
    doc.Parameters = std::make_unique<TZelParameters>();
    TZelParameter* system = doc.Parameters->Add(std::make_unique<TZelParameter>("SYSCFG", ""));
    system->Parameters = std::make_unique<TZelParameters>();
    for (const auto& [id, value] :
         {std::pair{"SYSID", "ST-01"}, std::pair{"TYPE", "River gauge"}, std::pair{"TZ", "-2"},
          std::pair{"NLR", "60"}, std::pair{"ALR", "0.5"}}) {
        system->Parameters->Add(std::make_unique<TZelParameter>(id, value));
    }
    if (sdCard != nullptr) {
        TZelParameter* hardware =
            doc.Parameters->Add(std::make_unique<TZelParameter>("HARDWARE", ""));
        hardware->Parameters = std::make_unique<TZelParameters>();
        hardware->Parameters->Add(std::make_unique<TZelParameter>("SDCARD", sdCard));
    }
    doc.Sensors = std::make_unique<TZelSensors>();
    auto sensor = std::make_unique<TZelSensor>();
    sensor->Id = "3";
    sensor->Driver = "10";
    sensor->NormalInterval = 60;
    sensor->AlarmInterval = 10;
    sensor->Outputs = std::make_unique<TZelInternalOutputs>();
    const struct {
        const char* id;
        const char* name;
        const char* code;
        int decimals;
    } outputs[] = {{"1", "Level", "LV", 2}, {"2", "Flow", "FL", 3}};
    for (const auto& made : outputs) {
        auto output = std::make_unique<TZelInternalOutput>();
        output->Id = made.id;
        output->Name = made.name;
        output->Code = made.code;
        output->Unit = "m";
        output->Decimals = made.decimals;
        sensor->Outputs->Add(std::move(output));
    }
    sensor->Inputs = std::make_unique<TZelSensorInputs>();
    const struct {
        const char* id;
        const char* terminal;
        const char* mode;
        float min;
        float max;
    } inputs[] = {{"1", "5", "2", -10, 30}, {"2", "0", "1", 0, 2.5F}};
    for (const auto& made : inputs) {
        auto input = std::make_unique<TZelSensorInput>();
        input->Id = made.id;
        input->TerminalType = "AIN1";
        input->Terminal = made.terminal;
        input->TerminalMode = made.mode;
        input->MinRange = made.min;
        input->MaxRange = made.max;
        sensor->Inputs->Add(std::move(input));
    }
    doc.Sensors->Add(std::move(sensor));
}

std::string SeedFamily1(zel::sim::Family1Sim& device, const std::string& deviceType, int major,
                        int minor, const char* sdCard) {
    TZelConfigXml seed;
    // The device type is set before any content, and a refusal returns its error with nothing
    // written.
    if (!seed.SetDeviceType(deviceType, major, minor)) return seed.LastError;
    FillFamily1Configuration(seed, sdCard);
    return WriteOverPty(device, seed);
}

std::string SeedFamily4(zel::sim::Family4Sim& device,
                        const std::vector<std::string>& sensorDrivers) {
    if (ProgramXml == nullptr) return "no catalogue";
    const TZelDeviceMask* mask = nullptr;
    // The first ZEL70 mask with major 2 wins, whatever its minor; with masks 2.1 then 2.0 listed,
    // 2.1 is taken.
    for (const TZelDeviceMask& candidate : ProgramXml->DeviceMaskItems())
        if (candidate.DeviceType == "ZEL70" && candidate.Major == 2 && mask == nullptr)
            mask = &candidate;
    // A mask without sensor drivers cannot make sensors, so it counts as missing.
    if (mask == nullptr || !mask->SensorDrivers) return "no ZEL70 2.x device mask";
    TZelConfigXml seed;
    if (!seed.SetDeviceType("ZEL70", 2, 0)) return seed.LastError;
    seed.Name = "Lake Station";
    seed.Parameters = DefaultParameters(mask->Parameters.get());
    int made = 0;
    // Names are resolved in order, the first driver of a name winning. An unknown name returns
    // before anything is written. Ids count up from 1, so {"A", "B"} gives sensors "1" and "2"; an
    // empty list leaves Sensors null.
    for (const std::string& name : sensorDrivers) {
        const TZelSensorDriver* driver = nullptr;
        for (const TZelSensorDriver& candidate : mask->SensorDrivers->Items())
            if (candidate.Name == name && driver == nullptr) driver = &candidate;
        if (driver == nullptr) return "no sensor driver named " + name;
        if (!seed.Sensors) seed.Sensors = std::make_unique<TZelSensors>();
        auto sensor = std::make_unique<TZelSensor>();
        sensor->Id = std::to_string(++made);
        sensor->CreateFromDriver(*driver);
        seed.Sensors->Add(std::move(sensor));
    }
    return WriteOverPty(device, seed);
}

}  // namespace zel::test
