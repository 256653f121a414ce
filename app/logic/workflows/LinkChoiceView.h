#pragma once
// What the link choice (app/logic/workflows/LinkChoiceFlow.h) needs of the window: the page shown, the
// captions of the title panel, boxes, and the three link pages. The window's adapter is
// zel::QtLinkChoiceView; tests script it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/rules/PageId.h"
#include "dialogs/logic/KeyValueRows.h"

class TZelSubStation;

namespace zel {

// What the port page holds: what it asks for (what it shows) and what is chosen.
struct PortChoice {
    bool AsksFamily = false;
    int Family = 0;  // kNoFamily when no family is selected
    bool AsksPort = false;
    std::optional<std::string> Port;  // none when no entry is selected
    bool AsksBaudRate = false;
    int BaudRateIndex = -1;
    std::string BaudRateText;
};

class LinkChoiceView {
public:
    virtual ~LinkChoiceView() = default;

    virtual void ShowPage(PageId page) = 0;
    // The current menu or operation in the title panel, the text of a message key.
    virtual void SetMenuCaption(std::string_view key) = 0;
    // The substation's name in the title panel; empty clears it.
    virtual void SetStationCaption(const std::string& name) = 0;
    // Boxes over the window.
    virtual void Inform(const std::string& text) = 0;
    virtual void Warn(const std::string& text) = 0;
    virtual void ShowError(const std::string& text) = 0;

    // ---- The port page (selectPortPage) ----
    // The PC's serial ports, or the modems, to choose from; `remembered` (or the only entry)
    // preselected.
    virtual void OfferSerialPorts(const std::string& remembered) = 0;
    virtual void OfferModems(const std::string& remembered) = 0;
    virtual void ClearPorts() = 0;
    virtual void HidePorts() = 0;
    virtual void ShowBaudRate(bool shown) = 0;
    virtual void ShowFamilyChoice(bool shown) = 0;
    // Selects the baud rate of that name (none when the list lacks it).
    virtual void SelectBaudRate(std::string_view text) = 0;
    virtual PortChoice PortPageChoice() const = 0;

    // ---- The substation list (selectStationPage) ----
    // Replaces the rows; `current` becomes the current row (none when out of range).
    virtual void ShowStations(std::vector<KeyValueRow> rows, int current) = 0;
    // The current row; -1 when there is none.
    virtual int CurrentStationRow() const = 0;
    // Only the number of `row` changes.
    virtual void SetNumberOfRow(int row, const std::string& number) = 0;
    virtual void OfferEditNumber() = 0;
    virtual void OfferDelete(bool offered) = 0;
    // The substation-number dialog on `entry`; true when accepted (the entry holds the new
    // number then).
    virtual bool EditRemoteNumber(TZelSubStation& entry) = 0;
};

}  // namespace zel
