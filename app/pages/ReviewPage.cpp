#include "app/pages/ReviewPage.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace zel {

ReviewPage::ReviewPage(QWidget* parent) : Page(PageId::reviewPage, parent) {
    ReviewList = new QTextBrowser(this);
    ReviewList->setObjectName("ReviewList");
    ReviewList->setReadOnly(true);
    ReviewList->setOpenLinks(false);
    // Long lines wrap (anywhere, when a value has no blank to break at), so every value shows.
    ReviewList->setLineWrapMode(QTextEdit::WidgetWidth);
    ReviewList->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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

std::unique_ptr<QTextDocument> ReviewPage::PrintableDocument(const QSizeF& pageSize) const {
    std::unique_ptr<QTextDocument> printable(ReviewList->document()->clone());
    QTextOption option = printable->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    printable->setDefaultTextOption(option);
    printable->setPageSize(pageSize);
    return printable;
}

void ReviewPage::PrintOn(QPrinter& printer) const {
    // Laid out anew on the printer's page, lines wrapped at its width.
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    PrintableDocument(page)->print(&printer);
}

}  // namespace zel
