/*
 * Holds the rules of the alarm dialog. The constructor takes the ten boxes and six edits from the
 * device family's traits, gives them caption keys, visibility and enabled state, and finds or
 * appends the alarm whose first input names the tag. It then loads that alarm's limits and mode
 * bits into the views. Accept reads every enabled edit before storing anything, then writes the
 * limits and modes. With no mode bit left it unlinks the alarm; otherwise it validates the alarm
 * against the mask's first alarm driver and, when SMS is ticked, may add an "alarm" data output.
 * After a removal, every further Accept succeeds without touching the document.
 */
#include "dialogs/logic/AlarmEditor.h"

#include <limits>
#include <memory>
#include <utility>

#include "dialogs/logic/NumberText.h"
#include "dialogs/logic/TagItems.h"
#include "model/FamilyTraits.h"
#include "model/ValidationPass.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarm.h"
#include "model/ZelAlarmDriver.h"
#include "model/ZelAlarms.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutput.h"
#include "model/ZelParameters.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelValidation.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "ui/logic/ValueRemoval.h"

namespace zel {

namespace {

// Whether family 4 drives the module power as an alarm output ("SYSCFG" setting).
bool ModulePowerIsAlarmOutput(const TZelConfigXml& document) {
    // Without a parameters list the setting counts as off.
    if (!document.Parameters) return false;
    const auto* group = static_cast<const TZelParameter*>(
        TZelXmlNode::FindById(document.Parameters->Child.get(), "SYSCFG"));
    if (group == nullptr || !group->Parameters || !group->Parameters->Child) return false;
    // Any value that reads as nonzero turns the setting on.
    return ReadInt(TZelParameters::GetValue(group->Parameters->Child.get(),
                                            "USE_MODULE_POWER_AS_ALARM_OUTPUT")) != 0;
}

// Moves `node` of the chain at `head` to the front.
void MoveToFront(std::unique_ptr<TZelXmlNode>& head, TZelXmlNode* node) {
    // A node that is already the head is left where it is.
    if (head.get() == node) return;
    // Walking by pointer-to-link lets the predecessor's Next be cut and joined up again without
    // ever giving up ownership. A node that is not in the chain leaves the chain unchanged.
    for (std::unique_ptr<TZelXmlNode>* link = &head; *link; link = &(*link)->Next) {
        if ((*link)->Next.get() != node) continue;
        // Example: for A→B→C with node C, the walk stops at B. B's Next takes C's Next (null), C's
        // Next takes A, and the head becomes C, giving C→A→B.
        std::unique_ptr<TZelXmlNode> moved = std::move((*link)->Next);
        (*link)->Next = std::move(moved->Next);
        moved->Next = std::move(head);
        head = std::move(moved);
        return;
    }
}

}  // namespace

AlarmEditor::AlarmEditor(EditContext context, TZelXmlNode& item, bool isSensor,
                         TZelInternalOutput& output, AlarmConditions conditions)
    : context_(context), reference_(TagReference(isSensor, item, output)) {
    const FamilyTraits& family = TraitsOfFamily(context_.Document.DeviceFamily);
    const bool levels = family.LevelAlarms;

    // kBits follows the order of the Box enum, so each box gets its own bit; for example
    // Boxes[LogQ] gets kAlarmEventLogQ.
    constexpr std::array<std::int32_t, BoxCount> kBits{
        kAlarmLowLow, kAlarmLow,  kAlarmHigh,      kAlarmHighHigh, kAlarmEventLog,
        kAlarmSms,    kAlarmFast, kAlarmEventLogQ, kAlarmBoundary, kAlarmDigital};
    for (int box = 0; box < BoxCount; ++box) Boxes[box].Bit = kBits[box];
    Boxes[Sms].CaptionKey = "SMS_ALARM";
    Boxes[Log].CaptionKey = levels ? "ALARM_EVENT_P_LOGGING" : "ALARM_EVENT_LOGGING";
    Boxes[LogQ].CaptionKey = "ALARM_EVENT_Q_LOGGING";
    Boxes[Fast].CaptionKey = "FAST_ALARM";
    Boxes[Boundary].CaptionKey = "BOUNDARY_ALARM";
    Boxes[Digital].CaptionKey = "DIGITAL_ALARM";
    Edits[Delay].CaptionKey = family.AlarmDelayInSamples ? "ALARM_DELAY_SAMPLES" : "ALARM_DELAY";
    Edits[Hysteresis].CaptionKey = "HYSTERESIS";
    Edits[LowLow].CaptionKey = "LOW_LOW_LIMIT";
    Edits[Low].CaptionKey = "LOW_LIMIT";
    Edits[High].CaptionKey = "HIGH_LIMIT";
    Edits[HighHigh].CaptionKey = "HIGH_HIGH_LIMIT";

    // A model of only the outer limits has a fixed hysteresis too.
    if (ModelOffers(context_.Document.DeviceType, &ModelTraits::OuterLimitsOnly))
        for (ControlState* state :
             {&Boxes[PulsLow].State, &Boxes[PulsHigh].State, &Edits[Low].State, &Edits[High].State,
              &Edits[Hysteresis].State})
            state->Enabled = false;

    // Level alarms have no delay. Both flags of the delay edit are cleared, so its text stays
    // empty and Accept never reads it.
    if (levels) {
        Edits[Delay].State = {false, false};
        Boxes[PulsLowLow].CaptionKey = "ALARM_LOW_LOW";
        Boxes[PulsLow].CaptionKey = "ALARM_LOW";
        Boxes[PulsHigh].CaptionKey = "ALARM_HIGH";
        Boxes[PulsHighHigh].CaptionKey = "ALARM_HIGH_HIGH";
    } else if (family.ModulePowerAlarms) {
        // Module-power families hide the outer pulse boxes. They show the inner two only when
        // SYSCFG makes module power an alarm output.
        Boxes[PulsLowLow].State.Shown = Boxes[PulsHighHigh].State.Shown = false;
        const bool outputs = ModulePowerIsAlarmOutput(context_.Document);
        Boxes[PulsLow].State.Shown = Boxes[PulsHigh].State.Shown = outputs;
        Boxes[PulsLow].CaptionKey = "ALARM_OUTPUT_LOW";
        Boxes[PulsHigh].CaptionKey = "ALARM_OUTPUT_HIGH";
    } else {
        Boxes[PulsLowLow].CaptionKey = "ALARM_PULS_LOW_LOW";
        Boxes[PulsLow].CaptionKey = "ALARM_PULS_LOW";
        Boxes[PulsHigh].CaptionKey = "ALARM_PULS_HIGH";
        Boxes[PulsHighHigh].CaptionKey = "ALARM_PULS_HIGH_HIGH";
    }

    // This must run before the loads below, which read alarm_.
    FindOrMakeAlarm();

    // Digital starts disabled. MarkBatteryAlarm enables it only for a level-alarm sensor whose
    // first input has a DIN terminal type.
    Boxes[Digital].State.Enabled = false;
    // MarkBatteryAlarm casts the item to a sensor, so it is called only for sensors.
    if (isSensor) MarkBatteryAlarm(item, output);

    // Disabled edits keep empty text. An outer-limits-only model, for example, shows no low limit,
    // high limit or hysteresis.
    const auto fill = [this](Edit edit, double value) {
        if (Edits[edit].State.Enabled) Edits[edit].Text = NumberText(value);
    };
    Edits[LowLow].Text = NumberText(alarm_->LowLowLimit);
    Edits[HighHigh].Text = NumberText(alarm_->HighHighLimit);
    fill(Low, alarm_->LowLimit);
    fill(High, alarm_->HighLimit);
    fill(Hysteresis, alarm_->Hysteresis);
    if (Edits[Delay].State.Enabled) Edits[Delay].Text = std::to_string(alarm_->AlarmDelay);

    const auto load = [this](Box box) {
        Boxes[box].Checked = (alarm_->AlarmModes & Boxes[box].Bit) != 0;
    };
    // A pulse box that is hidden is not loaded. It stays unchecked, so Accept does not set its bit
    // again.
    for (Box box : {PulsLowLow, PulsLow, PulsHigh, PulsHighHigh})
        if (Boxes[box].State.Shown) load(box);
    for (Box box : {Fast, Boundary, Digital}) load(box);
    // Logging boxes are usable when the configuration stores logged data or the family always
    // logs; otherwise they stay unticked.
    const bool logging = conditions.LoggingAvailable || family.FixedLogging;
    for (Box box : {Log, LogQ}) {
        Boxes[box].State.Enabled = logging;
        if (logging) load(box);
    }
    // When SMS is not allowed, the box stays unticked and disabled.
    if (conditions.SmsAllowed) load(Sms);
    Boxes[Sms].State.Enabled = conditions.SmsAllowed;
    // The fourth row belongs to level alarms; elsewhere its bits pass through OK unchanged.
    if (!levels)
        for (Box box : {LogQ, Fast, Boundary, Digital}) Boxes[box].State.Shown = false;
}

void AlarmEditor::FindOrMakeAlarm() {
    if (!context_.Document.Alarms) context_.Document.Alarms = std::make_unique<TZelAlarms>();
    TZelAlarms& alarms = *context_.Document.Alarms;
    for (TZelAlarm& alarm : alarms.Items()) {
        const TZelInternalInput* first = alarm.Inputs ? alarm.Inputs->First() : nullptr;
        // An alarm belongs to the tag when its first input, trimmed, matches the reference; the
        // first match wins.
        if (first != nullptr && SameId(Trim(first->Input), reference_)) {
            alarm_ = &alarm;
            return;
        }
    }
    auto made = std::make_unique<TZelAlarm>();
    // Without a mask, or when the mask has no alarm driver, the new alarm gets no driver.
    if (const TZelAlarmDriver* driver =
            context_.Mask != nullptr ? context_.Mask->FirstAlarmDriver() : nullptr)
        made->SetDriver(*driver);
    // The new id is one above MaxId of the existing alarms: when MaxId gives 3, the id is "4".
    made->Id = std::to_string(TZelXmlNode::MaxId(alarms.Child.get()) + 1);
    made->Inputs = std::make_unique<TZelInternalInputs>();
    auto input = std::make_unique<TZelInternalInput>();
    input->Id = "1";
    input->Input = reference_;
    made->Inputs->Add(std::move(input));
    // alarm_ points at the node now owned by the alarms list, and stays valid while the node is
    // linked.
    alarm_ = alarms.Add(std::move(made));
}

void AlarmEditor::MarkBatteryAlarm(TZelXmlNode& item, const TZelInternalOutput& output) {
    auto& sensor = static_cast<TZelSensor&>(item);
    const TZelSensorInput* first = sensor.Inputs ? sensor.Inputs->First() : nullptr;
    // A sensor without inputs gets neither the battery renumbering nor the digital box.
    if (first == nullptr) return;
    const auto* input = static_cast<const TZelSensorInput*>(
        TZelXmlNode::FindById(sensor.Inputs->Child.get(), output.Id));
    if (input != nullptr && BeginsWith(input->TerminalType, "AIN") && input->Name == "V_BATT") {
        alarm_->Id = "0";
        // The battery-voltage alarm is given id "0" and put at the head of the alarms list.
        MoveToFront(context_.Document.Alarms->Child, alarm_);
    }
    if (FamilyOffers(context_.Document.DeviceFamily, &FamilyTraits::LevelAlarms) &&
        BeginsWith(first->TerminalType, "DIN"))
        Boxes[Digital].State.Enabled = true;
}

AcceptResult AlarmEditor::Accept() {
    // After a removal alarm_ is null, so a repeated OK only reports success.
    if (removed_) return AcceptResult::Accepted();
    // Every typed number is read before anything is stored: a refused one leaves the alarm
    // as it was.
    std::array<TypedNumber, EditCount> typed;
    for (int edit = 0; edit < EditCount; ++edit) {
        const EditView& view = Edits[edit];
        // A disabled edit is skipped, and its entry in typed keeps its default.
        if (!view.State.Enabled) continue;
        // The signs are the alarm's check to judge, with its own texts.
        const NumberField field =
            edit == Delay
                ? WholeField(Text(view.CaptionKey), std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max())
                : FloatField(Text(view.CaptionKey));
        typed[edit] = ReadTypedNumber(view.Text, field);
        // The first refused field ends OK before any value is written.
        if (!typed[edit]) return AcceptResult::Failed(typed[edit].Refusal);
    }
    TZelAlarm& alarm = *alarm_;
    // A disabled hysteresis is stored as 1.0.
    alarm.Hysteresis = Edits[Hysteresis].State.Enabled ? typed[Hysteresis].AsFloat() : 1.0F;
    // Family 2 has no delay: it stores 0.
    alarm.AlarmDelay = typed[Delay].AsInt();
    // The chained assignment gives LowLimit the low-low value whenever the low edit is disabled.
    // For example, with low-low 5 on an outer-limits-only model, both limits become 5.
    alarm.LowLowLimit = alarm.LowLimit = typed[LowLow].AsFloat();
    if (Edits[Low].State.Enabled) alarm.LowLimit = typed[Low].AsFloat();
    alarm.HighHighLimit = alarm.HighLimit = typed[HighHigh].AsFloat();
    if (Edits[High].State.Enabled) alarm.HighLimit = typed[High].AsFloat();

    std::int32_t modes = 0;
    // The fast bit is left out here and added back only next to another bit. With Fast alone
    // ticked, modes stays 0 and the alarm is removed.
    for (const BoxView& box : Boxes)
        if (box.Checked && box.Bit != kAlarmFast) modes |= box.Bit;
    // A fast alarm alone is no alarm.
    if (modes != 0 && Boxes[Fast].Checked) modes |= kAlarmFast;
    alarm.AlarmModes = modes;

    if (modes == 0) {
        // The alarm leaves the alarms list. Alarm() must not be called after this.
        UnlinkNode(context_.Document.Alarms->Child, alarm_);
        alarm_ = nullptr;
        removed_ = true;
        return AcceptResult::Accepted();
    }
    CheckOutcome outcome;
    {
        // The block ends the validation pass as soon as the check is done.
        const ValidationPass pass(context_);
        alarm.ValidateTree(outcome.Ok, outcome.Text, nullptr,
                           context_.Mask != nullptr ? context_.Mask->FirstAlarmDriver() : nullptr,
                           false);
    }
    // A failed check leaves the new values in the alarm. The alarm's driver goes along so that an
    // empty text can name it.
    if (!outcome.Ok) return AcceptResult::Failed(std::move(outcome.Text), alarm.Driver);

    // The SMS data output is added only after the alarm has passed its check.
    if (Boxes[Sms].Checked) {
        TZelActuators& dataOutputs = DataOutputsOf(context_.Document);
        bool present = false;
        // Any existing data output of type "alarm" counts.
        for (const TZelActuator& dataOutput : dataOutputs.Items())
            present = present || dataOutput.Type == "alarm";
        if (!present)
            if (const TZelActuatorDriver* driver =
                    FirstActuatorDriverOfType(context_.Mask, "alarm"))
                AppendDataOutput(context_.Document, "alarm", driver);
    }
    return AcceptResult::Accepted();
}

}  // namespace zel
