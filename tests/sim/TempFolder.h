/*
 * Creates a uniquely named folder under the system temp directory with mkdtemp and deletes it
 * recursively on destruction. Write, Read and Exists take names relative to that folder.
 */
#pragma once
// A fresh private folder for one test, removed with its content when the test ends.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace zel::test {

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the trailing XXXXXX in place, so it needs a writable buffer;
        // pattern.data() provides one, which then holds the created name.
        std::string pattern = (std::filesystem::temp_directory_path() / "zeltest-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // Errors are ignored so the destructor never throws; a partly removed folder stays behind.
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder with its trailing '/'.
    std::string Dir() const { return path_.string() + "/"; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    void Write(const std::string& name, const std::string& content) const {
        // Missing subfolders are created first, so Write("a/b.txt", ...) works in a fresh folder.
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream out(path_ / name, std::ios::binary);
        out << content;
    }
    std::string Read(const std::string& name) const {
        return ReadWholeFile((path_ / name).string());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

}  // namespace zel::test
