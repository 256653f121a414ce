#pragma once
// Base of the dialogs that edit one item of the configuration (or one value of it). Built for
// one use, parented to the calling window, and run through the DialogRunner seam:
//
//     TParameterForm form(this, UiSeams(), copy, definitions);
//     if (UiSeams().Dialogs->Run(form)) ...
//
// The caption is the text of the title key, ": " and a suffix (the item's name). OK is the
// default button (Return); Cancel answers Escape. A dialog without Cancel (its edits happen
// in place and are kept) closes on Escape and by its close box as by OK. F1 and the Help
// button ask for the dialog's keyword (the dialog runner shows it).
//
// A subclass makes its controls in tab order (top to bottom) with ZelDialog's helpers, puts them
// into Body(), chains them with SetTabChain(), calls
// Retranslate() at the end of its constructor, and decides OK in TryAccept(): accepted, a
// silent refusal, or a failure whose text is shown in a warning box while the dialog stays open.

#include <string>
#include <string_view>
#include <vector>

#include "dialogs/ZelDialog.h"
#include "dialogs/logic/AcceptResult.h"
#include "ui/Seams.h"

class QBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace zel {

class KeyValueList;

class ItemDialog : public ZelDialog {
    Q_OBJECT
public:
    enum class Buttons { OkCancel, OkOnly };

    ItemDialog(QWidget* parent, const Seams& seams, std::string_view titleKey,
               std::string helpKeyword, Buttons buttons = Buttons::OkCancel);

    void Retranslate() override;

    const Seams& UiSeams() const { return seams_; }

    // Without Cancel, Escape and the close box keep the edits as OK does.
    void reject() override;

protected:
    // The item's name (or other text) after the caption's key text.
    void SetTitleSuffix(std::string suffix);
    // Where the subclass lays out its controls, above the buttons.
    QVBoxLayout* Body() const { return body_; }
    // Tab order: the controls in the order made (the left buttons aside), then Help, the left
    // buttons, OK and Cancel (the button row from left to right).
    void SetTabChain();
    // Lists retranslated with the captions.
    void AddList(KeyValueList* list);
    // A further button at the bottom left, after Help; Return does not press it.
    void AddLeftButton(QPushButton* button);
    // OK's decision (TryAccept, a failure shown) for a button that accepts as OK does; the
    // caller closes the dialog with accept() when it is true.
    bool OkAccepts();

    virtual AcceptResult TryAccept() { return AcceptResult::Accepted(); }
    // Asks `question` (Yes/No) over the dialog; true for Yes and when there is no question.
    bool Confirmed(const std::string& question);

private:
    bool AcceptEdits() final;

    Seams seams_;
    std::string titleKey_;
    std::string suffix_;
    Buttons buttons_;
    QVBoxLayout* body_ = nullptr;
    QBoxLayout* buttonRow_ = nullptr;
    std::vector<QWidget*> leftButtons_;
    std::vector<KeyValueList*> lists_;
};

}  // namespace zel
