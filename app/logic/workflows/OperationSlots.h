#pragma once
// The link choice and the access as the window holds them, for a controller that reads them
// when a handler runs: the pending operation (omDownloadData, ...), the kind of the chosen
// link (lkDirectCom, ...), the entry of the settings' substation list the operation works with
// (null when none), and the access level granted so far (0 until an access password is
// given). The link choice and the password dialog change them while the controllers live on.
// The window hands in its own; a test hands in its own.

class TZelSubStation;

namespace zel {

struct OperationSlots {
    const int& Mode;
    const int& LinkKind;
    TZelSubStation* const& Station;
    const int& AccessLevel;
};

}  // namespace zel
