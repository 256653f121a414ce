#pragma once
// The main window: banner, title panel and navControl, a stack of pages of which one is shown
// at a time. It owns the four long-lived documents (settings, language texts, catalogue,
// configuration) and points the globals of model/Globals.h at them; it runs the start-up
// sequence, the close with its questions and the tear-down.
//
// A later page replaces its placeholder in BuildPages() and is reached through its typed
// pointer; what its user asks for reaches the window through OnIntent(), and the window sets
// what it shows through its own functions. The window builds its controllers in its
// constructor and connects the pages' intents to them: the link choice and the dispatcher
// (zel::LinkChoiceFlow, shown by zel::QtLinkChoiceView), the editing of the configuration
// pages (zel::EditingFlow, whose zel::QtEditingView runs the item dialogs and the undo) and
// the device pages (zel::DevicePages). Outside the window, the pages are reached through
// PageOf and their controls by object name.
//
// The views, the page controllers and the device views reach the window only through
// zel::WindowServices (app/WindowServices.h), which the window implements privately
// (MainFormServices.cpp); tests reach it through Services().
//
// Device operations run on the window thread and pump events while they wait, so the window
// is their frame (MainFormDevice.cpp, app/DeviceOperation.h): every one starts through
// StartOperation, and zel::DeviceOperation shows the wait page for one operation and marks it
// busy (a watch's step marks its own calls). While one (or any zel::DeviceBusy) is on the
// stack, the language switch and the replacement of the document or the catalogue do nothing,
// a page left meanwhile closes the link only once the call has returned (LeaveDevicePage), and
// another exchange waits for it (WhenDeviceIdle). The transfer progress is a zel::Metronome
// field; the device pages' views (app/DevicePages.h) own the watches.

#include <QMainWindow>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Guarded.h"
#include "app/OwnedSeams.h"
#include "app/QtStepTimer.h"
#include "app/WindowServices.h"
#include "app/logic/rules/PageId.h"
#include "app/logic/rules/UnsavedChanges.h"
#include "app/logic/workflows/DeviceActivity.h"
#include "app/logic/workflows/OperationToken.h"
#include "platform/Clock.h"
#include "ui/CaptionTable.h"

class QFrame;
class QLabel;
class QStackedWidget;
class TZelConfigXml;
class TZelLanguageXml;
class TZelProgramXml;
class TZelSettingsXml;
class TZelSubStation;

namespace zel {
class AdvancedPage;
class DevicePages;
class EditingFlow;
class LinkChoiceFlow;
class QtEditingView;
class QtLinkChoiceView;
class Banner;
class Config6912Page;
class ConfigPage;
class DataMenuPage;
class DataPeriodPage;
class DialogPrompts;
class EmailPage;
class GroupPage;
class LoadPage;
class MainMenuPage;
class MaintenancePage;
class ModemPage;
class Page;
class ParameterGroupPage;
enum class ParameterListId : int;
// The sensor, parameter, tag, actual-value and output pages.
class ActualPage;
class AnalogOutputPage;
class DataOutputPage;
class ParameterPage;
class SensorsPage;
class TagPage;
class ReviewPage;
class SavePage;
class SdCardPage;
class SelectModemPage;
class SelectPortPage;
class SelectStationPage;
class StartPage;
class StationPage;
class TerminalPage;
class WaitPage;
// The GSM and GPS pages.
class GpsInfoPage;
class GsmPage;
class SignalStrengthPage;
}  // namespace zel

class TMainForm : public QMainWindow, private zel::WindowServices {
    Q_OBJECT
public:
    // The client area never gets smaller than this.
    static constexpr int MinimumWidth = 792;
    static constexpr int MinimumHeight = 573;

    // Builds the window and its pages; nothing is loaded yet. Seams left null get the
    // program's own implementations.
    explicit TMainForm(zel::Seams seams = {}, QWidget* parent = nullptr);
    // Tear-down: the device link closed, then the catalogue, the configuration, the settings
    // and the language texts deleted, the globals cleared.
    ~TMainForm() override;

    // The start-up sequence: the start page with "Loading..." and the busy cursor while the
    // settings, the language list, the empty configuration, the tool probe and the first
    // language switch (which loads the catalogue) run; then the start page, or the main page
    // when neither external tool is found. False when the program must end: the reason has
    // been shown in a box.
    bool StartUp();

    // --- The end by a signal (app/MainFormSignals.cpp) ---
    // Saves the settings file as a Yes to "Quit the program?" does: empty, or what failed.
    std::string SaveSettingsForQuit();
    // SIGTERM, SIGINT or SIGHUP: nothing is asked; a running operation is cancelled as its
    // Cancel does (one that cannot be cancelled is waited for); the settings are saved, also
    // while the wait page is shown; then the program ends, with the exit status 1 when the
    // settings could not be saved. Unsaved edits are lost, as on any forced end.
    void QuitOnSignal(int signal);

    // What a view may ask of the window, all of it.
    zel::WindowServices& Services() { return *this; }

    // --- Pages ---
    void ShowPage(zel::PageId id) override;
    zel::PageId CurrentPageId() const;
    zel::Page* PageOf(zel::PageId id) const override;

    // The name of the current menu or operation in the title panel, the text of `key` (none
    // for an empty key); it follows the language.
    void SetMenuCaption(std::string_view key) override;

    // The language switch: the chosen language stored in the settings, its texts and a new
    // catalogue loaded (into scratch objects first), the catalogue's combo boxes refilled and
    // preset, the configuration's device type selected again, the help folder and every
    // caption set again. At start-up a failure ends the program; later the previous language
    // and catalogue stay, and so does the open configuration. While a device call runs it does
    // nothing. False on failure (shown in a box).
    bool LanguageCBChange();
    // --- The configuration menu (MainFormConfig.cpp) ---
    // Re-selects the device type of the open configuration in the current catalogue (the
    // first entry whose device mask the configuration matches; the choice is locked then) and
    // rebuilds the station page and every list through DeviceTypeChange.
    void SelectConfiguredDeviceType() override;
    // The wizard of the configuration menu (app/logic/rules/ConfigWizard.h) applied to its buttons;
    // at most one box with the failing step's text.
    void UpdateConfigPageButtons() override;
    // The document's parameters rebuilt from the device mask and shown in the twelve lists;
    // the system id and send delay fields, LoggingAvailable, and a logging data output that
    // can no longer log removed (the user is told which).
    void FillSystemParameterLists() override;
    // The parameter lists, the analog page's parameter list, the tag and actual-value tables
    // (MainFormLists.cpp).
    void FillTagLists() override;

    // Replacing the catalogue or the document: every page drops its rows and references into
    // the old one first. Refused (false) while a device call runs.
    bool ReplaceCatalogue(std::unique_ptr<TZelProgramXml> catalogue);
    bool ReplaceDocument(std::unique_ptr<TZelConfigXml> document);

    // --- The device-operation frame (MainFormDevice.cpp) ---
    // A device page's Cancel or Main Menu: closes the document's link and runs `leave` (the
    // page change). While a device call runs, the cancel flag goes up and both wait until the
    // outermost call has returned; that call's operation counts as abandoned.
    void LeaveDevicePage(std::function<void()> leave) override;
    // Runs `action` (another exchange on the link) now, or once the outermost device call has
    // returned.
    void WhenDeviceIdle(std::function<void()> action);

    // One transfer-progress step: the link's counters on the wait page's bar and, once data
    // moves, the status and the time left (zel::ProgressText); until then the clock of the
    // estimate restarts. Every 100 ms from BytesTransmittedThread during a transfer.
    void UpdateTransferProgress() override;
    // Before and after a transfer: the progress worker started (the clock with it) or stopped.
    void StartTransferProgress() override;
    void StopTransferProgress() override;
    // The clock of the remaining-time estimate.
    void SetClock(zel::Clock& clock) { clock_ = &clock; }

    // --- Unsaved changes (MainFormNavigation.cpp, MainFormClose.cpp) ---
    // The configuration has changes neither saved to a file nor written to a device.
    bool HasUnsavedChanges() const;
    // Saves the settings and ends the program, without a question (the user already agreed);
    // a failed save is shown and the user may stay. A running device call is cancelled first.
    void SaveSettingsAndQuit();

    // A slot that runs `action` and shows what it throws in a box.
    template <class Action>
    auto Guard(Action action) {
        return zel::Guarded(this, *seams_.Get().Boxes, std::move(action));
    }

    const zel::Seams& UiSeams() const override { return seams_.Get(); }
    // Whether a device call is on the stack; see zel::DeviceBusy.
    zel::DeviceActivity& Activity() override { return activity_; }
    // The wait page's cancel flag, handed to every device call.
    std::atomic<bool> CancelRequested{false};
    // Start of the running transfer for the remaining-time estimate: the last progress step
    // that saw nothing moved.
    zel::SteadyTime TransferStartTime{};

    // --- The transfer-progress worker; the device pages' views own the watches ---
    static constexpr std::chrono::milliseconds TransferProgressPeriod{100};
    zel::Metronome BytesTransmittedThread{TransferProgressPeriod,
                                          std::make_unique<zel::QtStepTimer>()};

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // --- Widgets: the frame (BuildWindow) and the pages (BuildPages); Qt owns them ---
    zel::Banner* LogoPicture = nullptr;
    QFrame* TitlePanel = nullptr;
    QLabel* MenuCaptionLabel = nullptr;
    QLabel* StationCaptionLabel = nullptr;
    QLabel* TarnwickInterfaceLBL = nullptr;
    QStackedWidget* navControl = nullptr;

    zel::StartPage* startPage = nullptr;
    zel::MainMenuPage* mainPage = nullptr;
    zel::MaintenancePage* settingsPage = nullptr;
    zel::TerminalPage* terminalPage = nullptr;
    zel::LoadPage* loadPage = nullptr;
    zel::SavePage* savePage = nullptr;
    zel::DataMenuPage* dataPage = nullptr;
    zel::DataPeriodPage* dataPeriodPage = nullptr;
    zel::WaitPage* waitPage = nullptr;
    zel::SelectPortPage* selectPortPage = nullptr;
    zel::SelectModemPage* selectModemPage = nullptr;
    zel::SelectStationPage* selectStationPage = nullptr;
    zel::StationPage* stationPage = nullptr;
    zel::EmailPage* emailPage = nullptr;
    zel::ConfigPage* configPage = nullptr;
    zel::Config6912Page* config6912Page = nullptr;
    zel::ModemPage* modemPage = nullptr;
    zel::AdvancedPage* advancedPage = nullptr;
    zel::GroupPage* dialinPage = nullptr;
    zel::GroupPage* dialoutPage = nullptr;
    zel::GroupPage* deploymentPage = nullptr;
    zel::GroupPage* alarmPage = nullptr;
    zel::GroupPage* timeSyncPage = nullptr;
    zel::GroupPage* autoUpgradePage = nullptr;
    // The sensor, parameter, tag, actual-value and output pages.
    zel::SensorsPage* sensorsPage = nullptr;
    zel::ParameterPage* parameterPage = nullptr;
    zel::TagPage* tagPage = nullptr;
    zel::ActualPage* actualPage = nullptr;
    zel::DataOutputPage* dataOutputPage = nullptr;
    zel::AnalogOutputPage* analogOutputPage = nullptr;
    zel::ReviewPage* reviewPage = nullptr;
    // The device pages (app/DevicePages.h).
    zel::SdCardPage* sdcardPage = nullptr;
    zel::GsmPage* GSMPage = nullptr;
    zel::SignalStrengthPage* signalStrengthPage = nullptr;
    zel::GpsInfoPage* gpsinfoPage = nullptr;

    // --- Boxes over the window, titled with its caption ---
    void ShowMessage(const std::string& text,
                     zel::MessageBoxes::Kind kind = zel::MessageBoxes::Kind::Information) override;
    bool AskYesNo(const std::string& question) override;
    // Runs `action` through Guard when `page` asks for it with `intent`: the window hears what
    // the user asked a page for, never the page's buttons.
    template <class P, class... Args, class Action>
    void OnIntent(P* page, void (P::*intent)(Args...), Action action) {
        connect(page, intent, this, Guard(std::move(action)));
    }

    // --- The device-operation frame (MainFormDevice.cpp, MainFormDispatcher.cpp,
    // MainFormWrite.cpp) ---
    // The one start of a device operation (zel::OperationToken): refused while a device call
    // runs, otherwise CancelRequested lowered.
    zel::OperationToken StartOperation() override;
    // The save page's write: in omWriteConfiguration the link pages first (the dispatcher comes
    // back here).
    void WriteConfigurationToSubstationBTNClick();
    // Every page drops its rows: a device read is about to replace the document's items.
    void ResetPageModels() override;
    // How many times a page was left during a device call; see zel::DeviceCall::Abandoned.
    unsigned LeaveCount() const override { return leaveRequests_; }
    // Stops the workers (tear-down, before the documents go).
    void StopAllWorkers();
    // The close that waited for a cancelled operation, once it has stopped: the unsaved-changes
    // question when there are changes, the settings saved, the end (zel::FinishStoppedClose).
    void FinishPendingClose();
    // How often a close waiting for the user to answer a box looks again.
    static constexpr std::chrono::milliseconds kModalRecheck{50};
    // A device operation that failed, with the text its workflow gave: a cancel (the user
    // pressed Cancel during that operation) as a short information, any other failure as an
    // error. A cancel the user asked for by closing the window is not shown: the close goes on.
    void ShowDeviceFailure(const std::string& text, bool cancelled) override;

    // --- The rest of what the views may ask (zel::WindowServices; MainFormServices.cpp) ---
    zel::ConfigurationSlots Configuration() override;
    void FillsIn(const TZelConfigXml& document, const std::function<void()>& fill) override;
    QWidget* Widget() override { return this; }
    zel::ChosenLink Link() const override;
    int PendingOperation() const override;
    TZelSubStation* StationEntry() const override;
    int& Access() override;
    bool CanLog() const override;
    zel::Clock& Time() override { return *clock_; }
    void Pump(zel::Millis upTo) override;
    void WhenIdle(std::function<void()> action) override { WhenDeviceIdle(std::move(action)); }
    void Busy(const std::function<void()>& work) override;
    void Step(const std::function<void()>& step) override { Guard(step)(); }
    void CancelDeviceCall() override { CancelRequested = true; }

    // --- Shared steps ---
    // Main-menu return: "MAIN_MENU" caption, no station caption, main page.
    void MainMenuReturn() override;
    // The substation's name in the title panel; empty clears it.
    void SetStationCaption(const std::string& name) override;

    // --- The configuration menu and the station (MainFormConfig.cpp) ---
    // The device mask of the chosen device type becomes CurrentDeviceType; a type the user
    // chose goes into the document; the station fields the family has are shown and filled;
    // the option boards offered; OptionBoardChange.
    void DeviceTypeChange();
    // The chosen option board into the document (none: no hardware element), then the lists.
    void OptionBoardChange();
    // --- The sensor and output lists (MainFormLists.cpp) ---
    // The sensor lists of the sensors page, then FillTagLists.
    void FillSensorLists() override;
    // The data-output and analog-output lists; keeps "NLR"/"ALR" at the smallest rates.
    void FillOutputLists() override;

    // --- Page navigation (MainFormNavigation.cpp); the sub-pages, their snapshots and the
    // access gate are the editing controller's ---
    // The configuration as it stands counts as kept: after a load, a read, a new empty
    // configuration, a save to a file and a write to a device.
    void MarkConfigurationKept() override;
    // A way out of the configuration: the question when changes would be dropped; the save
    // page shown on Yes.
    zel::LeaveStep AskBeforeLeaving();
    // --- Configuration files and the print preview (MainFormFiles.cpp) ---
    void ReadConfigurationFromFileBTNClick();
    void EmptyConfigurationBTNClick();
    void SaveConfigurationToFileBTNClick();
    void PrintConfigBTNClick();
    void PrintReviewBTNClick();
    void ExportReviewPdfBTNClick();

    void BuildWindow();
    void BuildPages();
    void ConnectHandlers();
    void ConnectNavigation();
    void ConnectFiles();
    void ConnectLinkPages();
    // The editing handlers of the sensor, parameter, tag, parameter-group and output pages.
    void ConnectEditing();
    // Connects, reads the configuration (zel::ConfigurationRead) and shows its pages.
    void ReadConfigurationFromDevice();
    void AddWindowKeys();
    template <class P, class... Args>
    P* AddPage(Args&&... args);

    // Start-up steps.
    bool RunStartUp();
    bool LoadSettings();
    bool LoadLanguages();
    void ProbeTools();
    // Every caption of the title panel, of every page (shown or not) and of the open
    // non-modal windows.
    void Retranslate();
    // Loads the texts of the language stored in the settings and a new catalogue into scratch
    // objects and takes them over; on failure the error text and nothing changed.
    std::string LoadLanguageAndCatalogue();
    // The catalogue's combo boxes, filled and preset (steps of the language switch).
    void FillCatalogueChoices();
    // The device side's hooks: the pump of every new link, the dialogs that answer its
    // questions, and the box that shows what a link says outside an operation.
    void InstallDeviceHooks();
    void RemoveDeviceHooks();
    void LaunchTool(int tool);
    // Shows `text` as an error; false, for the start-up steps that end the program.
    bool StartUpFailure(const std::string& text);

    // The pages that show system-parameter lists.
    std::vector<zel::ParameterGroupPage*> ParameterPages() const;

    zel::OwnedSeams seams_;
    // The controllers of the link choice and of the editing, with their views (built in the
    // constructor, once the pages stand).
    std::unique_ptr<zel::QtLinkChoiceView> linkChoiceView_;
    std::unique_ptr<zel::LinkChoiceFlow> linkChoice_;
    std::unique_ptr<zel::QtEditingView> editingView_;
    std::unique_ptr<zel::EditingFlow> editing_;
    zel::DeviceActivity activity_;
    zel::UnsavedChanges unsaved_;
    std::unique_ptr<zel::DialogPrompts> prompts_;
    zel::CaptionTable titleCaptions_;
    zel::Clock* clock_;
    unsigned leaveRequests_ = 0;
    std::unique_ptr<TZelSettingsXml> settingsXml_;
    std::unique_ptr<TZelLanguageXml> languageXml_;
    std::unique_ptr<TZelProgramXml> programXml_;
    std::unique_ptr<TZelConfigXml> configXml_;
    // Built in the constructor, once the pages and the link choice are.
    std::unique_ptr<zel::DevicePages> devicePages_;

    std::array<zel::Page*, zel::PageCount> pages_{};
    std::array<std::string, 2> toolPaths_;  // found at start-up; empty: not found
    bool startingUp_ = false;
    bool closePending_ = false;   // the close waits for the running device call
    bool closeApproved_ = false;  // the next close goes through without a question
    bool quitBySignal_ = false;   // a signal's end is under way
};
