#pragma once
// Base of the program's dialogs. A dialog is built for one use, parented to the calling
// window, and run through the zel::DialogRunner seam. OK is the default button (Return) and
// accepts only when AcceptEdits() allows it, so a failed item check keeps the dialog open;
// Cancel answers Escape. Every caption, the window title included, comes from the caption
// table in Retranslate().

#include <QDialog>
#include <string>
#include <string_view>

#include "app/CaptionTable.h"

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

protected:
    // OK and Cancel in a row at the bottom right (OK alone without `withCancel`).
    QLayout* MakeOkCancelRow(bool withCancel = true);
    void AddCaption(QWidget* widget, std::string_view key) { captions_.Add(widget, key); }

    // Writes the controls into what the dialog edits and checks it; false (after saying why)
    // keeps the dialog open.
    virtual bool AcceptEdits() { return true; }

private:
    CaptionTable captions_;
    std::string helpKeyword_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zel
