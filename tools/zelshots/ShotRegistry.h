#pragma once
// The screenshot walk's registry. Each area registers its pages and dialogs in a file of its
// own in this folder, with the fill that makes them look as a user sees them:
//
//     static const zel::shots::Register kStart(100, "start-page", [](zel::shots::Context& c) {
//         c.Form.ShowPage(zel::PageId::startPage);
//         return &c.Form;
//     });
//
// The walk shows the entries in the order of their numbers and saves "NN-name.png". A dialog
// is built parented to the window, handed to Context::Keep, and returned; it is shown
// non-modally and destroyed after its picture.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainForm.h"
#include "model/CheckContext.h"
#include "tests/uisupport/AppFixture.h"
#include "tests/uisupport/WindowPages.h"

namespace zel::shots {

using test::Pages;

struct Context {
    TMainForm& Form;
    test::AppFixture& App;
    std::unique_ptr<QWidget> Kept;
    // Run once the picture is taken, to put back what the entry changed for the next ones.
    std::function<void()> After;

    // Keeps a dialog (or other window) alive until its picture is taken; returns it.
    template <class W>
    W* Keep(std::unique_ptr<W> window) {
        W* shown = window.get();
        Kept = std::move(window);
        return shown;
    }
};

// Shows one page or dialog and returns the window to photograph.
using Show = std::function<QWidget*(Context&)>;

struct Entry {
    int Order;
    std::string Name;
    Show ShowIt;
};

// Shows `page` in the window, the menu caption the text of `menuKey` and the station caption
// `station`; returns the window.
QWidget* ShowPage(Context& c, PageId page, std::string_view menuKey, const char* station = "");

// The fixture configuration `file` as the open document, its device type chosen.
void OpenFixture(Context& c, const char* file);

// What a dialog of the walk edits and checks against: `document`, the current device mask and
// the catalogue, as the window hands them to its dialogs.
EditContext DialogContext(TZelConfigXml& document);

// The station of "config_full.xml", as its pages' captions show it.
inline constexpr const char* kPumpStation = "Pump station North";

// Every entry registered, in registration order.
std::vector<Entry>& Entries();

struct Register {
    Register(int order, std::string name, Show show);
};

}  // namespace zel::shots
