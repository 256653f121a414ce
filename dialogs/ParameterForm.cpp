/*
 * Builds the value dialog around a ParameterValueEditor. The editor supplies the starting text,
 * whether it is secret, the edit's state and the list's options and selection. On OK the list's
 * index and the typed text are handed back to the editor, whose Accept gives the result.
 */
#include "dialogs/ParameterForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "dialogs/ComboBoxes.h"
#include "dialogs/DeviceTextEdit.h"
#include "ui/QtText.h"

TParameterForm::TParameterForm(QWidget* parent, const zel::Seams& seams, zel::CheckContext context,
                               TZelParameter& parameter, TZelXmlNode* definitions,
                               bool textsRepeated)
    : ItemDialog(parent, seams, "EDIT_VALUE_LBL", "EDIT_VALUE_SCR"),
      ValueEdit(Make<QLineEdit>("ValueEdit")),
      ValueCB(Make<QComboBox>("ValueCB")),
      editor_(context, parameter, definitions) {
    // Both stand in one place; the definition decides which one is shown.
    ValueEdit->setMinimumWidth(337);
    ValueCB->setMinimumWidth(337);
    Body()->addWidget(ValueEdit);
    Body()->addWidget(ValueCB);
    Body()->addStretch(1);

    if (textsRepeated) zel::LimitToDeviceText(*ValueEdit, 0, true, editor_.Number);
    ValueEdit->setText(zel::Q(editor_.ValueText));
    // A password is never shown; typing replaces it.
    if (editor_.Secret) ValueEdit->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    // The edit's state and the list's items and selection are copied from editor_.ValueEdit and
    // editor_.ValueCB, so the two controls show what the editor holds.
    zel::ApplyControlState(*ValueEdit, editor_.ValueEdit);
    zel::FillCombo(*ValueCB, editor_.ValueCB);
    (editor_.ValueEdit.Shown ? static_cast<QWidget*>(ValueEdit) : ValueCB)->setFocus();

    SetTitleSuffix(editor_.Name());
    SetTabChain();
    Retranslate();
}

zel::AcceptResult TParameterForm::TryAccept() {
    // The list's index goes into the editor before Accept, so Accept sees the user's choice as
    // well as the typed text; Qt gives -1 when no item is current.
    editor_.ValueCB.Selected = ValueCB->currentIndex();
    return editor_.Accept(zel::S(ValueEdit->text()));
}
