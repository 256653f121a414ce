#pragma once
// selectPortPage: the last step of choosing a link: the serial port or modem, the baud rate of
// a direct link and the device family. The language switch fills the baud rates and the
// families and preselects both from the family last used. The window decides which of the
// three a link asks for; the page says when the user chose.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/rows/CatalogueChoices.h"
#include "app/logic/rules/LinkChoices.h"
#include "app/pages/Page.h"

class QComboBox;
class QLabel;
class QListWidget;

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
    // Selects the baud rate of that name (none when the list lacks it).
    void SelectBaudRate(std::string_view text);

    // The list of serial ports ("SELECT_COM_PORT") or modems ("SELECT_MODEM") shown with
    // `names` (sorted by name); `remembered`, or the only entry, is preselected.
    void OfferPorts(std::string_view titleKey, const std::vector<std::string>& names,
                    const std::string& remembered);
    void ClearPorts();
    void HidePorts();
    void ShowBaudRate(bool shown);
    void ShowFamilyChoice(bool shown);

    // What the link asks for is what the page shows (hidden is what the link pages decided;
    // visibility would also depend on the window).
    bool AsksPort() const;
    bool AsksBaudRate() const;
    bool AsksFamily() const;
    // The chosen port or modem; none when no entry is selected.
    std::optional<std::string> ChosenPort() const;
    int BaudRateIndex() const;
    std::string BaudRateText() const;

signals:
    // OK, or a double-click (or Enter) on a port.
    void PortChosen();
    // The user chose a family in the list.
    void FamilyChosen();
    void BackRequested();
    void MainMenuRequested();

private:
    QLabel* SelectComPortLBL;
    QListWidget* ComPortLB;  // sorted by name
    QLabel* BaudRateLBL;
    QComboBox* BaudRateCB;
    QLabel* CommunicationProtocolLBL;
    QComboBox* CommunicationProtocolCB;
};

}  // namespace zel
