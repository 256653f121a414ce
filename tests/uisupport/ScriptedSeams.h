#pragma once
// Scripted doubles of the window's seams. Each answers from a script the test wrote first and
// reports any call it did not expect: in a Qt Test program the test fails at once; other
// programs (the screenshot walk) read TakeUnexpected().

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/FileChooser.h"
#include "app/HelpViewer.h"
#include "app/PortList.h"
#include "app/QtDialogRunner.h"
#include "ui/MessageBoxes.h"

namespace zel::test {

// Records a call nobody expected (and fails the running Qt Test function).
void ReportUnexpected(const std::string& what);
// What was reported since the last call, oldest first.
std::vector<std::string> TakeUnexpected();

class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Call {
        bool Question = false;
        QString Title;
        QString Text;
        Kind BoxKind = Kind::Information;
    };

    // The next box is an OK box whose text contains `text`; `whileShown` (when given) runs
    // while it is up, to look at the window behind it.
    void ExpectMessage(const std::string& text, std::function<void()> whileShown = {});
    // The next box is a question whose text contains `text`, answered Yes or No.
    void ExpectQuestion(const std::string& text, bool yes);
    // The next box is a Yes/No/Cancel question whose text contains `text`.
    void ExpectChoice(const std::string& text, Answer answer);

    // Every expected box has come.
    bool Done() const { return expected_.empty(); }
    const std::vector<Call>& Calls() const { return calls_; }

    void Show(QWidget* owner, const QString& text, Kind kind) override;
    bool AskYesNo(QWidget* owner, const QString& question) override;
    Answer AskYesNoCancel(QWidget* owner, const QString& question) override;

private:
    enum class Box { Message, Question, Choice };
    struct Expected {
        Box Shape;
        std::string Text;
        Answer Given;
        std::function<void()> WhileShown;
    };
    Answer Take(Box shape, const QString& text);

    std::deque<Expected> expected_;
    std::vector<Call> calls_;
};

class ScriptedFileChooser final : public FileChooser {
public:
    // The next dialog opens (or saves) and answers `path`; nullopt: the user cancels.
    void ExpectOpen(std::optional<QString> path);
    void ExpectSave(std::optional<QString> path);
    bool Done() const { return expected_.empty(); }
    const std::vector<FileDialogSetup>& Calls() const { return calls_; }

    std::optional<QString> OpenFile(QWidget* owner, const FileDialogSetup& setup) override;
    std::optional<QString> SaveFile(QWidget* owner, const FileDialogSetup& setup) override;

private:
    std::optional<QString> Take(bool save, const FileDialogSetup& setup);
    struct Expected {
        bool Save;
        bool Chosen;  // false: the user cancels
        QString Path;
    };
    std::deque<Expected> expected_;
    std::vector<FileDialogSetup> calls_;
};

// Shows the dialog without a nested event loop and lets the script act as the user: fill the
// controls, then press OK or Cancel. A script that leaves the dialog open fails the test.
class ScriptedDialogRunner final : public DialogRunner {
public:
    using Act = std::function<void(QDialog&)>;
    // The next dialog run is of class `className` (as its meta-object names it).
    void Expect(std::string className, Act act);
    bool Done() const { return expected_.empty(); }

    bool Run(QDialog& dialog) override;

private:
    struct Expected {
        std::string ClassName;
        Act Script;
    };
    std::deque<Expected> expected_;
};

class ScriptedHelpViewer final : public HelpViewer {
public:
    void ExpectHelp(std::string keyword);
    bool Done() const { return expected_.empty(); }

    void ShowHelp(QWidget* owner, const std::string& keyword) override;

private:
    std::deque<std::string> expected_;
};

// The serial ports a test offers.
class FixedPortList final : public PortList {
public:
    std::vector<std::string> Ports;
    std::vector<std::string> Modems;
    std::vector<std::string> SerialPorts() override { return Ports; }
    std::vector<std::string> ModemNames() override { return Modems; }
};

}  // namespace zel::test
