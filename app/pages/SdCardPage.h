#pragma once
// sdcardPage: how full the SD card inside the connected substation is, as a text with the used
// size and a bar coloured by the share (app/logic/rows/SdCardFilling.h); Cancel back to the link
// choice, Main Menu.

#include "app/logic/rows/SdCardFilling.h"
#include "app/pages/Page.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zel {

class SdCardPage : public Page {
    Q_OBJECT
public:
    explicit SdCardPage(QWidget* parent = nullptr);

    void ShowFilling(const SdCardFillingView& view);
    void Retranslate() override;

signals:
    void BackRequested();
    void MainMenuRequested();

private:
    QLabel* SDCardFillingLBL;
    QProgressBar* SDCardFillingBar;
    QPushButton* SDCardCancelBTN;
    QPushButton* MainMenuSDCardBTN;
    SdCardFillingView view_;
};

}  // namespace zel
