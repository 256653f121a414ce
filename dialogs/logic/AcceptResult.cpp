#include "dialogs/logic/AcceptResult.h"

#include <utility>

#include "model/ZelXmlNode.h"

namespace zel {

AcceptResult AcceptResult::Failed(std::string text, std::string_view driverId) {
    if (text.empty()) text = TZelXmlNode::MissingText(driverId);
    return {Kind::Failed, std::move(text)};
}

AcceptResult AcceptResult::FromCheck(bool ok, std::string text, std::string_view driverId) {
    return ok ? Accepted() : Failed(std::move(text), driverId);
}

}  // namespace zel
