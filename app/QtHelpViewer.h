#pragma once
// The program's help: the HTML page of the keyword in the help folder of the current language
// (HelpFileName, "help/<language>/" next to the program), falling back to English and then to
// the index page, in one non-modal window with a Close button. While a modal dialog is open
// the window belongs to it, so help asked for inside the dialog can be read, scrolled and
// closed; when the dialog goes the window returns to the main window. A keyword without a
// page of its own is written to the communication log before the index page stands in.

#include <QObject>
#include <QPointer>
#include <string>

#include "app/HelpViewer.h"

class QTextBrowser;
class QPushButton;

namespace zel {

class CommunicationLog;
class HelpWindow;

class QtHelpViewer final : public QObject, public HelpViewer {
    Q_OBJECT
public:
    // `log` records keywords that have no page of their own.
    explicit QtHelpViewer(CommunicationLog& log);
    QtHelpViewer();
    ~QtHelpViewer() override;

    void ShowHelp(QWidget* owner, const std::string& keyword) override;
    void Retranslate() override;

    // The help window once it has been shown (null before, or after its owner went).
    QWidget* Window() const;
    // The file shown; empty when no help page was found.
    const std::string& ShownFile() const { return shownFile_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the keyword's page; with `logMissing`, a keyword without one is logged.
    void Load(bool logMissing);

    CommunicationLog& log_;
    QPointer<HelpWindow> window_;
    QPointer<QWidget> home_;        // the main window, where the help window lives
    QPointer<QWidget> modalOwner_;  // the modal dialog it belongs to for now
    std::string keyword_;
    std::string shownFile_;
};

}  // namespace zel
