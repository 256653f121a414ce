// Configurations without a device: a file read (system information dropped, the page of the
// family, a failure that changes nothing), an empty configuration, a save after validation;
// and the print preview with its masked secrets, the PDF export and the way back.

#include <QAbstractTextDocumentLayout>
#include <QDialog>
#include <QFile>
#include <QPdfWriter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/MenuPages.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/ReviewPage.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelParameters.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/uisupport/DeviceWorld.h"
#include "tests/uisupport/FixtureFolder.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

using zel::PageId;

namespace {

// Opens the file read-only and returns its bytes. A file that is missing or cannot be opened gives
// an empty string rather than an error, so the assertion that uses the text fails later.
std::string FixtureText(const std::string& name) {
    QFile file(QString::fromStdString(zel::test::FixtureFolder::FixtureFile(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The pump station with `group` as its first parameter.
std::string PumpStationWith(const std::string& group) {
    std::string text = FixtureText("config_full.xml");
    const std::size_t at = text.find("<parameters>");
    // 12 is the length of "<parameters>", so `group` goes in right after the opening tag and comes
    // before every existing parameter. For example, if the tag starts at offset 100, the insert
    // happens at 112. Without the tag, the fixture comes back unchanged.
    return at == std::string::npos ? text : text.insert(at + 12, group);
}

// Works like FixtureText but takes a full path, for files the tests wrote themselves. An
// unreadable path gives an empty string.
std::string ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The part of a format text before its "%s".
std::string FormatHead(const char* key) {
    const std::string text = zel::Text(key);
    // If the text has no "%s", find returns npos and substr keeps the whole text. For "Error: %s"
    // the result is "Error: ", which tests use to match a message whose tail is filled in at run
    // time.
    return text.substr(0, text.find("%s"));
}

}  // namespace

// Each slot uses `form` and `app` from StartedWindowTest: `app` holds the scripted folder, file
// dialogs, message boxes and dialogs, and `form` is the window under test.
class ConfigFilesTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    void Read(const std::string& name) {
        // The load page is shown before the click, so after a failed or cancelled read the tests
        // can check that the window is still on loadPage.
        form->ShowPage(PageId::loadPage);
        // The next open-file dialog is scripted to answer with this file's full path in the test
        // folder.
        app->Files.ExpectOpen(QString::fromStdString(app->Folder.File(name)));
        Named<QPushButton>(*Pages(*form).loadPage, "ReadConfigurationFromFileBTN")->click();
    }

private slots:
    void aFileReadDropsTheSystemInformation() {
        app->Folder.Write("with-info.xml",
                          PumpStationWith("<parameter id=\"SYSINFO\" name=\"Info\"><parameters>"
                                          "<parameter id=\"SERIAL\" value=\"77\"/></parameters>"
                                          "</parameter>"));
        // The mode and link are set to values other than the ones a read leaves behind, so the
        // checks below prove that reading a file resets them.
        OperationMode = omReadConfiguration;
        LinkKind = lkModem;
        Read("with-info.xml");
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QCOMPARE(ConfigXml->Name, std::string("Pump station North"));
        QCOMPARE(OperationMode, int(omWriteConfiguration));
        QCOMPARE(LinkKind, int(lkDirectCom));
        // The loaded state, as undo keeps it, has no system information.
        const std::string loaded = ReadFile(ConfigXml->TempFileName(3));
        QVERIFY(loaded.find("Pump station North") != std::string::npos);
        QVERIFY(loaded.find("SYSINFO") == std::string::npos);
        // The last recorded file-dialog call holds the setup the window used for the open dialog.
        const auto& setup = app->Files.Calls().back();
        QCOMPARE(setup.Filter, QStringLiteral("Config (*.xml)"));
        QCOMPARE(setup.DefaultSuffix, QStringLiteral("xml"));
        QCOMPARE(setup.Title, zel::KeyText("LOAD_FROM_FILE"));
    }

    // A family 4 file of an earlier version, whose catalogue numbered the Modbus sensor "3":
    // read as it was meant and said once; the configuration then differs from its file, which
    // stays as it was until saved. The same file saved today loads without a word.
    void anEarlierFamily4FileLoadsItsModbusSensorRenumbered() {
        // PrepareShippedWorld returns an empty string on success and an explanation otherwise,
        // which QVERIFY2 prints.
        const std::string prepared = zel::test::PrepareShippedWorld(*form);
        QVERIFY2(prepared.empty(), prepared.c_str());
        const std::string earlier = FixtureText("config_every_attribute_family4_earlier.xml");
        app->Folder.Write("earlier.xml", earlier);
        app->Folder.Write("today.xml", FixtureText("config_every_attribute_family4_shipped.xml"));
        struct Case {
            const char* file;
            bool renumbered;
        };
        // The earlier file is read first, then the current one, and both are checked against the
        // same expectations apart from the renumbering.
        for (const Case& c : {Case{"earlier.xml", true}, Case{"today.xml", false}}) {
            // Only the earlier file is expected to raise the renumbering note. It is matched by
            // the text before "%s", because the rest is filled in with the sensor.
            if (c.renumbered) app->Boxes.ExpectMessage(FormatHead("EARLIER_SENSOR_NUMBER_READ"));
            // Counting the boxes before the read lets the check below allow exactly one new box
            // for the earlier file and none for today's.
            const std::size_t boxes = app->Boxes.Calls().size();
            Read(c.file);
            QVERIFY2(app->Boxes.Done(), c.file);
            QCOMPARE(app->Boxes.Calls().size(), boxes + (c.renumbered ? 1 : 0));
            QCOMPARE(form->CurrentPageId(), PageId::configPage);
            // Both files end up with the same Modbus driver number, "10", whatever number they
            // stored.
            QCOMPARE(ConfigXml->Sensors->First()->Driver, std::string("10"));
            // Only the renumbered load counts as differing from its file.
            QVERIFY2(form->HasUnsavedChanges() == c.renumbered, c.file);
        }
        // The earlier file on disk is still byte for byte what was written, because reading never
        // writes it back.
        QCOMPARE(ReadFile(app->Folder.File("earlier.xml")), earlier);
        // Leaving the renumbered configuration asks whether to keep it.
        app->Boxes.ExpectMessage(FormatHead("EARLIER_SENSOR_NUMBER_READ"));
        Read("earlier.xml");
        // The question about saving changes is answered No, so the main-menu button leaves without
        // writing the renumbered configuration.
        app->Boxes.ExpectChoice(zel::Text("SAVE_CONFIG_CHANGES"), zel::MessageBoxes::Answer::No);
        Named<QPushButton>(*Pages(*form).configPage, "MainMenuConfigBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::mainPage);
    }

    void aFileWithAnEmptyParameterListLoads() {
        std::string text = FixtureText("config_full.xml");
        const std::size_t from = text.find("<parameters>");
        const std::size_t to = text.find("<hardware");
        // Everything from "<parameters>" up to "<hardware" is replaced by a self-closing empty
        // list. The tab keeps the indentation in front of the hardware element.
        text.replace(from, to - from, "<parameters/>\n\t");
        app->Folder.Write("empty-parameters.xml", text);
        Read("empty-parameters.xml");
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
    }

    void aZel6912FileLandsOnItsPageAndThePreviewGoesBackThere() {
        // A bare root element with only the type attributes and no children is enough to load as a
        // ZEL6912 configuration.
        app->Folder.Write("zel6912.xml",
                          "<zelconfig name=\"Gauge\" devicetype=\"ZEL6912\" major=\"1\" "
                          "minor=\"0\"></zelconfig>");
        Read("zel6912.xml");
        QCOMPARE(ConfigXml->DeviceFamily, 3);
        QCOMPARE(form->CurrentPageId(), PageId::config6912Page);
        Named<QPushButton>(*Pages(*form).config6912Page, "PrintConfig6912BTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::reviewPage);
        Named<QPushButton>(*Pages(*form).reviewPage, "PrintReviewCancelBTN")->click();
        // Cancelling the preview returns to the page that opened it, here config6912Page and not
        // the general configPage.
        QCOMPARE(form->CurrentPageId(), PageId::config6912Page);
    }

    void aFailedReadKeepsTheDocumentAndThePage() {
        QVERIFY(OpenFixture("config_full.xml"));
        const TZelConfigXml* before = ConfigXml;
        // The root tag is never closed and the device type is unknown, so the read must fail.
        app->Folder.Write("broken.xml", "<zelconfig devicetype=\"NOSUCH\" major=\"1\"");
        app->Boxes.ExpectMessage("");
        Read("broken.xml");
        QCOMPARE(form->CurrentPageId(), PageId::loadPage);
        // The pointer is compared, not only the content: a failed read keeps the very same
        // document object.
        QCOMPARE(ConfigXml, before);
        QCOMPARE(ConfigXml->Name, std::string("Pump station North"));
        QCOMPARE(ConfigXml->DeviceType, std::string("ZEL717"));
        // A cancelled dialog does nothing at all.
        app->Files.ExpectOpen(std::nullopt);
        Named<QPushButton>(*Pages(*form).loadPage, "ReadConfigurationFromFileBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::loadPage);
    }

    void anInvalidConfigurationIsNotSavedAndNoDialogOpens() {
        QVERIFY(OpenFixture("config_full.xml"));
        // An unknown driver on the first sensor is enough to make validation fail.
        ConfigXml->Sensors->First()->Driver = "NO-SUCH-DRIVER";
        form->ShowPage(PageId::savePage);
        app->Boxes.ExpectMessage(FormatHead("VALIDATION_ERROR"));
        Named<QPushButton>(*Pages(*form).savePage, "SaveConfigurationToFileBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::savePage);
        // The first error follows the text.
        QVERIFY(app->Boxes.Calls().back().Text.size() >
                zel::Q(FormatHead("VALIDATION_ERROR")).size());
        // No file dialog was recorded at all, which shows that validation runs before the save
        // dialog would open.
        QVERIFY(app->Files.Calls().empty());
    }

    void aValidConfigurationIsSavedWhereTheUserChose() {
        QVERIFY(OpenFixture("config_full.xml"));
        form->ShowPage(PageId::savePage);
        const std::string path = app->Folder.File("saved.xml");
        // The save dialog is scripted to answer with a path inside the test folder.
        app->Files.ExpectSave(QString::fromStdString(path));
        Named<QPushButton>(*Pages(*form).savePage, "SaveConfigurationToFileBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::savePage);
        // The saved file exists at the chosen path and holds the station's name.
        QVERIFY(ReadFile(path).find("Pump station North") != std::string::npos);
        QCOMPARE(app->Files.Calls().back().Title, zel::KeyText("SAVE_TO_FILE"));
    }

    void theEmptyConfigurationStartsOnTheStationPage() {
        QVERIFY(OpenFixture("config_full.xml"));
        form->ShowPage(PageId::loadPage);
        // The empty configuration replaces the loaded one. It has no device type and no sensors,
        // so the wizard starts with the station.
        Named<QPushButton>(*Pages(*form).loadPage, "EmptyConfigurationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::stationPage);
        QVERIFY(ConfigXml->DeviceType.empty());
        QVERIFY(!ConfigXml->Sensors);
    }

    void thePreviewMasksSecretsAndExportsAPdf() {
        // A password parameter with a known value is put at the head of the file's parameter list.
        app->Folder.Write("secret.xml", PumpStationWith("<parameter id=\"PSWRD\" name=\"Password\" "
                                                        "value=\"s3cret-Value\"/>"));
        Read("secret.xml");
        // The window rebuilds the parameters from the device mask; the secret stands in the
        // document as a device would have it.
        auto secret = std::make_unique<TZelParameter>();
        secret->Id = "PSWRD";
        secret->Value = "s3cret-Value";
        ConfigXml->Parameters->Add(std::move(secret));
        // The wizard's rules are tested elsewhere.
        Named<QPushButton>(*Pages(*form).configPage, "PrintConfigBTN")->setEnabled(true);
        Named<QPushButton>(*Pages(*form).configPage, "PrintConfigBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::reviewPage);
        const QString shown =
            Named<QTextBrowser>(*Pages(*form).reviewPage, "ReviewList")->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("Pump station North")));
        QVERIFY(shown.contains(QStringLiteral("PSWRD")));
        // The preview lists the password's id but never its value.
        QVERIFY(!shown.contains(QStringLiteral("s3cret-Value")));
        // The file itself keeps it.
        QVERIFY(ReadFile(ConfigXml->TempFileName(0)).find("s3cret-Value") != std::string::npos);

        const std::string pdf = app->Folder.File("preview.pdf");
        // The save dialog for the export is scripted to answer with a PDF path in the test folder.
        app->Files.ExpectSave(QString::fromStdString(pdf));
        Named<QPushButton>(*Pages(*form).reviewPage, "ExportPdfBTN")->click();
        const std::string written = ReadFile(pdf);
        // rfind with start 0 only matches at offset 0, so this checks that the written file begins
        // with the PDF header.
        QVERIFY(written.rfind("%PDF", 0) == 0);
        QVERIFY(written.find("s3cret-Value") == std::string::npos);
        // The export dialog is set up to offer PDF files only.
        QCOMPARE(app->Files.Calls().back().Filter, QStringLiteral("PDF (*.pdf)"));

        // When the print preview dialog opens, it is rejected at once, so printing is cancelled
        // and the page must not change.
        app->Dialogs.Expect("QPrintPreviewDialog", [](QDialog& shown) { shown.reject(); });
        Named<QPushButton>(*Pages(*form).reviewPage, "PrintReviewBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::reviewPage);
        Named<QPushButton>(*Pages(*form).reviewPage, "PrintReviewCancelBTN")->click();
        // Cancelling the review page goes back to the configuration page that opened it.
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
    }

    void aLongLineKeepsItsValueInThePreviewAndOnPaper() {
        QVERIFY(OpenFixture("config_full.xml"));
        // A parameter whose line runs far past any page: its value sits at the end.
        auto sampling = std::make_unique<TZelParameter>();
        // The long name forces the line far past the widths used below, and the value sits at its
        // end where clipping would hide it.
        sampling->Id = "CONTINUOUS_ALARM_SAMPLING";
        sampling->Name = "Continuous sampling while any alarm of the station is active, in seconds";
        sampling->Value = "987654";
        ConfigXml->Parameters->Add(std::move(sampling));
        Named<QPushButton>(*Pages(*form).configPage, "PrintConfigBTN")->setEnabled(true);
        Named<QPushButton>(*Pages(*form).configPage, "PrintConfigBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::reviewPage);
        QTextBrowser& shown = *Named<QTextBrowser>(*Pages(*form).reviewPage, "ReviewList");
        // A narrow browser makes the long line wrap on screen.
        shown.resize(360, 400);
        QVERIFY(shown.toPlainText().contains(QStringLiteral("987654")));

        // Every line of the block fits the width it is laid out at, so the value shows.
        const auto fits = [](QTextDocument& document, double width) {
            // Asking for the document size forces a layout, so the block's QTextLayout has lines
            // to measure.
            document.documentLayout()->documentSize();  // laid out now
            const QTextBlock block =
                document.find(QStringLiteral("CONTINUOUS_ALARM_SAMPLING")).block();
            if (!block.isValid() || block.layout() == nullptr) return false;
            QTextLayout& layout = *block.layout();
            // `inside` starts true only if the block wrapped onto two or more lines, so a block
            // left on a single line fails even when its width happens to fit.
            bool inside = layout.lineCount() > 1;
            for (int i = 0; i < layout.lineCount(); ++i)
                inside = inside && layout.lineAt(i).naturalTextWidth() <= width + 1;
            return inside && block.text().contains(QStringLiteral("987654"));
        };
        QVERIFY(fits(*shown.document(), shown.document()->textWidth()));
        // On paper (and in the PDF) the lines wrap at the page's width. The copy is left for
        // the printer to lay out in its own metrics; laid out so, as printing does, it wraps.
        std::unique_ptr<QTextDocument> printable = Pages(*form).reviewPage->PrintableDocument();
        // The printable copy has no page size of its own, so its layout is left to whichever
        // device prints it.
        QVERIFY(!printable->pageSize().isValid());
        QPdfWriter paper(QString::fromStdString(app->Folder.File("layout.pdf")));
        // Laying out against the PDF writer gives the document the writer's metrics. Setting the
        // page size from the writer's width and height then sets the text width the lines must
        // fit.
        printable->documentLayout()->setPaintDevice(&paper);
        printable->setPageSize(QSizeF(paper.width(), paper.height()));
        QVERIFY(fits(*printable, printable->textWidth()));
        // The review page is left so the window returns to the configuration page.
        Named<QPushButton>(*Pages(*form).reviewPage, "PrintReviewCancelBTN")->click();
    }

    void aPreviewThatCannotBeWrittenSaysSo() {
        QVERIFY(OpenFixture("config_full.xml"));
        // The folder in this path does not exist, so writing the preview's temporary file fails.
        ConfigXml->TempFileNames[0] = app->Folder.File("missing-folder/preview.xml");
        app->Boxes.ExpectMessage("");
        Named<QPushButton>(*Pages(*form).configPage, "PrintConfigBTN")->click();
        // Even after the write fails, the review page is shown, but printing and PDF export are
        // disabled while the list still shows text.
        QCOMPARE(form->CurrentPageId(), PageId::reviewPage);
        QVERIFY(!Named<QPushButton>(*Pages(*form).reviewPage, "PrintReviewBTN")->isEnabled());
        QVERIFY(!Named<QPushButton>(*Pages(*form).reviewPage, "ExportPdfBTN")->isEnabled());
        QVERIFY(
            !Named<QTextBrowser>(*Pages(*form).reviewPage, "ReviewList")->toPlainText().isEmpty());
    }
};

ZEL_QTEST(ConfigFilesTest)
#include "ConfigFilesTest.moc"
