/*
 * Builds the provider form, a combo box under its label with OK and Cancel, and fills the box from
 * a provider list.
 */
#include "app/pages/EmailPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "app/pages/ComboFill.h"

namespace zel {

EmailPage::EmailPage(QWidget* parent) : Page(PageId::emailPage, parent) {
    SelectProviderLBL = MakeLabel("SelectProviderLBL", "SELECT_PROVIDER_DEFAULTS");
    ProviderCB = new QComboBox(this);
    ProviderCB->setObjectName("ProviderCB");
    ProviderCB->setMinimumWidth(240);
    SelectProviderLBL->setBuddy(ProviderCB);
    emailOKBTN = MakeAcceptButton();
    emailCancelBTN = MakeCancelButton();

    QFormLayout* form = FieldForm();
    form->addRow(SelectProviderLBL, ProviderCB);
    LayOutFields(form, {emailOKBTN, emailCancelBTN});
    ChainTabOrder({ProviderCB, emailOKBTN, emailCancelBTN});
}

void EmailPage::FillProviders(const std::vector<CatalogueChoice>& providers) {
    // Each entry stores the provider's id, converted to QString, as its item data; the caller
    // reads the choice back from that id.
    FillCombo(*ProviderCB, providers,
              [](const CatalogueChoice& provider) { return Q(provider.Id); });
}

}  // namespace zel
