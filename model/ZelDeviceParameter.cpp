/*
 * Reads a device-parameter definition's attributes and then, depending on its Type, either its
 * options or its member parameters. It also answers whether the definition offers a choice and
 * whether it applies to a given option board. Type decides which child list is read and which is
 * cleared: ClearUsed on a group passes down to its members, while options keep their marks.
 */
#include "model/ZelDeviceParameter.h"

#include "model/ZelCatalogueAttributes.h"
#include "model/ZelOptionBoard.h"
#include "platform/XmlHelpers.h"

TZelDeviceParameterOptions::TZelDeviceParameterOptions() : TZelDefinitionList("options") {}

TZelDeviceParameters::TZelDeviceParameters() : TZelDefinitionList("parameters") {}

TZelDeviceParameter::TZelDeviceParameter() : TZelXmlNode("parameter") {}

TZelDeviceParameter::~TZelDeviceParameter() = default;

std::unique_ptr<TZelXmlNode> TZelDeviceParameter::CreateNew() const {
    return std::make_unique<TZelDeviceParameter>();
}

void TZelDeviceParameter::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    Type = zel::GetAttribute(element, "type");
    Default = zel::GetAttribute(element, "default");
    MinLen = zel::ReadIntAttribute(element, "minlen", 0);
    MaxLen = zel::ReadIntAttribute(element, "maxlen", 0);
    ReadOnly = zel::ReadFlagAttribute(element, "readonly");
    Hidden = zel::ReadFlagAttribute(element, "hidden");
    // A range side counts as set only when its attribute text is non-empty. MinRange is read
    // either way, but it matters only when HasMinRange is true.
    HasMinRange = !zel::GetAttribute(element, "minrange").empty();
    MinRange = zel::ReadRealAttribute(element, "minrange");
    HasMaxRange = !zel::GetAttribute(element, "maxrange").empty();
    MaxRange = zel::ReadRealAttribute(element, "maxrange");
    OptionBoards = zel::GetAttribute(element, "optionboards");
}

void TZelDeviceParameter::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    // Both child lists are reset before reading, so a re-read with a changed Type leaves no stale
    // list of the other kind. Types other than option and group get neither list.
    Options.reset();
    Parameters.reset();
    if (Type == "option")
        Options = zel::ReadChain<TZelDeviceParameterOptions>(element);
    else if (Type == "group")
        Parameters = zel::ReadChain<TZelDeviceParameters>(element);
}

void TZelDeviceParameter::ClearChildrenUsed() {
    if (Type == "group" && Parameters) Parameters->ClearUsed();
}

bool TZelDeviceParameter::SupportsOptionBoard(std::string_view boardId) const {
    return zel::OptionBoardListAdmits(OptionBoards, boardId);
}

bool TZelDeviceParameter::OffersChoice() const {
    if (Hidden) return false;
    if (Type == "string") return true;
    // A number offers a choice unless both limits are set and equal. For example, minrange 5 with
    // maxrange 5 fixes the value, while minrange 0 with no maxrange still offers a choice.
    if (Type == "number") return !(HasMinRange && HasMaxRange && MinRange == MaxRange);
    if (Type == "option") {
        const TZelDeviceParameterOption* first = FirstOption();
        return first != nullptr && first->Next != nullptr;
    }
    return false;
}

TZelDeviceParameterOption* TZelDeviceParameter::FirstOption() const {
    return zel::FirstListItem<TZelDeviceParameterOptions>(Options.get());
}

TZelDeviceParameter* TZelDeviceParameter::FirstMember() const {
    return zel::FirstListItem<TZelDeviceParameters>(Parameters.get());
}

TZelDeviceParameterOption* TZelDeviceParameter::FindOption(std::string_view id) const {
    return zel::FindListItem<TZelDeviceParameterOptions>(Options.get(), id);
}

TZelDeviceParameter* TZelDeviceParameter::FindMember(std::string_view id) const {
    return zel::FindListItem<TZelDeviceParameters>(Parameters.get(), id);
}
