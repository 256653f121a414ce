#pragma once
// The parameters and inputs lists of the item dialogs: an editor's rows shown in a
// KeyValueList, and a row the user activates edited through a working copy in the
// parameter-value dialog or the internal-input picker (built per use over the item dialog).

namespace zel {

class InputListEditor;
class ItemDialog;
class KeyValueList;
class ParameterListEditor;

// Shows the editor's rows and edits an activated row. The editor outlives the list.
void ShowParameterList(ItemDialog& dialog, KeyValueList& list, ParameterListEditor& editor);
void ShowInputList(ItemDialog& dialog, KeyValueList& list, InputListEditor& editor);

// Edits one row, as a double-click does; true when a new value was stored. A row that does
// not exist (or a list that may not be edited) does nothing.
bool ParametersListDblClick(ItemDialog& dialog, KeyValueList& list, ParameterListEditor& editor,
                            int row);
bool InputsListDblClick(ItemDialog& dialog, KeyValueList& list, InputListEditor& editor, int row);

}  // namespace zel
