#pragma once
// File helpers that replace what the old platform gave: atomic saves, the private temporary
// folder, and C runtime text mode.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zel {

// Writes the whole file through zel::AtomicFileWriter (its rules on links, permissions and
// non-regular targets hold). On any failure the old file is untouched, false is returned and
// `why` (when given) receives the system's reason.
bool AtomicWrite(const std::string& path, std::string_view bytes, std::string* why = nullptr);

// The file-mode creation mask of the process, read without changing it.
unsigned ProcessUmask();

// One private directory (mkdtemp, mode 0700) per process, removed with its content at exit.
class PrivateTempDir {
public:
    // Empty when the directory could not be made.
    static const std::string& Path();
    // The folder the directory is made in ($TMPDIR, else /tmp), and the system's reason when
    // mkdtemp failed there (empty when the directory exists).
    static const std::string& Parent();
    static const std::string& Error();
    // A new, unique path inside the directory ("<prefix>-<n><suffix>"); nothing is created.
    // Empty when there is no directory.
    static std::string UniqueName(std::string_view prefix, std::string_view suffix);
};

namespace detail {
struct PrivateTempDirOwner;
}

// For tests: the private directory made afresh inside `parent` for the life of the scope, as a
// process whose $TMPDIR is `parent` makes it (a folder that is missing or not writable fails
// alike); the directory before it is the private one again afterwards.
class ScopedPrivateTempDir {
public:
    explicit ScopedPrivateTempDir(const std::string& parent);
    ~ScopedPrivateTempDir();
    ScopedPrivateTempDir(const ScopedPrivateTempDir&) = delete;
    ScopedPrivateTempDir& operator=(const ScopedPrivateTempDir&) = delete;

private:
    std::unique_ptr<detail::PrivateTempDirOwner> owner_;
    detail::PrivateTempDirOwner* previous_;
};

// Text mode as the C runtime had it: LF is written as CR LF; on reading CR LF becomes LF and
// 0x1A ends the text.
namespace TextModeFile {
std::string ToDisk(std::string_view text);
std::string FromDisk(std::string_view bytes);
bool Write(const std::string& path, std::string_view text);   // atomic replace
bool Append(const std::string& path, std::string_view text);  // appends, creating the file
bool Read(const std::string& path, std::string& text);
}  // namespace TextModeFile

// Windows-1252 at the device wire and in legacy files.
std::string Utf8ToCp1252(std::string_view utf8);  // unmappable characters become '?'
std::string Cp1252ToUtf8(std::string_view cp1252);
// Windows-1250 and ISO-8859-1 for legacy XML files.
std::string Cp1250ToUtf8(std::string_view cp1250);
std::string Latin1ToUtf8(std::string_view latin1);

}  // namespace zel
