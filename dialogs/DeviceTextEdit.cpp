#include "dialogs/DeviceTextEdit.h"

#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

#include "dialogs/logic/TextLimits.h"
#include "ui/QtText.h"

namespace zel {

namespace {

class DeviceTextValidator final : public QValidator {
public:
    DeviceTextValidator(int size, bool repeated, QLineEdit& edit)
        : QValidator(&edit), size_(size), repeated_(repeated), edit_(edit) {}

    State validate(QString& input, int& /*position*/) const override {
        const std::string text = S(input);
        if (!FitsTextLimit(text, size_)) return Invalid;
        if (!repeated_) return Acceptable;
        const std::string refusal = RepeatedTextRefusal(text);
        if (refusal.empty()) return Acceptable;
        // The keystroke is dropped; the user is told why, at the edit.
        QToolTip::showText(edit_.mapToGlobal(QPoint(0, edit_.height())), Q(refusal), &edit_);
        return Invalid;
    }

private:
    int size_;
    bool repeated_;
    QLineEdit& edit_;
};

}  // namespace

void LimitToDeviceText(QLineEdit& edit, int size, bool repeated) {
    // The edit owns its validator; a limit set again replaces the one before.
    const QValidator* previous = edit.validator();
    edit.setValidator(new DeviceTextValidator(size, repeated, edit));
    if (previous != nullptr && previous->parent() == &edit) delete previous;
}

}  // namespace zel
