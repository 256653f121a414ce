// The alarm and ID-settings dialogs of one tag, each on a family 1, a family 2 and a family 4
// configuration (their boxes, rates and fields differ by family). Each works on a document of
// its own, made current while the dialog is built, so the walk's configuration stays as it is.

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "dialogs/AlarmForm.h"
#include "dialogs/IDSettingsForm.h"
#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelAlarm.h"
#include "model/ZelAlarms.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "tests/sim/SourcePaths.h"
#include "tools/zelshots/ShotRegistry.h"
#include "ui/logic/MainGlobals.h"

namespace zel::shots {

namespace {

// Makes a document and its device mask current until the scope ends.
class CurrentFor {
public:
    explicit CurrentFor(TZelConfigXml& document) : document_(ConfigXml), mask_(CurrentDeviceType) {
        const TZelDeviceType* type = ProgramXml->FindDeviceType(document.DeviceType);
        CurrentDeviceType = type != nullptr ? ProgramXml->DeviceMaskFor(*type) : nullptr;
        if (CurrentDeviceType == nullptr) throw std::runtime_error("no device mask for a tag shot");
        ConfigXml = &document;
    }
    ~CurrentFor() {
        ConfigXml = document_;
        CurrentDeviceType = mask_;
    }
    CurrentFor(const CurrentFor&) = delete;
    CurrentFor& operator=(const CurrentFor&) = delete;

private:
    TZelConfigXml* document_;
    TZelDeviceMask* mask_;
};

struct TagSetup {
    const char* DeviceType;
    int Major;
    const char* Unit;
    float Normal;
    float Alarm;
};

// An analog sensor "1" measuring one tag, with an alarm on it that logs and pulses at
// high-high; family 4 also drives its module power as alarm output.
std::unique_ptr<TZelConfigXml> AnalogStation(const TagSetup& setup) {
    auto document = std::make_unique<TZelConfigXml>();
    document->SetDeviceType(setup.DeviceType, setup.Major, 0);
    document->Name = "Lake station";
    if (document->DeviceFamily == kFamily070) {
        document->Parameters = std::make_unique<TZelParameters>();
        auto group = std::make_unique<TZelParameter>("SYSCFG", "");
        group->Parameters = std::make_unique<TZelParameters>();
        group->Parameters->Add(
            std::make_unique<TZelParameter>("USE_MODULE_POWER_AS_ALARM_OUTPUT", "1"));
        document->Parameters->Add(std::move(group));
    }
    document->Sensors = std::make_unique<TZelSensors>();
    auto sensor = std::make_unique<TZelSensor>();
    sensor->Id = "1";
    sensor->Driver = "ANALOG";
    sensor->Name = "Analog sensor";
    sensor->NormalInterval = setup.Normal;
    sensor->AlarmInterval = setup.Alarm;
    sensor->Inputs = std::make_unique<TZelSensorInputs>();
    auto input = std::make_unique<TZelSensorInput>();
    input->Id = "1";
    input->TerminalType = "AI";
    input->Terminal = "AI1";
    sensor->Inputs->Add(std::move(input));
    sensor->Outputs = std::make_unique<TZelInternalOutputs>();
    auto output = std::make_unique<TZelInternalOutput>();
    output->Id = "1";
    output->Name = "Lake level";
    output->Code = "LL";
    output->Unit = setup.Unit;
    output->OutputId = "1";
    output->Decimals = 2;
    output->Factor = 0.5F;
    output->Offset = 10;
    sensor->Outputs->Add(std::move(output));
    document->Sensors->Add(std::move(sensor));

    document->Alarms = std::make_unique<TZelAlarms>();
    auto alarm = std::make_unique<TZelAlarm>();
    alarm->Id = "1";
    alarm->Driver = "LIMIT";
    alarm->LowLowLimit = 20;
    alarm->LowLimit = 40;
    alarm->HighLimit = 180;
    alarm->HighHighLimit = 200;
    alarm->Hysteresis = 2;
    alarm->AlarmDelay = 3;
    alarm->AlarmModes = kAlarmEventLog | kAlarmHigh | kAlarmHighHigh;
    alarm->Inputs = std::make_unique<TZelInternalInputs>();
    auto watched = std::make_unique<TZelInternalInput>();
    watched->Id = "1";
    watched->Input = "sensor.1.1";
    alarm->Inputs->Add(std::move(watched));
    document->Alarms->Add(std::move(alarm));
    return document;
}

TZelConfigXml& Family1() {
    static const std::unique_ptr<TZelConfigXml> document =
        AnalogStation({"ZEL93II", 3, "cm", 900, 30});
    return *document;
}

TZelConfigXml& Family4() {
    static const std::unique_ptr<TZelConfigXml> document =
        AnalogStation({"ZEL70", 2, "cm", 600, 60});
    return *document;
}

// A copy of the walk's ZEL717 configuration: its analog sensor's "Level".
TZelConfigXml& Family2() {
    static const std::unique_ptr<TZelConfigXml> document = [] {
        auto loaded = std::make_unique<TZelConfigXml>();
        if (!loaded->LoadFromFile(zel::sim::SourceFixturesDir() + "/config_full.xml"))
            throw std::runtime_error("tag shots: " + loaded->LastError);
        return loaded;
    }();
    return *document;
}

// The dialog on the first output of the document's first sensor; SMS alarms allowed.
template <class Form>
QWidget* ShowTag(Context& c, TZelConfigXml& document) {
    CurrentFor current(document);
    TZelSensor& sensor = *document.Sensors->First();
    TZelInternalOutput& output = *sensor.Outputs->First();
    if constexpr (std::is_same_v<Form, TAlarmForm>)
        return c.Keep(std::make_unique<TAlarmForm>(
            &c.Form, c.App.AllSeams(), DialogContext(document), output.Name, true, sensor, output,
            zel::AlarmConditions{LoggingAvailable, true}));
    else
        return c.Keep(std::make_unique<TIDSettingsForm>(&c.Form, c.App.AllSeams(),
                                                        DialogContext(document), output.Name, true,
                                                        sensor, output, LoggingAvailable));
}

const Register kAlarm1(885, "alarm-family1",
                       [](Context& c) { return ShowTag<TAlarmForm>(c, Family1()); });
const Register kAlarm2(887, "alarm-family2",
                       [](Context& c) { return ShowTag<TAlarmForm>(c, Family2()); });
const Register kAlarm4(889, "alarm-family4",
                       [](Context& c) { return ShowTag<TAlarmForm>(c, Family4()); });
const Register kIdSettings1(895, "id-settings-family1",
                            [](Context& c) { return ShowTag<TIDSettingsForm>(c, Family1()); });
const Register kIdSettings2(896, "id-settings-family2",
                            [](Context& c) { return ShowTag<TIDSettingsForm>(c, Family2()); });
// The ZEL-717 ID settings after `typed` was put into the field `name` as a paste puts it:
// refused, with the reason under the field, in the room kept for it.
QWidget* IdSettings2Refusing(Context& c, const char* name, const QString& typed) {
    QWidget* dialog = ShowTag<TIDSettingsForm>(c, Family2());
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
    if (edit == nullptr)
        throw std::runtime_error(std::string("ID-settings dialog without ") + name);
    edit->end(false);
    edit->insert(typed);
    return dialog;
}
const Register kIdSettings2Refusal(898, "id-settings-family2-refusal", [](Context& c) {
    return IdSettings2Refusing(c, "TagNameEdit", QStringLiteral(" > 5 m"));
});
// The longest reason, a control character's, under the code and the unit.
const Register kIdSettings2UnitRefusal(899, "id-settings-family2-unit-refusal", [](Context& c) {
    return IdSettings2Refusing(c, "UnitEdit", QStringLiteral("\t"));
});
const Register kIdSettings4(897, "id-settings-family4",
                            [](Context& c) { return ShowTag<TIDSettingsForm>(c, Family4()); });

}  // namespace

}  // namespace zel::shots
