#include "dialogs/DeviceTextEdit.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPointer>
#include <QToolTip>
#include <QValidator>
#include <QVariant>
#include <memory>

#include "dialogs/logic/TextLimits.h"
#include "ui/QtText.h"

namespace zel {

namespace {

// The edit's property that holds its refusal note.
constexpr const char* kNoteProperty = "zelRefusalNote";

// The layout that holds `widget` itself, searched from `layout` down; null when none does.
QLayout* HoldingLayout(QLayout* layout, const QWidget& widget, int& index) {
    if (layout == nullptr) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == &widget) {
            index = i;
            return layout;
        }
        if (QLayout* found = HoldingLayout(item->layout(), widget, index)) return found;
    }
    return nullptr;
}

// Puts `note` in the place right under `field` in the layout that holds it: in a grid the
// cells below it when they are empty, in a form the row after it, in a column the place after
// it. The note then takes room of its own when shown and covers no other control. False when
// there is no such place.
bool PlaceBelow(QWidget& field, QWidget& note) {
    int index = -1;
    QLayout* holder = field.parentWidget() != nullptr
                          ? HoldingLayout(field.parentWidget()->layout(), field, index)
                          : nullptr;
    if (auto* grid = qobject_cast<QGridLayout*>(holder)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        const int below = row + rows;
        for (int c = column; c < column + columns; ++c)
            if (grid->itemAtPosition(below, c) != nullptr) return false;
        grid->addWidget(&note, below, column, 1, columns);
        return true;
    }
    if (auto* form = qobject_cast<QFormLayout*>(holder)) {
        int row = -1;
        QFormLayout::ItemRole role = QFormLayout::FieldRole;
        form->getWidgetPosition(&field, &row, &role);
        form->insertRow(row + 1, static_cast<QWidget*>(nullptr), &note);
        return true;
    }
    auto* column = qobject_cast<QBoxLayout*>(holder);
    if (column == nullptr || column->direction() != QBoxLayout::TopToBottom) return false;
    column->insertWidget(index + 1, &note);
    return true;
}

// The note under `edit` that says why a keystroke was refused; made and placed the first time,
// null when the edit stands in no layout that has room for it.
QLabel* NoteOf(QLineEdit& edit) {
    if (QLabel* note = RefusalNote(edit)) return note;
    if (edit.parentWidget() == nullptr) return nullptr;
    auto note = std::make_unique<QLabel>(edit.parentWidget());
    note->setObjectName(edit.objectName() + QStringLiteral("Refusal"));
    note->setWordWrap(true);
    note->hide();
    if (!PlaceBelow(edit, *note)) return nullptr;
    edit.setProperty(kNoteProperty, QVariant::fromValue<QObject*>(note.get()));
    // The edit's parent widget owns it from here on.
    return note.release();
}

class DeviceTextValidator final : public QValidator {
public:
    DeviceTextValidator(int size, bool repeated, QLineEdit& edit)
        : QValidator(&edit), size_(size), repeated_(repeated), edit_(edit) {
        if (repeated_) note_ = NoteOf(edit_);
    }

    State validate(QString& input, int& /*position*/) const override {
        const std::string text = S(input);
        if (!FitsTextLimit(text, size_)) return Invalid;
        if (!repeated_) return Acceptable;
        const std::string refusal = RepeatedTextRefusal(text);
        if (refusal.empty()) return Acceptable;
        // The keystroke is dropped; the user is told why, under the edit, where the next
        // field stays free to click. The note stays: hiding it at the next keystroke would
        // take it away before it is read, and at any later moment would move the controls
        // below it under the user's pointer.
        if (note_) {
            note_->setText(Q(refusal));
            note_->show();
        } else {
            QToolTip::showText(edit_.mapToGlobal(QPoint(0, edit_.height())), Q(refusal), &edit_);
        }
        return Invalid;
    }

private:
    int size_;
    bool repeated_;
    QLineEdit& edit_;
    QPointer<QLabel> note_;
};

}  // namespace

void LimitToDeviceText(QLineEdit& edit, int size, bool repeated) {
    // The edit owns its validator; a limit set again replaces the one before.
    const QValidator* previous = edit.validator();
    edit.setValidator(new DeviceTextValidator(size, repeated, edit));
    if (previous != nullptr && previous->parent() == &edit) delete previous;
    // A reason shown under the old limit no longer holds.
    if (QLabel* note = RefusalNote(edit)) note->hide();
}

QLabel* RefusalNote(const QLineEdit& edit) {
    return qobject_cast<QLabel*>(edit.property(kNoteProperty).value<QObject*>());
}

}  // namespace zel
