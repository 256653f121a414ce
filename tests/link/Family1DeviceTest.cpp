// The family 1 device as tools/zelsim builds and serves it: the records from a file or a
// made-up month, the empty configuration, and zelsim itself answering a record request and
// starting its boot loader on a pseudo-terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "exchange/Zel935xxImageLayout.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/ZelsimProcess.h"
#include "tests/sim/Family1Device.h"
#include "tests/sim/Family1FieldImage.h"

namespace zel::test {
namespace {

using namespace std::chrono;

std::string RecordText(const sim::Family1Record& record) {
    const auto end = std::find(record.begin(), record.end(), 0);
    return std::string(record.begin(), end);
}

TEST(Family1Device, RecordTextIsNormalisedOrRefusedByLine) {
    // Returns the record's bytes up to its first zero byte, or all of them when none is zero,
    // since a record whose text ends early is padded with zeros after it.
    std::string text = "d;18/03/05 10:00:00;T1;1.5;0;\r\n\r\ns;18/03/05 10:15:00;T1;2;0;";
    std::string why;
    // The text is rewritten in place. CR LF becomes LF, the empty line is dropped, and the last
    // line gains a line feed.
    ASSERT_TRUE(sim::NormaliseFamily1RecordText(text, why)) << why;
    EXPECT_EQ(text, "d;18/03/05 10:00:00;T1;1.5;0;\ns;18/03/05 10:15:00;T1;2;0;\n");

    // One fault per case: month 13, hour 24, no separator after the time, a line cut after its
    // date, no record shape at all, and a zero byte inside the line. The explicit length keeps
    // that zero byte in the string, where a plain literal would end.
    const std::string bads[] = {"d;18/13/05 10:00:00;T1;1;0;",
                                "d;18/03/05 24:00:00;T1;1;0;",
                                "d;18/03/05 10:00:00T1;1;0;",
                                "d;18/03/05",
                                "hello",
                                std::string("d;18/03/05 10:00:00;T1\0;1;0;", 27)};
    for (const std::string& bad : bads) {
        SCOPED_TRACE(bad);
        std::string two = "x;18/03/05 00:00:00;\n" + bad + "\n";
        EXPECT_FALSE(sim::NormaliseFamily1RecordText(two, why));
        EXPECT_EQ(why, "line 2 is not a record line");
    }
}

TEST(Family1Device, MadeUpMonthUpToNowInBothMemories) {
    sim::Family1DeviceOptions options;
    options.model = "ZEL93II";
    options.major = 1;
    options.minor = 8;
    // Noon plus seven minutes on 10 May 2024. The first record is dated 24/04/11 at midnight, and
    // the last line is stamped 12:00:00, which is no later than this time.
    options.now = sys_days(year(2024) / 5 / 10) + hours(12) + minutes(7);
    std::string error;
    const auto device = sim::MakeFamily1Device(options, error);
    // An empty result means refusal, with the reason left in error.
    ASSERT_TRUE(device) << error;
    auto& normal = device->Records().Normal();
    const std::string first = RecordText(normal.Record(0));
    EXPECT_EQ(first.substr(0, 20), "d;24/04/11 00:00:00;");
    const std::string last = RecordText(normal.Record(normal.UsedRecords() - 1));
    EXPECT_TRUE(last.ends_with("\n")) << last;
    // Searching back from size() - 2 skips the record's own final line feed and finds the one
    // before the last line; +1 starts just after it. With no earlier line feed, rfind gives npos
    // and npos + 1 wraps to 0, so the whole record is taken as the line.
    const std::string lastLine = last.substr(last.rfind('\n', last.size() - 2) + 1);
    EXPECT_EQ(lastLine.substr(0, 20), "s;24/05/10 12:00:00;");
    // The backup memory is filled with as many records as the normal one.
    EXPECT_EQ(device->Records().Backup().UsedRecords(), normal.UsedRecords());
    // A configured station, of the size the model's image plan gives.
    EXPECT_EQ(device->ConfigImage(), sim::Family1FieldImage("ZEL93II"));
    // The layout is chosen with the same model, major and minor set in the options above, so the
    // image size must agree with it.
    EXPECT_EQ(device->ConfigImage().size(), ChooseLayout935xx("ZEL93II", 1, 8).Layout.ImageSize);
}

TEST(Family1Device, BuiltFromFilesOrRefused) {
    const TempFolder folder;
    folder.Write("records.txt", "d;18/03/05 10:00:00;T1;1.5;0;RH;40;0;\n");
    folder.Write("image.bin", std::string(100, 'x'));
    // 16385 bytes is one byte over the limit that the refusal message below names.
    folder.Write("big.bin", std::string(16385, 'x'));
    sim::Family1DeviceOptions options;
    options.model = "ZEL520";
    options.recordsFile = folder.File("records.txt");
    options.imageFile = folder.File("image.bin");
    std::string error;
    auto device = sim::MakeFamily1Device(options, error);
    ASSERT_TRUE(device) << error;
    EXPECT_EQ(RecordText(device->Records().Normal().Record(0)),
              "d;18/03/05 10:00:00;T1;1.5;0;RH;40;0;\n");
    EXPECT_EQ(RecordText(device->Records().Backup().Record(0)),
              "d;18/03/05 10:00:00;T1;1.5;0;RH;40;0;\n");
    // A given image file is taken byte for byte in place of the configured one.
    EXPECT_EQ(device->ConfigImage(), std::vector<std::uint8_t>(100, 'x'));

    // The options are reused. Each refusal clears the previous bad field, so exactly one cause is
    // left to refuse.
    options.imageFile = folder.File("big.bin");
    EXPECT_FALSE(sim::MakeFamily1Device(options, error));
    EXPECT_EQ(error, "image larger than 16384 bytes");
    options.imageFile.clear();
    options.recordsFile = folder.File("missing.txt");
    EXPECT_FALSE(sim::MakeFamily1Device(options, error));
    EXPECT_EQ(error, "cannot read " + folder.File("missing.txt"));
    options.recordsFile.clear();
    options.model = "ZEL70";
    EXPECT_FALSE(sim::MakeFamily1Device(options, error));
    EXPECT_EQ(error, "unknown family 1 model ZEL70");
}

TEST(Family1Zelsim, ServesRecordsFromAFileAndItsBootLoader) {
    // The test runs the built tool as a separate process and cannot go on without it.
    ASSERT_TRUE(std::filesystem::exists(ZelsimPath())) << "build the zelsim tool first";
    const TempFolder folder;
    // The line is 29 characters plus CR LF, 31 bytes in all. Stored with a LF end, it takes 30
    // bytes.
    const std::string line = "d;18/03/05 10:00:00;T1;1.5;0;\r\n";
    std::string records;
    for (int i = 0; i < 40; ++i) records += line;  // CR LF line ends, as a download leaves them
    folder.Write("records.txt", records);
    Zelsim zelsim({"--model", "ZEL520", "--records", folder.File("records.txt"), "--pty"}, folder);
    const std::string banner = zelsim.Banner();
    // The banner must start with the model, version 1.0 and a /dev/ path; OpenPort finds the
    // pseudo-terminal from it.
    ASSERT_EQ(banner.rfind("ZEL520 1.0 on /dev/", 0), 0u) << banner;
    auto port = OpenPort(banner);
    ASSERT_TRUE(port);

    // GIMME DATA, record 1.
    const std::string block =
        ExchangeOnPort(*port, std::string("\x01\x10\x00\x00\x00\x01\x04", 7), 523);
    ASSERT_EQ(block.size(), 523u);
    EXPECT_EQ(block.substr(0, 8), std::string("\x01\x05\x00\x00\x00\x01\x02\x00", 8));
    // Record 1 goes on where record 0 stopped, in the middle of a line, with LF line ends.
    std::string stream;
    for (int i = 0; i < 40; ++i) stream += "d;18/03/05 10:00:00;T1;1.5;0;\n";
    // The stored text is 40 × 30 = 1200 bytes. Record 1 covers bytes 512 to 1023, and 512 = 17 ×
    // 30 + 2, so it starts two bytes into the eighteenth line.
    EXPECT_EQ(block.substr(8, 512), stream.substr(512, 512));
    // The DONE frame gets no reply, so nothing is read.
    EXPECT_EQ(ExchangeOnPort(*port, std::string("\x01\x06\x04", 3), 0), "");  // DONE

    // GOTO BOOT LOADER, then ESC.
    const std::string restart = "\x01\x03\x04" + std::string(sim::Family1BootLoader::kRestart);
    // The answer is the acknowledgement frame followed by the boot loader's restart text.
    EXPECT_EQ(ExchangeOnPort(*port, std::string("\x01\x88\x04", 3), restart.size()), restart);
    // After ESC the three bytes read must be the boot loader's prompt.
    EXPECT_EQ(ExchangeOnPort(*port, "\x1b", 3), sim::Family1BootLoader::kPrompt);
    port->Close();
    // Zelsim exits with status 0 once the port has been closed.
    EXPECT_EQ(zelsim.Stop(), 0);

    folder.Write("bad.txt", "d;18/03/05 10:00:00;T1;1.5;0;\nnot a record\n");
    Zelsim bad({"--model", "ZEL93III", "--records", folder.File("bad.txt"), "--pty"}, folder);
    // The second line of the file is not a record line, so zelsim exits with status 2 without
    // serving.
    EXPECT_EQ(bad.Wait(), 2);
}

}  // namespace
}  // namespace zel::test
