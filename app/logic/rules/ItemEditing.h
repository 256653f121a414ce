#pragma once
// What the configuration pages do to the document when the user adds, changes or removes a
// sensor, a value (a sensor output or a calculation), a data output or an analog output. The
// window opens the dialogs and refreshes the lists; these functions only change the document
// and say what the window must do next. New items get the next free id of their list; outputs
// and sensor inputs take the id of their definition and stay sorted.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TZelActuator;
class TZelActuatorDriver;
class TZelActuatorOutput;
class TZelCalculation;
class TZelCalculationDriver;
class TZelConfigXml;
class TZelDeviceMask;
class TZelInternalOutput;
class TZelInternalOutputDriver;
class TZelSensor;
class TZelSensorDriver;
class TZelSensorInput;
class TZelXmlNode;

namespace zel {

class ValidationPass;

// The decimal text of one more than the largest numeric id of the chain ("1" when empty).
std::string NextId(const TZelXmlNode* head);

// An item's check as the pages run it: no use tracked. NothingToEdit stays true unless the
// item's definition carries parameters the user can edit.
struct ItemCheck {
    bool Ok = false;
    bool NothingToEdit = true;
    std::string Text;
    // The change button is offered unless the item is valid and has nothing to edit.
    bool ChangeEnabled() const { return !(Ok && NothingToEdit); }
};

// The checks below run in `pass`, which the caller holds open for the check (for one check,
// CheckSensor(ValidationPass(document, mask, catalogue), sensor, false)): against the drivers of
// its mask, with its catalogue.
//
// A sensor against the sensor drivers with its outputs left out (and its inputs too when
// `withoutInputs`); they are put back afterwards.
ItemCheck CheckSensor(const ValidationPass& pass, TZelSensor& sensor, bool withoutInputs);
// A calculation against the calculation drivers with its outputs left out.
ItemCheck CheckCalculation(const ValidationPass& pass, TZelCalculation& calculation);
// A data output with its lists against the data-output drivers.
ItemCheck CheckDataOutput(const ValidationPass& pass, TZelActuator& dataOutput);

// The sensor's analog input of the output `outputId`: the input of that id whose terminal type
// begins with "AIN"; null when there is none (the output is then no analog value).
TZelSensorInput* AnalogInputOf(const TZelSensor& sensor, std::string_view outputId);
// The analog input of the output checked in `pass` against the input definitions of the
// sensor's driver in the pass's mask; none when the output is no analog value or the driver
// defines no inputs.
std::optional<ItemCheck> CheckAnalogInput(const ValidationPass& pass, const TZelSensor& sensor,
                                          std::string_view outputId);

// ---- The tag table ----

// What a double-click on a column of the tag table opens.
enum class TagColumnGroup { Identification, Alarm, Analog };
TagColumnGroup GroupOfTagColumn(int column);

// ---- Sensors ----

// A new sensor at the end of the document's sensors (the list made when missing) with the next
// id, built from `driver`.
TZelSensor& AppendSensor(TZelConfigXml& document, const TZelSensorDriver& driver);
// Unlinks and destroys this very sensor.
void RemoveSensor(TZelConfigXml& document, const TZelSensor& sensor);

// ---- Values ----

// Removing a value of `document`: refused (Removed false, Refusal the text to show) when a
// calculation takes it, nothing changed then; otherwise the data outputs and alarms on it lose
// their references (ui/logic/ValueRemoval.h).
struct RemovalOutcome {
    bool Removed = false;
    std::string Refusal;
};
// A sensor output (`sensor` set) or a calculation output (`calculation` set): the output, a
// sensor's analog input of that id (kept on family 4), a calculation left without outputs, and
// every data-output input and alarm on the value.
RemovalOutcome RemoveValue(TZelConfigXml& document, TZelSensor* sensor,
                           TZelCalculation* calculation, TZelInternalOutput& output);
// A sensor with all its outputs; refused before anything changes when a calculation takes one
// of them.
RemovalOutcome RemoveSensorWithOutputs(TZelConfigXml& document, TZelSensor& sensor);

// A further output of a configured sensor from its definition, sorted in; with its analog
// input when the sensor's driver defines an "AIN" input of the same id that the sensor lacks.
struct SensorOutputAdd {
    TZelInternalOutput* Output = nullptr;
    TZelSensorInput* Input = nullptr;  // the analog input made with it; null when none
};
SensorOutputAdd AddSensorOutput(const TZelDeviceMask* mask, TZelSensor& sensor,
                                const TZelInternalOutputDriver& definition);
// Whether the calculation is a difference ("difference" type) whose inputs name the same
// value, 0 by construction: a new one made so is shown to the user before it is added, as one
// that does not validate is.
bool DifferenceOfOneValue(const TZelCalculation& calculation);
// The first calculation of the document made by the driver `driverId`; null when none.
TZelCalculation* CalculationOfDriver(TZelConfigXml& document, std::string_view driverId);
// A calculation built from `driver` outside the document, without outputs (and without inputs
// when `withInputs` is false), without id.
std::unique_ptr<TZelCalculation> CalculationFromDriver(const TZelCalculationDriver& driver,
                                                       bool withInputs);
// Appends a calculation with the next id (the list made when missing).
TZelCalculation& AppendCalculation(TZelConfigXml& document,
                                   std::unique_ptr<TZelCalculation> calculation);
void RemoveCalculation(TZelConfigXml& document, const TZelCalculation& calculation);
// A new output of a calculation from its definition (factor 1).
std::unique_ptr<TZelInternalOutput> OutputFromDefinition(
    const TZelInternalOutputDriver& definition);
// Sorted into the item's outputs (the list made when missing).
TZelInternalOutput& InsertOutput(TZelCalculation& calculation,
                                 std::unique_ptr<TZelInternalOutput> output);

// ---- Data outputs and analog outputs ----

// A data output built from `driver`, outside the document, without id.
std::unique_ptr<TZelActuator> DataOutputFromDriver(const TZelActuatorDriver& driver);
// Appends a data output with the next id (the list made when missing).
TZelActuator& AppendDataOutputItem(TZelConfigXml& document, std::unique_ptr<TZelActuator> item);
void RemoveDataOutput(TZelConfigXml& document, const TZelActuator& dataOutput);
// The first data output of type "analog"; null when none.
TZelActuator* AnalogDataOutputOf(TZelConfigXml& document);

// One analog output being added: the input on the value and the output of the same id, in the
// analog data output, which is new (not yet in the document) when `Made` holds it.
struct AnalogOutputAdd {
    TZelActuator* DataOutput = nullptr;
    std::unique_ptr<TZelActuator> Made;
    std::string Id;
    TZelActuatorOutput* Output = nullptr;
};
// Adds an input on `reference` and its output (from the driver's first output definition) to
// the document's analog data output, or to a new one made from `driver` (inputs and outputs
// discarded); none when the driver defines no outputs.
std::optional<AnalogOutputAdd> BeginAnalogOutput(TZelConfigXml& document,
                                                 const TZelActuatorDriver& driver,
                                                 const std::string& reference);
// Takes the pair out again (a new data output goes with it).
void UndoAnalogOutput(AnalogOutputAdd& add);
// A new analog data output joins the document with the next id.
void FinishAnalogOutput(TZelConfigXml& document, AnalogOutputAdd& add);
// Removes the input and the output `id`; the data output goes when no input is left.
void RemoveAnalogOutput(TZelConfigXml& document, TZelActuator& dataOutput, std::string_view id);

}  // namespace zel
