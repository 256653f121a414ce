#pragma once
// Reading which parameters a multi-parameter sonde delivers, through the substation's
// pass-through to the sonde's port, and rebuilding the sensor's outputs from them.
//
// Two dialects: the menu dialect walks the sonde's menu and reads the parameter list marked
// "-(*)"; the command dialect asks "Para" and reads parameter numbers. Each dialogue pauses
// between its steps (25 to 36 s in all) on the injected clock, pumping and watching the cancel
// flag, so the window stays alive and tests cost no time.
//
// The sensor changes only when the answer matched at least one parameter, and never when an
// output that would go away is still taken by a calculation; the references that data outputs
// and alarms hold to vanishing outputs are removed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/WaitHooks.h"

class TZelConfigXml;
class TZelDeviceMask;
class TZelInternalOutputs;
class TZelProgramXml;
class TZelSensor;
class TZelSensorDriver;

namespace zel {

// The open pass-through as the probe uses it.
class SondeChannel {
public:
    virtual ~SondeChannel() = default;
    virtual void Write(std::string_view bytes) = 0;
    // The bytes that have arrived, at most `capacity`; 0 when none are waiting.
    virtual int Read(std::uint8_t* buffer, int capacity) = 0;
    virtual void Close() = 0;
};

// The pass-through of a connected configuration document.
class DocumentSondeChannel final : public SondeChannel {
public:
    explicit DocumentSondeChannel(TZelConfigXml& document) : document_(document) {}
    void Write(std::string_view bytes) override;
    int Read(std::uint8_t* buffer, int capacity) override;
    void Close() override;

private:
    TZelConfigXml& document_;
};

enum class SondeDialect { None, Menu, Command };

// The menu dialect follows the connected device's type, the command dialect the type of the
// configuration being edited.
SondeDialect SondeDialectOf(std::string_view connectedType, std::string_view configType,
                            std::string_view driverId);

struct SondeParameter {
    std::string Name;
    std::string Unit;
    bool operator==(const SondeParameter&) const = default;
};

// The parameters a menu answer marks with "-(*)", by their keys '1' to 'Z' in character order.
// The name is the text after the marker up to a space, the unit the word after it; both end at
// a line end too.
std::vector<SondeParameter> ParseMenuAnswer(std::string_view answer);
// The decimal numbers of a "Para" answer that follow a line feed or a space, in order, repeats
// included.
std::vector<int> ParseCommandAnswer(std::string_view answer);

// The sensor's new outputs: one per parameter from the next output definition (the sonde's
// name and unit), or one per listed definition id, each id once. Null when nothing matched.
std::unique_ptr<TZelInternalOutputs> MenuOutputs(const TZelSensorDriver& driver,
                                                 const std::vector<SondeParameter>& parameters);
std::unique_ptr<TZelInternalOutputs> CommandOutputs(const TZelSensorDriver& driver,
                                                    const std::vector<int>& numbers);

// Gives `sensor` (of `document`) the new outputs. Refused (false, `error` names the
// calculation) when a calculation takes an output that the new ones lack; otherwise the
// references to those outputs are removed first.
bool ReplaceSensorOutputs(TZelConfigXml& document, TZelSensor& sensor,
                          std::unique_ptr<TZelInternalOutputs> outputs, std::string& error);

// The settings the pass-through to the sonde opens with: the terminal, mode and baud rate of
// the sensor's first input. A ZEL-93 II opens its ports with mode and rate 0; a ZEL-070/062
// configuration names the rate by a catalogue id, which becomes the rate itself (and an old
// firmware takes no mode above 255).
struct SondePortSettings {
    int Terminal = 0;
    int Mode = 0;
    int Baud = 0;
    bool operator==(const SondePortSettings&) const = default;
};
SondePortSettings ProbePassThrough(const TZelSensor& sensor, std::string_view connectedType,
                                     const TZelConfigXml& config, const TZelProgramXml* catalogue);

class SondeProbe {
public:
    // The pauses of the dialogues.
    struct Timings {
        Millis menuStart{10000};
        Millis afterEscape{1000};
        Millis afterMenu{5000};
        Millis afterKey{3000};
        Millis afterRun{5000};
        Millis commandStart{30000};
        Millis afterSelect{3000};
        Millis afterPara{3000};
    };

    // `config` is the configuration being edited, `mask` its device mask (the sensor drivers
    // the outputs are built from).
    SondeProbe(SondeChannel& channel, TZelConfigXml& config, const TZelDeviceMask* mask,
               Clock& clock, WaitHooks hooks)
        : SondeProbe(channel, config, mask, clock, std::move(hooks), Timings{}) {}
    SondeProbe(SondeChannel& channel, TZelConfigXml& config, const TZelDeviceMask* mask,
               Clock& clock, WaitHooks hooks, Timings timings);

    // The menu dialogue; the collected answer, or nullopt after a cancel. The pass-through is
    // closed either way.
    std::optional<std::string> MenuDialogue();
    // The command dialogue ("setsonde <address>" first when `selectSonde`).
    std::optional<std::string> CommandDialogue(bool selectSonde, int address);

    // The whole probe of `sensor` (of the configuration) over the pass-through of `connection`:
    // dialect, dialogue, the new outputs. False with "GET_SENSOR_PARAMETERS_FAILED" (or the
    // refusal's text) in the connection's LastError; the sensor is then as it was.
    bool ReadSondeParameters(TZelConfigXml& connection, TZelSensor& sensor);

private:
    // False when the user cancelled meanwhile.
    bool Pause(Millis duration);
    void Drain();
    std::string Collect();

    SondeChannel& channel_;
    TZelConfigXml& config_;
    const TZelDeviceMask* mask_;
    Clock& clock_;
    WaitHooks hooks_;
    Timings timings_;
};

}  // namespace zel
