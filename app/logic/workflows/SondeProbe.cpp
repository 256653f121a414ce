/*
 * Probes a sonde behind a substation's pass-through and turns its answer into sensor outputs.
 * ReadSondeParameters picks the dialect from the connected and configured device types. It runs
 * MenuDialogue or CommandDialogue over a SondeChannel and parses the collected text with
 * ParseMenuAnswer or ParseCommandAnswer. It then builds outputs with MenuOutputs or CommandOutputs
 * and hands them to ReplaceSensorOutputs. Both dialogues wait through Pause, which slices each
 * wait on the clock while pumping and checking the cancel hook, and both close the channel before
 * returning. ProbePassThrough supplies the settings the caller opens the pass-through with
 * beforehand.
 */
#include "app/logic/workflows/SondeProbe.h"

#include <algorithm>
#include <climits>
#include <set>

#include "model/FamilyTraits.h"
#include "model/ZelBaudRate.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInputs.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "ui/logic/ValueRemoval.h"

namespace zel {

namespace {

constexpr std::string_view kFailedKey = "GET_SENSOR_PARAMETERS_FAILED";
constexpr std::string_view kMenuMarker = "-(*)";
// The longest single sleep in Pause, so pumping and cancel checks happen at least every 20 ms of
// clock time.
constexpr Millis kPauseSlice{20};

}  // namespace

void DocumentSondeChannel::Write(std::string_view bytes) {
    document_.TerminalWrite(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                            static_cast<int>(bytes.size()));
}

int DocumentSondeChannel::Read(std::uint8_t* buffer, int capacity) {
    return document_.TerminalRead(buffer, capacity);
}

void DocumentSondeChannel::Close() { document_.CloseInternalCom(); }

SondeDialect SondeDialectOf(std::string_view connectedType, std::string_view configType,
                            std::string_view driverId) {
    // The menu test comes first and wins when both dialects would fit.
    if (ReadsSondeByMenu(connectedType, driverId)) return SondeDialect::Menu;
    if (ReadsSondeByCommands(configType, driverId)) return SondeDialect::Command;
    return SondeDialect::None;
}

std::vector<SondeParameter> ParseMenuAnswer(std::string_view answer) {
    std::vector<SondeParameter> parameters;
    // Keys run in character order, so ':' to '@' fall between '9' and 'A'. Only the first
    // occurrence of each key's marker counts, and the result follows key order, not the position
    // in the answer.
    for (char key = '1'; key <= 'Z'; ++key) {
        const std::string marker = std::string(1, key) + std::string(kMenuMarker);
        const std::size_t found = answer.find(marker);
        if (found == std::string_view::npos) continue;
        // "<key>-(*)<name> <unit> ": the fields end at a space, and the entry at its line end.
        std::string_view entry = answer.substr(found + marker.size());
        // "3-(*)Temp degC\r\n" gives the name "Temp" and the unit "degC"; an entry without a space
        // is all name, with an empty unit.
        entry = entry.substr(0, entry.find_first_of("\r\n"));
        SondeParameter parameter;
        const std::size_t space = entry.find(' ');
        parameter.Name = std::string(entry.substr(0, space));
        if (space != std::string_view::npos) {
            const std::string_view after = entry.substr(space + 1);
            parameter.Unit = std::string(after.substr(0, after.find(' ')));
        }
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

std::vector<int> ParseCommandAnswer(std::string_view answer) {
    std::vector<int> numbers;
    // "Para\r\n 12 7\r\n" yields {12, 7}: the '\n' is followed by a space, not a digit, and each
    // space before a digit starts a number. A number at the very start of the answer is never
    // read.
    for (std::size_t at = 0; at + 1 < answer.size(); ++at) {
        if (answer[at] != '\n' && answer[at] != ' ') continue;
        std::size_t digit = at + 1;
        if (answer[digit] < '0' || answer[digit] > '9') continue;
        long long value = 0;
        while (digit < answer.size() && answer[digit] >= '0' && answer[digit] <= '9') {
            // Saturates: a number this large names no definition anyway.
            value = std::min<long long>(value * 10 + (answer[digit] - '0'), INT_MAX);
            ++digit;
        }
        numbers.push_back(static_cast<int>(value));
    }
    return numbers;
}

std::unique_ptr<TZelInternalOutputs> MenuOutputs(const TZelSensorDriver& driver,
                                                 const std::vector<SondeParameter>& parameters) {
    std::unique_ptr<TZelInternalOutputs> outputs;
    auto parameter = parameters.begin();
    // The first parameter found takes the first definition, and so on; extra parameters go.
    for (const TZelInternalOutputDriver& definition : ListItems(driver.Outputs.get())) {
        if (parameter == parameters.end()) break;
        // outputs is created only once a pair exists, so a driver without definitions, or no
        // parameters, gives null.
        if (!outputs) outputs = std::make_unique<TZelInternalOutputs>();
        auto output = std::make_unique<TZelInternalOutput>();
        output->SetFromDriver(definition);
        output->Name = parameter->Name;
        output->Unit = parameter->Unit;
        outputs->Add(std::move(output));
        ++parameter;
    }
    return outputs;
}

std::unique_ptr<TZelInternalOutputs> CommandOutputs(const TZelSensorDriver& driver,
                                                    const std::vector<int>& numbers) {
    std::unique_ptr<TZelInternalOutputs> outputs;
    std::set<int> added;
    for (const int number : numbers) {
        // The definition is looked up by the number as decimal text; a number without a definition
        // is skipped.
        const TZelInternalOutputDriver* definition = driver.FindOutput(std::to_string(number));
        // Output ids must be unique: a parameter listed twice is one output.
        if (definition == nullptr || !added.insert(number).second) continue;
        if (!outputs) outputs = std::make_unique<TZelInternalOutputs>();
        auto output = std::make_unique<TZelInternalOutput>();
        output->SetFromDriver(*definition);
        outputs->Add(std::move(output));
    }
    return outputs;
}

bool ReplaceSensorOutputs(TZelConfigXml& document, TZelSensor& sensor,
                          std::unique_ptr<TZelInternalOutputs> outputs, std::string& error) {
    std::vector<std::string> vanishing;
    if (sensor.Outputs) {
        for (const TZelInternalOutput& old : sensor.Outputs->Items()) {
            bool kept = false;
            // With null new outputs, every old output vanishes.
            if (outputs) {
                for (const TZelInternalOutput& made : outputs->Items()) kept |= made.Id == old.Id;
            }
            // References take the form "sensor.<sensor id>.<output id>".
            if (!kept) vanishing.push_back("sensor." + sensor.Id + "." + old.Id);
        }
    }
    // Every vanishing output is checked before anything is removed, so a refusal leaves the
    // document unchanged.
    for (const std::string& reference : vanishing) {
        std::string user;
        if (UsedByCalculation(document, reference, &user)) {
            error = UsedByCalculationText(user);
            return false;
        }
    }
    for (const std::string& reference : vanishing) RemoveReferences(document, reference);
    // Only now are the outputs swapped; the assignment frees the old list.
    sensor.Outputs = std::move(outputs);
    return true;
}

SondePortSettings ProbePassThrough(const TZelSensor& sensor, std::string_view connectedType,
                                     const TZelConfigXml& config, const TZelProgramXml* catalogue) {
    SondePortSettings settings;
    // Without an input, every setting stays 0.
    const TZelSensorInput* input = sensor.Inputs ? sensor.Inputs->First() : nullptr;
    if (input != nullptr) {
        settings.Terminal = ReadInt(input->Terminal);
        settings.Mode = ReadInt(input->TerminalMode);
        settings.Baud = ReadInt(input->BaudRate);
    }
    // The connected device's model decides this case; the edited configuration's model decides the
    // next.
    if (ModelOffers(connectedType, &ModelTraits::ProbeWithoutPortSettings)) {
        settings.Mode = 0;
        settings.Baud = 0;
    } else if (ModelOffers(config.DeviceType, &ModelTraits::PassThroughRates) &&
               settings.Baud > 0 && catalogue != nullptr && catalogue->BaudRates) {
        // The input's baud is a catalogue id here: a value of 5 finds the rate whose id is "5",
        // and the number in that rate's name replaces it. An id missing from the catalogue keeps
        // the value as read.
        const TZelBaudRate* rate =
            FindListItem<TZelBaudRates>(catalogue->BaudRates.get(), std::to_string(settings.Baud));
        if (rate != nullptr) {
            settings.Baud = ReadInt(rate->Name);
            // The mode cap for firmware older than 1.8 applies only when the rate was found.
            if (config.Major == 1 && config.Minor < 8 && settings.Mode > 255) settings.Mode = 0;
        }
    }
    return settings;
}

SondeProbe::SondeProbe(SondeChannel& channel, TZelConfigXml& config,
                       const TZelDeviceMask* mask, Clock& clock, WaitHooks hooks, Timings timings)
    : channel_(channel),
      config_(config),
      mask_(mask),
      clock_(clock),
      hooks_(std::move(hooks)),
      timings_(timings) {}

bool SondeProbe::Pause(Millis duration) {
    // The end is fixed once, so time spent in Pump counts against the pause.
    const SteadyTime end = clock_.Now() + duration;
    for (;;) {
        // Pump runs and cancel is checked before the time test. So even a zero pause serves the
        // window once, and a cancel during the last slice still wins.
        hooks_.Pump();
        if (hooks_.Cancelled()) return false;
        const auto left = std::chrono::duration_cast<Millis>(end - clock_.Now());
        if (left <= Millis(0)) return true;
        // A 1000 ms pause takes about 50 sleeps of 20 ms, the last one shortened to what is left.
        clock_.Sleep(std::min(left, kPauseSlice));
    }
}

void SondeProbe::Drain() {
    std::uint8_t buffer[256];
    // Reads until the channel reports nothing waiting, dropping what arrived.
    while (channel_.Read(buffer, sizeof buffer) > 0) {
    }
}

std::string SondeProbe::Collect() {
    std::string answer;
    std::uint8_t buffer[256];
    for (int got; (got = channel_.Read(buffer, sizeof buffer)) > 0;) {
        // The i bound holds even if Read reports more than the buffer holds. Bytes 0 and 128 to
        // 255 are dropped, so the answer is 7-bit text.
        for (int i = 0; i < got && i < static_cast<int>(sizeof buffer); ++i) {
            if (buffer[i] >= 1 && buffer[i] <= 127) answer.push_back(static_cast<char>(buffer[i]));
        }
    }
    return answer;
}

std::optional<std::string> SondeProbe::MenuDialogue() {
    // A cancelled step closes the pass-through before giving up, just as the finished dialogue
    // does.
    const auto cancelled = [this] {
        channel_.Close();
        return std::nullopt;
    };
    // With the default timings the menu dialogue waits 25 s in all.
    if (!Pause(timings_.menuStart)) return cancelled();
    for (int escape = 0; escape < 2; ++escape) {
        channel_.Write("\x1b");
        if (!Pause(timings_.afterEscape)) return cancelled();
        Drain();
    }
    channel_.Write("menu\r");
    if (!Pause(timings_.afterMenu)) return cancelled();
    Drain();
    channel_.Write("6");
    if (!Pause(timings_.afterKey)) return cancelled();
    // Only the reply to the key "6" is kept; every other reply is drained away.
    std::string answer = Collect();
    channel_.Write("00YRun\r");
    if (!Pause(timings_.afterRun)) return cancelled();
    Drain();
    channel_.Close();
    return answer;
}

std::optional<std::string> SondeProbe::CommandDialogue(bool selectSonde, int address) {
    const auto cancelled = [this] {
        channel_.Close();
        return std::nullopt;
    };
    // With the default timings this waits 33 s, or 36 s with the sonde selection.
    if (!Pause(timings_.commandStart)) return cancelled();
    if (selectSonde) {
        channel_.Write("setsonde " + std::to_string(address) + "\r");
        if (!Pause(timings_.afterSelect)) return cancelled();
        Drain();
    }
    channel_.Write("Para\r");
    if (!Pause(timings_.afterPara)) return cancelled();
    std::string answer = Collect();
    channel_.Close();
    return answer;
}

bool SondeProbe::ReadSondeParameters(TZelConfigXml& connection, TZelSensor& sensor) {
    // The pass-through's own calls set the document's text too: the failure is set last.
    const auto fail = [&connection] {
        connection.LastError = Text(kFailedKey);
        return false;
    };
    connection.LastError = Text(kFailedKey);
    const TZelSensorDriver* driver =
        mask_ != nullptr
            ? FindListItem<TZelSensorDrivers>(mask_->SensorDrivers.get(), sensor.Driver)
            : nullptr;
    // A driver without output definitions can match nothing, so the probe fails before talking to
    // the sonde.
    if (driver == nullptr || driver->FirstOutput() == nullptr) return fail();
    std::unique_ptr<TZelInternalOutputs> outputs;
    switch (SondeDialectOf(connection.DeviceType, config_.DeviceType, driver->Id)) {
        case SondeDialect::Menu: {
            const std::optional<std::string> answer = MenuDialogue();
            if (!answer) return fail();
            outputs = MenuOutputs(*driver, ParseMenuAnswer(*answer));
            break;
        }
        case SondeDialect::Command: {
            const TZelSensorInput* input = sensor.Inputs ? sensor.Inputs->First() : nullptr;
            const int address = input != nullptr ? ReadInt(input->Address) : 0;
            // Only driver id "48" sends "setsonde", with the address of the sensor's first input,
            // or 0 without one.
            const std::optional<std::string> answer = CommandDialogue(driver->Id == "48", address);
            if (!answer) return fail();
            outputs = CommandOutputs(*driver, ParseCommandAnswer(*answer));
            break;
        }
        case SondeDialect::None:
            return fail();
    }
    // Nothing matched: the sensor stays as it was.
    if (!outputs) return fail();
    std::string refusal;
    if (!ReplaceSensorOutputs(config_, sensor, std::move(outputs), refusal)) {
        // The refusal names the calculation, and the sensor keeps its outputs.
        connection.LastError = refusal;
        return false;
    }
    // Success leaves LastError empty.
    connection.LastError.clear();
    return true;
}

}  // namespace zel
