// The private temporary folder as the transfers see it: nothing to say while it is there; the
// folder it was to be made in and the system's reason when it is not, to the user and in the
// log.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "link/TempFolder.h"
#include "platform/MessageText.h"
#include "platform/PrivateTempDir.h"
#include "platform/Text.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {
namespace {

TEST(TempFolder, SaysNothingWhileTheFolderIsThere) {
    CapturedLog log;
    EXPECT_EQ(TempFolderFailure(), "");
    LogTempFolderFailure(log.Log());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TempFolder, NamesTheFolderAndTheSystemsReason) {
    TempFolder folder;
    const std::string missing = folder.File("no-tmp");
    const ScopedPrivateTempDir broken(missing);
    EXPECT_EQ(TempFolderFailure(),
              WithReason(FormatText(Text("TEMP_FOLDER_FAILED"), {missing}), SystemReason(ENOENT)));
    CapturedLog log;
    LogTempFolderFailure(log.Log());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"No private temporary folder \"" + missing +
                                                     ": " + SystemReason(ENOENT) + "\""}));
}

}  // namespace
}  // namespace zel::test
