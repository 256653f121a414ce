#pragma once
// The pages of the main window and the keyboard rule of each: which button Return presses when
// no focused widget takes it, which button Escape presses, and whether it does.

#include <span>
#include <string_view>

namespace zel {

enum class PageId : int {
    startPage,
    mainPage,
    settingsPage,
    terminalPage,
    loadPage,
    selectModemPage,
    selectStationPage,
    selectPortPage,
    configPage,
    stationPage,
    sensorsPage,
    parameterPage,
    tagPage,
    modemPage,
    dataOutputPage,
    analogOutputPage,
    advancedPage,
    reviewPage,
    deploymentPage,
    alarmPage,
    savePage,
    dataPage,
    dataPeriodPage,
    actualPage,
    emailPage,
    dialinPage,
    dialoutPage,
    timeSyncPage,
    autoUpgradePage,
    waitPage,
    sdcardPage,
    config6912Page,
    signalStrengthPage,
    gpsinfoPage,
    GSMPage,
};

inline constexpr int PageCount = 35;

// Escape presses the page's cancel button only where that cancel discards nothing (menus, link
// and device pages). Where Cancel restores a snapshot, or stops a running device operation,
// Escape does nothing, so one stray key never throws work away.
enum class EscapeRule { PressCancel, Nothing };

// A button of a page: its object name and the message key of its caption. A button with a
// name and no key keeps the fixed caption "OK".
struct PageButton {
    std::string_view Name;
    std::string_view CaptionKey;
    bool Exists() const { return !Name.empty(); }
};

struct PageInfo {
    PageId Id;
    std::string_view Name;  // the page's object name, "startPage"
    PageButton Accept;      // Return, when no focused widget takes it
    PageButton Cancel;      // Escape, when the rule says so
    EscapeRule Escape;
};

const PageInfo& InfoOf(PageId id);
std::span<const PageInfo> AllPages();

}  // namespace zel
