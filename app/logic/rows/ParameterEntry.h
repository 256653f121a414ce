#pragma once
// TParameterListEntry: one value of the parameter lists, of the tag and actual-value tables
// and of the analog page's parameter list, held as a value. It names its owner and its output
// by id and by position in their chains (files may repeat an id), never by pointer: the
// document's items are replaced by every undo and device read, so the page resolves an entry
// against the document when the user acts.

#include <cstdint>
#include <string>
#include <string_view>

class TZelConfigXml;
class TZelDeviceMask;
class TZelXmlNode;

namespace zel {

struct TParameterListEntry {
    // 1 a sensor's output, 0 a calculation's.
    std::uint8_t Kind = 0;
    // The output is configured (in use); otherwise it is a definition that may be added.
    bool InUse = false;
    // The sensor or calculation (in use, and a sensor output that may be added), else the
    // calculation driver of the mask; with its position in that chain.
    std::string OwnerId;
    int OwnerPosition = -1;
    // The configured output, or the output definition; empty, position -1, for the single
    // entry of an averaging calculation driver.
    std::string OutputId;
    int OutputPosition = -1;
    std::string Label;

    // "sensor." or "calculation.", the owner's id, "." and the output's id: how inputs name
    // the value (in use only).
    std::string Reference() const;
    bool operator==(const TParameterListEntry&) const = default;
};

inline constexpr std::uint8_t kCalculationEntry = 0;
inline constexpr std::uint8_t kSensorEntry = 1;

// What an entry names in the document and the mask now; null where the chain no longer holds
// the item at its position with its id.
struct ResolvedEntry {
    TZelXmlNode* Owner = nullptr;   // TZelSensor, TZelCalculation or TZelCalculationDriver
    TZelXmlNode* Output = nullptr;  // TZelInternalOutput or TZelInternalOutputDriver
};
// The node at `position` (from 0) of the chain when it still carries `id`; null otherwise.
TZelXmlNode* NodeAt(TZelXmlNode* head, int position, std::string_view id);

ResolvedEntry Resolve(const TParameterListEntry& entry, TZelConfigXml& document,
                      const TZelDeviceMask* mask);

}  // namespace zel
