#pragma once
// Everything a view, a page controller or a device view may ask of the main window, grouped by
// purpose: the configuration document, its device mask and the catalogue; the pages, the boxes
// and the title panel; the configuration pages shown again after a change; the seams and the
// window as the parent of dialogs; the link choice, the remembered substation and the access
// level; and the frame device operations run in (zel::PollingHost: the busy mark, the clock,
// the pump, the one start of an operation and its cancel), with leaving a device page and the
// transfer progress. The main window implements it privately; no view sees the window's class.
// Tests reach it through the window's Services().

#include <functional>
#include <string>
#include <string_view>

#include "app/logic/rules/PageId.h"
#include "app/logic/workflows/ConfigurationSlots.h"
#include "app/logic/workflows/DevicePolling.h"
#include "app/logic/workflows/WorkflowListener.h"
#include "ui/MessageBoxes.h"
#include "ui/Seams.h"

class QWidget;
class TZelConfigXml;
class TZelDeviceMask;
class TZelProgramXml;
class TZelSubStation;

namespace zel {

class Page;

class WindowServices : public PollingHost {
public:
    // --- The configuration document, its device mask and the catalogue ---
    // The window's own slots: a file load replaces the document, a device-type choice the mask,
    // a language switch the catalogue; a controller that keeps them looks them up at each use.
    virtual ConfigurationSlots Configuration() = 0;
    // What the slots hold now; null when there is none.
    TZelConfigXml* Document() { return Configuration().Document.get(); }
    TZelDeviceMask* Mask() { return Configuration().Mask; }
    TZelProgramXml* Catalogue() { return Configuration().Catalogue.get(); }

    // --- Pages, boxes and the title panel ---
    virtual void ShowPage(PageId id) = 0;
    virtual Page* PageOf(PageId id) const = 0;
    // The page of `id`, of its class P.
    template <class P>
    P& PageAt(PageId id) const {
        return *static_cast<P*>(PageOf(id));
    }
    // Boxes over the window, titled with its caption.
    virtual void ShowMessage(const std::string& text,
                             MessageBoxes::Kind kind = MessageBoxes::Kind::Information) = 0;
    virtual bool AskYesNo(const std::string& question) = 0;
    // A device operation that failed, with the text its workflow gave: a cancel the user asked
    // for during it as a short information, any other failure as an error (nothing while the
    // window closes after a cancel).
    virtual void ShowDeviceFailure(const std::string& text, bool cancelled) = 0;
    // The name of the current menu or operation (the text of `key`) and the substation's name
    // (empty clears it).
    virtual void SetMenuCaption(std::string_view key) = 0;
    virtual void SetStationCaption(const std::string& name) = 0;
    // "MAIN_MENU", no station caption, the main page.
    virtual void MainMenuReturn() = 0;

    // --- The configuration pages shown again ---
    // The document's device type selected in the catalogue, the station page and every list
    // rebuilt.
    virtual void SelectConfiguredDeviceType() = 0;
    virtual void UpdateConfigPageButtons() = 0;
    virtual void FillSensorLists() = 0;
    virtual void FillTagLists() = 0;
    virtual void FillOutputLists() = 0;
    virtual void FillSystemParameterLists() = 0;
    // Every page drops its rows: the document's items are about to be replaced.
    virtual void ResetPageModels() = 0;
    // The configuration as it stands counts as kept (nothing unsaved).
    virtual void MarkConfigurationKept() = 0;
    // Runs `fill`, a step that fills in what `document` derives by itself: no edit of the
    // window's configuration.
    virtual void FillsIn(const TZelConfigXml& document, const std::function<void()>& fill) = 0;

    // --- The seams and the window as a widget ---
    virtual const Seams& UiSeams() const = 0;
    // The parent of dialogs and boxes, drawn again before a blocking call.
    virtual QWidget* Widget() = 0;

    // --- The link choice, the remembered substation and the access ---
    // The link chosen on the link pages.
    virtual ChosenLink Link() const = 0;
    // The operation the link pages were opened for (omDownloadData, ...).
    virtual int PendingOperation() const = 0;
    // The entry of the settings' substation list the operation works with; null when none.
    virtual TZelSubStation* StationEntry() const = 0;
    // The access level granted so far: 0 until an access password is given, then 1 or 2 (the
    // password dialog raises it).
    virtual int& Access() = 0;
    // Whether the configuration can store logged data.
    virtual bool CanLog() const = 0;

    // --- The device-operation frame, besides zel::PollingHost ---
    // A device page's Cancel or Main Menu: the document's link closed and `leave` run; while a
    // device call runs, the cancel flag goes up and both wait until the outermost call has
    // returned (that call's operation counts as abandoned).
    virtual void LeaveDevicePage(std::function<void()> leave) = 0;
    // Before and after a transfer: the progress shown on the wait page every 100 ms, and once
    // more with the final counts.
    virtual void StartTransferProgress() = 0;
    virtual void StopTransferProgress() = 0;
    virtual void UpdateTransferProgress() = 0;

protected:
    ~WindowServices() override = default;
};

}  // namespace zel
