// A ZEL70 reached through the document's own Connect, as a user would with zelsim: over the
// in-memory transport, a real pseudo-terminal, and loopback TCP behind the device's log-in.
// Identify, set the layout, download the configuration, upload it back, download a day of
// data; then read the whole configuration and write it back edited, leaving no password of it
// in the communication log and no image file behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>

#include "exchange/DeviceSideHooks.h"
#include "exchange/ZelConfig070.h"
#include "link/Zel070Interface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelProgramXml.h"
#include "platform/MessageText.h"
#include "platform/PrivateTempDir.h"
#include "tests/exchange/Family1World.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/link/ScriptedPrompts.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/FakeTransport.h"
#include "tests/sim/Family4Device.h"
#include "tests/sim/Family4Files.h"
#include "tests/sim/Family4Images.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/ServedInThread.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {
namespace {

using namespace std::chrono;

// The device as zelsim builds it: a rich configuration from an image file, a week of records
// up to 8 March 2018.
std::unique_ptr<sim::Family4Sim> MakeDevice() {
    // The options build the device as zelsim does: model ZEL70 at version 2.1, with the canonical
    // image for that type saved to a temporary .img file as its starting configuration.
    sim::Family4DeviceOptions options;
    options.model = "ZEL70";
    options.major = 2;
    options.minor = 1;
    const std::vector<std::uint8_t> image = sim::CanonicalImage070("ZEL70", 2, 1).Bytes();
    options.imageFile = sim::WriteTempFile(std::string(image.begin(), image.end()), ".img");
    // A fixed "now" keeps the 5 to 6 March download in Session inside the simulated records,
    // whatever the real date.
    options.now = sys_days{2018y / March / 8};
    std::string error;
    // On failure `error` carries the reason into the test's output.
    auto device = sim::MakeFamily4Device(options, error);
    EXPECT_TRUE(device) << error;
    // Real links run the device's waits short.
    device->GetPauses().busyInterval = Millis(5);
    // A fault is injected on one frame, so every session below also goes through the link's
    // handling of busy answers.
    device->GetFaults().busyFrames[166] = 2;
    return device;
}

// Gives each test one program, document, log, prompt script and temp folder. It points the global
// ProgramXml and ConfigXml at its own members. `guard` is declared first, so it is built first and
// destroyed last, and it restores those globals after everything else is gone.
class Family4Connected {
public:
    explicit Family4Connected(sim::Family4Sim& d) : device(d) {
        EXPECT_TRUE(program.LoadFromFile(Family1Fixture("catalogue_family4.xml")))
            << program.LastError;
        ProgramXml = &program;
        ConfigXml = &doc;
        EXPECT_TRUE(doc.SetDeviceType("ZEL70", 2, 1));
    }
    // The link is closed before the hooks are cleared, so the close still runs with this test's
    // log and prompts.
    ~Family4Connected() {
        doc.CloseInterface();
        SetDeviceSideHooks({});
    }

    // Every Connect after this runs `prepare` on its new link. Log-in questions are answered from
    // `prompts`, and the link's log goes into `log`.
    void SetHooks(std::function<void(TZelInterface&)> prepare) {
        DeviceSideHooks hooks;
        hooks.Prompts = &prompts;
        hooks.Log = &log.Log();
        hooks.PrepareLink = std::move(prepare);
        SetDeviceSideHooks(std::move(hooks));
    }

    // What a session does with the device once Connect succeeded.
    void Session() {
        // The cast fails unless Connect chose the ZEL-070 link for the ZEL70 type set in the
        // constructor.
        auto* link = dynamic_cast<TZel070Interface*>(doc.DeviceInterface.get());
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(log.Has("***** Protocol: ZEL-070 *****"));

        std::string type;
        int major = 0;
        int minor = 0;
        ASSERT_EQ(link->GetDeviceType(type, major, minor), "");
        EXPECT_EQ(type, "ZEL70");
        EXPECT_EQ(major, 2);
        EXPECT_EQ(minor, 1);
        ASSERT_TRUE(doc.SetDeviceType(type, major, minor));

        // GetSysConfig leaves the downloaded image at the start of DataBuffer. The received count
        // must equal the layout's whole image size.
        const std::uint32_t imageSize = kStandardLayout070.ImageSize;
        ASSERT_EQ(link->GetSysConfig(), "");
        ASSERT_EQ(link->GetFileBytesReceived(), imageSize);
        std::vector<std::uint8_t> image(link->DataBuffer.begin(),
                                        link->DataBuffer.begin() + imageSize);
        EXPECT_EQ(image, device.ConfigImage());
        // XOR with 0x5A changes the byte whatever it held (0x00 becomes 0x5A). The local copy and
        // DataBuffer are changed together, so the upload has a known expected result.
        image[200] ^= 0x5A;
        link->DataBuffer[200] = image[200];
        ASSERT_EQ(link->UpdateSysConfig(imageSize), "");
        EXPECT_EQ(device.ConfigImage(), image);

        // The expected file is built by Family4RecordFile from the device's own records for the
        // same window. The first line must carry the start time 2018-03-05 00:00:00 as
        // 180305000000.
        const std::string target = folder.File("march5.txt");
        ASSERT_EQ(link->DownloadData(local_days{2018y / March / 5}, local_days{2018y / March / 6},
                                     target),
                  "");
        const std::string data = folder.Read("march5.txt");
        EXPECT_EQ(data, sim::Family4RecordFile(device.Records(), {18, 3, 5, 0, 0, 0},
                                               {18, 3, 6, 0, 0, 0}));
        EXPECT_TRUE(data.starts_with("S;180305000000;")) << data.substr(0, 40);

        // The whole configuration, read, edited and written back.
        ASSERT_TRUE(doc.ReadConfigurationFromDevice(ProgramXml)) << doc.LastError;
        EXPECT_EQ(doc.Name, "Riverside");
        EXPECT_EQ(DownloadColumns070(doc)->size(), 6u);
        doc.Name = "Upstream";
        ASSERT_TRUE(doc.WriteConfigurationToDevice(ProgramXml)) << doc.LastError;
        // The expected image keeps the byte-200 edit. Its 32-byte name field at SystemOffset is
        // zeroed and then holds "Upstream", so the write must leave the rest of the image as it
        // read it.
        const std::size_t name = kStandardLayout070.SystemOffset;
        std::fill(image.begin() + name, image.begin() + name + 32, 0);
        const std::string upstream = "Upstream";
        std::copy(upstream.begin(), upstream.end(), image.begin() + name);
        EXPECT_EQ(device.ConfigImage(), image);
        // Every password of the image ends in "secret".
        EXPECT_EQ(log.Raw().find("secret"), std::string::npos);
        // The link is closed before the simulator's errors are collected. The two uploads are
        // UpdateSysConfig and WriteConfigurationToDevice.
        doc.CloseInterface();
        for (const auto& e : device.Errors()) ADD_FAILURE() << "simulator: " << e;
        EXPECT_EQ(device.ConfigUploads(), 2);
        // The image passes through temporary .bin files; none may outlast the session.
        for (const auto& entry : std::filesystem::directory_iterator(PrivateTempDir::Path()))
            EXPECT_NE(entry.path().extension(), ".bin") << entry.path();
    }

    sim::GlobalsGuard guard;
    TZelProgramXml program;
    sim::Family4Sim& device;
    TZelConfigXml doc;
    std::atomic<bool> cancel{false};
    CapturedLog log;
    ScriptedPrompts prompts;
    TempFolder folder;
};

// Every serial open gets a FakeTransport on the virtual clock, wired to this device, so no real
// line or real waiting is involved.
TEST(Family4Connect, InMemory) {
    auto device = MakeDevice();
    Family4Connected world(*device);
    VirtualClock clock;
    world.SetHooks([&](TZelInterface& link) {
        link.SetClock(clock);
        TransportFactory factory;
        factory.serial = [&](const std::string&, int, std::string&) {
            auto transport = std::make_unique<sim::FakeTransport>(clock);
            sim::AttachToFake(*transport, *device);
            return std::unique_ptr<Transport>(std::move(transport));
        };
        link.SetTransportFactory(std::move(factory));
    });
    ASSERT_TRUE(world.doc.Connect(TZelInterface::kLinkSerial, "ttyS0", 19200, "", &world.cancel))
        << world.doc.LastError;
    world.Session();
    // The serial path never asks for a log-in.
    EXPECT_EQ(world.prompts.LoginsAsked(), 0);
}

// On real lines only the settle time is cut; the link keeps its own clock and transport.
void ShortPauses(TZelInterface& link) { link.OpenSettleTime = Millis(0); }

TEST(Family4Connect, OverAPseudoTerminal) {
    auto device = MakeDevice();
    Family4Connected world(*device);
    world.SetHooks(ShortPauses);
    sim::ServedInThread serving(sim::SimServer::OnPty(*device));
    ASSERT_TRUE(world.doc.Connect(TZelInterface::kLinkSerial, serving.server->Address(), 115200, "",
                                  &world.cancel))
        << world.doc.LastError;
    world.Session();
}

// Port 0 lets the system choose a port, and Port() reads it back. The gate wants field / pw-070.
TEST(Family4Connect, OverTcpBehindTheLogIn) {
    auto device = MakeDevice();
    Family4Connected world(*device);
    world.SetHooks(ShortPauses);
    sim::LoginGate::Config gate;
    gate.user = "field";
    gate.password = "pw-070";
    sim::ServedInThread serving(sim::SimServer::OnLoopbackTcp(*device, 0, gate));
    // The first scripted answer is wrong, so Connect must ask again; hence two log-ins asked.
    world.prompts.AddLogin(std::pair<std::string, std::string>{"field", "wrong"});
    world.prompts.AddLogin(std::pair<std::string, std::string>{"field", "pw-070"});
    ASSERT_TRUE(world.doc.Connect(TZelInterface::kLinkTcp, "127.0.0.1", 0,
                                  std::to_string(serving.server->Port()), &world.cancel))
        << world.doc.LastError;
    EXPECT_EQ(world.prompts.LoginsAsked(), 2);
    world.Session();
    // The accepted password must not reach the log either.
    EXPECT_EQ(world.log.Raw().find("pw-070"), std::string::npos);
}

}  // namespace
}  // namespace zel::test
