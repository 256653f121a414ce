// SIGTERM ends the program cleanly: the program (this test program run again as a child, with
// the window and the signal handling of the real one) is killed in the middle of saving a
// configuration again and again, in the middle of a download and while idle. Each time the
// target holds what it held or a whole new file, no temporary file is left anywhere (the child's
// temporary folder ends empty), and the settings were saved as a Yes to "Quit the program?"
// saves them.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/MainForm.h"
#include "app/QuitSignals.h"
#include "app/logic/rules/LinkChoices.h"
#include "app/pages/DataPeriodPage.h"
#include "app/pages/LinkPages.h"
#include "app/pages/MenuPages.h"
#include "app/pages/SelectPortPage.h"
#include "app/pages/WaitPage.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelSettings.h"
#include "model/ZelSettingsXml.h"
#include "platform/AtomicFileWriter.h"
#include "platform/Clock.h"
#include "platform/DataPaths.h"
#include "platform/MessageText.h"
#include "platform/XmlDom.h"
#include "tests/app/Family1Window.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/SimPeerRunner.h"
#include "tests/sim/TempFolder.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/WindowPages.h"
#include "ui/QtText.h"

using zel::test::Named;
using zel::test::Pages;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

constexpr const char* kChildFlag = "--signal-child";
constexpr const char* kOldTarget = "the user's file as it was";
constexpr const char* kMarkedModem = "modem remembered before the signal";

// ---- The child: the window as the program runs it, one operation going on ----

// Writes a line for the parent (it waits for it before it sends the signal).
void Tell(const char* line) { std::cout << line << std::endl; }

// The settings are written to `folder`, which outlives the child; everything else lives in
// the child's fixture folder.
struct ChildWorld {
    explicit ChildWorld(const std::string& folder)
        : paths(zel::DataFolders{app.Folder.Dir(), folder + "/", folder + "/"}) {}

    zel::test::AppFixture app;
    zel::ScopedDataPaths paths;
    std::unique_ptr<TMainForm> form;
};

int RunChild(const std::string& role, const std::string& folder) {
    ChildWorld world(folder);
    // As the program does: the signals are taken before the start-up and handed to the window
    // once its loop runs.
    zel::QuitSignals quitting(
        [&world](int signal) {
            // Handed over before the window's loop runs: it would be lost.
            if (!world.form) std::_Exit(6);
            world.form->QuitOnSignal(signal);
        },
        true);
    // A signal in the middle of the start-up, which pumps events to show the start page.
    if (role == "startup") {
        ::raise(SIGTERM);
        QCoreApplication::processEvents();
    }
    world.form = world.app.StartedForm();
    if (!world.form) return 3;
    TMainForm& form = *world.form;
    SettingsXml->Settings->Modem = kMarkedModem;
    // The settings file cannot be written at the quit.
    if (role == "unsaved") zel::AtomicFileWriter::SetFaults({folder, EACCES, 0});
    quitting.Release();
    const std::string target = folder + "/target/file";

    std::unique_ptr<zel::sim::Family1Sim> device;
    std::unique_ptr<zel::sim::SimPeerRunner> runner;
    zel::VirtualClock clock;
    std::function<void()> saveAgain;
    bool told = false;
    if (role == "save") {
        auto document = std::make_unique<TZelConfigXml>();
        if (!document->LoadFromFile(zel::test::FixtureFolder::FixtureFile("config_full.xml")) ||
            !form.ReplaceDocument(std::move(document)))
            return 4;
        // Saves follow each other without a pause: the signal comes in the middle of one.
        saveAgain = [&] {
            if (!ConfigXml->SaveToFile(target)) std::_Exit(5);
            if (!told) Tell("busy");
            told = true;
            QTimer::singleShot(0, &form, saveAgain);
        };
        QTimer::singleShot(0, &form, saveAgain);
    } else if (role == "download") {
        zel::test::UseFamily1World(form, world.app.Folder);
        form.SetClock(clock);
        clock.SetWallNow(sys_days{2018y / April / 2} + hours(12));
        device = std::make_unique<zel::sim::Family1Sim>(zel::sim::Family1Sim::Zel93III(1, 4));
        zel::test::SeedFamily1Device(*device, "ZEL93III", 1, 4, "1");
        zel::sim::Family1RecordPlan plan;
        device->Records().Normal().Fill(zel::sim::MakeFamily1RecordText(plan));
        device->SetTagList(zel::sim::MakeFamily1TagList(plan.tags));
        runner = zel::sim::SimPeerRunner::OnPty(*device);
        world.app.Ports.Ports = {runner->SlaveName()};
        form.ShowPage(zel::PageId::mainPage);
        Named<QPushButton>(*Pages(form).mainPage, "DownloadDataBTN")->click();
        Named<QPushButton>(*Pages(form).selectModemPage, "UseDirectCommunicationBTN")->click();
        Named<QComboBox>(*Pages(form).selectPortPage, "CommunicationProtocolCB")
            ->setCurrentIndex(zel::FamilyChoiceIndex(1));
        Named<QPushButton>(*Pages(form).selectPortPage, "SelectPortOKBTN")->click();
        Named<QDateEdit>(*Pages(form).dataPeriodPage, "DateTimeStartPicker")
            ->setDate(QDate(2018, 3, 1));
        Named<QDateEdit>(*Pages(form).dataPeriodPage, "DateTimeEndPicker")
            ->setDate(QDate(2018, 3, 30));
        // Slow records: the transfer is still running when the signal comes.
        device->SetAnswerDelay(zel::Millis(10));
        world.app.Files.ExpectSave(QString::fromStdString(target));
        world.app.Boxes.ExpectMessage("");
        QTimer::singleShot(0, &form, [&form] {
            Named<QPushButton>(*Pages(form).dataPeriodPage, "SelectPeriodOKBTN")->click();
        });
        auto* watch = new QTimer(&form);
        QObject::connect(watch, &QTimer::timeout, &form, [&form, watch] {
            // The records are moving (not the configuration read before them).
            if (!Named<QLabel>(*Pages(form).waitPage, "WaitLabel")
                     ->text()
                     .contains(zel::KeyText("SAVING")))
                return;
            watch->stop();
            Tell("busy");
        });
        watch->start(5);
    } else {
        QTimer::singleShot(0, &form, [] { Tell("busy"); });
    }
    const int status = QApplication::exec();
    if (runner) runner->Stop();
    return status;
}

// ---- The parent ----

struct ChildEnd {
    bool exited = false;  // by returning from main, not killed by the signal
    int status = -1;
};

// Runs this program as the child of `role` with its temporary folder at `tmp`, waits for it
// to say it is busy, sends SIGTERM and waits for its end. A child that signals itself during
// its start-up gets no signal: it must end on its own one.
ChildEnd RunAndSignal(const std::string& role, const std::string& folder, const std::string& tmp) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {self, kChildFlag, role, folder};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        if (!entry.starts_with("TMPDIR=") && !entry.starts_with("XDG_RUNTIME_DIR="))
            env.emplace_back(entry);
    }
    // Qt's runtime folder lives beside it, not in it: the temporary folder is the program's.
    env.push_back("TMPDIR=" + tmp);
    env.push_back("XDG_RUNTIME_DIR=" + folder + "/run");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execve(self.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ChildEnd end;
    if (pid < 0) {
        ::close(out[0]);
        return end;
    }
    std::string said;
    const auto deadline = steady_clock::now() + seconds(30);
    const bool signalsItself = role == "startup";
    while (!signalsItself && said.find("busy\n") == std::string::npos &&
           steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buffer[256];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        said.append(buffer, static_cast<std::size_t>(n));
    }
    if (!signalsItself) ::kill(pid, SIGTERM);
    int status = 0;
    while (steady_clock::now() < deadline && ::waitpid(pid, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(milliseconds(10));
    if (::waitpid(pid, &status, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ::close(out[0]);
    end.exited = WIFEXITED(status);
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return end;
}

// The names in `folder`, separated by blanks.
std::string Entries(const fs::path& folder) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder))
        names += (names.empty() ? "" : " ") + entry.path().filename().string();
    return names;
}

}  // namespace

class SignalQuitTest : public QObject {
    Q_OBJECT

    // The child's end, its temporary folder and the target's folder, and the saved settings.
    void CheckCleanEnd(const ChildEnd& end, const zel::test::TempFolder& folder) {
        QVERIFY2(end.exited, std::to_string(end.status).c_str());
        QCOMPARE(end.status, 0);
        const std::string left = Entries(folder.File("tmp"));
        QVERIFY2(left.empty(), left.c_str());
        const std::string beside = Entries(folder.File("target"));
        QVERIFY2(beside == "file", beside.c_str());
        QVERIFY(folder.Read("zelsettings.xml").find(kMarkedModem) != std::string::npos);
    }

    void Prepare(const zel::test::TempFolder& folder) {
        fs::create_directories(folder.File("tmp"));
        fs::create_directories(folder.File("run"));
        fs::permissions(folder.File("run"), fs::perms::owner_all);
        fs::create_directories(folder.File("target"));
        folder.Write("target/file", kOldTarget);
    }

private slots:
    void duringRepeatedSaves() {
        zel::test::TempFolder folder;
        Prepare(folder);
        CheckCleanEnd(RunAndSignal("save", folder.Path().string(), folder.File("tmp")), folder);
        // The last save went through whole.
        zel::XmlDocument saved;
        QVERIFY(saved.Load(folder.File("target/file")));
        QCOMPARE(saved.DocumentElement().BaseName(), std::string("zelconfig"));
    }

    void theUsersFileStaysAsItWas_data() {
        QTest::addColumn<QString>("role");
        QTest::newRow("during a download") << "download";
        QTest::newRow("while idle") << "idle";
        // Held until the window's loop runs: then the settings loaded are the ones saved.
        QTest::newRow("during the start-up") << "startup";
    }
    void theUsersFileStaysAsItWas() {
        QFETCH(QString, role);
        zel::test::TempFolder folder;
        Prepare(folder);
        CheckCleanEnd(RunAndSignal(role.toStdString(), folder.Path().string(), folder.File("tmp")),
                      folder);
        QCOMPARE(folder.Read("target/file"), std::string(kOldTarget));
    }

    // Whoever sent the signal learns that the settings were lost: the program ends as cleanly,
    // with a status that is not 0.
    void aSettingsFileThatCannotBeSavedEndsWithAFailure() {
        zel::test::TempFolder folder;
        Prepare(folder);
        const std::string settingsBefore = folder.Read("zelsettings.xml");
        const ChildEnd end = RunAndSignal("unsaved", folder.Path().string(), folder.File("tmp"));
        QVERIFY2(end.exited, std::to_string(end.status).c_str());
        QCOMPARE(end.status, 1);
        const std::string left = Entries(folder.File("tmp"));
        QVERIFY2(left.empty(), left.c_str());
        QCOMPARE(folder.Read("zelsettings.xml"), settingsBefore);
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc == 4 && std::string(argv[1]) == kChildFlag) return RunChild(argv[2], argv[3]);
    SignalQuitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SignalQuitTest.moc"
