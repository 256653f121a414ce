#pragma once
// TInternalInputForm: picks the sensor or calculation output an internal input takes its
// value from, among those its definition's pattern accepts; accepts the choice only when the
// input's check passes. Callers hand it a working copy.

#include "dialogs/ItemDialog.h"
#include "dialogs/logic/InternalInputPicker.h"

class QComboBox;
class TZelCalculation;
class TZelInternalInput;
class TZelXmlNode;

class TInternalInputForm : public zel::ItemDialog {
    Q_OBJECT
public:
    // The context's document and mask: where the outputs offered are found; the context: what
    // the input is checked against; `definitions`: head of the driver's input-definition chain;
    // `owner`: the calculation that owns the input (its first output is not offered), or null.
    TInternalInputForm(QWidget* parent, const zel::Seams& seams, zel::CheckContext context,
                       TZelInternalInput& input, TZelXmlNode* definitions,
                       const TZelCalculation* owner);

    const zel::InternalInputPicker& Picker() const { return picker_; }

protected:
    zel::AcceptResult TryAccept() override;

private:
    QComboBox* InputCB;

    zel::InternalInputPicker picker_;
};
