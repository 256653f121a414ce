#include "app/pages/EmailPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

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

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(SelectProviderLBL, ProviderCB);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(40, 28, 16, 16);
    page->addLayout(form);
    page->addStretch(1);
    page->addLayout(BottomRow({emailOKBTN, emailCancelBTN}));
    ChainTabOrder({ProviderCB, emailOKBTN, emailCancelBTN});
}

void EmailPage::FillProviders(const std::vector<CatalogueChoice>& providers) {
    FillCombo(*ProviderCB, providers,
              [](const CatalogueChoice& provider) { return Q(provider.Id); });
}

}  // namespace zel
