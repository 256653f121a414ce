/*
 * Reads and writes an alarm as an XML element. Its scalar attributes go through one attribute
 * table, so reading and writing use the same names in the same order. The watched input is a child
 * chain, read and written after the base class's own pass.
 */
#include "model/ZelAlarm.h"

#include "model/ZelAttributeTable.h"
#include "model/ZelInternalInputs.h"

namespace {

// Hysteresis and delay are written only above zero. The other rows are always written, though an
// empty text is still left out.
const zel::ItemAttribute<TZelAlarm> kAlarmAttributes[] = {
    {"id", &TZelAlarm::Id},
    {"name", zel::NodeName{}},
    {"driver", &TZelAlarm::Driver},
    {"lowlowlimit", &TZelAlarm::LowLowLimit},
    {"lowlimit", &TZelAlarm::LowLimit},
    {"highlimit", &TZelAlarm::HighLimit},
    {"highhighlimit", &TZelAlarm::HighHighLimit},
    {"hysteresis", &TZelAlarm::Hysteresis, zel::Written::AboveZero},
    {"alarmdelay", &TZelAlarm::AlarmDelay, zel::Written::AboveZero},
    {"alarmmodes", &TZelAlarm::AlarmModes},
};

}  // namespace

TZelAlarm::TZelAlarm() : TZelXmlNode("alarm") {}

TZelAlarm::~TZelAlarm() = default;

std::unique_ptr<TZelXmlNode> TZelAlarm::CreateNew() const { return std::make_unique<TZelAlarm>(); }

void TZelAlarm::Read(const zel::XmlNode& element) {
    TZelXmlNode::Read(element);
    // The assignment replaces whatever chain Inputs held before.
    Inputs = zel::ReadChain<TZelInternalInputs>(element);
}

zel::XmlNode TZelAlarm::Write(zel::XmlDocument& document, zel::XmlNode parent) const {
    zel::XmlNode element = TZelXmlNode::Write(document, parent);
    // The chain goes only under an element the base created. A null element means nothing was
    // written, and it is returned as is.
    if (element && Inputs) WriteChain(Inputs.get(), document, element);
    return element;
}

void TZelAlarm::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kAlarmAttributes, *this, element);
}

bool TZelAlarm::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kAlarmAttributes, *this, element);
}
