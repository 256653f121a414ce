/*
 * Builds an OK-only dialog holding one key/value list of an output's parameters, which are edited
 * through the output definition whose id matches the output's.
 */
#include "dialogs/IDAttributesForm.h"

#include <QVBoxLayout>
#include <utility>

#include "dialogs/ItemLists.h"
#include "dialogs/KeyValueList.h"
#include "model/ZelInternalOutput.h"
#include "model/ZelInternalOutputDriver.h"

TIDAttributesForm::TIDAttributesForm(QWidget* parent, const zel::Seams& seams, std::string rowText,
                                     zel::CheckContext context, TZelXmlNode* outputDefinitions,
                                     TZelInternalOutput& output)
    : ItemDialog(parent, seams, "ID_ATTRIBUTES_LBL", "ID_ATTRIBUTES_SCR", Buttons::OkOnly),
      ParametersList(Make<zel::KeyValueList>("ParametersList")),
      outputDefinition_(dynamic_cast<TZelInternalOutputDriver*>(
          TZelXmlNode::FindById(outputDefinitions, output.Id))) {
    ParametersList->SetColumnKeys("ATTRIBUTES", "VALUE");
    ParametersList->setMinimumSize(593, 121);
    Body()->addWidget(ParametersList);
    AddList(ParametersList);

    // Without a definition the list cannot be built, and rebuilding against nothing would
    // delete the output's parameters.
    if (outputDefinition_ != nullptr) {
        // The editor lives in an optional because it can only be made with a definition;
        // FillParametersList rebuilds the output's list before it is shown.
        parameters_.emplace(zel::ParameterListEditor::For(context, output, outputDefinition_));
        parameters_->FillParametersList();
        zel::ShowParameterList(*this, *ParametersList, *parameters_);
    }

    // The row text moves into the caption because nothing else here keeps it.
    SetTitleSuffix(std::move(rowText));
    SetTabChain();
    Retranslate();
}
