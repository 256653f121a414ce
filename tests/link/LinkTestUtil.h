#pragma once
// Small helpers shared by the link tests: a temporary folder and a log that can be read back.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "link/CommunicationLog.h"

namespace zel::test {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zellinkXXXXXX").string();
        if (char* p = ::mkdtemp(tmpl.data())) path_ = p;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A log in a temporary folder; Lines() gives each line without its stamp and CR LF.
class CapturedLog {
public:
    CapturedLog() : log_(dir_.File(CommunicationLog::kFileName)) {}
    CommunicationLog& Log() { return log_; }
    std::string Raw() const { return ReadWholeFile(log_.Path()); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string raw = Raw();
        std::size_t pos = 0;
        while (pos < raw.size()) {
            std::size_t end = raw.find("\r\n", pos);
            if (end == std::string::npos) end = raw.size();
            std::string line = raw.substr(pos, end - pos);
            lines.push_back(line.size() >= 20 ? line.substr(20) : line);
            pos = end + 2;
        }
        return lines;
    }
    bool Has(const std::string& line) const {
        for (const std::string& l : Lines())
            if (l == line) return true;
        return false;
    }

private:
    TempDir dir_;
    CommunicationLog log_;
};

}  // namespace zel::test
