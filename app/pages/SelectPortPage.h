#pragma once
// selectPortPage: the last step of choosing a link: the serial port or modem, the baud rate of
// a direct link and the device family. The language switch fills the baud rates and the
// families and preselects both from the family last used.

#include <string_view>
#include <vector>

#include "app/logic/CatalogueChoices.h"
#include "app/logic/LinkChoices.h"
#include "app/pages/Page.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zel {

class SelectPortPage : public Page {
    Q_OBJECT
public:
    explicit SelectPortPage(QWidget* parent = nullptr);

    // Baud rates by name, in catalogue order; nothing selected.
    void FillBaudRates(const std::vector<CatalogueChoice>& rates);
    // The four families, the family id as item data; the first one selected.
    void FillFamilies();
    // Selects the family entry and the baud rate (none when the catalogue lacks it).
    void Preset(const LinkPreset& preset);
    // The family of the selected entry; 0 when none is selected.
    int SelectedFamily() const;
    // What the list offers: serial ports ("SELECT_COM_PORT") or modems ("SELECT_MODEM").
    void SetPortListKind(std::string_view titleKey);

    QLabel* SelectComPortLBL;
    QListWidget* ComPortLB;  // sorted by name
    QLabel* BaudRateLBL;
    QComboBox* BaudRateCB;
    QLabel* CommunicationProtocolLBL;
    QComboBox* CommunicationProtocolCB;
    QPushButton* SelectPortOKBTN;
    QPushButton* SelectPortCancelBTN;
    QPushButton* MainMenuBTN3;
};

}  // namespace zel
