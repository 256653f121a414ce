// An internal output copied, made from its definition and checked against it: the
// numbering of codes, the code, decimals and boundary rules, and the uniqueness of tags, codes and
// output ids among all outputs of the working document.

#include <memory>
#include <set>

#include "model/FamilyTraits.h"
#include "model/WorkingDocument.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDocumentIndex.h"
#include "model/ZelInternalOutput.h"
#include "model/ZelInternalOutputDriver.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensors.h"
#include "model/ZelValidation.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

// A copy of a chain of parameter lists with every list and every member, down the tree.
std::unique_ptr<TZelParameters> CopyParameterLists(const TZelParameters* source) {
    // The copy is built as a new chain: head owns the first copied list and tail points at the
    // link where the next copy goes, so each list is appended without walking the chain again. A
    // null source leaves head empty and gives null.
    std::unique_ptr<TZelXmlNode> head;
    std::unique_ptr<TZelXmlNode>* tail = &head;
    for (const TZelXmlNode* list = source; list != nullptr; list = list->Next.get()) {
        auto copy = std::make_unique<TZelParameters>();
        copy->AssignIdName(*list);
        // Each member is copied with Assign (Id, Name, Value), and its own member lists are then
        // copied by recursion, because Assign leaves them out. Example: two lists whose first
        // parameter is a group with one nested list give two copied lists plus one nested copy.
        for (const TZelParameter& parameter : static_cast<const TZelParameters*>(list)->Items()) {
            auto item = std::make_unique<TZelParameter>();
            item->Assign(parameter);
            item->Parameters = CopyParameterLists(parameter.Parameters.get());
            copy->Add(std::move(item));
        }
        *tail = std::move(copy);
        // The copy was moved into *tail, so the next link is reached through tail and not through
        // copy.
        tail = &(*tail)->Next;
    }
    // head is typed as TZelXmlNode so that tail can point at Next links; every node placed in it
    // is a TZelParameters, so the downcast holds.
    return std::unique_ptr<TZelParameters>(static_cast<TZelParameters*>(head.release()));
}

}  // namespace

// Every field is copied, Factor and Offset included. The output gets its own deep copy of the
// parameter lists, so changing the copy's parameters leaves the source's alone.
void TZelInternalOutput::Assign(const TZelInternalOutput& source) {
    if (&source == this) return;
    AssignIdName(source);
    Type = source.Type;
    Unit = source.Unit;
    Code = source.Code;
    OutputId = source.OutputId;
    Decimals = source.Decimals;
    Factor = source.Factor;
    Offset = source.Offset;
    LowBoundary = source.LowBoundary;
    HighBoundary = source.HighBoundary;
    Parameters = CopyParameterLists(source.Parameters.get());
}

// Unlike Assign, Factor and Offset are reset to 1 and 0, and the parameters are fresh defaults
// built from the definition rather than copied.
void TZelInternalOutput::SetFromDriver(const TZelInternalOutputDriver& definition) {
    AssignIdName(definition);
    Type = definition.Type;
    Unit = definition.Unit;
    Code = definition.Code;
    LowBoundary = definition.LowBoundary;
    HighBoundary = definition.HighBoundary;
    const int family = zel::WorkingDeviceFamily();
    if (zel::FamilyOffers(family, &zel::FamilyTraits::OutputBoundaries) &&
        LowBoundary == HighBoundary) {
        LowBoundary = -99999.0F;
        HighBoundary = 99999.0F;
    }
    if (zel::FamilyOffers(family, &zel::FamilyTraits::NumberedCodes)) {
        // The smallest sequence number no other output of a sensor of this letter holds.
        std::set<int> taken;
        // Here Code still holds the definition's code. Outputs of sensors whose driver starts with
        // it are counted, and this output is skipped by address so that its own old code does not
        // block a number.
        if (const TZelConfigXml* document = zel::WorkingDocument(); document != nullptr) {
            for (const TZelXmlNode* list = document->Sensors.get(); list != nullptr;
                 list = list->Next.get()) {
                for (const TZelSensor& sensor : static_cast<const TZelSensors*>(list)->Items()) {
                    if (!zel::BeginsWith(sensor.Driver, Code)) continue;
                    for (const TZelXmlNode* outputs = sensor.Outputs.get(); outputs != nullptr;
                         outputs = outputs->Next.get())
                        for (const TZelInternalOutput& output :
                             static_cast<const TZelInternalOutputs*>(outputs)->Items())
                            if (&output != this && zel::BeginsWith(output.Code, Code))
                                taken.insert(zel::SequenceNumber(output.Code, Code));
                }
            }
        }
        // The definition code gets the number chosen from the taken set appended. An output
        // without a tag takes that code as its tag.
        Code += std::to_string(zel::FreeSequenceNumber(taken));
        if (Name.empty()) Name = Code;
    }
    OutputId = definition.OutputId;
    Decimals = definition.Decimals;
    Factor = 1.0F;
    Offset = 0;
    // FromDefinitions gives null when the definition has no parameters, so the output then has
    // none.
    Parameters = TZelParameters::FromDefinitions(definition.Parameters.get());
}

TZelXmlNode* TZelInternalOutput::Validate(bool& Ok, std::string& Text, bool* Fixed,
                                          TZelXmlNode* Definitions, bool TrackUse) {
    // Once the base check has passed, the rules run in a fixed order: use, tag, code, numbering,
    // boundaries, decimals, clashes. The first rule that fails returns through fail, so later
    // rules are not checked.
    TZelXmlNode* found = TZelXmlNode::Validate(Ok, Text, Fixed, Definitions, TrackUse);
    if (!Ok) return nullptr;
    // Guards against a found definition of another kind.
    auto* definition = dynamic_cast<TZelInternalOutputDriver*>(found);
    if (definition == nullptr) {
        zel::NoDefinition(Ok, Text, Id);
        return nullptr;
    }
    auto fail = [&](const std::string& reason) {
        return zel::FailWith(Ok, Text, reason, definition);
    };

    // Type is refreshed before any rule, so even a failing output carries the definition's type.
    Type = definition->Type;
    // Example: type "temp", an empty Name and a definition named "Air" give "temp; Air".
    Text = Type.empty() ? std::string() : Type + "; ";
    Text += Name.empty() ? definition->Name : Name;
    if (TrackUse) {
        // A definition already claimed by an earlier output fails this one. The mark is only set
        // when it was free, so the first output keeps it.
        if (definition->Used) return fail("=" + zel::Bracketed("ALREADY_USED"));
        definition->Used = true;
    }
    if (Name.empty()) return fail("=" + zel::Bracketed("NO_TAG_DEFINED"));
    if (Code.empty()) return fail("=" + zel::Bracketed("NO_CODE_DEFINED"));
    const int family = zel::WorkingDeviceFamily();
    // With definition code "T", a code "T12" passes, "X12" fails the letter rule, and a code
    // without a positive sequence number after the letter fails the second rule.
    if (zel::FamilyOffers(family, &zel::FamilyTraits::NumberedCodes)) {
        if (!zel::BeginsWith(Code, definition->Code))
            return fail("=" + Code + "<" + zel::Text("CODE_SHOULD_START_WITH_LETTER") +
                        definition->Code + ">");
        if (zel::SequenceNumber(Code, definition->Code) < 1)
            return fail("=" + Code + zel::Bracketed("CODE_SHOULD_HAVE_SEQUENCE_NUMBER"));
    }
    // Written as a negation so that equal boundaries fail too, as does a NaN boundary, since
    // comparisons with NaN are false.
    if (zel::FamilyOffers(family, &zel::FamilyTraits::OutputBoundaries) &&
        !(LowBoundary < HighBoundary))
        return fail("; " + zel::FormatValue(LowBoundary) + zel::Bracketed("INVALID_LOW_BOUNDARY"));
    // Example: 0 through 6 pass; -1 or 7 fail.
    if (Decimals < 0 || Decimals > 6) return fail("=" + zel::Bracketed("WRONG_DECIMALS_RANGE"));

    // Clashes are sought among all outputs of the working document. Only the first kind found is
    // reported, in the order tag, code, output id.
    const zel::OutputClashes clashes = zel::OutputClashesInWorkingDocument(*this);
    if (clashes.Tag) return fail("=" + Name + zel::Bracketed("TAG_ALREADY_USED"));
    if (clashes.Code) return fail("=" + Code + zel::Bracketed("CODE_ALREADY_USED"));
    if (clashes.OutputId) return fail("=" + OutputId + zel::Bracketed("OUTPUTID_ALREADY_USED"));
    // The definition is returned so that ValidateTree can check the parameters against its
    // parameter definitions.
    return definition;
}

TZelXmlNode* TZelInternalOutput::ValidateTree(bool& Ok, std::string& Text, bool* Fixed,
                                              TZelXmlNode* Definitions, bool TrackUse) {
    TZelXmlNode* found = Validate(Ok, Text, Fixed, Definitions, TrackUse);
    // Parameters are checked only after the output itself passed. The static_cast relies on
    // Validate returning the output driver whenever Ok stays true.
    if (!Ok || !Parameters) return found;
    auto* definition = static_cast<TZelInternalOutputDriver*>(found);
    Text +=
        "; " + ValidateChain(Parameters.get(), Ok, Fixed, definition->Parameters.get(), TrackUse);
    return found;
}
