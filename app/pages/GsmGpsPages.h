#pragma once
// The GSM pages (GSMPage, the menu of the GSM functions; signalStrengthPage, signal, operator
// and band) and the GPS page (gpsinfoPage, the receiver's position).

#include <vector>

#include "app/logic/GsmGpsRules.h"
#include "app/pages/Page.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace zel {

class GsmPage final : public Page {
    Q_OBJECT
public:
    explicit GsmPage(QWidget* parent = nullptr);

    QPushButton* GSMSignalFreqProviderBTN;
    QPushButton* GSMTestSMSBTN;
    QPushButton* GSMTestAPNLoginBTN;
    QPushButton* GSMTestEmailBTN;
    QPushButton* GSMTestFTPBTN;
    QPushButton* GSMTestTCPBTN;
    QPushButton* GSMTestNTPBTN;
    QPushButton* GSMInfoCancelBTN;
    QPushButton* MainMenuGSMInfoBTN;
};

class SignalStrengthPage final : public Page {
    Q_OBJECT
public:
    explicit SignalStrengthPage(QWidget* parent = nullptr);

    // Bars at 0, no operator and band, both lists empty.
    void ClearAll();
    void ShowBars(const Bar& signal, const Bar& quality);
    // The lists; the item data of each entry is its band or operator number.
    void ShowBands(const std::vector<BandEntry>& bands, int selected);
    void ShowProviders(const std::vector<ProviderEntry>& providers, int selected);

    QLabel* SignalStrengthLBL;
    QProgressBar* SignalStrengthBAR;
    QLabel* SignalQualityLBL;
    QProgressBar* SignalQualityBAR;
    QLabel* SignalProviderLBL;
    QLineEdit* SignalProviderTXT;
    QLabel* ProviderSelectionLBL;
    QListWidget* AvailableProvidersLB;
    QPushButton* SelectProviderBTN;
    QLabel* FreqBandLBL;
    QLineEdit* FreqBandTXT;
    QLabel* FreqBandSelectionLBL;
    QListWidget* AvailableFreqBandsLB;
    QPushButton* SelectFreqBandBTN;
    QPushButton* SignalStrengthCancelBTN;
    QPushButton* MainMenuSignalStrengthBTN;
};

class GpsInfoPage final : public Page {
    Q_OBJECT
public:
    explicit GpsInfoPage(QWidget* parent = nullptr);

    QLabel* LatitudeLBL;
    QLineEdit* LatitudePos;
    QLabel* LongitudeLBL;
    QLineEdit* LongitudePos;
    QLabel* SatellitesLBL;
    QLineEdit* SatelliteCount;
    QPushButton* GPSInfoCancelBTN;
    QPushButton* MainMenuGPSInfoBTN;
};

}  // namespace zel
