// The terminal page over a pseudo-terminal: the maintenance button, the link pages and the
// dispatcher's branch; a typed character and its echo; the internal ports of a family 1 device
// with the pass-through opened with and without the settings dialog, and the ways out.

#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MainForm.h"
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
#include "tests/sim/BaudRates.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/SimPeer.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/uisupport/DeviceWorld.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/QtTestRegistry.h"
#include "tests/uisupport/StartedWindowTest.h"

using zel::test::Named;

using zel::PageId;

namespace {

// A device that echoes what it gets, then a prompt.
class EchoPeer final : public zel::sim::SimPeer {
public:
    void OnBytes(std::span<const std::uint8_t> bytes) override {
        Send(bytes, zel::Millis(0));
        Send(std::string_view(">"), zel::Millis(0));
    }
};

}  // namespace

class TerminalPageTest : public zel::test::StartedWindowTest {
    Q_OBJECT

    std::unique_ptr<zel::sim::Family1Sim> device;
    std::unique_ptr<EchoPeer> echo;
    std::unique_ptr<zel::sim::SimPeerRunner> runner;

    zel::TerminalPage& Page() const { return *form->terminalPage; }
    QString Shown() const { return Page().TerminalWND->toPlainText(); }

    // The maintenance menu's button, the direct cable, the family, OK on the port page.
    void OpenTheTerminal(int family) {
        form->ShowPage(PageId::settingsPage);
        Named<QPushButton>(*form->settingsPage, "TerminalWindowSubstationBTN")->click();
        Named<QPushButton>(*form->selectModemPage, "UseDirectCommunicationBTN")->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QComboBox& families = *Named<QComboBox>(*form->selectPortPage, "CommunicationProtocolCB");
        families.setCurrentIndex(families.findData(family));
        QCOMPARE(form->selectPortPage->SelectedFamily(), family);
        Named<QPushButton>(*form->selectPortPage, "SelectPortOKBTN")->click();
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
        QComboBox& ports = *Page().InternalComPortCB;
        const int index = ports.findData(id);
        QVERIFY(index > 0);
        ports.setCurrentIndex(index);
        emit ports.activated(index);
        QVERIFY(Page().OpenComChannelBTN->isEnabled());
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
        QVERIFY(form->TerminalThread.Running());
        QCOMPARE(Page().InternalComPortCB->count(), 1);
        QVERIFY(!Page().OpenComChannelBTN->isEnabled());
        QVERIFY(!Page().CloseComChannelBTN->isEnabled());

        QTest::keyClick(Page().TerminalWND, Qt::Key_A);
        QTRY_COMPARE(Shown(), QString("a>"));
        QTest::keyClick(Page().TerminalWND, Qt::Key_Return);
        QTRY_COMPARE(Shown(), QString("a>\n>"));

        Page().TerminalCancelBTN->click();
        QCOMPARE(form->CurrentPageId(), PageId::selectPortPage);
        QVERIFY(!form->TerminalThread.Running());
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        runner->Stop();
        for (const std::string& error : echo->Errors()) QFAIL(error.c_str());
    }

    void thePassThroughOpensWithAndWithoutTheDialog() {
        StartFamily1Device();
        OpenTheTerminal(1);
        QCOMPARE(form->CurrentPageId(), PageId::terminalPage);
        QCOMPARE(ConfigXml->Name, std::string("Riverside"));
        // Port 0 is never offered; no item uses a port, so nothing is chosen.
        QComboBox& ports = *Page().InternalComPortCB;
        QCOMPARE(ports.itemText(0), QString(" "));
        QCOMPARE(ports.findData(QString("0")), -1);
        QVERIFY(ports.findData(QString("1")) > 0);
        QCOMPARE(ports.currentIndex(), 0);
        QVERIFY(!Page().OpenComChannelBTN->isEnabled());

        // Port 1 of a ZEL93III opens with the device's own settings, no question asked.
        ChoosePort("1");
        Page().OpenComChannelBTN->click();
        QVERIFY(InPassThrough(1));
        QVERIFY(Page().CloseComChannelBTN->isEnabled());
        QVERIFY(!Page().OpenComChannelBTN->isEnabled());
        // The device loops the pass-through back: a typed letter comes back and shows once.
        for (const char key : {'x', 'y'}) {
            QTest::keyClick(Page().TerminalWND, key);
            QTest::qWait(50);  // the echo comes back before the next key, as a person types
            form->Terminal.Step();
        }
        QCOMPARE(Shown(), QString("xy"));
        QCOMPARE(runner->Locked([&] { return device->InternalPortBytes(); }),
                 (std::vector<std::uint8_t>{'x', 'y'}));
        Page().CloseComChannelBTN->click();
        QVERIFY(!InPassThrough(1));
        QCOMPARE(ports.currentIndex(), 0);
        QVERIFY(!Page().CloseComChannelBTN->isEnabled());

        // Port 3 needs mode and baud rate; Cancel sends nothing.
        ChoosePort("3");
        app->Dialogs.Expect("TComDirectBaudrateForm", [](QDialog& shown) { shown.reject(); });
        Page().OpenComChannelBTN->click();
        QVERIFY(!InPassThrough(3));
        QVERIFY(Page().OpenComChannelBTN->isEnabled());
        QString offered;
        app->Dialogs.Expect("TComDirectBaudrateForm", [&offered](QDialog& shown) {
            auto& dialog = static_cast<TComDirectBaudrateForm&>(shown);
            offered = QString("%1 modes, %2 at %3")
                          .arg(dialog.ModeCB->count())
                          .arg(dialog.BaudRateCB->currentText())
                          .arg(dialog.BaudRateCB->count());
            dialog.ModeCB->setCurrentIndex(1);
            dialog.OKBTN()->click();
        });
        Page().OpenComChannelBTN->click();
        QCOMPARE(offered, QString("2 modes, 9600 at 4"));
        QVERIFY(InPassThrough(3));

        // Cancel closes the pass-through and the link.
        Page().TerminalCancelBTN->click();
        QVERIFY(!InPassThrough(3));
        QVERIFY(ConfigXml->DeviceInterface == nullptr);
        QVERIFY(!form->TerminalThread.Running());
        runner->Stop();
        for (const std::string& error : device->Errors()) QFAIL(error.c_str());
    }

    void openAndCloseDoNothingWithoutTheWorker() {
        Page().ShowPorts({{{" ", ""}, {"COM1", "1"}}, 1});
        form->ShowPage(PageId::terminalPage);
        Page().OpenComChannelBTN->click();
        Page().CloseComChannelBTN->click();
        QVERIFY(Page().OpenComChannelBTN->isEnabled());
        QCOMPARE(Page().InternalComPortCB->currentIndex(), 1);
    }
};

ZEL_QTEST(TerminalPageTest)
#include "TerminalPageTest.moc"
