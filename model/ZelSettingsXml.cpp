/*
 * Loads and saves the settings document. A load reads the first root element with the document's
 * tag and takes its settings and substations, each made empty when absent. If no such root is
 * found, both parts start empty and a file that is on disk is protected from being overwritten. It
 * is left in place when it is not the file saves go to, renamed to a free backup name otherwise,
 * or, if the rename fails, remembered in pendingKeep_. SaveToFile then retries moving it aside
 * before writing, and refuses to save if it still cannot.
 */
#include "model/ZelSettingsXml.h"

#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <utility>

#include "platform/DataPaths.h"
#include "platform/MessageText.h"
#include "platform/XmlDom.h"

namespace {

// Uses lstat, which does not follow a symbolic link, so a link whose target is gone still counts
// as taken.
bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// "x.bak", then "x.bak.1", "x.bak.2", ... : the first name not taken.
std::string FreeBackupName(const std::string& path) {
    std::string name = path + ".bak";
    // Tries numbered names until one is free. For example, if "x.bak" and "x.bak.1" exist, the
    // loop stops at "x.bak.2". If "x.bak.9999" is also taken, the result is empty.
    for (int n = 1; Exists(name) && n < 10000; ++n) name = path + ".bak." + std::to_string(n);
    return Exists(name) ? std::string() : name;
}

}  // namespace

TZelSettingsXml::TZelSettingsXml(std::string rootName) : TZelXmlNode(std::move(rootName)) {}

TZelSettingsXml::~TZelSettingsXml() = default;

bool TZelSettingsXml::LoadFromFile() {
    // Clears everything an earlier load left behind, including a pending file to keep aside.
    LastError.clear();
    Warning.clear();
    KeptFile.clear();
    pendingKeep_.clear();
    try {
        std::string path = zel::DataPaths::SettingsReadFile();
        zel::XmlDocument document;
        document.Load(path);
        std::vector<zel::XmlNode> roots = document.GetElementsByTagName(Tag);
        if (!roots.empty()) {
            Read(roots.front());
            return true;
        }
        // No root with this tag was found, so both parts start empty.
        Settings = std::make_unique<TZelSettings>();
        Substations = std::make_unique<TZelSubStations>();
        // Only a file actually present on disk is kept aside. The too-large flag only changes the
        // wording of the warning.
        if (Exists(path))
            KeepUnreadable(path,
                           document.LastLoadFailure() == zel::XmlDocument::LoadFailure::TooLarge);
        return true;
    } catch (const std::exception& e) {
        LastError = e.what();
        return false;
    }
}

void TZelSettingsXml::KeepUnreadable(const std::string& path, bool tooLarge) {
    // A file refused for its size says so, with the limit.
    const std::string head =
        "The settings file " + path +
        (tooLarge
             ? " is larger than " + std::string(zel::XmlDocument::MaxFileText) + " and was not read"
             : std::string(" could not be read"));
    const std::string tail = " The program starts with empty settings.";
    std::string writePath =
        zel::DataPaths::Folders().Config + std::string(zel::DataPaths::SettingsName);
    // The file read may differ from the config-folder file that saves write to.
    if (path != writePath) {
        // Saves go elsewhere, so the file stays where it is untouched.
        KeptFile = path;
        Warning = head + "; it is left as it is." + tail;
        return;
    }
    if (MoveAside(path)) {
        Warning = head + "; it was kept as " + KeptFile + "." + tail;
    } else {
        // The rename failed, so SaveToFile must try again before it writes to this path.
        pendingKeep_ = path;
        Warning = head + " and could not be renamed; it will not be overwritten." + tail;
    }
}

bool TZelSettingsXml::MoveAside(const std::string& path) {
    std::string backup = FreeBackupName(path);
    // If every backup name is taken or the rename fails, KeptFile is left unchanged and false is
    // returned.
    if (backup.empty() || std::rename(path.c_str(), backup.c_str()) != 0) return false;
    KeptFile = backup;
    return true;
}

bool TZelSettingsXml::SaveToFile() {
    LastError.clear();
    try {
        zel::XmlDocument document;
        zel::XmlNode root = Write(document, document.DocumentNode());
        // A null root from Write means nothing was produced to save.
        if (!root) {
            LastError = "File zelsettings.xml is not a valid " + Tag + " file!";
            return false;
        }
        std::string path = zel::DataPaths::SettingsWriteFile();
        if (!pendingKeep_.empty()) {
            // The unreadable file found at load is still there: move it first or refuse.
            if (pendingKeep_ == path && Exists(path) && !MoveAside(path)) {
                LastError = "Could not save " + Tag + " file to " + path +
                            ": the unreadable file there could not be kept aside";
                return false;
            }
            // Cleared once handled, so later saves do not check again.
            pendingKeep_.clear();
        }
        std::string why;
        if (!document.Save(path, &why)) {
            LastError = zel::WithReason("Could not save " + Tag + " file to " + path, why);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        LastError = e.what();
        return false;
    }
}

// Only the first item of each chain is read here. A missing part becomes an empty one, so neither
// pointer is null after a read.
void TZelSettingsXml::Read(const zel::XmlNode& element) {
    Settings = zel::ReadChain<TZelSettings>(element);
    if (!Settings) Settings = std::make_unique<TZelSettings>();
    Substations = zel::ReadChain<TZelSubStations>(element);
    if (!Substations) Substations = std::make_unique<TZelSubStations>();
}

zel::XmlNode TZelSettingsXml::Write(zel::XmlDocument& document, zel::XmlNode parent) const {
    zel::XmlNode root = TZelXmlNode::Write(document, parent);
    if (!root) return root;
    if (Settings) WriteChain(Settings.get(), document, root);
    if (Substations) WriteChain(Substations.get(), document, root);
    return root;
}

// Makes an empty settings element when there is none, so callers always get a usable reference.
TZelSettings& zel::SettingsInUse(TZelSettingsXml& settings) {
    if (!settings.Settings) settings.Settings = std::make_unique<TZelSettings>();
    return *settings.Settings;
}
