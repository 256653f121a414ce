#pragma once
// One output of a data output (actuator) bound to a terminal of the device: the terminal
// binding it shares with sensor inputs (terminal type, terminal, mode, baud rate and, for
// analogue outputs ("AOUT"), the value range).

#include <memory>
#include <string>

#include "model/ZelTerminalBinding.h"

class TZelActuatorOutputDriver;

class TZelActuatorOutput : public TZelTerminalBinding {
public:
    TZelActuatorOutput() : TZelTerminalBinding("output") {}

    // Whether TerminalType is "AOUT", the analogue output type (only those carry a range).
    bool IsAnalog() const override;

    std::unique_ptr<TZelXmlNode> CreateNew() const override;
    void ReadAttributes(const zel::XmlNode& element) override;
    bool WriteAttributes(zel::XmlNode element) const override;

    // ---- Building and checking (ZelActuatorOutputValidate.cpp) ----
    // Initialises the output from its definition; on family 2 the name becomes the
    // definition's letter and the smallest free sequence number among the actuators of the
    // working document (so link the output into its actuator first).
    void SetFromDriver(const TZelActuatorOutputDriver& definition);
    // Against the actuator driver's output definitions and the device hardware; with TrackUse
    // the terminal is taken, and one already taken (by a sensor input or another output of
    // this validation) is refused unless it is multiuse.
    TZelXmlNode* Validate(bool& Ok, std::string& Text, bool* Fixed, TZelXmlNode* Definitions,
                          bool TrackUse) override;
};
