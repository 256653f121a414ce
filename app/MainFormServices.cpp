// What the views may ask of the window (zel::WindowServices) beyond the window's own steps:
// the configuration's slots, the link choice, the substation entry and the access as the
// window's globals hold them, and the frame the device pages' watches run in.

#include <QCoreApplication>
#include <QEventLoop>
#include <optional>

#include "app/MainForm.h"
#include "app/logic/rules/UnsavedChanges.h"
#include "app/logic/workflows/LinkChoiceFlow.h"
#include "model/Globals.h"
#include "ui/BusyCursor.h"
#include "ui/logic/MainGlobals.h"

zel::ConfigurationSlots TMainForm::Configuration() {
    return {configXml_, CurrentDeviceType, programXml_};
}

void TMainForm::FillsIn(const TZelConfigXml& document, const std::function<void()>& fill) {
    // Only the window's own document has edits to keep apart.
    std::optional<zel::UnsavedChanges::Rebuild> rebuild;
    if (&document == configXml_.get()) rebuild.emplace(unsaved_, &document);
    fill();
}

zel::ChosenLink TMainForm::Link() const { return zel::LinkChoiceFlow::CurrentLink(); }

int TMainForm::PendingOperation() const { return OperationMode; }

TZelSubStation* TMainForm::StationEntry() const { return CurrentSubStation; }

int& TMainForm::Access() { return AccessLevel; }

bool TMainForm::CanLog() const { return LoggingAvailable; }

void TMainForm::Pump(zel::Millis upTo) {
    if (upTo > zel::Millis::zero())
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(upTo.count()));
    else
        QCoreApplication::processEvents();
}

void TMainForm::Busy(const std::function<void()>& work) {
    zel::BusyCursor busy;
    work();
}
