#pragma once
// The line in a log-in dialog that says why a text was refused; hidden until then.

#include <QLabel>

namespace zel {

inline QLabel* MakeReasonLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName("ReasonLBL");
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #b00000;"));
    label->hide();
    return label;
}

}  // namespace zel
