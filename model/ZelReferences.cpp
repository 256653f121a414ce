/*
 * Finds the sensor or calculation of the working document that the item part of a reference names,
 * and walks the outputs that an internal-input pattern accepts. The Find functions first clean the
 * id with PlainItemId, then ask the scoped document index when there is one, or else search the
 * document's first list. The output walk judges each item's driver against the device mask's
 * drivers before it looks at the item's outputs, and reports each accepted output under the item's
 * own id.
 */
#include "model/ZelReferences.h"

#include <optional>
#include <string>

#include "model/ValidationPass.h"
#include "model/WorkingDocument.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDocumentIndex.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "platform/Text.h"

namespace zel {

namespace {

// The item part of a reference as it is compared; none when it can name no item.
std::optional<std::string> PlainItemId(std::string_view itemId) {
    // Example: " S1 " is compared as "S1", while "S*" or "S1,S2" yields none.
    std::string id = Trim(itemId);
    if (id.find_first_of("*,") != std::string::npos) return std::nullopt;
    return id;
}

const TZelXmlNode* FindItem(const TZelXmlNode* head, const std::string& id) {
    // FindById changes nothing; it only takes the chain as the callers that edit it do.
    return TZelXmlNode::FindById(const_cast<TZelXmlNode*>(head), id);
}

// The outputs of `items` (sensors or calculations) whose driver, among `drivers`, and which
// themselves pass the pattern; false when `visit` stopped the walk.
template <class List>
bool VisitAcceptedOutputs(const List* items, const TZelXmlNode* drivers, const std::string& kind,
                          const std::string& pattern,
                          const std::function<bool(const std::string&)>& visit) {
    // With no items or no drivers nothing can be accepted, which is not a stop, so the caller goes
    // on to the next kind.
    if (items == nullptr || drivers == nullptr) return true;
    const std::string prefix = kind + ".";
    for (const auto& item : items->Items()) {
        // Items without an output list, and items whose driver the pattern refuses under "kind.",
        // contribute nothing.
        if (!item.Outputs || !TZelXmlNode::MatchesReference(drivers, pattern, prefix, item.Driver))
            continue;
        // Output ids are matched within the item's own output chain.
        const TZelXmlNode* outputs = item.Outputs->Child.get();
        // Outputs are matched under the driver's name but reported under the item's id: a sensor
        // s1 of driver d1 with output o1 is matched as sensor.d1.o1 and visited as sensor.s1.o1.
        const std::string outputPrefix = prefix + item.Driver + ".";
        for (const TZelInternalOutput& output : item.Outputs->Items())
            if (TZelXmlNode::MatchesReference(outputs, pattern, outputPrefix, output.Id) &&
                !visit(prefix + item.Id + "." + output.Id))
                return false;
    }
    return true;
}

}  // namespace

const TZelSensors* DocumentSensors() {
    const TZelConfigXml* document = WorkingDocument();
    return document != nullptr ? document->Sensors.get() : nullptr;
}

const TZelCalculations* DocumentCalculations() {
    const TZelConfigXml* document = WorkingDocument();
    return document != nullptr ? document->Calculations.get() : nullptr;
}

const TZelActuators* DocumentActuators() {
    const TZelConfigXml* document = WorkingDocument();
    return document != nullptr ? document->Actuators.get() : nullptr;
}

const TZelSensor* FindReferencedSensor(std::string_view itemId) {
    const std::optional<std::string> id = PlainItemId(itemId);
    if (!id) return nullptr;
    // When a scoped index exists, its answer is final, even when it is null; the chain is searched
    // only when there is no index.
    if (DocumentIndex* index = ScopedDocumentIndex()) return index->FindSensor(*id);
    const TZelSensors* sensors = DocumentSensors();
    if (sensors == nullptr) return nullptr;
    return static_cast<const TZelSensor*>(FindItem(sensors->Child.get(), *id));
}

const TZelCalculation* FindReferencedCalculation(std::string_view itemId) {
    const std::optional<std::string> id = PlainItemId(itemId);
    if (!id) return nullptr;
    if (DocumentIndex* index = ScopedDocumentIndex()) return index->FindCalculation(*id);
    const TZelCalculations* calculations = DocumentCalculations();
    if (calculations == nullptr) return nullptr;
    return static_cast<const TZelCalculation*>(FindItem(calculations->Child.get(), *id));
}

void ForEachAcceptedOutput(const std::string& pattern,
                           const std::function<bool(const std::string& reference)>& visit) {
    const TZelConfigXml* document = WorkingDocument();
    const TZelDeviceMask* mask = WorkingDeviceMask();
    // Without a working document or a working device mask, visit is never called.
    if (document == nullptr || mask == nullptr) return;
    ForEachAcceptedOutput(*document, *mask, pattern, visit);
}

void ForEachAcceptedOutput(const TZelConfigXml& document, const TZelDeviceMask& mask,
                           const std::string& pattern,
                           const std::function<bool(const std::string& reference)>& visit) {
    // Calculations are walked only when visit did not stop the walk during the sensors.
    if (VisitAcceptedOutputs(document.Sensors.get(), mask.FirstSensorDriver(), "sensor", pattern,
                             visit))
        VisitAcceptedOutputs(document.Calculations.get(), mask.FirstCalculationDriver(),
                             "calculation", pattern, visit);
}

}  // namespace zel
