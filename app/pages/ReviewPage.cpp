#include "app/pages/ReviewPage.h"

#include <QFontDatabase>
#include <QPushButton>
#include <QSizeF>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <QtPrintSupport/QPrinter>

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
    connect(PrintReviewBTN, &QPushButton::clicked, this, &ReviewPage::PrintRequested);
    connect(ExportPdfBTN, &QPushButton::clicked, this, &ReviewPage::ExportPdfRequested);
    connect(PrintReviewCancelBTN, &QPushButton::clicked, this, &ReviewPage::BackRequested);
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

std::unique_ptr<QTextDocument> ReviewPage::PrintableDocument() const {
    std::unique_ptr<QTextDocument> printable(ReviewList->document()->clone());
    QTextOption option = printable->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    printable->setDefaultTextOption(option);
    // No page of its own: printing then lays it out on the printer's page, in the printer's
    // metrics (a page size in printer pixels would print the screen's font sizes at the
    // printer's resolution, a few dots high).
    printable->setPageSize(QSizeF());
    return printable;
}

void ReviewPage::PrintOn(QPrinter& printer) const { PrintableDocument()->print(&printer); }

}  // namespace zel
