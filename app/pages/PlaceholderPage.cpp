/*
 * Builds a page that holds only a bottom-right row with the accept and cancel buttons its page
 * info declares, pushed to the bottom by a stretch.
 */
#include "app/pages/PlaceholderPage.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace zel {

PlaceholderPage::PlaceholderPage(PageId id, QWidget* parent) : Page(id, parent) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    if (Info().Accept.Exists()) row->addWidget(MakeAcceptButton());
    if (Info().Cancel.Exists()) row->addWidget(MakeCancelButton());
    page->addLayout(row);
}

}  // namespace zel
