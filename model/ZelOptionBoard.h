#pragma once
// Option boards: the boards a device mask's hardware can be fitted with (and, in a
// configuration, the board chosen), and the filter that decides whether a definition applies
// with a given board fitted.

#include <memory>
#include <string_view>

#include "model/ZelDefinitionList.h"
#include "model/ZelXmlNode.h"

// "optionboard": Id and Name only.
class TZelOptionBoard : public TZelXmlNode {
public:
    TZelOptionBoard() : TZelXmlNode("optionboard") {}
    std::unique_ptr<TZelXmlNode> CreateNew() const override {
        return std::make_unique<TZelOptionBoard>();
    }
};

// "optionboards": clearing keeps the boards' own marks.
class TZelOptionBoards : public TZelDefinitionList<TZelOptionBoards, TZelOptionBoard, false> {
public:
    TZelOptionBoards() : TZelDefinitionList("optionboards") {}
};

namespace zel {

// The option-board filter of parameter, terminal and driver definitions: an empty list admits
// every board; otherwise the id-list rule (whole list, "*" anywhere, or a comma-separated
// item equal to the board id, trimmed, ignoring case).
bool OptionBoardListAdmits(std::string_view optionBoards, std::string_view boardId);

}  // namespace zel
