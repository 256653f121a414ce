// The guards of the document's device services, against links that only record: no link,
// the wrong family, one exchange at a time, the GSM modem's port and dialect by device type,
// the firmware flag, the terminal and the progress counters.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exchange/DeviceExchanges.h"
#include "link/Zel070Interface.h"
#include "link/Zel6912Interface.h"
#include "link/Zel717Interface.h"
#include "link/Zel935xxInterface.h"
#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/MessageText.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/FakeTransport.h"

namespace zel::test {
namespace {

// A link of a family's class whose own operations record their call and answer `answer`; its
// transport keeps what is written and answers every line like a modem that agrees.
template <class Base>
class RecordingLink final : public Base {
public:
    // The link is built on the test's virtual clock, with a fake serial transport that the link
    // owns; `wire` keeps a raw pointer to it for the test.
    RecordingLink(VirtualClock& clock, CommunicationLog& log) : Base("recorded", nullptr, log) {
        auto transport = std::make_unique<sim::FakeTransport>(clock);
        wire = transport.get();
        // Every write is answered with "\r\nOK\r\n", so AT commands the document writes straight
        // to the modem succeed.
        wire->SetPeer([this](std::span<const std::uint8_t>) { wire->Deliver("\r\nOK\r\n"); });
        this->SetClock(clock);
        this->AttachTransport(std::move(transport), TZelInterface::kLinkSerial);
        // Zero modem settle time and zero command pause keep the GSM tests from waiting.
        this->GsmSettleTime = Millis(0);
        this->GsmCommandPause = Millis(0);
    }

    // The recorded text names the file and the transfer, "ymodem" when the flag is set and "hex"
    // otherwise, which the firmware test compares.
    std::string UpgradeFirmware(const std::string& fileName, bool flag) override {
        return Record("UpgradeFirmware " + fileName + (flag ? " ymodem" : " hex"));
    }
    std::string OpenInternalCom(int port, int setting1, int setting2) override {
        return Record("OpenInternalCom " + std::to_string(port) + " " + std::to_string(setting1) +
                      " " + std::to_string(setting2));
    }
    std::string CloseInternalCom() override { return Record("CloseInternalCom"); }
    std::string DeleteSysConfig() override { return Record("DeleteSysConfig"); }

    std::string Written() const { return {wire->Written().begin(), wire->Written().end()}; }
    // True only if no operation was recorded and no byte reached the transport.
    bool Untouched() const { return calls.empty() && wire->Written().empty(); }

    std::vector<std::string> calls;
    // What every recorded operation returns; the tests below show that empty means success to the
    // document and anything else is taken as its error text.
    std::string answer;
    // Runs inside the next recorded operation, as an event pumped during its wait would.
    std::function<void()> during;
    sim::FakeTransport* wire = nullptr;

private:
    // Records the call, then runs `during` once. std::exchange empties `during` before calling it,
    // so an operation recorded from inside `during` does not run it again.
    std::string Record(std::string call) {
        calls.push_back(std::move(call));
        if (during) std::exchange(during, nullptr)();
        return answer;
    }
};

// One document with a recording link of its family.
class ServicesBench {
public:
    // Builds the link class of whatever family SetDeviceType chose; any family other than 1, 2 or
    // 3 gets the family 4 class.
    explicit ServicesBench(const std::string& deviceType) {
        EXPECT_TRUE(doc.SetDeviceType(deviceType, 1, 0)) << deviceType;
        switch (doc.DeviceFamily) {
            case 1:
                Attach<TZel935XXInterface>();
                break;
            case 2:
                Attach<TZel717Interface>();
                break;
            case 3:
                Attach<TZel6912Interface>();
                break;
            default:
                Attach<TZel070Interface>();
                break;
        }
        // A known text, so tests can see whether a guard replaced LastError or left it alone.
        doc.LastError = "previous";
    }
    // Closes the link while the document it belongs to is still alive.
    ~ServicesBench() { doc.CloseInterface(); }

    // The link's record, whatever its class.
    std::vector<std::string>& Calls() { return calls_(); }
    std::string& Answer() { return answer_(); }
    std::function<void()>& During() { return during_(); }
    std::string Written() const { return written_(); }
    bool Untouched() const { return untouched_(); }
    sim::FakeTransport& Wire() { return *wire_; }

    VirtualClock clock;
    CapturedLog log;
    TZelConfigXml doc;

private:
    template <class Base>
    void Attach() {
        // The accessors capture the raw pointer because the unique pointer itself is handed to the
        // document.
        auto link = std::make_unique<RecordingLink<Base>>(clock, log.Log());
        RecordingLink<Base>* raw = link.get();
        calls_ = [raw]() -> std::vector<std::string>& { return raw->calls; };
        answer_ = [raw]() -> std::string& { return raw->answer; };
        during_ = [raw]() -> std::function<void()>& { return raw->during; };
        written_ = [raw] { return raw->Written(); };
        untouched_ = [raw] { return raw->Untouched(); };
        wire_ = raw->wire;
        AttachLink(doc, std::move(link));
    }
    std::function<std::vector<std::string>&()> calls_;
    std::function<std::string&()> answer_;
    std::function<std::function<void()>&()> during_;
    std::function<std::string()> written_;
    std::function<bool()> untouched_;
    sim::FakeTransport* wire_ = nullptr;
};

// Every operation of the services table, its result as a number (true 1, false 0).
struct GuardedOperation {
    const char* name;
    std::function<int(TZelConfigXml&)> call;
    int failure;             // the result that says nothing was done
    std::set<int> families;  // the families it serves; empty: all
    bool exempt = false;     // answers while an exchange runs
    // Polled without a message (terminal, counters): a failure sets no text.
    bool silent = false;
};

// Each row calls one document service with fixed arguments and turns its result into an int. The
// bool services fail with 0 and the two byte counters with -1. Only the counters are exempt, and
// they and the terminal calls are the silent rows.
std::vector<GuardedOperation> GuardedOperations() {
    using D = TZelConfigXml;
    std::vector<GuardedOperation> ops = {
        {"UpgradeFirmware", [](D& d) { return int{d.UpgradeFirmware("fw.hex")}; }, 0, {}},
        {"OpenInternalCom", [](D& d) { return int{d.OpenInternalCom(1, 2, 3)}; }, 0, {}},
        {"CloseInternalCom", [](D& d) { return int{d.CloseInternalCom()}; }, 0, {}},
        {"DeleteSysConfig", [](D& d) { return int{d.DeleteSysConfig()}; }, 0, {}},
        {"GetGsmInfo",
         [](D& d) {
             int signal = 1, ber = 1, band = 1;
             std::string provider = "x";
             bool automatic = true;
             return int{d.GetGsmInfo(signal, ber, provider, automatic, band)};
         },
         0,
         {}},
        {"GetProviders",
         [](D& d) {
             std::vector<std::string> names, codes;
             return int{d.GetProviders(names, codes)};
         },
         0,
         {}},
        {"SetProvider", [](D& d) { return int{d.SetProvider("0")}; }, 0, {}},
        {"GetFrequencyBands",
         [](D& d) {
             std::string bands;
             return int{d.GetFrequencyBands(bands)};
         },
         0,
         {}},
        {"SetFrequencyBand", [](D& d) { return int{d.SetFrequencyBand("3")}; }, 0, {}},
        {"GsmTestSms", [](D& d) { return int{d.GsmTestSms()}; }, 0, {1, 4}},
        {"GsmTestApnLogin", [](D& d) { return int{d.GsmTestApnLogin()}; }, 0, {1, 4}},
        {"GsmTestEmail", [](D& d) { return int{d.GsmTestEmail()}; }, 0, {1, 4}},
        {"GsmTestFtp", [](D& d) { return int{d.GsmTestFtp()}; }, 0, {1, 4}},
        {"GsmTestTcp", [](D& d) { return int{d.GsmTestTcp()}; }, 0, {4}},
        {"GsmTestNtp", [](D& d) { return int{d.GsmTestNtp()}; }, 0, {4}},
        {"GetGpsInfo",
         [](D& d) {
             double latitude = 0, longitude = 0;
             int satellites = 0;
             return int{d.GetGpsInfo(3, latitude, longitude, satellites)};
         },
         0,
         {}},
        {"TerminalWrite",
         [](D& d) {
             const std::uint8_t byte = 'x';
             return int{d.TerminalWrite(&byte, 1)};
         },
         0,
         {},
         false,
         true},
        {"TerminalRead",
         [](D& d) {
             std::uint8_t buffer[8];
             return d.TerminalRead(buffer, 8);
         },
         0,
         {},
         false,
         true},
        {"GetBytesTransferred", [](D& d) { return d.GetBytesTransferred(); }, -1, {}, true, true},
        {"GetBytesTotal", [](D& d) { return d.GetBytesTotal(); }, -1, {}, true, true},
        {"GetSdCardFilling",
         [](D& d) {
             int percent = 0, size = 0;
             return int{d.GetSdCardFilling(percent, size)};
         },
         0,
         {1, 4}},
        {"ReadActualValues", [](D& d) { return int{d.ReadActualValues()}; }, 0, {1, 2, 4}},
        {"DownloadData",
         [](D& d) {
             // The same day serves as start and end.
             const std::chrono::sys_seconds day{std::chrono::days{17000}};
             return int{d.DownloadData("unused.csv", day, day, 1, true, false)};
         },
         0,
         {1, 2, 4}},
    };
    return ops;
}

// Indexed by family minus one: the types of families 1, 2, 3 and 4 in that order, which the
// bench's switch turns into the matching link class.
const char* const kOneTypePerFamily[] = {"ZEL93III", "ZEL717", "ZEL6912", "ZEL70"};

// ZEL70 is family 4, which every gated row serves, so each operation passes its family gate and
// fails on the missing link. Silent rows keep "previous"; every other row sets the no-link text.
TEST(DeviceServices, WithoutALinkEveryOperationFailsAndSaysSo) {
    for (const GuardedOperation& op : GuardedOperations()) {
        SCOPED_TRACE(op.name);
        TZelConfigXml doc;
        ASSERT_TRUE(doc.SetDeviceType("ZEL70", 2, 0));
        doc.LastError = "previous";
        EXPECT_EQ(op.call(doc), op.failure);
        EXPECT_EQ(doc.LastError, op.silent ? "previous" : Text("NO_DEVICE_LINK"));
    }
}

// Even when it fails for want of a link, GetGsmInfo sets signal to 0, ber to 7, provider to empty
// and band to -1, while `automatic` keeps its value.
TEST(DeviceServices, GsmInfoOutputsArePresetAlsoWithoutALink) {
    TZelConfigXml doc;
    int signal = 55, ber = 2, band = 9;
    std::string provider = "old";
    bool automatic = true;
    EXPECT_FALSE(doc.GetGsmInfo(signal, ber, provider, automatic, band));
    EXPECT_EQ(signal, 0);
    EXPECT_EQ(ber, 7);
    EXPECT_EQ(provider, "");
    EXPECT_EQ(band, -1);
    EXPECT_TRUE(automatic);  // left alone
}

// For each gated operation and each family it does not serve, the call fails with the
// not-available text, records no call and writes no byte.
TEST(DeviceServices, AFamilyGateSaysSoAndSendsNothing) {
    for (const GuardedOperation& op : GuardedOperations()) {
        if (op.families.empty()) continue;
        for (int family = 1; family <= 4; ++family) {
            if (op.families.count(family) != 0) continue;
            SCOPED_TRACE(std::string(op.name) + " on family " + std::to_string(family));
            ServicesBench bench(kOneTypePerFamily[family - 1]);
            EXPECT_EQ(op.call(bench.doc), op.failure);
            EXPECT_EQ(bench.doc.LastError, Text("FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE"));
            EXPECT_TRUE(bench.Untouched()) << bench.Written();
        }
    }
}

// The families a gated service serves are the ones the traits table says offer it.
TEST(DeviceServices, TheFamilyGatesAreTheTraitsTable) {
    // Maps each gated row to the traits flag that should decide it; the four transmission tests
    // share one flag.
    const std::map<std::string, bool FamilyTraits::*> offer = {
        {"GsmTestSms", &FamilyTraits::GsmTestTransmissions},
        {"GsmTestApnLogin", &FamilyTraits::GsmTestTransmissions},
        {"GsmTestEmail", &FamilyTraits::GsmTestTransmissions},
        {"GsmTestFtp", &FamilyTraits::GsmTestTransmissions},
        {"GsmTestTcp", &FamilyTraits::GsmTcpNtpTests},
        {"GsmTestNtp", &FamilyTraits::GsmTcpNtpTests},
        {"GetSdCardFilling", &FamilyTraits::SdCardFilling},
        {"ReadActualValues", &FamilyTraits::ActualValues},
        {"DownloadData", &FamilyTraits::LoggedData},
    };
    for (const GuardedOperation& op : GuardedOperations()) {
        if (op.families.empty()) continue;
        SCOPED_TRACE(op.name);
        // Every gated row must have a flag here, so a newly gated operation fails this test until
        // it gets one.
        ASSERT_EQ(offer.count(op.name), 1U);
        std::set<int> offered;
        for (const FamilyTraits& traits : AllFamilyTraits())
            if (traits.*offer.at(op.name)) offered.insert(traits.Family);
        EXPECT_EQ(offered, op.families);
    }
}

TEST(DeviceServices, ACallDuringAnExchangeReturnsAtOnceAndTouchesNothing) {
    for (const char* type : kOneTypePerFamily) {
        SCOPED_TRACE(type);
        ServicesBench bench(type);
        // Counter values the exempt rows must report from inside the exchange: 40 for
        // GetBytesTotal and 10 for GetBytesTransferred.
        bench.doc.DeviceInterface->TotalBytes = 40;
        bench.doc.DeviceInterface->BytesTransferred = 10;
        // Input waiting on the wire, which the nested TerminalRead must not take.
        bench.Wire().Deliver("typed");
        // Runs inside the recorded OpenInternalCom below, while that call holds the exchange.
        bench.During() = [&] {
            EXPECT_TRUE(bench.doc.ExchangeRunning());
            // Drops the outer OpenInternalCom's own record, so Untouched sees only what the nested
            // calls do.
            bench.Calls().clear();
            bench.doc.LastError = "running";
            for (const GuardedOperation& op : GuardedOperations()) {
                SCOPED_TRACE(op.name);
                // Exempt rows return the counters and every other row returns its failure value;
                // none of them changes LastError or reaches the link.
                const int result = op.call(bench.doc);
                if (op.exempt)
                    EXPECT_EQ(result, op.name == std::string("GetBytesTotal") ? 40 : 10);
                else
                    EXPECT_EQ(result, op.failure);
                EXPECT_EQ(bench.doc.LastError, "running");
                EXPECT_TRUE(bench.Untouched()) << bench.Written();
            }
            // Nor does a new connection or a configuration exchange start.
            EXPECT_FALSE(bench.doc.Connect(TZelInterface::kLinkSerial, "ttyS9", 9600, "", nullptr));
            EXPECT_FALSE(bench.doc.ReadConfigurationFromDevice(ProgramXml));
            EXPECT_FALSE(bench.doc.WriteConfigurationToDevice(ProgramXml));
            EXPECT_FALSE(bench.doc.WriteSystemInfo());
            EXPECT_EQ(bench.doc.LastError, "running");
            EXPECT_EQ(bench.doc.DeviceType, type);
            EXPECT_TRUE(bench.Untouched());
            // The outer call returns this text, and it then becomes LastError.
            bench.Answer() = "the running exchange's own text";
        };
        // Takes the exchange, runs `during` inside it, and fails with the answer set there.
        EXPECT_FALSE(bench.doc.OpenInternalCom(5, 6, 7));
        EXPECT_EQ(bench.doc.LastError, "the running exchange's own text");
        EXPECT_FALSE(bench.doc.ExchangeRunning());
        // The terminal got its input back once the exchange ended.
        std::uint8_t buffer[16];
        // All five bytes of "typed" are still there for the reader once the exchange is over.
        EXPECT_EQ(bench.doc.TerminalRead(buffer, 16), 5);
    }
}

// Each pass-through service turns an empty link answer into true with an empty LastError, and a
// non-empty answer into false with that text as LastError.
TEST(DeviceServices, LinkTextBecomesLastErrorAndTheResult) {
    using Call = std::function<bool(TZelConfigXml&)>;
    const std::pair<const char*, Call> rows[] = {
        {"OpenInternalCom 4 9600 3",
         [](TZelConfigXml& d) { return d.OpenInternalCom(4, 9600, 3); }},
        {"CloseInternalCom", [](TZelConfigXml& d) { return d.CloseInternalCom(); }},
        {"DeleteSysConfig", [](TZelConfigXml& d) { return d.DeleteSysConfig(); }},
    };
    for (const auto& [call, op] : rows) {
        SCOPED_TRACE(call);
        ServicesBench bench("ZEL93II");
        EXPECT_TRUE(op(bench.doc));
        EXPECT_EQ(bench.doc.LastError, "");
        bench.Answer() = "refused";
        EXPECT_FALSE(op(bench.doc));
        EXPECT_EQ(bench.doc.LastError, "refused");
        // Both calls reach the link with their arguments unchanged, e.g. "OpenInternalCom 4 9600
        // 3".
        EXPECT_EQ(bench.Calls(), (std::vector<std::string>{call, call}));
    }
}

TEST(DeviceServices, FirmwareGoesByYmodemOnlyToAZel93III) {
    const std::pair<const char*, const char*> rows[] = {
        {"ZEL93III", "UpgradeFirmware fw.hex ymodem"},
        {"ZEL93II", "UpgradeFirmware fw.hex hex"},
        {"ZEL520", "UpgradeFirmware fw.hex hex"},
        {"ZEL717", "UpgradeFirmware fw.hex hex"},
    };
    for (const auto& [type, call] : rows) {
        SCOPED_TRACE(type);
        ServicesBench bench(type);
        EXPECT_TRUE(bench.doc.UpgradeFirmware("fw.hex"));
        // Each of these types makes exactly one UpgradeFirmware call with the file name, and only
        // ZEL93III sets the ymodem flag.
        EXPECT_EQ(bench.Calls(), std::vector<std::string>{call});
    }
    // A family 4 device's upgrade reads the file first (its clock zone comes from the device
    // between the check and the transfer): a file that is not there asks the link nothing.
    ServicesBench bench("ZEL70");
    EXPECT_FALSE(bench.doc.UpgradeFirmware("no/such/fw.bin"));
    EXPECT_TRUE(bench.Untouched());
    // rfind with start 0 tests for a prefix: the text must begin with the two keys joined by a
    // newline, whatever follows them.
    EXPECT_EQ(bench.doc.LastError.rfind("FIRMWARE_UPGRADE_FAILED\nFIRMWARE_FAILED_FILE", 0), 0u);
}

// One device type's expected modem port and the exact AT commands for a band and a provider.
struct GsmRow {
    const char* type;
    int port;
    const char* band;      // what SetFrequencyBand("3") sends
    const char* provider;  // what SetProvider("0") sends
};

TEST(DeviceServices, GsmModemPortAndDialectFollowTheDeviceType) {
    const GsmRow rows[] = {
        {"ZEL93III", 2, "AT+WMBS=3,1;&W", "AT+COPS=0;&W"},
        {"ZEL93II", 4, "AT+WMBS=3,1;&W", "AT+COPS=0;&W"},
        {"ZEL520", 4, "AT+WMBS=3,1;&W", "AT+COPS=0;&W"},
        {"ZEL717", 4, "AT+WMBS=3,1;&W", "AT+COPS=0;&W"},
        {"ZEL6912", 4, "AT+WMBS=3,1;&W", "AT+COPS=0;&W"},
        {"ZEL70", 2, "AT#BND=3", "AT+COPS=0"},
        {"ZEL62", 2, "AT#BND=3", "AT+COPS=0"},
    };
    for (const GsmRow& row : rows) {
        SCOPED_TRACE(row.type);
        ServicesBench bench(row.type);
        // A non-empty answer makes the recorded OpenInternalCom fail, so GetGsmInfo stops after
        // trying the modem port and passes the text on.
        bench.Answer() = "no modem";
        int signal = 3, ber = 3, band = 3;
        std::string provider = "old";
        bool automatic = false;
        EXPECT_FALSE(bench.doc.GetGsmInfo(signal, ber, provider, automatic, band));
        EXPECT_EQ(bench.doc.LastError, "no modem");
        // GetGsmInfo opens the modem at the row's port with both settings 0: port 2 for ZEL93III,
        // ZEL70 and ZEL62, and port 4 for the others.
        EXPECT_EQ(bench.Calls(),
                  std::vector<std::string>{"OpenInternalCom " + std::to_string(row.port) + " 0 0"});
        // The outputs are reset even though the modem was never reached.
        EXPECT_EQ(std::tie(signal, ber, provider, band), std::make_tuple(0, 7, std::string(), -1));

        // Marks the modem port as open, so the band and provider settings write to the wire
        // without opening it first.
        bench.doc.DeviceInterface->InternalComOpen = true;
        EXPECT_TRUE(bench.doc.SetFrequencyBand("3")) << bench.doc.LastError;
        // Each command ends in a carriage return. The ZEL70 and ZEL62 rows use the AT#BND form
        // without "&W", while the other rows use AT+WMBS with ",1;&W".
        EXPECT_EQ(bench.Written(), std::string(row.band) + "\r");
        // Clears what was written, so the provider command is compared on its own.
        bench.Wire().ClearWritten();
        EXPECT_TRUE(bench.doc.SetProvider("0")) << bench.doc.LastError;
        EXPECT_EQ(bench.Written(), std::string(row.provider) + "\r");
    }
}

TEST(DeviceServices, TerminalWriteKeepsWhatHasArrived) {
    ServicesBench bench("ZEL93III");
    // Without a peer nothing answers the write, so only "device says" is waiting.
    bench.Wire().SetPeer(nullptr);
    bench.Wire().Deliver("device says");
    const std::string typed = "ab";
    // Writing the typed bytes neither reads nor drops the input already waiting.
    EXPECT_TRUE(bench.doc.TerminalWrite(reinterpret_cast<const std::uint8_t*>(typed.data()), 2));
    EXPECT_EQ(bench.Written(), "ab");
    std::uint8_t buffer[32];
    const int got = bench.doc.TerminalRead(buffer, 32);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(got)),
              "device says");
    // The first read took everything, so a second read finds nothing, returns 0 and leaves
    // LastError untouched.
    EXPECT_EQ(bench.doc.TerminalRead(buffer, 32), 0);
    EXPECT_EQ(bench.doc.LastError, "previous");
}

TEST(DeviceServices, CountersFollowTheLinkAndAreMinusOneWithoutIt) {
    ServicesBench bench("ZEL70");
    // The document reports exactly the values set on the link.
    bench.doc.DeviceInterface->TotalBytes = 2048;
    bench.doc.DeviceInterface->BytesTransferred = 512;
    EXPECT_EQ(bench.doc.GetBytesTotal(), 2048);
    EXPECT_EQ(bench.doc.GetBytesTransferred(), 512);
    // After the link is closed both counters are -1, the value the guard table treats as their
    // failure.
    bench.doc.CloseInterface();
    EXPECT_EQ(bench.doc.GetBytesTotal(), -1);
    EXPECT_EQ(bench.doc.GetBytesTransferred(), -1);
}

}  // namespace
}  // namespace zel::test
