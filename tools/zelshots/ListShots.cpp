// The sensor, parameter, tag, actual-value and output pages of the walk's pump station, and
// the tag table of a ZEL-70 whose module power serves as the alarm output.

#include <QCoreApplication>
#include <QScrollBar>
#include <memory>

#include "app/pages/TagPages.h"
#include "app/pages/TagTables.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "tests/uisupport/FixtureFolder.h"
#include "tests/uisupport/Named.h"
#include "tools/zelshots/ShotRegistry.h"

namespace zel::shots {

namespace {

using test::Named;

// A test file open with its lists filled; the configuration menu's check, when asked for,
// decides the SMS column as it does after the menu was shown.
void OpenFile(Context& c, const char* file, bool runMenuCheck = true) {
    OpenFixture(c, file);
    if (!runMenuCheck) return;
    c.Form.UpdateConfigPageButtons();
    c.Form.FillTagLists();
}

const Register kSensors(250, "sensors-page", [](Context& c) {
    OpenFile(c, "config_full.xml");
    return ShowPage(c, PageId::sensorsPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

const Register kParameters(255, "parameter-page", [](Context& c) {
    OpenFile(c, "config_full.xml");
    return ShowPage(c, PageId::parameterPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

const Register kTags(260, "tag-page", [](Context& c) {
    OpenFile(c, "config_full.xml");
    return ShowPage(c, PageId::tagPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

// The same table scrolled to its far right: the band stays.
const Register kTagsScrolled(262, "tag-page-scrolled", [](Context& c) {
    OpenFile(c, "config_full.xml");
    QWidget* shown = ShowPage(c, PageId::tagPage, "CONFIGURE_SUBSTATION", kPumpStation);
    QCoreApplication::processEvents();
    TagTable& table = *Named<TagTable>(*Pages(c.Form).tagPage, "TagList");
    QScrollBar* bar = table.horizontalScrollBar();
    bar->setValue(bar->maximum());
    table.setCurrentIndex(table.model()->index(1, tagListParameter));
    return shown;
});

const Register kTags70(265, "tag-page-zel70", [](Context& c) {
    OpenFile(c, "config_family4.xml", false);
    return ShowPage(c, PageId::tagPage, "CONFIGURE_SUBSTATION", ConfigXml->Name.c_str());
});

// Values as a refresh would leave them, the last output's in `last` (an answer without it
// leaves it not read); the others in `state`.
void ReadValues(TZelInternalOutput::ReadState state, TZelInternalOutput::ReadState last) {
    float value = 1.25F;
    TZelInternalOutput* previous = nullptr;
    for (TZelSensor& sensor : ConfigXml->Sensors->Items())
        for (TZelInternalOutput& output : sensor.Outputs->Items()) {
            output.Value = value;
            output.LogId = static_cast<int>(value * 8);
            output.ValueState = state;
            value *= 3.1F;
            previous = &output;
        }
    if (previous != nullptr) previous->ValueState = last;
    ConfigXml->Sensors->First()->Outputs->First()->Status = 0x20;
}

// The actual-value page after a refresh that left the values in `state`.
QWidget* ShowActualValues(Context& c, TZelInternalOutput::ReadState state, bool connected) {
    OpenFile(c, "config_full.xml");
    ReadValues(state, TZelInternalOutput::ReadState::NotRead);
    c.Form.FillTagLists();
    Pages(c.Form).actualPage->ShowConnected(connected);
    return ShowPage(c, PageId::actualPage, "READ_ACTUAL_VALUES_BTN", kPumpStation);
}

const Register kActual(270, "actual-page", [](Context& c) {
    return ShowActualValues(c, TZelInternalOutput::ReadState::Current, true);
});

// After a refresh failed: the last values kept, none of them current, the page disconnected.
const Register kActualStale(271, "actual-page-not-current", [](Context& c) {
    return ShowActualValues(c, TZelInternalOutput::ReadState::NotCurrent, false);
});

const Register kDataOutputs(275, "data-output-page", [](Context& c) {
    OpenFile(c, "config_full.xml");
    return ShowPage(c, PageId::dataOutputPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

const Register kAnalogOutputs(280, "analog-output-page", [](Context& c) {
    OpenFile(c, "config_full.xml");
    return ShowPage(c, PageId::analogOutputPage, "CONFIGURE_SUBSTATION", kPumpStation);
});

}  // namespace

}  // namespace zel::shots
