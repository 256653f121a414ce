#pragma once
// A test base for item validation: the test catalogue loaded into the globals, a current
// document of a chosen device type, and small builders for its items.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/ZelActuator.h"
#include "model/ZelAlarm.h"
#include "model/ZelCalculation.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalInput.h"
#include "model/ZelInternalOutput.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensor.h"
#include "tests/sim/GlobalsGuard.h"

class TZelInternalInputs;
class TZelInternalOutputs;

namespace zel::test {

class CatalogueDocumentTest : public ::testing::Test {
protected:
    // The test catalogue and an empty ZEL717 1.2 (family 2) document.
    void SetUp() override;

    // Makes the document one of this type and version, with the matching device mask.
    void UseDevice(const std::string& type, int major, int minor);
    // Reads a fixture into the document and chooses its device mask.
    void ReadFixture(const std::string& name);
    // The document written out in canonical form.
    std::string Written() const;

    TZelSensor& AddSensor(const std::string& id, const std::string& driver, float normal,
                          float alarm);
    TZelCalculation& AddCalculation(const std::string& id, const std::string& driver);
    TZelActuator& AddActuator(const std::string& id, const std::string& driver, float normal,
                              float alarm);
    TZelAlarm& AddAlarm(const std::string& id, const std::string& driver);

    // An output (of a sensor or a calculation) and an internal input (of a calculation, an
    // actuator or an alarm), appended to the item's first list (made when missing).
    template <class Item>
    static TZelInternalOutput& AddOutput(Item& item, const std::string& id, const std::string& name,
                                         const std::string& type = {});
    template <class Item>
    static TZelInternalInput& AddInput(Item& item, const std::string& id,
                                       const std::string& reference);

    zel::sim::GlobalsGuard globals_;
    std::unique_ptr<TZelProgramXml> catalogue_;
    TZelConfigXml config_;
};

// Internal inputs are alike in the three items that hold them.
TZelInternalInput& AppendInput(std::unique_ptr<TZelInternalInputs>& list, const std::string& id,
                               const std::string& reference);
TZelInternalOutput& AppendOutput(std::unique_ptr<TZelInternalOutputs>& list, const std::string& id,
                                 const std::string& name, const std::string& type);

template <class Item>
TZelInternalOutput& CatalogueDocumentTest::AddOutput(Item& item, const std::string& id,
                                                     const std::string& name,
                                                     const std::string& type) {
    return AppendOutput(item.Outputs, id, name, type);
}

template <class Item>
TZelInternalInput& CatalogueDocumentTest::AddInput(Item& item, const std::string& id,
                                                   const std::string& reference) {
    return AppendInput(item.Inputs, id, reference);
}

}  // namespace zel::test
