#pragma once
// What pressing OK in a dialog comes to: the edit is accepted and the dialog closes; it is
// refused without a word (a choice is missing) and the dialog stays open; or a check failed
// and its text is shown while the dialog stays open.

#include <string>
#include <string_view>
#include <utility>

class TZelXmlNode;

namespace zel {

class ValidationPass;

// What an item's check said.
struct CheckOutcome {
    bool Ok = false;
    std::string Text;  // the display row on success, what is wrong otherwise
};

// An item's own check against its definitions, as the dialogs run it (no use tracked), in
// `pass`: the validation pass the caller holds open for it, whose mask and catalogue the check
// reads (never the window's). An editor opens one for each check on the context it was handed,
//
//     RunCheck(ValidationPass(context_), item, definitions)
//
// (the pass lives until the end of the statement); a row builder passes the one it holds for
// all its rows.
CheckOutcome RunCheck(const ValidationPass& pass, TZelXmlNode& item, TZelXmlNode* definitions);

// The check of an item with its lists (ValidateTree), in `pass` as above, its own outputs
// replaced by `outputs` (none when null) for the check and put back afterwards, whatever
// happens.
template <class Item>
CheckOutcome RunCheckWithOutputs(const ValidationPass& /*pass*/, Item& item,
                                 TZelXmlNode* definitions, decltype(Item::Outputs) outputs) {
    struct PutBack {
        Item& item;
        decltype(item.Outputs) outputs;
        ~PutBack() { item.Outputs = std::move(outputs); }
    } detached{item, std::move(item.Outputs)};
    item.Outputs = std::move(outputs);
    CheckOutcome outcome;
    item.ValidateTree(outcome.Ok, outcome.Text, nullptr, definitions, false);
    return outcome;
}

// The same with the outputs left out: the item dialogs edit the item's own rules, parameters
// and inputs; its outputs have pages of their own.
template <class Item>
CheckOutcome RunCheckWithoutOutputs(const ValidationPass& pass, Item& item,
                                    TZelXmlNode* definitions) {
    return RunCheckWithOutputs(pass, item, definitions, nullptr);
}

struct AcceptResult {
    enum class Kind { Accepted, Refused, Failed };
    Kind Outcome = Kind::Accepted;
    std::string Text;  // the failure text (Failed only)

    static AcceptResult Accepted() { return {}; }
    static AcceptResult Refused() { return {Kind::Refused, {}}; }
    // A check's failure; an empty text is replaced by the missing-definition text (with
    // `driverId` when it is known), so the box never comes up empty.
    static AcceptResult Failed(std::string text, std::string_view driverId = {});
    // Accepted when the check passed, else Failed(its text, driverId).
    static AcceptResult FromCheck(CheckOutcome outcome, std::string_view driverId = {});

    bool IsAccepted() const { return Outcome == Kind::Accepted; }
};

}  // namespace zel
