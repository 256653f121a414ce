/*
 * Connects a KeyValueList to a parameter or input list editor. The list shows the editor's rows.
 * An activated row is edited through a working copy in a dialog made for that one use. The copy is
 * stored back only when running the dialog returns true.
 */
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

namespace {

// Runs the dialog `makeForm` builds over a working copy of the row's item and stores the copy
// when the dialog is accepted.
template <class Editor, class MakeForm>
bool EditRow(ItemDialog& dialog, KeyValueList& list, Editor& editor, int row, MakeForm makeForm) {
    auto copy = editor.WorkingCopy(row);
    // Without a working copy, no dialog is run and nothing is stored.
    if (!copy) return false;
    const auto form = makeForm(*copy);
    if (!dialog.UiSeams().Dialogs->Run(*form)) return false;
    // The dialog only changed the copy, so a cancelled run leaves the item untouched. After
    // storing, the rows are fetched again so the list shows the new value.
    editor.Store(row, *copy);
    list.SetRows(editor.Rows());
    return true;
}

template <class Editor, class Edit>
void ShowList(ItemDialog& dialog, KeyValueList& list, Editor& editor, Edit edit) {
    list.SetRows(editor.Rows());
    // The lambda holds the dialog, list and editor by reference, so they must outlive the
    // connection. The connection uses the dialog as its context and ends when the dialog is
    // destroyed.
    QObject::connect(&list, &KeyValueList::RowActivated, &dialog,
                     [&dialog, &list, &editor, edit](int row) { edit(dialog, list, editor, row); });
}

}  // namespace

void ShowParameterList(ItemDialog& dialog, KeyValueList& list, ParameterListEditor& editor) {
    ShowList(dialog, list, editor, ParametersListDblClick);
}

void ShowInputList(ItemDialog& dialog, KeyValueList& list, InputListEditor& editor) {
    ShowList(dialog, list, editor, InputsListDblClick);
}

bool ParametersListDblClick(ItemDialog& dialog, KeyValueList& list, ParameterListEditor& editor,
                            int row) {
    return EditRow(dialog, list, editor, row, [&](TZelParameter& copy) {
        // The form is parented to the item dialog, and the unique_ptr deletes it when EditRow
        // returns.
        return std::make_unique<TParameterForm>(&dialog, dialog.UiSeams(), editor.Context(), copy,
                                                editor.DefinitionChain());
    });
}

bool InputsListDblClick(ItemDialog& dialog, KeyValueList& list, InputListEditor& editor, int row) {
    return EditRow(dialog, list, editor, row, [&](TZelInternalInput& copy) {
        return std::make_unique<TInternalInputForm>(&dialog, dialog.UiSeams(), editor.Context(),
                                                    copy, editor.DefinitionChain(), editor.Owner());
    });
}

}  // namespace zel
