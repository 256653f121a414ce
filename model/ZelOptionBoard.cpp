#include "model/ZelOptionBoard.h"

#include "platform/Text.h"

namespace zel {

bool OptionBoardListAdmits(std::string_view optionBoards, std::string_view boardId) {
    if (optionBoards.empty()) return true;
    // The whole list is compared with the board id trimmed; the items with the id as given.
    if (SameId(Trim(optionBoards), Trim(boardId))) return true;
    return TZelXmlNode::IdListContains(optionBoards, boardId);
}

}  // namespace zel
