/*
 * Builds the SD-card filling page and shows one filling view at a time. The bar takes the view's
 * position and colour, and the label joins the translated caption with the view's size text.
 * ShowFilling stores the view so that Retranslate can rebuild the label after a language switch
 * without being given the data again.
 */
#include "app/pages/SdCardPage.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/MessageText.h"
#include "ui/QtText.h"

namespace zel {

SdCardPage::SdCardPage(QWidget* parent) : Page(PageId::sdcardPage, parent) {
    SDCardFillingLBL = new QLabel(this);
    SDCardFillingLBL->setObjectName("SDCardFillingLBL");
    SDCardFillingBar = new QProgressBar(this);
    SDCardFillingBar->setObjectName("SDCardFillingBar");
    SDCardFillingBar->setRange(0, 100);
    SDCardFillingBar->setTextVisible(true);
    SDCardFillingBar->setMinimumWidth(360);
    SDCardCancelBTN = MakeCancelButton();
    MainMenuSDCardBTN = MakeButton("MainMenuSDCardBTN", "MAIN_MENU_BTN");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addWidget(SDCardFillingLBL);
    layout->addWidget(SDCardFillingBar);
    layout->addStretch(1);
    layout->addLayout(BottomRow({SDCardCancelBTN, MainMenuSDCardBTN}));
    ChainTabOrder({SDCardCancelBTN, MainMenuSDCardBTN});
    connect(SDCardCancelBTN, &QPushButton::clicked, this, &SdCardPage::BackRequested);
    connect(MainMenuSDCardBTN, &QPushButton::clicked, this, &SdCardPage::MainMenuRequested);
    // The default-constructed view_ sets the bar, its style and the label before any real filling
    // arrives.
    ShowFilling(view_);
}

void SdCardPage::ShowFilling(const SdCardFillingView& view) {
    // Stored first, because the Retranslate call at the end reads view_ to build the label.
    view_ = view;
    SDCardFillingBar->setValue(view.Position);
    // The bar's chunk in the share's colour; the text stays black on every colour.
    SDCardFillingBar->setStyleSheet(
        QString("QProgressBar { border: 1px solid #808080; text-align: center; color: black; }"
                "QProgressBar::chunk { background-color: #%1; }")
            .arg(view.Colour, 6, 16, QChar('0')));
    Retranslate();
}

void SdCardPage::Retranslate() {
    // The base texts come first; the label text is built here because it carries the stored size
    // text.
    Page::Retranslate();
    SDCardFillingLBL->setText(Q(Text("SD_CARD_FILLING") + view_.SizeText));
}

}  // namespace zel
