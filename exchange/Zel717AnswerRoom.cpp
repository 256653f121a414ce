// How long a family 2 device's answer to a line is, where the link would take it as ended or
// as an error answer, and how the write refuses a line whose answer the link could not take
// whole, or a value that cannot stand in its line: by the item, the field, and the control
// byte, '"', ',', '>' or "Error" it holds or the most characters it may hold.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/ZelConfig717.h"
#include "link/Zel717CommandLine.h"
#include "link/Zel717Interface.h"
#include "model/ZelActuatorDriver.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceParameter.h"
#include "platform/CodePages.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

namespace zel {

namespace {

constexpr std::size_t kAnswerRoom = TZel717Interface::kRxBufferSize;
// CR LF after the echo, CR LF after the record, and the prompt.
constexpr std::size_t kAnswerFrame = 5;
// A field of the record that the line does not set ("CHRE" sets one relay letter of four): a
// comma and a relay letter or an 8-bit mask.
constexpr std::size_t kUnsetFieldBytes = 4;
// The log-in is answered with one digit.
constexpr std::size_t kLoginAnswerBytes = 1;

std::size_t LineBytes(std::string_view command, std::string_view arguments) {
    return command.size() + (arguments.empty() ? 0 : 1 + arguments.size());
}

// The most bytes a field now `fieldBytes` long may take so that an answer now `answerBytes`
// long fits, the field standing `repeats` times in it; 0 when not even an empty one fits.
std::size_t FieldRoom(std::size_t fieldBytes, std::size_t answerBytes, std::size_t repeats) {
    if (AnswerFits717(answerBytes)) return fieldBytes;
    const std::size_t over = (answerBytes - kAnswerRoom + repeats - 1) / repeats;
    return fieldBytes > over ? fieldBytes - over : 0;
}

// The characters of a field's value: a text between double quotes without them.
std::size_t ValueCharacters(std::string_view field, std::size_t fieldBytes) {
    const bool quoted = field.size() >= 2 && field.front() == '"' && field.back() == '"';
    if (!quoted) return fieldBytes;
    return fieldBytes > 2 ? fieldBytes - 2 : 0;
}

// How a refusal names a part of a line: a caption of the window's, or a parameter id as the
// configuration holds it (`idPrefix`: that text followed by the line's first argument, "SYIN"
// and "P" giving "SYINP"; `driver`: a parameter of the data outputs of that actuator driver).
// All empty: a key or a letter, which is never too long.
struct AnswerPartName {
    std::string_view captionKey;
    std::string_view id;
    std::string_view idPrefix;
    std::string_view driver;
};

constexpr AnswerPartName CaptionPart(std::string_view captionKey) {
    return {captionKey, {}, {}, {}};
}
constexpr AnswerPartName IdPart(std::string_view id) { return {{}, id, {}, {}}; }
constexpr AnswerPartName KeyedIdPart(std::string_view prefix) { return {{}, {}, prefix, {}}; }
constexpr AnswerPartName DriverIdPart(std::string_view driver, std::string_view id) {
    return {{}, id, {}, driver};
}
constexpr AnswerPartName kKeyPart{};

// The item a line sets: a caption, a parameter group (its ids from the top level down, named
// as the mask names it), and the line's first argument (a channel code or number) when
// `withFirstArgument`; all empty for the station itself. The ids of a group's line name its
// members.
struct AnswerItemName {
    std::string_view itemKey;
    std::array<std::string_view, 2> group;
    bool withFirstArgument = false;
};

constexpr AnswerItemName CaptionItem(std::string_view itemKey, bool withFirstArgument) {
    return {itemKey, {}, withFirstArgument};
}
constexpr AnswerItemName kStation{};
constexpr AnswerItemName kSystemGroup{{}, {"SYSCFG"}, false};
constexpr AnswerItemName kAlarmGroup{{}, {"COMMSET", "ALARM"}, false};
constexpr AnswerItemName kChannel{{}, {}, true};

struct AnswerLineNames {
    std::string_view command;
    AnswerItemName item;
    std::array<AnswerPartName, 6> fields;  // by argument position
};

constexpr std::array kAnswerLineNames = {
    AnswerLineNames{"SYTE", kStation, {CaptionPart("SYSTEM_NAME"), CaptionPart("SYSTEM_ID")}},
    AnswerLineNames{"SYIN", kSystemGroup, {kKeyPart, KeyedIdPart("SYIN")}},
    AnswerLineNames{"BURE", kSystemGroup, {kKeyPart, KeyedIdPart("BURE")}},
    AnswerLineNames{"SYTI", kSystemGroup, {IdPart("SYTI")}},
    AnswerLineNames{"TEIN", kSystemGroup, {IdPart("TEIN")}},
    AnswerLineNames{"TEPR", kAlarmGroup, {kKeyPart, IdPart("SWITCHNBR")}},
    AnswerLineNames{"TENU", kAlarmGroup, {kKeyPart, KeyedIdPart("ALARMNBR")}},
    AnswerLineNames{"INSP",
                    CaptionItem("TERMINALS_SERIAL", false),
                    {CaptionPart("TERMINAL_LBL"), kKeyPart, CaptionPart("BAUDRATE")}},
    AnswerLineNames{"CHLO",
                    kChannel,
                    {kKeyPart, CaptionPart("TERMINAL_LBL"), CaptionPart("TERMINAL_LBL")}},
    AnswerLineNames{"CHTY",
                    kChannel,
                    {kKeyPart, CaptionPart("MODE"), CaptionPart("OUTPUT_IDENTIFIER")}},
    AnswerLineNames{"CHIN",
                    kChannel,
                    {kKeyPart, IdPart("WARM_UP"), CaptionPart("NORMAL_INTERVAL")}},
    AnswerLineNames{"CHTE", kChannel, {kKeyPart, CaptionPart("TAG_NAME"), CaptionPart("UNIT")}},
    AnswerLineNames{"CHCO",
                    kChannel,
                    {kKeyPart, IdPart("COEFF_1"), IdPart("COEFF_2"), IdPart("COEFF_3"),
                     IdPart("COEFF_4"), IdPart("COEFF_5")}},
    AnswerLineNames{"CHEX",
                    kChannel,
                    {kKeyPart, CaptionPart("LOW_MEASUREMENT_BOUNDARY"),
                     CaptionPart("HIGH_MEASUREMENT_BOUNDARY")}},
    AnswerLineNames{"ALAC", kChannel, {kKeyPart, CaptionPart("MODE")}},
    AnswerLineNames{"CHSC",
                    kChannel,
                    {kKeyPart, CaptionPart("MAX_RANGE"), CaptionPart("MIN_RANGE"),
                     CaptionPart("DECIMALS"), CaptionPart("LOW_LOW_LIMIT"),
                     CaptionPart("HIGH_HIGH_LIMIT")}},
    AnswerLineNames{"CHTR",
                    kChannel,
                    {kKeyPart, CaptionPart("OUTPUT_IDENTIFIER"), kKeyPart,
                     DriverIdPart("E", "TRANSMISSION_TIME")}},
    AnswerLineNames{"OULO",
                    kChannel,
                    {kKeyPart, CaptionPart("TERMINAL_LBL"), CaptionPart("TERMINAL_LBL")}},
    AnswerLineNames{"OUTY", kChannel, {kKeyPart, CaptionPart("MODE")}},
    AnswerLineNames{"CHAV",
                    CaptionItem("TERMINALS_AVERAGE_CHANNELS", true),
                    {kKeyPart, kKeyPart, CaptionPart("MODE"), DriverIdPart("CHAV", "CHAV_TIME")}},
};

const AnswerLineNames* NamesOf(std::string_view command) {
    for (const AnswerLineNames& names : kAnswerLineNames)
        if (names.command == command) return &names;
    return nullptr;
}

void AppendNamePart(std::string& text, std::string_view part, std::string_view separator) {
    if (part.empty()) return;
    if (!text.empty()) text += separator;
    text += part;
}

// The mask's definition of `group` (ids from the top level down); null when it has none.
const TZelDeviceParameter* GroupDefinition(const TZelDeviceMask* mask,
                                           const std::array<std::string_view, 2>& group) {
    const TZelDeviceParameter* definition = nullptr;
    for (std::string_view id : group) {
        if (id.empty()) break;
        if (mask == nullptr) return nullptr;
        definition = definition == nullptr ? mask->FindParameter(id) : definition->FindMember(id);
        if (definition == nullptr) return nullptr;
    }
    return definition;
}

// The mask's definition of parameter `id` of actuator driver `driver`; null when it has none.
const TZelDeviceParameter* DriverParameter(const TZelDeviceMask* mask, std::string_view driver,
                                           std::string_view id) {
    const TZelActuatorDriver* definition =
        mask != nullptr ? mask->FindActuatorDriver(driver) : nullptr;
    return definition != nullptr
               ? FindListItem<TZelDeviceParameters>(definition->Parameters.get(), id)
               : nullptr;
}

// A parameter as the pages name it: its definition's name, else its id.
std::string ParameterName(const TZelDeviceParameter* definition, std::string_view id) {
    return definition != nullptr && !definition->Name.empty() ? definition->Name
                                                              : std::string(id);
}

// "A1, Tag name", "System configuration, Terminal text", "System name": what a refused line
// sets.
std::string Described(std::string_view command, const std::string& first, std::size_t field,
                      const TZelDeviceMask* mask) {
    const AnswerLineNames* names = NamesOf(command);
    std::string item;
    std::string part;
    if (names != nullptr) {
        const TZelDeviceParameter* group = GroupDefinition(mask, names->item.group);
        if (!names->item.itemKey.empty()) AppendNamePart(item, Text(names->item.itemKey), " ");
        if (!names->item.group.front().empty()) {
            const std::string_view groupId =
                names->item.group.back().empty() ? names->item.group.front()
                                                 : names->item.group.back();
            AppendNamePart(item, ParameterName(group, groupId), " ");
        }
        if (names->item.withFirstArgument) AppendNamePart(item, first, " ");
        if (field < names->fields.size()) {
            const AnswerPartName& name = names->fields[field];
            std::string id;
            if (!name.captionKey.empty())
                part = Text(name.captionKey);
            else if (!name.id.empty())
                id = name.id;
            else if (!name.idPrefix.empty())
                id = std::string(name.idPrefix) + first;
            if (!name.driver.empty())
                part = ParameterName(DriverParameter(mask, name.driver, id), id);
            else if (!id.empty())
                part = ParameterName(group != nullptr ? group->FindMember(id) : nullptr, id);
        }
    }
    // A line the table does not name is named by its command.
    if (part.empty()) part = std::string(command);
    AppendNamePart(item, part, ", ");
    return item;
}

// The arguments of a line as the device splits them. Values hold no commas (the pre-flight
// refuses them before): each comma ends a field.
std::vector<std::string_view> ArgumentFields(std::string_view arguments) {
    std::vector<std::string_view> fields;
    for (std::string_view rest = arguments;;) {
        const std::size_t comma = rest.find(',');
        fields.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return fields;
}

std::string Stops(const std::string& what, std::string_view stop) {
    const char* key = "VALUE_STOPS_ANSWER";
    if (IsControlByte717(stop))
        key = "VALUE_HOLDS_CONTROL_CHARACTER";
    else if (IsFieldSeparator717(stop))
        key = "VALUE_SPLITS_VALUE";
    return FormatText(Text(key), {what, ShownAnswerStop717(stop)});
}

std::string TooLong(const std::string& what, std::size_t characters) {
    return FormatText(Text("VALUE_TOO_LONG_FOR_ANSWER"), {what, std::to_string(characters)});
}

}  // namespace

bool AnswerFits717(std::size_t bytes) { return bytes <= kAnswerRoom; }

std::size_t SettingAnswerBytes717(std::string_view command, std::string_view arguments,
                                  int fields) {
    // The device answers a setting with the record it set: the arguments, and the fields of
    // the record that the line leaves as they are.
    const auto given = static_cast<int>(1 + std::ranges::count(arguments, ','));
    const std::size_t unset =
        fields > given ? static_cast<std::size_t>(fields - given) * kUnsetFieldBytes : 0;
    return LineBytes(command, arguments) + arguments.size() + unset + kAnswerFrame;
}

std::optional<RefusedLine717> RefusedSettingLine717(std::string_view command,
                                                    std::string_view arguments, int fields) {
    const std::vector<std::string_view> values = ArgumentFields(arguments);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (const std::string_view stop = AnswerStopIn717(values[i]); !stop.empty())
            return RefusedLine717{std::string(command), std::string(arguments), 0, i, stop};
    }
    const std::size_t bytes = SettingAnswerBytes717(command, arguments, fields);
    if (AnswerFits717(bytes)) return std::nullopt;
    // The longest field is the one to shorten; the others stay as they are.
    const auto longest = static_cast<std::size_t>(
        std::ranges::max_element(values, {}, &std::string_view::size) - values.begin());
    return RefusedLine717{std::string(command), std::string(arguments), bytes, longest, {}};
}

std::string RefusedAnswer717(const RefusedLine717& line, const TZelDeviceMask* mask) {
    const std::vector<std::string_view> fields = ArgumentFields(line.Arguments);
    const std::size_t index = std::min(line.Field, fields.size() - 1);
    const std::string what = Described(line.Command, Cp1252ToUtf8(fields.front()), index, mask);
    if (!line.Stop.empty()) return Text("SYS_CONFIG_UPDATE_FAILED") + "\n" + Stops(what, line.Stop);
    const std::string_view field = fields[index];
    const std::size_t room = FieldRoom(field.size(), line.AnswerBytes, 2);
    return Text("SYS_CONFIG_UPDATE_FAILED") + "\n" + TooLong(what, ValueCharacters(field, room));
}

void ValueCheck717::Check(std::string_view value, ValueSite717 site) {
    if (refused_) return;
    if (const std::string_view stop = ValueStopIn717(value); !stop.empty())
        refused_ = Refused{std::move(site), stop};
}

std::string ValueCheck717::Refusal(const TZelDeviceMask* mask) const {
    if (!refused_) return {};
    const ValueSite717& site = refused_->Site;
    return Text("SYS_CONFIG_UPDATE_FAILED") + "\n" +
           Stops(Described(site.Command, site.Item, site.Field, mask), refused_->Stop);
}

bool RecordRepeatsValues717(std::string_view command) { return NamesOf(command) != nullptr; }

std::string UnreadableAnswer717(const std::string& line) {
    return FormatText(Text("ANSWER_STOPS_READ"), {Cp1252ToUtf8(line)});
}

std::string CheckPasswordLines717(const std::string& password, const std::string& newPassword) {
    std::string refused;
    std::string login = "\"" + Utf8ToCp1252(password) + "\"";
    const std::size_t loginBytes = LineBytes("ENSY", login) + kLoginAnswerBytes + kAnswerFrame;
    // The device answers the log-in with a digit, so only what the line itself cannot carry
    // stops it; refused before the log-in, as a password too long.
    if (const std::string_view control = ControlByteIn717(login); !control.empty()) {
        refused = Stops(Text("PASSWORD_LBL"), control);
    } else if (!AnswerFits717(loginBytes)) {
        // Refused before the log-in: no log-in was tried, so none failed.
        refused = TooLong(Text("PASSWORD_LBL"),
                          ValueCharacters(login, FieldRoom(login.size(), loginBytes, 1)));
    } else if (newPassword != password) {
        std::string change = "\"" + Utf8ToCp1252(newPassword) + "\"";
        const std::size_t changeBytes = SettingAnswerBytes717("PAMA", change, 1);
        // The device repeats the new password in its answer to the change.
        if (const std::string_view stop = AnswerStopIn717(change); !stop.empty()) {
            refused = Text("PASSWORD_CHANGE_FAILED") + "\n" + Stops(Text("NEW_PASSWORD_LBL"), stop);
        } else if (!AnswerFits717(changeBytes)) {
            refused = Text("PASSWORD_CHANGE_FAILED") + "\n" +
                      TooLong(Text("NEW_PASSWORD_LBL"),
                              ValueCharacters(change, FieldRoom(change.size(), changeBytes, 2)));
        }
        WipeSecret(change);
    }
    WipeSecret(login);
    return refused;
}

}  // namespace zel
