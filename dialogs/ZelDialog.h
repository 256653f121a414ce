#pragma once
// Base of the program's dialogs. A dialog is built for one use, parented to the calling
// window, and run through the zel::DialogRunner seam. OK is the default button (Return) and
// accepts only when AcceptEdits() allows it, so a failed item check keeps the dialog open;
// Cancel answers Escape; F1 and the Help button ask for the help of the dialog's keyword.
// Every caption, the window title included, comes from the caption table in Retranslate().

#include <QDialog>
#include <string>
#include <string_view>

#include "ui/CaptionTable.h"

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

    // Writes the controls into what the dialog edits and checks it; false (after saying why)
    // keeps the dialog open.
    virtual bool AcceptEdits() { return true; }

private:
    CaptionTable captions_;
    std::string helpKeyword_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* help_ = nullptr;
};

}  // namespace zel
