/*
 * Shows help pages for a keyword in one help window, created on first use and reused. ShowHelp
 * parents it to the active modal dialog if there is one, else to the last non-dialog home window,
 * and watches that dialog so that when it hides, the window moves back home, staying open if it
 * was. Load finds the keyword's page in the help folder, logs keywords without their own page, and
 * shows either that file or a not-available text.
 */
#include "app/QtHelpViewer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/logic/rules/HelpPages.h"
#include "link/CommunicationLog.h"
#include "platform/DataPaths.h"
#include "ui/CaptionTable.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace zel {

// The help window: the page, and Close (Escape closes it too).
class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
        setObjectName("HelpWindow");
        HelpBrowser = new QTextBrowser(this);
        HelpBrowser->setObjectName("HelpBrowser");
        // The browser does not follow links by itself; the anchorClicked handler below decides.
        HelpBrowser->setOpenLinks(false);
        HelpCloseBTN = new QPushButton(this);
        HelpCloseBTN->setObjectName("HelpCloseBTN");
        captions_.Add(this, "HELP_CAPTION");
        captions_.Add(HelpCloseBTN, "CLOSE_BTN");
        connect(HelpCloseBTN, &QPushButton::clicked, this, &QWidget::close);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, this, &QWidget::close);
        // Links lead to other help pages only.
        connect(HelpBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            // A link is followed only when it is an existing local .html file; any other link, a
            // web address included, is ignored.
            if (url.isLocalFile() && url.toLocalFile().endsWith(QStringLiteral(".html")) &&
                QFileInfo(url.toLocalFile()).isFile()) {
                HelpBrowser->setSource(url);
            }
        });

        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(HelpCloseBTN);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(HelpBrowser, 1);
        layout->addLayout(row);
        resize(720, 620);
        Retranslate();
    }

    void Retranslate() { captions_.Apply(); }

    QTextBrowser* HelpBrowser;
    QPushButton* HelpCloseBTN;

private:
    CaptionTable captions_;
};

namespace {

// The window a help window of `owner` belongs to when no dialog holds it: the first window up
// the parents that is not a dialog.
QWidget* HomeOf(QWidget* owner) {
    QWidget* window = owner ? owner->window() : nullptr;
    // Climbs out of nested dialogs, each step moving to the window of the dialog's parent, until a
    // non-dialog window or a parentless dialog.
    while (window && qobject_cast<QDialog*>(window) && window->parentWidget()) {
        window = window->parentWidget()->window();
    }
    // A chain ending in a parentless dialog gives null, and ShowHelp then keeps the previous home.
    return qobject_cast<QDialog*>(window) ? nullptr : window;
}

std::string HelpFolder() {
    // A help location set in HelpFileName wins over the program folder's help in the fallback
    // language.
    if (!HelpFileName.empty()) return HelpFileName;
    return HelpFolderOf(DataPaths::Folders().Program, HelpFallbackLanguage);
}

}  // namespace

QtHelpViewer::QtHelpViewer(CommunicationLog& log) : log_(log) {}

QtHelpViewer::QtHelpViewer() : QtHelpViewer(CommunicationLog::Default()) {}

QtHelpViewer::~QtHelpViewer() { delete window_.data(); }

QWidget* QtHelpViewer::Window() const { return window_; }

void QtHelpViewer::ShowHelp(QWidget* owner, const std::string& keyword) {
    if (QWidget* home = HomeOf(owner)) home_ = home;
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* parent = modal ? modal : home_.data();
    // The window is reparented whenever the parent it should have changes, so it belongs to the
    // current modal dialog, or to home when none is open.
    if (!window_) {
        window_ = new HelpWindow(parent);
    } else if (window_->parentWidget() != parent) {
        window_->setParent(parent, Qt::Window);
    }
    // One dialog is watched at a time: a new modal dialog takes the filter over from the previous
    // one.
    if (modal && modal != modalOwner_) {
        if (modalOwner_) modalOwner_->removeEventFilter(this);
        modalOwner_ = modal;
        modal->installEventFilter(this);
    }
    keyword_ = keyword;
    // An explicit request logs a missing page; Retranslate reloads with false, so the same keyword
    // is not logged again.
    Load(true);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool QtHelpViewer::eventFilter(QObject* watched, QEvent* event) {
    // The dialog that held the help window closes: the window goes back to the main window,
    // still open when it was.
    if (watched == modalOwner_ && event->type() == QEvent::Hide) {
        modalOwner_->removeEventFilter(this);
        modalOwner_ = nullptr;
        if (window_) {
            const bool open = window_->isVisible();
            // Reparenting hides a widget, so a window that was open is shown again.
            window_->setParent(home_, Qt::Window);
            if (open) window_->show();
        }
    }
    return QObject::eventFilter(watched, event);
}

void QtHelpViewer::Retranslate() {
    if (!window_) return;
    window_->Retranslate();
    Load(false);
}

void QtHelpViewer::Load(bool logMissing) {
    const HelpPageFound found = FindHelp(HelpFolder(), keyword_);
    if (logMissing && !found.OwnPage) log_.Write(MissingHelpPageLogText(keyword_, found));
    shownFile_ = found.File;
    QTextBrowser& browser = *window_->HelpBrowser;
    // An empty File means no page was found: an HTML-escaped not-available text is shown instead.
    if (shownFile_.empty()) {
        browser.setHtml(
            QStringLiteral("<p>%1</p>").arg(KeyText("HELP_NOT_AVAILABLE").toHtmlEscaped()));
        return;
    }
    browser.setSource(QUrl::fromLocalFile(Q(shownFile_)));
}

}  // namespace zel

#include "QtHelpViewer.moc"
