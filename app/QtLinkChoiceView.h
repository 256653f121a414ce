#pragma once
// The window's side of the link choice (app/logic/workflows/LinkChoiceFlow.h): the port page and the
// substation list, the substation-number dialog, the port and modem lists of the seams, boxes
// over the window, and what the window itself shows (the page, the title panel's captions).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/workflows/LinkChoiceView.h"
#include "ui/Seams.h"

class QWidget;

namespace zel {

class SelectPortPage;
class SelectStationPage;

// What the link choice changes on the window itself.
struct LinkChoiceWindow {
    std::function<void(PageId)> ShowPage;
    std::function<void(std::string_view)> SetMenuCaption;
    std::function<void(const std::string&)> SetStationCaption;
};

class QtLinkChoiceView final : public LinkChoiceView {
public:
    // `owner` owns the boxes and the dialog; the seams and the pages outlive the view.
    QtLinkChoiceView(QWidget& owner, const Seams& seams, SelectPortPage& portPage,
                     SelectStationPage& stationPage, LinkChoiceWindow window);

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
    QWidget& owner_;
    const Seams& seams_;
    SelectPortPage& portPage_;
    SelectStationPage& stationPage_;
    LinkChoiceWindow window_;
};

}  // namespace zel
