#include "dialogs/ZelDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <utility>

namespace zel {

ZelDialog::ZelDialog(std::string_view titleKey, std::string helpKeyword, QWidget* parent)
    : QDialog(parent), helpKeyword_(std::move(helpKeyword)) {
    captions_.Add(this, titleKey);
}

void ZelDialog::Retranslate() { captions_.Apply(); }

QLayout* ZelDialog::MakeOkCancelRow(bool withCancel) {
    ok_ = new QPushButton(this);
    ok_->setObjectName("OKBTN");
    ok_->setDefault(true);
    AddCaption(ok_, "OK_BTN");
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (AcceptEdits()) accept();
    });
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok_);
    if (withCancel) {
        cancel_ = new QPushButton(this);
        cancel_->setObjectName("CancelBTN");
        AddCaption(cancel_, "CANCEL_BTN");
        connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
        row->addWidget(cancel_);
    }
    return row;
}

}  // namespace zel
