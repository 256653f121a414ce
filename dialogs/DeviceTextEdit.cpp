#include "dialogs/DeviceTextEdit.h"

#include <QLineEdit>
#include <QValidator>

#include "dialogs/logic/TextLimits.h"
#include "ui/QtText.h"

namespace zel {

namespace {

class DeviceTextValidator final : public QValidator {
public:
    DeviceTextValidator(int size, QObject* parent) : QValidator(parent), size_(size) {}

    State validate(QString& input, int& /*position*/) const override {
        return FitsTextLimit(S(input), size_) ? Acceptable : Invalid;
    }

private:
    int size_;
};

}  // namespace

void LimitToDeviceText(QLineEdit& edit, int size) {
    // The edit owns its validator; a limit set again replaces the one before.
    const QValidator* previous = edit.validator();
    edit.setValidator(new DeviceTextValidator(size, &edit));
    if (previous != nullptr && previous->parent() == &edit) delete previous;
}

}  // namespace zel
