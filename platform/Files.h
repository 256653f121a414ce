#pragma once
// File helpers that replace what the old platform gave: atomic saves and the process's
// file-mode creation mask. The private temporary folder, the text-mode file and the code pages
// have files of their own (PrivateTempDir.h, TextModeFile.h, CodePages.h).

#include <string>
#include <string_view>

namespace zel {

// Writes the whole file through zel::AtomicFileWriter (its rules on links, permissions and
// non-regular targets hold). On any failure the old file is untouched, false is returned and
// `why` (when given) receives the system's reason.
bool AtomicWrite(const std::string& path, std::string_view bytes, std::string* why = nullptr);

// The file-mode creation mask of the process, read without changing it.
unsigned ProcessUmask();

}  // namespace zel
