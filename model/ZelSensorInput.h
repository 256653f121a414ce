#pragma once
// Where and how a sensor is connected: terminal type, terminal, mode, baud rate, protocol and
// bus address, and the measuring range of an analog input.

#include <memory>
#include <string>

#include "model/ZelXmlNode.h"

class TZelSensorInputDriver;

class TZelSensorInput : public TZelXmlNode {
public:
    TZelSensorInput() : TZelXmlNode("input") {}

    std::string TerminalType;  // "terminaltype"; an analog input's begins with "AIN"
    std::string Terminal;      // "terminal"
    std::string TerminalMode;  // "terminalmode"
    std::string BaudRate;      // "baudrate"
    std::string Protocol;      // "protocol"; empty for inputs without a protocol
    std::string Address;       // "address": bus address under an addressable protocol
    std::string TerminalName;  // display name of the terminal, set by validation; not in the file
    float MinRange = 0;        // "minrange", analog inputs only
    float MaxRange = 0;        // "maxrange", analog inputs only
    // Calibration of an analog input, from the analog-input dialog or the device:
    // "initialvalue" and "autocalibration" ("1"), each only when not at its default.
    float InitialValue = 0;
    bool AutoCalibration = false;

    // Whether TerminalType begins with "AIN" (only analog inputs carry a range in the file).
    bool IsAnalog() const;

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void ReadAttributes(const zel::XmlNode& element) override;
    bool WriteAttributes(zel::XmlNode element) const override;

    // ---- Rules (ZelSensorInputRules.cpp) ----
    // Id, name, terminal type, the first terminal, mode and baud rate, and the range of the
    // definition (0...1 when it gives none). Protocol and address stay; validation fills them.
    void SetFromDriver(const TZelSensorInputDriver& definition);
    // The check against the input definitions of the sensor's driver; with TrackUse also the
    // sharing of terminals and buses across the whole validation run.
    TZelXmlNode* Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                          bool TrackUse) override;
};
