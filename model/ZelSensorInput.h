#pragma once
// Where and how a sensor is connected: the terminal binding it shares with actuator outputs
// (terminal type, terminal, mode, baud rate, the measuring range of an analog input), plus
// the protocol and bus address of a bus and the calibration of an analog input.

#include <memory>
#include <string>

#include "model/ZelTerminalBinding.h"

class TZelSensorInputDriver;

class TZelSensorInput : public TZelTerminalBinding {
public:
    TZelSensorInput() : TZelTerminalBinding("input") {}

    std::string Protocol;  // "protocol"; empty for inputs without a protocol
    std::string Address;   // "address": bus address under an addressable protocol
    // Calibration of an analog input, from the analog-input dialog or the device:
    // "initialvalue" and "autocalibration" ("1"), each only when not at its default.
    float InitialValue = 0;
    bool AutoCalibration = false;

    // Whether TerminalType begins with "AIN" (only analog inputs carry a range in the file).
    bool IsAnalog() const override;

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

private:
    // The sensor's own step of a validation run that tracks use: the terminal is taken once
    // unless it is multiuse or a bus this input joins with its protocol, and an input joining
    // a bus must keep the bus's mode and baud rate. Records the bus on the terminal.
    bool ShareTerminal(bool& Ok, std::string& Text, TZelTerminalType& type, TZelTerminal& terminal,
                       TZelSensorInputDriver& definition);
};
