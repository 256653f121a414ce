/*
 * Runs an action and turns any exception it throws into an error box.
 */
#include "app/Guarded.h"

#include <QString>
#include <exception>

#include "ui/QtText.h"

namespace zel {

void RunGuarded(QWidget* owner, MessageBoxes& boxes, const std::function<void()>& action) noexcept {
    QString text;
    try {
        action();
        return;
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
    }
    // An exception not derived from std::exception, or one whose what() is empty, is shown with
    // the generic UNEXPECTED_ERROR text.
    if (text.isEmpty()) text = KeyText("UNEXPECTED_ERROR");
    try {
        boxes.Show(owner, text, MessageBoxes::Kind::Error);
    } catch (...) {
        // Nothing is left to report with.
    }
}

}  // namespace zel
