/*
 * Builds three pages from shared helpers. The GSM menu's buttons each raise one request signal.
 * The signal page has two coloured bars, read-only operator and band fields, and two single-choice
 * lists. The GPS page shows read-only position fields. Callers push readings in through
 * ShowReading, ShowBands, ShowProviders and ShowPosition, and read the user's pick back by row
 * once ProviderChosen or BandChosen fires.
 */
#include "app/pages/GsmGpsPages.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

#include "ui/QtText.h"

namespace zel {

namespace {

// Read-only, so the user can select and copy the text but cannot change it.
QLineEdit* ReadOnlyField(QWidget* parent, const char* name, int width) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setMinimumWidth(width);
    return field;
}

// The bar runs from 0 to 100 and shows no percentage text; PaintBar sets its colour later.
QProgressBar* SignalBar(QWidget* parent, const char* name) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setMinimumWidth(240);
    return bar;
}

// Only one entry can be selected, so the first selected item that SelectedRow reads is the only
// one.
QListWidget* ChoiceList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumHeight(110);
    return list;
}

// The row of the selected entry; -1 without a selection.
int SelectedRow(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front());
}

void PaintBar(QProgressBar& bar, const Bar& shown) {
    bar.setValue(static_cast<int>(shown.Position));
    // Red and Yellow map to their own colours; any other BarColour paints green.
    const char* colour = shown.Colour == BarColour::Red      ? "#ff0000"
                         : shown.Colour == BarColour::Yellow ? "#ffff00"
                                                             : "#00ff00";
    // The whole style sheet is set again on every call, so the chunk colour follows the latest
    // Bar. The border and white background give the bar a frame once a style sheet replaces its
    // native look.
    bar.setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #808080; background: "
                                     "white; } QProgressBar::chunk { background-color: %1; }")
                          .arg(QLatin1String(colour)));
    // Stores the chosen colour on the widget as the dynamic property barColour, readable through
    // property().
    bar.setProperty("barColour", QLatin1String(colour));
}

}  // namespace

GsmPage::GsmPage(QWidget* parent) : Page(PageId::GSMPage, parent) {
    GSMSignalFreqProviderBTN =
        MakeButton("GSMSignalFreqProviderBTN", "SIGNAL_FREQUENCY_PROVIDER_BTN");
    GSMTestSMSBTN = MakeButton("GSMTestSMSBTN", "TEST_SMS_BTN");
    GSMTestAPNLoginBTN = MakeButton("GSMTestAPNLoginBTN", "APN_LOGIN_BTN");
    GSMTestEmailBTN = MakeButton("GSMTestEmailBTN", "TEST_EMAIL_BTN");
    GSMTestFTPBTN = MakeButton("GSMTestFTPBTN", "TEST_FTP_BTN");
    GSMTestTCPBTN = MakeButton("GSMTestTCPBTN", "TEST_TCP_BTN");
    GSMTestNTPBTN = MakeButton("GSMTestNTPBTN", "TEST_NTP_BTN");
    GSMInfoCancelBTN = MakeCancelButton();
    MainMenuGSMInfoBTN = MakeButton("MainMenuGSMInfoBTN", kMainMenuKey);
    LayOutMenu({GSMSignalFreqProviderBTN, GSMTestSMSBTN, GSMTestAPNLoginBTN, GSMTestEmailBTN,
                GSMTestFTPBTN, GSMTestTCPBTN, GSMTestNTPBTN},
               {MainMenuGSMInfoBTN, GSMInfoCancelBTN});
    // Pairs each button with the signal its click raises; the cancel button is not in this table.
    const std::pair<QPushButton*, void (GsmPage::*)()> intents[] = {
        {GSMSignalFreqProviderBTN, &GsmPage::SignalPageRequested},
        {GSMTestSMSBTN, &GsmPage::SmsTestRequested},
        {GSMTestAPNLoginBTN, &GsmPage::ApnLoginTestRequested},
        {GSMTestEmailBTN, &GsmPage::EmailTestRequested},
        {GSMTestFTPBTN, &GsmPage::FtpTestRequested},
        {GSMTestTCPBTN, &GsmPage::TcpTestRequested},
        {GSMTestNTPBTN, &GsmPage::NtpTestRequested},
        {MainMenuGSMInfoBTN, &GsmPage::MainMenuRequested},
    };
    // Connecting clicked straight to a signal relays each click to the page's own signal; the
    // clicked bool is dropped because the signals take no arguments.
    for (const auto& [button, intent] : intents)
        connect(button, &QPushButton::clicked, this, intent);
}

void GsmPage::OfferTcpNtpTests(bool offered) {
    // These buttons are disabled rather than hidden, so the menu keeps its layout when the tests
    // are not offered.
    GSMTestTCPBTN->setEnabled(offered);
    GSMTestNTPBTN->setEnabled(offered);
}

SignalStrengthPage::SignalStrengthPage(QWidget* parent) : Page(PageId::signalStrengthPage, parent) {
    SignalStrengthLBL = MakeLabel("SignalStrengthLBL", "SIGNAL_STRENGTH");
    SignalStrengthBAR = SignalBar(this, "SignalStrengthBAR");
    SignalQualityLBL = MakeLabel("SignalQualityLBL", "SIGNAL_QUALITY");
    SignalQualityBAR = SignalBar(this, "SignalQualityBAR");
    SignalProviderLBL = MakeLabel("SignalProviderLBL", "SIGNAL_PROVIDER");
    SignalProviderTXT = ReadOnlyField(this, "SignalProviderTXT", 240);
    ProviderSelectionLBL = MakeLabel("ProviderSelectionLBL", "PROVIDER_SELECTION");
    AvailableProvidersLB = ChoiceList(this, "AvailableProvidersLB");
    SelectProviderBTN = MakeButton("SelectProviderBTN", "SELECT_PROVIDER_BTN");
    FreqBandLBL = MakeLabel("FreqBandLBL", "FREQUENCY_BAND");
    FreqBandTXT = ReadOnlyField(this, "FreqBandTXT", 240);
    FreqBandSelectionLBL = MakeLabel("FreqBandSelectionLBL", "FREQUENCY_BAND_SELECTION");
    AvailableFreqBandsLB = ChoiceList(this, "AvailableFreqBandsLB");
    SelectFreqBandBTN = MakeButton("SelectFreqBandBTN", "SELECT_FREQ_BAND_BTN");
    SignalStrengthCancelBTN = MakeCancelButton();
    MainMenuSignalStrengthBTN = MakeButton("MainMenuSignalStrengthBTN", kMainMenuKey);

    // The grid has three columns: label, value or list, and the list's select button. Column 1
    // takes the extra width, and on the list rows the label and the button align to the top.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->addWidget(SignalStrengthLBL, 0, 0);
    grid->addWidget(SignalStrengthBAR, 0, 1);
    grid->addWidget(SignalQualityLBL, 1, 0);
    grid->addWidget(SignalQualityBAR, 1, 1);
    grid->addWidget(SignalProviderLBL, 2, 0);
    grid->addWidget(SignalProviderTXT, 2, 1);
    grid->addWidget(FreqBandLBL, 3, 0);
    grid->addWidget(FreqBandTXT, 3, 1);
    grid->addWidget(ProviderSelectionLBL, 4, 0, Qt::AlignTop);
    grid->addWidget(AvailableProvidersLB, 4, 1);
    grid->addWidget(SelectProviderBTN, 4, 2, Qt::AlignTop);
    grid->addWidget(FreqBandSelectionLBL, 5, 0, Qt::AlignTop);
    grid->addWidget(AvailableFreqBandsLB, 5, 1);
    grid->addWidget(SelectFreqBandBTN, 5, 2, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 20, 16, 16);
    page->addLayout(grid, 1);
    page->addLayout(BottomRow({MainMenuSignalStrengthBTN, SignalStrengthCancelBTN}));
    // Tab moves only through the lists and buttons; the bars and the read-only fields are left
    // out.
    ChainTabOrder({AvailableProvidersLB, SelectProviderBTN, AvailableFreqBandsLB, SelectFreqBandBTN,
                   MainMenuSignalStrengthBTN, SignalStrengthCancelBTN});
    connect(SelectProviderBTN, &QPushButton::clicked, this, &SignalStrengthPage::ProviderChosen);
    // The select button and activating an entry raise the same signal, which carries no row; the
    // receiver asks SelectedProviderRow for it.
    connect(AvailableProvidersLB, &QListWidget::itemActivated, this,
            &SignalStrengthPage::ProviderChosen);
    connect(SelectFreqBandBTN, &QPushButton::clicked, this, &SignalStrengthPage::BandChosen);
    connect(AvailableFreqBandsLB, &QListWidget::itemActivated, this,
            &SignalStrengthPage::BandChosen);
    connect(MainMenuSignalStrengthBTN, &QPushButton::clicked, this,
            &SignalStrengthPage::MainMenuRequested);
}

void SignalStrengthPage::ClearAll() {
    // Only the values return to 0; each bar keeps the colour of its last PaintBar.
    SignalStrengthBAR->setValue(0);
    SignalQualityBAR->setValue(0);
    SignalProviderTXT->clear();
    FreqBandTXT->clear();
    AvailableProvidersLB->clear();
    AvailableFreqBandsLB->clear();
}

void SignalStrengthPage::ShowBars(const Bar& signal, const Bar& quality) {
    PaintBar(*SignalStrengthBAR, signal);
    PaintBar(*SignalQualityBAR, quality);
}

void SignalStrengthPage::ShowReading(const GsmReading& reading) {
    ShowBars(reading.Signal, reading.Quality);
    SignalProviderTXT->setText(Q(reading.Operator));
    FreqBandTXT->setText(Q(reading.Band));
}

int SignalStrengthPage::SelectedProviderRow() const { return SelectedRow(*AvailableProvidersLB); }

int SignalStrengthPage::SelectedBandRow() const { return SelectedRow(*AvailableFreqBandsLB); }

void SignalStrengthPage::ShowBands(const std::vector<BandEntry>& bands, int selected) {
    // Keeps the list's own signals silent while it is emptied, refilled and given its current row.
    const QSignalBlocker quiet(AvailableFreqBandsLB);
    AvailableFreqBandsLB->clear();
    for (const BandEntry& band : bands) {
        auto* item = new QListWidgetItem(Q(band.Name), AvailableFreqBandsLB);
        // Qt::UserRole holds the band number next to the shown name.
        item->setData(Qt::UserRole, band.Band);
    }
    // In single-selection mode, setCurrentRow also selects the row, so SelectedBandRow reports it
    // afterwards; -1 leaves nothing current or selected.
    AvailableFreqBandsLB->setCurrentRow(selected);
}

void SignalStrengthPage::ShowProviders(const std::vector<ProviderEntry>& providers, int selected) {
    const QSignalBlocker quiet(AvailableProvidersLB);
    AvailableProvidersLB->clear();
    for (const ProviderEntry& provider : providers) {
        auto* item = new QListWidgetItem(Q(provider.Name), AvailableProvidersLB);
        item->setData(Qt::UserRole, provider.Number);
    }
    // Works the same way as for the bands: the row made current is also selected, and -1 clears
    // both.
    AvailableProvidersLB->setCurrentRow(selected);
}

GpsInfoPage::GpsInfoPage(QWidget* parent) : Page(PageId::gpsinfoPage, parent) {
    LatitudeLBL = MakeLabel("LatitudeLBL", "LATITUDE");
    LatitudePos = ReadOnlyField(this, "LatitudePos", 160);
    LongitudeLBL = MakeLabel("LongitudeLBL", "LONGITUDE");
    LongitudePos = ReadOnlyField(this, "LongitudePos", 160);
    SatellitesLBL = MakeLabel("SatellitesLBL", "SATELLITES");
    SatelliteCount = ReadOnlyField(this, "SatelliteCount", 60);
    GPSInfoCancelBTN = MakeCancelButton();
    MainMenuGPSInfoBTN = MakeButton("MainMenuGPSInfoBTN", kMainMenuKey);
    QFormLayout* form = FieldForm();
    form->addRow(LatitudeLBL, LatitudePos);
    form->addRow(LongitudeLBL, LongitudePos);
    form->addRow(SatellitesLBL, SatelliteCount);
    LayOutFields(form, {MainMenuGPSInfoBTN, GPSInfoCancelBTN});
    // The read-only fields are in the tab order, so the keyboard can reach their text.
    ChainTabOrder(
        {LatitudePos, LongitudePos, SatelliteCount, MainMenuGPSInfoBTN, GPSInfoCancelBTN});
    connect(MainMenuGPSInfoBTN, &QPushButton::clicked, this, &GpsInfoPage::MainMenuRequested);
}

void GpsInfoPage::Clear() {
    LatitudePos->clear();
    LongitudePos->clear();
}

void GpsInfoPage::ShowPosition(const std::string& latitude, const std::string& longitude,
                               const std::string& satellites) {
    // Q converts each std::string to QString; the text is shown as given, with no formatting.
    LatitudePos->setText(Q(latitude));
    LongitudePos->setText(Q(longitude));
    SatelliteCount->setText(Q(satellites));
}

}  // namespace zel
