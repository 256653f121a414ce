// ZEL-Programmer: the command line, then the application, the main window and its event loop.

#include <unistd.h>

#include <QApplication>
#include <QLocale>
#include <exception>
#include <iostream>

#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "app/PortList.h"
#include "app/QuitSignals.h"
#include "app/logic/workflows/AccessPasswordCommand.h"
#include "link/CommunicationLog.h"
#include "link/TempFolder.h"
#include "platform/DataPaths.h"
#include "platform/DateFormat.h"
#include "platform/Numbers.h"

namespace {

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int Run(int argc, char** argv) {
    // A write past the file size limit then fails with its error, which the operation reports.
    zel::IgnoreFileSizeSignal();
    const zel::CommandLine line = zel::ParseCommandLine(Arguments(argc, argv));
    if (!line.Error.empty()) {
        std::cerr << "zelprogrammer: " << line.Error << "\nTry 'zelprogrammer --help'.\n";
        return 2;
    }
    if (line.Help) {
        std::cout << line.HelpText;
        return 0;
    }
    if (line.Version) {
        std::cout << zel::VersionText() << '\n';
        return 0;
    }
    if (line.SetAccessPasswordLevel != 0) {
        zel::AccessFileSetting setting;
        setting.ExplicitFile = line.AccessFile;
        setting.ProgramDir = zel::DataPaths::ProgramDir();
        setting.Root = ::geteuid() == 0;
        zel::StdinPasswordInput input(std::cerr);
        return zel::SetAccessPassword(line.SetAccessPasswordLevel, setting, input, std::cout,
                                      std::cerr);
    }

    QApplication application(argc, argv);
    // Taken from here on, before the private temporary folder is made (the log's check below
    // makes it): a signal during the start-up must not end the program by its default action,
    // which would leave that folder behind. It ends a box of the start-up at once (a failed
    // start then returns 1); the window acts on it once its loop runs: the settings a signal
    // saves must be the ones loaded.
    TMainForm* started = nullptr;
    zel::QuitSignals quitSignals(
        [&started](int signal) {
            if (started != nullptr) started->QuitOnSignal(signal);
        },
        true);
    zel::SetDecimalSeparator(QLocale::system().decimalPoint() == QStringLiteral(",") ? ',' : '.');
    zel::SetShortDateFormat(QLocale::system().dateFormat(QLocale::ShortFormat).toStdString());
    zel::CommunicationLog::Default().SetPath(zel::DataPaths::LogFile());
    zel::LogTempFolderFailure(zel::CommunicationLog::Default());

    zel::SystemPortList ports;
    for (const std::string& port : line.ExtraPorts) ports.AddExtraPort(port);
    zel::Seams seams;
    seams.Ports = &ports;

    TMainForm window(seams);
    if (!window.StartUp()) return 1;
    started = &window;
    quitSignals.Release();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "zelprogrammer: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "zelprogrammer: unexpected error\n";
    }
    return 1;
}
