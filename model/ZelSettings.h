#pragma once
// The "settings" element of the settings file: the user's language, the link choices last
// made (serial port, modem, device family) and where the two external configurator tools are.

#include <memory>
#include <string>

#include "model/ZelXmlNode.h"

class TZelSettings : public TZelXmlNode {
public:
    TZelSettings();
    ~TZelSettings() override;

    int Protocol = 0;      // device family last chosen for a link
    std::string ComPort;   // serial port last chosen
    std::string Modem;     // modem last chosen
    std::string Language;  // language code of the user interface
    // Optional absolute paths of the external configurator tools; empty: looked up on PATH.
    std::string Zel093Path;
    std::string ZelEditorPath;

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    // Only the own attributes; "id" and "name" are neither read nor written. The tool paths
    // are optional: written only when set.
    void ReadAttributes(const zel::XmlNode& element) override;
    bool WriteAttributes(zel::XmlNode element) const override;
};
