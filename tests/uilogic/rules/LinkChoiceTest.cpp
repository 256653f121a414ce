/*
 * Checks the pure rules behind choosing a station link: splitting an address into a TCP or modem
 * link, accepting a host and port, reading a baud rate from a combo, which families each operation
 * refuses, and where cancel leads back to. Each test feeds a table of rows to one free function in
 * zel. SCOPED_TRACE or a streamed message names the row that failed, since every row shares the
 * same EXPECTs. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "app/logic/rules/LinkChoice.h"
#include "model/FamilyTraits.h"
#include "ui/logic/MainGlobals.h"

namespace {

using zel::PageId;

// An address with a colon becomes a TCP link, split at its first colon into target and number;
// either side may be empty. An address without a colon is a modem number with an empty target, and
// that includes the empty string.
TEST(StationLinkOf, AddressesWithAndWithoutAColon) {
    struct Case {
        const char* address;
        int kind;
        const char* target;
        const char* number;
    };
    const Case cases[] = {
        {"192.168.1.7:4001", lkTcpIp, "192.168.1.7", "4001"},
        {"host:80:90", lkTcpIp, "host", "80:90"},  // split at the first ':'
        {":502", lkTcpIp, "", "502"},
        {"host:", lkTcpIp, "host", ""},
        {"0049 30 1234", lkModem, "", "0049 30 1234"},
        {"", lkModem, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const zel::StationLink link = zel::StationLinkOf(c.address);
        EXPECT_EQ(link.Kind, c.kind);
        EXPECT_EQ(link.Target, c.target);
        EXPECT_EQ(link.Number, c.number);
    }
    // Nothing is remembered between choices: a modem number after a TCP station is a modem.
    EXPECT_EQ(zel::StationLinkOf("10.0.0.1:23").Kind, lkTcpIp);
    EXPECT_EQ(zel::StationLinkOf("5551234").Kind, lkModem);
}

// A port passes only as plain decimal digits worth 1 to 65535. A sign, a space, a letter or a
// second colon refuses it. The eleven-digit row also exceeds a 32-bit int, so it catches a
// conversion that wraps around into range. The host must be non-empty and free of control
// characters such as newline and DEL.
TEST(UsableTcpAddress, PortInRangeAndHostWithoutControlCharacters) {
    EXPECT_TRUE(zel::UsableTcpAddress("127.0.0.1", "1"));
    EXPECT_TRUE(zel::UsableTcpAddress("station.example", "65535"));
    for (const char* port : {"0", "65536", "", "80:90", "+80", " 80", "8o", "99999999999"}) {
        EXPECT_FALSE(zel::UsableTcpAddress("host", port)) << port;
    }
    EXPECT_FALSE(zel::UsableTcpAddress("", "80"));
    EXPECT_FALSE(zel::UsableTcpAddress(std::string("ho\nst"), "80"));
    EXPECT_FALSE(zel::UsableTcpAddress(std::string("ho\x7fst"), "80"));
}

// BaudRateOf uses the entry text as the rate only when the combo is shown, an index is chosen and
// the whole text is a number. Every other row falls back to 19200. For example, index 2 with
// "9600" gives 9600, while "9600 baud" gives 19200 because of its trailing text. Index 0 gets no
// special treatment.
TEST(BaudRateOf, EveryEntryIsItsRateNothingChosenOrNoNumberGive19200) {
    struct Case {
        bool shown;
        int index;
        const char* text;
        int rate;
    };
    const Case cases[] = {
        {true, 0, "300", 300},      // the first entry is a rate like the others
        {true, 0, "slow", 19200},   // ... unless it is no number
        {true, -1, "", 19200},      // nothing chosen
        {false, 3, "9600", 19200},  // combo hidden
        {true, 2, "9600", 9600},   {true, 4, "115200", 115200},
        {true, 1, "fast", 19200},  {true, 1, "9600 baud", 19200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << ' ' << c.index << ' ' << c.text);
        EXPECT_EQ(zel::BaudRateOf(c.shown, c.index, c.text), c.rate);
    }
}

// For each mode the loop joins the refused families among 1 to 4 into a digit string. So "23"
// means families 2 and 3 are refused, and "" means all four are served. Mode 11 matches no
// operation and refuses nothing.
TEST(FamilyRefused, EachOperationRefusesItsFamilies) {
    struct Case {
        int mode;
        const char* refused;  // the families refused among 1 to 4
    };
    const Case cases[] = {
        {omNewSubStation, ""},     {omDownloadData, "3"},      {omActualValues, "3"},
        {omReadConfiguration, ""}, {omWriteConfiguration, ""}, {omTerminal, ""},
        {omFirmwareUpgrade, "23"}, {omGsmInfo, "23"},          {omGpsInfo, "23"},
        {omSDCard, "23"},          {omSensorParameters, ""},   {11, ""},
    };
    for (const Case& c : cases) {
        std::string refused;
        for (int family = 1; family <= 4; ++family) {
            if (zel::FamilyRefused(c.mode, family)) refused += std::to_string(family);
        }
        EXPECT_EQ(refused, c.refused) << "mode " << c.mode;
    }
}

// The refusals are what the families offer: each operation needs one trait of a family (none
// for an operation every family serves), and a number that names no family is left alone.
TEST(FamilyRefused, EveryFamilyAndOperationAgreesWithTheTraits) {
    struct Case {
        int mode;
        // A pointer to the bool trait a family must have for this mode; nullptr marks an operation
        // that no family is refused.
        bool zel::FamilyTraits::*needs;
    };
    const Case cases[] = {
        {omDownloadData, &zel::FamilyTraits::LoggedData},
        {omActualValues, &zel::FamilyTraits::ActualValues},
        {omFirmwareUpgrade, &zel::FamilyTraits::FirmwareUpgrade},
        {omGsmInfo, &zel::FamilyTraits::GsmInformation},
        {omGpsInfo, &zel::FamilyTraits::GpsInformation},
        {omSDCard, &zel::FamilyTraits::SdCardFilling},
        {omNewSubStation, nullptr},
        {omReadConfiguration, nullptr},
        {omWriteConfiguration, nullptr},
        {omTerminal, nullptr},
        {omSensorParameters, nullptr},
    };
    for (const Case& c : cases) {
        for (const zel::FamilyTraits& family : zel::AllFamilyTraits()) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " family " << family.Name);
            // A family is offered the mode when no trait is needed or its trait is set.
            // FamilyRefused must give exactly the opposite for every family listed in
            // AllFamilyTraits.
            const bool offered = c.needs == nullptr || family.*c.needs;
            EXPECT_EQ(zel::FamilyRefused(c.mode, family.Family), !offered);
        }
        // kNoFamily and 5 name no family, so whatever the mode they must not be refused.
        for (const int unknown : {zel::kNoFamily, 5})
            EXPECT_FALSE(zel::FamilyRefused(c.mode, unknown));
    }
}

// FamilyKnown is checked at both edges of 1 to 4. In the rows tested, RunsAtOnce is true for a TCP
// link with its flag set. A modem link with the flag set stays false.
TEST(FamilyKnown, OneToFourAndRunsAtOnceOnlyForTcp) {
    EXPECT_FALSE(zel::FamilyKnown(0));
    EXPECT_TRUE(zel::FamilyKnown(1));
    EXPECT_TRUE(zel::FamilyKnown(4));
    EXPECT_FALSE(zel::FamilyKnown(5));
    EXPECT_TRUE(zel::RunsAtOnce(lkTcpIp, true));
    EXPECT_FALSE(zel::RunsAtOnce(lkTcpIp, false));
    EXPECT_FALSE(zel::RunsAtOnce(lkModem, true));
}

// Cancelling the link-kind choice returns to a page chosen by the operation alone. Some operations
// also restore a menu caption key, and none clears the station caption.
TEST(LinkKindCancel, BackByOperation) {
    struct Case {
        int mode;
        PageId page;
        const char* caption;
    };
    const Case cases[] = {
        {omNewSubStation, PageId::loadPage, ""},
        {omReadConfiguration, PageId::loadPage, ""},
        {omDownloadData, PageId::mainPage, "MAIN_MENU"},
        {omActualValues, PageId::mainPage, "MAIN_MENU"},
        {omWriteConfiguration, PageId::savePage, ""},
        {omTerminal, PageId::settingsPage, "MAINTENANCE"},
        {omFirmwareUpgrade, PageId::settingsPage, "MAINTENANCE"},
        {omGsmInfo, PageId::settingsPage, "MAINTENANCE"},
        {omGpsInfo, PageId::settingsPage, "MAINTENANCE"},
        {omSDCard, PageId::settingsPage, "MAINTENANCE"},
        {omSensorParameters, PageId::sensorsPage, "CONFIGURE_SUBSTATION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const zel::BackStep step = zel::LinkKindCancel(c.mode);
        EXPECT_EQ(step.Page, c.page);
        EXPECT_EQ(step.MenuCaptionKey, c.caption);
        EXPECT_FALSE(step.ClearStationCaption);
    }
}

// Here the page also depends on the link kind. For a configuration read, a direct COM link goes
// back to modem selection, while a modem link goes back to station selection. Every row clears the
// station caption except the writes, which keep their configuration's name.
TEST(PortCancel, BackByOperationAndLinkKind) {
    struct Case {
        int mode;
        int kind;
        PageId page;
        const char* caption;
        bool clear;
    };
    const Case cases[] = {
        {omNewSubStation, lkDirectCom, PageId::loadPage, "", true},
        {omGsmInfo, lkDirectCom, PageId::settingsPage, "MAINTENANCE", true},
        {omReadConfiguration, lkDirectCom, PageId::selectModemPage, "", true},
        {omReadConfiguration, lkModem, PageId::selectStationPage, "", true},
        {omDownloadData, lkTcpIp, PageId::selectStationPage, "", true},
        // A write keeps the name of its configuration.
        {omWriteConfiguration, lkDirectCom, PageId::selectModemPage, "", false},
        {omWriteConfiguration, lkTcpIp, PageId::selectStationPage, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << '/' << c.kind);
        const zel::BackStep step = zel::PortCancel(c.mode, c.kind);
        EXPECT_EQ(step.Page, c.page);
        EXPECT_EQ(step.MenuCaptionKey, c.caption);
        EXPECT_EQ(step.ClearStationCaption, c.clear);
    }
}

// OperationStartOf returns nullptr for new substation, write configuration, sensor parameters and
// the unknown mode 11, so a caller must check before dereferencing. GSM info starts on the direct
// port page, while GPS info starts on the link kind page.
TEST(OperationStartOf, ButtonsOfTheOperations) {
    const zel::OperationStart* download = zel::OperationStartOf(omDownloadData);
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->MenuCaptionKey, "DOWNLOAD_DATA");
    EXPECT_TRUE(download->HideDeleteSubstation);
    const zel::OperationStart* read = zel::OperationStartOf(omReadConfiguration);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->MenuCaptionKey, "");
    EXPECT_FALSE(read->HideDeleteSubstation);
    EXPECT_TRUE(read->ClearDeviceType);
    EXPECT_EQ(zel::OperationStartOf(omGsmInfo)->First, zel::FirstLinkPage::DirectPort);
    EXPECT_EQ(zel::OperationStartOf(omGpsInfo)->First, zel::FirstLinkPage::LinkKind);
    for (int mode : std::initializer_list<int>{omNewSubStation, omWriteConfiguration,
                                               omSensorParameters, 11}) {
        EXPECT_EQ(zel::OperationStartOf(mode), nullptr) << mode;
    }
}

}  // namespace
