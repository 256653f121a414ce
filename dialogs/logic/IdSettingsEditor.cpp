/*
 * Builds the ID-settings dialog's state for one tag, meaning a sensor's or calculation's internal
 * output, and writes it back on OK. The constructor sets up the rate editors according to the
 * family's traits and the item kind, copies the output's texts cut to their device sizes, and
 * joins the tag to the document's "log" data output, creating that data output when needed. Accept
 * reads the typed numbers, writes and checks the output, writes the rates, checks the item with
 * this output alone, and then either raises the log's rates or takes the tag back out of the log.
 * JoinLog must run before the family's logging rules, which may clear Logged.
 */
#include "dialogs/logic/IdSettingsEditor.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "dialogs/logic/NumberText.h"
#include "dialogs/logic/TagItems.h"
#include "dialogs/logic/TextLimits.h"
#include "model/FamilyTraits.h"
#include "model/ValidationPass.h"
#include "model/ZelActuators.h"
#include "model/ZelCalculation.h"
#include "model/ZelCalculationDriver.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelSensor.h"
#include "model/ZelSensorDriver.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "ui/logic/ValueRemoval.h"

namespace zel {

namespace {

// A family may run a sensor without a normal rate from version 1.8 on.
bool NormalRateMayBeNone(const TZelConfigXml& document) {
    // For example, version 2.0 passes on the major number, 1.8 on the minor, and 1.7 fails.
    return TraitsOfFamily(document.DeviceFamily).SensorsWithoutNormalRate &&
           (document.Major > 1 || document.Minor >= 8);
}

bool IsAveraging(const std::string& type) { return type == "average" || type == "middle"; }

std::vector<RateUnit> UnitsFor(const TZelConfigXml& document, bool withNone) {
    // Families that keep rates in seconds offer only a Seconds unit, which the editor's rule later
    // disables as a single entry.
    if (TraitsOfFamily(document.DeviceFamily).RatesInSeconds) return {RateUnit::Seconds};
    return RateEditor::Units(withNone);
}

// The unit a stored rate opens with: hours and minutes where `bigUnits`, "none" for 0 where
// `noneForZero`, else seconds.
RateUnit OpeningUnit(double seconds, bool bigUnits, bool noneForZero) {
    // For example, with bigUnits, 7200 opens in hours and 90 in minutes; 0 opens as None only
    // where noneForZero, and 30 opens in seconds.
    if (bigUnits && seconds >= 3600) return RateUnit::Hours;
    if (bigUnits && seconds >= 60) return RateUnit::Minutes;
    if (noneForZero && seconds == 0) return RateUnit::None;
    return RateUnit::Seconds;
}

// Chooses `unit` in the rate's list; a unit the list does not hold leaves none chosen.
void OpenWith(RateEditor& rate, std::optional<RateUnit> unit) {
    int index = -1;
    // Unit keys are read as the enum's int value. No match, or no unit given, leaves index -1,
    // which clears the choice.
    for (std::size_t i = 0; unit && i < rate.Unit.Entries.size(); ++i)
        if (ReadInt(rate.Unit.Entries[i].Key, -1) == static_cast<int>(*unit))
            index = static_cast<int>(i);
    rate.ChooseUnit(index);
}

double StoredNormalRate(const TZelXmlNode& item, bool isSensor) {
    if (isSensor) return static_cast<const TZelSensor&>(item).NormalInterval;
    const auto& calculation = static_cast<const TZelCalculation&>(item);
    // An averaging calculation shows its calculation interval in the normal-rate row.
    return IsAveraging(calculation.Type) ? calculation.CalculationInterval
                                         : calculation.NormalInterval;
}

double StoredAlarmRate(const TZelXmlNode& item, bool isSensor) {
    return isSensor ? static_cast<const TZelSensor&>(item).AlarmInterval
                    : static_cast<const TZelCalculation&>(item).AlarmInterval;
}

// The first character of a text (a whole UTF-8 sequence).
std::string FirstCharacter(const std::string& text) {
    // Counts the leading byte plus any continuation bytes (10xxxxxx). For example, "é" is 0xC3
    // 0xA9, so the length becomes 2; an empty text gives "".
    std::size_t length = text.empty() ? 0 : 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return text.substr(0, length);
}

}  // namespace

// Both rate editors are built from the stored rates here, and the body then chooses their opening
// units.
IdSettingsEditor::IdSettingsEditor(EditContext context, TZelXmlNode& item, bool isSensor,
                                   TZelInternalOutput& output, bool loggingAvailable)
    : NormalRate(UnitsFor(context.Document, NormalRateMayBeNone(context.Document)),
                 StoredNormalRate(item, isSensor)),
      AlarmRate(UnitsFor(context.Document,
                         TraitsOfFamily(context.Document.DeviceFamily).AlarmRateMayBeNone),
                StoredAlarmRate(item, isSensor)),
      context_(context),
      item_(item),
      isSensor_(isSensor),
      output_(output),
      reference_(TagReference(isSensor, item, output)) {
    const FamilyTraits& family = TraitsOfFamily(context_.Document.DeviceFamily);
    if (isSensor) {
        auto& sensor = static_cast<TZelSensor&>(item);
        driverId_ = sensor.Driver;
        const TZelSensorDriver* driver =
            context.Mask != nullptr ? context.Mask->FindSensorDriver(sensor.Driver) : nullptr;
        // The output definitions stay null when the mask or the driver is missing; that hides the
        // attributes button and leaves the first check without definitions.
        if (driver != nullptr && driver->Outputs) outputDefinitions_ = driver->Outputs->Child.get();
        OpenWith(NormalRate, OpeningUnit(sensor.NormalInterval, !family.RatesInSeconds,
                                         family.SensorsWithoutNormalRate));
        // The alarm unit always allows hours and minutes, unlike the normal rate of families whose
        // rates are in seconds.
        OpenWith(AlarmRate, OpeningUnit(sensor.AlarmInterval, true, family.AlarmRateMayBeNone));
    } else {
        auto& calculation = static_cast<TZelCalculation&>(item);
        driverId_ = calculation.Driver;
        const TZelCalculationDriver* driver =
            context.Mask != nullptr ? context.Mask->FindCalculationDriver(calculation.Driver)
                                    : nullptr;
        if (driver != nullptr && driver->Outputs) outputDefinitions_ = driver->Outputs->Child.get();
        if (IsAveraging(calculation.Type)) {
            NormalRateCaptionKey = "CALCULATION_RATE";
            AlarmRateShown = false;
            OpenWith(NormalRate, OpeningUnit(calculation.CalculationInterval, true, false));
            // An averaging calculation has no alarm rate, so its list opens with nothing chosen
            // and is hidden.
            OpenWith(AlarmRate, std::nullopt);
        } else {
            // Other calculations show their stored rates in disabled lists, and Accept keeps those
            // rates.
            RatesEditable = false;
            OpenWith(NormalRate, OpeningUnit(calculation.NormalInterval, true, false));
            OpenWith(AlarmRate, OpeningUnit(calculation.AlarmInterval, true, false));
        }
    }
    AttributesShown =
        output.Parameters && output.Parameters->Child && outputDefinitions_ != nullptr;

    TextsRepeated = family.TextsRepeatedInAnswers;
    TagNameSize = context_.Document.TagNameSize;
    CodeSize = context_.Document.CodeSize;
    UnitSize = context_.Document.UnitSize;
    TagName = CutToTextLimit(output.Name, TagNameSize);
    Code = CutToTextLimit(output.Code, CodeSize);
    Unit = CutToTextLimit(output.Unit, UnitSize);
    // Only the first character, which may be several bytes, is kept as the identifier.
    Identifier = FirstCharacter(output.OutputId);
    Decimals = std::to_string(output.Decimals);

    // Run before the logging rules below, so a tag already in the log starts with Logged set.
    JoinLog();

    if (family.RatesInSeconds) {
        // The normal rate is typed in seconds; there is no alarm rate.
        NormalRateTyped = true;
        // FormatValue renders the rate that was read at construction, for example the sensor's
        // NormalInterval.
        NormalRateText = FormatValue(StoredNormalRate(item, isSensor));
        AlarmRateShown = false;
    }
    if (family.OutputBoundaries) {
        // The boundaries take the alarm rate's row.
        BoundariesShown = true;
        LowBoundary = NumberText(output.LowBoundary);
        HighBoundary = NumberText(output.HighBoundary);
    }
    if (family.OutputIdHidden) IdentifierShown = false;
    // Factor and offset follow the same version rule as NormalRateMayBeNone: 1.8 and later.
    if (family.OutputScaling && (context_.Document.Major > 1 || context_.Document.Minor >= 8)) {
        FactorShown = true;
        Factor = NumberText(output.Factor);
        Offset = NumberText(output.Offset);
    }
    // This runs after JoinLog, so forcing Logged to false here makes Accept take the tag back out
    // of the log.
    if (!loggingAvailable || family.FixedLogging) LogShown = Logged = false;

    // A typed normal rate hides the rate list; its unit list stays, holding only Seconds.
    NormalRate.Rate.State.Shown = !NormalRateTyped;
    AlarmRate.Unit.State.Shown = AlarmRate.Rate.State.Shown = AlarmRateShown;
    for (ComboChoices* units : {&NormalRate.Unit, &AlarmRate.Unit})
        ApplyComboRule(*units, kDisableBelowTwo);
    if (!RatesEditable)
        for (ComboChoices* list :
             {&NormalRate.Unit, &NormalRate.Rate, &AlarmRate.Unit, &AlarmRate.Rate})
            list->State.Enabled = false;
}

void IdSettingsEditor::JoinLog() {
    // The first "log" data output with inputs holds the logged tags; an empty one is reused
    // before a second is made.
    TZelActuator* empty = nullptr;
    // The first "log" data output with at least one input wins, even when an empty one comes
    // earlier.
    for (TZelActuator& dataOutput : DataOutputsOf(context_.Document).Items()) {
        if (dataOutput.Type != "log") continue;
        if (dataOutput.Inputs && dataOutput.Inputs->Child) {
            logOutput_ = &dataOutput;
            break;
        }
        if (empty == nullptr) empty = &dataOutput;
    }
    // Reuses the first empty "log" data output; only when there is none is a new one appended with
    // the mask's first "log" driver.
    if (logOutput_ == nullptr)
        logOutput_ = empty != nullptr
                         ? empty
                         : &AppendDataOutput(context_.Document, "log",
                                             FirstActuatorDriverOfType(context_.Mask, "log"));
    if (!logOutput_->Inputs) logOutput_->Inputs = std::make_unique<TZelInternalInputs>();
    for (TZelInternalInput& input : logOutput_->Inputs->Items()) {
        // A stored reference matches after trimming; in that case the tag is already logged and no
        // input is added.
        if (SameId(Trim(input.Input), reference_)) {
            logInput_ = &input;
            Logged = true;
            return;
        }
    }
    auto made = std::make_unique<TZelInternalInput>();
    // The new input's id is one above TZelXmlNode::MaxId of the existing inputs, and its input is
    // this tag's reference.
    made->Id = std::to_string(TZelXmlNode::MaxId(logOutput_->Inputs->Child.get()) + 1);
    made->Input = reference_;
    logInput_ = logOutput_->Inputs->Add(std::move(made));
}

AcceptResult IdSettingsEditor::Accept() {
    // The typed numbers first: a refused one leaves the tag as it was.
    const TypedNumber decimals = ReadTypedNumber(Decimals, WholeField(Text("DECIMALS"), 0, 6));
    // Each refusal returns before anything is written, so the output keeps its old values.
    if (!decimals) return AcceptResult::Failed(decimals.Refusal);
    TypedNumber factor, offset, low, high;
    if (FactorShown) {
        factor = ReadTypedNumber(Factor, FloatField(Text("VALUE_FACTOR")));
        if (!factor) return AcceptResult::Failed(factor.Refusal);
        offset = ReadTypedNumber(Offset, FloatField(Text("VALUE_OFFSET")));
        if (!offset) return AcceptResult::Failed(offset.Refusal);
    }
    if (BoundariesShown) {
        low = ReadTypedNumber(LowBoundary, FloatField(Text("LOW_MEASUREMENT_BOUNDARY")));
        if (!low) return AcceptResult::Failed(low.Refusal);
        high = ReadTypedNumber(HighBoundary, FloatField(Text("HIGH_MEASUREMENT_BOUNDARY")));
        if (!high) return AcceptResult::Failed(high.Refusal);
    }
    TypedNumber typedRate;
    // Read only when rates are editable and a unit is chosen. Otherwise typedRate stays empty and
    // the normal rate below becomes 0.
    if (RatesEditable && NormalRateTyped && NormalRate.Unit.HasSelection()) {
        NumberField rate = FloatField(Text(NormalRateCaptionKey));
        rate.Min = 0;
        rate.AboveMin = true;
        typedRate = ReadTypedNumber(NormalRateText, rate);
        if (!typedRate) return AcceptResult::Failed(typedRate.Refusal);
    }

    // From here on the output's fields are written before any later refusal can happen.
    output_.Name = CutToTextLimit(TagName, TagNameSize);
    output_.Code = CutToTextLimit(Code, CodeSize);
    output_.Unit = CutToTextLimit(Unit, UnitSize);
    output_.OutputId = FirstCharacter(Identifier);
    output_.Decimals = decimals.AsInt();
    if (FactorShown) {
        output_.Factor = factor.AsFloat();
        output_.Offset = offset.AsFloat();
    }
    if (BoundariesShown) {
        output_.LowBoundary = low.AsFloat();
        output_.HighBoundary = high.AsFloat();
    }
    // The first check covers the output against its definitions; the temporary pass lasts only for
    // this call.
    CheckOutcome outcome = RunCheck(ValidationPass(context_), output_, outputDefinitions_);
    if (!outcome.Ok) return AcceptResult::Failed(std::move(outcome.Text), driverId_);

    double normal = 0;
    double alarm = 0;
    // The shown rates are ignored. The calculation's own rates are read back for the log, and its
    // calculation interval is set to 0.
    if (!RatesEditable) {
        // Shown, not edited: the calculation keeps its rates.
        auto& calculation = static_cast<TZelCalculation&>(item_);
        normal = calculation.NormalInterval;
        alarm = calculation.AlarmInterval;
        calculation.CalculationInterval = 0;
    } else {
        // An alarm unit of None also lets a zero normal rate through. For example, a normal rate
        // of 0 with alarm None is accepted and written as 0.
        const bool alarmUnitIsNone =
            AlarmRate.Unit.HasSelection() && AlarmRate.ChosenUnit() == RateUnit::None;
        if (NormalRateTyped)
            normal = typedRate.Value.value_or(0);
        else
            normal = NormalRate.Seconds().value_or(0);
        // A missing rate is named; the typed one has been judged above.
        if (!(normal > 0) && !alarmUnitIsNone) {
            // Clearing the choice shows the user which rate is missing.
            NormalRate.ClearRate();
            return AcceptResult::Failed(
                FormatText(Text("RATE_NOT_CHOSEN"), {Text(NormalRateCaptionKey)}));
        }
        if (AlarmRateShown) {
            alarm = AlarmRate.Seconds().value_or(0);
            if (!(alarm > 0) && !alarmUnitIsNone) {
                AlarmRate.ClearRate();
                return AcceptResult::Failed(
                    FormatText(Text("RATE_NOT_CHOSEN"), {Text("ALARM_SAMPLE_RATE")}));
            }
        }
        // A sensor gets both rates; a calculation here is an averaging one and takes only the
        // normal rate as its calculation interval.
        if (isSensor_) {
            auto& sensor = static_cast<TZelSensor&>(item_);
            sensor.NormalInterval = static_cast<float>(normal);
            sensor.AlarmInterval = static_cast<float>(alarm);
        } else {
            static_cast<TZelCalculation&>(item_).CalculationInterval = static_cast<float>(normal);
        }
    }

    // The item with this output alone: the other outputs' faults belong to their own rows.
    auto alone = std::make_unique<TZelInternalOutputs>();
    // The copy is made with Assign, and the list is moved into the item's check.
    alone->Add(std::make_unique<TZelInternalOutput>())->Assign(output_);
    TZelXmlNode* drivers = nullptr;
    if (context_.Mask != nullptr)
        drivers = isSensor_ ? static_cast<TZelXmlNode*>(context_.Mask->FirstSensorDriver())
                            : context_.Mask->FirstCalculationDriver();
    {
        const ValidationPass pass(context_);
        outcome = isSensor_ ? RunCheckWithOutputs(pass, static_cast<TZelSensor&>(item_), drivers,
                                                  std::move(alone))
                            : RunCheckWithOutputs(pass, static_cast<TZelCalculation&>(item_),
                                                  drivers, std::move(alone));
    }
    if (!outcome.Ok) return AcceptResult::Failed(std::move(outcome.Text), driverId_);

    // Log membership is settled only after both checks pass; an earlier return leaves the
    // membership that opening made.
    if (Logged)
        RaiseLogRates(normal, alarm);
    else
        LeaveLog();
    return AcceptResult::Accepted();
}

void IdSettingsEditor::LeaveLog() {
    // Does nothing when the tag has no input in the log, for example after an earlier call already
    // unlinked it.
    if (logOutput_ == nullptr || logInput_ == nullptr || !logOutput_->Inputs) return;
    UnlinkNode(logOutput_->Inputs->Child, logInput_);
    logInput_ = nullptr;
    // The emptied "log" data output is unlinked from the document too, but only when the document
    // has an actuator list.
    if (!logOutput_->Inputs->Child && context_.Document.Actuators) {
        UnlinkNode(context_.Document.Actuators->Child, logOutput_);
        logOutput_ = nullptr;
    }
}

void IdSettingsEditor::RaiseLogRates(double normal, double alarm) {
    if (logOutput_ == nullptr) return;
    // A sensor whose INDEPENDENTLOG parameter reads 1 leaves the log's rates unchanged; a missing
    // parameter list skips this test.
    if (isSensor_ &&
        FamilyOffers(context_.Document.DeviceFamily, &FamilyTraits::IndependentLogging)) {
        // A sensor that logs on its own schedule leaves the data output's rates alone.
        const auto& sensor = static_cast<const TZelSensor&>(item_);
        if (sensor.Parameters && sensor.Parameters->Child &&
            ReadInt(TZelParameters::GetValue(sensor.Parameters->Child.get(), "INDEPENDENTLOG")) ==
                1)
            return;
    }
    // The log's rates only ever go up. For example, with the log at 60, a tag rate of 30 leaves 60
    // and 120 raises it to 120.
    if (normal > logOutput_->NormalInterval)
        logOutput_->NormalInterval = static_cast<float>(normal);
    if (alarm > logOutput_->AlarmInterval) logOutput_->AlarmInterval = static_cast<float>(alarm);
}

}  // namespace zel
