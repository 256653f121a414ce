#pragma once
// Help for a page or a dialog, named by its help keyword (F1 and the Help buttons).

#include <string>

class QWidget;

namespace zel {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowHelp(QWidget* owner, const std::string& keyword) = 0;
};

// Until the program ships help pages, asking for help shows nothing.
class NoHelpViewer final : public HelpViewer {
public:
    void ShowHelp(QWidget* /*owner*/, const std::string& /*keyword*/) override {}
};

}  // namespace zel
