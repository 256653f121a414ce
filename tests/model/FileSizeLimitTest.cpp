// Files beyond reason are refused by their size before they are parsed: configuration,
// settings, catalogue and language files alike, with a text that names the file and the limit.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/ZelConfigXml.h"
#include "model/ZelLanguageXml.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSettingsXml.h"
#include "platform/DataPaths.h"
#include "platform/MessageText.h"
#include "platform/XmlDom.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/TempFolder.h"

namespace {

constexpr std::uint64_t kLimit = zel::XmlDocument::MaxFileBytes;

// A file of `bytes` bytes that begins like a good file and takes next to no disk: the rest
// is a hole, which reads as zeros.
void MakeFile(const std::string& path, std::uint64_t bytes, std::string_view start) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(bytes)), 0);
    ::close(fd);
}

TEST(FileSizeLimitTest, TheDocumentRefusesALargerFileUnreadAndSaysWhy) {
    zel::test::TempFolder folder;
    zel::XmlDocument document;
    MakeFile(folder.File("huge.xml"), kLimit + 1, "<zelconfig/>");
    EXPECT_FALSE(document.Load(folder.File("huge.xml")));
    EXPECT_EQ(document.LastLoadFailure(), zel::XmlDocument::LoadFailure::TooLarge);
    EXPECT_FALSE(document.DocumentElement());

    folder.Write("small.xml", "<zelconfig/>");
    EXPECT_TRUE(document.Load(folder.File("small.xml")));
    EXPECT_EQ(document.LastLoadFailure(), zel::XmlDocument::LoadFailure::None);
    folder.Write("bad.xml", "<zelconfig>");
    EXPECT_FALSE(document.Load(folder.File("bad.xml")));
    EXPECT_EQ(document.LastLoadFailure(), zel::XmlDocument::LoadFailure::NotXml);
    EXPECT_FALSE(document.Load(folder.File("absent.xml")));
    EXPECT_EQ(document.LastLoadFailure(), zel::XmlDocument::LoadFailure::Unreadable);
}

TEST(FileSizeLimitTest, EachKindOfFileNamesTheFileAndTheLimit) {
    const zel::sim::GlobalsGuard globals;
    const zel::ScopedTextLookup texts([](std::string_view key) {
        return key == "FILE_TOO_LARGE" ? std::string("%s is over %s") : std::string(key);
    });
    zel::test::TempFolder folder;
    const zel::ScopedDataPaths paths(folder.Dir());
    const std::string config = folder.File("station.xml");
    MakeFile(config, kLimit + 1, "<zelconfig/>");
    MakeFile(folder.File("catalogue.xml"), kLimit + 1, "<zelprogrammer major=\"2\" minor=\"1\"/>");
    MakeFile(folder.File("zellanguage.xml"), kLimit + 4096, "<zellanguage/>");
    MakeFile(folder.File("zelsettings.xml"), kLimit * 2, "<zelsettings/>");

    TZelConfigXml document;
    EXPECT_FALSE(document.LoadFromFile(config));
    EXPECT_EQ(document.LastError, config + " is over 64 MiB");

    TZelProgramXml catalogue;
    EXPECT_FALSE(catalogue.LoadFromFile(folder.File("catalogue.xml")));
    EXPECT_EQ(catalogue.LastError, folder.File("catalogue.xml") + " is over 64 MiB");

    // Read before any language text exists: in English.
    TZelLanguageXml language;
    EXPECT_FALSE(language.LoadFromFile(true));
    EXPECT_EQ(language.LastError, "File " + folder.File("zellanguage.xml") +
                                      " is larger than 64 MiB and was not read.");

    // A settings file the program cannot read is kept aside and the program starts without.
    TZelSettingsXml settings;
    EXPECT_TRUE(settings.LoadFromFile());
    EXPECT_NE(settings.Warning.find("The settings file " + folder.File("zelsettings.xml") +
                                    " is larger than 64 MiB and was not read"),
              std::string::npos)
        << settings.Warning;
    EXPECT_FALSE(settings.KeptFile.empty());
    EXPECT_EQ(std::filesystem::file_size(settings.KeptFile), kLimit * 2);
}

}  // namespace
