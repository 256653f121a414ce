#include "dialogs/ItemLists.h"

#include <memory>

#include "dialogs/InternalInputForm.h"
#include "dialogs/ItemDialog.h"
#include "dialogs/KeyValueList.h"
#include "dialogs/ParameterForm.h"
#include "dialogs/logic/InputListEditor.h"
#include "dialogs/logic/ParameterListEditor.h"
#include "model/ZelInternalInput.h"
#include "model/ZelParameter.h"

namespace zel {

void ShowParameterList(ItemDialog& dialog, KeyValueList& list, ParameterListEditor& editor) {
    list.SetRows(editor.Rows());
    QObject::connect(
        &list, &KeyValueList::RowActivated, &dialog,
        [&dialog, &list, &editor](int row) { ParametersListDblClick(dialog, list, editor, row); });
}

void ShowInputList(ItemDialog& dialog, KeyValueList& list, InputListEditor& editor) {
    list.SetRows(editor.Rows());
    QObject::connect(
        &list, &KeyValueList::RowActivated, &dialog,
        [&dialog, &list, &editor](int row) { InputsListDblClick(dialog, list, editor, row); });
}

bool ParametersListDblClick(ItemDialog& dialog, KeyValueList& list, ParameterListEditor& editor,
                            int row) {
    std::unique_ptr<TZelParameter> copy = editor.WorkingCopy(row);
    if (!copy) return false;
    TParameterForm form(&dialog, dialog.UiSeams(), *copy, editor.DefinitionChain());
    if (!dialog.UiSeams().Dialogs->Run(form)) return false;
    editor.Store(row, *copy);
    list.SetRows(editor.Rows());
    return true;
}

bool InputsListDblClick(ItemDialog& dialog, KeyValueList& list, InputListEditor& editor, int row) {
    std::unique_ptr<TZelInternalInput> copy = editor.WorkingCopy(row);
    if (!copy) return false;
    TInternalInputForm form(&dialog, dialog.UiSeams(), *copy, editor.DefinitionChain(),
                            editor.Owner());
    if (!dialog.UiSeams().Dialogs->Run(form)) return false;
    editor.Store(row, *copy);
    list.SetRows(editor.Rows());
    return true;
}

}  // namespace zel
