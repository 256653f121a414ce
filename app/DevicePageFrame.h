#pragma once
// What the views of the device pages share besides the window (zel::WindowServices, through
// which they reach the document, the pages, the boxes and the device-operation frame their
// watches run in): the link choice (the chosen link, the dispatcher's branches, the ways back),
// the pages' intents connected to them, and the connect that opens a device page.

#include <QObject>
#include <functional>
#include <string>
#include <utility>

#include "app/Guarded.h"
#include "app/WindowServices.h"
#include "app/logic/workflows/DevicePageConnect.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
#include "app/logic/workflows/OperationToken.h"

class TZelConfigXml;

namespace zel {

class DevicePageFrame final {
public:
    DevicePageFrame(WindowServices& window, LinkChoiceFlow& linkChoice);
    DevicePageFrame(const DevicePageFrame&) = delete;
    DevicePageFrame& operator=(const DevicePageFrame&) = delete;

    WindowServices& Window() const { return window_; }
    // The window's document slot (a file load replaces the document).
    const DocumentSlot& Slot() const { return window_.Configuration().Document; }
    // The window's document; the device pages run only while it holds one.
    TZelConfigXml& Document() const;

    // The page of `id`, of its class P.
    template <class P>
    P& PageAt(PageId id) const {
        return window_.PageAt<P>(id);
    }
    // Runs `action` when `page` asks for `intent`, for as long as `receiver` lives; what it
    // throws is shown in a box.
    template <class P, class... Args, class Action>
    void OnIntent(QObject* receiver, P* page, void (P::*intent)(Args...), Action action) const {
        QObject::connect(page, intent, receiver,
                         Guarded(window_.Widget(), *window_.UiSeams().Boxes, std::move(action)));
    }
    // The dispatcher's branch of operation `mode`: it runs as an operation the window started
    // for it (StartOperation), with its token; not while a device call runs.
    void SetBranch(int mode, std::function<void(const OperationToken&)> branch) const;
    // An operation button: the link pages, then the dispatcher.
    void ChooseLinkFor(int mode) const;

    // The ways back from a device page.
    enum class Back { LinkChoice, MainMenu };
    void GoBack(Back back) const;

    // On the wait page, as the started `operation`: connects the document for a device page and
    // reads what `request` asks for (zel::DevicePageConnect); the link stays open when the page
    // may show.
    DevicePageLink ConnectDevicePage(const DevicePageRequest& request,
                                     const OperationToken& operation) const;
    // A device page's Cancel or Main Menu: the link closed once the call under way (if any) has
    // returned, then the way `back`.
    void LeaveTo(Back back) const;
    // What a watch reports failed, in an error box (with the arrow over a busy step).
    void ShowError(const std::string& text) const;
    // What the user's own doing ended, in an information box (the arrow likewise).
    void ShowNotice(const std::string& text) const;

private:
    WindowServices& window_;
    LinkChoiceFlow& linkChoice_;
};

// A device operation that failed or whose page was left (the link is closed by then): the
// failure shown (unless left) and the link choice again. True then.
bool DevicePageRefused(const DevicePageFrame& frame, const DevicePageOutcome& outcome);

}  // namespace zel
