// The item tables of the family 1 image, field by field: positions and renumbering, the
// analog mapping and ranges, tag numbers, alarms, driver parameters and the analog outputs.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "exchange/ImageFields.h"
#include "exchange/Zel935xxItemSections.h"
#include "exchange/Zel935xxSystemSections.h"
#include "exchange/Zel935xxTags.h"
#include "tests/exchange/Family1World.h"

namespace zel::test {
namespace {

using Image = std::vector<std::uint8_t>;

// An encoded image together with the layout it was written by, so that the byte checks and the
// readers use the same offsets.
struct Coded {
    TZel935xxImageLayout layout;
    Image image;
};

class ItemSections : public ::testing::Test {
protected:
    // Exact match on DeviceType. Throwing lets gtest report the test as failed when the world has
    // no mask for the type.
    const TZelDeviceMask& Mask(const std::string& type) {
        for (const TZelDeviceMask& mask : world.program.DeviceMaskItems())
            if (mask.DeviceType == type) return mask;
        throw std::runtime_error("no mask");
    }

    // The item tables of `doc` as the writer lays them out after the fixed sections.
    Coded Encode(TZelConfigXml& doc, const std::string& type) {
        Coded coded{ChooseLayout935xx(type, 1, 4).Layout, Image(16384, 0xFF)};
        // The first 94 bytes, where HardwareOffset begins in every model, hold the header counts
        // checked below (bytes 80 to 93). They start at 0 rather than 0xFF.
        std::fill(coded.image.begin(), coded.image.begin() + 94, 0);
        const ItemContext935xx context{coded.layout, Mask(type)};
        EXPECT_EQ(Check935xx(doc, context), "");
        // One state runs through the sensor, calculation and actuator writers in this order; the
        // alarm writer takes none.
        ItemWriteState935xx state;
        EXPECT_TRUE(WriteSensors935xx(doc, coded.image, context, state));
        EXPECT_TRUE(WriteCalculations935xx(doc, coded.image, context, state));
        EXPECT_TRUE(WriteActuators935xx(doc, coded.image, context, state));
        EXPECT_TRUE(WriteAlarms935xx(doc, coded.image, context));
        return coded;
    }

    // Reads into a fresh document, so nothing decoded can come from the source document.
    std::unique_ptr<TZelConfigXml> Decode(const Coded& coded, const std::string& type) {
        auto doc = std::make_unique<TZelConfigXml>();
        const ItemContext935xx context{coded.layout, Mask(type)};
        // The readers see only ImageSize bytes, as after a device read, so a read past the last
        // table falls outside the span rather than into the larger buffer.
        const auto image = std::span<const std::uint8_t>(coded.image).first(coded.layout.ImageSize);
        ReadSensors935xx(*doc, image, context);
        ReadCalculations935xx(*doc, image, context);
        ReadActuators935xx(*doc, image, context);
        ReadAlarms935xx(*doc, image, context);
        ReadDriverParameters935xx(*doc, image, context);
        return doc;
    }

    // at() throws on an offset past the buffer instead of reading outside it.
    static std::uint8_t At(const Coded& c, std::size_t offset) { return c.image.at(offset); }
    static float Float(const Coded& c, std::size_t offset) {
        // Uses the model's byte order and dereferences the optional without a check, so the float
        // must lie inside the image.
        return *ReadF32(c.image, offset, ImageByteOrder(c.layout.BigEndian));
    }

    Family1World world;
};

// Steps n times along Next from head with no null check: the list must have more than n nodes.
template <class T>
T& Nth(TZelXmlNode* head, int n) {
    for (int i = 0; i < n; ++i) head = head->Next.get();
    return *static_cast<T*>(head);
}

TEST_F(ItemSections, SensorsTakeTheirPositionsAndReferencesFollow) {
    FillRichConfiguration(world.doc);
    const Coded c = Encode(world.doc, "ZEL93III");
    const auto& L = c.layout;
    // Header bytes 80 and 81 are counts; the rich configuration gives 2 and 5.
    EXPECT_EQ(At(c, 80), 2);
    EXPECT_EQ(At(c, 81), 5);
    // The driver table holds one byte per sensor position. It gets the drivers 10 and 20 in the
    // order of the positions, whatever the sensors' ids.
    EXPECT_EQ(At(c, L.SensorDriverTableOffset), 10);
    EXPECT_EQ(At(c, L.SensorDriverTableOffset + 1), 20);
    EXPECT_EQ(At(c, L.SensorDriverTableOffset + 2), 0xFF);  // unused stays free
    EXPECT_EQ(At(c, L.SensorTableOffset), 3);               // the driver's sensor type
    EXPECT_EQ(At(c, L.SensorTableOffset + 8), 7);           // no POWER parameter
    // Sensor records are 9 bytes, so the second sensor's record starts at +9.
    EXPECT_EQ(At(c, L.SensorTableOffset + 9 + 1), 2);       // serial terminal
    EXPECT_EQ(At(c, L.SensorTableOffset + 9 + 2), 17);      // bus address
    EXPECT_EQ(At(c, L.SensorTableOffset + 9 + 8), 5);       // POWER
    // Output records of the second sensor carry its position 1.
    EXPECT_EQ(At(c, L.SensorOutputTableOffset + 2 * 2), 1);
    EXPECT_EQ(At(c, L.SensorOutputTableOffset + 2 * 2 + 1), 1);

    auto back = Decode(c, "ZEL93III");
    ASSERT_NE(back->Sensors, nullptr);
    const TZelSensor& first = *back->Sensors->First();
    const TZelSensor& second = Nth<TZelSensor>(back->Sensors->Child.get(), 1);
    // The decoded ids are the positions 0 and 1, not the document's own ids.
    EXPECT_EQ(first.Id, "0");
    EXPECT_EQ(second.Id, "1");
    EXPECT_EQ(second.Driver, "20");
    EXPECT_EQ(second.NormalInterval, 120);
    EXPECT_EQ(second.AlarmInterval, 30);
    const TZelSensorInput& bus = *second.Inputs->First();
    EXPECT_EQ(bus.Terminal, "2");
    EXPECT_EQ(bus.Address, "17");
    EXPECT_EQ(bus.TerminalMode, "2");
    EXPECT_EQ(bus.BaudRate, "6");
    EXPECT_EQ(bus.TerminalType, "COMPORT");
    // The second output of the second sensor, reached through Nth.
    const TZelInternalOutput& temp = Nth<TZelInternalOutput>(second.Outputs->Child.get(), 1);
    EXPECT_EQ(temp.Name, "Water temp");
    EXPECT_EQ(temp.Code, "WT");
    EXPECT_EQ(temp.Unit, "degC");
    EXPECT_EQ(temp.Decimals, 1);
    // "sensor.7.2" became "sensor.1.2".
    EXPECT_EQ(back->Calculations->First()->Inputs->First()->Input, "sensor.1.2");
    EXPECT_EQ(Nth<TZelInternalInput>(back->Calculations->First()->Inputs->Child.get(), 1).Input,
              "sensor.0.1");
}

// ZEL520 analog input on terminal 5 with range -10 to 30. Entry 5 of the analog input table (2
// bytes each) is at +10 and +11. Entry 5 of the range table (13 bytes each) is at 13 × 5.
TEST_F(ItemSections, AnalogOutputOnItsTerminalWithRangeAndCalibration) {
    TZelSensor* s = AddSensor(world.doc, "0", "10");
    AddOutput(*s, "2", "Level");
    TZelSensorInput* in = AddSensorInput(*s, "2", "AIN1", "5", "2");
    in->MinRange = -10;
    in->MaxRange = 30;
    in->AutoCalibration = true;
    in->InitialValue = 1.25F;
    const Coded c = Encode(world.doc, "ZEL520");
    const auto& L = c.layout;
    EXPECT_EQ(At(c, L.SensorOutputTableOffset), 0);
    // The output record holds the sensor's position (0) and the analog terminal (5).
    EXPECT_EQ(At(c, L.SensorOutputTableOffset + 1), 5);
    EXPECT_EQ(At(c, L.AnalogInputTableOffset + 10), 2);  // entry 5: mode
    EXPECT_EQ(At(c, L.AnalogInputTableOffset + 11), 2);  // entry 5: output id
    EXPECT_EQ(At(c, L.AnalogInputTableOffset), 0xFF);    // entry 0 unused
    const std::size_t range = L.AnalogInputRangeTableOffset + 13 * 5;
    // The factor is span over 4096: (30 − (−10)) / 4096 = 40/4096. The offset that follows is the
    // minimum, −10.
    EXPECT_EQ(Float(c, range), 40.0F / 4096);
    EXPECT_EQ(Float(c, range + 4), -10.0F);
    EXPECT_EQ(Float(c, range + 8), 1.25F);
    // The range record's last byte holds the auto calibration flag.
    EXPECT_EQ(At(c, range + 12), 1);
    EXPECT_EQ(At(c, L.SensorTableOffset + 1), 0);  // analog sensors store no terminal

    auto back = Decode(c, "ZEL520");
    const TZelSensor& sensor = *back->Sensors->First();
    EXPECT_EQ(sensor.Outputs->First()->Id, "2");
    const TZelSensorInput& input = *sensor.Inputs->First();
    EXPECT_EQ(input.Id, "2");
    EXPECT_EQ(input.Terminal, "5");
    EXPECT_EQ(input.TerminalMode, "2");
    EXPECT_EQ(input.TerminalType, "AIN1");
    EXPECT_EQ(input.MinRange, -10);
    EXPECT_EQ(input.MaxRange, 30);
    EXPECT_TRUE(input.AutoCalibration);
    EXPECT_EQ(input.InitialValue, 1.25F);
}

// A terminal byte above 15 is read with mode 4: 0x13 comes back as terminal 3, mode 4.
TEST_F(ItemSections, OutputRecordAbove15MeansModeFour) {
    TZelSensor* s = AddSensor(world.doc, "0", "10");
    AddOutput(*s, "1");
    AddSensorInput(*s, "1", "AIN1", "3", "1");
    Coded c = Encode(world.doc, "ZEL93II");
    // 0x13 replaces the terminal byte of output record 0.
    c.image[c.layout.SensorOutputTableOffset + 1] = 0x13;
    auto back = Decode(c, "ZEL93II");
    const TZelSensorInput& input = *back->Sensors->First()->Inputs->First();
    EXPECT_EQ(input.Terminal, "3");
    EXPECT_EQ(input.TerminalMode, "4");
}

// An analog sensor's output record that names a terminal outside the model or an id without an
// analog input of the driver is dropped, with every reference to it; the others stay.
TEST_F(ItemSections, AnalogOutputsWithoutTheirInputAreDropped) {
    TZelSensor* s = AddSensor(world.doc, "0", "10");
    AddOutput(*s, "1");
    AddOutput(*s, "2");
    AddSensorInput(*s, "1", "AIN1", "3");
    AddSensorInput(*s, "2", "AIN1", "4");
    TZelCalculation* calculation = AddCalculation(world.doc, "0");
    AddInput(*calculation, "1", "sensor.0.1");
    AddInput(*calculation, "2", "sensor.0.2");
    AddOutput(*calculation, "1");
    AddAlarm(world.doc, "0", "sensor.0.1");
    const Coded valid = Encode(world.doc, "ZEL93II");
    struct Case {
        const char* name;
        std::size_t offset;  // in the analog tables
        std::uint8_t value;
    };
    const auto& L = valid.layout;
    // The first case gives terminal 3's entry output id 9, which matches none of the driver's
    // inputs. The second sets output record 0's terminal to 14, while ZEL93II has 9 analog inputs.
    const Case cases[] = {
        {"id without a driver input", L.AnalogInputTableOffset + 2 * 3 + 1, 9},
        {"terminal outside the model", L.SensorOutputTableOffset + 1, 0x0E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy of the valid image.
        Coded damaged = valid;
        damaged.image[c.offset] = c.value;
        auto back = Decode(damaged, "ZEL93II");
        const TZelSensor& sensor = *back->Sensors->First();
        ASSERT_NE(sensor.Outputs->First(), nullptr);
        // Output 1 and input 1 are gone; output 2 and input 2 keep their ids.
        EXPECT_EQ(sensor.Outputs->First()->Id, "2");
        EXPECT_EQ(sensor.Outputs->First()->Next, nullptr);
        EXPECT_EQ(sensor.Inputs->First()->Id, "2");
        EXPECT_EQ(sensor.Inputs->First()->Next, nullptr);
        const TZelCalculation& calculationBack = *back->Calculations->First();
        // The calculation's input on sensor.0.1 is dropped, and the other keeps "sensor.0.2".
        EXPECT_EQ(calculationBack.Inputs->First()->Input, "sensor.0.2");
        EXPECT_EQ(calculationBack.Inputs->First()->Next, nullptr);
        // The only alarm referred to the dropped output, so the alarm list is null rather than
        // empty.
        EXPECT_EQ(back->Alarms, nullptr);
    }
}

// The scaling record of an analog output both ways: the device never gets a factor of 0, an
// infinite one or no number, and a factor whose range is no float reads as one of 0.
TEST(AnalogOutputScale, WrittenOnlyWhenTheDeviceCanUseIt) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    struct Case {
        float min, max;
        bool written;
        float factor, offset, widened;
    };
    // Fields are min, max, written, factor, offset and widened max. For 4 to 20: factor 4096 / (20
    // − 4) = 256, offset −4, max 20.
    const Case cases[] = {
        {4, 20, true, 256, -4, 20},
        {5, 5, true, 4096, -5, 6},       // equal ends widened
        {20, 4, true, -256, -20, 4},     // a falling range is a range
        {3e38F, 3e38F, false, 0, 0, 0},  // widening by 1 changes nothing: span 0
        {-big, big, true, static_cast<float>(4096.0 / (2.0 * big)), big, big},
        {0, inf, false, 0, 0, 0},  // factor 0
        {nan, 1, false, 0, 0, 0},
        {0, nan, false, 0, 0, 0},
        {-inf, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + "..." + std::to_string(c.max));
        // Gives no value when the factor would be 0, infinite or NaN. Equal ends are first widened
        // by 1, so 5 to 5 becomes 5 to 6 with factor 4096.
        const auto scale = tags935xx::AnalogOutputScaleOf(c.min, c.max);
        ASSERT_EQ(scale.has_value(), c.written);
        if (!scale) continue;
        EXPECT_EQ(scale->Factor, c.factor);
        EXPECT_EQ(scale->Offset, c.offset);
        EXPECT_EQ(scale->MaxRange, c.widened);
    }

    struct Back {
        double factor, offset;
        float min, max;
    };
    // Reading inverts the scale: min = −offset, max = min + 4096/factor. {256, −4} gives 4 and 4 +
    // 16 = 20, and {−256, −20} gives 20 and 4.
    const Back backs[] = {
        {256, -4, 4, 20},
        {0, -5, 5, 6},
        {std::numeric_limits<float>::denorm_min(), -5, 5, 6},  // range beyond float
        {1e-36, 0, 0, 1},
        {nan, -5, 5, 6},
        {inf, -5, 5, 5},  // a span of 0: widened when written
        {-256, -20, 20, 4},
    };
    // A factor of 0, a NaN, or one whose span 4096/factor exceeds float (denorm_min, or 1e-36
    // giving 4.096e39) reads as a span of 1. An infinite factor gives a span of 0: 5 to 5.
    for (const Back& b : backs) {
        SCOPED_TRACE(std::to_string(b.factor));
        float min = 0;
        float max = 0;
        tags935xx::AnalogOutputRangeOf(b.factor, b.offset, min, max);
        EXPECT_EQ(min, b.min);
        EXPECT_EQ(max, b.max);
    }
}

// Tag numbers start after the model's 25 internal tags. sensor.4.1 is 25, sensor.4.3 is 27, and
// calculation output 2 is 25 + 3 + 1 = 29.
TEST_F(ItemSections, TagNumbersAfterTheInternalTags) {
    TZelSensor* s = AddSensor(world.doc, "4", "20");
    AddSensorInput(*s, "1", "COMPORT", "1");
    AddOutput(*s, "1");
    AddOutput(*s, "2");
    AddOutput(*s, "3");
    TZelCalculation* calc = AddCalculation(world.doc, "2");
    AddOutput(*calc, "1");
    AddOutput(*calc, "2");
    AddInput(*calc, "1", "sensor.4.1");
    AddInput(*calc, "2", "sensor.4.3");
    AddAlarm(world.doc, "0", "calculation.2.2");
    AddAlarm(world.doc, "1", "sensor.4.2");
    const Coded c = Encode(world.doc, "ZEL93III");
    const auto& L = c.layout;
    // Calculation input records are 2 bytes with the tag number in the second.
    EXPECT_EQ(At(c, L.CalculationInputTableOffset + 1), 25);
    EXPECT_EQ(At(c, L.CalculationInputTableOffset + 3), 27);
    EXPECT_EQ(At(c, L.AlarmTableOffset), 29);  // 25 + 3 sensor outputs + second calc output
    // Alarm records are 23 bytes with the tag first: the second alarm, on sensor.4.2, gets 26.
    EXPECT_EQ(At(c, L.AlarmTableOffset + 23), 26);
    // The calculation outputs' tag records follow the sensor outputs'.
    auto back = Decode(c, "ZEL93III");
    // After decoding, the calculation and sensor ids are their positions, 0.
    EXPECT_EQ(back->Alarms->First()->Inputs->First()->Input, "calculation.0.2");
    EXPECT_EQ(Nth<TZelAlarm>(back->Alarms->Child.get(), 1).Inputs->First()->Input, "sensor.0.2");
    EXPECT_EQ(back->Alarms->First()->Driver, "1");
}

// Output ids match without case, "aBC" finding "Abc", but the item id "s" does not match "S". The
// second alarm therefore fails Check935xx and must be removed before Encode.
TEST_F(ItemSections, ReferencesFindOutputsIgnoringCase) {
    TZelSensor* s = AddSensor(world.doc, "S", "20");
    AddSensorInput(*s, "1", "COMPORT", "1");
    AddOutput(*s, "Abc");
    AddOutput(*s, "7");
    AddAlarm(world.doc, "0", "sensor.S.aBC");
    AddAlarm(world.doc, "1", "sensor.s.7");  // item ids compare exactly: no output
    const TZel935xxImageLayout L = ChooseLayout935xx("ZEL93II", 1, 4).Layout;
    const ItemContext935xx context{L, Mask("ZEL93II")};
    EXPECT_NE(Check935xx(world.doc, context), "");
    world.doc.Alarms->First()->Next.reset();
    const Coded c = Encode(world.doc, "ZEL93II");
    // The remaining alarm resolves to sensor.S's first output, tag 25.
    EXPECT_EQ(At(c, c.layout.AlarmTableOffset), 25);
}

TEST_F(ItemSections, AlarmRecordZeroBelongsToAlarmZero) {
    TZelSensor* s = AddSensor(world.doc, "0", "20");
    AddSensorInput(*s, "1", "COMPORT", "1");
    AddOutput(*s, "1");
    for (const char* id : {"0", "1", "2"}) AddAlarm(world.doc, id, "sensor.0.1");
    Coded c = Encode(world.doc, "ZEL520");
    // Byte 88 is the alarm count.
    EXPECT_EQ(At(c, 88), 3);
    EXPECT_EQ(At(c, c.layout.AlarmTableOffset), 25);
    EXPECT_EQ(Decode(c, "ZEL520")->Alarms->First()->Id, "0");

    world.doc.Alarms.reset();
    // Alarms 5 and 6 are renumbered to 1 and 2, and record 0 is written free: tag 0xFF with 0
    // after it. The count is still 3, one past the highest record.
    AddAlarm(world.doc, "5", "sensor.0.1");
    AddAlarm(world.doc, "6", "sensor.0.1");
    c = Encode(world.doc, "ZEL520");
    const auto& L = c.layout;
    EXPECT_EQ(At(c, 88), 3);
    EXPECT_EQ(At(c, L.AlarmTableOffset), 0xFF);
    EXPECT_EQ(At(c, L.AlarmTableOffset + 1), 0);
    EXPECT_EQ(At(c, L.AlarmTableOffset + 23), 25);
    EXPECT_EQ(At(c, L.AlarmTableOffset + 23 + 1), 30);  // delay
    EXPECT_EQ(At(c, L.AlarmTableOffset + 23 + 22), 5);  // modes
    EXPECT_EQ(Float(c, L.AlarmTableOffset + 23 + 14), 2.5F);
    auto back = Decode(c, "ZEL520");
    ASSERT_NE(back->Alarms, nullptr);
    // The decoder skips the free record 0, so the alarms come back with ids "1" and "2".
    EXPECT_EQ(back->Alarms->First()->Id, "1");
    EXPECT_EQ(Nth<TZelAlarm>(back->Alarms->Child.get(), 1).Id, "2");
    EXPECT_EQ(back->Alarms->First()->Hysteresis, 0.25F);
}

TEST_F(ItemSections, DriverParametersNumberedWithGapSignedAndCounted) {
    TZelSensor* s = AddSensor(world.doc, "0", "20");
    AddSensorInput(*s, "1", "COMPORT", "1");
    AddParameter(s->Parameters, "POWER", "3");
    AddParameter(s->Parameters, "1", "-5");
    AddParameter(s->Parameters, "2", "40000");
    TZelCalculation* calc = AddCalculation(world.doc, "0");
    for (const char* id : {"1", "2", "4"}) AddParameter(calc->Parameters, id, id);
    TZelActuator* a = AddActuator(world.doc, "0", "8", "analog");
    AddParameter(a->Parameters, "1", "9");
    const Coded c = Encode(world.doc, "ZEL93II");
    const auto& L = c.layout;
    EXPECT_EQ(At(c, 91), 2);
    EXPECT_EQ(At(c, 92), 2);  // "4" after a gap is not written
    EXPECT_EQ(At(c, 93), 1);
    // 2 + 2 + 1 = 5 records in all.
    EXPECT_EQ(At(c, 90), 5);  // every record, so none is lost on the device
    // Big-endian model: -5 is FF FB.
    EXPECT_EQ(At(c, L.ParameterTableOffset), 1);
    EXPECT_EQ(At(c, L.ParameterTableOffset + 2), 0xFF);
    EXPECT_EQ(At(c, L.ParameterTableOffset + 3), 0xFB);
    EXPECT_EQ(At(c, L.ParameterTableOffset + 4 * 4), 4);  // the actuator's record, kind 4

    auto back = Decode(c, "ZEL93II");
    const TZelSensor& sensor = *back->Sensors->First();
    EXPECT_EQ(TZelParameters::GetValue(sensor.Parameters->Child.get(), "POWER"), "3");
    EXPECT_EQ(TZelParameters::GetValue(sensor.Parameters->Child.get(), "1"), "-5");
    // 40000 does not fit 16 bits signed and reads back as 40000 − 65536 = −25536.
    EXPECT_EQ(TZelParameters::GetValue(sensor.Parameters->Child.get(), "2"), "-25536");
    const TZelCalculation& calcBack = *back->Calculations->First();
    EXPECT_EQ(TZelParameters::GetValue(calcBack.Parameters->Child.get(), "2"), "2");
    // Parameter "4" after the gap was never written, and nothing fills "3".
    EXPECT_EQ(TZelParameters::GetValue(calcBack.Parameters->Child.get(), "3"), "");
    EXPECT_EQ(TZelParameters::GetValue(back->Actuators->First()->Parameters->Child.get(), "1"),
              "9");
}

TEST_F(ItemSections, AnalogOutputScalingAndEqualEnds) {
    TZelSensor* s = AddSensor(world.doc, "0", "20");
    AddSensorInput(*s, "1", "COMPORT", "1");
    AddOutput(*s, "1")->OutputId = "A";
    TZelActuator* data = AddActuator(world.doc, "0", "7", "data");
    AddActuatorOutput(*data, "1", "COMPORT", "3")->TerminalMode = "2";
    AddInput(*data, "1", "sensor.0.1");
    TZelActuator* a = AddActuator(world.doc, "1", "8", "analog");
    AddInput(*a, "1", "sensor.0.1");
    AddInput(*a, "2", "sensor.0.1");
    AddActuatorOutput(*a, "1", "AOUT", "1", 4, 20);
    TZelActuatorOutput* flat = AddActuatorOutput(*a, "2", "AOUT", "3", 5, 5);
    const Coded c = Encode(world.doc, "ZEL93III");
    const auto& L = c.layout;
    EXPECT_EQ(flat->MaxRange, 6);  // widened in the document
    // Scale records are 8 bytes, factor then offset. Channel 1 (4 to 20) is at +8 with 256 and −4,
    // and channel 3 (5 to 5, widened to 6) at +24 with 4096.
    EXPECT_EQ(Float(c, L.AnalogOutputScaleTableOffset + 8), 256.0F);
    EXPECT_EQ(Float(c, L.AnalogOutputScaleTableOffset + 12), -4.0F);
    EXPECT_EQ(Float(c, L.AnalogOutputScaleTableOffset + 24), 4096.0F);
    // Actuator input records are 3 bytes. The data actuator's record carries the sensor output's
    // OutputId letter 'A' (0x41).
    EXPECT_EQ(At(c, L.ActuatorInputTableOffset + 2), 0x41);   // the output id's letter
    EXPECT_EQ(At(c, L.ActuatorInputTableOffset + 3 + 1), 1);  // owned by actuator 1
    EXPECT_EQ(At(c, L.ActuatorInputTableOffset + 3 + 2), 1);  // channel
    // 1 + 2 = 3 actuator inputs.
    EXPECT_EQ(At(c, 86), 3);                                  // little-endian 16-bit count
    EXPECT_EQ(At(c, 87), 0);

    // Clearing OutputId in the source document shows that the decoded "A" comes from the image.
    world.doc.Sensors->First()->Outputs->First()->OutputId.clear();
    auto back = Decode(c, "ZEL93III");
    EXPECT_EQ(back->Sensors->First()->Outputs->First()->OutputId, "A");
    const TZelActuator& dataBack = *back->Actuators->First();
    EXPECT_EQ(dataBack.Type, "data");
    EXPECT_EQ(dataBack.Outputs->First()->Terminal, "3");
    EXPECT_EQ(dataBack.Outputs->First()->TerminalMode, "2");
    EXPECT_EQ(dataBack.Outputs->First()->BaudRate, "10");
    const TZelActuator& analogBack = Nth<TZelActuator>(back->Actuators->Child.get(), 1);
    const TZelActuatorOutput& first = *analogBack.Outputs->First();
    EXPECT_EQ(first.Id, "1");
    EXPECT_EQ(first.Terminal, "1");
    EXPECT_EQ(first.MinRange, 4);
    EXPECT_EQ(first.MaxRange, 20);
    const TZelActuatorOutput& second = Nth<TZelActuatorOutput>(analogBack.Outputs->Child.get(), 1);
    EXPECT_EQ(second.MinRange, 5);
    // The widened end is what reads back: 5 to 6.
    EXPECT_EQ(second.MaxRange, 6);
}

TEST_F(ItemSections, NegativeChannelDropsTheAnalogInputRecord) {
    TZelSensor* s = AddSensor(world.doc, "0", "20");
    AddSensorInput(*s, "1", "COMPORT", "1");
    AddOutput(*s, "1");
    TZelActuator* a = AddActuator(world.doc, "0", "8", "analog");
    AddInput(*a, "1", "sensor.0.1");
    AddInput(*a, "2", "sensor.0.1");
    AddActuatorOutput(*a, "1", "AOUT", "0", 0, 10);
    AddActuatorOutput(*a, "2", "AOUT", "1", 0, 10);
    Coded c = Encode(world.doc, "ZEL520");
    // 0xFE is −2 as a signed channel byte.
    c.image[c.layout.ActuatorInputTableOffset + 2] = 0xFE;  // channel -2
    auto back = Decode(c, "ZEL520");
    const TZelActuator& actuator = *back->Actuators->First();
    ASSERT_NE(actuator.Inputs, nullptr);
    // The record with the negative channel is dropped, leaving one input and the output on
    // terminal 1.
    EXPECT_EQ(actuator.Inputs->First()->Next, nullptr);
    EXPECT_EQ(actuator.Outputs->First()->Terminal, "1");
    EXPECT_EQ(actuator.Outputs->First()->Next, nullptr);
}

TEST_F(ItemSections, ReaderBoundsCountsByTheTables) {
    FillRichConfiguration(world.doc);
    Coded c = Encode(world.doc, "ZEL520");
    // Counts beyond every table: the reader stays inside them.
    for (std::size_t at : {80, 81, 82, 83, 84, 88, 89, 90}) c.image[at] = 0xFE;
    c.image[86] = 0xFF;
    c.image[87] = 0xFF;
    auto back = Decode(c, "ZEL520");
    ASSERT_NE(back->Sensors, nullptr);
    EXPECT_NE(back->Sensors->First(), nullptr);
}

TEST_F(ItemSections, UnknownDriverDropsTheSensorAndWhatPointsToIt) {
    FillRichConfiguration(world.doc);
    Coded c = Encode(world.doc, "ZEL93III");
    // Driver 99 is not in the mask, so the second sensor is dropped.
    c.image[c.layout.SensorDriverTableOffset + 1] = 99;
    auto back = Decode(c, "ZEL93III");
    EXPECT_EQ(back->Sensors->First()->Next, nullptr);
    // The calculation's input on the dropped sensor is gone; the one on sensor 0 stays "1".
    const TZelInternalInput& only = *back->Calculations->First()->Inputs->First();
    EXPECT_EQ(only.Input, "sensor.0.1");
    // The remaining calculation input keeps its id "1".
    EXPECT_EQ(only.Id, "1");
    EXPECT_EQ(only.Next, nullptr);
    // The alarm on the dropped sensor's output is gone.
    EXPECT_EQ(back->Alarms->First()->Next, nullptr);
}

TEST_F(ItemSections, ByteOrderFollowsTheModel) {
    TZelSensor* s = AddSensor(world.doc, "0", "30", 120, 0.25F);
    AddOutput(*s, "1");
    for (const char* type : {"ZEL93III", "ZEL93II", "ZEL520"}) {
        const Coded c = Encode(world.doc, type);
        // The normal interval is a 16-bit code at +4 of the sensor record, in the model's byte
        // order: 120 s is 241.
        const std::size_t at = c.layout.SensorTableOffset + 4;
        const bool big = c.layout.BigEndian;
        EXPECT_EQ(At(c, at), big ? 0 : 241) << type;  // 120 s is code 241
        EXPECT_EQ(At(c, at + 1), big ? 241 : 0) << type;
        auto back = Decode(c, type);
        EXPECT_EQ(back->Sensors->First()->NormalInterval, 120) << type;
        EXPECT_EQ(back->Sensors->First()->AlarmInterval, 0.25F) << type;
    }
}

}  // namespace
}  // namespace zel::test
