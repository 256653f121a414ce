#pragma once
// Help for a page or a dialog, named by its help keyword (F1 and the Help buttons).

#include <string>

class QWidget;

namespace zel {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the help of `keyword`; `owner` is the page's or dialog's window.
    virtual void ShowHelp(QWidget* owner, const std::string& keyword) = 0;
    // The language changed: an open help window shows its page and captions in the new one.
    virtual void Retranslate() {}
};

}  // namespace zel
