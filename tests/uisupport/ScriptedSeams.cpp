/*
 * Scripted doubles of the window's message boxes, file chooser, dialog runner and help viewer,
 * each holding a first-in, first-out queue that the test fills with Expect calls before the code
 * under test runs. Each seam call checks the front of its queue and answers from it. Any call that
 * does not match goes through ReportUnexpected, which collects reports in one list for the whole
 * process and, inside a Qt Test function, also fails that function. The message boxes and the file
 * chooser also record every call they get, matched or not, for the test to inspect.
 */
#include "tests/uisupport/ScriptedSeams.h"

#include <QDialog>
#include <QTest>
#include <utility>

#include "ui/QtText.h"

namespace zel::test {

namespace {

// A function-local static is built on first use, so reports can be made from any double at any
// time without depending on the order in which globals are initialized.
std::vector<std::string>& Unexpected() {
    static std::vector<std::string> calls;
    return calls;
}

}  // namespace

void ReportUnexpected(const std::string& what) {
    Unexpected().push_back(what);
    // Outside a running Qt Test function the report is only stored, and the caller must collect it
    // with TakeUnexpected.
    if (QTest::currentTestFunction() != nullptr) {
        QTest::qFail(what.c_str(), __FILE__, __LINE__);
    }
}

// std::exchange hands back the collected list and leaves an empty one, so the next call returns
// only newer reports.
std::vector<std::string> TakeUnexpected() { return std::exchange(Unexpected(), {}); }

void ScriptedMessageBoxes::ExpectMessage(const std::string& text,
                                         std::function<void()> whileShown) {
    // Show ignores the answer that Take returns, so a message expectation carries no real answer.
    expected_.push_back({Box::Message, text, Answer::No, std::move(whileShown)});
}

void ScriptedMessageBoxes::ExpectQuestion(const std::string& text, bool yes) {
    expected_.push_back({Box::Question, text, yes ? Answer::Yes : Answer::No, {}});
}

void ScriptedMessageBoxes::ExpectChoice(const std::string& text, Answer answer) {
    expected_.push_back({Box::Choice, text, answer, {}});
}

MessageBoxes::Answer ScriptedMessageBoxes::Take(Box shape, const QString& text) {
    const auto name = [](Box box) {
        switch (box) {
            case Box::Message:
                return "message box";
            case Box::Question:
                return "question";
            case Box::Choice:
                break;
        }
        return "Yes/No/Cancel question";
    };
    // With no box scripted, the box answers Cancel, so the code under test follows its cancel path
    // rather than a made-up Yes or No.
    if (expected_.empty()) {
        ReportUnexpected(std::string("unexpected ") + name(shape) + ": " + S(text));
        return Answer::Cancel;
    }
    // The expectation is removed even if it then fails to match, unlike the other doubles here, so
    // one wrong box uses up one scripted box.
    Expected next = std::move(expected_.front());
    expected_.pop_front();
    // Matching is by substring: a script text of "saved" matches a box reading "File saved to
    // a.xml".
    if (next.Shape != shape || !text.contains(Q(next.Text))) {
        ReportUnexpected(std::string(name(shape)) + " \"" + S(text) + "\" where the script expected a " +
                         name(next.Shape) + " with \"" + next.Text + "\"");
        return Answer::Cancel;
    }
    // The callback runs before the answer is returned, that is, while the code under test is still
    // waiting on the box.
    if (next.WhileShown) next.WhileShown();
    return next.Given;
}

void ScriptedMessageBoxes::Show(QWidget* owner, const QString& text, Kind kind) {
    // The call is recorded before Take, so Calls() also lists boxes that were not expected.
    calls_.push_back({false, BoxTitle(owner), text, kind});
    Take(Box::Message, text);
}

bool ScriptedMessageBoxes::AskYesNo(QWidget* owner, const QString& question) {
    calls_.push_back({true, BoxTitle(owner), question, Kind::Information});
    return Take(Box::Question, question) == Answer::Yes;
}

MessageBoxes::Answer ScriptedMessageBoxes::AskYesNoCancel(QWidget* owner,
                                                          const QString& question) {
    calls_.push_back({true, BoxTitle(owner), question, Kind::Information});
    return Take(Box::Choice, question);
}

void ScriptedFileChooser::ExpectOpen(std::optional<QString> path) {
    expected_.push_back({false, path.has_value(), path.value_or(QString())});
}

void ScriptedFileChooser::ExpectSave(std::optional<QString> path) {
    expected_.push_back({true, path.has_value(), path.value_or(QString())});
}

std::optional<QString> ScriptedFileChooser::Take(bool save, const FileDialogSetup& setup) {
    // The setup is recorded before any check, so dialogs that were not expected also appear in
    // Calls().
    calls_.push_back(setup);
    const char* kind = save ? "save" : "open";
    // On a mismatch the front expectation stays queued. For example, an Open call while a Save is
    // scripted is reported and answers nullopt, and the Save still waits.
    if (expected_.empty() || expected_.front().Save != save) {
        ReportUnexpected("unexpected " + std::string(kind) + " dialog: " + S(setup.Title));
        return std::nullopt;
    }
    const Expected next = expected_.front();
    expected_.pop_front();
    // A cancel scripted through nullopt returns nullopt, and the stored empty path is never
    // returned.
    if (!next.Chosen) return std::nullopt;
    return next.Path;
}

std::optional<QString> ScriptedFileChooser::OpenFile(QWidget*, const FileDialogSetup& setup) {
    return Take(false, setup);
}

std::optional<QString> ScriptedFileChooser::SaveFile(QWidget*, const FileDialogSetup& setup) {
    return Take(true, setup);
}

void ScriptedDialogRunner::Expect(std::string className, Act act) {
    expected_.push_back({std::move(className), std::move(act)});
}

bool ScriptedDialogRunner::Run(QDialog& dialog) {
    // The name comes from the meta-object, so a dialog subclass without its own Q_OBJECT reports
    // the class name of its nearest Q_OBJECT base.
    const std::string className = dialog.metaObject()->className();
    if (expected_.empty() || expected_.front().ClassName != className) {
        ReportUnexpected("unexpected dialog " + className);
        return false;
    }
    Expected next = std::move(expected_.front());
    expected_.pop_front();
    // Starting from Rejected means that a script that closes the dialog without accepting it makes
    // Run return false.
    dialog.setResult(QDialog::Rejected);
    // show() rather than exec(), so no nested event loop runs and the script acts on the dialog
    // directly.
    dialog.show();
    next.Script(dialog);
    // A dialog left open is reported and then rejected, which closes it and makes Run return
    // false.
    if (dialog.isVisible()) {
        ReportUnexpected("the script left dialog " + className + " open");
        dialog.reject();
    }
    return dialog.result() == QDialog::Accepted;
}

void ScriptedHelpViewer::ExpectHelp(std::string keyword) {
    expected_.push_back(std::move(keyword));
}

void ScriptedHelpViewer::ShowHelp(QWidget*, const std::string& keyword) {
    // A mismatched keyword is reported, and the expectation stays at the front.
    if (expected_.empty() || expected_.front() != keyword) {
        ReportUnexpected("unexpected help request: " + keyword);
        return;
    }
    expected_.pop_front();
}

}  // namespace zel::test
