// The main of the window's and the dialogs' Qt test programs: `test_app ClassName [QtTest
// options]` runs one registered class as QTEST_MAIN would; without a class name it lists them.

#include <QApplication>
#include <QtTest>
#include <iostream>
#include <vector>

#include "tests/uisupport/QtTestRegistry.h"

int main(int argc, char* argv[]) {
    if (argc < 2 || argv[1][0] == '-') {
        std::cerr << "usage: " << argv[0] << " TestClass [QtTest options]\ntest classes:\n";
        for (const auto& name : zel::test::QtTestNames()) std::cerr << "  " << name << '\n';
        return 2;
    }
    const std::string name = argv[1];
    // The class name is ours, not Qt's: the application and QtTest see the rest.
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    QApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    auto test = zel::test::MakeQtTest(name);
    if (!test) {
        std::cerr << argv[0] << ": no test class named " << name << '\n';
        return 2;
    }
    return QTest::qExec(test.get(), count, args.data());
}
