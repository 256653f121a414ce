// Writing the input channels of a family 2 device (inventory kinds "A", "C", "D", "E", "P")
// from the document's sensor outputs, the checks the write makes before anything is sent,
// and the forms both directions share.

#include "exchange/Zel717InputChannels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "exchange/ZelConfig717.h"
#include "link/Zel717Interface.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarm.h"
#include "model/ZelAlarms.h"
#include "model/ZelBaudRate.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace zel {

namespace input717 {

namespace {

// Device alarm bit -> AlarmModes bit.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 8> kAlarmBits = {{
    {1, kAlarmLowLow},
    {2, kAlarmHighHigh},
    {4, kAlarmBoundary},
    {8, kAlarmDigital},
    {16, kAlarmFast},
    {32, kAlarmSms},
    {64, kAlarmEventLog},
    {128, kAlarmEventLogQ},
}};

}  // namespace

// Builds the string that alarms and actuators use in their inputs to link to a channel, for
// example "sensor.3.2" for sensor 3, output 2.
std::string Reference(const TZelSensor& sensor, const TZelInternalOutput& output) {
    return "sensor." + sensor.Id + "." + output.Id;
}

// Each device bit set in the input sets its document flag, and bits not in the table are dropped:
// 5 gives kAlarmLowLow | kAlarmBoundary.
std::int32_t AlarmModesFromDevice(std::int32_t deviceBits) {
    std::int32_t modes = 0;
    for (const auto& [device, document] : kAlarmBits)
        if ((deviceBits & device) != 0) modes |= document;
    return modes;
}

// The reverse of AlarmModesFromDevice, so flags outside the table send no bit.
std::int32_t AlarmModesToDevice(std::int32_t alarmModes) {
    std::int32_t bits = 0;
    for (const auto& [device, document] : kAlarmBits)
        if ((alarmModes & document) != 0) bits |= device;
    return bits;
}

// Compares two readings of the text that differ only in their second argument, so it is true only
// when that argument does not change the result.
bool IsWholeNumber(std::string_view text) { return ReadInt(text, 0) == ReadInt(text, -1); }

std::string ParameterValueOf(std::string_view field) { return FormatValue(ReadLeadingReal(field)); }

// The fallback is formatted when the value does not parse.
std::string DeviceNumber(const std::string& value, double fallback) {
    return FormatFixed6(ReadValue(value).value_or(fallback));
}

std::string TruncatedText(double value) {
    if (!std::isfinite(value)) return "0";
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return std::to_string(static_cast<std::int32_t>(std::clamp(std::trunc(value), kLow, kHigh)));
}

std::pair<std::string, std::string> CutChannelTerminal(char kind, std::string_view terminal) {
    // For serial kinds "C" and "E", the last character is the second part, so "123" gives {"12",
    // "3"}; other kinds, and an empty terminal, use CutTerminal717.
    if ((kind != 'C' && kind != 'E') || terminal.empty()) return CutTerminal717(terminal);
    return {std::string(terminal.substr(0, terminal.size() - 1)),
            std::string(terminal.substr(terminal.size() - 1))};
}

}  // namespace input717

namespace {

using namespace input717;

// Refusal key for a channel whose sensor has no first input or has an empty terminal.
constexpr std::string_view kNoTerminalKey = "INPUT_CHANNEL_WITHOUT_TERMINAL";

// Points into the document, so it is valid only while the document's sensors are unchanged.
struct Channel {
    const TZelSensor* Sensor;
    const TZelInternalOutput* Output;
};

// The outputs that may be channels of `kind`: those of the sensors whose driver holds the
// kind's letter, in list order; `count` of them have a code holding it.
std::vector<Channel> CandidatesOf(const TZelConfigXml& document, char kind, int& count) {
    std::vector<Channel> channels;
    count = 0;
    if (!document.Sensors) return channels;
    for (const TZelSensor& sensor : document.Sensors->Items()) {
        // The driver test is a search for the letter anywhere in the driver id.
        if (sensor.Driver.find(kind) == std::string::npos || !sensor.Outputs) continue;
        for (const TZelInternalOutput& output : sensor.Outputs->Items()) {
            channels.push_back({&sensor, &output});
            // Every output of a matching sensor is a candidate, but only codes holding the letter
            // are counted, so count is the number of channels to write.
            if (output.Code.find(kind) != std::string::npos) ++count;
        }
    }
    return channels;
}

const Channel* FindChannel(const std::vector<Channel>& channels, const std::string& code) {
    for (const Channel& channel : channels)
        if (channel.Output->Code == code) return &channel;
    return nullptr;
}

const TZelSensorInput* FirstInput(const TZelSensor& sensor) {
    return sensor.Inputs ? sensor.Inputs->First() : nullptr;
}

bool LinksTo(const std::unique_ptr<TZelInternalInputs>& inputs, const std::string& reference) {
    if (!inputs) return false;
    for (const TZelInternalInput& input : inputs->Items())
        if (input.Input == reference) return true;
    return false;
}

// What the write sends of one channel, record by record.
class ChannelWriter {
public:
    ChannelWriter(ChannelContext717& context, char kind)
        : context_(context), exchange_(context.Exchange), kind_(kind) {}

    bool Write(const Channel& channel) {
        const TZelSensor& sensor = *channel.Sensor;
        const TZelInternalOutput& output = *channel.Output;
        const TZelSensorInput* firstInput = FirstInput(sensor);
        if (firstInput == nullptr) return false;  // the pre-flight refuses such a document
        const TZelSensorInput& input = *firstInput;
        const std::string& code = output.Code;
        const std::string reference = Reference(sensor, output);
        // "C" and "E" are the serial kinds; their terminal gives a port and a line instead of two
        // terminal parts.
        const bool serial = kind_ == 'C' || kind_ == 'E';

        auto [first, second] = CutChannelTerminal(kind_, input.Terminal);
        std::string line;
        if (serial) {
            // For serial channels, the second "CHLO" field becomes the output's id, and the
            // cut-off part is kept as the line.
            line = second;
            second = output.Id;
            // On port "1" of kind "E", the output id is raised by 5: id "2" gives "7", and an
            // unreadable id counts as 1 and gives "6".
            if (kind_ == 'E' && first == "1") second = std::to_string(ReadInt(output.Id, 1) + 5);
        }
        if (!Run("CHLO", code + "," + first + "," + second, 3)) return false;

        // An output without an id sends kBlank, both in "CHTY" and in the modem's "CHTR".
        const std::string outputId =
            output.OutputId.empty() ? std::string(kBlank) : output.OutputId;
        // Kind "P" sends no "CHTY" record.
        if (kind_ != 'P') {
            std::string type = serial ? line : input.TerminalMode;
            // A serial sensor whose driver number after its first character is above 2 sends that
            // number as the type: driver "C5" sends "5".
            if (serial && !sensor.Driver.empty() && ReadInt(sensor.Driver.substr(1)) > 2)
                type = sensor.Driver.substr(1);
            if (!Run("CHTY", code + "," + type + "," + Quoted(outputId), 3)) return false;
        }

        const TZelParameter* warmUp = FindParameter717(sensor.Parameters.get(), "WARM_UP");
        // Without a "WARM_UP" parameter, the warm-up sent is "0".
        const std::string warm = warmUp ? DeviceNumber(warmUp->Value, 0) : "0";
        if (!Run("CHIN", code + "," + warm + "," + TruncatedText(sensor.NormalInterval), 3) ||
            !Run("CHTE", code + "," + Quoted(output.Name) + "," + Quoted(output.Unit) + ",\"\"", 4))
            return false;

        // Coefficients are sent only when COEFF_1 exists; each missing one is "0" except COEFF_4,
        // which is "1", so only COEFF_1 gives "code,<c1>,0,0,1,0".
        if (FindParameter717(output.Parameters.get(), "COEFF_1") != nullptr) {
            std::string coefficients = code;
            for (int n = 1; n <= 5; ++n) {
                const TZelParameter* coefficient =
                    FindParameter717(output.Parameters.get(), "COEFF_" + std::to_string(n));
                const bool one = n == 4;
                coefficients +=
                    "," + (coefficient ? DeviceNumber(coefficient->Value, one ? 1.0 : 0.0)
                                       : std::string(one ? "1" : "0"));
            }
            if (!Run("CHCO", coefficients, 6)) return false;
        }
        if (!Run("CHEX",
                 code + "," + FormatFixed6(output.LowBoundary) + "," +
                     FormatFixed6(output.HighBoundary),
                 3))
            return false;

        const TZelAlarm* alarm = AlarmOf(reference);
        // Defaults used when no alarm links to the channel: -0.01 to 1.01 for kind "D", -99999 to
        // 99999 otherwise.
        std::string low = kind_ == 'D' ? "-0.01" : "-99999";
        std::string high = kind_ == 'D' ? "1.01" : "99999";
        if (alarm != nullptr) {
            low = FormatFixed6(alarm->LowLowLimit);
            high = FormatFixed6(alarm->HighHighLimit);
        }
        // No alarm sends mode 0, so no alarm bit is set on the device.
        const std::int32_t mode = alarm ? AlarmModesToDevice(alarm->AlarmModes) : 0;
        if (!Run("ALAC", code + "," + std::to_string(mode), 2)) return false;
        std::string scale = "1,0";
        if (kind_ == 'A') {
            // For analogue channels, the first scale value is MaxRange + MinRange and the second
            // is MinRange: a range of 4 to 20 sends 24 and 4.
            scale = FormatFixed6(static_cast<double>(input.MaxRange) + input.MinRange) + "," +
                    FormatFixed6(input.MinRange);
        }
        // Scale (two fields), decimals, low limit and high limit follow the code, six fields in
        // all.
        if (!Run(
                "CHSC",
                code + "," + scale + "," + std::to_string(output.Decimals) + "," + low + "," + high,
                6))
            return false;

        if (serial) {
            // Each serial channel also sets its port line's baud rate, but only when its id names
            // a catalogue entry.
            if (const TZelBaudRate* rate = BaudRateWithId717(context_.Catalogue, input.BaudRate);
                rate != nullptr && !Run("INSP", first + "," + line + "," + rate->Name, 3))
                return false;
        }
        const std::array<std::int32_t, 4> masks = RelayMasks(reference);
        // One "CHRE" record per relay letter, in the order of kRelayLetters, each with the mask
        // for that letter.
        for (std::size_t n = 0; n < kRelayLetters.size(); ++n) {
            if (!Run("CHRE", code + "," + kRelayLetters[n] + "," + std::to_string(masks[n]), 9))
                return false;
        }
        const TZelActuator* modem = context_.Modem;
        // A channel the modem links to is sent with its output id and the modem's transmission
        // time; every other channel is sent with a blank id and time 0.
        if (modem != nullptr && LinksTo(modem->Inputs, reference))
            return Run(
                "CHTR",
                code + "," + outputId + ",S," + DeviceNumberText717(context_.TransmissionTime), 4);
        return Run("CHTR", code + ",\" \",S,0", 4);
    }

private:
    // A failed record fails the channel, and with it the whole write.
    bool Run(std::string_view command, const std::string& arguments, int fields) {
        return exchange_.Run(command, arguments, fields);
    }

    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

    // The channel's alarm: the first of the document whose first input names it.
    const TZelAlarm* AlarmOf(const std::string& reference) const {
        if (!context_.Document.Alarms) return nullptr;
        for (const TZelAlarm& alarm : context_.Document.Alarms->Items()) {
            // Only each alarm's first input is looked at.
            const TZelInternalInput* input = alarm.Inputs ? alarm.Inputs->First() : nullptr;
            if (input != nullptr && input->Input == reference) return &alarm;
        }
        return nullptr;
    }

    // The "P", "Q", "R", "S" masks: every actuator linked to the channel adds its driver's
    // number to the mask of the first relay letter the driver holds.
    std::array<std::int32_t, 4> RelayMasks(const std::string& reference) const {
        std::array<std::int32_t, 4> masks{};
        if (!context_.Document.Actuators) return masks;
        for (const TZelActuator& actuator : context_.Document.Actuators->Items()) {
            if (!LinksTo(actuator.Inputs, reference)) continue;
            // The first relay letter found anywhere in the driver picks the mask.
            const std::size_t letter = actuator.Driver.find_first_of(kRelayLetters);
            if (letter == std::string::npos) continue;
            const char relay = actuator.Driver[letter];
            // Masks are OR-ed, so actuators "P1" and "P4" linked to one channel give a "P" mask of
            // 5.
            masks[kRelayLetters.find(relay)] |=
                ReadInt(std::string_view(actuator.Driver).substr(1));
        }
        return masks;
    }

    ChannelContext717& context_;
    RecordExchange717& exchange_;
    char kind_;
};

}  // namespace

bool WriteInputChannels717(ChannelContext717& context, const std::string& kind, int count) {
    // Anything other than a single input-kind letter is passed over as a success.
    if (kind.size() != 1 || !IsInputKind717(kind)) return true;
    int configured = 0;
    const std::vector<Channel> channels = CandidatesOf(context.Document, kind[0], configured);
    // Cleared from the top down; a device that refuses a clearing keeps that channel.
    for (int n = count; n > configured; --n)
        context.Exchange.Run("CHLO", kind + std::to_string(n) + ",0,0", 3, true);
    // Channels are written in code order, 1 to configured, and each code must exist.
    ChannelWriter writer(context, kind[0]);
    for (int n = 1; n <= configured; ++n) {
        const Channel* channel = FindChannel(channels, kind + std::to_string(n));
        if (channel == nullptr) {
            // A gap stops the write: outputs "A1" and "A3" count 2, so "A2" is looked for and not
            // found.
            context.Document.LastError = Text("CODE_NBRS_NOT_IN_SEQUENCE");
            return false;
        }
        if (!writer.Write(*channel)) return false;
    }
    return true;
}

// Checks done before anything is sent; the first channel problem returns its refusal text at once.
std::string CheckInputChannels717(const TZelConfigXml& document, const TZelDeviceMask* mask) {
    ValueCheck717 values;
    // The input kinds are checked in a fixed order, regardless of the inventory.
    for (const char kind : std::string_view("ACDEP")) {
        int configured = 0;
        const std::vector<Channel> channels = CandidatesOf(document, kind, configured);
        for (int n = 1; n <= configured; ++n) {
            const std::string code = kind + std::to_string(n);
            const Channel* channel = FindChannel(channels, code);
            if (channel == nullptr) return Text("CODE_NBRS_NOT_IN_SEQUENCE");
            const TZelSensorInput* input = FirstInput(*channel->Sensor);
            // The refusal names the channel code on a second line.
            if (input == nullptr || input->Terminal.empty())
                return Text(kNoTerminalKey) + "\n" + code;
            const TZelInternalOutput& output = *channel->Output;
            // Values are keyed by the record and field they would fill in the write.
            values.Check(input->Terminal, {"CHLO", code, 1});
            values.Check(input->TerminalMode, {"CHTY", code, 1});
            values.Check(output.OutputId, {"CHTY", code, 2});
            values.Check(output.Name, {"CHTE", code, 1});
            values.Check(output.Unit, {"CHTE", code, 2});
        }
    }
    const TZelActuator* modem = ModemActuator717(document);
    const TZelParameter* time =
        modem != nullptr ? FindParameter717(modem->Parameters.get(), "TRANSMISSION_TIME") : nullptr;
    if (time != nullptr) {
        // It goes to every channel the modem sends: named as the modem's own.
        const TZelActuatorDriver* driver =
            mask != nullptr ? mask->FindActuatorDriver(modem->Driver) : nullptr;
        // The time is checked once, as field 3 of "CHTR", labelled with the modem driver's name,
        // or an empty name when the mask is missing or lacks that driver.
        values.Check(DeviceNumberText717(time->Value),
                     {"CHTR", driver != nullptr ? driver->Name : std::string(), 3});
    }
    return values.Refusal(mask);
}

}  // namespace zel
