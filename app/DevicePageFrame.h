#pragma once
// What the views of the device pages share of the main window: the window itself (its pages,
// its boxes, its device-operation frame, its ways back), the link choice (the chosen link and
// the dispatcher), its configuration document, the cancel flag of its link and its clock. It
// is also the window the watches run in (zel::PollingHost): their steps pump the window's
// events, show the busy cursor, and wait for the running device call.

#include <QObject>
#include <atomic>
#include <functional>
#include <string>
#include <utility>

#include "app/MainForm.h"
#include "app/logic/workflows/DevicePageConnect.h"
#include "app/logic/workflows/DevicePolling.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
#include "app/logic/workflows/OperationToken.h"
#include "platform/Clock.h"

namespace zel {

class DevicePageFrame final : public PollingHost {
public:
    // `document` and `clock` are the window's own handles: a file load replaces the document,
    // a test the clock.
    DevicePageFrame(TMainForm& form, LinkChoiceFlow& linkChoice, const DocumentSlot& document,
                    std::atomic<bool>& cancel, Clock* const& clock);
    DevicePageFrame(const DevicePageFrame&) = delete;
    DevicePageFrame& operator=(const DevicePageFrame&) = delete;

    TMainForm& Form() const { return form_; }
    const DocumentSlot& Slot() const { return document_; }
    // The window's document; the device pages run only while it holds one.
    TZelConfigXml& Document() const;

    // The page of `id`, of its class P.
    template <class P>
    P& PageAt(PageId id) const {
        return *static_cast<P*>(form_.PageOf(id));
    }
    // Runs `action` when `page` asks for `intent`, for as long as `receiver` lives; what it
    // throws is shown in a box.
    template <class P, class... Args, class Action>
    void OnIntent(QObject* receiver, P* page, void (P::*intent)(Args...), Action action) const {
        QObject::connect(page, intent, receiver, form_.Guard(std::move(action)));
    }
    // The dispatcher's branch of operation `mode`: it runs as an operation started for it
    // (StartOperation), with its token; not while a device call runs.
    void SetBranch(int mode, std::function<void(const OperationToken&)> branch);
    // An operation button: the link pages, then the dispatcher.
    void ChooseLinkFor(int mode) const;
    // The link chosen on the link pages.
    static ChosenLink Link() { return LinkChoiceFlow::CurrentLink(); }

    // Boxes over the window; a failed device operation as TMainForm::ShowDeviceFailure shows it.
    void ShowMessage(const std::string& text,
                     MessageBoxes::Kind kind = MessageBoxes::Kind::Information) const;
    void ShowDeviceFailure(const std::string& text, bool cancelled) const;
    // The substation's name in the title panel; empty clears it.
    void SetStationCaption(const std::string& name) const;
    // The sensor and output lists of the configuration pages again.
    void FillSensorLists() const;
    void FillOutputLists() const;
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

    // PollingHost: the window the watches run in.
    DeviceActivity& Activity() override;
    Clock& Time() override;
    void Pump(Millis upTo) override;
    void WhenIdle(std::function<void()> action) override;
    void Busy(const std::function<void()>& work) override;
    unsigned LeaveCount() const override;
    void Step(const std::function<void()>& step) override;
    OperationToken StartOperation() override;
    void CancelDeviceCall() override;

private:
    TMainForm& form_;
    LinkChoiceFlow& linkChoice_;
    const DocumentSlot& document_;
    std::atomic<bool>& cancel_;
    Clock* const& clock_;
};

// A device operation that failed or whose page was left (the link is closed by then): the
// failure shown (unless left) and the link choice again. True then.
bool DevicePageRefused(const DevicePageFrame& frame, const DevicePageOutcome& outcome);

}  // namespace zel
