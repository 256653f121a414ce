// Configurations without a device: read from a file, start empty, save to a file after
// validation; and the print preview with printing and the PDF export.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryFile>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ConfigPreview.h"
#include "app/MainForm.h"
#include "app/logic/rules/Navigation.h"
#include "app/logic/rules/UnsavedChanges.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
#include "app/pages/ConfigPage.h"
#include "app/pages/MenuPages.h"
#include "app/pages/ParameterGroupPage.h"
#include "app/pages/ReviewPage.h"
#include "app/pages/StationPage.h"
#include "model/EarlierSensorNumbers.h"
#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelParameters.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "ui/QtText.h"
#include "ui/logic/MainGlobals.h"

namespace {

constexpr const char* kSystemInfoId = "SYSINFO";

zel::FileDialogSetup ConfigFileDialog(std::string_view titleKey) {
    return {zel::KeyText(titleKey), QStringLiteral("Config (*.xml)"), QStringLiteral("xml")};
}

// Prints `page` into the PDF file `path` through a temporary file in the same folder, so a
// failed export never leaves half a file in place of an existing one.
bool WritePdf(const zel::ReviewPage& page, const QString& path) {
    QTemporaryFile temporary(QFileInfo(path).absolutePath() + QStringLiteral("/.zelpdf-XXXXXX"));
    if (!temporary.open()) return false;
    temporary.close();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(temporary.fileName());
        page.PrintOn(printer);
    }
    QFile written(temporary.fileName());
    if (!written.open(QIODevice::ReadOnly) || !written.read(4).startsWith("%PDF")) return false;
    written.close();
    written.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
    std::error_code error;
    std::filesystem::rename(temporary.fileName().toStdString(), path.toStdString(), error);
    if (error) return false;
    temporary.setAutoRemove(false);
    return true;
}

}  // namespace

void TMainForm::ConnectFiles() {
    OnIntent(loadPage, &zel::LoadPage::ReadFromFileRequested,
             [this] { ReadConfigurationFromFileBTNClick(); });
    OnIntent(loadPage, &zel::LoadPage::EmptyConfigurationRequested,
             [this] { EmptyConfigurationBTNClick(); });
    OnIntent(savePage, &zel::SavePage::SaveToFileRequested,
             [this] { SaveConfigurationToFileBTNClick(); });
    OnIntent(configPage, &zel::ConfigPage::PrintRequested, [this] { PrintConfigBTNClick(); });
    OnIntent(config6912Page, &zel::Config6912Page::PrintRequested,
             [this] { PrintConfigBTNClick(); });
    OnIntent(reviewPage, &zel::ReviewPage::PrintRequested, [this] { PrintReviewBTNClick(); });
    OnIntent(reviewPage, &zel::ReviewPage::ExportPdfRequested,
             [this] { ExportReviewPdfBTNClick(); });
    OnIntent(reviewPage, &zel::ReviewPage::BackRequested, [this] {
        ShowPage(zel::ConfigMenuPage(ConfigXml ? ConfigXml->DeviceFamily : zel::kNoFamily));
    });
}

void TMainForm::ReadConfigurationFromFileBTNClick() {
    if (ConfigXml == nullptr || activity_.Busy()) return;
    const std::optional<QString> path =
        UiSeams().Files->OpenFile(this, ConfigFileDialog("LOAD_FROM_FILE"));
    if (!path) return;
    // A failed load leaves the document as it was; the load page stays.
    if (!ConfigXml->LoadFromFile(zel::S(*path))) {
        ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
        return;
    }
    for (zel::Page* page : pages_) page->ResetModels();
    // The device's own system information is never taken over from a file.
    if (ConfigXml->Parameters && ConfigXml->Parameters->Child) {
        TZelXmlNode::RemoveById(kSystemInfoId, ConfigXml->Parameters->Child);
    }
    // A file of an earlier version whose catalogue numbered a sensor driver otherwise is read
    // as it was meant; the file stays as it is until the configuration is saved.
    const zel::SensorsRenumbered renumbered =
        ProgramXml != nullptr ? zel::RenumberEarlierSensors(*ConfigXml, *ProgramXml)
                              : zel::SensorsRenumbered{};
    if (!ConfigXml->SaveToTempFile(3)) {
        ShowMessage(
            zel::FormatText(zel::Text("SNAPSHOT_AFTER_LOAD_FAILED"), {ConfigXml->LastError}),
            zel::MessageBoxes::Kind::Warning);
    }
    linkChoice_->ConfigurationWithoutLink();
    {
        // The configuration as loaded and shown is the kept one.
        const zel::UnsavedChanges::Rebuild shown(unsaved_, ConfigXml,
                                                 zel::UnsavedChanges::Rebuild::ShowingKept{});
        SelectConfiguredDeviceType();
        UpdateConfigPageButtons();
    }
    ShowPage(zel::ConfigMenuPage(ConfigXml->DeviceFamily));
    if (renumbered.Count > 0) {
        // The configuration differs from its file: leaving or closing asks about it.
        unsaved_.MarkChanged();
        ShowMessage(zel::FormatText(zel::Text("EARLIER_SENSOR_NUMBER_READ"),
                                    {renumbered.DriverName, renumbered.From, renumbered.To}));
    }
}

void TMainForm::EmptyConfigurationBTNClick() {
    if (!ReplaceDocument(std::make_unique<TZelConfigXml>("zelconfig"))) return;
    linkChoice_->ConfigurationWithoutLink();
    stationPage->SetSystemName({});
    SelectConfiguredDeviceType();
    UpdateConfigPageButtons();
    // From here on, a device type, name and id entered are edits like any other.
    ShowPage(zel::PageId::stationPage);
}

void TMainForm::SaveConfigurationToFileBTNClick() {
    if (ConfigXml == nullptr) return;
    bool valid = false;
    std::string error;
    {
        // What the validation fills in by itself is no edit of the user's.
        const zel::UnsavedChanges::Rebuild checking(unsaved_, ConfigXml);
        error = ConfigXml->ValidateAll(valid, CurrentDeviceType, programXml_.get());
    }
    if (!valid) {
        ShowMessage(zel::FormatText(zel::Text("VALIDATION_ERROR"), {error}),
                    zel::MessageBoxes::Kind::Warning);
        return;
    }
    const std::optional<QString> path =
        UiSeams().Files->SaveFile(this, ConfigFileDialog("SAVE_TO_FILE"));
    if (!path) return;
    if (!ConfigXml->SaveToFile(zel::S(*path))) {
        ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
        return;
    }
    MarkConfigurationKept();
}

void TMainForm::PrintConfigBTNClick() {
    if (ConfigXml == nullptr) return;
    if (!ConfigXml->SaveToTempFile(0)) {
        reviewPage->ShowFailure(zel::Q(ConfigXml->LastError));
        ShowMessage(ConfigXml->LastError, zel::MessageBoxes::Kind::Error);
    } else {
        const zel::PreviewText preview = zel::ConfigPreviewText(zel::Q(ConfigXml->TempFileName(0)));
        if (preview.Ok) {
            reviewPage->ShowPreview(preview.Text);
        } else {
            reviewPage->ShowFailure(zel::KeyText("PREVIEW_FAILED"));
        }
    }
    ShowPage(zel::PageId::reviewPage);
}

void TMainForm::PrintReviewBTNClick() {
    QPrintPreviewDialog preview(this);
    preview.setObjectName("PrintPreviewDialog");
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { reviewPage->PrintOn(*printer); });
    UiSeams().Dialogs->Run(preview);
}

void TMainForm::ExportReviewPdfBTNClick() {
    const std::optional<QString> path = UiSeams().Files->SaveFile(
        this,
        {zel::KeyText("EXPORT_PDF_BTN"), QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf")});
    if (!path) return;
    if (!WritePdf(*reviewPage, *path)) {
        ShowMessage(zel::FormatText(zel::Text("EXPORT_PDF_FAILED"), {zel::S(*path)}),
                    zel::MessageBoxes::Kind::Error);
    }
}
