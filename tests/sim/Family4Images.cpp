/*
 * Builds the ready-made family 4 test images: a full information image and, for each model, a
 * configuration image filled field by field. CanonicalImage070 writes the header, then the system
 * section both models share, then the model's items, attributes and outputs. Only the exact type
 * "ZEL62" gets FillZel62, and any other type gets the ZEL70 contents. The local helpers Item,
 * Output, Alarm and Attribute set the common fields of one record by index and return the builder,
 * so model-specific fields chain after them. Each Fill function ends by writing counts that match
 * the records it filled.
 */
#include "tests/sim/Family4Images.h"

#include <string>

namespace zel::sim {

namespace {

// Every parameter of the system section.
void FillSystem(Image070Builder& image) {
    // Gives each system parameter, named by its path, a value of its own; every call returns the
    // same builder, so the whole section is one chain.
    image.System(system070::Name, "Riverside")
        .Parameter("SYSCFG/TZ", 4)
        .Parameter("SYSCFG/SUMMER_TIME", 1)
        .Parameter("SYSCFG/MODEM_ALWAYS_ON", 1)
        .Parameter("SYSCFG/USE_MODULE_POWER_AS_ALARM_OUTPUT", 1)
        .Parameter("SYSCFG/DAILY_START_TIME", 360)
        .Parameter("SYSCFG/DAILY_END_TIME", 1080)
        .Parameter("SYSCFG/TIME_STAMP_ROUND_DOWN", 1)
        .Parameter("DEPLOYMENT", 1718454660)  // 2024-06-15 12:31 UTC
        .Parameter("COMMSET/NAP/ACCPNT", "internet.provider.example")
        .Parameter("COMMSET/NAP/USER", "gprs")
        .Parameter("COMMSET/NAP/PSWRD", "nap-secret")
        .Parameter("COMMSET/NAP/CHAP_AUTH", 1)
        .Parameter("COMMSET/EMAIL_DATA/SRVR", "smtp.example.org")
        .Parameter("COMMSET/EMAIL_DATA/PORT", 587)
        .Parameter("COMMSET/EMAIL_DATA/USER", "station")
        .Parameter("COMMSET/EMAIL_DATA/PSWRD", "mail-secret")
        .Parameter("COMMSET/EMAIL_DATA/FROM", "station@example.org")
        .Parameter("COMMSET/EMAIL_DATA/TO", "office@example.org")
        .Parameter("COMMSET/EMAIL_DATA/SUBJECT", "Riverside data")
        .Parameter("COMMSET/FTP_DATA/SRVR", "ftp.example.org")
        .Parameter("COMMSET/FTP_DATA/PORT", 21)
        .Parameter("COMMSET/FTP_DATA/MODE", 1)
        .Parameter("COMMSET/FTP_DATA/USER", "upload")
        .Parameter("COMMSET/FTP_DATA/PSWRD", "ftp-secret")
        .Parameter("COMMSET/TCP_DATA/SRVR", "collector.example.org")
        .Parameter("COMMSET/TCP_DATA/PORT", 4001)
        .Parameter("COMMSET/TCP_DATA/USER", "tcp")
        .Parameter("COMMSET/TCP_DATA/PSWRD", "tcp-secret")
        .Parameter("COMMSET/DTU_DATA/SRVR", "dtu.example.org")
        .Parameter("COMMSET/DTU_DATA/CLIENT", "riverside")
        .Parameter("COMMSET/DTU_DATA/ESCAPE", "+++")
        .Parameter("COMMSET/DTU_DATA/TLR", "#END")
        .Parameter("COMMSET/DIALIN/AUT", 1)
        .Parameter("COMMSET/DIALIN/USER", "service")
        .Parameter("COMMSET/DIALIN/PSWRD", "dial-secret")
        .Parameter("COMMSET/ALARM/OUTPUT_ON_ALARM", 1)
        .Parameter("COMMSET/ALARM/ALARM_SENDING", 2)
        .Parameter("COMMSET/ALARM/DATA_ALARMS", 1)
        .Parameter("COMMSET/ALARM/ALARMNBR1", "+4917012345")
        .Parameter("COMMSET/ALARM/ALARMNBR2", "+4917054321")
        .Parameter("TIMESYNC/NTP", 1)
        .Parameter("TIMESYNC/SRVR", "pool.ntp.org")
        .Parameter("TIMESYNC/PORT", 123)
        .Parameter("TIMESYNC/NTPTIME", system070::kSyncInterval);
}

// Sets the seven fields every item record has; callers chain the item's other fields on the
// returned builder, repeating the same index.
Image070Builder& Item(Image070Builder& image, int index, std::uint8_t kind, int id, int driver,
                      int terminal, int mode, int normal, int alarm) {
    return image.Item(index, item070::Kind, kind)
        .Item(index, item070::Id, id)
        .Item(index, item070::Driver, driver)
        .Item(index, item070::Terminal, terminal)
        .Item(index, item070::TerminalMode, mode)
        .Item(index, item070::NormalInterval, normal)
        .Item(index, item070::AlarmInterval, alarm);
}

// Decimals, factor and offset default to 0, 1.0 and 0.0, so an unscaled output passes only its
// code, tag name and unit.
Image070Builder& Output(Image070Builder& image, int index, int id, int owner, const char* code,
                        const char* tag, const char* unit, int decimals = 0, double factor = 1.0,
                        double offset = 0.0) {
    return image.Output(index, output070::Id, id)
        .Output(index, output070::Owner, owner)
        .Output(index, output070::Code, code)
        .Output(index, output070::TagName, tag)
        .Output(index, output070::Unit, unit)
        .Output(index, output070::Decimals, decimals)
        .Output(index, output070::Factor, factor)
        .Output(index, output070::Offset, offset);
}

// The outer limits are one unit outside the inner ones: low 0.5 and high 4.5 give a low-low limit
// of -0.5 and a high-high limit of 5.5. Hysteresis is always 0.5.
Image070Builder& Alarm(Image070Builder& image, int index, double low, double high, int delay) {
    return image.Output(index, output070::LowLowLimit, low - 1)
        .Output(index, output070::LowLimit, low)
        .Output(index, output070::HighLimit, high)
        .Output(index, output070::HighHighLimit, high + 1)
        .Output(index, output070::Hysteresis, 0.5)
        .Output(index, output070::AlarmDelay, delay);
}

// In the fill functions `owner` is an item's id, not its index; for example, owner 7 is the data
// output stored at index 4.
Image070Builder& Attribute(Image070Builder& image, int index, int number, int owner, int value) {
    return image.Attribute(index, attribute070::Number, number)
        .Attribute(index, attribute070::Owner, owner)
        .Attribute(index, attribute070::Value, value);
}

// Item ids 1, 2, 5, 6, 7 and 8 sit at indices 0 to 5, so ids are not indices; NextItemId is later
// set to 9, one past the highest id.
void FillZel70(Image070Builder& image) {
    // Sensors 1, 2, 5, 6; data outputs 7 (transponder) and 8 (relay).
    Item(image, 0, item070::kSensor, 1, 1, 4, 1, 2400, 240)
        .Item(0, item070::WarmUp, 20)
        .Item(0, item070::PowerOne, 1);
    // Analog settings are indexed by terminal, and item 0 uses terminal 4.
    image.Analog(4, analog070::MinRange, -5.0)
        .Analog(4, analog070::MaxRange, 5.0)
        .Analog(4, analog070::InitialValue, 1.5)
        .Analog(4, analog070::AutoCalibration, 1);
    // The SDI-12 address is stored as the character '0', not the number 0.
    Item(image, 1, item070::kSensor, 2, 2, 8, item070::kSdi12Mode, 2400, 0)
        .Item(1, item070::Address, '0')
        .Item(1, item070::PowerTwo, 1)
        .Item(1, item070::IndependentLog, 1);
    // Item 2 sets a numeric address and its own baud rate, and uses a normal interval of 4 instead
    // of the 2400 the other sensors use.
    Item(image, 2, item070::kSensor, 5, 4, 10, 2, 4, 0)
        .Item(2, item070::Address, 17)
        .Item(2, item070::BaudRate, 19200);
    Item(image, 3, item070::kSensor, 6, 5, -1, 0, 3600, 1200);
    // The two data outputs reuse the same helper with item070::kDataOutput as their kind.
    Item(image, 4, item070::kDataOutput, 7, 10, 11, 2, 240, 0)
        .Item(4, item070::BaudRate, 9600)
        .Item(4, item070::WarmUp, 8)
        .Item(4, item070::PowerOne, 1);
    Item(image, 5, item070::kDataOutput, 8, 11, 1, 0, 240, 60);

    // Attributes 0 and 1 both belong to item 2; attribute 1 also checks that a negative value is
    // written.
    Attribute(image, 0, 0, 2, 3);
    Attribute(image, 1, 1, 2, -1);
    Attribute(image, 2, 0, 5, 40001);
    Attribute(image, 3, 0, 7, 2);

    // An output's Id numbers it within its owner: item 2 owns outputs with ids 1 and 2, as does
    // item 5.
    Output(image, 0, 1, 1, "LV", "Level", "m", 2).Output(0, output070::Logged, 1);
    // Limits 0.5 and 4.5 become -0.5 and 5.5 at the outer levels; two alarm mode flags are set on
    // this output.
    Alarm(image, 0, 0.5, 4.5, 30)
        .Output(0, output070::AlarmMode1, 1)
        .Output(0, output070::AlarmMode8, 1);
    // The unit is split into two literals because "C" is a hex digit, so a single literal would
    // read it into the \x escape. This output also sets both a factor and an offset.
    Output(image, 1, 1, 2, "WT", "Water temp",
           "\xB0"
           "C",
           1, 0.5, -3.0)
        .Output(1, output070::Logged, 1)
        .Output(1, output070::Transponded, 1);
    Output(image, 2, 2, 2, "WT2", "Air temp",
           "\xB0"
           "C",
           1)
        .Output(2, output070::Transponded, 1);
    Output(image, 3, 1, 5, "FL", "Flow", "m3/h", 3);
    // Low 0 and high 1200 give outer limits of -1 and 1201, with no alarm delay.
    Alarm(image, 3, 0, 1200, 0)
        .Output(3, output070::AlarmMode2, 1)
        .Output(3, output070::AlarmMode64, 1);
    Output(image, 4, 2, 5, "TOT", "Total", "m3");
    // An empty unit string is also written.
    Output(image, 5, 1, 6, "CNT", "Pulses", "").Output(5, output070::Logged, 1);

    // These counts match the records filled above: six items, four attributes and six outputs.
    image.System(system070::NextItemId, 9)
        .System(system070::ItemCount, 6)
        .System(system070::AttributeCount, 4)
        .System(system070::OutputCount, 6)
        .System(system070::LogInterval, 2400)
        .System(system070::AlarmLogInterval, 240)
        .System(system070::CommandChannel, 1)
        .System(system070::CommandInterval, 1200)
        .System(system070::WakeTime, 600)
        .System(system070::CheckTime, 30);
}

// Item ids are 1, 3 and 4, so NextItemId is 5; fewer system fields are set here than for ZEL70.
void FillZel62(Image070Builder& image) {
    // Sensors 1 and 3, the transponder 4.
    Item(image, 0, item070::kSensor, 1, 1, 2, 0, 2400, 0).Item(0, item070::PowerTwo, 1);
    // As with ZEL70, the analog settings use item 0's terminal, which is 2 here.
    image.Analog(2, analog070::MinRange, 4.0).Analog(2, analog070::MaxRange, 20.0);
    Item(image, 1, item070::kSensor, 3, 4, 10, 2, 2400, 600)
        .Item(1, item070::Address, 1)
        .Item(1, item070::BaudRate, 9600);
    Item(image, 2, item070::kDataOutput, 4, 10, 10, 2, 240, 0).Item(2, item070::BaudRate, 9600);
    Attribute(image, 0, 0, 3, 7);
    Output(image, 0, 1, 1, "P", "Pressure", "bar", 2).Output(0, output070::Logged, 1);
    Output(image, 1, 1, 3, "Q", "Flow", "l/s", 1);
    // Low 1 and high 9 give outer limits of 0 and 10.
    Alarm(image, 1, 1, 9, 60).Output(1, output070::AlarmMode1, 1);
    Output(image, 2, 2, 3, "V", "Volume", "m3").Output(2, output070::Transponded, 1);
    image.System(system070::NextItemId, 5)
        .System(system070::ItemCount, 3)
        .System(system070::AttributeCount, 1)
        .System(system070::OutputCount, 3)
        .System(system070::LogInterval, 2400);
}

}  // namespace

// Fills the identity and production members; the test date is 86400 seconds, one day, after the
// production date. HWR differs by 8 between the two choices (12 with the option board, 4 without),
// and the builder is returned by value.
Info070Builder FullInfo070(std::string_view type, std::uint32_t major, std::uint32_t minor,
                           std::uint32_t serial, bool optionBoard) {
    Info070Builder info;
    info.Identity(TypeTag070(type), major, minor)
        .Member("SN", serial)
        .Member("SWB", 3)
        .Member("MT", 1)
        .Member("HWR", optionBoard ? 12 : 4)
        .Member("PROD_DATE", 1700000000)
        .Member("TEST_DATE", 1700086400)
        .Member("TEST_PLACE", "Factory 2")
        .Member("TEST_BY", "Line test");
    return info;
}

// The header goes in before any section is filled.
Image070Builder CanonicalImage070(std::string_view type, std::uint32_t major, std::uint32_t minor) {
    Image070Builder image;
    image.Header(TypeTag070(type), major, minor);
    FillSystem(image);
    // The comparison is exact, so "zel62" or any unknown type gets the ZEL70 contents.
    if (type == "ZEL62")
        FillZel62(image);
    else
        FillZel70(image);
    return image;
}

}  // namespace zel::sim
