#pragma once
// TParameterForm: edits the value of one configuration parameter, chosen from the options of
// its definition or typed as text, and accepts it only when the parameter's own check passes
// (a failure is shown and the old value put back). Callers hand it a working copy.

#include "dialogs/ItemDialog.h"
#include "dialogs/logic/ParameterValueEditor.h"

class QComboBox;
class QLineEdit;
class TZelParameter;
class TZelXmlNode;

class TParameterForm : public zel::ItemDialog {
    Q_OBJECT
public:
    // `context`: the configuration the parameter belongs to, its
    // device mask and the catalogue, which the check runs against with `definitions`, the head
    // of the definition chain that holds the parameter's id. `textsRepeated`: the device
    // repeats the value in its answer, so a typed '>' or "Error" is refused.
    TParameterForm(QWidget* parent, const zel::Seams& seams, zel::CheckContext context,
                   TZelParameter& parameter, TZelXmlNode* definitions, bool textsRepeated = false);

protected:
    zel::AcceptResult TryAccept() override;

private:
    QLineEdit* ValueEdit;
    QComboBox* ValueCB;

    zel::ParameterValueEditor editor_;
};
