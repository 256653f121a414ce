#include "app/StepState.h"

#include <QAbstractButton>

namespace zel {

void ShowStepState(QAbstractButton& button, StepState state, const QString& stateText) {
    switch (state) {
        case StepState::Done:
            button.setStyleSheet(QStringLiteral("background-color: #b8e0b0;"));
            break;
        case StepState::Missing:
            button.setStyleSheet(QStringLiteral("background-color: #f2b8b0;"));
            break;
        case StepState::Open:
            button.setStyleSheet(QString());
            break;
    }
    button.setToolTip(stateText);
    button.setAccessibleDescription(stateText);
}

}  // namespace zel
