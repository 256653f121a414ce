#pragma once
// reviewPage: the print preview of the configuration as read-only text, with Print (a print
// preview dialog from which the user prints), an export to PDF and the way back.

#include <QString>
#include <memory>

#include "app/pages/Page.h"

class QPrinter;
class QTextDocument;
class QPushButton;
class QTextBrowser;

namespace zel {

class ReviewPage : public Page {
    Q_OBJECT
public:
    explicit ReviewPage(QWidget* parent = nullptr);

    // The preview text; Print and the export offered.
    void ShowPreview(const QString& text);
    // Why there is no preview; Print and the export withheld.
    void ShowFailure(const QString& text);
    // Renders the shown preview on `printer` (a paper printer or a PDF file), long lines
    // wrapped at the page's width.
    void PrintOn(QPrinter& printer) const;
    // The shown preview as it is printed: a copy whose long lines wrap, left without a page so
    // that printing lays it out on the printer's page.
    std::unique_ptr<QTextDocument> PrintableDocument() const;

signals:
    void PrintRequested();
    void ExportPdfRequested();
    void BackRequested();

private:
    QTextBrowser* ReviewList;
    QPushButton* PrintReviewBTN;
    QPushButton* ExportPdfBTN;
    QPushButton* PrintReviewCancelBTN;
};

}  // namespace zel
