// The terminal page over a pseudo-terminal: the maintenance button, the link pages and the
// dispatcher's branch; a typed character and its echo; the internal ports of a family 1 device
// with the pass-through opened with and without the settings dialog, and the ways out; a
// ZEL-070 left before it confirmed the redirect. What the session reads and sends is
// TerminalSessionTest's.

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <utility>

#include "app/MainForm.h"
#include "app/TerminalView.h"
#include "app/TerminalWidget.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/TerminalPage.h"
#include "dialogs/ComDirectBaudrateForm.h"
#include "model/Globals.h"
#include "model/ZelBaudRate.h"
#include "model/ZelConfigXml.h"
#include "model/ZelProgramXml.h"
#include "platform/MessageText.h"
#include "tests/sim/BaudRates.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/Family4Images.h"
#include "tests/sim/Family4Sim.h"
#include "tests/sim/SimPeer.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/uisupport/DeviceWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/MessageBoxes.h"
#include "ui/QtText.h"

using zel::test::Named;
using zel::test::Pages;

using zel::PageId;

// Named rather than anonymous: the test class holds these types.
namespace terminal_page_test {

// A device that echoes what it gets, then a prompt.
class EchoPeer final : public zel::sim::SimPeer {
public:
    void OnBytes(std::span<const std::uint8_t> bytes) override {
        Send(bytes, zel::Millis(0));
        Send(std::string_view(">"), zel::Millis(0));
    }
};

}  // namespace terminal_page_test

using namespace terminal_page_test;

class TerminalPageTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    std::unique_ptr<zel::sim::Family1Sim> device;
    std::unique_ptr<EchoPeer> echo;
    std::unique_ptr<zel::sim::SimPeerRunner> runner;

    zel::TerminalPage& Page() const { return *Pages(*form).terminalPage; }
    // The page's session, whose worker the test watches.
    zel::TerminalSession& Session() const {
        return Named<zel::TerminalView>(*form, "TerminalView")->Session();
    }
    zel::TerminalWidget* Terminal() const {
        return Named<zel::TerminalWidget>(Page(), "TerminalWND");
    }
    QComboBox& Ports() const { return *Named<QComboBox>(Page(), "InternalComPortCB"); }
    QPushButton* Button(const char* name) const { return Named<QPushButton>(Page(), name); }
    bool OpenOffered() const { return Button("OpenComChannelBTN")->isEnabled(); }
    bool CloseOffered() const { return Button("CloseComChannelBTN")->isEnabled(); }
    QString Shown() const { return Terminal()->toPlainText(); }

    // The maintenance menu's button, the direct cable, the family, OK on the port page.
    void OpenTheTerminal(int family) {
        form->ShowPage(PageId::settingsPage);
        Named<QPushButton>(*Pages(*form).settingsPage, "TerminalWindowSubstationBTN")->click();
        Named<QPushButton>(*Pages(*form).selectModemPage, "UseDirectCommunicationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QComboBox& families =
            *Named<QComboBox>(*Pages(*form).selectPortPage, "CommunicationProtocolCB");
        families.setCurrentIndex(families.findData(family));
        QCOMPARE(Pages(*form).selectPortPage->SelectedFamily(), family);
        Named<QPushButton>(*Pages(*form).selectPortPage, "SelectPortOKBTN")->click();
    }

    void StartFamily1Device() {
        const std::string prepared = zel::test::PrepareFamily1World(*form);
        QVERIFY2(prepared.empty(), prepared.c_str());
        runner.reset();  // the old device goes only after its runner
        device = std::make_unique<zel::sim::Family1Sim>(zel::sim::Family1Sim::Zel93III(1, 4));
        const std::string seeded = zel::test::SeedFamily1(*device);
        QVERIFY2(seeded.empty(), seeded.c_str());
        runner = zel::sim::SimPeerRunner::OnPty(*device);
        app->Ports.Ports = {runner->SlaveName()};
        // The rates the ports' defaults name.
        zel::sim::GiveBaudRates(*ProgramXml);
    }

    void ChoosePort(const QString& id) {
        QComboBox& ports = Ports();
        const int index = ports.findData(id);
        QVERIFY(index > 0);
        ports.setCurrentIndex(index);
        emit ports.activated(index);
        QVERIFY(OpenOffered());
    }

    bool InPassThrough(int port) {
        return runner->Locked(
            [&] { return device->InPassThrough() && device->PassThroughPort() == port; });
    }

private slots:
    void aTypedCharacterIsShownOnceWithItsEcho() {
        echo = std::make_unique<EchoPeer>();
        runner = zel::sim::SimPeerRunner::OnPty(*echo);
        app->Ports.Ports = {runner->SlaveName()};
        OpenTheTerminal(3);
        QCOMPARE(form->CurrentPageId(), PageId::terminalPage);
        QVERIFY(Session().Worker().Running());
        QCOMPARE(Ports().count(), 1);
        QVERIFY(!OpenOffered());
        QVERIFY(!CloseOffered());

        QTest::keyClick(Terminal(), Qt::Key_A);
        QTRY_COMPARE(Shown(), QString("a>"));
        QTest::keyClick(Terminal(), Qt::Key_Return);
        QTRY_COMPARE(Shown(), QString("a>\n>"));

        Page().CancelButton()->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QVERIFY(!Session().Worker().Running());
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        runner->Stop();
        for (const std::string& error : echo->Errors()) QFAIL(error.c_str());
    }

    void thePassThroughOpensWithAndWithoutTheDialog() {
        StartFamily1Device();
        OpenTheTerminal(1);
        QCOMPARE(form->CurrentPageId(), PageId::terminalPage);
        QCOMPARE(ConfigXml->Name, std::string("Riverside"));
        // The device's ports; no item uses one, so nothing is chosen.
        QComboBox& ports = Ports();
        QVERIFY(ports.findData(QString("1")) > 0);
        QCOMPARE(ports.currentIndex(), 0);
        QVERIFY(!OpenOffered());

        // Port 1 of a ZEL93III opens with the device's own settings, no question asked.
        ChoosePort("1");
        Button("OpenComChannelBTN")->click();
        QVERIFY(InPassThrough(1));
        QVERIFY(CloseOffered());
        QVERIFY(!OpenOffered());
        Button("CloseComChannelBTN")->click();
        QCOMPARE(ports.currentIndex(), 0);
        QVERIFY(!CloseOffered());

        // Port 3 needs mode and baud rate; Cancel sends nothing.
        ChoosePort("3");
        app->Dialogs.Expect("TComDirectBaudrateForm", [](QDialog& shown) { shown.reject(); });
        Button("OpenComChannelBTN")->click();
        QVERIFY(!InPassThrough(3));
        QVERIFY(OpenOffered());
        QString offered;
        app->Dialogs.Expect("TComDirectBaudrateForm", [&offered](QDialog& shown) {
            auto& dialog = static_cast<TComDirectBaudrateForm&>(shown);
            offered = QString("%1 modes, %2 at %3")
                          .arg(Named<QComboBox>(dialog, "ModeCB")->count())
                          .arg(Named<QComboBox>(dialog, "BaudRateCB")->currentText())
                          .arg(Named<QComboBox>(dialog, "BaudRateCB")->count());
            Named<QComboBox>(dialog, "ModeCB")->setCurrentIndex(1);
            dialog.OKBTN()->click();
        });
        Button("OpenComChannelBTN")->click();
        QCOMPARE(offered, QString("2 modes, 9600 at 4"));
        QVERIFY(InPassThrough(3));

        // Cancel closes the pass-through and the link.
        Page().CancelButton()->click();
        QVERIFY(!InPassThrough(3));
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        QVERIFY(!Session().Worker().Running());
        runner->Stop();
        for (const std::string& error : device->Errors()) QFAIL(error.c_str());
    }

    // A ZEL-070 stopped (as by a signal) before it answered the redirect, and the page left:
    // the link closes with the byte that ends a pass-through all the same, an information box
    // says that the user left, and the device, going on, ends the pass-through it took and answers
    // the next read.
    void leavingBeforeTheRedirectIsConfirmedEndsThePassThrough() {
        const std::string prepared = zel::test::PrepareShippedWorld(*form);
        QVERIFY2(prepared.empty(), prepared.c_str());
        zel::sim::Family4Sim zel70(zel::sim::Family4Sim::Zel70(2, 0));
        zel70.InfoFile() = zel::sim::FullInfo070("ZEL70", 2, 0, 4711, true).Bytes();
        // The receiver's port opens with its sensor's own settings, no question asked.
        const std::string seeded = zel::test::SeedFamily4(zel70, {"GPS receiver"});
        QVERIFY2(seeded.empty(), seeded.c_str());
        auto serving = zel::sim::SimPeerRunner::OnPty(zel70);
        app->Ports.Ports = {serving->SlaveName()};
        OpenTheTerminal(4);
        QCOMPARE(form->CurrentPageId(), PageId::terminalPage);
        QCOMPARE(Ports().currentData().toString(), QString("3"));
        QVERIFY(OpenOffered());

        serving->Freeze();
        app->Boxes.ExpectMessage(zel::Text("INTERNAL_COM_OPEN_LEFT"));
        // Main Menu once the redirect has gone out.
        bool left = false;
        QTimer leave;
        connect(&leave, &QTimer::timeout, form.get(), [&] {
            if (left || serving->HeldBytes() == 0) return;
            left = true;
            Button("MainMenuTerminalBTN")->click();
        });
        leave.start(0);
        Button("OpenComChannelBTN")->click();
        leave.stop();
        QVERIFY(left);
        // The user's own doing, no error.
        QCOMPARE(app->Boxes.Calls().back().Text, zel::KeyText("INTERNAL_COM_OPEN_LEFT"));
        QCOMPARE(app->Boxes.Calls().back().BoxKind, zel::MessageBoxes::Kind::Information);
        QTRY_COMPARE(form->CurrentPageId(), PageId::mainPage);
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        QVERIFY(!Session().Worker().Running());

        serving->Thaw();
        QTRY_VERIFY(serving->Locked([&] { return zel70.Count(26) == 1; }));
        QVERIFY(serving->Locked([&] { return zel70.LastRedirect().has_value(); }));
        QVERIFY(serving->Locked([&] { return !zel70.PassThrough().has_value(); }));
        // Its answers to both go out before the next connect.
        QTest::qWait(50);
        OpenTheTerminal(4);
        QCOMPARE(form->CurrentPageId(), PageId::terminalPage);
        QCOMPARE(ConfigXml->DeviceType, std::string("ZEL70"));
        Page().CancelButton()->click();
        serving->Stop();
        for (const std::string& error : zel70.Errors()) QFAIL(error.c_str());
    }

    void openAndCloseDoNothingWithoutTheWorker() {
        Page().ShowPorts({{{" ", ""}, {"COM1", "1"}}, 1});
        form->ShowPage(PageId::terminalPage);
        Button("OpenComChannelBTN")->click();
        Button("CloseComChannelBTN")->click();
        QVERIFY(OpenOffered());
        QCOMPARE(Ports().currentIndex(), 1);
    }
};

ZEL_QTEST(TerminalPageTest)
#include "TerminalPageTest.moc"
