#include "dialogs/RefusalNoteLabel.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QLayoutItem>
#include <QLineEdit>
#include <QMargins>
#include <QSizePolicy>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>
#include <memory>
#include <string_view>

#include "dialogs/logic/TextLimits.h"
#include "ui/QtText.h"

namespace zel {

namespace {

// The edit's property that holds its note.
constexpr const char* kNoteProperty = "zelRefusalNote";
// A note is never narrower than this many average characters, so that a reason takes a few
// lines rather than many.
constexpr int kReadableChars = 40;

// Every reason a text the device repeats can be refused for, in the current language: a
// character it may not hold, or the word the device answers an error with.
QStringList AllReasons() {
    QStringList reasons;
    const auto add = [&reasons](std::string_view text) {
        const QString reason = Q(RepeatedTextRefusal(text));
        if (!reason.isEmpty() && !reasons.contains(reason)) reasons << reason;
    };
    add("Error");
    for (int byte = 0; byte < 256; ++byte) {
        const char character = static_cast<char>(byte);
        add(std::string_view(&character, 1));
    }
    return reasons;
}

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

// The least width of the cells of `grid`'s columns [from, from + span).
int SpanWidth(const QGridLayout& grid, int from, int span) {
    int width = std::max(grid.horizontalSpacing(), 0) * (span - 1);
    for (int c = from; c < from + span; ++c) width += grid.columnMinimumWidth(c);
    return width;
}

// The note in the room `item` holds; null when it holds none.
RefusalNoteLabel* NoteIn(const QLayoutItem* item) {
    return item != nullptr && item->widget() != nullptr
               ? item->widget()->findChild<RefusalNoteLabel*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

// Puts a room with a new note in the place right under `field` in the layout that holds it,
// or finds the note already there: in a grid the row below it (the whole row when it is free,
// else the cells under the field), in a form the row after it, in a column the place after it.
// The note thus has room of its own and covers no other control. The room is a widget that
// keeps the note's height while the note is hidden (a form layout keeps none for a hidden
// row). Null when there is no such place.
RefusalNoteLabel* PlaceBelow(QLineEdit& field) {
    int index = -1;
    QWidget* parent = field.parentWidget();
    QLayout* holder = parent != nullptr ? HoldingLayout(parent->layout(), field, index) : nullptr;
    auto* grid = qobject_cast<QGridLayout*>(holder);
    int row = 0, column = 0, rows = 0, columns = 0;
    if (grid != nullptr) grid->getItemPosition(index, &row, &column, &rows, &columns);
    const int below = row + rows;
    const auto taken = [grid, below](int from, int to) -> QLayoutItem* {
        for (int c = from; c < to; ++c)
            if (QLayoutItem* item = grid->itemAtPosition(below, c)) return item;
        return nullptr;
    };
    // In a grid, the note of a field beside this one serves this one too.
    if (grid != nullptr)
        if (QLayoutItem* item = taken(column, column + columns)) return NoteIn(item);
    auto* form = qobject_cast<QFormLayout*>(holder);
    auto* box = qobject_cast<QBoxLayout*>(holder);
    if (grid == nullptr && form == nullptr &&
        (box == nullptr || box->direction() != QBoxLayout::TopToBottom))
        return nullptr;

    auto room = std::make_unique<QWidget>(parent);
    room->setObjectName(field.objectName() + QStringLiteral("RefusalRoom"));
    auto* inside = new QVBoxLayout(room.get());
    inside->setContentsMargins(0, 0, 0, 0);
    auto* note = new RefusalNoteLabel(room.get());
    note->setObjectName(field.objectName() + QStringLiteral("Refusal"));
    inside->addWidget(note);
    if (grid != nullptr) {
        if (taken(0, grid->columnCount()) == nullptr) {
            column = 0;
            columns = grid->columnCount();
        }
        grid->addWidget(room.get(), below, column, 1, columns);
        note->SetLeastWidth(SpanWidth(*grid, column, columns));
    } else if (form != nullptr) {
        int formRow = -1;
        QFormLayout::ItemRole role = QFormLayout::FieldRole;
        form->getWidgetPosition(&field, &formRow, &role);
        form->insertRow(formRow + 1, static_cast<QWidget*>(nullptr), room.get());
        note->SetLeastWidth(field.minimumWidth());
    } else {
        box->insertWidget(index + 1, room.get());
        note->SetLeastWidth(field.minimumWidth());
    }
    // The field's parent widget owns the room from here on.
    room.release();
    return note;
}

}  // namespace

RefusalNoteLabel::RefusalNoteLabel(QWidget* room) : QLabel(room) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

RefusalNoteLabel* RefusalNoteLabel::Of(const QLineEdit& edit) {
    return qobject_cast<RefusalNoteLabel*>(edit.property(kNoteProperty).value<QObject*>());
}

RefusalNoteLabel* RefusalNoteLabel::Under(QLineEdit& edit) {
    if (RefusalNoteLabel* note = Of(edit)) return note;
    RefusalNoteLabel* note = PlaceBelow(edit);
    if (note != nullptr) edit.setProperty(kNoteProperty, QVariant::fromValue<QObject*>(note));
    return note;
}

void RefusalNoteLabel::Serve(QLineEdit& edit, bool refuses) {
    const auto field = std::find_if(fields_.begin(), fields_.end(),
                                    [&edit](const Field& f) { return f.Edit == &edit; });
    if (field != fields_.end()) {
        field->Refuses = refuses;
    } else {
        fields_.push_back({&edit, refuses});
        // Shown or hidden, the edit decides whether the room is kept.
        edit.installEventFilter(this);
        // The edit changes its text only to one it accepts: the reason no longer holds.
        connect(&edit, &QLineEdit::textChanged, this, [this, &edit] { Clear(edit); });
    }
    Clear(edit);
    // Set anew after a language switch too: the reasons are measured in the words shown.
    reasons_ = AllReasons();
    Measured();
    KeepRoom();
}

void RefusalNoteLabel::Say(const QLineEdit& edit, const QString& reason) {
    speaker_ = &edit;
    measuredWidth_ = -1;
    setText(reason);
    KeepRoom();
    if (parentWidget() != nullptr && !parentWidget()->isHidden()) show();
}

void RefusalNoteLabel::Clear(const QLineEdit& edit) {
    if (speaker_ != &edit) return;
    speaker_ = nullptr;
    hide();
    clear();
}

void RefusalNoteLabel::KeepRoom() {
    const bool keep = std::any_of(fields_.begin(), fields_.end(), [](const Field& f) {
        return f.Edit != nullptr && f.Refuses && !f.Edit->isHidden();
    });
    if (parentWidget() != nullptr) parentWidget()->setVisible(keep);
    if (!keep) {
        speaker_ = nullptr;
        hide();
    }
}

void RefusalNoteLabel::Measured() {
    measuredWidth_ = -1;
    updateGeometry();
}

int RefusalNoteLabel::heightForWidth(int width) const {
    if (width == measuredWidth_) return measuredHeight_;
    const QMargins margins = contentsMargins();
    const int frame = 2 * margin();
    const int textWidth = std::max(width - margins.left() - margins.right() - frame, 1);
    // Measured as the label lays out its text.
    const QFontMetrics metrics = fontMetrics();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    int tallest = 0;
    for (const QString& reason : reasons_)
        tallest =
            std::max(tallest, metrics.boundingRect(0, 0, textWidth, 2000, flags, reason).height());
    if (!text().isEmpty())
        tallest =
            std::max(tallest, metrics.boundingRect(0, 0, textWidth, 2000, flags, text()).height());
    measuredWidth_ = width;
    measuredHeight_ = tallest + margins.top() + margins.bottom() + frame;
    return measuredHeight_;
}

void RefusalNoteLabel::SetLeastWidth(int width) {
    layoutWidth_ = width;
    updateGeometry();
}

int RefusalNoteLabel::LeastWidth() const {
    return std::max(layoutWidth_, fontMetrics().averageCharWidth() * kReadableChars);
}

QSize RefusalNoteLabel::sizeHint() const { return minimumSizeHint(); }

QSize RefusalNoteLabel::minimumSizeHint() const {
    // Never narrower than its least width, and as high as the longest reason needs there: no
    // width or height the window is given cuts a reason, and its room is the same at any
    // moment, whatever the note shows.
    const int width = LeastWidth();
    return {width, heightForWidth(width)};
}

bool RefusalNoteLabel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) KeepRoom();
    return QLabel::eventFilter(watched, event);
}

void RefusalNoteLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Measured();
}

}  // namespace zel
