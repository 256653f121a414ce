/*
 * Base of every page. The constructor names the widget after its PageId. The Make helpers create
 * named widgets and register their caption keys in the CaptionTable, so Retranslate can re-apply
 * every caption in the current language. Two layout helpers build either a centred menu column or
 * a field form, each with a bottom row of buttons. keyPressEvent turns plain Return and Escape
 * into clicks on the buttons that MakeAcceptButton and MakeCancelButton remembered, so a page must
 * create those buttons for the keys to do anything.
 */
#include "app/pages/Page.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/QtText.h"

namespace zel {

namespace {
// Every widget in a menu column stretches to this fixed width.
constexpr int kMenuWidth = 380;
constexpr int kMenuButtonHeight = 38;
}  // namespace

Page::Page(PageId id, QWidget* parent) : QWidget(parent), id_(id) {
    setObjectName(Q(InfoOf(id).Name));
}

void Page::Retranslate() { captions_.Apply(); }

std::string Page::HelpKeyword() const { return std::string(Info().Name); }

QPushButton* Page::MakeButton(std::string_view name, std::string_view key) {
    auto* button = new QPushButton(this);
    button->setObjectName(Q(name));
    button->setAutoDefault(true);
    AddCaption(button, key);
    return button;
}

// An entry with no caption key gets the fixed text "OK". That text is never added to the caption
// table, so Retranslate leaves it as it is.
QPushButton* Page::MakeTableButton(const PageButton& entry) {
    if (!entry.CaptionKey.empty()) return MakeButton(entry.Name, entry.CaptionKey);
    auto* button = new QPushButton(QStringLiteral("OK"), this);
    button->setObjectName(Q(entry.Name));
    button->setAutoDefault(true);
    return button;
}

QPushButton* Page::MakeAcceptButton() {
    QPushButton* button = MakeTableButton(Info().Accept);
    // The remembered pointer is what keyPressEvent clicks on Return; if the method were called
    // twice, the later button would win.
    accept_ = button;
    connect(button, &QPushButton::clicked, this, &Page::OkPressed);
    return button;
}

QPushButton* Page::MakeCancelButton() {
    QPushButton* button = MakeTableButton(Info().Cancel);
    cancel_ = button;
    connect(button, &QPushButton::clicked, this, &Page::CancelPressed);
    return button;
}

QLabel* Page::MakeLabel(std::string_view name, std::string_view key) {
    auto* label = new QLabel(this);
    label->setObjectName(Q(name));
    AddCaption(label, key);
    return label;
}

void Page::AddCaption(QWidget* widget, std::string_view key) { captions_.Add(widget, key); }

void Page::LayOutMenu(std::initializer_list<QWidget*> column,
                      std::initializer_list<QWidget*> bottom) {
    auto* items = new QVBoxLayout;
    items->setSpacing(10);
    for (QWidget* widget : column) {
        // Only push buttons get the minimum height. Labels, combos and spacers keep their own
        // height, while every widget fills the column's width and none grows vertically.
        if (qobject_cast<QPushButton*>(widget)) widget->setMinimumHeight(kMenuButtonHeight);
        widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        items->addWidget(widget);
    }
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    auto* holder = new QWidget(this);
    holder->setFixedWidth(kMenuWidth);
    holder->setLayout(items);
    items->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(holder);
    centre->addStretch(1);

    // Giving `this` installs the layout on the page. A widget holds only one layout, so a page
    // uses just one of LayOutMenu and LayOutFields.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 28, 16, 16);
    page->addLayout(centre);
    // The stretch below the column keeps the menu at the top and pushes the bottom row to the foot
    // of the page.
    page->addStretch(1);
    if (bottom.size() > 0) page->addLayout(BottomRow(bottom));

    // The tab order runs down the column and then along the bottom row, e.g. {a, b} and {c} give
    // a→b→c.
    std::vector<QWidget*> order(column);
    order.insert(order.end(), bottom.begin(), bottom.end());
    ChainTabOrder(order);
}

QFormLayout* Page::FieldForm() {
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setVerticalSpacing(12);
    return form;
}

void Page::LayOutFields(QFormLayout* form, std::initializer_list<QWidget*> bottom) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(40, 28, 16, 16);
    page->addLayout(form);
    page->addStretch(1);
    page->addLayout(BottomRow(bottom));
}

QLayout* Page::BottomRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* button : buttons) {
        button->setMinimumWidth(110);
        row->addWidget(button);
    }
    return row;
}

void Page::ChainTabOrder(const std::vector<QWidget*>& widgets) {
    // Links consecutive pairs; fewer than two widgets set nothing.
    for (std::size_t i = 1; i < widgets.size(); ++i) {
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
    }
}

void Page::FocusFirstControl() {
    // Follows the focus chain from the widget after the page until it wraps back to the page or
    // runs out. isVisibleTo(this) lets this work before the page itself is shown. Widgets with a
    // focus proxy are skipped because their focus would land elsewhere.
    for (QWidget* widget = nextInFocusChain(); widget != nullptr && widget != this;
         widget = widget->nextInFocusChain()) {
        if (isAncestorOf(widget) && widget->isVisibleTo(this) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            widget->focusProxy() == nullptr) {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void Page::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is masked out so keypad Enter counts as plain, while Shift+Return or
    // Ctrl+Return do not.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const auto usable = [](QAbstractButton* button) {
        return button && button->isVisible() && button->isEnabled();
    };
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // A list took Enter as the activation of its current row; the page leaves it at that.
        const auto* view = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
        // The accept button is clicked only while it is visible and enabled. The key is accepted
        // either way, so it never reaches the parent window.
        if (!(view && view->currentIndex().isValid()) && usable(accept_)) accept_->click();
        event->accept();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        // Under any other escape rule, Escape is swallowed without action.
        if (Info().Escape == EscapeRule::PressCancel && usable(cancel_)) cancel_->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zel
