#pragma once
// The program-definition catalogue ("zelprogrammer.xml"): what can be configured on each kind
// of substation. Read once, never written; only the Used marks and the terminal-sharing state
// change after loading. Names given as "nameid" are resolved in the language current while the
// file is read, so a change of language needs a new catalogue.

#include <memory>
#include <string>
#include <string_view>

#include "model/ZelBaudRate.h"
#include "model/ZelDefinitionList.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceType.h"
#include "model/ZelProtocol.h"
#include "model/ZelProvider.h"
#include "model/ZelXmlNode.h"

class TZelProgramXml : public TZelXmlNode {
public:
    TZelProgramXml();

    int Major = -1;                                // root "major"; -1 when absent or not an integer
    int Minor = -1;                                // root "minor"; -1 when absent or not an integer
    int Revision = 0;                              // root "revision"; read, never compared
    std::string LastError;                         // failure text of the last LoadFromFile
    std::unique_ptr<TZelProviders> Providers;      // chain of TZelProviders
    std::unique_ptr<TZelBaudRates> BaudRates;      // chain of TZelBaudRates
    std::unique_ptr<TZelProtocols> Protocols;      // chain of TZelProtocols
    std::unique_ptr<TZelDeviceTypes> DeviceTypes;  // chain of TZelDeviceTypes
    std::unique_ptr<TZelDeviceMasks> DeviceMasks;  // chain of TZelDeviceMasks

    // Loads the catalogue shipped next to the program ("zelprogrammer.xml" in the program
    // folder).
    bool LoadFromFile();
    // Loads the given file. True when it holds a "zelprogrammer" element of version 2.1;
    // otherwise false with LastError set (the lists read before a version failure stay).
    bool LoadFromFile(const std::string& path);

    void Read(const zel::XmlNode& element) override;
    void ReadAttributes(const zel::XmlNode& element) override;

    // Items of the first list of each kind, in catalogue order.
    zel::ChainRange<TZelProvider> ProviderItems() const;
    zel::ChainRange<TZelBaudRate> BaudRateItems() const;
    zel::ChainRange<TZelProtocol> ProtocolItems() const;
    zel::ChainRange<TZelDeviceType> DeviceTypeItems() const;
    zel::ChainRange<TZelDeviceMask> DeviceMaskItems() const;

    // Lookups by id, ignoring case, in the first list of each kind.
    TZelProvider* FindProvider(std::string_view id) const;
    TZelBaudRate* FindBaudRate(std::string_view id) const;
    TZelProtocol* FindProtocol(std::string_view id) const;
    TZelDeviceType* FindDeviceType(std::string_view id) const;

    // The device mask a device-type entry names: the first mask whose DeviceType equals the
    // entry's Id and whose Major, Minor and MinorMax equal the entry's; null when none does.
    TZelDeviceMask* DeviceMaskFor(const TZelDeviceType& entry) const;

protected:
    // Only the device masks hold what a validation consumes.
    void ClearChildrenUsed() override;
};
