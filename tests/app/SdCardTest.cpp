// SD cards: reading the log of a card in a card reader of the PC into a file, and the filling
// of the card inside a ZEL-070 substation read over a pseudo-terminal, as the window shows
// them. What the copy writes and what the device is asked: tests/uilogic/workflows/CardReaderCopyTest.cpp
// and SdCardFillingReadTest.cpp.

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SdCardPage.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/WaitPage.h"
#include "dialogs/SDCardForm.h"
#include "exchange/DeviceSideHooks.h"
#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelProgramXml.h"
#include "platform/MessageText.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/Family4Images.h"
#include "tests/sim/Family4Sim.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TempFolder.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

using std::chrono::milliseconds;
using zel::PageId;

namespace {

// Tests the two SD-card paths as the window shows them. Reading a card in a PC reader runs on a
// fake system tree under app->Folder. InsertCard writes the block-device and mount entries, so the
// card's mount point is a folder holding the log. The card dialog, save dialog and result box are
// scripted before ReadSDCardBTN is pressed. The filling of a substation's card goes through the
// maintenance menu, the direct cable with protocol family 4, and a family 4 simulator on a
// pseudo-terminal; PrepareWorld must run first there. kLog is a header line plus two data lines.
const std::string kLog = "ZEL log\r\nd;24/1/1 10:00;1.5\r\nd;24/1/2 10:00;1.6\r\n";

// The user picks the first card reader and presses OK.
zel::test::ScriptedDialogRunner::Act PickFirstDrive() {
    // Requires exactly one drive in the box, which holds because InsertCard makes a single reader,
    // sdb.
    return [](QDialog& shown) {
        auto& dialog = static_cast<TSDCardForm&>(shown);
        QCOMPARE(Named<QComboBox>(dialog, "DriveComboBox")->count(), 1);
        Named<QComboBox>(dialog, "DriveComboBox")->setCurrentIndex(0);
        dialog.OKBTN()->click();
    };
}

}  // namespace

class SdCardTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    // A card reader "sdb" whose card is mounted at the fixture folder's "card", holding `log`
    // as its log file (none when empty).
    void InsertCard(const std::string& log) {
        namespace fs = std::filesystem;
        // The files follow the Linux sysfs layout: "removable" marks sdb as removable and
        // "partition" marks sdb1 as its partition. The mountinfo line says /dev/sdb1 is mounted at
        // the card folder.
        fs::create_directories(app->Folder.File("sys/block/sdb/sdb1"));
        fs::create_directories(app->Folder.File("card"));
        app->Folder.Write("sys/block/sdb/removable", "1\n");
        app->Folder.Write("sys/block/sdb/sdb1/partition", "1\n");
        app->Folder.Write("mountinfo",
                          "40 1 8:17 / " + app->Folder.File("card") + " rw - vfat /dev/sdb1 rw\n");
        // An empty `log` writes no log file, which leaves the reader with only the raw device.
        if (!log.empty()) app->Folder.Write("card/datalog.txt", log);
    }

    // The family 4 catalogue, and links that do not wait to settle.
    void PrepareWorld() {
        auto catalogue = std::make_unique<TZelProgramXml>();
        // LastError is the failure message if the family 4 catalogue does not load.
        QVERIFY2(catalogue->LoadFromFile(zel::sim::FixturesDir() + "catalogue_family4.xml"),
                 catalogue->LastError.c_str());
        QVERIFY(form->ReplaceCatalogue(std::move(catalogue)));
        zel::DeviceSideHooks hooks = zel::GetDeviceSideHooks();
        // Wraps the existing PrepareLink hook so its work still runs, then sets OpenSettleTime to
        // 0 so opening the pseudo-terminal adds no wait.
        hooks.PrepareLink = [prepare = hooks.PrepareLink](TZelInterface& link) {
            prepare(link);
            link.OpenSettleTime = milliseconds(0);
        };
        zel::SetDeviceSideHooks(hooks);
    }

    // The SD-card button of the maintenance menu, the direct cable on `port`, family 4.
    void AskTheFilling(const std::string& port) {
        app->Ports.Ports = {port};
        form->ShowPage(PageId::settingsPage);
        Named<QPushButton>(*Pages(*form).settingsPage, "SDCardSubstationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectModemPage);
        QCOMPARE(OperationMode, int(omSDCard));
        QVERIFY(CurrentDeviceType == nullptr);
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        zel::SelectPortPage& page = *Pages(*form).selectPortPage;
        QComboBox& families = *Named<QComboBox>(page, "CommunicationProtocolCB");
        // Picks family 4 by item data. setCurrentIndex does not emit activated, which QComboBox
        // sends only for a user's choice, so the signal is emitted by hand.
        families.setCurrentIndex(families.findData(4));
        emit families.activated(families.currentIndex());
        Named<QPushButton>(page, "SelectPortOKBTN")->click();
    }

private slots:
    // The whole copy runs within the click. Afterwards the main page is current, and the save
    // dialog was set up with the save title, a txt filter and a txt default suffix.
    void readsTheCardsLogFileIntoTheChosenFile() {
        InsertCard(kLog);
        app->Dialogs.Expect("TSDCardForm", PickFirstDrive());
        app->Files.ExpectSave(QString::fromStdString(app->Folder.File("saved.txt")));
        app->Boxes.ExpectMessage(zel::Text("READ_DATA_OK"));
        Named<QPushButton>(*Pages(*form).mainPage, "ReadSDCardBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
        const zel::FileDialogSetup& asked = app->Files.Calls().back();
        QCOMPARE(asked.Title, QString::fromStdString(zel::Text("SAVE_TO_FILE")));
        QCOMPARE(asked.Filter, QString("Data (*.txt)"));
        QCOMPARE(asked.DefaultSuffix, QString("txt"));
    }

    void cancelOnTheWaitPageKeepsWhatWasCopied() {
        // A long log: the Cancel pressed while the first chunk is saved.
        std::string log = "ZEL log\r\n";
        while (log.size() < 300000) log += "d;24/1/1 10:00;1.5\r\n";
        InsertCard(log);
        app->Dialogs.Expect("TSDCardForm", PickFirstDrive());
        app->Files.ExpectSave(QString::fromStdString(app->Folder.File("saved.txt")));
        bool saving = false;
        QTimer::singleShot(0, form.get(), [this, &saving] {
            saving = form->CurrentPageId() == PageId::waitPage &&
                     Named<QLabel>(*Pages(*form).waitPage, "WaitLabel")->text().contains("(64 KB)");
            Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->click();
        });
        Named<QPushButton>(*Pages(*form).mainPage, "ReadSDCardBTN")->click();
        QVERIFY(saving);
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
    }

    void aCardWithoutLogFileIsReadRawOrSaysWhyNot() {
        // The volume's device cannot be opened here: the read fails with the hint on rights.
        InsertCard("");
        app->Dialogs.Expect("TSDCardForm", PickFirstDrive());
        app->Files.ExpectSave(QString::fromStdString(app->Folder.File("saved.txt")));
        app->Boxes.ExpectMessage(zel::Text("SDCARD_READ_FAILED"));
        Named<QPushButton>(*Pages(*form).mainPage, "ReadSDCardBTN")->click();
        // The box text must name /dev/sdb1, the device from the mountinfo line.
        QVERIFY(app->Boxes.Calls().back().Text.contains("/dev/sdb1"));
    }

    void anUnwritableTargetIsReportedAndNothingIsRead() {
        InsertCard(kLog);
        // The folders above the file do not exist, so the file cannot be created.
        const std::string target = app->Folder.File("no/such/folder/saved.txt");
        app->Dialogs.Expect("TSDCardForm", PickFirstDrive());
        app->Files.ExpectSave(QString::fromStdString(target));
        // Where, and the system's reason.
        app->Boxes.ExpectMessage("Data file error! " + target + ": No such file or directory.");
        Named<QPushButton>(*Pages(*form).mainPage, "ReadSDCardBTN")->click();
    }

    void cancelInTheDialogOrTheSaveDialogEndsQuietly() {
        InsertCard(kLog);
        // Cancel in the card dialog ends with no further dialog or box. The second run cancels the
        // save dialog (nullopt) instead, and also ends quietly on the main page.
        app->Dialogs.Expect("TSDCardForm", [](QDialog& shown) {
            static_cast<TSDCardForm&>(shown).CancelBTN()->click();
        });
        Named<QPushButton>(*Pages(*form).mainPage, "ReadSDCardBTN")->click();
        app->Dialogs.Expect("TSDCardForm", PickFirstDrive());
        app->Files.ExpectSave(std::nullopt);
        Named<QPushButton>(*Pages(*form).mainPage, "ReadSDCardBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
    }

    void showsTheFillingOfTheSubstationsCard() {
        PrepareWorld();
        zel::sim::Family4Sim device(zel::sim::Family4Sim::Zel70(1, 5));
        device.InfoFile() = zel::sim::FullInfo070("ZEL70", 1, 5, 4711, true).Bytes();
        device.ConfigImage() = zel::sim::CanonicalImage070("ZEL70", 1, 5).Bytes();
        // The simulator reports 82 percent full and 3000 KB. The page must show "(3000 KB)" in the
        // label, 82 on the bar and the #ffff00 colour in the bar's style.
        device.SetSdFilling(82, 3000);
        auto runner = zel::sim::SimPeerRunner::OnPty(device);
        AskTheFilling(runner->SlaveName());
        QCOMPARE(form->CurrentPageId(), PageId::sdcardPage);
        zel::SdCardPage& page = *Pages(*form).sdcardPage;
        QCOMPARE(Named<QLabel>(page, "SDCardFillingLBL")->text(),
                 QString::fromStdString(zel::Text("SD_CARD_FILLING") + " (3000 KB)"));
        QCOMPARE(Named<QProgressBar>(page, "SDCardFillingBar")->value(), 82);
        QVERIFY(Named<QProgressBar>(page, "SDCardFillingBar")->styleSheet().contains("#ffff00"));
        QVERIFY(!Named<QLabel>(*form, "StationCaptionLabel")->text().isEmpty());
        runner->Stop();
        // Cancel goes back to the link choice of the direct cable, Main Menu to the main page.
        Named<QPushButton>(page, "SDCardCancelBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QVERIFY(Named<QLabel>(*form, "StationCaptionLabel")->text().isEmpty());
        // Cancel left the page, so it is shown again by hand to test Main Menu.
        form->ShowPage(PageId::sdcardPage);
        Named<QPushButton>(page, "MainMenuSDCardBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
    }

    void aFailedConnectReportsAndReturnsToTheLinkChoice() {
        PrepareWorld();
        app->Boxes.ExpectMessage("");
        // The box text is checked afterwards only for being non-empty, and the form must be back
        // on the port choice.
        AskTheFilling("/nonexistent/ttyZEL");
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QVERIFY(!app->Boxes.Calls().back().Text.isEmpty());
    }
};

ZEL_QTEST(SdCardTest)
#include "SdCardTest.moc"
