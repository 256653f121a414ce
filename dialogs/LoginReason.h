#pragma once
// What the dialogs that take secrets (log-ins, the access password) share: the line that says
// why a text was refused, hidden until then; password edits; and their buttons' names with the
// tab chain from the edits to the buttons.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>
#include <vector>

#include "dialogs/ZelDialog.h"

namespace zel {

inline QLabel* MakeReasonLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName("ReasonLBL");
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #b00000;"));
    label->hide();
    return label;
}

// An edit named `name` that shows one "*" for each character.
inline QLineEdit* MakePasswordEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// The OK and Cancel buttons named "OKButton" and "CancelButton"; the tab order runs through
// `edits` top to bottom, then OK, Cancel and Help.
inline void ChainEditsToButtons(ZelDialog& dialog, std::initializer_list<QWidget*> edits) {
    dialog.OKBTN()->setObjectName("OKButton");
    dialog.CancelBTN()->setObjectName("CancelButton");
    std::vector<QWidget*> chain(edits);
    chain.insert(chain.end(), {dialog.OKBTN(), dialog.CancelBTN(), dialog.HelpBTN()});
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace zel
