// The channels of a family 2 device in both directions: the modem ("INMO", "INSP"), the
// output channels of kind "B" ("OULO", "OUTY") and the average channels 40 to 49 ("CHAV"),
// each held by the document as an actuator with one output; the input kinds are handed to
// their own steps in inventory order.

#include <array>
#include <memory>

#include "exchange/ZelConfig717.h"
#include "link/Zel717Interface.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "platform/Text.h"

namespace zel {

namespace {

// Driver id of the modem actuator; ModemActuator717 and WriteModem find the modem by this id, and
// ReadModem creates its actuator with it.
constexpr std::string_view kModemDriver = "E";
constexpr std::string_view kOutputDriver = "B";
constexpr std::string_view kAverageDriver = "CHAV";
// Terminal given to the modem actuator's single output when the modem is read.
constexpr std::string_view kModemTerminal = "12";
// Id of the parameter that holds an average channel's time: read from field 3 of its "CHAV" record
// and written back as that record's fourth argument.
constexpr std::string_view kAverageTime = "CHAV_TIME";
// Channels 40 to 49 inclusive, so ten "CHAV" records; the plan array is sized kLastAverage -
// kFirstAverage + 1 = 10.
constexpr int kFirstAverage = 40;
constexpr int kLastAverage = 49;

// --- Shared by both directions. ---

const TZelActuatorOutput* FirstOutput(const TZelActuator& actuator) {
    // Returns null when the actuator has no output list, so callers check the result before using
    // it.
    return actuator.Outputs ? actuator.Outputs->First() : nullptr;
}

const TZelParameter* FindParameter(const TZelActuator& actuator, std::string_view id) {
    return FindParameter717(actuator.Parameters.get(), id);
}

// The actuators of the document's list (none when it has none).
ChainRange<TZelActuator> Actuators(const TZelConfigXml& document) {
    return ChainRange<TZelActuator>(document.Actuators ? document.Actuators->Child.get() : nullptr);
}

// --- Reading. ---

// A new actuator of `driver` at the end of the document's list, with one output whose id and
// terminal type come from the driver definition's first output definition.
TZelActuator& AppendActuator(TZelConfigXml& document, std::string_view driver,
                             const TZelActuatorDriver& definition, std::string terminal) {
    // The list is created only when needed, so a document without actuators gets one on the first
    // append.
    if (!document.Actuators) document.Actuators = std::make_unique<TZelActuators>();
    auto actuator = std::make_unique<TZelActuator>();
    // The new id is one above TZelXmlNode::MaxId of the existing children: when that gives 7, the
    // id is "8".
    actuator->Id = std::to_string(TZelXmlNode::MaxId(document.Actuators->Child.get()) + 1);
    actuator->Driver = std::string(driver);
    auto output = std::make_unique<TZelActuatorOutput>();
    // When the definition has no output definitions, the output keeps its default id and terminal
    // type and gets only the terminal.
    if (const TZelActuatorOutputDriver* first = definition.FirstOutput()) {
        output->Id = first->Id;
        output->TerminalType = first->TerminalType;
    }
    output->Terminal = std::move(terminal);
    actuator->Outputs = std::make_unique<TZelActuatorOutputs>();
    actuator->Outputs->Add(std::move(output));
    // The list takes ownership, and the returned reference lets callers fill in the actuator after
    // it has joined the document.
    return *document.Actuators->Add(std::move(actuator));
}

bool ReadModem(ChannelContext717& context) {
    // A failed "INMO" ends the whole read; field 0 "1" means the device has a modem.
    if (!context.Exchange.Run("INMO", "", 1)) return false;
    const TZelActuatorDriver* definition = context.Mask->FindActuatorDriver(kModemDriver);
    // No modem, or no "E" driver in the mask: nothing is appended, and the read still counts as a
    // success.
    if (context.Exchange.Field(0) != "1" || definition == nullptr) return true;
    // The input channels read later link themselves to it.
    context.Modem =
        &AppendActuator(context.Document, kModemDriver, *definition, std::string(kModemTerminal));
    // Field 2 of this "INSP" record is the baud rate name; an unknown name, or no catalogue,
    // stores an empty id.
    if (!context.Exchange.Run("INSP", "1,2", 3)) return false;
    // First() is not null here because AppendActuator always adds exactly one output.
    context.Modem->Outputs->First()->BaudRate =
        BaudRateIdNamed717(context.Catalogue, context.Exchange.Field(2));
    return true;
}

bool ReadOutputChannels(ChannelContext717& context, int count) {
    const TZelActuatorDriver* definition = context.Mask->FindActuatorDriver(kOutputDriver);
    if (definition == nullptr) return true;
    RecordExchange717& exchange = context.Exchange;
    for (int n = 1; n <= count; ++n) {
        // Codes run "B1", "B2" up to "B<count>".
        const std::string code = std::string(kOutputDriver) + std::to_string(n);
        if (!exchange.Run("OULO", code, 3)) return false;
        // Field 1 "0" is how WriteOutputChannels marks an unused channel, so no actuator is made
        // for it.
        if (exchange.Field(1) == "0") continue;  // not used
        // The terminal joins fields 1 and 2, so "3" and "4" give "34"; WriteOutputChannels splits
        // it again with CutTerminal717.
        TZelActuatorOutput& output = *AppendActuator(context.Document, kOutputDriver, *definition,
                                                     exchange.Field(1) + exchange.Field(2))
                                          .Outputs->First();
        // The name keeps the channel code, and the write uses it to find this output again.
        output.Name = code;
        if (!exchange.Run("OUTY", code, 2)) return false;
        output.TerminalMode = exchange.Field(1);
    }
    return true;
}

// The first failure ends the average channels, not the read.
void ReadAverageChannels(ChannelContext717& context) {
    // With no "CHAV" definition, every channel is still queried, but no actuator is appended.
    const TZelActuatorDriver* definition = context.Mask->FindActuatorDriver(kAverageDriver);
    RecordExchange717& exchange = context.Exchange;
    for (int channel = kFirstAverage; channel <= kLastAverage; ++channel) {
        const std::string number = std::to_string(channel);
        // A failed record returns at once and keeps the actuators already appended;
        // ReadChannels717 still succeeds.
        if (!exchange.Run("CHAV", number + ",7", 4, true)) return;
        // Mode "0" means the channel is off.
        if (exchange.Field(2) == "0" || definition == nullptr) continue;
        TZelActuator& actuator =
            AppendActuator(context.Document, kAverageDriver, *definition, number + "7");
        actuator.Outputs->First()->TerminalMode = exchange.Field(2);
        // The parameter list is replaced by a fresh one holding only the average time.
        actuator.Parameters = std::make_unique<TZelParameters>();
        actuator.Parameters->Add(
            std::make_unique<TZelParameter>(std::string(kAverageTime), exchange.Field(3)));
    }
}

// --- Writing. ---

// What the write sends for one average channel.
struct AverageWrite {
    // The "CHAV" arguments: channel, 7, terminal mode, time.
    std::string Arguments;
    bool Clearing = false;  // no actuator for it: switched off, no retry
};

// Null when there is no mask or the mask has no "CHAV" driver; DeviceValue717 then gets a null
// definition.
const TZelDeviceParameter* AverageTimeDefinition(const TZelDeviceMask* mask) {
    const TZelActuatorDriver* driver = mask ? mask->FindActuatorDriver(kAverageDriver) : nullptr;
    return driver ? FindListItem<TZelDeviceParameters>(driver->Parameters.get(), kAverageTime)
                  : nullptr;
}

// The ten "CHAV" records of the write; their values go to `values`.
std::array<AverageWrite, kLastAverage - kFirstAverage + 1> PlanAverages(
    const TZelConfigXml& document, const TZelDeviceMask* mask, ValueCheck717& values) {
    std::array<AverageWrite, kLastAverage - kFirstAverage + 1> plan;
    const TZelDeviceParameter* timeDefinition = AverageTimeDefinition(mask);
    for (int channel = kFirstAverage; channel <= kLastAverage; ++channel) {
        const std::string number = std::to_string(channel);
        AverageWrite& write = plan[static_cast<std::size_t>(channel - kFirstAverage)];
        // The default switches the channel off, for example "45,7,0,1" for channel 45; a matching
        // actuator replaces it.
        write = {number + ",7,0,1", true};
        // Only the first "CHAV" actuator that has a time parameter and an output for this channel
        // counts; later ones are ignored.
        for (const TZelActuator& actuator : Actuators(document)) {
            const TZelParameter* time = FindParameter(actuator, kAverageTime);
            if (!SameId(actuator.Driver, kAverageDriver) || time == nullptr) continue;
            const TZelActuatorOutput* output = nullptr;
            for (const TZelActuatorOutput& candidate : ListItems(actuator.Outputs.get())) {
                // Matched by prefix, so terminal "427" belongs to channel 42.
                if (candidate.Terminal.starts_with(number)) {
                    output = &candidate;
                    break;
                }
            }
            if (output == nullptr) continue;
            const std::string value = DeviceValue717(time->Value, timeDefinition);
            // The values are keyed by record and field (2 for the mode, 3 for the time), the same
            // fields the read takes them from.
            values.Check(output->TerminalMode, {"CHAV", number, 2});
            values.Check(value, {"CHAV", number, 3});
            write = {number + ",7," + output->TerminalMode + "," + value, false};
            break;
        }
    }
    return plan;
}

bool WriteModem(ChannelContext717& context) {
    // ModemActuator717 returns only an actuator that has an output, so the FirstOutput call below
    // never dereferences null.
    TZelActuator* modem = ModemActuator717(context.Document);
    if (modem != nullptr) {
        // Kept in the context so the input channel writes can tell which channels the modem sends,
        // and with what transmission time.
        context.Modem = modem;
        const TZelParameter* time = FindParameter(*modem, "TRANSMISSION_TIME");
        context.TransmissionTime = time ? time->Value : "0";
        const TZelBaudRate* rate =
            BaudRateWithId717(context.Catalogue, FirstOutput(*modem)->BaudRate);
        // The baud rate is sent only when its id names a catalogue entry; otherwise "INSP" is
        // skipped, but "INMO" still goes.
        if (rate != nullptr && !context.Exchange.Run("INSP", "1,2," + rate->Name, 3)) return false;
    }
    // "INMO" follows "INSP" and sends "1" or "0", depending on whether the document has a modem
    // actuator.
    return context.Exchange.Run("INMO", modem != nullptr ? "1" : "0", 1);
}

bool WriteOutputChannels(ChannelContext717& context, int count) {
    // Every code up to count gets an "OULO" record, so channels absent from the document are
    // switched off.
    for (int n = 1; n <= count; ++n) {
        const std::string code = std::string(kOutputDriver) + std::to_string(n);
        const TZelActuatorOutput* found = nullptr;
        for (const TZelActuator& actuator : Actuators(context.Document)) {
            const TZelActuatorOutput* output = FirstOutput(actuator);
            // Matched by the name the read gave the output, so a "B" actuator whose output name is
            // not a code is never written.
            if (SameId(actuator.Driver, kOutputDriver) && output && output->Name == code) {
                found = output;
                break;
            }
        }
        if (found == nullptr) {
            // ",0,0" marks the channel unused, which ReadOutputChannels skips.
            if (!context.Exchange.Run("OULO", code + ",0,0", 3)) return false;
            continue;
        }
        const auto [first, second] = CutTerminal717(found->Terminal);
        if (!context.Exchange.Run("OULO", code + "," + first + "," + second, 3) ||
            !context.Exchange.Run("OUTY", code + "," + found->TerminalMode, 2))
            return false;
    }
    return true;
}

// A failed clearing ends the clearing only: the configured channels above it are still
// written, and their failure fails the write.
bool WriteAverageChannels(ChannelContext717& context) {
    // The values collected by the planner are thrown away here; CheckChannels717 is where they are
    // checked.
    ValueCheck717 ignored;
    // Once one clearing fails, later clearings are not sent, but configured channels still are.
    bool clearing = true;
    for (const AverageWrite& write : PlanAverages(context.Document, context.Mask, ignored)) {
        if (write.Clearing) {
            // A clearing runs with the extra true argument; its failure is logged rather than
            // returned.
            if (clearing && !context.Exchange.Run("CHAV", write.Arguments, 4, true)) {
                context.Exchange.Log("Average channels left as they are from here on");
                clearing = false;
            }
        } else if (!context.Exchange.Run("CHAV", write.Arguments, 4)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string BaudRateIdNamed717(const TZelProgramXml* catalogue, const std::string& name) {
    // Returns an empty id when there is no catalogue or no rate has this name; the search is
    // linear and the first match wins.
    if (catalogue == nullptr) return {};
    for (const TZelBaudRate& rate : catalogue->BaudRateItems())
        if (rate.Name == name) return rate.Id;
    return {};
}

const TZelBaudRate* BaudRateWithId717(const TZelProgramXml* catalogue, const std::string& id) {
    // Null for an empty id or a missing catalogue, so callers skip the "INSP" record.
    return catalogue != nullptr && !id.empty() ? catalogue->FindBaudRate(id) : nullptr;
}

TZelActuator* ModemActuator717(const TZelConfigXml& document) {
    // Returns the first "E" actuator that has an output; any later ones are ignored.
    for (TZelActuator& actuator : Actuators(document))
        if (SameId(actuator.Driver, kModemDriver) && FirstOutput(actuator) != nullptr)
            return &actuator;
    return nullptr;
}

bool ReadChannels717(TZelConfigXml& document, RecordExchange717& exchange,
                     const Inventory717& inventory, const TZelDeviceMask& mask,
                     const TZelProgramXml* catalogue) {
    ChannelContext717 context{document, exchange, &mask, catalogue};
    // The modem is read first, and a failed exchange ends the read before any channel is read.
    if (!ReadModem(context)) return false;
    for (const InventoryPair717& pair : inventory) {
        // Kinds with a count of zero or less are skipped; kinds that are neither "B" nor an input
        // kind are ignored.
        if (pair.Count <= 0) continue;
        if (pair.Kind == kOutputDriver) {
            if (!ReadOutputChannels(context, pair.Count)) return false;
        } else if (IsInputKind717(pair.Kind)) {
            if (!ReadInputChannels717(context, pair.Kind, pair.Count)) return false;
        }
    }
    // Average channels come last, and their failure never fails the read.
    ReadAverageChannels(context);
    return true;
}

bool WriteChannels717(TZelConfigXml& document, RecordExchange717& exchange,
                      const Inventory717& inventory, const TZelDeviceMask* mask,
                      const TZelProgramXml* catalogue) {
    ChannelContext717 context{document, exchange, mask, catalogue};
    // Written first so that context.Modem and TransmissionTime are set before the input channels
    // send their "CHTR" records.
    if (!WriteModem(context)) return false;
    for (const InventoryPair717& pair : inventory) {
        if (pair.Kind == kOutputDriver) {
            if (!WriteOutputChannels(context, pair.Count)) return false;
        } else if (IsInputKind717(pair.Kind)) {
            if (!WriteInputChannels717(context, pair.Kind, pair.Count)) return false;
        }
    }
    // The average channels are written last, and only a failure on a configured channel fails the
    // write.
    return WriteAverageChannels(context);
}

std::string CheckChannels717(const TZelConfigXml& document, const TZelDeviceMask* mask) {
    ValueCheck717 values;
    // Every output channel's terminal and mode (which of them the device has is known only
    // once it is asked), then the average channels as they would be written.
    for (const TZelActuator& actuator : Actuators(document)) {
        const TZelActuatorOutput* output = FirstOutput(actuator);
        if (!SameId(actuator.Driver, kOutputDriver) || output == nullptr) continue;
        // Field 1 of both records, keyed by the output's name, which holds its code.
        values.Check(output->Terminal, {"OULO", output->Name, 1});
        values.Check(output->TerminalMode, {"OUTY", output->Name, 1});
    }
    // The plan itself is thrown away; only the values it checks are used.
    PlanAverages(document, mask, values);
    // The collected values are judged against the mask to produce the returned text.
    return values.Refusal(mask);
}

}  // namespace zel
