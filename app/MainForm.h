#pragma once
// The main window: banner, title panel and navControl, a stack of pages of which one is shown
// at a time. It owns the four long-lived documents (settings, language texts, catalogue,
// configuration) and points the globals of model/Globals.h at them; it runs the start-up
// sequence, the close with its questions and the tear-down.
//
// A later page replaces its placeholder in BuildPages() and is reached through its typed
// pointer; its buttons are connected in ConnectHandlers() through Guard().

#include <QMainWindow>
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "app/Guarded.h"
#include "app/Seams.h"
#include "app/logic/DeviceActivity.h"
#include "app/logic/PageId.h"

class QFrame;
class QLabel;
class QStackedWidget;
class TZelConfigXml;
class TZelLanguageXml;
class TZelProgramXml;
class TZelSettingsXml;

namespace zel {
class Banner;
class DataMenuPage;
class DataPeriodPage;
class LoadPage;
class MainMenuPage;
class MaintenancePage;
class Page;
class SavePage;
class StartPage;
class TerminalPage;
class WaitPage;
}  // namespace zel

class TMainForm : public QMainWindow {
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

    // --- Pages ---
    void ShowPage(zel::PageId id);
    zel::PageId CurrentPageId() const;
    zel::Page* PageOf(zel::PageId id) const;

    // --- Shared steps ---
    // Main-menu return: "MAIN_MENU" caption, no station caption, main page.
    void MainMenuReturn();
    // Link-choice return, from the Cancel of a device page (the rule reads LinkKind and
    // zel::FamilyFixedByStation).
    void LinkChoiceReturn();

    // --- Handlers ---
    // The language switch: the chosen language stored in the settings, its texts loaded, the
    // catalogue re-created, every caption set again. At start-up a failure ends the program;
    // later the previous language and catalogue stay. False on failure (shown in a box).
    bool LanguageCBChange();
    void ZELConfiguratorBTNClick();
    void ZEL93IConfiguratorBTNClick();
    void ZEL717ConfiguratorBTNClick();
    void ExitProgramBTNClick();
    void SaveCancelBTNClick();
    // Re-selects the device type of the open configuration in the current catalogue.
    void SelectConfiguredDeviceType();

    // Replacing the catalogue or the document: every page drops its rows and references into
    // the old one first.
    void ReplaceCatalogue(std::unique_ptr<TZelProgramXml> catalogue);
    void ReplaceDocument(std::unique_ptr<TZelConfigXml> document);

    // --- Boxes over the window, titled with its caption ---
    void ShowMessage(const std::string& text,
                     zel::MessageBoxes::Kind kind = zel::MessageBoxes::Kind::Information);
    bool AskYesNo(const std::string& question);

    // A slot that runs `action` and shows what it throws in a box.
    template <class Action>
    auto Guard(Action action) {
        return zel::Guarded(this, *seams_.Get().Boxes, std::move(action));
    }

    const zel::Seams& UiSeams() const { return seams_.Get(); }
    // Whether a device call is on the stack; see zel::DeviceBusy.
    zel::DeviceActivity& Activity() { return activity_; }
    // The wait page's cancel flag, handed to every device call.
    std::atomic<bool> CancelRequested{false};

    // --- Widgets, by their names in the window's description ---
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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void BuildPages();
    void ConnectHandlers();
    void AddWindowKeys();
    template <class P, class... Args>
    P* AddPage(Args&&... args);

    // Start-up steps.
    bool RunStartUp();
    bool LoadSettings();
    bool LoadLanguages();
    void ProbeTools();
    // Every caption of every page, shown or not.
    void Retranslate();
    // Loads the texts of the language stored in the settings and a new catalogue.
    bool LoadLanguageAndCatalogue();
    void LaunchTool(int tool);
    // Shows `text` as an error; false, for the start-up steps that end the program.
    bool StartUpFailure(const std::string& text);

    void ShowHelp();

    zel::OwnedSeams seams_;
    zel::DeviceActivity activity_;
    std::unique_ptr<TZelSettingsXml> settingsXml_;
    std::unique_ptr<TZelLanguageXml> languageXml_;
    std::unique_ptr<TZelProgramXml> programXml_;
    std::unique_ptr<TZelConfigXml> configXml_;

    std::array<zel::Page*, zel::PageCount> pages_{};
    std::array<std::string, 2> toolPaths_;  // found at start-up; empty: not found
    bool startingUp_ = false;
    bool closePending_ = false;   // the close waits for the running device call
    bool closeApproved_ = false;  // the next close goes through without a question
};
