// The communication log of a link the document's own Connect makes: the program's log file,
// unless the caller hands in another one.

#include <gtest/gtest.h>

#include <string>

#include "exchange/DeviceSideHooks.h"
#include "model/Globals.h"
#include "platform/DataPaths.h"
#include "tests/exchange/Family1World.h"

namespace zel::test {
namespace {

const char* const kBanner = "***** Protocol: ZEL-93 II / ZEL-93 III / ZEL-520 *****";

bool HasLine(const std::string& raw, const std::string& line) {
    return raw.find(line + "\r\n") != std::string::npos;
}

TEST(DocumentLink, WritesTheProgramLogUnlessHandedAnother) {
    TempFolder folder;
    ScopedDataPaths paths(folder.Dir());
    Family1Bench bench(sim::Family1Sim::Zel93III(1, 4));
    ASSERT_TRUE(bench.doc.SetDeviceType("ZEL93III", 1, 4));
    FillRichConfiguration(bench.doc);
    DeviceSideHooks handedIn = GetDeviceSideHooks();
    DeviceSideHooks none = handedIn;
    none.Log = nullptr;

    // Nobody hands in a log: every line, the banner first, goes to the program's log file.
    SetDeviceSideHooks(none);
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    ASSERT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    bench.doc.CloseInterface();
    const std::string raw = ReadWholeFile(DataPaths::LogFile());
    EXPECT_EQ(DataPaths::LogFile(), folder.File(std::string(DataPaths::LogName)));
    for (const char* line : {kBanner, "Comport open", "CONFIG data assembled", "Comport closed"})
        EXPECT_TRUE(HasLine(raw, line)) << line << "\n" << raw;
    EXPECT_EQ(raw.find(kBanner), 20u);  // the first line, after its stamp
    EXPECT_TRUE(bench.log.Lines().empty());

    // A log handed in gets the whole connection and the program's log file nothing more.
    SetDeviceSideHooks(handedIn);
    ASSERT_TRUE(bench.Connect(bench.doc)) << bench.doc.LastError;
    bench.doc.CloseInterface();
    EXPECT_EQ(ReadWholeFile(DataPaths::LogFile()), raw);
    EXPECT_TRUE(bench.Logged(kBanner));
    EXPECT_TRUE(bench.Logged("Comport open"));
    EXPECT_TRUE(bench.Logged("Comport closed"));
}

}  // namespace
}  // namespace zel::test
