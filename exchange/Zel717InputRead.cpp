// Reading the input channels of a family 2 device: each configured channel becomes an output
// of a sensor (channels of kinds "C" and "E" on one terminal share a sensor), with its alarm
// and its links to relays and to the modem.

#include <algorithm>
#include <memory>

#include "exchange/Zel717InputChannels.h"
#include "exchange/ZelConfig717.h"
#include "link/Zel717Interface.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInputDriver.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/Numbers.h"

namespace zel {

namespace {

using namespace input717;

// What "CHLO" and "CHTY" say about a channel.
struct ChannelPlace {
    // For kinds "C" and "E" this is the "CHLO" field 1 plus a line digit, "2" when "CHTY" field 1
    // is "2" and "1" otherwise; for other kinds it is "CHLO" fields 1 and 2 joined, so "5" and "3"
    // give "53".
    std::string Terminal;
    std::string OutputId;        // the sensor output's Id
    std::string TypeField;       // "CHTY" field 1 (empty for "P")
    std::string DeviceOutputId;  // "CHTY" field 2 (" " for none)
};

// Gives a fresh sibling Id: one past the largest Id found from `head` on, as decimal text.
std::string NewId(const TZelXmlNode* head) { return std::to_string(TZelXmlNode::MaxId(head) + 1); }

// Creates the link list on first use and numbers the new link among the links already there.
// Alarms, relays and the modem all attach a channel's reference this way.
TZelInternalInput& AppendLink(std::unique_ptr<TZelInternalInputs>& inputs, std::string reference) {
    if (!inputs) inputs = std::make_unique<TZelInternalInputs>();
    auto input = std::make_unique<TZelInternalInput>();
    input->Id = NewId(inputs->Child.get());
    input->Input = std::move(reference);
    return *inputs->Add(std::move(input));
}

// Builds a list with just this one parameter; it replaces whatever list the caller assigns it to.
std::unique_ptr<TZelParameters> OneParameter(std::string id, std::string value) {
    auto list = std::make_unique<TZelParameters>();
    list->Add(std::make_unique<TZelParameter>(std::move(id), std::move(value)));
    return list;
}

// The driver id of the channel; empty when a terminal that must be a number is not one.
std::string DriverIdOf(char kind, const ChannelPlace& place) {
    // Worked cases: kind "A" with terminal "105" gives "AM" and "53" gives "A"; kind "C" with
    // first part "6" (terminal "61") gives "CTTY" and "51" gives "CSSI"; kind "E" with type "3"
    // gives "E3", while types "1" and "2" give "E".
    switch (kind) {
        case 'A':
            if (!IsWholeNumber(place.Terminal)) return {};
            return ReadInt(place.Terminal) > 100 ? "AM" : "A";
        case 'C':
            if (!IsWholeNumber(place.Terminal)) return {};
            return ReadInt(place.Terminal) >= 60 ? "CTTY" : "CSSI";
        case 'E':
            return place.TypeField == "1" || place.TypeField == "2" ? "E" : "E" + place.TypeField;
        default:
            // Kinds "D" and "P" use their own letter as the driver id.
            return std::string(1, kind);
    }
}

// Holds the context, its exchange and its document for one kind. Each Read runs one channel's
// records in a fixed order and adds to the document. Sensors made by earlier Read calls are found
// again by SensorFor, so calls must share one reader.
class InputReader {
public:
    InputReader(ChannelContext717& context, char kind)
        : context_(context),
          exchange_(context.Exchange),
          document_(context.Document),
          kind_(kind) {}

    // One channel; false when a record failed or a field that must be a number is not one.
    bool Read(const std::string& code) {
        ChannelPlace place;
        bool used = true;
        // A cleared channel counts as success and adds nothing.
        if (!ReadPlace(code, place, used)) return false;
        if (!used) return true;
        const std::string driverId = DriverIdOf(kind_, place);
        if (driverId.empty()) return NotANumber(code, place.Terminal);
        // Mask is not null here, because ReadInputChannels717 returns before making a reader when
        // it is.
        const TZelSensorDriver* driver = context_.Mask->FindSensorDriver(driverId);
        const TZelInternalOutputDriver* outputDefinition =
            driver != nullptr ? driver->FindOutput(place.OutputId) : nullptr;
        if (outputDefinition == nullptr) return true;  // not a channel this program knows

        // Set only when SensorFor creates the sensor, so "CHIN" and "INSP" are read once per
        // sensor, by its first channel.
        bool made = false;
        TZelSensor& sensor = SensorFor(*driver, place, made);
        if (!sensor.Outputs) sensor.Outputs = std::make_unique<TZelInternalOutputs>();
        auto fresh = std::make_unique<TZelInternalOutput>();
        fresh->Id = place.OutputId;
        // Kind "P" runs no "CHTY", and a blank " " field means the device names no output.
        if (kind_ != 'P' && place.DeviceOutputId != kBlank) fresh->OutputId = place.DeviceOutputId;
        // The output is added before the modem check, so removing the sensor also drops it.
        TZelInternalOutput& output = *sensor.Outputs->Add(std::move(fresh));

        // On an "E" sensor whose first input is on port "12", "INMO" field 0 of "1" means the
        // modem holds the port. The whole sensor is then removed, including outputs added for
        // earlier channels on that terminal, and the channel still counts as read.
        if (kind_ == 'E' && FirstInput(sensor).Terminal == kModemPort) {
            if (!exchange_.Run("INMO", "", 1)) return false;
            if (exchange_.Field(0) == "1") {  // the modem has the port
                TZelXmlNode::RemoveById(sensor.Id, document_.Sensors->Child);
                return true;
            }
        }
        if (!exchange_.Run("CHTE", code, 4)) return false;
        // The name falls back to field 0, the channel's code, when field 1 is blank; a blank unit
        // becomes empty.
        output.Name = exchange_.Field(1) == kBlank ? exchange_.Field(0) : exchange_.Field(1);
        // The later records are addressed by this stored code, not by the `code` the channel was
        // asked with.
        output.Code = exchange_.Field(0);
        output.Unit = exchange_.Field(2) == kBlank ? std::string() : exchange_.Field(2);
        if (made && !ReadSensorRecords(sensor, output.Code, *driver, place)) return false;
        return ReadOutputRecords(sensor, output, *outputDefinition);
    }

private:
    // "CHLO" and "CHTY"; `used` false for a cleared channel.
    bool ReadPlace(const std::string& code, ChannelPlace& place, bool& used) {
        if (!exchange_.Run("CHLO", code, 3)) return false;
        const std::string first = exchange_.Field(1);
        const std::string second = exchange_.Field(2);
        // The write clears a channel with these parts.
        if (first == "0" && second == "0") {
            used = false;
            return true;
        }
        // Kind "P" has no "CHTY", so TypeField stays empty and DeviceOutputId is never set.
        if (kind_ != 'P') {
            if (!exchange_.Run("CHTY", code, 3)) return false;
            place.TypeField = exchange_.Field(1);
            place.DeviceOutputId = exchange_.Field(2);
        }
        if (kind_ == 'C' || kind_ == 'E') {
            place.Terminal = first + (place.TypeField == "2" ? "2" : "1");
            place.OutputId = second;
            if (kind_ == 'E') {
                if (!IsWholeNumber(first)) return NotANumber(code, first);
                // On an "E" channel whose first part is 1, the output id is the second part minus
                // 5, so "8" gives "3".
                if (ReadInt(first) == 1) place.OutputId = std::to_string(ReadInt(second, 6) - 5);
            }
        } else {
            // Each channel of the other kinds is output "1" of its own sensor.
            place.Terminal = first + second;
            place.OutputId = "1";
        }
        return true;
    }

    // Logs, then returns false, so a caller's `return NotANumber(...)` ends the read as a failure.
    bool NotANumber(const std::string& code, const std::string& text) {
        exchange_.Link().Log("Channel " + code + ": \"" + text + "\" is not a whole number");
        return false;
    }

    // Precondition: the sensor has at least one input. SensorFor gives every new sensor one, and
    // only matches sensors that have one.
    static TZelSensorInput& FirstInput(TZelSensor& sensor) { return *sensor.Inputs->First(); }

    // The sensor the channel belongs to: a "C" or "E" sensor of the same driver and terminal,
    // else a new one.
    TZelSensor& SensorFor(const TZelSensorDriver& driver, const ChannelPlace& place, bool& made) {
        if (!document_.Sensors) document_.Sensors = std::make_unique<TZelSensors>();
        // Only "C" and "E" channels share sensors, matched by driver and by the terminal of the
        // sensor's first input; kinds "A", "D" and "P" always get a new sensor.
        if (kind_ == 'C' || kind_ == 'E') {
            for (TZelSensor& sensor : document_.Sensors->Items()) {
                const TZelSensorInput* input = sensor.Inputs ? sensor.Inputs->First() : nullptr;
                if (sensor.Driver == driver.Id && input != nullptr &&
                    input->Terminal == place.Terminal)
                    return sensor;
            }
        }
        made = true;
        auto sensor = std::make_unique<TZelSensor>();
        sensor->Id = NewId(document_.Sensors->Child.get());
        sensor->Driver = driver.Id;
        auto input = std::make_unique<TZelSensorInput>();
        // When the driver defines no input, the input keeps its default Id and TerminalType.
        if (const TZelSensorInputDriver* definition = driver.FirstInput()) {
            input->Id = definition->Id;
            input->TerminalType = definition->TerminalType;
        }
        // For "A" and "D", the "CHTY" field 1 is kept as the input's TerminalMode.
        if (kind_ == 'A' || kind_ == 'D') input->TerminalMode = place.TypeField;
        input->Terminal = place.Terminal;
        sensor->Inputs = std::make_unique<TZelSensorInputs>();
        sensor->Inputs->Add(std::move(input));
        return *document_.Sensors->Add(std::move(sensor));
    }

    // "CHIN" (and "INSP" for the serial kinds), once per sensor.
    bool ReadSensorRecords(TZelSensor& sensor, const std::string& code,
                           const TZelSensorDriver& driver, const ChannelPlace& place) {
        if (!exchange_.Run("CHIN", code, 3)) return false;
        // The normal interval comes from field 2 and is never below 1, so "0" gives 1.
        sensor.NormalInterval = static_cast<float>(std::max(ReadInt(exchange_.Field(2), 60), 1));
        sensor.AlarmInterval = 0;
        // The warm-up time from field 1 is kept only when the driver defines "WARM_UP".
        if (FindListItem<TZelDeviceParameters>(driver.Parameters.get(), "WARM_UP") != nullptr)
            sensor.Parameters = OneParameter("WARM_UP", ParameterValueOf(exchange_.Field(1)));
        if (kind_ != 'C' && kind_ != 'E') return true;
        const std::string& terminal = place.Terminal;
        // Splits off the line digit with a comma, so "61" gives "6,1". A "C" or "E" terminal
        // always ends with that digit, so back() has a character.
        const std::string port = terminal.substr(0, terminal.size() - 1) + "," + terminal.back();
        if (!exchange_.Run("INSP", port, 3)) return false;
        // The baud rate is kept only when the catalogue names it.
        if (std::string rate = BaudRateIdNamed717(context_.Catalogue, exchange_.Field(2));
            !rate.empty())
            FirstInput(sensor).BaudRate = std::move(rate);
        return true;
    }

    bool ReadOutputRecords(TZelSensor& sensor, TZelInternalOutput& output,
                           const TZelInternalOutputDriver& definition) {
        const std::string& code = output.Code;
        // When the definition has "COEFF_1", all five coefficients are read, from "CHCO" fields 1
        // to 5.
        if (FindListItem<TZelDeviceParameters>(definition.Parameters.get(), "COEFF_1")) {
            if (!exchange_.Run("CHCO", code, 6)) return false;
            output.Parameters = std::make_unique<TZelParameters>();
            for (int i = 1; i <= 5; ++i) {
                output.Parameters->Add(std::make_unique<TZelParameter>(
                    "COEFF_" + std::to_string(i), ParameterValueOf(exchange_.Field(i))));
            }
        }
        if (!exchange_.Run("CHEX", code, 3)) return false;
        output.LowBoundary = static_cast<float>(ReadLeadingReal(exchange_.Field(1)));
        output.HighBoundary = static_cast<float>(ReadLeadingReal(exchange_.Field(2)));

        // Needs the output's Id already set, because the reference names both the sensor and the
        // output.
        const std::string reference = Reference(sensor, output);
        if (!exchange_.Run("ALAC", code, 2)) return false;
        TZelAlarm* alarm = nullptr;
        // A mode of zero or below means the channel has no alarm; a positive mode is mapped
        // through AlarmModesFromDevice.
        if (const int mode = ReadInt(exchange_.Field(1)); mode > 0)
            alarm = &AppendAlarm(mode, reference);

        if (!exchange_.Run("CHSC", code, 6)) return false;
        output.Decimals = ReadInt(exchange_.Field(3));
        if (alarm != nullptr) {
            // Both low limits take field 4 and both high limits take field 5.
            alarm->LowLowLimit = alarm->LowLimit = Real(4);
            alarm->HighLimit = alarm->HighHighLimit = Real(5);
        }
        if (kind_ == 'A') {
            TZelSensorInput& input = FirstInput(sensor);
            input.MinRange = Real(2);
            // The range is field 1 minus field 2, so "20" and "4" give 16.
            input.MaxRange = static_cast<float>(ReadLeadingReal(exchange_.Field(1)) -
                                                ReadLeadingReal(exchange_.Field(2)));
            input.InitialValue = 0;
            input.AutoCalibration = false;
        }

        if (!exchange_.Run("CHRE", code, 9)) return false;
        // Letters P, Q, R and S take their relay masks from fields 2, 4, 6 and 8.
        for (std::size_t i = 0; i < kRelayLetters.size(); ++i)
            LinkRelays(kRelayLetters[i], ReadInt(exchange_.Field(2 * i + 2)), reference);

        // Without a modem, "CHTR" is not run at all.
        if (context_.Modem == nullptr) return true;
        if (!exchange_.Run("CHTR", code, 4)) return false;
        if (ReadInt(exchange_.Field(3)) > 0 && exchange_.Field(2) == "S") {
            TZelActuator& modem = *context_.Modem;
            // Only the first linked channel sets "TRANSMISSION_TIME"; later channels keep that
            // value.
            if (!modem.Inputs || modem.Inputs->First() == nullptr) {
                modem.Inputs = std::make_unique<TZelInternalInputs>();
                modem.Parameters =
                    OneParameter("TRANSMISSION_TIME", ParameterValueOf(exchange_.Field(3)));
            }
            AppendLink(modem.Inputs, reference);
            // A non-blank field 1 replaces the output id taken from "CHTY".
            if (exchange_.Field(1) != kBlank) output.OutputId = exchange_.Field(1);
        }
        return true;
    }

    float Real(std::size_t field) const {
        return static_cast<float>(ReadLeadingReal(exchange_.Field(field)));
    }

    // Every alarm gets driver "1", a hysteresis of 1 and no delay; the limits are filled later
    // from "CHSC".
    TZelAlarm& AppendAlarm(int mode, const std::string& reference) {
        if (!document_.Alarms) document_.Alarms = std::make_unique<TZelAlarms>();
        auto alarm = std::make_unique<TZelAlarm>();
        alarm->Id = NewId(document_.Alarms->Child.get());
        alarm->Driver = "1";
        alarm->Hysteresis = 1.0F;
        alarm->AlarmDelay = 0;
        alarm->AlarmModes = AlarmModesFromDevice(mode);
        AppendLink(alarm->Inputs, reference);  // the alarm's only input: "1"
        return *document_.Alarms->Add(std::move(alarm));
    }

    // One relay actuator per set bit of the low byte, when the device mask knows it.
    void LinkRelays(char letter, int mask, const std::string& reference) {
        // Only bits 1 to 128 are checked. For letter "P", a mask of 5 gives drivers "P1" and "P4".
        for (int bit = 1; bit <= 128; bit <<= 1) {
            if ((mask & bit) == 0) continue;
            const std::string driver = letter + std::to_string(bit);
            if (context_.Mask->FindActuatorDriver(driver) == nullptr) continue;
            if (!document_.Actuators) document_.Actuators = std::make_unique<TZelActuators>();
            TZelActuator* relay = nullptr;
            // One actuator per driver is reused, so every channel linked to that relay adds an
            // input to it.
            for (TZelActuator& actuator : document_.Actuators->Items()) {
                if (actuator.Driver == driver) {
                    relay = &actuator;
                    break;
                }
            }
            if (relay == nullptr) {
                auto fresh = std::make_unique<TZelActuator>();
                fresh->Id = NewId(document_.Actuators->Child.get());
                fresh->Driver = driver;
                relay = document_.Actuators->Add(std::move(fresh));
            }
            AppendLink(relay->Inputs, reference);
        }
    }

    // These are references, so the context and its document must outlive the reader.
    ChannelContext717& context_;
    RecordExchange717& exchange_;
    TZelConfigXml& document_;
    char kind_;
};

}  // namespace

bool ReadInputChannels717(ChannelContext717& context, const std::string& kind, int count) {
    // A kind that is not a single letter from "A", "C", "D", "E" or "P", or a missing mask, reads
    // nothing and counts as success.
    if (kind.size() != 1 || !IsInputKind717(kind) || context.Mask == nullptr) return true;
    InputReader reader(context, kind[0]);
    // Channels are asked as "<kind><n>", from 1 to count. The first failure stops the walk, and
    // anything already added stays in the document.
    for (int n = 1; n <= count; ++n)
        if (!reader.Read(kind + std::to_string(n))) return false;
    return true;
}

}  // namespace zel
