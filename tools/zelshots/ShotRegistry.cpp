/*
 * Keeps the registry of shots and the helpers they share. Each Register object, built at static
 * initialisation, appends its order, name and show function to one list. A shot's function can
 * open a fixture document, and ShowPage sets the menu caption and station label before switching
 * the form to the requested page.
 */
#include "tools/zelshots/ShotRegistry.h"

#include <QLabel>
#include <memory>
#include <utility>

#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "tests/uisupport/FixtureFolder.h"
#include "tests/uisupport/Named.h"

namespace zel::shots {

// A function-local static is built on first call, so Register objects in other files can append to
// it whatever their initialisation order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void OpenFixture(Context& c, const char* file) {
    auto document = std::make_unique<TZelConfigXml>();
    document->LoadFromFile(test::FixtureFolder::FixtureFile(file));
    c.Form.ReplaceDocument(std::move(document));
    c.Form.SelectConfiguredDeviceType();
}

EditContext DialogContext(TZelConfigXml& document) {
    return {document, CurrentDeviceType, ProgramXml};
}

QWidget* ShowPage(Context& c, PageId page, std::string_view menuKey, const char* station) {
    c.Form.SetMenuCaption(menuKey);
    test::Named<QLabel>(c.Form, "StationCaptionLabel")->setText(QString::fromUtf8(station));
    c.Form.ShowPage(page);
    return &c.Form;
}

Register::Register(int order, std::string name, Show show) {
    Entries().push_back({order, std::move(name), std::move(show)});
}

}  // namespace zel::shots
