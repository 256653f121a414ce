/*
 * Sets up the shared frame of the item dialogs: a body layout above a button row, a caption built
 * from the title key and suffix, the tab chain, and extra buttons on the left. OK runs through
 * AcceptEdits, which asks the subclass's TryAccept and shows a failure's text in a warning box.
 */
#include "dialogs/ItemDialog.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "dialogs/KeyValueList.h"
#include "ui/QtText.h"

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

    // The row is kept as a QBoxLayout so AddLeftButton can insert buttons at a position. Cancel is
    // only made for Buttons::OkCancel.
    buttonRow_ = static_cast<QBoxLayout*>(MakeOkCancelRow(buttons == Buttons::OkCancel));
    layout->addLayout(buttonRow_);
}

void ItemDialog::Retranslate() {
    ZelDialog::Retranslate();
    const std::string& key = titleKey_;
    QString title = KeyText(key);
    // With the suffix "X1" the caption is the key's text followed by ": X1". With an empty suffix
    // it is the key's text alone.
    if (!suffix_.empty()) title += QStringLiteral(": ") + Q(suffix_);
    setWindowTitle(title);
    for (KeyValueList* list : lists_) list->Retranslate();
}

void ItemDialog::SetTitleSuffix(std::string suffix) { suffix_ = std::move(suffix); }

void ItemDialog::SetTabChain() {
    std::vector<QWidget*> chain;
    for (QWidget* control : Controls())
        if (std::find(leftButtons_.begin(), leftButtons_.end(), control) == leftButtons_.end())
            chain.push_back(control);
    chain.push_back(HelpBTN());
    chain.insert(chain.end(), leftButtons_.begin(), leftButtons_.end());
    for (QWidget* button : {static_cast<QWidget*>(OKBTN()), static_cast<QWidget*>(CancelBTN())})
        if (button != nullptr) chain.push_back(button);
    // Each widget is linked to the one before it, so n widgets give n-1 links, and none when there
    // is only one. Absent OK or Cancel buttons were already left out.
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void ItemDialog::AddList(KeyValueList* list) { lists_.push_back(list); }

void ItemDialog::AddLeftButton(QPushButton* button) {
    button->setAutoDefault(false);
    // The position is Help's index plus one plus the buttons already added. This keeps the left
    // buttons in the order they were added: the second goes at Help's index + 2.
    buttonRow_->insertWidget(
        buttonRow_->indexOf(HelpBTN()) + 1 + static_cast<int>(leftButtons_.size()), button);
    leftButtons_.push_back(button);
}

bool ItemDialog::OkAccepts() { return AcceptEdits(); }

bool ItemDialog::Confirmed(const std::string& question) {
    return question.empty() || seams_.Boxes->AskYesNo(this, Q(question));
}

void ItemDialog::reject() {
    // Without Cancel there is nothing to undo, so Escape and the close box end the dialog as
    // accepted.
    if (buttons_ == Buttons::OkOnly) {
        done(QDialog::Accepted);
        return;
    }
    ZelDialog::reject();
}

bool ItemDialog::AcceptEdits() {
    const AcceptResult result = TryAccept();
    // Only a failure brings up the box. A silent refusal keeps the dialog open without a message.
    if (result.Outcome == AcceptResult::Kind::Failed)
        seams_.Boxes->Show(this, Q(result.Text), MessageBoxes::Kind::Warning);
    return result.IsAccepted();
}

}  // namespace zel
