// Choosing the link of a device operation without a window: the controller against a view that
// writes down what the link pages are told and answers with the choices of a script. Each link
// kind, the remembered substations, the family chosen again, the dispatcher and the ways back.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/logic/rules/LinkChoice.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSettings.h"
#include "model/ZelSettingsXml.h"
#include "model/ZelSubStation.h"
#include "model/ZelSubStations.h"
#include "platform/MessageText.h"
#include "tests/uisupport/MainGlobalsGuard.h"
#include "ui/logic/MainGlobals.h"

namespace zel::test {
namespace {

using Log = std::vector<std::string>;

// Writes each call of the link pages as one line in Calls and answers the flow's questions from
// the public fields Port, StationRow and NewNumber. A test sets these fields before it presses a
// button.
class ScriptedLinkChoiceView final : public LinkChoiceView {
public:
    // Logs the page by the name InfoOf gives it, such as "page selectPortPage", which is what the
    // expected logs compare.
    void ShowPage(PageId page) override { Note("page " + std::string(InfoOf(page).Name)); }
    void SetMenuCaption(std::string_view key) override { Note("menu " + std::string(key)); }
    void SetStationCaption(const std::string& name) override { Note("station " + name); }
    void Inform(const std::string& text) override { Note("inform " + text); }
    void Warn(const std::string& text) override { Note("warn " + text); }
    void ShowError(const std::string& text) override { Note("error " + text); }

    void OfferSerialPorts(const std::string& remembered) override {
        Note("serial ports " + remembered);
    }
    void OfferModems(const std::string& remembered) override { Note("modems " + remembered); }
    void ClearPorts() override { Note("clear ports"); }
    void HidePorts() override { Note("hide ports"); }
    void ShowBaudRate(bool shown) override { Note(shown ? "baud rate" : "no baud rate"); }
    void ShowFamilyChoice(bool shown) override { Note(shown ? "family" : "no family"); }
    void SelectBaudRate(std::string_view text) override { Note("select " + std::string(text)); }
    PortChoice PortPageChoice() const override { return Port; }

    // Formats the rows as "stations Key=Value ..." followed by the current row, where -1 means no
    // row is current.
    void ShowStations(std::vector<KeyValueRow> rows, int current) override {
        std::string shown = "stations";
        for (const KeyValueRow& row : rows) shown += " " + row.Key + "=" + row.Value;
        Note(shown + " current " + std::to_string(current));
    }
    int CurrentStationRow() const override { return StationRow; }
    void SetNumberOfRow(int row, const std::string& number) override {
        Note("number " + std::to_string(row) + " " + number);
    }
    void OfferEditNumber() override { Note("offer number"); }
    void OfferDelete(bool offered) override { Note(offered ? "offer delete" : "no delete"); }
    // An entered number is written into the entry and true is returned. When NewNumber is empty,
    // the dialog counts as cancelled and the entry is left unchanged.
    bool EditRemoteNumber(TZelSubStation& entry) override {
        Note("number dialog");
        if (!NewNumber) return false;
        entry.PortNbr = *NewNumber;
        return true;
    }

    Log Calls;
    // What the port page holds.
    PortChoice Port;
    int StationRow = -1;
    // What the user enters in the number dialog; none: cancelled.
    std::optional<std::string> NewNumber;

private:
    void Note(std::string call) { Calls.push_back(std::move(call)); }
};

class LinkChoiceFlowTest : public ::testing::Test {
protected:
    // Points the global SettingsXml at the fixture's settings and clears CurrentSubStation, so no
    // entry from a run before is still current. The remembered COM port and modem show up in the
    // "serial ports" and "modems" lines.
    void SetUp() override {
        SettingsXml = &settings;
        CurrentSubStation = nullptr;
        settings.Settings = std::make_unique<TZelSettings>();
        settings.Settings->ComPort = "/dev/ttyS1";
        settings.Settings->Modem = "Office modem";
        // Installs a recording branch for every mode from 0 to omSensorParameters. Each branch
        // notes the mode it was given, the global OperationMode at that moment, and the link the
        // flow chose.
        for (int mode = 0; mode <= omSensorParameters; ++mode) {
            flow.SetOperationBranch(mode, [this, mode] {
                ran.push_back({mode, OperationMode, LinkChoiceFlow::CurrentLink()});
            });
        }
    }

    // Creates the substation list on first use and gives the entries ids 1, 2, ... in order.
    // Protocol holds the entry's family.
    TZelSubStation& Remember(const std::string& name, const std::string& number, int family) {
        if (!settings.Substations) settings.Substations = std::make_unique<TZelSubStations>();
        auto entry = std::make_unique<TZelSubStation>();
        entry->Id = std::to_string(++lastId_);
        entry->Name = name;
        entry->PortNbr = number;
        entry->Protocol = family;
        return *settings.Substations->Add(std::move(entry));
    }
    // The port page as it shows after the link pages: what it asks for, nothing chosen.
    static PortChoice Asking(bool family, bool port, bool baudRate) {
        PortChoice choice;
        choice.AsksFamily = family;
        choice.AsksPort = port;
        choice.AsksBaudRate = baudRate;
        return choice;
    }

    struct Run {
        int Branch;
        int Mode;  // OperationMode while the branch ran
        ChosenLink Link;
    };

    MainGlobalsGuard globals;
    TZelSettingsXml settings;
    // The window's document, device mask and catalogue, as the flow is given them.
    DocumentSlot slot = std::make_unique<TZelConfigXml>();
    TZelConfigXml& document = *slot;
    // The flow holds a reference to this pointer, so when a test points it at a loaded mask the
    // flow sees the mask, and when the flow clears it the test sees nullptr.
    TZelDeviceMask* mask = nullptr;
    std::unique_ptr<TZelProgramXml> catalogue;
    ScriptedLinkChoiceView view;
    // Declared after the view, slot, mask and catalogue so that the references it takes are bound
    // to members that already exist.
    LinkChoiceFlow flow{view, {slot, mask, catalogue}};
    std::vector<Run> ran;

private:
    int lastId_ = 0;
};

// ---- Each link kind ----

TEST_F(LinkChoiceFlowTest, TheDirectCableAsksPortBaudRateAndFamily) {
    TZelDeviceMask loaded;
    mask = &loaded;
    flow.ChooseLinkFor(omDownloadData);
    // A device operation forgets the loaded configuration's type: the family is asked.
    EXPECT_EQ(mask, nullptr);
    EXPECT_EQ(OperationMode, omDownloadData);
    EXPECT_EQ(view.Calls, (Log{"menu DOWNLOAD_DATA", "no delete", "page selectModemPage"}));
    view.Calls.clear();
    // The direct cable shows the baud rate, offers the serial ports with the remembered
    // "/dev/ttyS1", asks for the family, then shows the port page.
    flow.UseDirectCommunicationBTNClick();
    EXPECT_EQ(view.Calls,
              (Log{"baud rate", "serial ports /dev/ttyS1", "family", "page selectPortPage"}));
    // The port page's answers: family 4, port "/dev/ttyUSB0", and the third baud rate entry, whose
    // text "9600" becomes the link's BaudRate.
    view.Port = Asking(true, true, true);
    view.Port.Family = 4;
    view.Port.Port = "/dev/ttyUSB0";
    view.Port.BaudRateIndex = 2;
    view.Port.BaudRateText = "9600";
    flow.SelectPortOKBTNClick();
    ASSERT_EQ(ran.size(), 1U);
    EXPECT_EQ(ran[0].Branch, omDownloadData);
    EXPECT_EQ(ran[0].Link.Kind, lkDirectCom);
    EXPECT_EQ(ran[0].Link.Target, "/dev/ttyUSB0");
    EXPECT_EQ(ran[0].Link.BaudRate, 9600);
    // The choices are remembered for the next time.
    EXPECT_EQ(settings.Settings->ComPort, "/dev/ttyUSB0");
    EXPECT_EQ(settings.Settings->Protocol, 4);
    EXPECT_EQ(document.DeviceFamily, 4);
}

TEST_F(LinkChoiceFlowTest, AnOkWithSomethingUnchosenRunsNothingAndSaysWhatIsMissing) {
    struct Case {
        const char* what;
        int kind;
        int family;
        std::optional<std::string> port;
        std::string said;
    };
    const Case cases[] = {
        {"no family", lkDirectCom, kNoFamily, "/dev/ttyUSB0", Text("FAMILY_NOT_CHOSEN")},
        {"no serial port", lkDirectCom, 1, std::nullopt, Text("COM_PORT_NOT_CHOSEN")},
        {"no modem", lkModem, 1, std::nullopt, Text("MODEM_NOT_CHOSEN")},
        {"neither", lkDirectCom, kNoFamily, std::nullopt,
         Text("FAMILY_NOT_CHOSEN") + "\n" + Text("COM_PORT_NOT_CHOSEN")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flow.ChooseLinkFor(omReadConfiguration);
        // Sets the link kind directly, because it decides which message a missing port gives:
        // COM_PORT_NOT_CHOSEN for the cable, MODEM_NOT_CHOSEN for a modem.
        LinkKind = c.kind;
        view.Port = Asking(true, true, true);
        view.Port.Family = c.family;
        view.Port.Port = c.port;
        view.Calls.clear();
        flow.SelectPortOKBTNClick();
        // The page stays: nothing but the box.
        EXPECT_EQ(view.Calls, Log{"inform " + c.said});
        EXPECT_TRUE(ran.empty());
    }
}

TEST_F(LinkChoiceFlowTest, EachRemoteLinkKindFromTheSubstationList) {
    struct Case {
        const char* what;
        const char* address;
        int family;
        Log calls;  // from the substation page's OK on
        bool runsAtOnce;
        int kind;
        const char* target;
        const char* number;
    };
    const Case cases[] = {
        {"modem",
         "0049 30 1234",
         1,
         {"clear ports", "no family", "modems Office modem", "no baud rate", "station North",
          "page selectPortPage"},
         false,
         lkModem,
         "Office modem",
         "0049 30 1234"},
        {"TCP/IP of known family",
         "10.0.0.7:4001",
         2,
         {"clear ports", "no family", "hide ports", "no baud rate", "station North",
          "page selectPortPage"},
         true,
         lkTcpIp,
         "10.0.0.7",
         "4001"},
        {"TCP/IP of no family yet",
         "10.0.0.7:4001",
         0,
         {"clear ports", "family", "hide ports", "no baud rate", "station North",
          "page selectPortPage"},
         false,
         lkTcpIp,
         "10.0.0.7",
         "4001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the list so that the single "North" entry is row 0 in every case.
        settings.Substations.reset();
        CurrentSubStation = nullptr;
        ran.clear();
        Remember("North", c.address, c.family);
        flow.ChooseLinkFor(omReadConfiguration);
        flow.UseRemoteCommunicationBTNClick();
        EXPECT_EQ(LinkKind, lkModem);
        view.Calls.clear();
        view.StationRow = 0;
        // The port page asks for the family only when the entry has none (0), and for a port only
        // for a modem.
        view.Port = Asking(c.family == 0, c.kind == lkModem, false);
        view.Port.Family = 1;
        view.Port.Port = "Office modem";
        flow.SelectStationOKBTNClick();
        EXPECT_EQ(view.Calls, c.calls);
        // Only TCP/IP with a known family runs straight from the station page's OK; the other
        // cases wait for the port page's OK.
        if (!c.runsAtOnce) {
            EXPECT_TRUE(ran.empty());
            flow.SelectPortOKBTNClick();
        }
        ASSERT_EQ(ran.size(), 1U);
        EXPECT_EQ(ran[0].Link.Kind, c.kind);
        EXPECT_EQ(ran[0].Link.Target, c.target);
        EXPECT_EQ(ran[0].Link.Number, c.number);
        // No baud rate is asked on a remote link, so the default one is used.
        EXPECT_EQ(ran[0].Link.BaudRate, DefaultBaudRate);
        EXPECT_EQ(CurrentSubStation, settings.Substations->First());
        view.Calls.clear();
    }
}

// ---- The remembered substations ----

TEST_F(LinkChoiceFlowTest, TheRememberedSubstationTakesTheLoadedConfigurationsNameAndFamily) {
    TZelSubStation& north = Remember("North", "0049 30 1234", 1);
    Remember("South", "10.0.0.9:4001", 2);
    TZelDeviceMask loaded;
    mask = &loaded;
    document.DeviceFamily = 4;
    document.Name = "Dam";
    CurrentSubStation = &north;
    // The list marks North as current (row 0) because CurrentSubStation points at it.
    flow.UseRemoteCommunicationBTNClick();
    EXPECT_EQ(view.Calls, (Log{"stations North=0049 30 1234 South=10.0.0.9:4001 current 0",
                               "offer number", "page selectStationPage"}));
    view.Calls.clear();
    view.StationRow = 0;
    // With a loaded mask, the OK gives the loaded configuration's name "Dam" and family 4 to the
    // chosen entry and to the settings. It then redraws the list, which is why Calls[1] shows Dam.
    flow.SelectStationOKBTNClick();
    EXPECT_EQ(north.Name, "Dam");
    EXPECT_EQ(north.Protocol, 4);
    EXPECT_EQ(settings.Settings->Protocol, 4);
    EXPECT_EQ(view.Calls[1], "stations Dam=0049 30 1234 South=10.0.0.9:4001 current 0");
    EXPECT_EQ(view.Calls.back(), "page selectPortPage");
}

TEST_F(LinkChoiceFlowTest, TheListSaysWhyNothingIsChosen) {
    view.StationRow = -1;
    flow.SelectStationOKBTNClick();
    flow.EditRemoteNumberBTNClick();
    Remember("North", "0049 30 1234", 1);
    flow.SelectStationOKBTNClick();
    // Each station OK starts with "clear ports". An empty list gives SUBSTATION_LIST_EMPTY both
    // for the OK and for the number edit; a list with no row chosen (-1) gives
    // SUBSTATION_NOT_CHOSEN.
    EXPECT_EQ(view.Calls,
              (Log{"clear ports", "inform SUBSTATION_LIST_EMPTY", "inform SUBSTATION_LIST_EMPTY",
                   "clear ports", "inform SUBSTATION_NOT_CHOSEN"}));
    EXPECT_EQ(CurrentSubStation, nullptr);
}

TEST_F(LinkChoiceFlowTest, ASubstationWithoutNumberOpensTheNumberDialogInstead) {
    TZelSubStation& north = Remember("North", "", 1);
    view.StationRow = 0;
    view.NewNumber = "0049 30 1234";
    flow.SelectStationOKBTNClick();
    // The dialog's number is written into row 0 of the list. Nothing runs, because the OK stops at
    // the dialog.
    EXPECT_EQ(view.Calls, (Log{"clear ports", "number dialog", "number 0 0049 30 1234"}));
    EXPECT_EQ(north.PortNbr, "0049 30 1234");
    EXPECT_TRUE(ran.empty());
}

TEST_F(LinkChoiceFlowTest, DeletingAnEntryForgetsTheCurrentOne) {
    Remember("North", "1", 1);
    TZelSubStation& south = Remember("South", "2", 1);
    CurrentSubStation = &south;
    view.StationRow = 1;
    // Deleting row 1, the current South entry, clears CurrentSubStation and redraws the list with
    // "current -1".
    flow.DeleteSubstationBTNClick();
    EXPECT_EQ(CurrentSubStation, nullptr);
    EXPECT_EQ(view.Calls, Log{"stations North=1 current -1"});
}

TEST_F(LinkChoiceFlowTest, ANewSubstationIsReadOverTheCable) {
    Remember("North", "1", 1);
    for (const char* id : {"2", "3"}) {
        // Each press adds an entry named NEW with the next id after the remembered "1", makes it
        // current, and sets the mode and the direct cable.
        flow.ConfigureNewSubstationBTNClick();
        ASSERT_NE(CurrentSubStation, nullptr);
        EXPECT_EQ(CurrentSubStation->Id, id);
        EXPECT_EQ(CurrentSubStation->Name, "NEW");
        EXPECT_EQ(OperationMode, omNewSubStation);
        EXPECT_EQ(LinkKind, lkDirectCom);
    }
    EXPECT_EQ(view.Calls[0], "station NEW");
    EXPECT_EQ(view.Calls.back(), "page selectPortPage");
}

// ---- The family chosen again ----

TEST_F(LinkChoiceFlowTest, ANewNumberMakesTheFamilyBeChosenAgain) {
    struct Case {
        const char* what;
        std::optional<std::string> entered;
        int family;  // the entry's afterwards
    };
    const Case cases[] = {
        {"another number", "10.0.0.8:4001", 0},
        {"the same number", "10.0.0.7:4001", 2},
        {"cancelled", std::nullopt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.Substations.reset();
        TZelSubStation& north = Remember("North", "10.0.0.7:4001", 2);
        view.StationRow = 0;
        view.NewNumber = c.entered;
        flow.EditRemoteNumberBTNClick();
        // Only a number different from the old one resets the family to 0. Entering the same
        // number, or cancelling, keeps family 2.
        EXPECT_EQ(north.Protocol, c.family);
        // The port page asks for the family again only when it is unknown.
        view.Calls.clear();
        ran.clear();
        view.Port = Asking(c.family == 0, false, false);
        view.Port.Family = 1;
        flow.SelectStationOKBTNClick();
        // Calls[0] is "clear ports", so Calls[1] is the family line.
        EXPECT_EQ(view.Calls[1], c.family == 0 ? "family" : "no family");
        if (c.family == 0) flow.SelectPortOKBTNClick();
        ASSERT_EQ(ran.size(), 1U);
        // When the family was reset, the port page's family 1 is used; otherwise the entry's
        // family 2 goes to the document.
        EXPECT_EQ(document.DeviceFamily, c.family == 0 ? 1 : c.family);
    }
}

TEST_F(LinkChoiceFlowTest, AChosenFamilyPresetsItsBaudRate) {
    // Each family selects its own baud rate: 2 gives 9600, 4 gives 115200, and 1 gives 19200.
    for (const auto& [family, rate] : {std::pair{2, "9600"}, {4, "115200"}, {1, "19200"}}) {
        view.Port.Family = family;
        flow.CommunicationProtocolCBChange();
        EXPECT_EQ(view.Calls.back(), std::string("select ") + rate);
    }
    view.Calls.clear();
    // With no family chosen, no baud rate is selected and the view is not called.
    view.Port.Family = kNoFamily;
    flow.CommunicationProtocolCBChange();
    EXPECT_TRUE(view.Calls.empty());
}

// ---- The dispatcher ----

TEST_F(LinkChoiceFlowTest, TheDispatcherChecksTheFamilyAndTheAddressFirst) {
    struct Case {
        const char* what;
        int mode;
        int family;
        const char* address;
        const char* said;  // empty: the branch ran
    };
    const Case cases[] = {
        {"download of family 3", omDownloadData, 3, "10.0.0.7:4001",
         "warn FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE"},
        {"firmware of family 2", omFirmwareUpgrade, 2, "10.0.0.7:4001",
         "warn FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE"},
        {"a port out of range", omReadConfiguration, 1, "10.0.0.7:99999",
         "error TCP_ADDRESS_INVALID"},
        {"download of family 1", omDownloadData, 1, "10.0.0.7:4001", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.Substations.reset();
        ran.clear();
        Remember("North", c.address, c.family);
        OperationMode = c.mode;
        view.StationRow = 0;
        view.Calls.clear();
        flow.SelectStationOKBTNClick();
        // An empty said marks the case where the branch is expected to run; otherwise the flow's
        // last call must be the given warning or error.
        if (*c.said == '\0') {
            ASSERT_EQ(ran.size(), 1U);
            EXPECT_EQ(ran[0].Branch, c.mode);
        } else {
            EXPECT_TRUE(ran.empty());
            EXPECT_EQ(view.Calls.back(), c.said);
        }
    }
}

TEST_F(LinkChoiceFlowTest, TheWriteRunsAsAfterARead) {
    flow.ConfigurationWithoutLink();
    EXPECT_EQ(OperationMode, omWriteConfiguration);
    EXPECT_EQ(LinkKind, lkDirectCom);
    view.Port = Asking(false, true, false);
    view.Port.Port = "/dev/ttyUSB0";
    flow.SelectPortOKBTNClick();
    ASSERT_EQ(ran.size(), 1U);
    EXPECT_EQ(ran[0].Branch, omWriteConfiguration);
    // While the branch ran, OperationMode read omReadConfiguration, and afterwards it is
    // omWriteConfiguration again. So the write branch runs in the same way as after a read.
    EXPECT_EQ(ran[0].Mode, omReadConfiguration);
    EXPECT_EQ(OperationMode, omWriteConfiguration);
}

// ---- The ways back ----

TEST_F(LinkChoiceFlowTest, TheWaysBack) {
    struct Case {
        int linkKind;
        bool fixed;
        Log calls;
    };
    // The direct cable clears the station caption and goes to the port page. TCP/IP with a family
    // fixed by the station goes back to the station page. The other cases shown go to the port
    // page.
    const Case cases[] = {
        {lkDirectCom, false, {"station ", "page selectPortPage"}},
        {lkTcpIp, true, {"page selectStationPage"}},
        {lkTcpIp, false, {"page selectPortPage"}},
        {lkModem, true, {"page selectPortPage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linkKind);
        view.Calls.clear();
        LinkKind = c.linkKind;
        FamilyFixedByStation = c.fixed;
        flow.LinkChoiceReturn();
        EXPECT_EQ(view.Calls, c.calls);
    }
    // Back from the link pages of a sensor probe: the sensors page.
    view.Calls.clear();
    // Starting a probe keeps the sensor in ProbeSensor and opens the modem page under
    // GET_SENSOR_PARAMETERS. Cancelling there goes back to the CONFIGURE_SUBSTATION menu and the
    // sensors page.
    flow.StartSensorProbe("3");
    EXPECT_EQ(ProbeSensor, "3");
    flow.SelectModemCancelBTNClick();
    EXPECT_EQ(view.Calls, (Log{"menu GET_SENSOR_PARAMETERS", "no delete", "page selectModemPage",
                               "menu CONFIGURE_SUBSTATION", "page sensorsPage"}));
}

}  // namespace
}  // namespace zel::test
