#pragma once
// The captions of a page or dialog: which label, button or window title shows the text of
// which message key. Apply() sets them all in the current language.

#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class CaptionTable {
public:
    // A label or button (check boxes included); any other widget gets the text as its title.
    void Add(QWidget* widget, std::string_view key);
    void Apply() const;

private:
    struct Entry {
        QPointer<QWidget> Widget;
        std::string Key;
    };
    std::vector<Entry> entries_;
};

}  // namespace zel
