// Writing the configuration to a substation from the save page, against the family 1 simulator
// over a pseudo-terminal: through the link pages in mode 4, the validation's message, the
// overwrite question at access level 2, and a failure that returns to the configuration page.
// What reaches the device is the workflow's (tests/uilogic/workflows/ConfigurationWriteTest.cpp).

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/WaitPage.h"
#include "link/Zel935xxFrames.h"
#include "link/ZelInterface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/app/Family1Window.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

using zel::test::Named;
using zel::test::Pages;

using zel::PageId;

class WriteToDeviceTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    // The device with its configuration, on a pseudo-terminal, and that configuration read
    // into the window over the cable.
    void ReadDevice() {
        runner.reset();  // the old device goes only after its runner
        device = std::make_unique<zel::sim::Family1Sim>(zel::sim::Family1Sim::Zel93III(1, 4));
        zel::test::UseFamily1World(*form, app->Folder);
        zel::test::SeedFamily1Device(*device, "ZEL93III", 1, 4);
        runner = zel::sim::SimPeerRunner::OnPty(*device);
        app->Ports.Ports = {runner->SlaveName()};
        form->ShowPage(PageId::loadPage);
        Named<QPushButton>(*Pages(*form).loadPage, "ReadConfigurationFromSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QVERIFY(!ConfigXml->DeviceInterface);
    }

    // The save page's write over the cable chosen before.
    void Write() {
        form->ShowPage(PageId::savePage);
        Named<QPushButton>(*Pages(*form).savePage, "WriteConfigurationToSubstationBTN")->click();
    }

    // The device heard nothing it should not have.
    void Finish() {
        runner->Stop();
        for (const std::string& error : device->Errors()) QFAIL(error.c_str());
    }

    std::unique_ptr<zel::sim::Family1Sim> device;
    std::unique_ptr<zel::sim::SimPeerRunner> runner;

private slots:
    void aConfigurationWithoutALinkGoesThroughTheLinkPages() {
        ReadDevice();
        ConfigXml->Name = "Lakeside";
        // As after loading a file: no link chosen for it yet.
        OperationMode = omWriteConfiguration;
        Write();
        QCOMPARE(form->CurrentPageId(), PageId::selectModemPage);
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        app->Boxes.ExpectMessage(zel::Text("DEVICE_WRITE_OK"));
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::savePage);
        QCOMPARE(OperationMode, int(omWriteConfiguration));
        QVERIFY(!ConfigXml->DeviceInterface);
        QVERIFY(Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->isEnabled());
        Finish();
    }

    void anInvalidConfigurationSendsNothing() {
        ReadDevice();
        // A sensor whose driver the device type does not know.
        ConfigXml->Sensors->First()->Driver = "9999";
        app->Boxes.ExpectMessage(zel::FormatText(zel::Text("VALIDATION_ERROR"), {""}));
        Write();
        QCOMPARE(form->CurrentPageId(), PageId::savePage);
        const QString shown = app->Boxes.Calls().back().Text;
        // The validation's own text follows the formatted lead.
        QVERIFY2(zel::S(shown).size() > zel::FormatText(zel::Text("VALIDATION_ERROR"), {""}).size(),
                 qPrintable(shown));
        QVERIFY(!shown.contains("%s"));
        Finish();
    }

    void atLevelTwoNoWritesTheConfigurationOnly() {
        ReadDevice();
        AccessLevel = 2;
        app->Boxes.ExpectQuestion(zel::Text("OVERWRITE_SYSINFO"), false);
        app->Boxes.ExpectMessage(zel::Text("DEVICE_WRITE_OK"));
        Write();
        QCOMPARE(form->CurrentPageId(), PageId::savePage);
        // Yes: the system information goes first, and its failure (this device's information
        // names no serial number) ends the write before the configuration.
        app->Boxes.ExpectQuestion(zel::Text("OVERWRITE_SYSINFO"), true);
        app->Boxes.ExpectMessage("");
        Write();
        QVERIFY(!app->Boxes.Calls().back().Text.isEmpty());
        QVERIFY(app->Boxes.Calls().back().Text != zel::KeyText("DEVICE_WRITE_OK"));
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        Finish();
    }

    void aDeviceThatStopsAnsweringBeforeTheFirstBlockHadNothingWritten() {
        ReadDevice();
        // The identification before the first block is refused from here on.
        runner->Locked([&] { device->GetFaults().nakCodes[zel::code935xx::GimmeSys] = 1000; });
        app->Boxes.ExpectMessage(zel::FormatText(zel::Text("WRITE_NOTHING_WRITTEN"),
                                                 {zel::Text("SYS_INFO_GET_FAILED")}));
        Write();
        QCOMPARE(app->Boxes.Calls().back().BoxKind, zel::MessageBoxes::Kind::Error);
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        runner->Locked([&] { device->GetFaults().nakCodes.clear(); });
        Finish();
    }

    void aFailedConnectAsksNothingAndReturnsToTheConfiguration() {
        ReadDevice();
        AccessLevel = 2;
        LinkTarget = "/nonexistent/ttyZEL";
        app->Boxes.ExpectMessage("");  // no overwrite question before a connect
        Write();
        QCOMPARE(form->CurrentPageId(), PageId::configPage);
        QVERIFY(!app->Boxes.Calls().back().Text.isEmpty());
        QVERIFY(Named<QPushButton>(*Pages(*form).waitPage, "WaitCancelBTN")->isEnabled());
        Finish();
    }
};

ZEL_QTEST(WriteToDeviceTest)
#include "WriteToDeviceTest.moc"
