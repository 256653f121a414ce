#pragma once
// One value a sensor measures or a calculation computes: tag (Name), code, unit, decimals,
// scaling, boundaries and its own parameters. Other items refer to it as
// "sensor." / "calculation." + item id + "." + output id.

#include <cstdint>
#include <memory>
#include <string>

#include "model/ZelXmlNode.h"

class TZelParameters;
class TZelInternalOutputDriver;

class TZelInternalOutput : public TZelXmlNode {
public:
    TZelInternalOutput();
    ~TZelInternalOutput() override;

    std::string Type;           // "type": the kind of value, refreshed from the definition
    std::string Unit;           // "unit"
    std::string Code;           // "code"; family 2: the definition's letter and a sequence number
    std::string OutputId;       // "outputid": identifier of the value in the device; may be empty
    std::int32_t Decimals = 0;  // "decimals", 0 to 6
    float Value = 0;            // last actual value read from the device; not in the file
    // "factor", 1.0 when not given. Mutable: writing a family 4 document repairs a zero
    // factor to 1.0 in the object itself.
    mutable float Factor = 1.0F;
    float Offset = 0;          // "offset"
    std::uint32_t Status = 0;  // status bits of the last actual value; not in the file
    std::int32_t LogId = 0;    // log identifier of the last actual value; not in the file
    // How Value, Status and LogId stand; not in the file. A value is shown only once a device
    // answer gave it: a 0 is then a measured 0.
    enum class ReadState : std::uint8_t {
        NotRead,     // no answer has given it since the configuration was read
        Current,     // the last refresh gave it
        NotCurrent,  // an earlier refresh gave it, the last one did not (or failed)
    };
    ReadState ValueState = ReadState::NotRead;
    float LowBoundary = 0;     // "lowboundary"
    float HighBoundary = 0;    // "highboundary"
    std::unique_ptr<TZelParameters> Parameters;  // child "parameters", or null

    // Copies everything the file holds (not Value, Status, LogId, ValueState), parameters
    // included with every list and every group's members, so a dialog's copy written back
    // loses nothing.
    void Assign(const TZelInternalOutput& source);

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void Read(const zel::XmlNode& element) override;
    zel::XmlNode Write(zel::XmlDocument& document, zel::XmlNode parent) const override;
    void ReadAttributes(const zel::XmlNode& element) override;
    // Family 4 writes factor and offset (when not 1 and 0), family 2 the boundaries (when they
    // differ); the family is that of the working document.
    bool WriteAttributes(zel::XmlNode element) const override;

    // ---- Rules (ZelInternalOutputRules.cpp) ----
    // Initial values from the definition; family 2 also numbers the code over the sensors of
    // the working document and gives a range to a definition without one.
    void SetFromDriver(const TZelInternalOutputDriver& definition);
    // Code, decimals and boundary rules of the working document's family, and uniqueness of
    // tag, code and output id among all its outputs. Never changes Fixed.
    TZelXmlNode* Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                          bool TrackUse) override;
    // Validate, then the parameters against the definition's.
    TZelXmlNode* ValidateTree(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                              bool TrackUse) override;
};
