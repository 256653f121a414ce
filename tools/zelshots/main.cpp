// zelshots: builds the main window on the test data, shows every registered page and dialog
// in turn and saves a picture of each as <out>/NN-name.png. Fails when an entry gives no file
// or a picture of a single colour, or when the window asked for something nobody expected.
//
//   zelshots --out FOLDER        (run under an X server, e.g. xvfb-run)
//
// It also makes the help's copies of its pictures, scaled smoothly to fit the help window (no
// display needed):
//
//   zelshots --fit WIDTH PICTURE COPY [PICTURE COPY ...]

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "model/ZelConfigXml.h"
#include "tests/sim/SourcePaths.h"
#include "tests/uisupport/ScriptedSeams.h"
#include "tools/zelshots/ShotRegistry.h"

namespace {

bool SingleColour(const QImage& image) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = pixels.pixel(0, 0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        if (std::any_of(line, line + pixels.width(), [&](QRgb p) { return p != first; })) {
            return false;
        }
    }
    return true;
}

// Shows one entry and saves its picture; empty on success, else what went wrong.
std::string Take(zel::shots::Entry& entry, zel::shots::Context& context, const QString& file) {
    QWidget* window = entry.ShowIt(context);
    if (window == nullptr) return "nothing to show";
    window->show();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window)) return "the window was never exposed";
    QCoreApplication::processEvents();
    const QImage picture = window->grab().toImage();
    if (picture.isNull() || !picture.save(file)) return "no picture written";
    if (!QImage(file).size().isValid()) return "the picture cannot be read back";
    if (SingleColour(picture)) return "the picture has a single colour";
    return {};
}

int Run(int argc, char** argv, const QString& out) {
    QApplication application(argc, argv);
    zel::test::AppFixture app;
    app.Folder.AddTool("zel-093");
    std::unique_ptr<TMainForm> form = app.StartedForm();
    if (!form) return 1;
    auto document = std::make_unique<TZelConfigXml>();
    if (!document->LoadFromFile(zel::sim::SourceFixturesDir() + "/config_full.xml")) {
        std::cerr << "zelshots: " << document->LastError << '\n';
        return 1;
    }
    form->ReplaceDocument(std::move(document));
    form->resize(900, 640);

    std::vector<zel::shots::Entry> entries = zel::shots::Entries();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.Order < b.Order; });
    // Entries of one order would follow the order in which their files' statics start, which
    // the build decides: the walk, whose pictures build on each other, would differ.
    const auto tie =
        std::adjacent_find(entries.begin(), entries.end(),
                           [](const auto& a, const auto& b) { return a.Order == b.Order; });
    if (tie != entries.end()) {
        std::cerr << "zelshots: " << tie->Name << " and " << std::next(tie)->Name
                  << " share the order " << tie->Order << '\n';
        return 1;
    }
    QDir().mkpath(out);
    // Pictures of an earlier walk go first: the numbers shift when entries are added, and a
    // stale picture would be taken for a current one.
    QDir folder(out);
    for (const QString& stale : folder.entryList(
             {QStringLiteral("[0-9][0-9]-*.png"), QStringLiteral("[0-9][0-9][0-9]-*.png")},
             QDir::Files)) {
        folder.remove(stale);
    }
    int failures = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QString file = QStringLiteral("%1/%2-%3.png")
                                 .arg(out)
                                 .arg(i + 1, 2, 10, QLatin1Char('0'))
                                 .arg(QString::fromStdString(entries[i].Name));
        zel::shots::Context context{*form, app, nullptr, {}};
        const std::string error = Take(entries[i], context, file);
        if (context.After) context.After();
        if (!error.empty()) {
            std::cerr << "zelshots: " << entries[i].Name << ": " << error << '\n';
            ++failures;
        } else {
            std::cout << file.toStdString() << '\n';
        }
    }
    for (const std::string& call : zel::test::TakeUnexpected()) {
        std::cerr << "zelshots: " << call << '\n';
        ++failures;
    }
    if (!app.AllScriptsDone()) ++failures;
    return failures == 0 ? 0 : 1;
}

// Writes each picture's copy at most `width` pixels wide; a narrower one is copied as it is.
int Fit(int width, const QStringList& pairs) {
    int failures = 0;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        QImage picture(pairs[i]);
        if (picture.isNull()) {
            std::cerr << "zelshots: cannot read " << pairs[i].toStdString() << '\n';
            ++failures;
            continue;
        }
        if (picture.width() > width)
            picture = picture.scaledToWidth(width, Qt::SmoothTransformation);
        QSaveFile copy(pairs[i + 1]);
        if (!copy.open(QIODevice::WriteOnly) || !picture.save(&copy, "PNG") || !copy.commit()) {
            std::cerr << "zelshots: cannot write " << pairs[i + 1].toStdString() << '\n';
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--fit") {
        const int width = argc >= 3 ? std::atoi(argv[2]) : 0;
        QStringList pairs;
        for (int i = 3; i < argc; ++i) pairs << QString::fromLocal8Bit(argv[i]);
        if (width <= 0 || pairs.isEmpty() || pairs.size() % 2 != 0) {
            std::cerr << "usage: zelshots --fit WIDTH PICTURE COPY [PICTURE COPY ...]\n";
            return 2;
        }
        return Fit(width, pairs);
    }
    QString out = QStringLiteral("screenshots");
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--out" && i + 1 < argc) {
            out = QString::fromLocal8Bit(argv[++i]);
        } else {
            std::cerr << "usage: zelshots [--out FOLDER] | --fit WIDTH PICTURE COPY ...\n";
            return 2;
        }
    }
    try {
        return Run(argc, argv, out);
    } catch (const std::exception& error) {
        std::cerr << "zelshots: " << error.what() << '\n';
        return 1;
    }
}
