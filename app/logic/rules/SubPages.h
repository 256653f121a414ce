#pragma once
// The editing pages below the configuration menu and the modem menu as one table: the button
// that enters each, the snapshot level saved on entry and restored by its Cancel, what its OK
// does, and the page both lead back to. Plus the rules of the gates in front of the advanced
// page and of leaving the configuration.

#include <span>
#include <string_view>

#include "app/logic/rules/PageId.h"

class TZelConfigXml;

namespace zel {

// What a sub-page's OK does besides showing the parent page.
enum class SubPageOk {
    Refresh,           // the configuration menu's buttons recomputed
    NoRefresh,         // nothing else
    Station,           // the station page's own rule
    Parameters,        // sensors left without outputs removed, sensor lists refilled, refresh
    Modem,             // provider choice cleared, refresh
    SystemParameters,  // system-parameter lists refilled, refresh
};

// What a sub-page's Cancel does before the restore.
enum class SubPageCancel {
    Restore,        // restore the snapshot, back to the parent
    Station,        // the station page's own rule
    ClearProvider,  // provider choice cleared, then as Restore
};

struct SubPage {
    PageId Page;
    std::string_view EnterButton;  // object name of the button that enters it
    int Level;                     // snapshot level
    SubPageOk Ok;
    SubPageCancel Cancel;
    PageId Parent;
    bool Gated;  // entered through the access gate (the advanced page)
};

std::span<const SubPage> SubPages();
// The row of `page`; null for a page that is not a sub-page.
const SubPage* SubPageOf(PageId page);

// The system-information list of the advanced page.
struct SystemInfoListState {
    bool Enabled = false;
    bool Visible = false;
};

// Whether entering the advanced page must ask for the access password first.
bool AdvancedPageAsksPassword(int deviceFamily, int accessLevel);
// The list's state once the gate is passed: editable only at level 2 (never where the family
// opens the advanced page without a password);
// hidden when the document has no "SYSINFO" group, or when it is read-only and the
// configuration did not come from a device (operation mode 4: a file or empty configuration).
SystemInfoListState SystemInfoListFor(int deviceFamily, int accessLevel, bool hasSystemInfo,
                                      int operationMode);

// Removes every sensor whose outputs list is missing or empty; returns how many went. Each
// such sensor itself is removed, not the first of the same id.
int RemoveSensorsWithoutOutputs(TZelConfigXml& document);

}  // namespace zel
