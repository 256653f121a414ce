// The user's Cancel on the link, against the family 1 and family 4 simulators in memory: once
// a wait ended by the cancel flag, nothing more is written but the byte that ends a
// pass-through; and the close of a pass-through whose redirect the device never confirmed.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "link/Zel070Frames.h"
#include "link/Zel935xxFrames.h"
#include "platform/MessageText.h"
#include "tests/link/Family1Fixture.h"
#include "tests/link/Family4Fixture.h"

namespace zel::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

class CancelledLink070 : public Family4Fixture {
protected:
    // The device stops before it answers `code`; the user cancels once it was sent.
    void CancelAt(std::uint32_t code) {
        device.GetFaults().silentCodes[code] = 1;
        pump = [this, code] {
            if (device.Count(code) > 0) cancel = true;
        };
    }
    // What the link wrote from `from` on.
    Bytes WrittenSince(std::size_t from) const {
        return Bytes(wire->Written().begin() + static_cast<std::ptrdiff_t>(from),
                     wire->Written().end());
    }
};

TEST_F(CancelledLink070, AfterACancelNoCommandIsWrittenButTheCloseByte) {
    CancelAt(code070::DownloadInfo);
    EXPECT_EQ(link->GetSysInfo(), Text("SYS_INFO_GET_FAILED"));
    // Ended by the cancel, not by the device's time-outs.
    EXPECT_LT(Elapsed(), Millis(1000));
    const std::size_t written = wire->Written().size();

    for (const std::uint32_t code : {code070::SetDateTime, code070::UpgradeFirmware,
                                     code070::UploadConfig, code070::Port1Redirect}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(link->SendCommand(code));
    }
    EXPECT_EQ(link->SetDeviceTime(), Text("DEVICE_TIME_SET_FAILED"));
    EXPECT_EQ(link->GetActualValues(), Text("ACTUAL_VALUES_GET_FAILED"));
    const Bytes typed{'A', 'T', '\r'};
    EXPECT_FALSE(link->Write(typed));
    EXPECT_TRUE(WrittenSince(written).empty());
    EXPECT_TRUE(Logged("Not sent: the operation was cancelled"));
    EXPECT_LT(Elapsed(), Millis(1000));

    // What brings the device back to its normal state still goes out.
    EXPECT_TRUE(link->SendCommand(code070::CloseComDirect));
    EXPECT_EQ(WrittenSince(written), (Bytes{26}));
    // The next operation starts with the flag lowered.
    cancel = false;
    pump = nullptr;
    EXPECT_EQ(link->SetDeviceTime(), "");
}

// How a pass-through is closed, by what the redirect and the close got from the device.
TEST(PassThroughClose070, APassThroughAskedForIsClosedAlsoUnconfirmed) {
    struct Row {
        const char* name;
        int silentRedirects;  // redirects the device does not answer (3: none answered)
        bool cancelled;       // the user cancels while the redirect waits
        int silentCloses;     // close bytes the device does not answer
        std::string closeText;
        Millis closeLimit;  // the close took less than this
        const char* logged;
    };
    const std::string failed = Text("CLOSE_INTERNAL_COM_FAILED");
    const Row rows[] = {
        {"cancelled while the redirect waits", 1, true, 0, "", Millis(100),
         "Close of the pass-through sent, no answer awaited after the cancel"},
        {"the redirect never answered", 3, false, 1, "", Millis(7000),
         "Close of an unconfirmed pass-through not answered"},
        {"the redirect never answered, the close answered", 3, false, 0, "", Millis(1500), ""},
        {"confirmed, the close never answered", 0, false, 3, failed, Millis(20000), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Family4Link rig;
        rig.device.GetFaults().silentCodes[code070::Port1Redirect] = row.silentRedirects;
        rig.device.GetFaults().silentCodes[code070::CloseComDirect] = row.silentCloses;
        if (row.cancelled) {
            rig.pump = [&rig] {
                if (rig.device.Count(code070::Port1Redirect) > 0) rig.cancel = true;
            };
        }
        const std::string opened = rig.link->OpenInternalCom(1, 0, 0);
        EXPECT_EQ(opened.empty(), row.silentRedirects == 0);
        const SteadyTime closing = rig.clock.Now();
        EXPECT_EQ(rig.link->CloseInternalCom(), row.closeText);
        EXPECT_LT(rig.clock.Now() - closing, row.closeLimit);
        EXPECT_GE(rig.device.Count(code070::CloseComDirect), 1);
        EXPECT_FALSE(rig.device.PassThrough().has_value());
        if (*row.logged != '\0') {
            EXPECT_TRUE(rig.Logged(row.logged));
        }
        // Closed for good: a second close sends nothing.
        const std::size_t written = rig.wire->Written().size();
        EXPECT_EQ(rig.link->CloseInternalCom(), "");
        EXPECT_EQ(rig.wire->Written().size(), written);
        rig.Check();
    }
}

class CancelledLink935xx : public Family1Fixture {
protected:
    void CancelAt(std::uint32_t code) {
        device.GetFaults().silentCodes[code] = 1;
        link->SetPump([this, code] {
            if (device.Count(code) > 0) cancel = true;
        });
    }
};

TEST_F(CancelledLink935xx, AfterACancelNoCommandIsWrittenButTheCloseByte) {
    CancelAt(code935xx::GimmeSys);
    EXPECT_EQ(link->GetSysInfo(), Text("SYS_INFO_GET_FAILED"));
    EXPECT_LT(Elapsed(), Millis(1000));
    const std::size_t written = fake->Written().size();

    EXPECT_FALSE(link->SendBreak());
    EXPECT_EQ(link->StartDevice(), Text("DEVICE_START_FAILED"));
    EXPECT_EQ(link->DeleteSysConfig(), Text("SYS_CONFIG_DELETE_FAILED"));
    EXPECT_FALSE(link->SendCommand(code935xx::UpgradeFirmware));
    EXPECT_FALSE(link->SendBootLoaderCommand('1'));
    EXPECT_EQ(fake->Written().size(), written);
    EXPECT_LT(Elapsed(), Millis(1000));

    // The bytes that lead the device back out of its boot loader or a pass-through go.
    EXPECT_TRUE(link->SendBootLoaderCommand('3'));
    EXPECT_TRUE(link->SendCommand(code935xx::CloseComDirectNew));
    EXPECT_EQ(Bytes(fake->Written().begin() + static_cast<std::ptrdiff_t>(written),
                    fake->Written().end()),
              (Bytes{'3', 26}));
}

TEST_F(CancelledLink935xx, AnUnconfirmedRedirectIsClosedWithoutWaitingAfterACancel) {
    CancelAt(code935xx::Com1Direct);
    EXPECT_EQ(link->OpenInternalCom(1, 0, 0), Text("OPEN_INTERNAL_COM_FAILED"));
    const SteadyTime closing = clock.Now();
    EXPECT_EQ(link->CloseInternalCom(), "");
    EXPECT_LT(clock.Now() - closing, Millis(100));
    EXPECT_EQ(device.Received().back(), code935xx::CloseComDirectNew);
    EXPECT_EQ(device.Starts(), 0);
    EXPECT_TRUE(Logged("Close of the pass-through sent, no answer awaited after the cancel"));
}

}  // namespace
}  // namespace zel::test
