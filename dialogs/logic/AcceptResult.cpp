/*
 * Turns item checks into accept results. A failure with no text gets the missing-definition text,
 * and RunCheck runs an item's own Validate with no use tracked.
 */
#include "dialogs/logic/AcceptResult.h"

#include <utility>

#include "model/ZelXmlNode.h"

namespace zel {

AcceptResult AcceptResult::Failed(std::string text, std::string_view driverId) {
    if (text.empty()) text = TZelXmlNode::MissingText(driverId);
    return {Kind::Failed, std::move(text)};
}

AcceptResult AcceptResult::FromCheck(CheckOutcome outcome, std::string_view driverId) {
    return outcome.Ok ? Accepted() : Failed(std::move(outcome.Text), driverId);
}

CheckOutcome RunCheck(const ValidationPass& /*pass*/, TZelXmlNode& item, TZelXmlNode* definitions) {
    CheckOutcome outcome;
    // The outcome starts as not Ok; Validate fills both the flag and the text.
    item.Validate(outcome.Ok, outcome.Text, nullptr, definitions, false);
    return outcome;
}

}  // namespace zel
