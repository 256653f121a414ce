/*
 * Turns a TParameterListEntry back into the nodes it names in the document or the mask. NodeAt
 * walks a chain from its head to the stored position and accepts the node only if its id still
 * matches, so an entry made stale by an undo or a device read resolves to null instead of to a
 * neighbour. Resolve picks the chains from the entry's kind and InUse flag: sensor or calculation
 * lists of the document, a sensor driver's or calculation driver's outputs in the mask.
 */
#include "app/logic/rows/ParameterEntry.h"

#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"

namespace zel {

namespace {

template <class Node>
Node* At(TZelXmlNode* head, int position, const std::string& id) {
    // The cast relies on the caller naming the node type of the chain.
    return static_cast<Node*>(NodeAt(head, position, id));
}

}  // namespace

TZelXmlNode* NodeAt(TZelXmlNode* head, int position, std::string_view id) {
    // The default position -1 names nothing.
    if (position < 0) return nullptr;
    TZelXmlNode* node = head;
    // Stops early when the chain ends before the position; node is then null.
    for (int index = 0; node != nullptr && index < position; ++index) node = node->Next.get();
    return node != nullptr && node->Id == id ? node : nullptr;
}

std::string TParameterListEntry::Reference() const {
    // For example, calculation "C2" with output "Avg" gives "calculation.C2.Avg"; every kind but
    // kSensorEntry is taken as a calculation.
    return (Kind == kSensorEntry ? "sensor." : "calculation.") + OwnerId + "." + OutputId;
}

ResolvedEntry Resolve(const TParameterListEntry& entry, TZelConfigXml& document,
                      const TZelDeviceMask* mask) {
    ResolvedEntry found;
    if (entry.Kind == kSensorEntry) {
        auto* sensor = At<TZelSensor>(FirstListItem(document.Sensors.get()), entry.OwnerPosition,
                                      entry.OwnerId);
        found.Owner = sensor;
        // Without the sensor no output can be looked up, so Output stays null.
        if (sensor == nullptr) return found;
        if (entry.InUse) {
            found.Output = At<TZelXmlNode>(FirstListItem(sensor->Outputs.get()),
                                           entry.OutputPosition, entry.OutputId);
        } else if (mask != nullptr) {
            // An unused sensor output is a definition of the sensor's driver, found in the mask by
            // the sensor's Driver name.
            if (const TZelSensorDriver* driver = mask->FindSensorDriver(sensor->Driver))
                found.Output = At<TZelXmlNode>(FirstListItem(driver->Outputs.get()),
                                               entry.OutputPosition, entry.OutputId);
        }
        return found;
    }
    // In use, both the owner and the output come from the document.
    if (entry.InUse) {
        auto* calculation = At<TZelCalculation>(FirstListItem(document.Calculations.get()),
                                                entry.OwnerPosition, entry.OwnerId);
        found.Owner = calculation;
        if (calculation != nullptr)
            found.Output = At<TZelXmlNode>(FirstListItem(calculation->Outputs.get()),
                                           entry.OutputPosition, entry.OutputId);
        return found;
    }
    // Without a mask an unused calculation entry resolves nothing, not even its owner.
    if (mask == nullptr) return found;
    auto* driver = At<TZelCalculationDriver>(FirstListItem(mask->CalculationDrivers.get()),
                                             entry.OwnerPosition, entry.OwnerId);
    found.Owner = driver;
    // An averaging driver's entry, with OutputPosition -1, leaves Output null while Owner
    // resolves.
    if (driver != nullptr)
        found.Output = At<TZelXmlNode>(FirstListItem(driver->Outputs.get()), entry.OutputPosition,
                                       entry.OutputId);
    return found;
}

}  // namespace zel
