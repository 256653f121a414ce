/*
 * Tests the file helpers: conversion between Unix text and CR-LF disk text, conversion between
 * UTF-8 and single-byte code pages, the process's private temporary folder, and AtomicWrite. The
 * temporary folder supplies the unique names that the text-file and AtomicWrite tests write to.
 * ScopedFileSizeLimit is what makes a write fail part-way.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/CodePages.h"
#include "platform/Files.h"
#include "platform/MessageText.h"
#include "platform/PrivateTempDir.h"
#include "platform/TextModeFile.h"
#include "tests/platform/FileSizeLimit.h"
#include "tests/sim/TempFolder.h"

namespace zel {
namespace {

// ToDisk turns every "\n" into "\r\n", even one after an existing "\r", so "a\r\nb" becomes
// "a\r\r\nb". FromDisk turns only "\r\n" pairs back, which undoes that, and stops at the first
// Ctrl-Z byte 0x1a. A lone "\r" and NUL bytes pass both ways unchanged.
TEST(TextModeFile, ConvertsLineEndsAndStopsAtCtrlZ) {
    struct Case {
        std::string text, disk;
    } toDisk[] = {
        {"", ""},         {"a\nb\n", "a\r\nb\r\n"}, {"a\r\nb", "a\r\r\nb"}, {"\n\n", "\r\n\r\n"},
        {"a\rb", "a\rb"},
    };
    for (const auto& c : toDisk) EXPECT_EQ(TextModeFile::ToDisk(c.text), c.disk) << c.text;
    struct Case2 {
        std::string disk, text;
    } fromDisk[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\nb", "a\nb"},
        {"a\rb\r", "a\rb\r"},
        {"a\r\r\nb", "a\r\nb"},
        {"ab\x1a"
         "cd\r\n",
         "ab"},
        {"\x1a", ""},
        {"a\r", "a\r"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : fromDisk) EXPECT_EQ(TextModeFile::FromDisk(c.disk), c.text) << c.disk;
}

// Append adds converted text after what is there, Write replaces the whole file, and Read converts
// back. Each returns false rather than creating a missing file to read or a missing folder to
// append into.
TEST(TextModeFile, WriteAppendRead) {
    std::string path = PrivateTempDir::UniqueName("text", ".log");
    ASSERT_TRUE(TextModeFile::Append(path, "one\n"));
    ASSERT_TRUE(TextModeFile::Append(path, "two\n"));
    EXPECT_EQ(test::ReadWholeFile(path), "one\r\ntwo\r\n");
    std::string text;
    ASSERT_TRUE(TextModeFile::Read(path, text));
    EXPECT_EQ(text, "one\ntwo\n");
    ASSERT_TRUE(TextModeFile::Write(path, "x\n"));
    EXPECT_EQ(test::ReadWholeFile(path), "x\r\n");
    EXPECT_FALSE(TextModeFile::Read(path + ".missing", text));
    EXPECT_FALSE(TextModeFile::Append(PrivateTempDir::Path() + "/no/such/dir/f", "x"));
}

// Each pair must convert both ways. Bytes that 1252 leaves undefined map to the code point of the
// same value, so U+0081 and byte 0x81 round-trip.
TEST(CodePages, Cp1252Table) {
    struct Case {
        std::string utf8, cp1252;
    } cases[] = {
        {"abc", "abc"},
        {"\xc2\xb0"
         "C",
         "\xb0"
         "C"},                                         // °C
        {"\xe2\x82\xac", "\x80"},                      // €
        {"\xc5\xa0\xc5\xbd\xc5\xb8", "\x8a\x8e\x9f"},  // ŠŽŸ
        {"\xe2\x80\x9e\xe2\x80\x9c", "\x84\x93"},      // „“
        {"\xc3\xbf\xc3\x80", "\xff\xc0"},              // ÿÀ
        {"\xc2\x81", "\x81"},                          // undefined byte round-trips
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(CodePages, Utf8ToCp1252UnmappableAndInvalid) {
    struct Case {
        std::string utf8, cp1252;
    } cases[] = {
        {"\xc4\x8d", "?"},          // č is not in 1252
        {"\xe4\xb8\xad", "?"},      // CJK
        {"\xf0\x9f\x98\x80", "?"},  // emoji: one character, one '?'
        {"\xc2\x80", "?"},          // C1 U+0080 is not the euro byte
        {"a\xff"
         "b",
         "a?b"},                  // invalid byte
        {"\xe2\x82", "??"},       // truncated sequence
        {"\xc0\xaf", "??"},       // overlong '/'
        {"\xed\xa0\x80", "???"},  // surrogate
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

TEST(CodePages, Cp1250AndLatin1) {
    EXPECT_EQ(Cp1250ToUtf8("\x8a\x9a\xe8\xf8\xb9\xff"),
              "\xc5\xa0\xc5\xa1\xc4\x8d\xc5\x99\xc4\x85\xcb\x99");  // Šščřą˙
    EXPECT_EQ(Cp1250ToUtf8("\x83"), "\xc2\x83");                    // undefined
    // Latin-1 maps each byte to the code point of the same value, so 0x80 becomes U+0080, not the
    // euro sign that 1252 gives it.
    EXPECT_EQ(Latin1ToUtf8("\x80\xb0\xff"), "\xc2\x80\xc2\xb0\xc3\xbf");
    EXPECT_EQ(Latin1ToUtf8("plain"), "plain");
}

TEST(PrivateTempDir, PrivateFolderWithUniqueNames) {
    const std::string& dir = PrivateTempDir::Path();
    ASSERT_FALSE(dir.empty());
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Path returns a reference to one stored string, so two calls yield the same address.
    EXPECT_EQ(&PrivateTempDir::Path(), &dir);

    std::set<std::string> names;
    for (int i = 0; i < 100; ++i) {
        std::string name = PrivateTempDir::UniqueName("snap", ".bin");
        // rfind at position 0 returning 0 means the name starts with dir + "/snap-".
        EXPECT_EQ(name.rfind(dir + "/snap-", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".bin");
        EXPECT_FALSE(std::filesystem::exists(name));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 100u);
}

// A ScopedPrivateTempDir points the folder at a parent of its own while it lives. With a missing
// parent, Path and UniqueName are empty, Parent has the trailing '/' dropped, and Error keeps the
// system's reason for the failed creation.
TEST(PrivateTempDir, AFolderThatCannotTakeItKeepsTheSystemsReason) {
    const std::string before = PrivateTempDir::Path();
    EXPECT_TRUE(PrivateTempDir::Error().empty());
    test::TempFolder folder;
    const std::string missing = folder.File("gone");
    {
        const ScopedPrivateTempDir broken(missing + "/");
        EXPECT_TRUE(PrivateTempDir::Path().empty());
        EXPECT_EQ(PrivateTempDir::Parent(), missing);
        EXPECT_EQ(PrivateTempDir::Error(), SystemReason(ENOENT));
        EXPECT_TRUE(PrivateTempDir::UniqueName("snap", ".xml").empty());
    }
    std::string inside;
    {
        const ScopedPrivateTempDir fresh(folder.Path().string());
        inside = PrivateTempDir::Path();
        // The folder made inside an existing parent is named "zelprogrammer-" plus a suffix.
        EXPECT_EQ(inside.rfind(folder.Dir() + "zelprogrammer-", 0), 0u) << inside;
        EXPECT_TRUE(PrivateTempDir::Error().empty());
        EXPECT_TRUE(std::filesystem::is_directory(inside));
    }
    // Each scope's folder goes with it; the process's own is back.
    EXPECT_FALSE(std::filesystem::exists(inside));
    EXPECT_EQ(PrivateTempDir::Path(), before);
}

// A write that fails half-way (here: the file size limit, which holds even for root) leaves the
// old file as it was and no temporary file behind.
TEST(AtomicWrite, FailedWriteLeavesOldFile) {
    std::string dir = PrivateTempDir::UniqueName("limit", "");
    std::filesystem::create_directory(dir);
    std::string path = dir + "/config.xml";
    ASSERT_TRUE(AtomicWrite(path, "<old/>"));

    bool written = true;
    {
        // 4096 bytes is far below the 100000 written, and the guard ignores SIGXFSZ so the write
        // fails with an error instead of ending the process.
        test::ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        written = AtomicWrite(path, std::string(100000, 'x'));
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(test::ReadWholeFile(path), "<old/>");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++entries;
    // Exactly one entry, config.xml: no temporary file survives the failed write.
    EXPECT_EQ(entries, 1);
}

TEST(AtomicWrite, KeepsModeAndFollowsLinks) {
    std::string dir = PrivateTempDir::UniqueName("mode", "");
    std::filesystem::create_directory(dir);
    std::string path = dir + "/f";
    ASSERT_TRUE(AtomicWrite(path, "1"));
    ::chmod(path.c_str(), 0640);
    // The rewrite keeps the 0640 that chmod set on the earlier file.
    ASSERT_TRUE(AtomicWrite(path, "2"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    std::filesystem::create_symlink(path, dir + "/link");
    // Writing through a symbolic link replaces the target's contents and leaves the link in place.
    ASSERT_TRUE(AtomicWrite(dir + "/link", "3"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link"));
    EXPECT_EQ(test::ReadWholeFile(path), "3");
    // An empty path is refused with false.
    EXPECT_FALSE(AtomicWrite("", "x"));
}

}  // namespace
}  // namespace zel
