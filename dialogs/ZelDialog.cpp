/*
 * Holds the parts every dialog shares. The constructor puts the window title into the caption
 * table and binds F1 to HelpRequested. The helpers make child widgets that are parented to the
 * dialog, named and captioned, and Adopt records them in controls_. MakeOkCancelRow makes Help, OK
 * and an optional Cancel; OK closes the dialog only when AcceptEdits agrees. Each caption is
 * stored with its key, so Retranslate can apply them all again.
 */
#include "dialogs/ZelDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <utility>

#include "ui/QtText.h"

namespace zel {

ZelDialog::ZelDialog(std::string_view titleKey, std::string helpKeyword, QWidget* parent)
    : QDialog(parent), helpKeyword_(std::move(helpKeyword)) {
    // The title is registered under the dialog itself, so Retranslate renews the window title
    // along with the widget captions.
    captions_.Add(this, titleKey);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // WindowShortcut lets F1 fire while any child of the dialog's window has the focus.
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, &ZelDialog::HelpRequested);
}

void ZelDialog::Retranslate() { captions_.Apply(); }

void ZelDialog::Adopt(QWidget* control, std::string_view name, QLabel* label) {
    control->setObjectName(Q(name));
    if (label != nullptr) label->setBuddy(control);
    // Only controls that pass through Adopt are listed here: the labels and the OK-row buttons are
    // not.
    controls_.push_back(control);
}

QLabel* ZelDialog::MakeLabel(std::string_view name, std::string_view key, QWidget* buddy) {
    auto* label = new QLabel(this);
    label->setObjectName(Q(name));
    // With an empty key the label gets no caption entry, and its text is left to the caller.
    if (!key.empty()) AddCaption(label, key);
    if (buddy != nullptr) label->setBuddy(buddy);
    return label;
}

QPushButton* ZelDialog::MakeButton(std::string_view name, std::string_view key) {
    auto* button = Make<QPushButton>(name);
    // With auto-default off, Return reaches OK, the default button, instead of whichever button
    // has the focus.
    button->setAutoDefault(false);
    AddCaption(button, key);
    return button;
}

QCheckBox* ZelDialog::MakeCheckBox(std::string_view name, std::string_view key) {
    auto* box = Make<QCheckBox>(name);
    if (!key.empty()) AddCaption(box, key);
    return box;
}

QLayout* ZelDialog::MakeOkCancelRow(bool withCancel) {
    help_ = new QPushButton(this);
    help_->setObjectName("HelpBTN");
    help_->setAutoDefault(false);
    AddCaption(help_, "HELP_BTN");
    connect(help_, &QPushButton::clicked, this, &ZelDialog::HelpRequested);
    ok_ = new QPushButton(this);
    ok_->setObjectName("OKBTN");
    ok_->setDefault(true);
    AddCaption(ok_, "OK_BTN");
    connect(ok_, &QPushButton::clicked, this, [this] {
        // A false AcceptEdits leaves the dialog open and skips accept(), so the result stays
        // unset.
        if (AcceptEdits()) accept();
    });
    // The row has no parent, so the caller must install it; the buttons are already children of
    // the dialog.
    auto* row = new QHBoxLayout;
    row->addWidget(help_);
    row->addStretch(1);
    row->addWidget(ok_);
    // Without Cancel, cancel_ stays null and CancelBTN() returns null.
    if (withCancel) {
        cancel_ = new QPushButton(this);
        cancel_->setObjectName("CancelBTN");
        cancel_->setAutoDefault(false);
        AddCaption(cancel_, "CANCEL_BTN");
        connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
        row->addWidget(cancel_);
    }
    return row;
}

}  // namespace zel
