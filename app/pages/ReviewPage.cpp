#include "app/pages/ReviewPage.h"

#include <QFontDatabase>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zel {

ReviewPage::ReviewPage(QWidget* parent) : Page(PageId::reviewPage, parent) {
    ReviewList = new QTextBrowser(this);
    ReviewList->setObjectName("ReviewList");
    ReviewList->setReadOnly(true);
    ReviewList->setOpenLinks(false);
    ReviewList->setLineWrapMode(QTextEdit::NoWrap);
    ReviewList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    PrintReviewBTN = MakeButton("PrintReviewBTN", "PRINT_REVIEW_BTN");
    ExportPdfBTN = MakeButton("ExportPdfBTN", "EXPORT_PDF_BTN");
    PrintReviewCancelBTN = MakeCancelButton();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(ReviewList, 1);
    layout->addLayout(BottomRow({PrintReviewBTN, ExportPdfBTN, PrintReviewCancelBTN}));
    ChainTabOrder({ReviewList, PrintReviewBTN, ExportPdfBTN, PrintReviewCancelBTN});
}

void ReviewPage::ShowPreview(const QString& text) {
    ReviewList->setPlainText(text);
    PrintReviewBTN->setEnabled(true);
    ExportPdfBTN->setEnabled(true);
}

void ReviewPage::ShowFailure(const QString& text) {
    ReviewList->setPlainText(text);
    PrintReviewBTN->setEnabled(false);
    ExportPdfBTN->setEnabled(false);
}

void ReviewPage::PrintOn(QPrinter& printer) const { ReviewList->document()->print(&printer); }

}  // namespace zel
