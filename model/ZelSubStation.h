#pragma once
// One remembered substation: its display name, device family, address (a telephone number,
// or "host:port" for TCP) and the date of its last data download.

#include <memory>
#include <string>

#include "model/ZelXmlNode.h"

class TZelSubStation : public TZelXmlNode {
public:
    TZelSubStation();
    ~TZelSubStation() override;

    int Protocol = 0;          // device family
    std::string PortNbr;       // phone number, or host and port separated by ':'
    std::string LastDownload;  // as the main window writes it

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    // Old files name the address "phonenbr"; it is read when "portnbr" is empty and never
    // written, so an old entry is converted on the next save.
    void ReadAttributes(const zel::XmlNode& element) override;
    bool WriteAttributes(zel::XmlNode element) const override;
    // The line of the substation list: Name + "=" + PortNbr; always Ok, never fixed.
    TZelXmlNode* Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                          bool TrackUse) override;
};
