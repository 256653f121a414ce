// tools/zelsim serving the text-command models on a pseudo-terminal, started as a person
// trying the program would start it: the banner names the port, the device answers there, and
// its records survive the session in the state file. The family 1 models share the serving
// loop and keep their traffic log; the options of the framed models are checked alike.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/sim/TempFolder.h"
#include "tests/sim/ZelsimProcess.h"

namespace zel::test {
namespace {

using namespace std::chrono_literals;

// Each test starts zelsim as a child process and reaches it through what its banner names; the
// fixture's folder gives every test its own state and log files.
class ZelsimTextModels : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before any process is started, so a tool missing beside
        // the test executable reads as this one message rather than as empty banners.
        ASSERT_TRUE(std::filesystem::exists(ZelsimPath())) << "build the zelsim tool first";
    }
    TempFolder folder;
};

// Two sessions share one state file: the first writes a record and is stopped, and the second,
// started without --version, answers with that record, so it was kept on disk across the restart.
TEST_F(ZelsimTextModels, Zel717AnswersOnAPtyAndKeepsWrittenRecords) {
    const std::string state = folder.File("zel717.txt");
    {
        Zelsim zelsim({"--model", "ZEL717", "--version", "1.7", "--pty", "--state", state}, folder);
        const std::string banner = zelsim.Banner();
        // rfind with position 0 matches only at the start, so this checks that the banner begins
        // with the model, the version and a device path.
        ASSERT_EQ(banner.rfind("ZEL717 1.7 on /dev/", 0), 0u) << banner;
        auto port = OpenPort(banner);
        ASSERT_TRUE(port);
        // Each reply echoes the command, then gives the answer, then ends with the ">" prompt.
        EXPECT_EQ(Exchange(*port, "SYID"), "SYID\r\nZEL717,Sw.ver. 1.7\r\n>");
        EXPECT_EQ(Exchange(*port, "ENSY \"1234\""), "ENSY \"1234\"\r\n3\r\n>");
        EXPECT_EQ(Exchange(*port, "SYTE \"Test\",5"), "SYTE \"Test\",5\r\n\"Test\",5\r\n>");
        port->Close();
        // Stop sends SIGTERM and waits up to five seconds; 0 means zelsim ended normally on the
        // signal.
        EXPECT_EQ(zelsim.Stop(), 0);
    }
    // The state file holds one NAME=value record per line; the newlines around it make the match a
    // whole line.
    EXPECT_NE(ReadWholeFile(state).find("\nSYTE=\"Test\",5\n"), std::string::npos);

    Zelsim again({"--model", "ZEL717", "--pty", "--state", state}, folder);
    auto port = OpenPort(again.Banner());
    ASSERT_TRUE(port);
    EXPECT_EQ(Exchange(*port, "SYTE"), "SYTE\r\n\"Test\",5\r\n>");
    port->Close();
    EXPECT_EQ(again.Stop(), 0);
}

TEST_F(ZelsimTextModels, Zel6912SavesWhatItWasToldToSave) {
    const std::string state = folder.File("zel6912.txt");
    Zelsim zelsim({"--model", "ZEL6912", "--pty", "--state", state}, folder);
    auto port = OpenPort(zelsim.Banner());
    ASSERT_TRUE(port);
    // Only the first nine characters are compared, which is the baud-rate line the configuration
    // listing starts with.
    EXPECT_EQ(Exchange(*port, "#CF").substr(0, 9), "BD 9600\r\n");
    EXPECT_EQ(Exchange(*port, "#ID7"), "ID 7\r\n>");
    EXPECT_EQ(Exchange(*port, "##S"), "Configuration saved\r\n>");
    port->Close();
    EXPECT_EQ(zelsim.Stop(), 0);
    // The ID set by #ID7 and saved by ##S is in the state file once the process has stopped.
    EXPECT_NE(ReadWholeFile(state).find("\nID=7\n"), std::string::npos);
}

// Neither process prints a banner, so only their exit codes are checked: 1 for a state file zelsim
// refuses, which it leaves byte for byte as it was, and 2 for an option the model does not take.
TEST_F(ZelsimTextModels, RefusesAMalformedStateFileAndWrongOptions) {
    folder.Write("bad.txt", "SYTE=\"a\"\n");
    Zelsim bad({"--model", "ZEL8140", "--pty", "--state", folder.File("bad.txt")}, folder);
    EXPECT_EQ(bad.Wait(), 1);
    EXPECT_EQ(ReadWholeFile(folder.File("bad.txt")), "SYTE=\"a\"\n");
    Zelsim wrong({"--model", "ZEL6912", "--pty", "--password", "x"}, folder);
    EXPECT_EQ(wrong.Wait(), 2);
}

TEST_F(ZelsimTextModels, HelpListsEveryModelAndOption) {
    // Whichever model the other arguments name.
    for (const char* model : {"ZEL93III", "ZEL717"}) {
        SCOPED_TRACE(model);
        Zelsim zelsim({"--model", model, "--help"}, folder);
        const std::string help = zelsim.Output();
        EXPECT_EQ(zelsim.Wait(), 0);
        for (const char* word :
             {"ZEL93III", "ZEL93II", "ZEL520", "ZEL70", "ZEL62", "ZEL717", "ZEL8140", "ZEL6912",
              "--model", "--pty", "--tcp", "--login", "--modem", "--dial-result", "--dial-delay",
              "--guard-time", "--version", "--image", "--save", "--records", "--gsm", "--gps",
              "--gps-port", "--log", "--serial", "--option-board", "--state", "--password",
              "--unasked-prompt", "--help"}) {
            EXPECT_NE(help.find(word), std::string::npos) << word;
        }
    }
}

TEST_F(ZelsimTextModels, Zel717TakesTheLogInOptionOfTheOtherModels) {
    // With --login the chosen password replaces "1234", which the first test saw accepted: "1234"
    // now answers 0 and the chosen one answers 3.
    Zelsim zelsim({"--model", "ZEL717", "--pty", "--login", "s3cret"}, folder);
    auto port = OpenPort(zelsim.Banner());
    ASSERT_TRUE(port);
    EXPECT_EQ(Exchange(*port, "ENSY \"1234\""), "ENSY \"1234\"\r\n0\r\n>");
    EXPECT_EQ(Exchange(*port, "ENSY \"s3cret\""), "ENSY \"s3cret\"\r\n3\r\n>");
    port->Close();
    EXPECT_EQ(zelsim.Stop(), 0);
}

TEST_F(ZelsimTextModels, Family1SessionsReachTheTrafficLog) {
    const std::string log = folder.File("device.log");
    Zelsim zelsim({"--model", "ZEL93III", "--tcp", "0", "--log", log}, folder);
    const std::string banner = zelsim.Banner();
    const auto colon = banner.rfind(':');
    ASSERT_EQ(banner.rfind("ZEL93III 1.0 on 127.0.0.1:", 0), 0u) << banner;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(banner.substr(colon + 1))));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Opening and closing a connection without sending anything is the whole session the log must
    // record.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    // The log is polled every 10 ms for up to 3 s, since zelsim writes the disconnect on its own
    // time; if the line never appears the test still stops the process and the checks below print
    // the log.
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (ReadWholeFile(log).find(" disconnected\r\n") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        ::usleep(10000);
    }
    EXPECT_EQ(zelsim.Stop(), 0);
    const std::string text = ReadWholeFile(log);
    EXPECT_NE(text.find(" connected\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" disconnected\r\n"), std::string::npos) << text;
}

// The GPS receiver of a ZEL70 or ZEL62 sits only where the program's catalogue offers the
// receiver's sensor, since the station holds it there: another port is refused, naming the one
// the receiver takes. The family 1 models take any internal port.
TEST_F(ZelsimTextModels, AFamily4GpsPortTheCatalogueDoesNotOfferIsRefused) {
    struct Case {
        std::vector<std::string> args;
        bool served;
        const char* said;  // a refusal's reason, or the start of the banner
    };
    const Case cases[] = {
        {{"--model", "ZEL70", "--gps-port", "1"}, false, "receiver of a ZEL70 is on port 3 only"},
        {{"--model", "ZEL62", "--gps-port", "2"}, false, "receiver of a ZEL62 is on port 3 only"},
        {{"--model", "ZEL70", "--version", "1.4", "--gps-port", "2"}, false, "on port 3 only"},
        {{"--model", "ZEL70", "--gps-port", "3"}, true, "ZEL70 2.0 on /dev/"},
        {{"--model", "ZEL62", "--gps"}, true, "ZEL62 2.0 on /dev/"},
        {{"--model", "ZEL93III", "--gps-port", "5"}, true, "ZEL93III 1.0 on /dev/"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        // A folder per case keeps each run's files apart from the others.
        TempFolder own;
        std::vector<std::string> args = c.args;
        args.push_back("--pty");
        Zelsim zelsim(args, own, true);
        // A served case prints a banner and runs until SIGTERM; a refused one prints its reason
        // and exits with 2 on its own, so its whole output is read instead.
        if (c.served) {
            const std::string banner = zelsim.Banner();
            EXPECT_EQ(banner.rfind(c.said, 0), 0u) << banner;
            EXPECT_EQ(zelsim.Stop(), 0);
        } else {
            const std::string output = zelsim.Output();
            EXPECT_NE(output.find(c.said), std::string::npos) << output;
            EXPECT_EQ(zelsim.Wait(), 2);
        }
    }
}

}  // namespace
}  // namespace zel::test
