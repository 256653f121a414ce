// In-place editing of single values: a tag of the tag table in its ID-settings or alarm dialog,
// and a parameter of a parameter-group list in the parameter-value dialog (the ZEL-6912 list
// with an access gate for two parameters and the system name kept in step with the id).

#include <QPushButton>

#include "app/EditDialogs.h"
#include "app/MainForm.h"
#include "app/logic/ItemEditing.h"
#include "app/logic/ParameterEntry.h"
#include "app/logic/SystemParameterLists.h"
#include "app/logic/TagRows.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/StationPage.h"
#include "app/pages/TagPages.h"
#include "app/pages/TagTables.h"
#include "dialogs/AlarmForm.h"
#include "dialogs/IDSettingsForm.h"
#include "dialogs/ParameterForm.h"
#include "dialogs/logic/AcceptResult.h"
#include "dialogs/logic/KeyValueRows.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelInternalOutput.h"
#include "model/ZelParameter.h"
#include "model/ZelParameters.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace {

constexpr int kItemSnapshot = 2;

// The parameter behind a list row and its definition, when the row may be edited: not a
// heading, not read-only.
struct EditableParameter {
    TZelParameter* Parameter = nullptr;
    zel::ParameterDefinitionAt At;
};

std::optional<EditableParameter> EditableAt(const zel::ParameterGroupPage& page,
                                            zel::ParameterListId list, int row) {
    const zel::ParameterGroupRow* shown = page.Row(list, row);
    if (shown == nullptr || ConfigXml == nullptr || CurrentDeviceType == nullptr)
        return std::nullopt;
    EditableParameter editable;
    editable.Parameter = zel::FindParameterByPath(ConfigXml->Parameters.get(), shown->Path);
    editable.At = zel::FindDefinitionByPath(CurrentDeviceType->Parameters.get(), shown->Path);
    const TZelDeviceParameter* definition = editable.At.Definition;
    if (editable.Parameter == nullptr || definition == nullptr) return std::nullopt;
    if (definition->Type == "group" || definition->ReadOnly) return std::nullopt;
    return editable;
}

}  // namespace

void TMainForm::TagListDblClick(int row, int column) {
    const std::vector<zel::TagRow>& rows = tagPage->Rows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || ConfigXml == nullptr) return;
    const zel::TagRow& tag = rows[static_cast<std::size_t>(row)];
    const zel::ResolvedEntry found = zel::Resolve(tag.Entry, *ConfigXml, CurrentDeviceType);
    if (found.Owner == nullptr || found.Output == nullptr) return;
    const std::string parameterText = tag.Text[zel::tagListParameter];
    const bool isSensor = tag.Entry.Kind == zel::kSensorEntry;
    auto& output = static_cast<TZelInternalOutput&>(*found.Output);
    const zel::TagColumnGroup group = zel::GroupOfTagColumn(column);
    if (group == zel::TagColumnGroup::Analog) {
        // The snapshot is taken for these columns too, though nothing follows.
        TakeSnapshot(kItemSnapshot);
        return;
    }
    zel::EditUnderSnapshot(*this, [&]() -> std::unique_ptr<QDialog> {
        if (group == zel::TagColumnGroup::Identification)
            return std::make_unique<TIDSettingsForm>(this, UiSeams(), parameterText, isSensor,
                                                     *found.Owner, output);
        return std::make_unique<TAlarmForm>(
            this, UiSeams(), parameterText, isSensor, *found.Owner, output,
            configPage->StepOffered(zel::WizardStep::AlarmHandlingBTN));
    });
    FillOutputLists();
    FillTagLists();
}

// The parameter-value dialog on one row; accepted, the row shows the value as its check
// formats it, or every list is rebuilt when the check fails.
static void EditParameterRow(TMainForm& form, zel::ParameterGroupPage& page,
                             zel::ParameterListId list, int row, const EditableParameter& edit) {
    bool accepted = false;
    {
        TParameterForm dialog(&form, form.UiSeams(), *edit.Parameter, edit.At.Chain);
        accepted = form.UiSeams().Dialogs->Run(dialog);
    }
    if (!accepted) return;
    const zel::CheckOutcome check = zel::RunCheck(*edit.Parameter, edit.At.Chain);
    if (check.Ok)
        page.SetRowValue(list, row, zel::ParameterValueCell(*edit.Parameter, check.Text));
    else
        form.FillSystemParameterLists();
}

void TMainForm::SysParameterListDblClick(zel::ParameterGroupPage& page, zel::ParameterListId list,
                                         int row) {
    // No snapshot here: the one taken when the page was entered covers the edit.
    if (const std::optional<EditableParameter> edit = EditableAt(page, list, row))
        EditParameterRow(*this, page, list, row, *edit);
}

void TMainForm::SysCfg6912ListDblClick(int row) {
    constexpr zel::ParameterListId list = zel::ParameterListId::SysCfg6912List;
    const std::optional<EditableParameter> edit = EditableAt(*config6912Page, list, row);
    if (!edit) return;
    const std::string id = edit->At.Definition->Id;
    const std::vector<std::string> path = config6912Page->Row(list, row)->Path;
    if ((id == "PT" || id == "RT") && !AskAccessLevel()) return;
    EditParameterRow(*this, *config6912Page, list, row, *edit);
    if (id != "SYSID") return;
    // Accepted or not; a rebuild may have replaced the parameter, so it is looked up again.
    const TZelParameter* systemId = zel::FindParameterByPath(ConfigXml->Parameters.get(), path);
    stationPage->SetSystemName("ZEL-6912 ID-" + (systemId != nullptr ? systemId->Value : ""));
    SystemNameChange();
}
