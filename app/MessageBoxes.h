#pragma once
// Message boxes of the window: owned by the calling window and titled with its caption. Tests
// install a scripted double that fails on a box it did not expect.

#include <QString>

class QWidget;

namespace zel {

class MessageBoxes {
public:
    enum class Kind { Information, Warning, Error };

    virtual ~MessageBoxes() = default;
    // A box with an OK button.
    virtual void Show(QWidget* owner, const QString& text, Kind kind) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* owner, const QString& question) = 0;
    // A question with OK and Cancel; true for OK. Doubles answer it as a Yes/No question.
    virtual bool AskOkCancel(QWidget* owner, const QString& question) {
        return AskYesNo(owner, question);
    }
};

// QMessageBox, with the ordinary arrow cursor while it is open (the box may come up during a
// busy phase).
class QtMessageBoxes final : public MessageBoxes {
public:
    void Show(QWidget* owner, const QString& text, Kind kind) override;
    bool AskYesNo(QWidget* owner, const QString& question) override;
    bool AskOkCancel(QWidget* owner, const QString& question) override;
};

// The caption a box over `owner` carries: the caption of its window.
QString BoxTitle(const QWidget* owner);

}  // namespace zel
