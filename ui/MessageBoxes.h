#pragma once
// Message boxes of the window: owned by the calling window and titled with its caption. Tests
// install a scripted double that fails on a box it did not expect.

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

namespace zel {

class MessageBoxes {
public:
    enum class Kind { Information, Warning, Error };
    enum class Answer { Yes, No, Cancel };

    virtual ~MessageBoxes() = default;
    // A box with an OK button.
    virtual void Show(QWidget* owner, const QString& text, Kind kind) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* owner, const QString& question) = 0;
    // A question with OK and Cancel; true for OK. Doubles answer it as a Yes/No question.
    virtual bool AskOkCancel(QWidget* owner, const QString& question) {
        return AskYesNo(owner, question);
    }
    // A question with Yes, No and Cancel, Yes the default and Escape Cancel. Doubles that do not
    // script it answer it as a Yes/No question.
    virtual Answer AskYesNoCancel(QWidget* owner, const QString& question) {
        return AskYesNo(owner, question) ? Answer::Yes : Answer::No;
    }
};

// QMessageBox, with the ordinary arrow cursor while it is open (the box may come up during a
// busy phase).
class QtMessageBoxes final : public MessageBoxes {
public:
    void Show(QWidget* owner, const QString& text, Kind kind) override;
    bool AskYesNo(QWidget* owner, const QString& question) override;
    bool AskOkCancel(QWidget* owner, const QString& question) override;
    Answer AskYesNoCancel(QWidget* owner, const QString& question) override;
};

// The caption a box over `owner` carries: the caption of its window.
QString BoxTitle(const QWidget* owner);

// The Yes/No/Cancel question as AskYesNoCancel shows it, not yet shown.
std::unique_ptr<QMessageBox> YesNoCancelBox(QWidget* owner, const QString& question);

}  // namespace zel
