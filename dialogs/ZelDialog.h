#pragma once
// Base of the program's dialogs. A dialog is built for one use, parented to the calling
// window, and run through the zel::DialogRunner seam. OK is the default button (Return) and
// accepts only when AcceptEdits() allows it, so a failed item check keeps the dialog open;
// Cancel answers Escape; F1 and the Help button ask for the help of the dialog's keyword.
// Every caption, the window title included, comes from the caption table in Retranslate().
//
// A dialog makes each of its widgets with one call of the helpers below, which parent, name,
// caption and buddy it; the controls are remembered in the order they were made.

#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

#include "ui/CaptionTable.h"

class QCheckBox;
class QLabel;
class QLayout;
class QPushButton;

namespace zel {

class ZelDialog : public QDialog {
    Q_OBJECT
public:
    ZelDialog(std::string_view titleKey, std::string helpKeyword, QWidget* parent);

    virtual void Retranslate();
    const std::string& HelpKeyword() const { return helpKeyword_; }

    QPushButton* OKBTN() const { return ok_; }
    QPushButton* CancelBTN() const { return cancel_; }
    QPushButton* HelpBTN() const { return help_; }

signals:
    // F1 or the Help button; the runner of the dialog shows the help of HelpKeyword().
    void HelpRequested();

protected:
    // Help at the left, OK and Cancel (OK alone without `withCancel`) at the bottom right.
    QLayout* MakeOkCancelRow(bool withCancel = true);
    void AddCaption(QWidget* widget, std::string_view key) { captions_.Add(widget, key); }
    // A text that follows the dialog's state, shown now and re-derived by Retranslate().
    void SetCaption(QWidget* widget, std::string_view key) { captions_.SetKey(widget, key); }

    // A control of the dialog named `name`; with a `label`, the label's buddy.
    template <class Control>
    Control* Make(std::string_view name, QLabel* label = nullptr) {
        auto* control = new Control(this);
        Adopt(control, name, label);
        return control;
    }
    // A label named `name` with the text of `key` (none for NoCaptionKey); with a `buddy`, the
    // label's mnemonic moves the focus there.
    QLabel* MakeLabel(std::string_view name, std::string_view key, QWidget* buddy = nullptr);
    // A push button named `name` with the text of `key`; Return does not press it (OK is the
    // default button).
    QPushButton* MakeButton(std::string_view name, std::string_view key);
    QCheckBox* MakeCheckBox(std::string_view name, std::string_view key);
    // The controls made by the helpers above, in the order made.
    const std::vector<QWidget*>& Controls() const { return controls_; }

    // Writes the controls into what the dialog edits and checks it; false (after saying why)
    // keeps the dialog open.
    virtual bool AcceptEdits() { return true; }

private:
    void Adopt(QWidget* control, std::string_view name, QLabel* label);

    CaptionTable captions_;
    std::vector<QWidget*> controls_;
    std::string helpKeyword_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

}  // namespace zel
