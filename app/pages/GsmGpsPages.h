#pragma once
// The GSM pages (GSMPage, the menu of the GSM functions; signalStrengthPage, signal, operator
// and band) and the GPS page (gpsinfoPage, the receiver's position). They keep their widgets
// and say through their signals what the user asked for.

#include <string>
#include <vector>

#include "app/logic/rules/GsmGpsRules.h"
#include "app/logic/workflows/GsmGpsWatch.h"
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

    // The TCP and NTP tests, where the family has them.
    void OfferTcpNtpTests(bool offered);

signals:
    void SignalPageRequested();
    void SmsTestRequested();
    void ApnLoginTestRequested();
    void EmailTestRequested();
    void FtpTestRequested();
    void TcpTestRequested();
    void NtpTestRequested();
    void MainMenuRequested();

private:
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
    // The lists; the item data of each entry is its band or operator number.
    void ShowBands(const std::vector<BandEntry>& bands, int selected);
    void ShowProviders(const std::vector<ProviderEntry>& providers, int selected);
    // The bars, the operator and the band in use.
    void ShowReading(const GsmReading& reading);
    // The selected entry of each list; -1 without a selection.
    int SelectedProviderRow() const;
    int SelectedBandRow() const;

signals:
    // The select button, or a double-click (or Enter) on an entry.
    void ProviderChosen();
    void BandChosen();
    void MainMenuRequested();

private:
    void ShowBars(const Bar& signal, const Bar& quality);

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

    // No coordinates (the satellite count stays until the next reading).
    void Clear();
    void ShowPosition(const std::string& latitude, const std::string& longitude,
                      const std::string& satellites);

signals:
    void MainMenuRequested();

private:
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
