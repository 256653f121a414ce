/*
 * Keeps a unit list and the rate list for the chosen unit in step, and turns the chosen pair into
 * seconds. The constructor picks the unit from the stored seconds and fills the rates. FillRates
 * rebuilds the rate list from the chosen unit's fixed table and preselects the stored rate.
 * ChooseUnit carries the user's rate across that refill, and Seconds multiplies the chosen rate's
 * key by the unit's factor; the displayed text is never read back.
 */
#include "dialogs/logic/RateEditor.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace zel {

namespace {

// The rates each unit offers, in its own unit; the array order is the list order.
constexpr std::array kSecondRates{0.25, 0.5,  1.0,  2.0,  3.0,  4.0, 5.0,
                                  6.0,  10.0, 12.0, 15.0, 20.0, 30.0};
constexpr std::array kMinuteRates{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 10.0, 12.0, 15.0, 20.0, 30.0};
constexpr std::array kHourRates{1.0, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0, 24.0};

// The text key each unit entry's name is looked up by; a value outside the enum also falls to
// "NONE".
constexpr std::string_view UnitKey(RateUnit unit) {
    switch (unit) {
        case RateUnit::Seconds:
            return "SECONDS";
        case RateUnit::Minutes:
            return "MINUTES";
        case RateUnit::Hours:
            return "HOURS";
        case RateUnit::None:
            break;
    }
    return "NONE";
}

// Seconds per unit; None gets 1, though Seconds() answers for a chosen None before it is used.
double Factor(RateUnit unit) {
    switch (unit) {
        case RateUnit::Minutes:
            return 60;
        case RateUnit::Hours:
            return 3600;
        default:
            return 1;
    }
}

}  // namespace

std::vector<RateUnit> RateEditor::Units(bool withNone) {
    std::vector<RateUnit> units{RateUnit::Seconds, RateUnit::Minutes, RateUnit::Hours};
    if (withNone) units.push_back(RateUnit::None);
    return units;
}

// The initial unit follows the thresholds: 90 s gives Minutes, 7200 s Hours, 0 None, and 0.5 s or
// a negative value Seconds.
RateEditor::RateEditor(std::vector<RateUnit> units, double seconds) : stored_(seconds) {
    RateUnit initial = RateUnit::Seconds;
    if (seconds >= 3600)
        initial = RateUnit::Hours;
    else if (seconds >= 60)
        initial = RateUnit::Minutes;
    else if (seconds == 0)
        initial = RateUnit::None;
    for (RateUnit unit : units) {
        // The initial unit is chosen only when the list offers it; each entry is keyed by the
        // enum's number, so Seconds is keyed "0".
        if (unit == initial) Unit.Selected = static_cast<int>(Unit.Entries.size());
        const std::string_view key = UnitKey(unit);
        Unit.Entries.push_back({Text(key), std::to_string(static_cast<int>(unit))});
    }
    // A unit the list does not offer: seconds, when offered.
    if (!Unit.HasSelection())
        for (std::size_t i = 0; i < Unit.Entries.size(); ++i)
            if (Unit.Entries[i].Key == "0") Unit.Selected = static_cast<int>(i);
    // With no unit chosen (seconds not offered either), FillRates leaves the rate list empty.
    FillRates();
}

void RateEditor::ChooseUnit(int index) {
    // The user's rate stays: the same number in the new unit when it offers it, else the same
    // time converted when that is offered; the stored rate only when nothing was chosen.
    const std::optional<double> number =
        Rate.HasSelection() ? std::optional(ReadLeadingReal(Rate.SelectedKey())) : std::nullopt;
    const std::optional<double> seconds = Seconds();
    Unit.Selected = index;
    FillRates();
    // Without an earlier choice, the stored rate that FillRates preselected stays chosen. A unit
    // left as None gives seconds 0 but no number, so it also lands here.
    if (!number || !seconds) return;
    // The same number is tried first, then the converted time, with exact comparison. For example,
    // 30 s switched to minutes finds 30 and chooses 30 minutes (1800 s), not the 0.5 minutes the
    // time converts to.
    const double converted = *seconds / Factor(ChosenUnit());
    for (const double wanted : {*number, converted}) {
        for (std::size_t i = 0; i < Rate.Entries.size(); ++i) {
            if (ReadLeadingReal(Rate.Entries[i].Key) == wanted) {
                Rate.Selected = static_cast<int>(i);
                return;
            }
        }
    }
    // The user had chosen a rate the new unit does not offer, so the stored rate FillRates
    // preselected is dropped too.
    Rate.Selected = -1;
}

RateUnit RateEditor::ChosenUnit() const {
    // The unit's key is its enum number, parsed back here.
    return Unit.HasSelection() ? static_cast<RateUnit>(ReadInt(Unit.SelectedKey()))
                               : RateUnit::Seconds;
}

void RateEditor::FillRates() {
    Rate.Entries.clear();
    Rate.Selected = -1;
    if (!Unit.HasSelection()) return;
    const RateUnit unit = ChosenUnit();
    const double* begin = nullptr;
    const double* end = nullptr;
    switch (unit) {
        case RateUnit::Seconds:
            begin = kSecondRates.begin(), end = kSecondRates.end();
            break;
        case RateUnit::Minutes:
            begin = kMinuteRates.begin(), end = kMinuteRates.end();
            break;
        case RateUnit::Hours:
            begin = kHourRates.begin(), end = kHourRates.end();
            break;
        case RateUnit::None:
            return;
    }
    // The stored rate in this unit: seconds as they are, minutes and hours cut to whole ones.
    const double wanted = unit == RateUnit::Seconds ? stored_ : std::trunc(stored_ / Factor(unit));
    for (const double* rate = begin; rate != end; ++rate) {
        if (*rate == wanted) Rate.Selected = static_cast<int>(Rate.Entries.size());
        // The entry's key is a fixed-format rendering of the number; ChooseUnit and Seconds parse
        // it back with ReadLeadingReal.
        Rate.Entries.push_back({FormatValue(*rate), FormatFixed6(*rate)});
    }
}

std::optional<double> RateEditor::Seconds() const {
    const RateUnit unit = ChosenUnit();
    // HasSelection is tested because ChosenUnit reports Seconds when nothing is chosen; an
    // explicit None gives 0 even though its rate list is empty.
    if (Unit.HasSelection() && unit == RateUnit::None) return 0.0;
    if (!Rate.HasSelection()) return std::nullopt;
    // For example, a rate key of 15 under Minutes gives 900 seconds.
    return ReadLeadingReal(Rate.SelectedKey()) * Factor(unit);
}

}  // namespace zel
