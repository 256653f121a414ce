/*
 * Shared reading, writing and list checks of driver items, built once for each of the three
 * combinations of inputs, outputs and rate type instantiated at the end. Read and Write handle the
 * base node first and then the parameters, inputs and outputs lists in that order, so a written
 * item keeps its children in the order they are read back. ValidateLists checks the lists in the
 * same order and stops at the first list that fails.
 */
#include "model/ZelDriverItem.h"

#include "model/ScheduleField.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensorInputs.h"

template <class TInputs, class TOutputs, class TRate>
TZelDriverItem<TInputs, TOutputs, TRate>::TZelDriverItem(std::string tag)
    : TZelXmlNode(std::move(tag)) {}

template <class TInputs, class TOutputs, class TRate>
TZelDriverItem<TInputs, TOutputs, TRate>::~TZelDriverItem() = default;

template <class TInputs, class TOutputs, class TRate>
void TZelDriverItem<TInputs, TOutputs, TRate>::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    // Each assignment replaces whatever list the item held before, so reading an element twice
    // leaves only the second element's lists.
    Parameters = zel::ReadChain<TZelParameters>(element);
    Inputs = zel::ReadChain<TInputs>(element);
    Outputs = zel::ReadChain<TOutputs>(element);
}

template <class TInputs, class TOutputs, class TRate>
zel::XmlNode TZelDriverItem<TInputs, TOutputs, TRate>::Write(zel::XmlDocument& document,
                                                             zel::XmlNode parent) const {
    zel::XmlNode element = TZelXmlNode::Write(document, parent);
    // A null element means the base wrote nothing, so the child lists have no parent to go under
    // and nothing more is written.
    if (!element) return element;
    // A list that is null is simply skipped, so an item without parameters, inputs or outputs
    // writes no empty child for it.
    if (Parameters) WriteChain(Parameters.get(), document, element);
    if (Inputs) WriteChain(Inputs.get(), document, element);
    if (Outputs) WriteChain(Outputs.get(), document, element);
    return element;
}

template <class TInputs, class TOutputs, class TRate>
void TZelDriverItem<TInputs, TOutputs, TRate>::ValidateLists(bool& Ok, std::string& Text,
                                                             bool* Fixed,
                                                             TZelXmlNode* parameterDefinitions,
                                                             TZelXmlNode* inputDefinitions,
                                                             TZelXmlNode* outputDefinitions,
                                                             bool TrackUse, bool TrackOutputUse) {
    // Parameters are checked whatever Ok holds on entry; each later list is checked only while Ok
    // is still true. Text is overwritten by every check that runs, so it ends as the item's name
    // and the text of the last list checked.
    if (Parameters)
        Text = Name + "; " +
               ValidateChain(Parameters.get(), Ok, Fixed, parameterDefinitions, TrackUse);
    if (Ok && Inputs)
        Text = Name + "; " + ValidateChain(Inputs.get(), Ok, Fixed, inputDefinitions, TrackUse);
    // Outputs use TrackOutputUse, not TrackUse, so use of output definitions can be tracked
    // independently of parameters and inputs.
    if (Ok && Outputs)
        Text = Name + "; " +
               ValidateChain(Outputs.get(), Ok, Fixed, outputDefinitions, TrackOutputUse);
}

template class TZelDriverItem<TZelSensorInputs, TZelInternalOutputs>;
template class TZelDriverItem<TZelInternalInputs, TZelInternalOutputs>;
// The third form takes zel::ScheduleField<float> as its rate, so its NormalInterval and
// AlarmInterval are schedule fields rather than plain floats.
template class TZelDriverItem<TZelInternalInputs, TZelActuatorOutputs, zel::ScheduleField<float>>;
