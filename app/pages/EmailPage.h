#pragma once
// emailPage: the e-mail, FTP, GPRS and TCP settings (with the parameter-group lists) and the
// provider whose presets fill them. The language switch fills the providers from the
// catalogue, each entry carrying the provider's id.

#include <vector>

#include "app/logic/CatalogueChoices.h"
#include "app/pages/Page.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zel {

class EmailPage : public Page {
    Q_OBJECT
public:
    explicit EmailPage(QWidget* parent = nullptr);

    // Providers in catalogue order; nothing selected.
    void FillProviders(const std::vector<CatalogueChoice>& providers);

    QLabel* SelectProviderLBL;
    QComboBox* ProviderCB;
    QPushButton* emailOKBTN;
    QPushButton* emailCancelBTN;
};

}  // namespace zel
