#pragma once
// TIDAttributesForm: lists the attributes (parameters) of one measured value's output and
// edits each in the parameter-value dialog. The list is rebuilt from the output definition's
// parameters when the dialog opens, and every edit goes into the output at once, so there is
// no Cancel: OK, Escape and the close box all keep the changes (the caller's snapshot undoes
// them).

#include <optional>
#include <string>

#include "dialogs/ItemDialog.h"
#include "dialogs/logic/ParameterListEditor.h"

class TZelInternalOutput;
class TZelInternalOutputDriver;
class TZelXmlNode;

namespace zel {
class KeyValueList;
}

class TIDAttributesForm : public zel::ItemDialog {
    Q_OBJECT
public:
    // `context`: the configuration the output belongs to, its device mask and the catalogue, which
    // the parameters' checks run against. `outputDefinitions`: head of the chain of output
    // definitions that should hold the output's id. Without one the output's parameters stay as
    // they are and the list is empty.
    TIDAttributesForm(QWidget* parent, const zel::Seams& seams, std::string rowText,
                      zel::CheckContext context, TZelXmlNode* outputDefinitions,
                      TZelInternalOutput& output);

    const TZelInternalOutputDriver* OutputDefinition() const { return outputDefinition_; }

private:
    zel::KeyValueList* ParametersList;

    TZelInternalOutputDriver* outputDefinition_ = nullptr;
    std::optional<zel::ParameterListEditor> parameters_;
};
