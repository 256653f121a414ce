// The record exchange of a family 2 read or write, the channel inventory, and how values go
// into command lines.

#include <algorithm>

#include "exchange/ZelConfig717.h"
#include "link/Zel717Interface.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelParameters.h"
#include "platform/CodePages.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace zel {

namespace {

// "SYSI" answers with twelve fields: six pairs of a kind and its count.
constexpr int kInventoryFields = 12;

}  // namespace

// Answer fields may hold passwords, so they are wiped before they go.
RecordExchange717::~RecordExchange717() {
    for (std::string& field : fields_) WipeSecret(field);
}

bool RecordExchange717::Run(std::string_view command, std::string_view arguments, int fields,
                            bool noRetry) {
    std::string wire = Utf8ToCp1252(arguments);
    // A command without arguments only asks.
    const bool setting = !wire.empty();
    // Without a link nothing is sent. A setting line is checked until one is refused, and success
    // is returned with no fields.
    if (link_ == nullptr) {
        if (setting && !refused_) refused_ = RefusedSettingLine717(command, wire, fields);
        WipeSecret(wire);
        fields_.clear();
        return true;
    }
    // The first setting line of a write calls DeviceChangeStarts once; if that fails, nothing is
    // sent.
    if (setting && writing_ != nullptr && !changed_) {
        if (!writing_->DeviceChangeStarts()) {
            WipeSecret(wire);
            return false;
        }
        changed_ = true;
    }
    const bool ok = link_->ExecuteCommand(std::string(command), wire, fields_, fields, noRetry);
    // Cleared on every run, so it only describes the last record.
    unreadable_.clear();
    // An answer that came but could not be taken, to a record holding values the user set (a
    // password line never stands in a failure text).
    if (!ok && writing_ == nullptr && link_->Answered() && RecordRepeatsValues717(command))
        unreadable_ =
            std::string(command) + (arguments.empty() ? "" : " ") + std::string(arguments);
    WipeSecret(wire);  // it may be a password
    // Answers are converted back to UTF-8, and each raw field is wiped.
    for (std::string& field : fields_) {
        std::string text = Cp1252ToUtf8(field);
        WipeSecret(field);
        field = std::move(text);
    }
    return ok;
}

void RecordExchange717::Log(const std::string& text) const {
    if (link_ != nullptr) link_->Log(text);
}

const std::string& RecordExchange717::Field(std::size_t index) const {
    static const std::string kNone;
    // An index past the answer reads as the empty string.
    return index < fields_.size() ? fields_[index] : kNone;
}

bool ReadInventory717(RecordExchange717& exchange, Inventory717& inventory) {
    inventory.clear();
    if (!exchange.Run("SYSI", "", kInventoryFields)) return false;
    // Pairs are taken from i = 0, 2, …, 10: Field(i) is the kind and Field(i + 1) is its count, 0
    // when unreadable.
    for (std::size_t i = 0; i + 1 < kInventoryFields; i += 2)
        inventory.push_back({exchange.Field(i), ReadInt(exchange.Field(i + 1), 0)});
    return true;
}

bool IsInputKind717(std::string_view kind) {
    return kind == "A" || kind == "C" || kind == "D" || kind == "E" || kind == "P";
}

std::string DeviceNumberText717(const std::string& value) {
    // Only text that ReadValue accepts gets its commas turned into dots, so "1,5" becomes "1.5";
    // anything else is sent unchanged.
    if (!ReadValue(value)) return value;
    std::string device = value;
    std::replace(device.begin(), device.end(), ',', '.');
    return device;
}

std::string DeviceValue717(const std::string& value, const TZelDeviceParameter* definition) {
    // Only parameters defined with type "number" are converted.
    if (definition == nullptr || definition->Type != "number") return value;
    return DeviceNumberText717(value);
}

const TZelParameter* FindParameter717(const TZelParameters* list, std::string_view id) {
    if (list == nullptr) return nullptr;
    for (const TZelParameter& parameter : list->Items())
        if (SameId(parameter.Id, id)) return &parameter;
    return nullptr;
}

std::pair<std::string, std::string> CutTerminal717(std::string_view terminal) {
    if (terminal.empty()) return {};
    // The cut falls after the first character when the leading number is below 200, and before the
    // last character otherwise. So "153" gives "1" and "53", and "2051" gives "205" and "1".
    const std::size_t at = ReadInt(terminal, 0) < 200 ? 1 : terminal.size() - 1;
    return {std::string(terminal.substr(0, at)), std::string(terminal.substr(at))};
}

}  // namespace zel
