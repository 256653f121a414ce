#include "dialogs/DeviceTextEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QToolTip>
#include <QValidator>
#include <string>

#include "dialogs/RefusalNoteLabel.h"
#include "dialogs/logic/TextLimits.h"
#include "ui/QtText.h"

namespace zel {

namespace {

class DeviceTextValidator final : public QValidator {
public:
    DeviceTextValidator(int size, bool repeated, bool number, QLineEdit& edit,
                        RefusalNoteLabel* note)
        : QValidator(&edit),
          size_(size),
          repeated_(repeated),
          number_(number),
          edit_(edit),
          note_(note) {}

    State validate(QString& input, int& /*position*/) const override {
        const std::string text = S(input);
        if (!FitsTextLimit(text, size_)) return Invalid;
        if (!repeated_) return Acceptable;
        const std::string refusal = RepeatedTextRefusal(text, number_);
        if (refusal.empty()) return Acceptable;
        // The keystroke is dropped; the user is told why, under the edit, in room kept for it,
        // until the edit takes a text it accepts.
        if (note_) {
            note_->Say(edit_, Q(refusal));
        } else {
            QToolTip::showText(edit_.mapToGlobal(QPoint(0, edit_.height())), Q(refusal), &edit_);
        }
        return Invalid;
    }

private:
    int size_;
    bool repeated_;
    bool number_;
    QLineEdit& edit_;
    QPointer<RefusalNoteLabel> note_;
};

}  // namespace

void LimitToDeviceText(QLineEdit& edit, int size, bool repeated, bool number) {
    // A note once placed stays, with its room kept only while the edit refuses.
    RefusalNoteLabel* note = repeated ? RefusalNoteLabel::Under(edit) : RefusalNoteLabel::Of(edit);
    // A reason shown under the old limit no longer holds.
    if (note != nullptr) note->Serve(edit, repeated);
    // The edit owns its validator; a limit set again replaces the one before.
    const QValidator* previous = edit.validator();
    edit.setValidator(new DeviceTextValidator(size, repeated, number, edit, note));
    if (previous != nullptr && previous->parent() == &edit) delete previous;
}

QLabel* RefusalNote(const QLineEdit& edit) { return RefusalNoteLabel::Of(edit); }

}  // namespace zel
