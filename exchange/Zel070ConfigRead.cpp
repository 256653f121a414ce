// Reading a family 4 configuration image into the document: the version checks, the system
// section, then the item, attribute and output records with the "LOG" and "CMD" data outputs
// and the alarms the output records carry.

#include <memory>
#include <span>

#include "exchange/ImageFields.h"
#include "exchange/Zel070Config.h"
#include "exchange/Zel070Encodings.h"
#include "exchange/Zel070SystemSection.h"
#include "exchange/Zel935xxParams.h"
#include "exchange/Zel935xxTags.h"
#include "model/DocumentDeviceMask.h"
#include "model/ZelActuatorOutputs.h"
#include "model/ZelActuators.h"
#include "model/ZelAlarms.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelInternalInputs.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorInputs.h"
#include "model/ZelSensors.h"
#include "platform/CodePages.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace zel {

using tags935xx::At;
using tags935xx::Bounded;

namespace {

// Plain decimal text, with '-' for negatives; record ids and numbers become document ids this way.
std::string Decimal(std::int64_t value) { return std::to_string(value); }

// One more than the highest numeric id of a chain (ids that are not numbers count 0).
std::string NextId(const TZelXmlNode* head) {
    // Widened to 64 bits before one is added: ids "1", "4" and "x" give "5".
    return Decimal(std::int64_t{TZelXmlNode::MaxId(head)} + 1);
}

// The used records of a section: the system section's count, within the table.
int UsedRecords(ImageReader& in, const ImageLayout070& layout, const Field070& count, int table) {
    // The count sits in the system section; capping it at `table` keeps every record offset
    // computed from it inside the table.
    return Bounded(static_cast<int>(GetInteger070(in, layout.SystemOffset, count)), table);
}

// For example, 6 quarters give 1.5; the product is taken in double and then narrowed.
float Quarters(std::int64_t quarters) { return static_cast<float>(quarters * 0.25); }

// The catalogue's baud-rate entry whose name, as a number (0 when it is none), is `rate`.
std::string BaudRateId(const TZelProgramXml* catalogue, std::int64_t rate) {
    if (catalogue == nullptr) return {};
    for (const TZelBaudRate& entry : catalogue->BaudRateItems())
        if (ReadInt(entry.Name, 0) == rate) return entry.Id;
    return {};
}

TZelParameter* AddParameter(std::unique_ptr<TZelParameters>& list, std::string id,
                            std::string value) {
    // The list is created on first use, so owners without parameters keep a null list.
    if (!list) list = std::make_unique<TZelParameters>();
    return list->Add(std::make_unique<TZelParameter>(std::move(id), std::move(value)));
}

void AddInput(TZelActuator& target, const std::string& reference) {
    if (!target.Inputs) target.Inputs = std::make_unique<TZelInternalInputs>();
    auto input = std::make_unique<TZelInternalInput>();
    // Each input's id is one above the highest id already in the list.
    input->Id = NextId(target.Inputs->Child.get());
    input->Input = reference;
    target.Inputs->Add(std::move(input));
}

class ItemReader {
public:
    // The caller has already cut `image` to the layout's size; family 4 images are read
    // little-endian.
    ItemReader(TZelConfigXml& document, const TZelProgramXml* catalogue, const TZelDeviceMask& mask,
               std::span<const std::uint8_t> image, const ImageLayout070& layout)
        : doc_(document),
          catalogue_(catalogue),
          mask_(mask),
          in_(image, ByteOrder::Little),
          layout_(layout) {}

    void ReadItems() {
        // Records of any kind other than sensor and data output are skipped, as are records whose
        // driver the mask lacks.
        const int items = UsedRecords(in_, layout_, system070::ItemCount, kItemRecords070);
        for (int r = 0; r < items; ++r) {
            const std::size_t record = At(layout_.ItemOffset, kItemRecordSize070, r);
            const std::int64_t kind = Get(record, item070::Kind);
            if (kind == item070::kSensor) ReadSensor(record);
            if (kind == item070::kDataOutput) ReadDataOutput(record);
        }
        // The list exists before "LOG" is added, even when no data output record was read.
        if (!doc_.Actuators) doc_.Actuators = std::make_unique<TZelActuators>();
        // "LOG" is always added here; it gains only the outputs marked as logged in ReadOutputs,
        // and DropUnusedDataOutputs removes it if it gets none.
        log_ = AddFixedDataOutput("LOG", "log", System(system070::LogInterval),
                                  System(system070::AlarmLogInterval));
        // "CMD" exists only when the system section's command channel is non-zero, and it has no
        // alarm interval.
        if (System(system070::CommandChannel) != 0) {
            TZelActuator* command =
                AddFixedDataOutput("CMD", "data", System(system070::CommandInterval), 0);
            AddParameter(command->Parameters, "WAKE_TIME",
                         FormatValue(static_cast<double>(System(system070::WakeTime)) / 240.0));
            AddParameter(command->Parameters, "CHECK_TIME",
                         QuartersText070(System(system070::CheckTime)));
        }
    }

    void ReadAttributes() {
        // Must run after ReadItems, because owners are looked up among the sensors and data
        // outputs it created.
        const int attributes =
            UsedRecords(in_, layout_, system070::AttributeCount, kAttributeRecords070);
        for (int r = 0; r < attributes; ++r) {
            const std::size_t record = At(layout_.AttributeOffset, kAttributeRecordSize070, r);
            const std::string owner = Decimal(Get(record, attribute070::Owner));
            std::unique_ptr<TZelParameters>* parameters = nullptr;
            // Sensors are searched first, so an owner id shared by a sensor and a data output goes
            // to the sensor; an attribute whose owner is not found is dropped.
            if (auto* sensor = FindSensor(owner)) {
                parameters = &sensor->Parameters;
            } else if (doc_.Actuators) {
                if (auto* target = static_cast<TZelActuator*>(
                        TZelXmlNode::FindById(doc_.Actuators->Child.get(), owner)))
                    parameters = &target->Parameters;
            }
            if (parameters == nullptr) continue;
            // The record number is zero-based and the parameter id one-based: number 0 gives id
            // "1".
            AddParameter(*parameters, Decimal(Get(record, attribute070::Number) + 1),
                         Decimal(Get(record, attribute070::Value)));
        }
    }

    void ReadOutputs() {
        const int outputs = UsedRecords(in_, layout_, system070::OutputCount, kOutputRecords070);
        // With no sensors nothing can own an output, so the loop does not run.
        for (int r = 0; r < outputs && doc_.Sensors; ++r) {
            const std::size_t record = At(layout_.OutputOffset, kOutputRecordSize070, r);
            TZelSensor* sensor = FindSensor(Decimal(Get(record, output070::Owner)));
            // An output whose owner was not read is skipped, together with its alarm and its log
            // and transponder marks.
            if (sensor == nullptr) continue;
            if (!sensor->Outputs) sensor->Outputs = std::make_unique<TZelInternalOutputs>();
            auto output = std::make_unique<TZelInternalOutput>();
            output->Id = Decimal(Get(record, output070::Id));
            output->Name = GetText070(in_, record, output070::TagName);
            output->Code = GetText070(in_, record, output070::Code);
            output->Unit = GetText070(in_, record, output070::Unit);
            output->Decimals = static_cast<std::int32_t>(Get(record, output070::Decimals));
            const float factor = GetReal070(in_, record, output070::Factor);
            // A stored factor of 0 is kept as 1.
            output->Factor = factor == 0.0F ? 1.0F : factor;
            output->Offset = GetReal070(in_, record, output070::Offset);
            // Built before the move below, which empties `output`; sensor "3" with output "2"
            // gives "sensor.3.2".
            const std::string reference = "sensor." + sensor->Id + "." + output->Id;
            sensor->Outputs->Add(std::move(output));

            // The alarm takes the record position `r` as its id.
            ReadAlarm(record, r, reference);
            // log_ is set by ReadItems, so this needs ReadItems to have run; only the last
            // transponder read receives the transponded outputs.
            if (Get(record, output070::Logged) != 0) AddInput(*log_, reference);
            if (Get(record, output070::Transponded) != 0 && transponder_ != nullptr)
                AddInput(*transponder_, reference);
        }
    }

    // "LOG" and the transponders are data outputs only with inputs. Every transponder no
    // output record points at goes, not only the last one read: the one byte 95 names is the
    // last, but an image may hold more, and those would otherwise vanish only when the
    // document is written back and read again.
    void DropUnusedDataOutputs() {
        // Walks the chain through a pointer to each link, so a node is unlinked by moving its
        // successor into its slot, which frees it.
        std::unique_ptr<TZelXmlNode>* link = &doc_.Actuators->Child;
        while (*link) {
            const auto* item = static_cast<const TZelActuator*>(link->get());
            if (!item->Inputs && (item == log_ || item->Type == "transponder"))
                *link = std::move((*link)->Next);
            else
                link = &(*link)->Next;
        }
        // Both pointers may now refer to freed nodes, so they are cleared.
        log_ = nullptr;
        transponder_ = nullptr;
    }

private:
    std::int64_t Get(std::size_t record, const Field070& field) {
        return GetInteger070(in_, record, field);
    }
    std::int64_t System(const Field070& field) { return Get(layout_.SystemOffset, field); }

    TZelSensor* FindSensor(const std::string& id) const {
        if (!doc_.Sensors) return nullptr;
        return static_cast<TZelSensor*>(TZelXmlNode::FindById(doc_.Sensors->Child.get(), id));
    }

    template <class Item>
    void ReadIntervals(std::size_t record, Item& item) {
        item.Id = Decimal(Get(record, item070::Id));
        item.NormalInterval = Quarters(Get(record, item070::NormalInterval));
        item.AlarmInterval = Quarters(Get(record, item070::AlarmInterval));
    }

    // "POWER" and "WARMUP" (and for sensors "INDEPENDENTLOG") as far as the driver defines
    // them; the list exists whenever the driver has parameters.
    template <class Driver>
    void ReadDriverParameters(std::size_t record, const Driver& driver,
                              std::unique_ptr<TZelParameters>& parameters, bool sensor) {
        // A driver without parameters leaves the list untouched.
        if (driver.FirstParameter() == nullptr) return;
        // Created whenever the driver has any parameter, so the list may stay empty when the
        // driver defines none of the three.
        parameters = std::make_unique<TZelParameters>();
        auto defines = [&driver](std::string_view id) {
            return FindListItem(driver.Parameters.get(), id) != nullptr;
        };
        if (defines("POWER")) {
            // PowerOne wins when both flags are set; neither flag gives "0".
            const char* power = Get(record, item070::PowerOne) != 0   ? "1"
                                : Get(record, item070::PowerTwo) != 0 ? "2"
                                                                      : "0";
            AddParameter(parameters, "POWER", power);
        }
        if (defines("WARMUP"))
            AddParameter(parameters, "WARMUP", QuartersText070(Get(record, item070::WarmUp)));
        if (sensor && defines("INDEPENDENTLOG"))
            AddParameter(parameters, "INDEPENDENTLOG",
                         Decimal(Get(record, item070::IndependentLog)));
    }

    void ReadSensor(std::size_t record) {
        const TZelSensorDriver* driver =
            mask_.FindSensorDriver(Decimal(Get(record, item070::Driver)));
        // An unknown driver drops the whole record, so attributes and outputs that name it later
        // find no owner.
        if (driver == nullptr) return;
        if (!doc_.Sensors) doc_.Sensors = std::make_unique<TZelSensors>();
        auto sensor = std::make_unique<TZelSensor>();
        ReadIntervals(record, *sensor);
        sensor->Driver = driver->Id;
        // Only the driver's first input definition is used; a driver without one gives a sensor
        // without inputs.
        if (const TZelSensorInputDriver* definition = driver->FirstInput()) {
            auto input = std::make_unique<TZelSensorInput>();
            ReadSensorInput(record, *definition, *input);
            sensor->Inputs = std::make_unique<TZelSensorInputs>();
            sensor->Inputs->Add(std::move(input));
        }
        ReadDriverParameters(record, *driver, sensor->Parameters, true);
        doc_.Sensors->Add(std::move(sensor));
    }

    void ReadSensorInput(std::size_t record, const TZelSensorInputDriver& definition,
                         TZelSensorInput& input) {
        input.Id = definition.Id;
        // The driver fixes the terminal type; keeping it lets a configuration just read be
        // written back (analog ranges, the file's range attributes) without a validation.
        input.TerminalType = definition.TerminalType;
        const std::int64_t terminal = Get(record, item070::Terminal);
        const std::int64_t mode = Get(record, item070::TerminalMode);
        input.Terminal = Decimal(terminal);
        input.TerminalMode = Decimal(mode);
        if (!definition.Protocols.empty()) {
            const std::int64_t address = Get(record, item070::Address);
            // In SDI-12 mode the low byte of the address is the address character, converted from
            // Windows-1252; other modes store the address as a number.
            if (mode == item070::kSdi12Mode) {
                input.Protocol = "SDI12";
                const auto code = static_cast<char>(address & 0xFF);
                // A zero byte is no address character.
                if (code != '\0') input.Address = Cp1252ToUtf8(std::string(1, code));
            } else {
                input.Address = Decimal(address);
            }
        }
        // Only terminals 0 to 5 can have an analog entry; any other terminal reads no range.
        const auto entry = terminal >= 0 && terminal <= 5
                               ? AnalogEntryOffset070(static_cast<int>(terminal))
                               : std::nullopt;
        if (definition.TerminalType == "AIN") {
            if (entry) {
                // The entry offset is relative to the system section.
                const std::size_t at = layout_.SystemOffset + *entry;
                input.MinRange = GetReal070(in_, at, analog070::MinRange);
                input.MaxRange = GetReal070(in_, at, analog070::MaxRange);
                // Calibration is read back too, so writing a read configuration keeps it.
                input.InitialValue = GetReal070(in_, at, analog070::InitialValue);
                input.AutoCalibration = Get(at, analog070::AutoCalibration) != 0;
            }
        } else if (definition.TerminalType == "COMPORT") {
            // The stored rate is matched against the catalogue; no match leaves the baud rate
            // empty.
            input.BaudRate = BaudRateId(catalogue_, Get(record, item070::BaudRate));
        }
    }

    void ReadDataOutput(std::size_t record) {
        const TZelActuatorDriver* driver =
            mask_.FindActuatorDriver(Decimal(Get(record, item070::Driver)));
        if (driver == nullptr) return;
        if (!doc_.Actuators) doc_.Actuators = std::make_unique<TZelActuators>();
        auto item = std::make_unique<TZelActuator>();
        ReadIntervals(record, *item);
        item->Driver = driver->Id;
        item->Type = driver->Type;
        // Only the driver's first output definition is used.
        if (const TZelActuatorOutputDriver* definition = driver->FirstOutput()) {
            auto output = std::make_unique<TZelActuatorOutput>();
            output->Id = definition->Id;
            output->TerminalType = definition->TerminalType;
            output->Terminal = Decimal(Get(record, item070::Terminal));
            output->TerminalMode = Decimal(Get(record, item070::TerminalMode));
            if (definition->TerminalType == "COMPORT")
                output->BaudRate = BaudRateId(catalogue_, Get(record, item070::BaudRate));
            item->Outputs = std::make_unique<TZelActuatorOutputs>();
            item->Outputs->Add(std::move(output));
        }
        ReadDriverParameters(record, *driver, item->Parameters, false);
        TZelActuator* added = doc_.Actuators->Add(std::move(item));
        // When several transponders are read, the last one receives the transponded outputs.
        if (added->Type == "transponder") transponder_ = added;
    }

    TZelActuator* AddFixedDataOutput(const char* driver, const char* type, std::int64_t normal,
                                     std::int64_t alarm) {
        // Added first, then numbered: the new item's empty id counts as 0, so its id is one above
        // the others. Items "1" and "4" give "LOG" the id "5" and then "CMD" the id "6".
        TZelActuator* item = doc_.Actuators->Add(std::make_unique<TZelActuator>());
        item->Id = NextId(doc_.Actuators->Child.get());
        item->Driver = driver;
        item->Type = type;
        item->NormalInterval = Quarters(normal);
        item->AlarmInterval = Quarters(alarm);
        return item;
    }

    void ReadAlarm(std::size_t record, int position, const std::string& reference) {
        std::int32_t modes = 0;
        // Each set flag in the record adds its bit; a record with no flag set gives no alarm.
        for (const AlarmModeFlag070& flag : AlarmModeFlags070())
            if (Get(record, flag.Flag) != 0) modes |= flag.Bit;
        if (modes == 0) return;
        if (!doc_.Alarms) doc_.Alarms = std::make_unique<TZelAlarms>();
        auto alarm = std::make_unique<TZelAlarm>();
        // The record position makes the id distinct for each output record read from one image.
        alarm->Id = Decimal(position);
        alarm->Driver = "1";
        alarm->AlarmModes = modes;
        alarm->LowLowLimit = GetReal070(in_, record, output070::LowLowLimit);
        alarm->LowLimit = GetReal070(in_, record, output070::LowLimit);
        alarm->HighLimit = GetReal070(in_, record, output070::HighLimit);
        alarm->HighHighLimit = GetReal070(in_, record, output070::HighHighLimit);
        alarm->Hysteresis = GetReal070(in_, record, output070::Hysteresis);
        alarm->AlarmDelay = static_cast<std::int32_t>(Get(record, output070::AlarmDelay));
        // The alarm watches the one output just read, through its reference.
        alarm->Inputs = std::make_unique<TZelInternalInputs>();
        auto input = std::make_unique<TZelInternalInput>();
        input->Id = "1";
        input->Input = reference;
        alarm->Inputs->Add(std::move(input));
        doc_.Alarms->Add(std::move(alarm));
    }

    TZelConfigXml& doc_;
    const TZelProgramXml* catalogue_;
    const TZelDeviceMask& mask_;
    ImageReader in_;
    const ImageLayout070& layout_;
    TZelActuator* log_ = nullptr;
    TZelActuator* transponder_ = nullptr;
};

}  // namespace

const TZelDeviceMask* ConfigurationMask070(const TZelProgramXml* catalogue,
                                           TZelConfigXml& document) {
    // A matching mask ends the check; otherwise LastError gets the version error plus an upgrade
    // hint.
    if (const TZelDeviceMask* mask = DeviceMaskOf(catalogue, document)) return mask;
    // Only "ZEL70" at version 1.3 or below gets its own firmware hint; 1.2 does, while 2.0 and
    // every "ZEL62" get the general hint.
    const bool before14 =
        document.DeviceType == "ZEL70" && document.Major == 1 && document.Minor <= 3;
    document.LastError =
        Text("DEVICE_CONFIGURATION_VERSION_ERROR") + "\n" +
        Text(before14 ? "UPGRADE_FIRMWARE_ZEL70_TO14" : "UPGRADE_FIRMWARE_OR_PROGRAM");
    return nullptr;
}

LogColumns070 DecodeLogColumns070(std::span<const std::uint8_t> image,
                                  const ImageLayout070& layout) {
    LogColumns070 columns;
    // A layout that does not fit, or a short image, gives no columns.
    if (!LayoutFits070(layout) || image.size() < layout.ImageSize) return columns;
    ImageReader in(image.first(layout.ImageSize), ByteOrder::Little);
    const int outputs = UsedRecords(in, layout, system070::OutputCount, kOutputRecords070);
    // Every used output record becomes a column, in record order, whatever its owner.
    for (int r = 0; r < outputs; ++r) {
        const std::size_t record = At(layout.OutputOffset, kOutputRecordSize070, r);
        columns.push_back({GetText070(in, record, output070::Code),
                           GetText070(in, record, output070::TagName),
                           GetText070(in, record, output070::Unit)});
    }
    return columns;
}

bool ReadConfiguration070(TZelConfigXml& document, const TZelProgramXml* catalogue,
                          std::span<const std::uint8_t> image, const ImageLayout070& layout,
                          LogColumns070* columns, const ImageLog070& log) {
    // Emptied first, so every failure leaves no columns.
    if (columns != nullptr) columns->clear();
    // Runs before any size check, so a missing mask reports the version error.
    const TZelDeviceMask* mask = ConfigurationMask070(catalogue, document);
    if (mask == nullptr) return false;
    // Only a whole image is decoded: bytes past a short file belong to another transfer.
    if (!LayoutFits070(layout) || image.size() < layout.ImageSize) {
        if (log) log("Configuration image too short");
        document.LastError = Text("SYS_CONFIG_GET_FAILED");
        return false;
    }
    image = image.first(layout.ImageSize);
    ImageReader in(image, ByteOrder::Little);
    // The header must carry one of the two type tags and the exact version that ReadSystemInfo070
    // stored in the document.
    const std::int64_t tag = GetInteger070(in, 0, header070::TypeTag);
    if ((tag != kTypeTagZel70 && tag != kTypeTagZel62) ||
        GetInteger070(in, 0, header070::Major) != document.Major ||
        GetInteger070(in, 0, header070::Minor) != document.Minor) {
        document.LastError = Text("DEVICE_CONFIGURATION_VERSION_ERROR");
        return false;
    }

    // The system section gives the name and the groups appended after "SYSINFO".
    SystemSection070 system = DecodeSystemSection070(in, layout.SystemOffset);
    document.Name = std::move(system.Name);
    for (const ParamNode& group : system.Groups) AppendParamTree(document.Parameters, group);
    if (log) log("SYSTEM parameters processed");

    // The order matters: items create the owners and the LOG and transponder targets, attributes
    // and outputs attach to them, and the pruning needs the outputs' inputs in place.
    ItemReader items(document, catalogue, *mask, image, layout);
    items.ReadItems();
    items.ReadAttributes();
    items.ReadOutputs();
    items.DropUnusedDataOutputs();
    // Decoded again from the same image, so the columns follow the same output records in the same
    // order.
    if (columns != nullptr) *columns = DecodeLogColumns070(image, layout);
    // Clears any text left by earlier steps, on success only.
    document.LastError.clear();
    if (log) log("SYSTEM drivers processed");
    return true;
}

}  // namespace zel
