/*
 * Builds the configuration image of a field station byte by byte. Family1FieldPlanOf picks a
 * model's section offsets and record counts through Plan. Family1FieldImage starts from an image
 * of 0xFF bytes and zeroes each record span before writing its fields, so any byte it never
 * reaches stays 0xFF as a free record. The constant tables of sensors, outputs and analog
 * terminals feed the sensor, output, tag and range sections. Tag and CalcTag turn output positions
 * into the tag numbers that calculations, actuators and alarms point at, and the header's record
 * counts are written last from the same tables.
 */
#include "tests/sim/Family1FieldImage.h"

#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "tests/sim/ImageBytes.h"

namespace zel::sim {

namespace {

// Time codes: quarter seconds below a minute, whole minutes from there.
int TimeCode(double seconds) {
    // The two ranges meet without a gap: 30 s gives 120, 59.75 s gives 239, 60 s gives 240 and 900
    // s gives 15 + 239 = 254. Fractions are cut off, not rounded.
    return seconds < 60 ? static_cast<int>(seconds * 4) : static_cast<int>(seconds / 60 + 239);
}

// Tag numbers 0 to 24 are internal, so the first sensor output is tag 25, and a model has its tag
// count less 25 tag records.
constexpr int kInternalTags = 25;

// One sensor record: its type, a driver byte kept in a table apart from the record, its terminal
// and address, its normal and alarm rates in seconds (turned into time codes when written), and a
// power byte.
struct Sensor {
    int type, driver, terminal, address;
    double normal, alarm;
    int power;
};
constexpr Sensor kSensors[] = {
    {1, 1, 0, 0, 900, 60, 3},   // k0 analog, its terminal in the output record
    {3, 2, 0, 0, 900, 60, 5},   // k1 two analog inputs
    {42, 10, 3, 17, 300, 30, 2},  // k2 Modbus on COM 3
    {43, 11, 4, 0, 900, 60, 1},   // k3 serial text on COM 4
    {5, 20, 1, 0, 900, 60, 7},    // k4 counter on DI 1
};

// One sensor output: the index of its sensor in kSensors, the id or terminal stored beside it, and
// its tag record's fields. Its index in kOutputs is its output position g.
struct Output {
    int sensor, idOrTerminal;
    const char* code;
    const char* tag;
    const char* unit;
    int decimals;
};
constexpr Output kOutputs[] = {
    {0, 2, "AI", "Level", "m", 2},      {1, 5, "AI1", "Flow in", "l/s", 1},
    {1, 6, "AI2", "Flow out", "l/s", 1}, {2, 1, "MB1", "Pressure", "bar", 3},
    {2, 2, "MB2", "Temperature", "C", 1}, {2, 3, "MB3", "Conductivity", "mS", 2},
    {2, 4, "MB4", "Oxygen", "mg/l", 2},   {3, 1, "SER", "Wind", "m/s", 1},
    {4, 1, "CNT", "Rain", "mm", 1},
};
constexpr int kSensorOutputs = static_cast<int>(std::size(kOutputs));

// Analog terminals: mode, the output (and input) on it, the range; k0's keeps an initial value
// with auto-calibration.
struct Analog {
    int terminal, mode, output;
    float min, max, initial;
    bool autoCalibration;
};
constexpr Analog kAnalogs[] = {
    {2, 2, 1, -10.0F, 30.0F, 2.5F, true},
    {5, 1, 1, 0.0F, 2.5F, 0.0F, false},
    {6, 3, 2, -1.0F, 1.0F, 0.0F, false},
};

// Tag numbers of the outputs: sensor outputs from 25, calculation outputs after them.
constexpr int Tag(int sensorOutput) { return kInternalTags + sensorOutput; }
// Calculation outputs follow the nine sensor outputs, so CalcTag(0) is 34 and CalcTag(1) is 35.
constexpr int CalcTag(int calcOutput) { return kInternalTags + kSensorOutputs + calcOutput; }

// Fills a plan from 21 offsets taken in the order of the fields array below, the last being the
// image size. Counts not passed here keep Family1FieldPlan's defaults.
Family1FieldPlan Plan(bool bigEndian, bool extension, bool longAccessPoint,
                      std::initializer_list<std::size_t> offsets, int tagCount, int outputs,
                      int calcs, int actuatorInputs) {
    Family1FieldPlan p;
    p.bigEndian = bigEndian;
    p.extension = extension;
    p.longAccessPoint = longAccessPoint;
    std::size_t* fields[] = {&p.hardware,     &p.extensionBlock, &p.commset,       &p.accessPoint,
                             &p.links,        &p.sensors,        &p.sensorOutputs, &p.calcInputs,
                             &p.calcOutputs,  &p.calcs,          &p.parameters,    &p.internalTags,
                             &p.actuatorInputs, &p.alarms,       &p.actuators,     &p.analogRanges,
                             &p.analogScales, &p.tags,           &p.sensorDrivers, &p.analogInputs,
                             &p.size};
    // A list of another length would shift offsets into the wrong sections, so it throws instead.
    if (offsets.size() != std::size(fields)) throw std::logic_error("plan of the wrong length");
    std::size_t i = 0;
    for (const std::size_t offset : offsets) *fields[i++] = offset;
    // tagCount includes the internal tags: 254 gives 229 tag records, and 55 gives 30.
    p.tagRecords = tagCount - kInternalTags;
    p.outputCount = outputs;
    p.calcCount = calcs;
    p.actuatorInputCount = actuatorInputs;
    return p;
}

}  // namespace

Family1FieldPlan Family1FieldPlanOf(const std::string& model) {
    // ZEL93III shares its counts with ZEL93II. It differs in byte order and in having the COM 8 to
    // 11 block, and its sections lie 8 bytes later from commset on.
    if (model == "ZEL93III")
        return Plan(false, true, true,
                    {94, 130, 138, 449, 557, 802, 982, 1490, 1610, 1730, 1830, 2030, 2080, 3604,
                     4294, 4419, 4536, 4576, 10988, 11008, 11026},
                    254, 254, 20, 508);
    if (model == "ZEL93II")
        return Plan(true, false, true,
                    {94, 130, 130, 441, 549, 794, 974, 1482, 1602, 1722, 1822, 2022, 2072, 3596,
                     4286, 4411, 4528, 4568, 10980, 11000, 11018},
                    254, 254, 20, 508);
    // Big-endian with short access-point texts and much smaller sections: 55 tags, 60 outputs, 10
    // calculations and 60 actuator inputs.
    if (model == "ZEL520")
        return Plan(true, false, false,
                    {94, 130, 130, 441, 486, 731, 911, 1031, 1151, 1271, 1321, 1521, 1571, 1751,
                     2441, 2566, 2683, 2723, 3563, 3583, 3601},
                    55, 60, 10, 60);
    throw std::logic_error("no family 1 model " + model);
}

Family1FieldSpots Family1FieldSpotsOf(const std::string& model) {
    // Terminal t sits at hardware + 18 + 2t, so COM 6 lies 30 bytes past the hardware offset, the
    // same spot the terminal lambda writes for t = 6.
    return {Family1FieldPlanOf(model).hardware + 18 + 2 * 6};
}

std::vector<std::uint8_t> Family1FieldImage(const std::string& model) {
    const Family1FieldPlan p = Family1FieldPlanOf(model);
    // Every byte starts as 0xFF. Each section zeroes its span first, so padding inside a written
    // record reads 0 while unwritten records stay 0xFF.
    ImageBytes image(p.size, 0xFF, p.bigEndian);

    // Header.
    image.Zero(0, 94);
    image.Text(0, 20, "Upper Weir");
    image.Text(20, 15, "UW-7");
    image.Text(35, 35, "River gauge");
    // Written to bytes 70 to 74 in the order year, month, day, hour, minute.
    const int deployment[] = {24, 6, 15, 12, 30};  // 15 June 2024, 12:30
    for (std::size_t i = 0; i < std::size(deployment); ++i) image.U8(70 + i, deployment[i]);
    image.U8(75, 2);  // UTC+2
    // The two log rates as time codes: 900 s becomes 254 and 60 s becomes 240.
    image.U16(76, TimeCode(900));
    image.U16(78, TimeCode(60));

    // Hardware: settings, serial terminals, modem type, option board.
    const std::size_t h = p.hardware;
    image.Zero(h, 36);
    image.U8(h + 0, 1);   // operating mode
    image.U8(h + 1, 2);   // SD card
    image.U8(h + 2, 3);   // digital output 1: type, polarity, pulse 2.5 s
    image.U8(h + 3, 1);
    image.U16(h + 4, 10);
    image.U8(h + 6, 1);  // digital output 2: pulse 1.5 s
    image.U8(h + 7, 0);
    image.U16(h + 8, 6);
    const int switches[] = {0, 8, 40, 240, 241, 2, 255};  // 0 s to 960 s
    for (std::size_t i = 0; i < std::size(switches); ++i) image.U8(h + 10 + i, switches[i]);
    image.U8(h + 17, 5);  // data send delay 10 s
    // Serial terminals as the device keeps them: RS-485 at 9600 unless something uses one;
    // COM 6 was left at RS-232 38400 by an earlier configuration.
    const auto terminal = [&](int t, int mode, int baud) {
        // Terminals 0 to 7 live in the hardware section; terminals 8 to 11 live in the extension
        // block, two bytes each, so COM 11 lands at extensionBlock + 6.
        const std::size_t at = t < 8 ? h + 18 + 2 * static_cast<std::size_t>(t)
                                     : p.extensionBlock + 2 * static_cast<std::size_t>(t - 8);
        image.U8(at, mode);
        image.U8(at + 1, baud);
    };
    const int ports = p.extension ? 12 : 8;
    if (p.extension) image.Zero(p.extensionBlock, 8);
    // Every terminal first gets mode 2 and baud code 5. The calls after this loop overwrite the
    // terminals in use, so the loop has to come first.
    for (int t = 0; t < ports; ++t) terminal(t, 2, 5);
    terminal(3, 2, 6);  // k2 Modbus, RS-485 19200
    terminal(4, 1, 4);  // k3 serial text, RS-232 4800
    terminal(6, 1, 7);
    // The data output takes the model's last terminal: 11 with the extension block, else 7.
    terminal(p.extension ? 11 : 7, 1, 8);  // a0 data output, RS-232 57600
    image.U8(h + 34, 2);  // modem type
    image.U8(h + 35, 1);  // option board

    // Bridge, e-mail, access point, links.
    const std::size_t c = p.commset;
    image.Zero(c, 311);
    image.Text(c + 0, 16, "10.1.2.3");
    image.Text(c + 16, 16, "BR-0042");
    image.U8(c + 38, 1);
    image.Text(c + 39, 40, "smtp.example.org");
    image.Text(c + 79, 18, "station");
    image.Text(c + 97, 18, "mail-pass");
    image.Text(c + 115, 6, "587");
    image.Text(c + 121, 46, "Upper Weir station");
    image.Text(c + 167, 46, "weir@example.org");
    image.Text(c + 213, 46, "office@example.org");
    image.Text(c + 259, 30, "Weir data");
    image.Text(c + 289, 22, "example.org");
    // The short form has 15 bytes, so the model without the long form gets an 11-character name
    // instead of the 20-character one.
    const std::size_t apWidth = p.longAccessPoint ? 36 : 15;
    image.Zero(p.accessPoint, 3 * apWidth);
    image.Text(p.accessPoint, apWidth, p.longAccessPoint ? "internet.example.org" : "internet.ex");
    image.Text(p.accessPoint + apWidth, apWidth, "gprs");
    image.Text(p.accessPoint + 2 * apWidth, apWidth, "gprs-pass");
    const std::size_t l = p.links;
    image.Zero(l, 245);
    image.Text(l + 0, 16, "10.0.0.1");
    image.Text(l + 16, 16, "10.0.0.2");
    image.Text(l + 32, 16, "0612345");
    image.Text(l + 48, 16, "0613456");
    image.Text(l + 64, 16, "0614567");
    image.Text(l + 80, 40, "data.example.org");
    image.Text(l + 120, 6, "4001");
    image.Text(l + 126, 40, "udp.example.org");
    image.Text(l + 166, 6, "4002");
    image.Text(l + 172, 16, "0615678");
    image.Text(l + 188, 18, "dial");
    image.Text(l + 206, 18, "dial-pass");
    image.U8(l + 224, 1);
    image.Text(l + 225, 10, "svc");
    image.Text(l + 235, 10, "svc-pw");

    // Sensors, their driver bytes, outputs and tags.
    for (std::size_t k = 0; k < std::size(kSensors); ++k) {
        const Sensor& s = kSensors[k];
        // Sensor records are 9 bytes long. Byte 3 is not written and stays 0 from the Zero call.
        const std::size_t at = p.sensors + 9 * k;
        image.Zero(at, 9);
        image.U8(at + 0, s.type);
        image.U8(at + 1, s.terminal);
        image.U8(at + 2, s.address);
        image.U16(at + 4, TimeCode(s.normal));
        image.U16(at + 6, TimeCode(s.alarm));
        image.U8(at + 8, s.power);
        image.U8(p.sensorDrivers + k, s.driver);
    }
    const auto tagRecord = [&](int n, const char* code, const char* tag, const char* unit,
                               int decimals) {
        // Tag records are 28 bytes each and are indexed by output position: record n belongs to
        // tag 25 + n.
        const std::size_t at = p.tags + 28 * static_cast<std::size_t>(n);
        image.Zero(at, 28);
        image.Text(at + 0, 5, code);
        image.Text(at + 5, 16, tag);
        image.Text(at + 21, 6, unit);
        image.U8(at + 27, decimals);
    };
    for (int g = 0; g < kSensorOutputs; ++g) {
        const Output& o = kOutputs[g];
        image.U8(p.sensorOutputs + 2 * static_cast<std::size_t>(g), o.sensor);
        image.U8(p.sensorOutputs + 2 * static_cast<std::size_t>(g) + 1, o.idOrTerminal);
        tagRecord(g, o.code, o.tag, o.unit, o.decimals);
    }
    // Zeroes the 13-byte range records of all analog inputs, so terminals with no entry in
    // kAnalogs read zero rather than free.
    image.Zero(p.analogRanges, 13 * static_cast<std::size_t>(p.analogInputCount));
    for (const Analog& a : kAnalogs) {
        const auto t = static_cast<std::size_t>(a.terminal);
        image.U8(p.analogInputs + 2 * t, a.mode);
        image.U8(p.analogInputs + 2 * t + 1, a.output);
        const std::size_t at = p.analogRanges + 13 * t;
        // The step per count over 4096 counts: k0's -10 to 30 gives 40 / 4096 = 0.009765625.
        image.F32(at + 0, (a.max - a.min) / 4096.0F);
        image.F32(at + 4, a.min);
        // The initial value is stored only with auto-calibration on; otherwise the field is 0.
        image.F32(at + 8, a.autoCalibration ? a.initial : 0.0F);
        image.U8(at + 12, a.autoCalibration ? 1 : 0);
    }

    // Calculations: c0 averages k0's value (an average has no alarm rate of its own: it keeps
    // its normal one), c1 takes k1's second value from its first.
    const std::size_t calcs = 2;
    // Each calculation record is 5 bytes: driver k + 1, then the normal and alarm time codes (254
    // and 254 for c0, 254 and 240 for c1). Its output pair names the calculation and 1.
    for (std::size_t k = 0; k < calcs; ++k) {
        const std::size_t at = p.calcs + 5 * k;
        image.Zero(at, 5);
        image.U8(at, static_cast<int>(k) + 1);
        image.U16(at + 1, TimeCode(900));
        image.U16(at + 3, TimeCode(k == 0 ? 900 : 60));
        image.U8(p.calcOutputs + 2 * k, static_cast<int>(k));
        image.U8(p.calcOutputs + 2 * k + 1, 1);
    }
    // These tag records take positions 9 and 10, the ones CalcTag numbers as tags 34 and 35.
    tagRecord(kSensorOutputs + 0, "AVG", "Level average", "m", 2);
    tagRecord(kSensorOutputs + 1, "DIF", "Flow balance", "l/s", 2);
    // Pairs of calculation index and input tag: c0 reads tag 25, and c1 reads tags 26 and 27.
    const int calcInputs[][2] = {{0, Tag(0)}, {1, Tag(1)}, {1, Tag(2)}};
    for (std::size_t n = 0; n < std::size(calcInputs); ++n) {
        image.U8(p.calcInputs + 2 * n, calcInputs[n][0]);
        image.U8(p.calcInputs + 2 * n + 1, calcInputs[n][1]);
    }

    // Driver parameters: k2's first register and register count, c0's samples.
    const int parameters[][3] = {{1, 2, 1000}, {1, 2, 4}, {2, 0, 8}};
    for (std::size_t n = 0; n < std::size(parameters); ++n) {
        const std::size_t at = p.parameters + 4 * n;
        image.U8(at, parameters[n][0]);
        image.U8(at + 1, parameters[n][1]);
        image.U16(at + 2, parameters[n][2]);
    }
    image.Zero(p.internalTags, 2 * kInternalTags);

    // Actuators: a0 sends four values, a1 puts k1's first value out on AO 3 (4 to 20).
    for (std::size_t a = 0; a < 2; ++a) {
        const std::size_t at = p.actuators + 5 * a;
        image.Zero(at, 5);
        image.U8(at, static_cast<int>(a) + 1);
        image.U16(at + 1, TimeCode(900));
        image.U16(at + 3, TimeCode(60));
    }
    // Each 3-byte input names a tag, then the actuator index, then a third byte. For a0 that byte
    // is a character code, or 0 for none; for a1 it is terminal 3.
    const int actuatorInputs[][3] = {
        {Tag(0), 0, 'L'}, {Tag(3), 0, 'M'}, {Tag(4), 0, 0}, {CalcTag(1), 0, 'Q'}, {Tag(1), 1, 3}};
    for (std::size_t b = 0; b < std::size(actuatorInputs); ++b) {
        for (std::size_t i = 0; i < 3; ++i)
            image.U8(p.actuatorInputs + 3 * b + i, actuatorInputs[b][i]);
    }
    image.Zero(p.analogScales, 8 * static_cast<std::size_t>(p.analogOutputCount));
    // Analog output 3's 8-byte scale record holds 4096 / 16 = 256 and -4.0. The other outputs'
    // records stay zero.
    image.F32(p.analogScales + 8 * 3, 4096.0F / 16.0F);
    image.F32(p.analogScales + 8 * 3 + 4, -4.0F);

    // Alarms: record 0 free, then one on k0's level and one on c0's average.
    image.Zero(p.alarms, 23);
    // Record 0 is zeroed and then marked free by its first byte, so the alarms in use start at
    // record 1.
    image.U8(p.alarms, 0xFF);
    struct Alarm {
        int tag, delay;
        float lowLow, low, high, highHigh, hysteresis;
        int modes;
    };
    const Alarm alarms[] = {{Tag(0), 5, 0.5F, 1.0F, 18.0F, 19.5F, 0.25F, 0x11},
                            {CalcTag(0), 0, -2.0F, -1.0F, 1.0F, 2.0F, 0.5F, 0x02}};
    for (std::size_t q = 0; q < std::size(alarms); ++q) {
        const Alarm& a = alarms[q];
        const std::size_t at = p.alarms + 23 * (q + 1);
        image.Zero(at, 23);
        image.U8(at, a.tag);
        image.U8(at + 1, a.delay);
        image.F32(at + 2, a.lowLow);
        image.F32(at + 6, a.low);
        image.F32(at + 10, a.high);
        image.F32(at + 14, a.highHigh);
        image.F32(at + 18, a.hysteresis);
        image.U8(at + 22, a.modes);
    }

    // The records in use.
    image.U8(80, static_cast<int>(std::size(kSensors)));
    image.U8(81, kSensorOutputs);
    image.U8(82, static_cast<int>(std::size(calcInputs)));
    image.U8(83, static_cast<int>(calcs));
    image.U8(84, static_cast<int>(calcs));
    image.U16(86, static_cast<int>(std::size(actuatorInputs)));
    image.U8(88, static_cast<int>(std::size(alarms)) + 1);
    image.U8(89, 2);
    image.U8(90, static_cast<int>(std::size(parameters)));
    image.U8(91, 2);
    image.U8(92, 1);
    image.U8(93, 0);
    return image.Take();
}

}  // namespace zel::sim
