#pragma once
// The window's side of the link choice (app/logic/workflows/LinkChoiceFlow.h): the port page and
// the substation list, the substation-number dialog, the port and modem lists of the seams, boxes
// over the window, and what the window itself shows (the page, the title panel's captions),
// reached through zel::WindowServices.

#include <string>
#include <string_view>
#include <vector>

#include "app/logic/workflows/LinkChoiceView.h"

namespace zel {

class SelectPortPage;
class SelectStationPage;
class WindowServices;

class QtLinkChoiceView final : public LinkChoiceView {
public:
    // The window owns the boxes and the dialog; the pages outlive the view.
    QtLinkChoiceView(WindowServices& window, SelectPortPage& portPage,
                     SelectStationPage& stationPage);

    void ShowPage(PageId page) override;
    void SetMenuCaption(std::string_view key) override;
    void SetStationCaption(const std::string& name) override;
    void Inform(const std::string& text) override;
    void Warn(const std::string& text) override;
    void ShowError(const std::string& text) override;

    void OfferSerialPorts(const std::string& remembered) override;
    void OfferModems(const std::string& remembered) override;
    void ClearPorts() override;
    void HidePorts() override;
    void ShowBaudRate(bool shown) override;
    void ShowFamilyChoice(bool shown) override;
    void SelectBaudRate(std::string_view text) override;
    PortChoice PortPageChoice() const override;

    void ShowStations(std::vector<KeyValueRow> rows, int current) override;
    int CurrentStationRow() const override;
    void SetNumberOfRow(int row, const std::string& number) override;
    void OfferEditNumber() override;
    void OfferDelete(bool offered) override;
    bool EditRemoteNumber(TZelSubStation& entry) override;

private:
    WindowServices& window_;
    SelectPortPage& portPage_;
    SelectStationPage& stationPage_;
};

}  // namespace zel
