// The main of the window's and the dialogs' Qt test programs: `test_app ClassName [QtTest
// options]` runs one registered class as QTEST_MAIN would; without a class name it lists them.
// A run without failures that skipped a function ends with kSkipped, which the ctest
// registration takes as a skip (SKIP_RETURN_CODE): QtTest itself ends such a run with 0, which
// ctest would count as passed.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <iostream>
#include <string>
#include <vector>

#include "tests/uisupport/QtTestRegistry.h"

namespace {

constexpr int kSkipped = 77;

// The functions a TAP log records as skipped.
int SkipsIn(const QString& tapLog) {
    QFile file(tapLog);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    int skips = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.startsWith("ok ") && line.contains("# SKIP")) ++skips;
    }
    return skips;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argv[1][0] == '-') {
        std::cerr << "usage: " << argv[0] << " TestClass [QtTest options]\ntest classes:\n";
        for (const auto& name : zel::test::QtTestNames()) std::cerr << "  " << name << '\n';
        return 2;
    }
    const std::string name = argv[1];
    // The class name is ours, not Qt's: the application and QtTest see the rest, and a TAP log
    // beside the usual output (which a log of its own replaces unless it is asked for too).
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    bool ownLogs = false;
    for (int i = 2; i < argc; ++i) ownLogs = ownLogs || std::string(argv[i]) == "-o";
    QTemporaryDir logFolder;
    const std::string tapLog = logFolder.filePath("run.tap").toStdString();
    std::string plainOption = "-o", plain = "-,txt", tapOption = "-o", tap = tapLog + ",tap";
    if (logFolder.isValid()) {
        if (!ownLogs) args.insert(args.end(), {plainOption.data(), plain.data()});
        args.insert(args.end(), {tapOption.data(), tap.data()});
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    QApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    auto test = zel::test::MakeQtTest(name);
    if (!test) {
        std::cerr << argv[0] << ": no test class named " << name << '\n';
        return 2;
    }
    const int failures = QTest::qExec(test.get(), count, args.data());
    if (failures == 0 && logFolder.isValid() && SkipsIn(QString::fromStdString(tapLog)) > 0)
        return kSkipped;
    // So many failures never read as a skip.
    return failures == kSkipped ? kSkipped + 1 : failures;
}
