#pragma once
// Where the program's files are read and written.
//
// The program folder is the folder of the running executable; the files shipped with the
// program (the catalogue, the language file) are read there. Files the program writes (the
// settings, the language file once it has completed itself, the communication log) go to the
// program folder when it is writable, else to per-user folders:
//   settings and language file: $XDG_CONFIG_HOME/zelprogrammer/ (default ~/.config/...)
//   communication log:          $XDG_STATE_HOME/zelprogrammer/  (default ~/.local/state/...)
// A file found in the writable folder is preferred on reading over the one in the program
// folder, so a language file that has been written once is the one read from then on.
//
// Tests point every folder at a temporary one with ScopedDataPaths.

#include <optional>
#include <string>
#include <string_view>

namespace zel {

// The three folders, each with its trailing '/'.
struct DataFolders {
    std::string Program;  // shipped files
    std::string Config;   // writable files (settings, written language file)
    std::string State;    // the communication log
};

// What the folder choice depends on, so it can be decided without touching the real system.
struct DataEnvironment {
    std::string ProgramDir;  // folder of the executable, with or without trailing '/'
    bool ProgramDirWritable = false;
    std::string XdgConfigHome;  // empty when unset (or not an absolute path)
    std::string XdgStateHome;
    std::string Home;
};

class DataPaths {
public:
    static constexpr std::string_view CatalogueName = "zelprogrammer.xml";
    static constexpr std::string_view LanguageName = "zellanguage.xml";
    static constexpr std::string_view SettingsName = "zelsettings.xml";
    static constexpr std::string_view LogName = "zelprogrammer.log";

    // The folders decided from an environment (pure; used by Folders() and by tests).
    static DataFolders Resolve(const DataEnvironment& env);

    // The folders in force: the test override when one is installed, else the ones decided
    // once from the running process.
    static DataFolders Folders();

    // Folder of the running executable, with its trailing '/'.
    static std::string ProgramDir();
    // The same as /proc/self/exe names it at this moment, never the test override; nullopt
    // without /proc.
    static std::optional<std::string> RunningExecutableDir();

    // Path to read a file from: the writable copy when it exists, else the program folder's.
    static std::string ReadPath(std::string_view fileName);
    // Path to write a file to; its folder is created (mode 0700) when missing.
    static std::string WritePath(std::string_view fileName);

    static std::string CatalogueFile();      // read only, program folder
    static std::string LanguageReadFile();   // written copy preferred, else the shipped one
    static std::string LanguageWriteFile();  // where a completed language file is saved
    static std::string SettingsReadFile();
    static std::string SettingsWriteFile();
    static std::string LogFile();  // folder created when missing

    // Installs folders for every following call (a test seam); nullopt restores the real ones.
    static void SetOverride(std::optional<DataFolders> folders);
};

// Points every data path at the given folders for a scope.
class ScopedDataPaths {
public:
    explicit ScopedDataPaths(const std::string& folder);  // all three at one folder
    explicit ScopedDataPaths(DataFolders folders);
    ~ScopedDataPaths();
    ScopedDataPaths(const ScopedDataPaths&) = delete;
    ScopedDataPaths& operator=(const ScopedDataPaths&) = delete;

private:
    std::optional<DataFolders> previous_;
};

}  // namespace zel
