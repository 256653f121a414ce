/*
 * Loads the program-definition catalogue from XML and answers lookups over its five definition
 * lists. LoadFromFile opens the document, refuses an oversize file, finds the root element and
 * hands it to Read, which takes the version through ReadAttributes and then fills each list with
 * ReadChain. The load counts as a success only for version 2.1, and every failure leaves its text
 * in LastError. Item ranges and Find lookups use the first list of each kind, and DeviceMaskFor
 * pairs a device-type entry with its mask by four fields.
 */
#include "model/ZelProgramXml.h"

#include <exception>
#include <vector>

#include "model/ZelCatalogueAttributes.h"
#include "platform/DataPaths.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "platform/XmlDom.h"
#include "platform/XmlHelpers.h"

namespace {

constexpr std::string_view RootTag = "zelprogrammer";

}  // namespace

TZelProgramXml::TZelProgramXml() : TZelXmlNode(std::string(RootTag)) {}

bool TZelProgramXml::LoadFromFile() { return LoadFromFile(zel::DataPaths::CatalogueFile()); }

bool TZelProgramXml::LoadFromFile(const std::string& path) {
    // Cleared first so that a successful load leaves no text from an earlier failure.
    LastError.clear();
    try {
        zel::XmlDocument document;
        document.Load(path);  // a failed load shows as a missing root
        // TooLargeText yields empty text when the file is acceptable, so any text it returns is
        // the failure message.
        LastError = zel::TooLargeText(document, path, zel::Text("FILE_TOO_LARGE"));
        if (!LastError.empty()) return false;
        const std::vector<zel::XmlNode> roots = document.GetElementsByTagName(RootTag);
        if (roots.empty()) {
            LastError = zel::FormatText(zel::Text("INVALID_XML_FILE"), {path, RootTag});
            return false;
        }
        // The result is dropped here so that the test after Read reflects this read alone.
        TakeReadTooDeep();
        // Only the first root element is read; any further ones in the file are ignored.
        Read(roots.front());
        if (TakeReadTooDeep()) {
            // Nesting beyond what any catalogue needs: the file is not one we can trust.
            LastError = zel::FormatText(zel::Text("INVALID_XML_FILE"), {path, RootTag});
            return false;
        }
        // Revision takes no part in this check: 2.1 passes with any revision, while 2.0 or a
        // missing major (-1) fails with the version message.
        if (Major == 2 && Minor == 1) return true;
        LastError = zel::FormatText(zel::Text("INVALID_XML_FILE_VERSION"), {path});
        return false;
    } catch (const std::exception& e) {
        LastError = e.what();
        return false;
    }
}

void TZelProgramXml::ReadAttributes(const zel::XmlNode& element) {
    TZelXmlNode::ReadAttributes(element);
    // The -1 given for a missing or non-integer major or minor can never pass the 2.1 test in
    // LoadFromFile.
    Major = zel::ReadIntAttribute(element, "major", -1);
    Minor = zel::ReadIntAttribute(element, "minor", -1);
    Revision = zel::ReadIntAttribute(element, "revision", 0);
}

void TZelProgramXml::Read(const zel::XmlNode& element) {
    // The old lists are dropped before the base read, so a throw part-way through leaves no lists
    // from an earlier file.
    Providers.reset();
    BaudRates.reset();
    Protocols.reset();
    DeviceTypes.reset();
    DeviceMasks.reset();
    TZelXmlNode::Read(element);
    Providers = zel::ReadChain<TZelProviders>(element);
    BaudRates = zel::ReadChain<TZelBaudRates>(element);
    Protocols = zel::ReadChain<TZelProtocols>(element);
    DeviceTypes = zel::ReadChain<TZelDeviceTypes>(element);
    DeviceMasks = zel::ReadChain<TZelDeviceMasks>(element);
}

void TZelProgramXml::ClearChildrenUsed() {
    // The null test is needed because the pointer is null until a Read has filled it.
    if (DeviceMasks) DeviceMasks->ClearUsed();
}

zel::ChainRange<TZelProvider> TZelProgramXml::ProviderItems() const {
    // Each range and lookup passes only the list's head; the items stay owned by the catalogue and
    // are replaced by the next Read.
    return zel::ListItems<TZelProviders>(Providers.get());
}

zel::ChainRange<TZelBaudRate> TZelProgramXml::BaudRateItems() const {
    return zel::ListItems<TZelBaudRates>(BaudRates.get());
}

zel::ChainRange<TZelProtocol> TZelProgramXml::ProtocolItems() const {
    return zel::ListItems<TZelProtocols>(Protocols.get());
}

zel::ChainRange<TZelDeviceType> TZelProgramXml::DeviceTypeItems() const {
    return zel::ListItems<TZelDeviceTypes>(DeviceTypes.get());
}

zel::ChainRange<TZelDeviceMask> TZelProgramXml::DeviceMaskItems() const {
    return zel::ListItems<TZelDeviceMasks>(DeviceMasks.get());
}

TZelProvider* TZelProgramXml::FindProvider(std::string_view id) const {
    return zel::FindListItem<TZelProviders>(Providers.get(), id);
}

TZelBaudRate* TZelProgramXml::FindBaudRate(std::string_view id) const {
    return zel::FindListItem<TZelBaudRates>(BaudRates.get(), id);
}

TZelProtocol* TZelProgramXml::FindProtocol(std::string_view id) const {
    return zel::FindListItem<TZelProtocols>(Protocols.get(), id);
}

TZelDeviceType* TZelProgramXml::FindDeviceType(std::string_view id) const {
    return zel::FindListItem<TZelDeviceTypes>(DeviceTypes.get(), id);
}

TZelDeviceMask* TZelProgramXml::DeviceMaskFor(const TZelDeviceType& entry) const {
    // All four fields must match exactly. Example: an entry with Major 3, Minor 0 and MinorMax 5
    // takes the first mask of its id with 3, 0 and 5; a mask with MinorMax 4 is passed over rather
    // than taken as the nearest.
    for (TZelDeviceMask& mask : DeviceMaskItems())
        if (mask.DeviceType == entry.Id && mask.Major == entry.Major && mask.Minor == entry.Minor &&
            mask.MinorMax == entry.MinorMax)
            return &mask;
    return nullptr;
}
