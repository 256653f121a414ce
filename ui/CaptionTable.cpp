/*
 * Keeps a list of targets, widgets or a model's column headers, each paired with a function that
 * yields its caption, so Apply can recompute every caption at once. Replace updates a widget's
 * entry in place and shows it straight away.
 */
#include "ui/CaptionTable.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QGroupBox>
#include <QLabel>
#include <utility>

#include "ui/QtText.h"

namespace zel {

CaptionTable::Source CaptionTable::KeySource(std::string_view key) {
    // An empty key gives an empty caption without a lookup.
    if (key.empty()) return [] { return QString(); };
    // The key is copied because the string_view may not outlive the entry.
    return [captionKey = std::string(key)] { return KeyText(captionKey); };
}

void CaptionTable::Add(QWidget* widget, std::string_view key) {
    entries_.push_back({widget, -1, KeySource(key)});
}

void CaptionTable::AddColumnTitle(QAbstractItemModel* model, int column, std::string_view key) {
    entries_.push_back({model, column, KeySource(key)});
}

void CaptionTable::SetKey(QWidget* widget, std::string_view key) {
    Replace(widget, KeySource(key));
}

void CaptionTable::SetSource(QWidget* widget, Source source) { Replace(widget, std::move(source)); }

void CaptionTable::Replace(QWidget* widget, Source source) {
    for (Entry& entry : entries_) {
        // Only widget entries (Column < 0) match, and the first match is the only one updated.
        if (entry.Target == widget && entry.Column < 0) {
            entry.Text = std::move(source);
            Show(entry);
            return;
        }
    }
    // A widget not yet listed is added, so SetKey and SetSource also work on one never passed to
    // Add.
    entries_.push_back({widget, -1, std::move(source)});
    Show(entries_.back());
}

void CaptionTable::Apply() const {
    for (const Entry& entry : entries_) Show(entry);
}

void CaptionTable::Show(const Entry& entry) {
    QObject* target = entry.Target;
    if (target == nullptr) return;
    const QString text = entry.Text();
    if (entry.Column >= 0) {
        // A column of zero or more means AddColumnTitle stored a model here.
        static_cast<QAbstractItemModel*>(target)->setHeaderData(entry.Column, Qt::Horizontal, text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(target)) {
        group->setTitle(text);
    } else if (auto* widget = qobject_cast<QWidget*>(target)) {
        widget->setWindowTitle(text);
    }
}

}  // namespace zel
