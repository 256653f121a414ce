#include "tests/uisupport/ScriptedSeams.h"

#include <QDialog>
#include <QTest>
#include <utility>

#include "app/QtText.h"

namespace zel::test {

namespace {

std::vector<std::string>& Unexpected() {
    static std::vector<std::string> calls;
    return calls;
}

}  // namespace

void ReportUnexpected(const std::string& what) {
    Unexpected().push_back(what);
    if (QTest::currentTestFunction() != nullptr) {
        QTest::qFail(what.c_str(), __FILE__, __LINE__);
    }
}

std::vector<std::string> TakeUnexpected() { return std::exchange(Unexpected(), {}); }

void ScriptedMessageBoxes::ExpectMessage(const std::string& text) {
    expected_.push_back({false, text, false});
}

void ScriptedMessageBoxes::ExpectQuestion(const std::string& text, bool yes) {
    expected_.push_back({true, text, yes});
}

bool ScriptedMessageBoxes::Take(bool question, const QString& text) {
    const char* kind = question ? "question" : "message box";
    if (expected_.empty()) {
        ReportUnexpected(std::string("unexpected ") + kind + ": " + S(text));
        return false;
    }
    Expected next = std::move(expected_.front());
    expected_.pop_front();
    if (next.Question != question || !text.contains(Q(next.Text))) {
        ReportUnexpected(std::string(kind) + " \"" + S(text) + "\" where the script expected " +
                         (next.Question ? "a question" : "a message box") + " with \"" + next.Text +
                         "\"");
        return false;
    }
    return next.Yes;
}

void ScriptedMessageBoxes::Show(QWidget* owner, const QString& text, Kind kind) {
    calls_.push_back({false, BoxTitle(owner), text, kind});
    Take(false, text);
}

bool ScriptedMessageBoxes::AskYesNo(QWidget* owner, const QString& question) {
    calls_.push_back({true, BoxTitle(owner), question, Kind::Information});
    return Take(true, question);
}

void ScriptedFileChooser::ExpectOpen(std::optional<QString> path) {
    expected_.push_back({false, path.has_value(), path.value_or(QString())});
}

void ScriptedFileChooser::ExpectSave(std::optional<QString> path) {
    expected_.push_back({true, path.has_value(), path.value_or(QString())});
}

std::optional<QString> ScriptedFileChooser::Take(bool save, const FileDialogSetup& setup) {
    calls_.push_back(setup);
    const char* kind = save ? "save" : "open";
    if (expected_.empty() || expected_.front().Save != save) {
        ReportUnexpected(std::string("unexpected ") + kind + " dialog: " + S(setup.Title));
        return std::nullopt;
    }
    const Expected next = expected_.front();
    expected_.pop_front();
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
    const std::string className = dialog.metaObject()->className();
    if (expected_.empty() || expected_.front().ClassName != className) {
        ReportUnexpected("unexpected dialog " + className);
        return false;
    }
    Expected next = std::move(expected_.front());
    expected_.pop_front();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    next.Script(dialog);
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
    if (expected_.empty() || expected_.front() != keyword) {
        ReportUnexpected("unexpected help request: " + keyword);
        return;
    }
    expected_.pop_front();
}

}  // namespace zel::test
