// Writing a ZEL-717 configuration without a window: the family's checks that refuse a
// configuration before the device is even reached, and how long Cancel stays live.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/logic/workflows/ConfigurationWrite.h"
#include "exchange/DeviceSideHooks.h"
#include "link/TextCommandLink.h"
#include "model/DocumentDeviceMask.h"
#include "model/Globals.h"
#include "platform/MessageText.h"
#include "platform/Text.h"
#include "tests/exchange/Family2World.h"
#include "tests/exchange/ShippedCatalogue.h"
#include "tests/sim/Family2FieldStation.h"
#include "tests/uilogic/StartedOperation.h"
#include "tests/uilogic/WorkflowRecorder.h"

namespace zel::test {
namespace {

using Result = WriteOutcome::Result;
using Fault = sim::TextLineSim::Fault;

// The shipped catalogue, and a station as found in the field on the simulated ZEL717.
void UseFieldStation(Family2Bench& bench) {
    std::string error;
    bench.program = LoadShippedCatalogue(&error);
    ASSERT_NE(bench.program, nullptr) << error;
    ProgramXml = bench.program.get();
    sim::family2::SetFieldStation(bench.device.Store());
}

// The configuration such a station holds, as a file: what a read of it gives.
std::string Family2ConfigurationFile() {
    Family2Bench reader;
    UseFieldStation(reader);
    EXPECT_TRUE(reader.Read()) << reader.doc.LastError;
    return sim::WriteTempFile(reader.Saved());
}

// Such a station no one has talked to yet, and the window's document loaded from `file` with
// its mask current, as the window holds it before a write.
class Family2WriteBench : public Family2Bench {
public:
    explicit Family2WriteBench(const std::string& file) {
        UseFieldStation(*this);
        device.SetPromptOnConnect(true);
        EXPECT_TRUE(doc.LoadFromFile(file)) << doc.LastError;
        CurrentDeviceType = const_cast<TZelDeviceMask*>(DeviceMaskOf(ProgramXml, doc));
        EXPECT_NE(CurrentDeviceType, nullptr);
    }

    WriteOutcome Run() {
        ConfigurationWrite write(doc, CurrentDeviceType, ProgramXml,
                                 {TZelInterface::kLinkSerial, "ttyS0", 19200, ""}, 1,
                                 StartedOperation(cancel));
        write_ = &write;
        const WriteOutcome outcome = write.Run(view);
        write_ = nullptr;
        return outcome;
    }

    // From now on, every time a link serves the window while it waits and the device has
    // received a line beginning with `line`: the user presses Cancel, which does something
    // only while the write has not locked it.
    void PressCancelAfter(std::string line) {
        DeviceSideHooks hooks = GetDeviceSideHooks();
        hooks.PrepareLink = [prepare = hooks.PrepareLink, line, this](TZelInterface& link) {
            prepare(link);
            link.SetPump([line, this] {
                const auto& received = device.Received();
                if (write_ == nullptr ||
                    std::none_of(received.begin(), received.end(),
                                 [&](const std::string& l) { return l.starts_with(line); }))
                    return;
                ++pressed;
                if (!Locked()) write_->Cancel();
            });
        };
        SetDeviceSideHooks(std::move(hooks));
    }

    bool Locked() const {
        return std::ranges::count(view.Log, std::string("locked WRITE_CANNOT_BE_CANCELLED")) > 0;
    }

    // The lines the device received after the first one beginning with `line`, bare CRs too.
    Lines ReceivedAfter(const std::string& line) const {
        const auto& received = device.Received();
        auto at = std::find_if(received.begin(), received.end(),
                               [&](const std::string& l) { return l.starts_with(line); });
        return at == received.end() ? Lines{"no " + line} : Lines(at + 1, received.end());
    }

    WorkflowRecorder view;
    int pressed = 0;

private:
    ConfigurationWrite* write_ = nullptr;
};

// The refusal's text with what it names: the keys' own texts carry no place for them.
TextLookup NamingLookup() {
    return [](std::string_view key) {
        if (key == "VALUE_TOO_LONG_FOR_ANSWER") return std::string("%s: at most %s");
        if (key == "VALUE_HOLDS_CONTROL_CHARACTER") return std::string("%s holds control %s");
        return std::string(key);
    };
}

std::string AnswerRefusal(const std::string& what, int characters) {
    return Text("SYS_CONFIG_UPDATE_FAILED") + "\n" +
           FormatText(Text("VALUE_TOO_LONG_FOR_ANSWER"), {what, std::to_string(characters)});
}

std::string ControlRefusal(const std::string& what, const std::string& byte) {
    return Text("SYS_CONFIG_UPDATE_FAILED") + "\n" +
           FormatText(Text("VALUE_HOLDS_CONTROL_CHARACTER"), {what, byte});
}

// A line whose answer the link could not take whole, or that the device would not take as
// sent, is refused before the device is reached.
TEST(ConfigurationWriteFamily2, LinesTheDeviceCannotAnswerWholeAreRefusedBeforeTheDeviceIsReached) {
    const ScopedTextLookup texts(NamingLookup());
    const std::string file = Family2ConfigurationFile();
    const auto tag = [](std::size_t characters) {
        return [characters](TZelConfigXml& d) {
            // CHTE A1,"<tag>","m3/h","" comes back as its echo and as the record set, with
            // two CR LF and the prompt: 2n + 40 bytes of the link's 528.
            ChannelOf(d, "A1").second->Name = std::string(characters, 't');
            ChannelOf(d, "A1").second->Unit = "m3/h";
        };
    };
    const auto name = [](std::size_t characters) {
        // SYTE "<name>",34: 2n + 20 bytes.
        return [characters](TZelConfigXml& d) { d.Name = std::string(characters, 'n'); };
    };
    const auto tagged = [](std::string text) {
        return [text](TZelConfigXml& d) { ChannelOf(d, "A1").second->Name = text; };
    };
    struct Row {
        const char* name;
        std::function<void(TZelConfigXml&)> edit;
        std::string refused;  // empty: written
        std::string record;   // the device's record that then holds the long text
        std::string field;    // that record's field 0 or 1
    };
    const Row rows[] = {
        {"tag of 244 characters", tag(244), "", "CHTE A1", std::string(244, 't')},
        {"tag of 245 characters", tag(245), AnswerRefusal("A1, " + Text("TAG_NAME"), 244), "", ""},
        {"tag of 300 characters", tag(300), AnswerRefusal("A1, " + Text("TAG_NAME"), 244), "", ""},
        {"system name of 254 characters", name(254), "", "SYTE", std::string(254, 'n')},
        {"system name of 255 characters", name(255), AnswerRefusal(Text("SYSTEM_NAME"), 254), "",
         ""},
        // The device drops a control byte from the line; a CR ends the line there.
        {"tag holding a TAB", tagged("Flow\t2"),
         ControlRefusal("A1, " + Text("TAG_NAME"), "TAB (0x09)"), "", ""},
        {"tag holding a carriage return", tagged("Flow\rSYTI 0"),
         ControlRefusal("A1, " + Text("TAG_NAME"), "CR (0x0D)"), "", ""},
        {"tag holding DEL", tagged("Flow\x7F"),
         ControlRefusal("A1, " + Text("TAG_NAME"), "DEL (0x7F)"), "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Family2WriteBench bench(file);
        row.edit(bench.doc);
        if (row.refused.empty()) bench.prompts.AddDevicePassword(kSamePassword);
        const WriteOutcome outcome = bench.Run();
        if (!row.refused.empty()) {
            EXPECT_EQ(outcome.Ended, Result::Failed);
            EXPECT_EQ(outcome.Error, row.refused);
            // Not a line, the password's included: the device is not even connected.
            EXPECT_EQ(bench.device.Received(), Lines{});
            EXPECT_EQ(bench.prompts.PasswordsAsked(), 0);
            EXPECT_EQ(bench.view.Log, Lines{"status VALIDATING"});
            continue;
        }
        EXPECT_EQ(outcome.Ended, Result::Written) << outcome.Error << outcome.Validation;
        const sim::RecordStore::Fields* record = bench.device.Store().Find(row.record);
        ASSERT_NE(record, nullptr);
        const std::string quoted = "\"" + row.field + "\"";
        EXPECT_TRUE(std::ranges::count(*record, quoted) == 1) << sim::RecordStore::Join(*record);
        EXPECT_TRUE(bench.device.Errors().empty());
    }
}

TEST(ConfigurationWriteFamily2, CancelIsLiveUntilTheFirstSettingGoesOut) {
    const std::string file = Family2ConfigurationFile();
    struct Row {
        const char* name;
        const char* pressAfter;  // the user presses Cancel once the device has this line
        bool silentIdentity;     // the device stops answering when asked its identity
        Result ended;
        std::string error;
        bool locked;
    };
    const Row rows[] = {
        {"the device silent on its identity", "SYID", true, Result::Failed, Text("WRITE_CANCELLED"),
         false},
        {"the first setting gone out", "SYTE ", false, Result::Written, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Family2WriteBench bench(file);
        // Each answer takes longer than a poll: the window is served during every wait.
        bench.device.SetAnswerDelay(Millis(30));
        if (row.silentIdentity) bench.device.AddFault("SYID", Fault::Silence, -1);
        if (row.locked) bench.prompts.AddDevicePassword(kSamePassword);
        bench.PressCancelAfter(row.pressAfter);
        const SteadyTime start = bench.clock.Now();
        const WriteOutcome outcome = bench.Run();
        EXPECT_EQ(outcome.Ended, row.ended) << outcome.Error;
        EXPECT_EQ(outcome.Error, row.error);
        EXPECT_EQ(bench.Locked(), row.locked);
        EXPECT_GT(bench.pressed, 0);
        if (row.silentIdentity) {
            // At once, not after the link's time-outs; and nothing follows the identity.
            EXPECT_LT(bench.clock.Now() - start, TextCommandLink::kAnswerIdleTimeout);
            EXPECT_EQ(bench.ReceivedAfter("SYID"), Lines{});
            EXPECT_FALSE(bench.doc.DeviceInterface);
        } else {
            // The Cancel pressed while the first setting was answered did nothing.
            EXPECT_FALSE(bench.cancel);
        }
    }
}

}  // namespace
}  // namespace zel::test
