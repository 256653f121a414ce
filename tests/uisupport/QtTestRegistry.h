#pragma once
// The window's and the dialogs' Qt tests share one program per folder: each test class registers
// itself by name, and the program runs the one class its first argument names, so ctest still
// runs every class as its own process.
//
//     class MyTest : public QObject { Q_OBJECT ... };
//     ZEL_QTEST(MyTest)
//     #include "MyTest.moc"

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zel::test {

using QtTestFactory = std::function<std::unique_ptr<QObject>()>;

// Returns true so that a registration can initialise a namespace-scope constant.
bool RegisterQtTest(const char* name, QtTestFactory factory);

// The test class of that name, made when asked (after the application exists); null if none.
std::unique_ptr<QObject> MakeQtTest(const std::string& name);

// Every registered name, sorted.
std::vector<std::string> QtTestNames();

}  // namespace zel::test

#define ZEL_QTEST(TestClass)                                                                   \
    namespace {                                                                                \
    [[maybe_unused]] const bool zelQtTestRegistered_##TestClass = ::zel::test::RegisterQtTest( \
        #TestClass, [] { return std::unique_ptr<QObject>(std::make_unique<TestClass>()); });  \
    }
