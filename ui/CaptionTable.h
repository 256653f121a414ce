#pragma once
// The captions of a page, dialog or window: which label, button, window title or list column
// shows the text of which message key. Apply() sets them all in the current language, so a
// language switch re-applies the table and nothing stays in the old language. Texts that
// change with the state (a status line, a toggle) are entries too: SetKey() replaces an entry's
// key (or SetSource() its text) and shows it at once, so the next Apply() re-derives it.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractItemModel;

namespace zel {

// The key of no text: a caption set to it is empty.
inline constexpr std::string_view NoCaptionKey{};

class CaptionTable {
public:
    using Source = std::function<QString()>;

    // A label, button (check boxes included) or group box shows the text of `key`; any other
    // widget gets it as its window title.
    void Add(QWidget* widget, std::string_view key);
    // The title of `column` of a list's model (through setHeaderData).
    void AddColumnTitle(QAbstractItemModel* model, int column, std::string_view key);
    // From now on `widget` shows the text of `key` (nothing for an empty key), at once.
    void SetKey(QWidget* widget, std::string_view key);
    // From now on `widget` shows what `source` makes, at once; a source builds its text from
    // language texts when it runs, so it follows the language.
    void SetSource(QWidget* widget, Source source);

    void Apply() const;

private:
    struct Entry {
        QPointer<QObject> Target;
        int Column = -1;  // a model's column title; -1 for a widget's caption
        Source Text;
    };
    static void Show(const Entry& entry);
    static Source KeySource(std::string_view key);
    void Replace(QWidget* widget, Source source);

    std::vector<Entry> entries_;
};

}  // namespace zel
