/*
 * Writes a complete ZEL70/ZEL62 configuration image into a buffer of fixed size. It lays down a
 * header with a per-model number and the version, then the system section from FillSystem. Item,
 * attribute and output records follow at fixed strides, then alarm fields laid over the output
 * records they belong to, and finally the record counts in the system section. The item list comes
 * from ItemRecords, which can splice in the GPS receiver. The same list sets the item-name offsets
 * that Family4FieldSpotsOf reports.
 */
#include "tests/sim/Family4FieldImage.h"

#include <iterator>
#include <stdexcept>

#include "tests/sim/ImageBytes.h"

namespace zel::sim {

namespace {

// The plan of the image: header, system section, 16 items, 64 attributes, 64 outputs.
constexpr std::size_t kSystem = 12;
// Item records start at 1036 and take 96 bytes each, so 16 of them end at 2572, where attributes
// begin. 64 attributes of 16 bytes end at 3596, where outputs begin. 64 outputs of 120 bytes end
// at 11276, the image size.
constexpr std::size_t kItems = 1036;
constexpr std::size_t kItemSize = 96;
constexpr std::size_t kAttributes = 2572;
constexpr std::size_t kAttributeSize = 16;
constexpr std::size_t kOutputs = 3596;
constexpr std::size_t kOutputSize = 120;
constexpr std::size_t kImageSize = 11276;

// Times are stored in quarter seconds: 900 s becomes 3600 and 0.25 s becomes 1, with anything
// finer than a quarter truncated.
constexpr int Quarters(double seconds) { return static_cast<int>(seconds * 4); }

// Times here are in seconds and are converted on writing; kind tells sensors (kSensorKind) from
// data outputs (0).
struct Item {
    int id;
    const char* name;
    int kind, driver, terminal, mode, baud, address;
    double normal, alarm, warmUp;
    int power;  // 0 none, 1 or 2
    bool independentLog;
};
constexpr int kSensorKind = 1;
// Sensors first, then data outputs, as the device keeps them; the GPS receiver, when there is
// one, goes in after the battery with the terminal of its internal port.
constexpr Item kItemRecords[] = {
    {1, "Level probe", kSensorKind, 1, 2, 2, 0, 0, 900, 60, 2, 1, false},
    {2, "Water quality", kSensorKind, 2, 1, 4, 1200, '3', 900, 60, 1, 2, true},
    {3, "Pressure cell", kSensorKind, 10, 0, 2, 19200, 17, 300, 30, 0, 0, false},
    {5, "Battery", kSensorKind, 4, -1, 0, 0, 0, 900, 0, 0, 0, false},
    {6, "Transponder", 0, 10, 0, 1, 9600, 0, 1800, 60, 0, 1, false},
};
// Inserting at index 4 puts the receiver ahead of the transponder, which moves to index 5.
constexpr std::size_t kReceiverRecord = 4;
// RS-232 at 9600 bit/s.
constexpr Item kReceiver = {4, "Position", kSensorKind, 3, 0, 1, 9600, 0, 3600, 0, 30, 2, false};
// This is one past the largest identifier in the tables, 6.
constexpr int kNextFreeId = 7;

std::vector<Item> ItemRecords(int gpsPort) {
    std::vector<Item> items(std::begin(kItemRecords), std::end(kItemRecords));
    if (gpsPort == 0) return items;
    // Ports outside 1 to 3 throw rather than give an image with an impossible terminal.
    if (gpsPort < 1 || gpsPort > 3) throw std::logic_error("no internal port of a receiver");
    Item receiver = kReceiver;
    receiver.terminal = gpsPort;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(kReceiverRecord), receiver);
    return items;
}

// Owners are item identifiers, here items 2, 3 and 6.
struct Attribute {
    int number, owner, value;
};
constexpr Attribute kAttributeRecords[] = {{0, 2, 2}, {0, 3, 1000}, {0, 6, 3}};

// id numbers a value within its owning item, so ids repeat across owners: id 1 appears under items
// 1, 2, 3 and 5.
struct Output {
    int id, owner;
    const char* code;
    const char* tag;
    const char* unit;
    int decimals;
    float factor, offset;
    bool logged, transponded;
};
constexpr Output kOutputRecords[] = {
    {1, 1, "LV", "Level", "m", 2, 1.5F, -0.5F, true, false},
    {1, 2, "WT", "Water temperature", "C", 1, 1.0F, 0.0F, true, true},
    {2, 2, "CND", "Conductivity", "uS/cm", 0, 1.0F, 0.0F, false, true},
    {3, 2, "TRB", "Turbidity", "NTU", 1, 0.5F, 0.0F, true, false},
    {5, 2, "PH", "Acidity", "pH", 2, 1.0F, 0.0F, true, false},
    {1, 3, "PR", "Pressure", "bar", 3, 1.0F, 0.0F, true, false},
    {2, 3, "TP", "Cell temperature", "C", 1, 1.0F, 0.25F, false, false},
    {1, 5, "BAT", "Battery", "V", 2, 1.0F, 0.0F, true, false},
};

// Alarms by output record: limits, hysteresis, delay and the four mode flags (1, 2, 8, 64).
struct Alarm {
    // This is an index into kOutputRecords, not an identifier: 0 is LV of item 1 and 2 is CND of
    // item 2.
    std::size_t output;
    float lowLow, low, high, highHigh, hysteresis;
    int delay;
    bool mode1, mode2, mode8, mode64;
};
constexpr Alarm kAlarms[] = {
    {0, 0.5F, 1.0F, 40.0F, 44.0F, 0.25F, 30, true, false, true, false},
    {2, 0.0F, 10.0F, 900.0F, 1000.0F, 5.0F, 0, false, true, false, true},
};

constexpr int kAnalogTerminal = 2;

// Terminals below 4 count from offset 960 in the system section and others from 864, at 16 bytes a
// terminal: terminal 2 gives 12 + 960 + 32 = 1004.
std::size_t AnalogEntry(int terminal) {
    return kSystem + (terminal < 4 ? 960 : 864) + 16 * static_cast<std::size_t>(terminal);
}

// Every offset is relative to the system section at 12, and each Text call is given its field
// width.
void FillSystem(ImageBytes& image) {
    const std::size_t s = kSystem;
    image.Text(s + 0, 32, "Lake Station");
    image.U32(s + 32, 1718454600);  // deployed 2024-06-15 12:30 UTC
    image.U32(s + 36, 8);           // UTC+2
    image.U32(s + 40, 1);           // European summer time
    image.Text(s + 76, 16, "service");
    image.Text(s + 92, 16, "dial-pass");
    image.Text(s + 108, 48, "internet.example.org");
    image.Text(s + 156, 32, "gprs");
    image.Text(s + 188, 32, "gprs-pass");
    image.Text(s + 220, 48, "smtp.example.org");
    image.U32(s + 268, 587);
    image.Text(s + 272, 32, "station");
    image.Text(s + 304, 32, "mail-pass");
    image.Text(s + 336, 48, "lake@example.org");
    image.Text(s + 384, 48, "office@example.org");
    image.Text(s + 432, 32, "Lake data");
    image.Text(s + 464, 48, "ftp.example.org");
    image.U32(s + 512, 2121);
    image.Text(s + 516, 32, "upload");
    image.Text(s + 548, 32, "ftp-pass");
    image.Text(s + 580, 48, "collector.example.org");
    image.U32(s + 628, 4001);
    image.Text(s + 632, 32, "tcp");
    image.Text(s + 664, 32, "tcp-pass");
    image.U32(s + 696, 345600);  // time synchronisation every 24 hours
    image.Text(s + 700, 48, "pool.ntp.example.org");
    image.U32(s + 748, 1123);
    image.Text(s + 752, 16, "+4917012345");
    image.Text(s + 768, 16, "+4917054321");
    image.U32(s + 784, Quarters(1800));  // command channel every 30 minutes,
    // 5 * 240 quarters is the same as Quarters(300).
    image.U32(s + 788, 5 * 240);         // awake 5 minutes,
    image.U32(s + 792, Quarters(30));    // checking every 30 seconds
    for (const std::size_t flag : {797, 798, 799, 800, 801, 802, 803, 804, 805, 807})
        image.U8(s + flag, 1);  // module power as alarm output (806) stays off
    image.Text(s + 808, 48, "dtu.example.org");
    image.U32(s + 856, 5001);
    image.Text(s + 860, 16, "lake");
    image.Text(s + 876, 8, "+++");
    image.Text(s + 884, 8, "#END");
    image.U32(s + 896, 360);
    image.U32(s + 900, 1080);
    image.U32(s + 904, 1);
    image.U32(s + 912, 2);  // alarms by e-mail
    image.U32(s + 68, Quarters(900));  // log every 15 minutes, every minute in alarm
    image.U32(s + 72, Quarters(60));
}

}  // namespace

Family4FieldSpots Family4FieldSpotsOf() {
    Family4FieldSpots spots;
    // The list with a receiver (port 1) is used so every slot the station may fill is covered: six
    // names at 1040, 1136, 1232, 1328, 1424 and 1520.
    for (std::size_t r = 0; r < ItemRecords(1).size(); ++r)
        spots.itemNames.push_back(kItems + kItemSize * r + 4);
    return spots;
}

std::vector<std::uint8_t> Family4FieldImage(const std::string& model, std::uint32_t major,
                                            std::uint32_t minor, int gpsPort) {
    // Only these two models are accepted; ItemRecords also throws for a gpsPort outside 0 to 3.
    if (model != "ZEL70" && model != "ZEL62") throw std::logic_error("no family 4 model " + model);
    const std::vector<Item> items = ItemRecords(gpsPort);
    ImageBytes image(kImageSize, 0, false);
    // The header holds the per-model number and the version at 0, 4 and 8, ahead of the system
    // section at 12.
    image.U32(0, model == "ZEL70" ? 107 : 1062);
    image.U32(4, major);
    image.U32(8, minor);
    FillSystem(image);

    // AI 2: a level range of -5 to 45 m, calibrated automatically from 1.5 m.
    const std::size_t analog = AnalogEntry(kAnalogTerminal);
    image.F32(analog + 0, -5.0F);
    image.F32(analog + 4, 45.0F);
    image.F32(analog + 8, 1.5F);
    image.U8(analog + 12, 1);

    for (std::size_t r = 0; r < items.size(); ++r) {
        const Item& i = items[r];
        const std::size_t at = kItems + kItemSize * r;
        image.U32(at + 0, i.id);
        image.Text(at + 4, 32, i.name);
        image.U32(at + 36, i.driver);
        image.U32(at + 40, i.terminal);
        image.U32(at + 44, i.mode);
        image.U32(at + 48, i.baud);
        image.U32(at + 52, i.address);
        image.U32(at + 56, Quarters(i.normal));
        // An alarm interval equal to the normal one is stored as 0; otherwise it is in quarters,
        // so item 1's 60 s becomes 240.
        image.U32(at + 60, i.alarm == i.normal ? 0 : Quarters(i.alarm));
        image.U32(at + 64, Quarters(i.warmUp));
        image.U8(at + 68, i.kind);
        // power picks one of two bytes: 1 sets byte 69, 2 sets byte 71, and 0 leaves both clear.
        image.U8(at + 69, i.power == 1 ? 1 : 0);
        image.U8(at + 70, i.independentLog ? 1 : 0);
        image.U8(at + 71, i.power == 2 ? 1 : 0);
    }
    for (std::size_t r = 0; r < std::size(kAttributeRecords); ++r) {
        const Attribute& a = kAttributeRecords[r];
        const std::size_t at = kAttributes + kAttributeSize * r;
        image.U32(at + 0, a.number);
        image.U32(at + 4, a.owner);
        image.U32(at + 8, a.value);
    }
    for (std::size_t r = 0; r < std::size(kOutputRecords); ++r) {
        const Output& o = kOutputRecords[r];
        const std::size_t at = kOutputs + kOutputSize * r;
        image.U32(at + 0, o.id);
        image.U32(at + 4, o.owner);
        image.Text(at + 8, 8, o.code);
        image.Text(at + 16, 32, o.tag);
        image.Text(at + 48, 16, o.unit);
        image.U16(at + 64, o.decimals);
        image.U8(at + 94, o.logged ? 1 : 0);
        image.U8(at + 95, o.transponded ? 1 : 0);
        image.F32(at + 100, o.factor);
        image.F32(at + 104, o.offset);
    }
    for (const Alarm& a : kAlarms) {
        // Alarm fields sit inside their output record's 120 bytes, so this pass must use the same
        // base and stride as the outputs.
        const std::size_t at = kOutputs + kOutputSize * a.output;
        image.U16(at + 68, a.delay);
        image.F32(at + 72, a.lowLow);
        image.F32(at + 76, a.low);
        image.F32(at + 80, a.high);
        image.F32(at + 84, a.highHigh);
        image.F32(at + 88, a.hysteresis);
        // The mode bytes do not follow mode order: 92 holds mode 2, 93 mode 1, 96 mode 64 and 97
        // mode 8.
        image.U8(at + 92, a.mode2 ? 1 : 0);
        image.U8(at + 93, a.mode1 ? 1 : 0);
        image.U8(at + 96, a.mode64 ? 1 : 0);
        image.U8(at + 97, a.mode8 ? 1 : 0);
    }
    // Counts are taken from the lists actually written, so the item count is 6 with a receiver and
    // 5 without.
    image.U32(kSystem + 52, kNextFreeId);
    image.U32(kSystem + 56, static_cast<int>(items.size()));
    image.U32(kSystem + 60, static_cast<int>(std::size(kAttributeRecords)));
    image.U32(kSystem + 64, static_cast<int>(std::size(kOutputRecords)));
    return image.Take();
}

}  // namespace zel::sim
