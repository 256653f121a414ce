/*
 * Builds the page table at compile time in PageId order, giving each page its object name, its
 * Return and Escape buttons and its Escape rule. Lookups by id then index the table directly.
 * Snapshot builds pages whose OK and Cancel carry the standard captions and whose Escape does
 * nothing. Back takes the buttons as given and lets Escape press Cancel. Two entries, the modem
 * page and the wait page, are written out in full because they fit neither helper. A static_assert
 * checks that each entry's Id equals its position, which InfoOf relies on.
 */
#include "app/logic/rules/PageId.h"

#include <array>

namespace zel {

namespace {

// An empty button has no name and no caption key, so Exists() is false.
constexpr PageButton kNone{};
constexpr std::string_view kOkKey = "OK_BTN";
constexpr std::string_view kCancelKey = "CANCEL_BTN";
constexpr std::string_view kMainMenuKey = "MAIN_MENU_BTN";

// Snapshot pages: OK keeps the edits, Cancel restores the state before the page.
constexpr PageInfo Snapshot(PageId id, std::string_view name, std::string_view ok,
                            std::string_view cancel) {
    return {id, name, {ok, kOkKey}, {cancel, kCancelKey}, EscapeRule::Nothing};
}

// Pages whose way back discards nothing.
constexpr PageInfo Back(PageId id, std::string_view name, PageButton accept, PageButton cancel) {
    return {id, name, accept, cancel, EscapeRule::PressCancel};
}

using enum PageId;

// Entries must follow the enum's order, PageCount in all. A missing initialiser would leave a
// value-initialised entry with Id 0 at a later index, which the static_assert rejects. The modem
// page's accept button has a name but no key, so it keeps the fixed caption "OK". Its Escape does
// nothing, as on snapshot pages.
constexpr std::array<PageInfo, PageCount> kPages = {{
    // The start page's default button is Exit; the focus starts on the program's own button.
    Back(startPage, "startPage", {.Name = "ExitStartProgramBTN", .CaptionKey = "EXIT_PROGRAM_BTN"},
         kNone),
    Back(mainPage, "mainPage", kNone, kNone),
    Back(settingsPage, "settingsPage", kNone, {"MainMenuBTN4", kMainMenuKey}),
    Back(terminalPage, "terminalPage", kNone, {"TerminalCancelBTN", kCancelKey}),
    Back(loadPage, "loadPage", kNone, {"MainMenuBTN", kMainMenuKey}),
    Back(selectModemPage, "selectModemPage", kNone, {"SelectModemCancelBTN", kCancelKey}),
    Back(selectStationPage, "selectStationPage", {"SelectStationOKBTN", kOkKey},
         {"SelectStationCancelBTN", kCancelKey}),
    Back(selectPortPage, "selectPortPage", {"SelectPortOKBTN", kOkKey},
         {"SelectPortCancelBTN", kCancelKey}),
    // Leaving the configuration asks whether to save it first; nothing is discarded.
    Back(configPage, "configPage", kNone, {"ConfigCancelBTN", kCancelKey}),
    Snapshot(stationPage, "stationPage", "StationOKBTN", "StationCancelBTN"),
    Snapshot(sensorsPage, "sensorsPage", "SensorsOKBTN", "SensorsCancelBTN"),
    Snapshot(parameterPage, "parameterPage", "ParametersOKBTN", "ParametersCancelBTN"),
    Snapshot(tagPage, "tagPage", "TagsOKBTN", "TagsCancelBTN"),
    {modemPage,
     "modemPage",
     {"ModenOKBTN", {}},
     {"ModemCancelBTN", kCancelKey},
     EscapeRule::Nothing},
    Snapshot(dataOutputPage, "dataOutputPage", "DataOutputOKBTN", "DataOutputCancelBTN"),
    Snapshot(analogOutputPage, "analogOutputPage", "AnalogIOOKBTN", "AnalogIOCancelBTN"),
    Snapshot(advancedPage, "advancedPage", "SysParsOKBTN", "SysParsCancelBTN"),
    Back(reviewPage, "reviewPage", kNone, {"PrintReviewCancelBTN", kCancelKey}),
    Snapshot(deploymentPage, "deploymentPage", "DeploymentOKBTN", "DeploymentCancelBTN"),
    Snapshot(alarmPage, "alarmPage", "AlarmOKBTN", "AlarmCancelBTN"),
    Back(savePage, "savePage", kNone, {"SaveCancelBTN", kCancelKey}),
    Back(dataPage, "dataPage", kNone, {"CancelDownloadMenuBTN", kCancelKey}),
    Back(dataPeriodPage, "dataPeriodPage", {"SelectPeriodOKBTN", kOkKey},
         {"CancelPeriodBTN", kCancelKey}),
    Back(actualPage, "actualPage", kNone, {"CancelActualBTN", kCancelKey}),
    Snapshot(emailPage, "emailPage", "emailOKBTN", "emailCancelBTN"),
    Snapshot(dialinPage, "dialinPage", "DialInOKBTN", "DialInCancelBTN"),
    Snapshot(dialoutPage, "dialoutPage", "DialOutOKBTN", "DialOutCancelBTN"),
    Snapshot(timeSyncPage, "timeSyncPage", "TimeSyncOKBTN", "TimeSyncCancelBTN"),
    Snapshot(autoUpgradePage, "autoUpgradePage", "AutoUpgradeOKBTN", "AutoUpgradeCancelBTN"),
    // Cancelling a running operation is a deliberate act: the button, never a stray Escape.
    {waitPage, "waitPage", kNone, {"WaitCancelBTN", kCancelKey}, EscapeRule::Nothing},
    Back(sdcardPage, "sdcardPage", kNone, {"SDCardCancelBTN", kCancelKey}),
    Back(config6912Page, "config6912Page", kNone, {"Config6912CancelBTN", kCancelKey}),
    Back(signalStrengthPage, "signalStrengthPage", kNone, {"SignalStrengthCancelBTN", kCancelKey}),
    Back(gpsinfoPage, "gpsinfoPage", kNone, {"GPSInfoCancelBTN", kCancelKey}),
    Back(GSMPage, "GSMPage", kNone, {"GSMInfoCancelBTN", kCancelKey}),
}};

// Evaluated at compile time. If mainPage and settingsPage were swapped, index 1 would hold id 2
// and the check would fail.
constexpr bool InIdOrder() {
    for (int i = 0; i < PageCount; ++i) {
        if (static_cast<int>(kPages[static_cast<std::size_t>(i)].Id) != i) return false;
    }
    return true;
}
static_assert(InIdOrder(), "the page table is indexed by PageId");

}  // namespace

// at() throws std::out_of_range for a PageId cast from a number outside 0 to PageCount-1. In
// range, the returned entry's Id equals `id`.
const PageInfo& InfoOf(PageId id) { return kPages.at(static_cast<std::size_t>(id)); }

// The whole table in PageId order, for walks over every page.
std::span<const PageInfo> AllPages() { return kPages; }

}  // namespace zel
