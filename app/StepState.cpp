/*
 * Maps each step state to a value of the button's stepState property, repolishes the button so the
 * property selectors of StepStateStyle take effect, and repeats the state in words in the tooltip
 * and the accessible description.
 */
#include "app/StepState.h"

#include <QAbstractButton>
#include <QStyle>
#include <QVariant>

namespace zel {

namespace {

const char* PropertyValue(StepState state) {
    switch (state) {
        case StepState::Done:
            return "done";
        case StepState::Missing:
            return "missing";
        case StepState::Open:
            // Open falls through to the return below, which also covers any value outside the
            // enum.
            break;
    }
    return "open";
}

}  // namespace

void ShowStepState(QAbstractButton& button, StepState state, const QString& stateText) {
    button.setProperty("stepState", QString::fromLatin1(PropertyValue(state)));
    // A style sheet reads dynamic properties only when the widget is polished again.
    button.style()->unpolish(&button);
    button.style()->polish(&button);
    button.update();
    button.setToolTip(stateText);
    button.setAccessibleDescription(stateText);
}

QString StepStateStyle() {
    // Disabled buttons in the done or missing state share one grey.
    return QStringLiteral(
        "QPushButton[stepState=\"done\"] { color: #000080; font-weight: bold; }"
        "QPushButton[stepState=\"missing\"] { color: #ff0000; font-weight: bold; }"
        "QPushButton[stepState=\"done\"]:disabled, QPushButton[stepState=\"missing\"]:disabled"
        " { color: #8a8aa0; }");
}

}  // namespace zel
