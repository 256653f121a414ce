// The check of a configuration parameter against its definition, and the values
// taken from a definition.

#include <optional>
#include <string>

#include "model/ZelDeviceParameter.h"
#include "model/ZelParameter.h"
#include "model/ZelParameters.h"
#include "model/ZelValidation.h"
#include "platform/CodePages.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace {

// The limits of a number definition as the failure text shows them; ends with
// ">".
std::string RangePart(const TZelDeviceParameter& definition) {
    // Callers use this only when at least one limit exists. With both limits, for example 0 and
    // 10, the text is "0...10>", which closes the "<" the caller opened.
    if (!definition.HasMinRange) return "<..." + zel::FormatValue(definition.MaxRange) + ">";
    if (!definition.HasMaxRange) return zel::FormatValue(definition.MinRange) + "...>" + ">";
    return zel::FormatValue(definition.MinRange) + "..." + zel::FormatValue(definition.MaxRange) +
           ">";
}

}  // namespace

namespace zel {

std::string DefaultParameterValue(const TZelDeviceParameter& definition) {
    // Per the header: a "number" default of "12.50" becomes "12.5", and a default without a
    // leading number becomes 0. Other types keep the default as written.
    if (definition.Type == "number") return FormatValue(ReadLeadingReal(definition.Default));
    return definition.Default;
}

}  // namespace zel

void TZelParameter::AssignDefinition(const TZelDeviceParameter& definition) {
    AssignIdName(definition);
    Value = zel::DefaultParameterValue(definition);
}

TZelXmlNode* TZelParameter::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                     TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode::Validate(Ok, Text, Fixed, Definitions, TrackUse);
    // When the base check fails, null is returned before any definition is looked up.
    if (!Ok) return nullptr;
    auto* definition = dynamic_cast<TZelDeviceParameter*>(FindById(Definitions, Id));
    if (definition == nullptr) {
        zel::NoDefinition(Ok, Text, Id);
        return nullptr;
    }
    // Name is refreshed from the definition and Text restarts with it, so the text reads
    // "name=value", followed by any failure in angle brackets.
    Name = definition->Name;
    Text = Name;
    // An empty value is filled before the type checks, so it is judged as its default.
    if (Value.empty()) Value = zel::DefaultParameterValue(*definition);
    if (TrackUse) {
        // A definition that is already used fails the parameter, but the definition is still
        // returned, unlike the failures above.
        if (definition->Used) {
            Text += "=" + zel::Bracketed("ALREADY_USED");
            Ok = false;
            return definition;
        }
        definition->Used = true;
    }
    // When the caller passed a flag, this clears *Fixed to mark the parameter as one the user can
    // change. Hidden parameters, numbers pinned to a single value, and options with one entry
    // leave the flag as it was.
    const auto offersChoice = [&] {
        if (Fixed != nullptr) *Fixed = false;
    };

    const std::string& type = definition->Type;
    if (type == "string") {
        if (!definition->Hidden) offersChoice();
        // Lengths count the bytes the device stores.
        const auto length = static_cast<long long>(zel::Utf8ToCp1252(Value).size());
        if (definition->MinLen <= length && length <= definition->MaxLen) {
            Text += "=" + Value;
        } else {
            Text += "=" + Value + "<" + zel::Text("INVALID_LENGTH") + "; " + zel::Text("RANGE") +
                    ":" + std::to_string(definition->MinLen) + "..." +
                    std::to_string(definition->MaxLen) + ">";
            Ok = false;
        }
    } else if (type == "number") {
        const bool singleValue = definition->HasMinRange && definition->HasMaxRange &&
                                 definition->MinRange == definition->MaxRange;
        if (!definition->Hidden && !singleValue) offersChoice();
        const std::optional<double> number = zel::ReadValue(Value);
        if (!number) {
            // Not a number: the user's text stays for them to correct.
            Text += "=" + Value + "<" + zel::Text("INVALID_NUMBER");
            if (definition->HasMinRange || definition->HasMaxRange)
                Text += "; " + zel::Text("RANGE") + ":" + RangePart(*definition);
            else
                Text += ">";
            Ok = false;
            // An unreadable number returns early, so Value is not normalised.
            return definition;
        }
        Value = zel::FormatValue(*number);
        // The number as read is judged, not the rounded text.
        const bool inRange = (!definition->HasMinRange || *number >= definition->MinRange) &&
                             (!definition->HasMaxRange || *number <= definition->MaxRange);
        // Example: with a maximum of 1, a value of 1.0000004 shows as "1" but still fails, because
        // the unrounded number is judged.
        if (inRange) {
            Text += "=" + Value;
        } else {
            Text += "=" + Value + "<" + zel::Text("INVALID_NUMBER") + "; " + zel::Text("RANGE") +
                    ":" + RangePart(*definition);
            Ok = false;
        }
    } else if (type == "option") {
        const TZelDeviceParameterOption* first = definition->FirstOption();
        if (first != nullptr && first->Next && !definition->Hidden) offersChoice();
        const TZelDeviceParameterOption* option = definition->FindOption(Value);
        if (option != nullptr) {
            // The option is found by its value, and the text shows the option's name rather than
            // its id.
            Text += "=" + option->Name;
        } else {
            Text += "=" + Value + zel::Bracketed("DOESNT_EXIST");
            Ok = false;
        }
    } else if (type == "group") {
        // A group has no value of its own; its members are checked in ValidateTree.
        Text += "=";
    } else {
        Ok = false;
        Text += "=" + zel::Bracketed("NO_TYPE_DEFINED");
    }
    return definition;
}

TZelXmlNode* TZelParameter::ValidateTree(bool& Ok, std::string& Text, bool* Fixed,
                                         TZelXmlNode* Definitions, bool TrackUse) {
    // Members are checked only when the parameter passed and has members. Text is then replaced by
    // "name; " plus the chain's text, and a definition without nested definitions leaves the
    // members checked against null.
    TZelXmlNode* found = Validate(Ok, Text, Fixed, Definitions, TrackUse);
    if (Ok && Parameters) {
        auto* definition = dynamic_cast<TZelDeviceParameter*>(found);
        TZelXmlNode* members = definition != nullptr ? definition->Parameters.get() : nullptr;
        Text = Name + "; " + ValidateChain(Parameters.get(), Ok, Fixed, members, TrackUse);
    }
    return found;
}
