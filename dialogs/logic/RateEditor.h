#pragma once
// The rate fields of the data-output and ID-settings dialogs: a unit list (seconds, minutes,
// hours, and "none" where the device may run without the rate) and the rates offered for the
// chosen unit. A rate is held as a number with its entry (the fractional ones are shown with
// the user's decimal separator and never read back from that text); a stored rate that is no
// choice leaves nothing chosen.
//
//     zel::RateEditor normal(zel::RateEditor::UnitsFor(family, false), item.NormalInterval);
//     normal.ChooseUnit(row);              // the user's unit: the rates are refilled
//     std::optional<double> s = normal.Seconds();

#include <optional>
#include <vector>

#include "dialogs/logic/ControlState.h"

namespace zel {

enum class RateUnit { Seconds = 0, Minutes = 1, Hours = 2, None = 3 };

class RateEditor {
public:
    // `units`: the units offered, in order; `seconds`: the stored rate, which chooses the unit
    // (hours from 3600 s, minutes from 60 s, "none" for 0 when offered, else seconds) and the
    // rate (minutes and hours cut to whole numbers).
    RateEditor(std::vector<RateUnit> units, double seconds);

    // Seconds, minutes and hours, and "none" when `withNone`.
    static std::vector<RateUnit> Units(bool withNone);

    ComboChoices Unit;  // entries keyed by the unit's number
    ComboChoices Rate;  // entries keyed by the rate's value ('.' as the point)

    // The user's unit (-1: none): the rates of that unit. A rate the user had chosen stays
    // chosen as the same number when the new unit offers it, else as the same time converted
    // when that is offered, else none is chosen; without an earlier choice the stored rate is
    // chosen if offered.
    void ChooseUnit(int index);
    void ChooseRate(int index) { Rate.Selected = index; }
    // Nothing chosen (OK's refusal shows the user what is missing).
    void ClearRate() { Rate.Selected = -1; }

    // The chosen unit; Seconds when none is chosen.
    RateUnit ChosenUnit() const;
    // The chosen rate in seconds; 0 for the unit "none", nothing when no rate is chosen.
    std::optional<double> Seconds() const;

private:
    void FillRates();

    double stored_;
};

}  // namespace zel
