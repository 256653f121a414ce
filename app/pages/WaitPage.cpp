#include "app/pages/WaitPage.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zel {

WaitPage::WaitPage(QWidget* parent) : Page(PageId::waitPage, parent) {
    // Both texts are set by the running operation.
    WaitLabel = new QLabel(this);
    WaitLabel->setObjectName("WaitLabel");
    WaitLabel->setAlignment(Qt::AlignCenter);
    QFont large = WaitLabel->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    large.setBold(true);
    WaitLabel->setFont(large);
    EstimatedLabel = new QLabel(this);
    EstimatedLabel->setObjectName("EstimatedLabel");
    EstimatedLabel->setAlignment(Qt::AlignCenter);
    WaitCancelBTN = MakeCancelButton();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(16, 16, 16, 16);
    page->addStretch(2);
    page->addWidget(WaitLabel);
    page->addSpacing(12);
    page->addWidget(EstimatedLabel);
    page->addStretch(3);
    page->addLayout(BottomRow({WaitCancelBTN}));
}

}  // namespace zel
