#pragma once
// A Qt test of the started window: each test function gets a fresh fixture folder and a window
// whose start-up succeeded, and ends with every scripted box, dialog and help request used.
//
//     class MyTest : public zel::test::StartedWindowTest {
//         Q_OBJECT
//     private slots:
//         void something() { form->ShowPage(zel::PageId::mainPage); ... }
//     };

#include <QObject>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "tests/uisupport/AppFixture.h"

class TZelConfigXml;

namespace zel::test {

class StartedWindowTest : public QObject {
    Q_OBJECT

protected:
    // A configuration file of tests/fixtures as the window's document, its device type
    // selected; null on failure.
    TZelConfigXml* OpenFixture(const std::string& file);

    std::unique_ptr<AppFixture> app;
    std::unique_ptr<TMainForm> form;

private slots:
    void init();
    void cleanup();
};

}  // namespace zel::test
