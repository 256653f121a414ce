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

template <class List>
typename List::ItemType& AddItem(std::unique_ptr<List>& list, const std::string& id) {
    if (!list) list = std::make_unique<List>();
    auto* item = list->Add(std::make_unique<typename List::ItemType>());
    item->Id = id;
    return *item;
}

}  // namespace

void CatalogueDocumentTest::SetUp() {
    std::string error;
    catalogue_ = zel::sim::LoadFixtureCatalogue(&error);
    ASSERT_TRUE(catalogue_) << error;
    ProgramXml = catalogue_.get();
    ConfigXml = &config_;
    UseDevice("ZEL717", 1, 2);
}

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
    config_.Read(roots.front());
    UseDevice(config_.DeviceType, config_.Major, config_.Minor);
}

std::string CatalogueDocumentTest::Written() const {
    zel::XmlDocument document;
    EXPECT_TRUE(config_.Write(document, document.DocumentNode()));
    return CanonicalText(document.SaveToString());
}

TZelSensor& CatalogueDocumentTest::AddSensor(const std::string& id, const std::string& driver,
                                             float normal, float alarm) {
    TZelSensor& sensor = AddItem(config_.Sensors, id);
    sensor.Driver = driver;
    sensor.NormalInterval = normal;
    sensor.AlarmInterval = alarm;
    return sensor;
}

TZelCalculation& CatalogueDocumentTest::AddCalculation(const std::string& id,
                                                       const std::string& driver) {
    TZelCalculation& calculation = AddItem(config_.Calculations, id);
    calculation.Driver = driver;
    return calculation;
}

TZelActuator& CatalogueDocumentTest::AddActuator(const std::string& id, const std::string& driver,
                                                 float normal, float alarm) {
    TZelActuator& actuator = AddItem(config_.Actuators, id);
    actuator.Driver = driver;
    actuator.NormalInterval = normal;
    actuator.AlarmInterval = alarm;
    return actuator;
}

TZelAlarm& CatalogueDocumentTest::AddAlarm(const std::string& id, const std::string& driver) {
    TZelAlarm& alarm = AddItem(config_.Alarms, id);
    alarm.Driver = driver;
    return alarm;
}

TZelInternalOutput& CatalogueDocumentTest::AddOutput(TZelSensor& sensor, const std::string& id,
                                                     const std::string& name,
                                                     const std::string& type) {
    TZelInternalOutput& output = AddItem(sensor.Outputs, id);
    output.Name = name;
    output.Type = type;
    return output;
}

TZelInternalOutput& CatalogueDocumentTest::AddOutput(TZelCalculation& calculation,
                                                     const std::string& id, const std::string& name,
                                                     const std::string& type) {
    TZelInternalOutput& output = AddItem(calculation.Outputs, id);
    output.Name = name;
    output.Type = type;
    return output;
}

TZelInternalInput& AppendInput(std::unique_ptr<TZelInternalInputs>& list, const std::string& id,
                               const std::string& reference) {
    TZelInternalInput& input = AddItem(list, id);
    input.Input = reference;
    return input;
}

}  // namespace zel::test
