#pragma once
// What the dialogs' Qt tests share: the scripted seams a dialog reaches, and the walk along
// the dialog's tab chain with the check that it follows the layout.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QString>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/QtDialogRunner.h"
#include "dialogs/ZelDialog.h"
#include "tests/uisupport/Named.h"
#include "tests/uisupport/ScriptedSeams.h"
#include "ui/Seams.h"

namespace zel::test {

struct DialogSeams {
    ScriptedMessageBoxes Boxes;
    ScriptedDialogRunner Dialogs;
    ScriptedHelpViewer Help;

    Seams Get() {
        Seams seams;
        seams.Boxes = &Boxes;
        seams.Dialogs = &Dialogs;
        seams.Help = &Help;
        return seams;
    }
    bool Done() const { return Boxes.Done() && Dialogs.Done() && Help.Done(); }
};

// F1 and Help reach the scripted help as the dialog runner would hand them on.
inline QMetaObject::Connection WireHelp(ZelDialog& dialog, DialogSeams& seams) {
    return ConnectHelp(dialog, seams.Help);
}

// What the rate lists of a dialog with a normal and an alarm rate show: "unit rate, unit rate".
inline QString RatesShown(const QDialog& dialog) {
    return Named<QComboBox>(dialog, "NormalRateTimeCB")->currentText() + " " +
           Named<QComboBox>(dialog, "NormalRateCB")->currentText() + ", " +
           Named<QComboBox>(dialog, "AlarmRateTimeCB")->currentText() + " " +
           Named<QComboBox>(dialog, "AlarmRateCB")->currentText();
}

// Shows the dialog (not modal) and waits until it has the keyboard.
inline bool ShowActive(QDialog& dialog) {
    dialog.show();
    return QTest::qWaitForWindowActive(&dialog);
}

// The widgets Tab visits, once round from the focused one, turned to begin with the topmost.
inline std::vector<QWidget*> TabWalk(QDialog& dialog) {
    std::vector<QWidget*> visited;
    QWidget* first = QApplication::focusWidget();
    for (QWidget* now = first; now != nullptr && visited.size() < 50;) {
        visited.push_back(now);
        QTest::keyClick(now, Qt::Key_Tab);
        now = QApplication::focusWidget();
        if (now == first) break;
    }
    const auto top = [&dialog](QWidget* widget) {
        const QPoint at = widget->mapTo(&dialog, QPoint(0, 0));
        return std::make_pair(at.y(), at.x());
    };
    std::rotate(visited.begin(),
                std::min_element(visited.begin(), visited.end(),
                                 [&](QWidget* a, QWidget* b) { return top(a) < top(b); }),
                visited.end());
    return visited;
}

// Every control Tab should reach: shown, enabled and taking focus by Tab.
inline std::size_t TabStops(QDialog& dialog) {
    std::size_t stops = 0;
    for (QWidget* widget : dialog.findChildren<QWidget*>())
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            widget->focusProxy() == nullptr)
            ++stops;
    return stops;
}

// Whether each widget of the walk stands below the one before, or in its row to its right.
inline bool FollowsLayout(QDialog& dialog, const std::vector<QWidget*>& walk, QString* why) {
    for (std::size_t i = 1; i < walk.size(); ++i) {
        const QRect a(walk[i - 1]->mapTo(&dialog, QPoint(0, 0)), walk[i - 1]->size());
        const QRect b(walk[i]->mapTo(&dialog, QPoint(0, 0)), walk[i]->size());
        const bool sameRow = std::abs(a.center().y() - b.center().y()) < a.height() / 2;
        const bool next = sameRow ? b.left() > a.left() : b.center().y() > a.center().y();
        if (!next) {
            *why = walk[i - 1]->objectName() + " comes before " + walk[i]->objectName();
            return false;
        }
    }
    return true;
}

// Tab reaches every control, `stops` of them, in the order of the layout.
inline bool TabChainFollowsLayout(QDialog& dialog, std::size_t stops, QString* why) {
    const std::vector<QWidget*> walk = TabWalk(dialog);
    if (walk.size() != stops || TabStops(dialog) != stops) {
        *why = QStringLiteral("Tab reaches %1 of %2 controls, %3 expected")
                   .arg(walk.size())
                   .arg(TabStops(dialog))
                   .arg(stops);
        return false;
    }
    return FollowsLayout(dialog, walk, why);
}

}  // namespace zel::test
