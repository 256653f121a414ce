#include "dialogs/ItemDialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "app/QtText.h"
#include "dialogs/KeyValueList.h"

namespace zel {

ItemDialog::ItemDialog(QWidget* parent, const Seams& seams, std::string_view titleKey,
                       std::string helpKeyword, Buttons buttons)
    : ZelDialog(titleKey, std::move(helpKeyword), parent),
      seams_(seams),
      titleKey_(titleKey),
      buttons_(buttons) {
    auto* layout = new QVBoxLayout(this);
    body_ = new QVBoxLayout;
    layout->addLayout(body_, 1);

    help_ = new QPushButton(this);
    help_->setObjectName("HelpBTN");
    help_->setAutoDefault(false);
    AddCaption(help_, "HELP_BTN");
    connect(help_, &QPushButton::clicked, this, &ItemDialog::ShowHelp);
    auto* row = new QHBoxLayout;
    row->addLayout(MakeOkCancelRow(buttons == Buttons::OkCancel), 1);
    row->addWidget(help_);
    layout->addLayout(row);

    auto* help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(help, &QAction::triggered, this, &ItemDialog::ShowHelp);
    addAction(help);
}

void ItemDialog::Retranslate() {
    ZelDialog::Retranslate();
    const std::string& key = titleKey_;
    QString title = KeyText(key);
    if (!suffix_.empty()) title += QStringLiteral(": ") + Q(suffix_);
    setWindowTitle(title);
    for (KeyValueList* list : lists_) list->Retranslate();
}

void ItemDialog::SetTitleSuffix(std::string suffix) { suffix_ = std::move(suffix); }

void ItemDialog::SetTabChain(std::initializer_list<QWidget*> controls) {
    std::vector<QWidget*> chain(controls);
    for (QWidget* button : {static_cast<QWidget*>(OKBTN()), static_cast<QWidget*>(CancelBTN()),
                            static_cast<QWidget*>(help_)})
        if (button != nullptr) chain.push_back(button);
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void ItemDialog::AddList(KeyValueList* list) { lists_.push_back(list); }

void ItemDialog::reject() {
    if (buttons_ == Buttons::OkOnly) {
        done(QDialog::Accepted);
        return;
    }
    ZelDialog::reject();
}

bool ItemDialog::AcceptEdits() {
    const AcceptResult result = TryAccept();
    if (result.Outcome == AcceptResult::Kind::Failed)
        seams_.Boxes->Show(this, Q(result.Text), MessageBoxes::Kind::Warning);
    return result.IsAccepted();
}

void ItemDialog::ShowHelp() { seams_.Help->ShowHelp(this, HelpKeyword()); }

}  // namespace zel
