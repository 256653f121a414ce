#pragma once
// Family 2 ("ZEL717", "ZEL8140") helpers of the configuration document's device side. The
// device keeps its configuration as records reached by four-letter commands; a read or write
// is one sequence: the system records, the channel inventory ("SYSI"), then the channels
// (the modem, each inventory pair in order, the average channels).
//
// The input channels (kinds "A", "C", "D", "E", "P") plug in through ReadInputChannels717,
// WriteInputChannels717 and CheckInputChannels717 (exchange/Zel717InputChannels.cpp).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TZel717Interface;
class TZelActuator;
class TZelBaudRate;
class TZelConfigXml;
class TZelDeviceMask;
class TZelDeviceParameter;
class TZelParameter;
class TZelParameters;
class TZelProgramXml;

namespace zel {

// A setting line whose answer the link could not take whole. The device answers a setting with
// the echo of the line, CR LF, the record as it now holds it, CR LF and its prompt, and all of
// that must fit the link's answer buffer; else the link never sees the prompt and the write
// stops half-way. The link also takes the answer as ended at the first '>' after the echo and
// as the device's error answer when it holds "Error": a value holding either stops the write
// at its line just the same, and so does a control byte, which the device drops.
struct RefusedLine717 {
    std::string Command;
    std::string Arguments;  // as sent, in device bytes
    std::size_t AnswerBytes = 0;
    // The argument (by position) holding Stop, the '>' or "Error" the link stops at or the
    // control byte the device drops; Stop empty: the answer is too long.
    std::size_t Field = 0;
    std::string_view Stop;
};

// The records of one read or write. Every command goes through here: the operation keeps one
// answer list, which each command overwrites (after a failure it holds what the last answer
// left), and device texts are Windows-1252 on the wire and UTF-8 in the document.
class RecordExchange717 {
public:
    // Reading, and the log-in: nothing that changes the device's configuration.
    explicit RecordExchange717(TZel717Interface& link) : link_(&link) {}
    // Writing `document`: the first setting (a command with arguments; those without only ask)
    // waits for the document's word that the device may change now (DeviceChangeStarts), and
    // fails unsent when it is refused.
    RecordExchange717(TZel717Interface& link, TZelConfigXml& document)
        : link_(&link), writing_(&document) {}
    // A dry run: nothing is sent, every command "succeeds" with no fields, and the first
    // setting line whose answer the link could not take whole, or would stop at, is kept.
    RecordExchange717() = default;
    // Wipes the answers: a password change leaves the password in them.
    ~RecordExchange717();
    RecordExchange717(const RecordExchange717&) = delete;
    RecordExchange717& operator=(const RecordExchange717&) = delete;

    // Sends "COMMAND ARGUMENTS"; true when an answer with exactly `fields` fields came.
    bool Run(std::string_view command, std::string_view arguments, int fields,
             bool noRetry = false);
    // Field `index` of the last answer; empty when it had fewer fields.
    const std::string& Field(std::size_t index) const;
    // A line of the communication log (none in a dry run).
    void Log(const std::string& text) const;
    // Reading only: the link the records come from.
    TZel717Interface& Link() const { return *link_; }
    // Writing: a setting has gone to the device, which may now hold part of the new
    // configuration.
    bool Changed() const { return changed_; }
    // A dry run's first setting line whose answer would not fit or would stop early; none
    // when every one is taken whole.
    const std::optional<RefusedLine717>& Refused() const { return refused_; }
    // Reading: the last command line (command, blank, arguments) whose answers came but none
    // could be taken, ended early or an error answer; empty when the last failure was the
    // device's silence, a cancel or the link, or nothing failed.
    const std::string& Unreadable() const { return unreadable_; }

private:
    TZel717Interface* link_ = nullptr;
    TZelConfigXml* writing_ = nullptr;
    bool changed_ = false;
    std::vector<std::string> fields_;
    std::optional<RefusedLine717> refused_;
    std::string unreadable_;
};

// --- How the link takes an answer (exchange/Zel717AnswerRoom.cpp, which also words the
// refusals of ValueCheck717; what a value may hold is the link's rule,
// link/Zel717CommandLine.h). ---
// Whether an answer of `bytes` bytes fits the link's answer buffer whole.
bool AnswerFits717(std::size_t bytes);
// The bytes of the answer to a setting line (`arguments` in device bytes, not empty) of a
// record of `fields` fields.
std::size_t SettingAnswerBytes717(std::string_view command, std::string_view arguments, int fields);
// A setting line the link could not take the answer to: the first argument holding a control
// byte, '>' or "Error", else an answer too long; none when the answer is taken whole.
std::optional<RefusedLine717> RefusedSettingLine717(std::string_view command,
                                                    std::string_view arguments, int fields);
// The refusal of such a line: the text of "SYS_CONFIG_UPDATE_FAILED", a line feed, then the
// item and the field, and the control byte, '>' or "Error" it holds or the most characters it
// may hold.
// Parameters are named as the mask's definitions name them (their ids without a mask).
std::string RefusedAnswer717(const RefusedLine717& line, const TZelDeviceMask* mask);
// Whether the device's answer to `command` repeats values a write sets (every record the write
// sends, the password lines aside).
bool RecordRepeatsValues717(std::string_view command);
// The read's failure text when `line`'s answers came but none could be taken: what the device
// holds there may hold '>', '"', ',' or "Error", which stops every read until it is written
// over.
std::string UnreadableAnswer717(const std::string& line);
// The same for the device password and the new one (equal to it when no change is wanted):
// empty when the log-in line and the change line get answers the link takes whole, else the
// password's control byte or most characters (nothing is sent, so no log-in failed) or the
// text of "PASSWORD_CHANGE_FAILED", a line feed and what the new password holds or the most
// characters.
std::string CheckPasswordLines717(const std::string& password, const std::string& newPassword);

// One pair of the channel inventory: a kind letter and the number of channels of that kind.
struct InventoryPair717 {
    std::string Kind;
    int Count = 0;  // 0 when the device's field is not a whole number
};
using Inventory717 = std::vector<InventoryPair717>;

// "SYSI": the six pairs, copied out of the answer before any channel command overwrites it.
bool ReadInventory717(RecordExchange717& exchange, Inventory717& inventory);

// "A", "C", "D", "E" or "P".
bool IsInputKind717(std::string_view kind);

// What the channel steps of one read or write share.
struct ChannelContext717 {
    TZelConfigXml& Document;
    RecordExchange717& Exchange;
    // Reading: the device mask of the version check, source of every driver definition.
    // Writing: the document's mask when one matches (it only tells which values are numbers).
    const TZelDeviceMask* Mask = nullptr;
    // The catalogue of the read or write, whose baud rates the serial channels name.
    const TZelProgramXml* Catalogue = nullptr;
    // The modem actuator: the one this read made, or the first "E" actuator with an output
    // that this write found; null when there is none.
    TZelActuator* Modem = nullptr;
    // Writing: the modem actuator's "TRANSMISSION_TIME", "0" when it has none.
    std::string TransmissionTime = "0";
};

// --- The channels (exchange/Zel717Channels.cpp). ---
// The modem, the inventory pairs in order (output channels "B" here, the input kinds through
// their own steps), the average channels 40 to 49. A failed average channel only ends the
// average channels; any other failed command fails the whole step.
bool ReadChannels717(TZelConfigXml& document, RecordExchange717& exchange,
                     const Inventory717& inventory, const TZelDeviceMask& mask,
                     const TZelProgramXml* catalogue);
bool WriteChannels717(TZelConfigXml& document, RecordExchange717& exchange,
                      const Inventory717& inventory, const TZelDeviceMask* mask,
                      const TZelProgramXml* catalogue);
// The id of the first baud rate of `catalogue` named `name`; empty when none is.
std::string BaudRateIdNamed717(const TZelProgramXml* catalogue, const std::string& name);
// The baud rate of `catalogue` with this id; null when there is none (or no catalogue).
const TZelBaudRate* BaudRateWithId717(const TZelProgramXml* catalogue, const std::string& id);
// The values of the modem, output and average actuators that a write would put into a
// command line: empty when they all fit, else the failure text (see CheckWrite717).
std::string CheckChannels717(const TZelConfigXml& document, const TZelDeviceMask* mask);

// --- The input channels (exchange/Zel717InputChannels.cpp). ---
// One inventory pair of an input kind; reading is called only for a count above 0, writing
// for every pair of an input kind (it clears the device's channels above the document's).
bool ReadInputChannels717(ChannelContext717& context, const std::string& kind, int count);
bool WriteInputChannels717(ChannelContext717& context, const std::string& kind, int count);
// The input channels' share of the write's pre-flight: empty, or the failure text.
std::string CheckInputChannels717(const TZelConfigXml& document, const TZelDeviceMask* mask);

// --- The system records (exchange/Zel717SystemRecords.cpp). ---
// The document's name and the groups "SYSCFG" and "COMMSET" (holding "ALARM"), appended to
// the parameters as the records arrive; what was read stays when a record fails.
bool ReadSystemRecords717(TZelConfigXml& document, RecordExchange717& exchange);
// Sends what the document holds of them; a missing group leaves its records out.
bool WriteSystemRecords717(const TZelConfigXml& document, RecordExchange717& exchange,
                           const TZelDeviceMask* mask);
std::string CheckSystemRecords717(const TZelConfigXml& document, const TZelDeviceMask* mask);

// --- What goes into a command line. ---
// Where a value goes in the write: the command of its line, the item the refusal names the
// line after (its first argument: a channel code or a record key; for a value set apart from
// the lines, the item's own name) and the value's place among the line's arguments.
struct ValueSite717 {
    std::string_view Command;
    std::string Item;
    std::size_t Field = 0;
};
// The pre-flight's judge of the values the write puts into command lines, each as the write
// sends it, by the rule the edits ask too (ValueStopIn717); it keeps the first one refused.
class ValueCheck717 {
public:
    // Judges `value`, bound for `site`, unless a value before it was refused.
    void Check(std::string_view value, ValueSite717 site);
    // Empty when no value was refused, else the text of "SYS_CONFIG_UPDATE_FAILED", a line
    // feed, then the item and the field as RefusedAnswer717 names them and the control byte,
    // '"', ',', '>' or "Error" the value holds.
    std::string Refusal(const TZelDeviceMask* mask) const;

private:
    struct Refused {
        ValueSite717 Site;
        std::string_view Stop;
    };
    std::optional<Refused> refused_;
};
// A value as it goes to the device: a number-typed value (its definition says "number") that
// reads as a number with '.' or ',' goes with '.', whatever the user's separator; anything
// else as it stands.
std::string DeviceValue717(const std::string& value, const TZelDeviceParameter* definition);
// A value that reads as a number with '.' or ',' as it goes to the device: with '.'; anything
// else as it stands.
std::string DeviceNumberText717(const std::string& value);
// The parameter `id` of a list (ids compared ignoring case); null when there is none.
const TZelParameter* FindParameter717(const TZelParameters* list, std::string_view id);
// The modem actuator of a write: the first actuator of driver "E" that has an output.
TZelActuator* ModemActuator717(const TZelConfigXml& document);
// A terminal cut into its two record parts: below 200 (read as a whole number, 0 when it is
// not one) the first character and the rest, otherwise all but the last character and the
// last character ("13" -> "1", "3"; "2051" -> "205", "1").
std::pair<std::string, std::string> CutTerminal717(std::string_view terminal);

// --- The whole pre-flight (exchange/ZelConfig717.cpp). ---
// Everything a write checks before it sends anything: a parameter list that exists and is not
// empty, then every value of the system records, the channels and the input channels, then
// every setting line the write would send (a dry run of it): a line whose answer the link could
// not take whole must not leave the device half-written. Empty when the document may be
// written, else the failure text.
std::string CheckWrite717(const TZelConfigXml& document, const TZelProgramXml* catalogue);

// --- The document's device side for family 2. ---
// "SYID": the device type and version through SetDeviceType.
bool IdentifyDevice717(TZelConfigXml& document, TZel717Interface& link);
// The version check against the masks of `catalogue`, then the system records, the channel
// inventory and the channels into the document.
bool ReadConfiguration717(TZelConfigXml& document, const TZelProgramXml* catalogue,
                          TZel717Interface& link);
// The pre-flight, then the system records, the inventory and the channels to the device, the
// document's mask and baud rates taken from `catalogue`. Changes nothing in the document
// (LastError aside).
bool WriteConfiguration717(TZelConfigXml& document, const TZelProgramXml* catalogue,
                           TZel717Interface& link);
// After ReadConfigurationFromDevice emptied the document: identification, the read (the
// link's error text appended on failure), snapshot 3.
bool ReadFromDevice717(TZelConfigXml& document, const TZelProgramXml* catalogue,
                       TZel717Interface& link);
// After the device named its type and version: the pre-flight, the device password (and the
// change the user asked for) and its lines, the write (the link's error text appended),
// snapshot 3.
bool WriteToDevice717(TZelConfigXml& document, const TZelProgramXml* catalogue,
                      TZel717Interface& link, const std::string& deviceType, int major, int minor);

// --- The services besides the configuration (exchange/Zel717Services.cpp). ---
// The actual value and status of every output whose code is a channel of the inventory
// ("ACVA"); on failure LastError holds "ACTUAL_VALUES_GET_FAILED" and the outputs filled so
// far keep their new values.
bool ReadActualValues717(TZelConfigXml& document, TZel717Interface& link);
// The logged data of bank `bank` from the start day up to the day after the end day into
// `fileName`: the bank's range ("GERA") narrowed by the device's addresses of those days
// ("SEST"). LastError is the download's text, empty on success.
bool DownloadData717(TZelConfigXml& document, TZel717Interface& link, const std::string& fileName,
                     std::chrono::local_seconds start, std::chrono::local_seconds end,
                     std::int32_t bank);

}  // namespace zel
