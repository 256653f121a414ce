// The configuration as the device holds it is kept as snapshot 3 after every read and write. A
// process without a private temporary folder cannot keep it: the read and the write hold all
// the same, with no error left behind, and the undo of it says why, in the folder's words.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "platform/PrivateTempDir.h"
#include "tests/exchange/Family1World.h"
#include "tests/exchange/Family2World.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {
namespace {

// What a read and then a write of `doc` (a document made without a private temporary folder)
// left behind.
struct Kept {
    bool Read = false;
    std::string AfterRead;
    bool Written = false;
    std::string AfterWrite;
};

struct Row {
    const char* family;
    // Reads and writes the device with a document made under `noFolder`.
    std::function<Kept(const std::string& noFolder)> run;
};

Kept Family1(const std::string& noFolder) {
    Family1Bench bench(sim::Family1Sim::Zel93III(1, 4));
    EXPECT_TRUE(bench.doc.SetDeviceType("ZEL93III", 1, 4));
    FillRichConfiguration(bench.doc);
    EXPECT_TRUE(bench.Connect(bench.doc));
    EXPECT_TRUE(bench.doc.WriteConfigurationToDevice(ProgramXml)) << bench.doc.LastError;
    bench.doc.CloseInterface();

    const ScopedPrivateTempDir broken(noFolder);
    TZelConfigXml doc;
    ConfigXml = &doc;
    EXPECT_TRUE(doc.SetDeviceType("ZEL93III", 1, 4));
    Kept kept;
    EXPECT_TRUE(bench.Connect(doc)) << doc.LastError;
    kept.Read = doc.ReadConfigurationFromDevice(ProgramXml);
    kept.AfterRead = doc.LastError;
    kept.Written = doc.WriteConfigurationToDevice(ProgramXml);
    kept.AfterWrite = doc.LastError;
    doc.CloseInterface();
    EXPECT_FALSE(doc.LoadFromTempFile(3));
    EXPECT_EQ(doc.LastError, PrivateTempDir::Failure());
    EXPECT_FALSE(doc.LastError.empty());
    ConfigXml = &bench.doc;
    return kept;
}

Kept Family2(const std::string& noFolder) {
    const ScopedPrivateTempDir broken(noFolder);
    // The bench's document is made here, without the folder.
    Family2Bench bench;
    Kept kept;
    kept.Read = bench.Read();
    kept.AfterRead = bench.doc.LastError;
    kept.Written = bench.Write();
    kept.AfterWrite = bench.doc.LastError;
    EXPECT_FALSE(bench.doc.LoadFromTempFile(3));
    EXPECT_EQ(bench.doc.LastError, PrivateTempDir::Failure());
    EXPECT_FALSE(bench.doc.LastError.empty());
    return kept;
}

TEST(DeviceSnapshot, WithoutAPrivateFolderTheDeviceSideHoldsAndTheUndoSaysWhy) {
    const Row rows[] = {{"family 1", Family1}, {"family 2", Family2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.family);
        TempFolder folder;
        const std::string missing = folder.File("no-tmp");
        const Kept kept = row.run(missing);
        EXPECT_TRUE(kept.Read);
        EXPECT_EQ(kept.AfterRead, "");
        EXPECT_TRUE(kept.Written);
        EXPECT_EQ(kept.AfterWrite, "");
    }
}

}  // namespace
}  // namespace zel::test
