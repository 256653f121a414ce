#pragma once
// The choices of the direct-link baud-rate dialog: the modes a device mask allows on one
// "COMPORT" port, and every baud rate of the catalogue with the port's default chosen.

#include <optional>
#include <string_view>

#include "dialogs/logic/ControlState.h"

class TZelDeviceMask;
class TZelProgramXml;

namespace zel {

struct DirectBaudrateChoices {
    ComboChoices Modes;
    ComboChoices BaudRates;
};

// Both lists stay empty without a mask, or when `mask` has no "COMPORT" terminal type or no
// port `port` in it. The first mode is chosen; the baud rate of `catalogue` whose id is the
// port's default (the last such entry), else the first.
DirectBaudrateChoices DirectLinkChoices(const TZelDeviceMask* mask, const TZelProgramXml* catalogue,
                                        std::string_view port);

// The catalogue ids the dialog hands back (0 for an id that is not a number); nothing while
// either list has no choice.
struct DirectLinkIds {
    int Mode = 0;
    int Baud = 0;
};
std::optional<DirectLinkIds> ChosenIds(const DirectBaudrateChoices& choices);

}  // namespace zel
