/*
 * Maps a link kind or a device family to the page a shared return step opens, reading the family
 * traits for which configuration page applies.
 */
#include "app/logic/rules/Navigation.h"

#include "model/FamilyTraits.h"

namespace zel {

namespace {
constexpr int kDirectCom = 0;
constexpr int kTcpIp = 2;
}  // namespace

ReturnStep LinkChoiceReturn(int linkKind, bool familyFixedByStation) {
    // Only kind 2 (TCP/IP) with a family fixed by the substation skips the port page. Kind 2
    // without a fixed family, and every other kind, returns to the port page.
    const bool toStations = linkKind == kTcpIp && familyFixedByStation;
    return {toStations ? PageId::selectStationPage : PageId::selectPortPage,
            linkKind == kDirectCom};
}

PageId ConfigMenuPage(int deviceFamily) {
    return FamilyOffers(deviceFamily, &FamilyTraits::OwnConfigurationPage) ? PageId::config6912Page
                                                                           : PageId::configPage;
}

PageId SaveCancelPage(int deviceFamily) { return ConfigMenuPage(deviceFamily); }

}  // namespace zel
