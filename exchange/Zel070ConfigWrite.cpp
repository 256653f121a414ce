// Building a family 4 configuration image from the document, after the whole document was
// found to fit: header, system section, item, attribute and output records.

#include <algorithm>
#include <span>

#include "exchange/ImageFields.h"
#include "exchange/Zel070Config.h"
#include "exchange/Zel070Encodings.h"
#include "exchange/Zel070SystemSection.h"
#include "exchange/Zel070WritePlan.h"
#include "exchange/Zel935xxEncodings.h"
#include "exchange/Zel935xxParams.h"
#include "exchange/Zel935xxTags.h"
#include "model/DocumentDeviceMask.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/CodePages.h"
#include "platform/MessageText.h"

namespace zel {

using tags935xx::At;

namespace {

// Cuts toward zero rather than rounding, e.g. 2.9 s gives 11.6 and so 11 quarters; values beyond
// 64 bits clamp instead of overflowing.
std::int64_t QuartersOf(float seconds) { return Truncated070(static_cast<double>(seconds) * 4); }

// The parameter `id` of a list (ignoring case); null when there is none.
const TZelParameter* FindParameter(const TZelParameters* parameters, std::string_view id) {
    // A missing list is treated like a list without the id, so callers can pass an item's
    // parameters unchecked.
    if (parameters == nullptr) return nullptr;
    return static_cast<const TZelParameter*>(TZelXmlNode::FindById(parameters->Child.get(), id));
}

// The rate a baud-rate id stands for; 0 when the catalogue has no such entry.
std::int64_t BaudRateOf(const TZelProgramXml* catalogue, const std::string& id) {
    const TZelBaudRate* entry = catalogue != nullptr ? catalogue->FindBaudRate(id) : nullptr;
    // A missing catalogue, an unknown id and an entry whose name is not a whole number all give 0.
    return entry != nullptr ? IntegerFromText070(entry->Name, 0) : 0;
}

// Writes the planned records into a caller's zeroed byte span, little-endian, through one
// ImageWriter. It keeps references to the layout and plan, which must outlive it. A failed write
// is only visible through Ok(), which the caller checks after Records.
class ImageBuilder {
public:
    ImageBuilder(std::span<std::uint8_t> image, const ImageLayout070& layout,
                 const WritePlan070& plan, const TZelProgramXml* catalogue)
        : out_(image, ByteOrder::Little), layout_(layout), plan_(plan), catalogue_(catalogue) {}

    void Header(const TZelConfigXml& document) {
        // All three header fields sit at image offset 0; the device type is turned into its tag
        // before storing.
        PutInteger070(out_, 0, header070::TypeTag, TypeTag070(document.DeviceType));
        PutInteger070(out_, 0, header070::Major, document.Major);
        PutInteger070(out_, 0, header070::Minor, document.Minor);
    }

    // Record r of each table sits at its table offset plus r record sizes. Items come first, then
    // attributes, then outputs, then the system fields. Every log output writes the same two
    // system fields, and so does every command output, so with several of either the last one in
    // the plan wins. The counts are written from the plan sizes last.
    void Records() {
        for (int r = 0; r < static_cast<int>(plan_.Items.size()); ++r) {
            const ItemRecordPlan070& item = plan_.Items[static_cast<std::size_t>(r)];
            const std::size_t record = At(layout_.ItemOffset, kItemRecordSize070, r);
            PutInteger070(out_, record, item070::Id, item.Identifier);
            // An item without a sensor is taken as a data output and dereferenced, so each planned
            // item must carry one of the two.
            if (item.Sensor != nullptr) {
                PutInteger070(out_, record, item070::Kind, item070::kSensor);
                Sensor(record, *item.Sensor);
            } else {
                PutInteger070(out_, record, item070::Kind, item070::kDataOutput);
                DataOutput(record, *item.DataOutput);
            }
        }
        for (int r = 0; r < static_cast<int>(plan_.Attributes.size()); ++r) {
            const AttributeRecordPlan070& attribute = plan_.Attributes[static_cast<std::size_t>(r)];
            const std::size_t record = At(layout_.AttributeOffset, kAttributeRecordSize070, r);
            PutInteger070(out_, record, attribute070::Number, attribute.Number);
            PutInteger070(out_, record, attribute070::Owner, attribute.Owner);
            PutInteger070(out_, record, attribute070::Value, attribute.Value);
        }
        for (int r = 0; r < static_cast<int>(plan_.Outputs.size()); ++r)
            Output(At(layout_.OutputOffset, kOutputRecordSize070, r),
                   plan_.Outputs[static_cast<std::size_t>(r)]);
        for (const TZelActuator* log : plan_.LogOutputs) {
            const std::int64_t normal = QuartersOf(log->NormalInterval);
            const std::int64_t alarm = QuartersOf(log->AlarmInterval);
            System(system070::LogInterval, normal);
            // An alarm interval equal to the normal one is stored as 0, e.g. 60 s for both gives
            // 240 and 240, so 0 is written.
            System(system070::AlarmLogInterval, alarm == normal ? 0 : alarm);
        }
        for (const TZelActuator* command : plan_.CommandOutputs) Command(*command);
        System(system070::NextItemId, plan_.NextIdentifier);
        System(system070::ItemCount, static_cast<std::int64_t>(plan_.Items.size()));
        System(system070::AttributeCount, static_cast<std::int64_t>(plan_.Attributes.size()));
        System(system070::OutputCount, static_cast<std::int64_t>(plan_.Outputs.size()));
    }

    bool Ok() const { return out_.Ok(); }
    ImageWriter& Writer() { return out_; }

private:
    // System fields are addressed from the system section's offset rather than from a record.
    void System(const Field070& field, std::int64_t value) {
        PutInteger070(out_, layout_.SystemOffset, field, value);
    }

    // Shared by sensors and data outputs; a driver text that is not a whole number is stored as 0,
    // and intervals follow the same equal-alarm-means-0 rule as the log intervals.
    void Common(std::size_t record, const TZelXmlNode& item, const std::string& driver,
                float normalInterval, float alarmInterval) {
        PutText070(out_, record, item070::Name, item.Name);
        PutInteger070(out_, record, item070::Driver, IntegerFromText070(driver, 0));
        const std::int64_t normal = QuartersOf(normalInterval);
        const std::int64_t alarm = QuartersOf(alarmInterval);
        PutInteger070(out_, record, item070::NormalInterval, normal);
        PutInteger070(out_, record, item070::AlarmInterval, alarm == normal ? 0 : alarm);
    }

    void Power(std::size_t record, const TZelParameters* parameters, bool sensor) {
        // POWER 1 sets only the first flag and 2 only the second; any other value writes both as
        // 0. Absent parameters leave their fields at the buffer's initial zero.
        if (const TZelParameter* power = FindParameter(parameters, "POWER")) {
            const std::int64_t value = IntegerFromText070(power->Value, 0);
            PutInteger070(out_, record, item070::PowerOne, value == 1);
            PutInteger070(out_, record, item070::PowerTwo, value == 2);
        }
        if (const TZelParameter* warmUp = FindParameter(parameters, "WARMUP"))
            PutInteger070(out_, record, item070::WarmUp, QuartersFromText070(warmUp->Value));
        // Only sensor records take the independent-log flag.
        if (!sensor) return;
        if (const TZelParameter* log = FindParameter(parameters, "INDEPENDENTLOG"))
            PutInteger070(out_, record, item070::IndependentLog,
                          IntegerFromText070(log->Value, 0) != 0);
    }

    void Sensor(std::size_t record, const TZelSensor& sensor) {
        Common(record, sensor, sensor.Driver, sensor.NormalInterval, sensor.AlarmInterval);
        // Only the first input is encoded; later inputs are ignored.
        const TZelSensorInput* input = sensor.Inputs ? sensor.Inputs->First() : nullptr;
        if (input == nullptr) {
            // -1 marks a sensor with no input, and the remaining input fields stay zero.
            PutInteger070(out_, record, item070::Terminal, -1);
        } else {
            const std::int64_t terminal = IntegerFromText070(input->Terminal, 0);
            const std::int64_t mode = IntegerFromText070(input->TerminalMode, 0);
            PutInteger070(out_, record, item070::Terminal, terminal);
            PutInteger070(out_, record, item070::TerminalMode, mode);
            std::int64_t address = 0;
            if (mode == item070::kSdi12Mode) {
                // The code of the address character, as the device's signed byte.
                const std::string device = Utf8ToCp1252(input->Address);
                // An empty address keeps 0; otherwise e.g. "a" gives 97, and a character above 127
                // in code page 1252 comes out negative.
                if (!device.empty()) address = static_cast<std::int8_t>(device.front());
            } else {
                address = IntegerFromText070(input->Address, 0);
            }
            PutInteger070(out_, record, item070::Address, address);
            // Only analog inputs on terminals 0 to 5 can have an analog entry, and its range and
            // calibration go into the system section, not the item record. Every other input,
            // including an analog one whose entry is declined, gets a baud rate instead.
            const auto entry = input->TerminalType == "AIN" && terminal >= 0 && terminal <= 5
                                   ? AnalogEntryOffset070(static_cast<int>(terminal))
                                   : std::nullopt;
            if (entry) {
                const std::size_t at = layout_.SystemOffset + *entry;
                PutReal070(out_, at, analog070::MinRange, input->MinRange);
                PutReal070(out_, at, analog070::MaxRange, input->MaxRange);
                PutReal070(out_, at, analog070::InitialValue, input->InitialValue);
                PutInteger070(out_, at, analog070::AutoCalibration, input->AutoCalibration);
            } else {
                PutInteger070(out_, record, item070::BaudRate,
                              BaudRateOf(catalogue_, input->BaudRate));
            }
        }
        Power(record, sensor.Parameters.get(), true);
    }

    void DataOutput(std::size_t record, const TZelActuator& item) {
        Common(record, item, item.Driver, item.NormalInterval, item.AlarmInterval);
        // Unlike a sensor, a data output without outputs leaves its terminal fields at 0 rather
        // than -1.
        if (const TZelActuatorOutput* output = item.Outputs ? item.Outputs->First() : nullptr) {
            PutInteger070(out_, record, item070::Terminal, IntegerFromText070(output->Terminal, 0));
            PutInteger070(out_, record, item070::TerminalMode,
                          IntegerFromText070(output->TerminalMode, 0));
            PutInteger070(out_, record, item070::BaudRate,
                          BaudRateOf(catalogue_, output->BaudRate));
        }
        Power(record, item.Parameters.get(), false);
    }

    void Output(std::size_t record, const OutputRecordPlan070& plan) {
        const TZelInternalOutput& output = *plan.Output;
        PutInteger070(out_, record, output070::Id, plan.Identifier);
        PutInteger070(out_, record, output070::Owner, plan.Owner);
        PutText070(out_, record, output070::TagName, output.Name);
        PutText070(out_, record, output070::Code, output.Code);
        PutText070(out_, record, output070::Unit, output.Unit);
        PutInteger070(out_, record, output070::Decimals, output.Decimals);
        // A factor of 0 is stored as 1, so an unset factor does not zero every scaled value.
        PutReal070(out_, record, output070::Factor, output.Factor == 0.0F ? 1.0F : output.Factor);
        PutReal070(out_, record, output070::Offset, output.Offset);
        PutInteger070(out_, record, output070::Logged, plan.Logged);
        PutInteger070(out_, record, output070::Transponded, plan.Transponded);
        // Without a planned alarm the limit, delay and mode fields stay zero; each mode flag is
        // stored as 0 or 1 from its bit in the mask.
        if (const TZelAlarm* alarm = plan.Alarm) {
            PutReal070(out_, record, output070::LowLowLimit, alarm->LowLowLimit);
            PutReal070(out_, record, output070::LowLimit, alarm->LowLimit);
            PutReal070(out_, record, output070::HighLimit, alarm->HighLimit);
            PutReal070(out_, record, output070::HighHighLimit, alarm->HighHighLimit);
            PutReal070(out_, record, output070::Hysteresis, alarm->Hysteresis);
            PutInteger070(out_, record, output070::AlarmDelay, alarm->AlarmDelay);
            for (const AlarmModeFlag070& flag : AlarmModeFlags070())
                PutInteger070(out_, record, flag.Flag, (alarm->AlarmModes & flag.Bit) != 0);
        }
    }

    void Command(const TZelActuator& command) {
        // Any command output turns the channel on and sets its interval from its normal interval
        // in quarters.
        System(system070::CommandChannel, 1);
        System(system070::CommandInterval, QuartersOf(command.NormalInterval));
        // Without parameters the wake and check times keep whatever the system section encoding
        // put there.
        if (!command.Parameters) return;
        const TZelXmlNode* first = command.Parameters->Child.get();
        // Whole quarter seconds nearest to the minutes and seconds the document holds.
        System(system070::WakeTime,
               Rounded070(NumberFromText(TZelParameters::GetValue(first, "WAKE_TIME")) * 240));
        // Times 240 takes minutes to quarters, e.g. WAKE_TIME 1.5 gives 360; CHECK_TIME 2.6
        // seconds gives 10.4, rounded to 10.
        System(system070::CheckTime,
               Rounded070(NumberFromText(TZelParameters::GetValue(first, "CHECK_TIME")) * 4));
    }

    ImageWriter out_;
    // Referenced, not copied, so the layout must stay alive while the builder writes.
    const ImageLayout070& layout_;
    const WritePlan070& plan_;
    // May be null, in which case every baud rate is written as 0.
    const TZelProgramXml* catalogue_;
};

}  // namespace

// Checks in order the device mask, the parameters, the layout, the deployment moment and the
// record plan, refusing at the first failure. Only then does it build a zeroed image of the
// layout's size. The image and its time offset are filled only on success, so a false result
// always leaves the image empty.
bool WriteConfiguration070(TZelConfigXml& document, const TZelProgramXml* catalogue,
                           const ImageLayout070& layout, ConfigurationImage070& image,
                           const ImageLog070& log) {
    image = {};
    // Stays the result whenever the write stops before the image is built.
    document.LastError = Text("SYS_CONFIG_UPDATE_FAILED");
    // Logs the reason when a log is given; document.LastError keeps the failure text set above.
    auto refuse = [&](const std::string& why) {
        if (log) log("Configuration does not fit the device: " + why);
        return false;
    };
    if (DeviceMaskOf(catalogue, document) == nullptr)
        return refuse("no device mask for this version");
    if (!document.Parameters || document.Parameters->First() == nullptr)
        return refuse("no parameters");
    if (!LayoutFits070(layout)) return refuse("no image layout");
    const ParamList parameters = ToParamTree(document.Parameters.get());
    if (!DeploymentMoment070(parameters)) return refuse("deployment date outside 1970 to 2106");
    WritePlan070 plan;
    if (const PlanResult070 planned = PlanRecords070(document, plan); !planned.Ok) {
        // A planning failure replaces the generic failure text with the plan's own message.
        document.LastError = Text(planned.ErrorKey);
        return refuse(planned.Why);
    }

    // Starts all zero, so any field no step writes is 0 in the image.
    std::vector<std::uint8_t> bytes(layout.ImageSize, 0);
    ImageBuilder builder(bytes, layout, plan, catalogue);
    builder.Header(document);
    // Encoded before Records, so the system fields Records writes (intervals, analog entries,
    // counts, command times) come after it.
    const std::int32_t timeOffset =
        EncodeSystemSection070(builder.Writer(), layout.SystemOffset, document.Name, parameters);
    if (log) log("SYSTEM parameters assembled");
    builder.Records();
    // Checked once after every write, so one write outside the image refuses the whole result.
    if (!builder.Ok()) return refuse("a record outside the image");
    if (log) log("SYSTEM drivers assembled");
    image.Bytes = std::move(bytes);
    image.TimeOffset = timeOffset;
    document.LastError.clear();
    return true;
}

}  // namespace zel
