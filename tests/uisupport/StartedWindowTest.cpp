/*
 * Qt Test calls init before and cleanup after each test function. init builds a fresh AppFixture
 * and its started form. cleanup checks that every scripted expectation was used, then tears both
 * down.
 */
#include "tests/uisupport/StartedWindowTest.h"

#include <QtTest>

#include "model/ZelConfigXml.h"

namespace zel::test {

void StartedWindowTest::init() {
    app = std::make_unique<AppFixture>();
    form = app->StartedForm();
    QVERIFY(form);
}

// Ownership of the document passes to the form. The returned pointer is valid only while the form
// holds that document, and is null if loading or replacing fails.
TZelConfigXml* StartedWindowTest::OpenFixture(const std::string& file) {
    auto document = std::make_unique<TZelConfigXml>();
    if (!document->LoadFromFile(FixtureFolder::FixtureFile(file))) return nullptr;
    TZelConfigXml* open = document.get();
    if (!form->ReplaceDocument(std::move(document))) return nullptr;
    form->SelectConfiguredDeviceType();
    return open;
}

void StartedWindowTest::cleanup() {
    QVERIFY(app->AllScriptsDone());
    // The form is destroyed before the fixture that started it, the reverse of the order of
    // creation.
    form.reset();
    app.reset();
}

}  // namespace zel::test
