/*
 * Carries out the link-choice workflow's requests by forwarding them. Page and caption changes go
 * to the window services. Boxes and the substation-number dialog run through the window's seams
 * over its widget. Port and modem names come from the seams' port list and fill the port page, and
 * the substation list goes to the station page. The view holds only references, so the window and
 * both pages must outlive it; it keeps no state of its own, and each read, such as PortPageChoice,
 * asks the pages afresh.
 */
#include "app/QtLinkChoiceView.h"

#include <utility>

#include "app/PortList.h"
#include "app/WindowServices.h"
#include "app/pages/LinkPages.h"
#include "app/pages/SelectPortPage.h"
#include "dialogs/SubStationForm.h"
#include "ui/QtText.h"
#include "ui/Seams.h"

namespace zel {

QtLinkChoiceView::QtLinkChoiceView(WindowServices& window, SelectPortPage& portPage,
                                   SelectStationPage& stationPage)
    : window_(window), portPage_(portPage), stationPage_(stationPage) {}

void QtLinkChoiceView::ShowPage(PageId page) { window_.ShowPage(page); }

void QtLinkChoiceView::SetMenuCaption(std::string_view key) { window_.SetMenuCaption(key); }

void QtLinkChoiceView::SetStationCaption(const std::string& name) {
    window_.SetStationCaption(name);
}

// Inform, Warn and ShowError differ only in the box kind they pass; each box opens over the
// window's widget.
void QtLinkChoiceView::Inform(const std::string& text) {
    window_.UiSeams().Boxes->Show(window_.Widget(), Q(text), MessageBoxes::Kind::Information);
}

void QtLinkChoiceView::Warn(const std::string& text) {
    window_.UiSeams().Boxes->Show(window_.Widget(), Q(text), MessageBoxes::Kind::Warning);
}

void QtLinkChoiceView::ShowError(const std::string& text) {
    window_.UiSeams().Boxes->Show(window_.Widget(), Q(text), MessageBoxes::Kind::Error);
}

// Serial ports and modems share the one port page and differ only in the key passed first and in
// which list of the seams' port list fills it; `remembered` is handed on unchanged.
void QtLinkChoiceView::OfferSerialPorts(const std::string& remembered) {
    portPage_.OfferPorts("SELECT_COM_PORT", window_.UiSeams().Ports->SerialPorts(), remembered);
}

void QtLinkChoiceView::OfferModems(const std::string& remembered) {
    portPage_.OfferPorts("SELECT_MODEM", window_.UiSeams().Ports->ModemNames(), remembered);
}

void QtLinkChoiceView::ClearPorts() { portPage_.ClearPorts(); }

void QtLinkChoiceView::HidePorts() { portPage_.HidePorts(); }

void QtLinkChoiceView::ShowBaudRate(bool shown) { portPage_.ShowBaudRate(shown); }

void QtLinkChoiceView::ShowFamilyChoice(bool shown) { portPage_.ShowFamilyChoice(shown); }

void QtLinkChoiceView::SelectBaudRate(std::string_view text) { portPage_.SelectBaudRate(text); }

// A snapshot of the port page taken on each call. For family, port and baud rate it holds both
// whether the page asks for it and the current answer, and the baud rate comes both as an index
// and as text.
PortChoice QtLinkChoiceView::PortPageChoice() const {
    PortChoice choice;
    choice.AsksFamily = portPage_.AsksFamily();
    choice.Family = portPage_.SelectedFamily();
    choice.AsksPort = portPage_.AsksPort();
    choice.Port = portPage_.ChosenPort();
    choice.AsksBaudRate = portPage_.AsksBaudRate();
    choice.BaudRateIndex = portPage_.BaudRateIndex();
    choice.BaudRateText = portPage_.BaudRateText();
    return choice;
}

// The rows are moved on to the station page, not copied.
void QtLinkChoiceView::ShowStations(std::vector<KeyValueRow> rows, int current) {
    stationPage_.ShowStations(std::move(rows), current);
}

int QtLinkChoiceView::CurrentStationRow() const { return stationPage_.CurrentRow(); }

void QtLinkChoiceView::SetNumberOfRow(int row, const std::string& number) {
    stationPage_.SetNumberOfRow(row, number);
}

void QtLinkChoiceView::OfferEditNumber() { stationPage_.OfferEditNumber(); }

void QtLinkChoiceView::OfferDelete(bool offered) { stationPage_.OfferDelete(offered); }

// The form is built around `entry` and parented to the window's widget. It lives only for this
// call, and the dialog runner's answer is returned unchanged.
bool QtLinkChoiceView::EditRemoteNumber(TZelSubStation& entry) {
    TSubStationForm dialog(entry, window_.Widget());
    return window_.UiSeams().Dialogs->Run(dialog);
}

}  // namespace zel
