#pragma once
// The rules of the parameter-value dialog (TParameterForm) without Qt: the value of one
// parameter is chosen from the definition's options or typed as text, and is stored only when
// the parameter's own check against its definition passes.

#include <string>

#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/ControlState.h"
#include "model/CheckContext.h"

class TZelParameter;
class TZelDeviceParameter;
class TZelXmlNode;

namespace zel {

class ParameterValueEditor {
public:
    // `definitions`: head of the chain of definitions that holds the parameter's id; the check
    // runs against them and `context`. All are borrowed for the editor's life.
    ParameterValueEditor(CheckContext context, TZelParameter& parameter, TZelXmlNode* definitions);

    // The parameter's definition; null when the chain has none for its id.
    const TZelDeviceParameter* Definition() const { return definition_; }
    // Caption suffix: the parameter's name.
    const std::string& Name() const;

    // An "option" definition offers its options (text: option name, key: option id), the
    // parameter's value chosen; every other definition, and none, the free-text edit.
    ComboChoices ValueCB;
    ControlState ValueEdit;
    std::string ValueText;  // what the edit starts with
    bool Secret = false;    // a password: typing replaces the value, which is never shown
    bool Number = false;    // the definition takes a number, typed with '.' or ','

    // OK: the chosen option's id (ValueCB.Selected) or `typed` exactly as it stands becomes the
    // value and is checked; a failure puts the old value back. No option chosen: refused.
    AcceptResult Accept(const std::string& typed);

private:
    CheckContext context_;
    TZelParameter& parameter_;
    TZelXmlNode* definitions_;
    TZelDeviceParameter* definition_ = nullptr;
};

}  // namespace zel
