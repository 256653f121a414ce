#pragma once
// Where the shared return steps of the main window lead.

#include "app/logic/rules/PageId.h"

namespace zel {

struct ReturnStep {
    PageId Page;
    bool ClearStationCaption;
};

// Back to the link choice, from a device page's Cancel (and the download pages): the station
// caption is cleared for a direct link; a TCP/IP link whose device family the substation
// fixed goes back to the substation list (the port page had nothing to ask), every other
// link to the port page.
ReturnStep LinkChoiceReturn(int linkKind, bool familyFixedByStation);

// The configuration menu of a device family: the ZEL-6912 page for family 3, else the
// configuration page.
PageId ConfigMenuPage(int deviceFamily);

// The save page's Cancel: the configuration menu of the document's device family.
PageId SaveCancelPage(int deviceFamily);

}  // namespace zel
