// The end of the program by a signal: the Qt way, no work in the handler (zel::QuitSignals);
// here, on the window thread, what a Yes to "Quit the program?" does, without the question.

#include <QCoreApplication>
#include <QPushButton>
#include <cstring>
#include <exception>
#include <iostream>

#include "app/MainForm.h"
#include "app/pages/WaitPage.h"
#include "model/Globals.h"
#include "model/ZelSettingsXml.h"

std::string TMainForm::SaveSettingsForQuit() {
    if (SettingsXml == nullptr || SettingsXml->SaveToFile()) return {};
    return SettingsXml->LastError;
}

void TMainForm::QuitOnSignal(int signal) {
    if (quitBySignal_) return;
    quitBySignal_ = true;
    std::cerr << "zelprogrammer: " << ::strsignal(signal) << ": saving the settings and ending\n";
    const auto finish = [this]() noexcept {
        // Whoever sent the signal learns from the exit status that something was lost.
        bool clean = false;
        try {
            // The settings are kept as a close keeps them, also while the wait page is shown:
            // a signal is how a session's end or a service manager stops the program.
            const std::string error = SaveSettingsForQuit();
            if (!error.empty()) std::cerr << "zelprogrammer: " << error << '\n';
            closeApproved_ = true;
            close();
            clean = error.empty();
        } catch (const std::exception& error) {
            std::cerr << "zelprogrammer: " << error.what() << '\n';
        }
        QCoreApplication::exit(clean ? 0 : 1);
    };
    // Every event loop ends: an open dialog or box goes unanswered, and one opened later
    // returns at once, so nothing waits for a person who is not there.
    QCoreApplication::exit(0);
    if (!activity_.Busy()) {
        finish();
        return;
    }
    // As the wait page's Cancel: the operation unwinds and removes its temporary files. A
    // configuration write or a firmware transfer cannot be cancelled; it ends on its own.
    if (waitPage->CancelEnabled()) CancelRequested = true;
    activity_.WhenIdle(finish);
}
