/*
 * Resolves a parameter-list entry, held by ids and chain positions, to the nodes it names now: a
 * sensor with its configured output or its driver's output definition, a configured calculation
 * with its output, or a mask's calculation driver with its output definition. Each look-up walks a
 * chain from its head to the stored position and accepts the node only when its id still matches,
 * so a stale entry yields null rather than a neighbouring item.
 */
#include "app/logic/ParameterEntry.h"

#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"

namespace zel {

namespace {

// The node at `position` of the chain when it still carries `id`.
template <class Node>
Node* At(TZelXmlNode* head, int position, const std::string& id) {
    // A negative position, such as the -1 an entry starts with, names nothing.
    if (position < 0) return nullptr;
    TZelXmlNode* node = head;
    // A chain shorter than the position leaves node null; for example, position 2 on a two-node
    // chain.
    for (int index = 0; node != nullptr && index < position; ++index) node = node->Next.get();
    // The cast relies on the caller naming the node type of that chain.
    return node != nullptr && node->Id == id ? static_cast<Node*>(node) : nullptr;
}

// A missing list gives an empty chain instead of a null dereference.
TZelXmlNode* Head(const auto& list) { return list ? list->Child.get() : nullptr; }

}  // namespace

std::string TParameterListEntry::Reference() const {
    // Example: sensor "S1" with output "T" gives "sensor.S1.T"; any kind other than kSensorEntry
    // gets "calculation.".
    return (Kind == kSensorEntry ? "sensor." : "calculation.") + OwnerId + "." + OutputId;
}

ResolvedEntry Resolve(const TParameterListEntry& entry, TZelConfigXml& document,
                      const TZelDeviceMask* mask) {
    ResolvedEntry found;
    if (entry.Kind == kSensorEntry) {
        auto* sensor = At<TZelSensor>(Head(document.Sensors), entry.OwnerPosition, entry.OwnerId);
        found.Owner = sensor;
        // Without the sensor no output can be found, so Output stays null.
        if (sensor == nullptr) return found;
        if (entry.InUse) {
            found.Output =
                At<TZelXmlNode>(Head(sensor->Outputs), entry.OutputPosition, entry.OutputId);
        } else if (mask != nullptr) {
            // An output not in use is a definition of the sensor's driver, found by its name in
            // the mask; without a mask or driver, Output stays null.
            if (const TZelSensorDriver* driver = mask->FindSensorDriver(sensor->Driver))
                found.Output =
                    At<TZelXmlNode>(Head(driver->Outputs), entry.OutputPosition, entry.OutputId);
        }
        return found;
    }
    if (entry.InUse) {
        auto* calculation =
            At<TZelCalculation>(Head(document.Calculations), entry.OwnerPosition, entry.OwnerId);
        found.Owner = calculation;
        if (calculation != nullptr)
            found.Output =
                At<TZelXmlNode>(Head(calculation->Outputs), entry.OutputPosition, entry.OutputId);
        return found;
    }
    // An unused calculation output belongs to a mask's calculation driver, so without a mask not
    // even the owner resolves.
    if (mask == nullptr) return found;
    auto* driver = At<TZelCalculationDriver>(Head(mask->CalculationDrivers), entry.OwnerPosition,
                                             entry.OwnerId);
    found.Owner = driver;
    if (driver != nullptr)
        found.Output = At<TZelXmlNode>(Head(driver->Outputs), entry.OutputPosition, entry.OutputId);
    return found;
}

}  // namespace zel
