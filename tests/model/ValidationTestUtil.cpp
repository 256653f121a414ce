/*
 * Implements the catalogue test fixture and helpers that build document items. SetUp loads the
 * fixture catalogue and points the ProgramXml and ConfigXml globals at the catalogue and at the
 * fixture's own config. UseDevice then keeps the document's type and the CurrentDeviceType mask in
 * step. The Add and Append helpers create a list on first use and append one item with the given
 * id, so tests build documents item by item.
 */
#include "tests/model/ValidationTestUtil.h"

#include "model/Globals.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelCalculations.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "platform/XmlDom.h"
#include "tests/model/ConfigTestUtil.h"
#include "tests/sim/CatalogueFixture.h"

namespace zel::test {

namespace {

// The list is created on first use. The reference returned points into the list, which owns the
// item.
template <class List>
typename List::ItemType& AddItem(std::unique_ptr<List>& list, const std::string& id) {
    if (!list) list = std::make_unique<List>();
    auto* item = list->Add(std::make_unique<typename List::ItemType>());
    item->Id = id;
    return *item;
}

// A sensor, calculation, actuator or alarm of the driver.
template <class List>
typename List::ItemType& AddDriven(std::unique_ptr<List>& list, const std::string& id,
                                   const std::string& driver) {
    typename List::ItemType& item = AddItem(list, id);
    item.Driver = driver;
    return item;
}

// A sensor or actuator of the driver, running at these rates.
template <class List>
typename List::ItemType& AddTimed(std::unique_ptr<List>& list, const std::string& id,
                                  const std::string& driver, float normal, float alarm) {
    typename List::ItemType& item = AddDriven(list, id, driver);
    item.NormalInterval = normal;
    item.AlarmInterval = alarm;
    return item;
}

}  // namespace

void CatalogueDocumentTest::SetUp() {
    std::string error;
    catalogue_ = zel::sim::LoadFixtureCatalogue(&error);
    // A failed ASSERT returns from SetUp before the globals are set.
    ASSERT_TRUE(catalogue_) << error;
    ProgramXml = catalogue_.get();
    ConfigXml = &config_;
    // Each test starts as ZEL717 version 1.2 unless it calls UseDevice or ReadFixture.
    UseDevice("ZEL717", 1, 2);
}

// Sets the document's type first and then the mask found for the same type in the catalogue, so
// the validation globals always agree with the document. An unknown type fails the test.
void CatalogueDocumentTest::UseDevice(const std::string& type, int major, int minor) {
    ASSERT_TRUE(config_.SetDeviceType(type, major, minor));
    const TZelDeviceType* entry = catalogue_->FindDeviceType(type);
    ASSERT_NE(entry, nullptr);
    CurrentDeviceType = catalogue_->DeviceMaskFor(*entry);
    ASSERT_NE(CurrentDeviceType, nullptr);
}

void CatalogueDocumentTest::ReadFixture(const std::string& name) {
    zel::XmlDocument document;
    ASSERT_TRUE(document.Load(FixturePath(name)));
    auto roots = document.GetElementsByTagName("zelconfig");
    ASSERT_FALSE(roots.empty());
    // The read document decides the device: UseDevice is called again with the type and version it
    // holds.
    config_.Read(roots.front());
    UseDevice(config_.DeviceType, config_.Major, config_.Minor);
}

std::string CatalogueDocumentTest::Written() const {
    zel::XmlDocument document;
    // The document is written into a fresh XmlDocument and reduced with CanonicalText, so tests
    // compare texts in one canonical form.
    EXPECT_TRUE(config_.Write(document, document.DocumentNode()));
    return CanonicalText(document.SaveToString());
}

TZelSensor& CatalogueDocumentTest::AddSensor(const std::string& id, const std::string& driver,
                                             float normal, float alarm) {
    return AddTimed(config_.Sensors, id, driver, normal, alarm);
}

TZelCalculation& CatalogueDocumentTest::AddCalculation(const std::string& id,
                                                       const std::string& driver) {
    return AddDriven(config_.Calculations, id, driver);
}

TZelActuator& CatalogueDocumentTest::AddActuator(const std::string& id, const std::string& driver,
                                                 float normal, float alarm) {
    return AddTimed(config_.Actuators, id, driver, normal, alarm);
}

TZelAlarm& CatalogueDocumentTest::AddAlarm(const std::string& id, const std::string& driver) {
    return AddDriven(config_.Alarms, id, driver);
}

// Appends an output with its name and type, creating the list if needed.
TZelInternalOutput& AppendOutput(std::unique_ptr<TZelInternalOutputs>& list, const std::string& id,
                                 const std::string& name, const std::string& type) {
    TZelInternalOutput& output = AddItem(list, id);
    output.Name = name;
    output.Type = type;
    return output;
}

// Appends an internal input referring to reference, creating the list if needed.
TZelInternalInput& AppendInput(std::unique_ptr<TZelInternalInputs>& list, const std::string& id,
                               const std::string& reference) {
    TZelInternalInput& input = AddItem(list, id);
    input.Input = reference;
    return input;
}

}  // namespace zel::test
