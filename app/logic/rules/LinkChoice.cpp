/*
 * Rules used by the link-choice pages: splitting a station address into link kind, host and
 * number; checking TCP addresses; choosing the baud rate; finding which operations a family cannot
 * serve; and deciding where a cancel leads. kOperationTraits links operation modes to FamilyTraits
 * members, which FamilyRefused reads through member pointers. kStarts holds one start record per
 * operation, found by OperationStartOf.
 */
#include "app/logic/rules/LinkChoice.h"

#include <array>
#include <charconv>

#include "model/FamilyTraits.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

namespace {

// What a family must offer for an operation to serve it.
struct OperationTrait {
    int Mode;
    // A pointer to the bool member that the family must have set.
    bool FamilyTraits::*Trait;
};

// The operations some families cannot serve; modes not listed serve every family.
constexpr std::array<OperationTrait, 6> kOperationTraits = {{
    {omDownloadData, &FamilyTraits::LoggedData},
    {omActualValues, &FamilyTraits::ActualValues},
    {omFirmwareUpgrade, &FamilyTraits::FirmwareUpgrade},
    {omGsmInfo, &FamilyTraits::GsmInformation},
    {omGpsInfo, &FamilyTraits::GpsInformation},
    {omSDCard, &FamilyTraits::SdCardFilling},
}};

// OperationStartOf searches these records by Mode; modes not listed give null.
constexpr std::array<OperationStart, 8> kStarts = {{
    {omDownloadData, "DOWNLOAD_DATA", true, true, FirstLinkPage::LinkKind},
    {omActualValues, "READ_ACTUAL_VALUES", true, true, FirstLinkPage::LinkKind},
    {omReadConfiguration, "", false, true, FirstLinkPage::LinkKind},
    {omTerminal, "TERMINAL_WINDOW_BTN", true, true, FirstLinkPage::LinkKind},
    {omFirmwareUpgrade, "UPGRADE_FIRMWARE_BTN", true, true, FirstLinkPage::LinkKind},
    // GSM information is offered over the direct cable only.
    {omGsmInfo, "GSM_INFO_BTN", true, true, FirstLinkPage::DirectPort},
    {omGpsInfo, "GPS_INFO_BTN", true, true, FirstLinkPage::LinkKind},
    {omSDCard, "SD_CARD_BTN", true, true, FirstLinkPage::LinkKind},
}};

bool ParseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be read: "12a" fails because ptr stops early, and an empty text is
    // refused.
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

}  // namespace

StationLink StationLinkOf(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) return {lkModem, {}, std::string(address)};
    return {lkTcpIp, std::string(address.substr(0, colon)), std::string(address.substr(colon + 1))};
}

bool UsableTcpAddress(std::string_view host, std::string_view port) {
    if (host.empty()) return false;
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters and DEL make the host unusable.
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    for (const char c : port) {
        // Digits only, so a sign or spaces are refused before parsing.
        if (c < '0' || c > '9') return false;
    }
    int number = 0;
    // The five-digit limit keeps the value in int range; "0" and "70000" are refused, "502" is
    // accepted.
    return port.size() <= 5 && ParseInt(port, number) && number >= 1 && number <= 65535;
}

int BaudRateOf(bool comboShown, int chosenIndex, std::string_view chosenText) {
    int rate = 0;
    // A hidden list, no choice (index below 0) or text that is not a number falls back to
    // DefaultBaudRate.
    if (!comboShown || chosenIndex < 0 || !ParseInt(chosenText, rate)) return DefaultBaudRate;
    return rate;
}

bool FamilyKnown(int protocol) { return FamilyTraitsOf(protocol) != nullptr; }

bool RunsAtOnce(int linkKind, bool familyFixedByStation) {
    // Only TCP/IP with a family fixed by the station starts at once.
    return linkKind == lkTcpIp && familyFixedByStation;
}

bool FamilyRefused(int operationMode, int family) {
    // A number that names no family is left to the connect's own refusal.
    const FamilyTraits* traits = FamilyTraitsOf(family);
    if (traits == nullptr) return false;
    for (const OperationTrait& operation : kOperationTraits)
        if (operation.Mode == operationMode) return !(traits->*operation.Trait);
    return false;
}

BackStep LinkKindCancel(int operationMode) {
    switch (operationMode) {
        case omNewSubStation:
        case omReadConfiguration:
            return {PageId::loadPage, "", false};
        case omDownloadData:
        case omActualValues:
            return {PageId::mainPage, "MAIN_MENU", false};
        case omWriteConfiguration:
            return {PageId::savePage, "", false};
        case omSensorParameters:
            return {PageId::sensorsPage, "CONFIGURE_SUBSTATION", false};
        // Any mode not listed above, for example the terminal, goes back to the maintenance
        // settings page.
        default:
            return {PageId::settingsPage, "MAINTENANCE", false};
    }
}

BackStep PortCancel(int operationMode, int linkKind) {
    // A write keeps the name of the configuration it writes.
    const bool clear = operationMode != omWriteConfiguration;
    // Every mode except a write clears the configuration name, including a new substation.
    if (operationMode == omNewSubStation) return {PageId::loadPage, "", clear};
    // GSM information came straight to the port page.
    if (operationMode == omGsmInfo) return {PageId::settingsPage, "MAINTENANCE", clear};
    // A direct cable link goes back to the modem selection page; any other link kind goes back to
    // the station selection page.
    if (linkKind == lkDirectCom) return {PageId::selectModemPage, "", clear};
    return {PageId::selectStationPage, "", clear};
}

const OperationStart* OperationStartOf(int operationMode) {
    for (const OperationStart& start : kStarts) {
        if (start.Mode == operationMode) return &start;
    }
    return nullptr;
}

}  // namespace zel
