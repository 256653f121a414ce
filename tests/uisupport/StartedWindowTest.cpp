#include "tests/uisupport/StartedWindowTest.h"

#include <QtTest>

namespace zel::test {

void StartedWindowTest::init() {
    app = std::make_unique<AppFixture>();
    form = app->StartedForm();
    QVERIFY(form);
}

void StartedWindowTest::cleanup() {
    QVERIFY(app->AllScriptsDone());
    form.reset();
    app.reset();
}

}  // namespace zel::test
