#pragma once
// The settings file "zelsettings.xml": the user's settings and the remembered substations.
// Loaded before anything else at start-up and saved when the main window closes.

#include <memory>
#include <string>

#include "model/ZelSettings.h"
#include "model/ZelSubStations.h"
#include "model/ZelXmlNode.h"

class TZelSettingsXml : public TZelXmlNode {
public:
    explicit TZelSettingsXml(std::string rootName = "zelsettings");
    ~TZelSettingsXml() override;

    std::string LastError;
    std::unique_ptr<TZelSubStations> Substations;  // chain of lists; the first is used
    std::unique_ptr<TZelSettings> Settings;        // chain; the first is the one in use

    // Set by a load that found a settings file it could not read (not XML, foreign root):
    // a plain-English text for the main window to show, and where that file now is. The
    // file is never overwritten: it is renamed to "zelsettings.xml.bak" (or a numbered name).
    std::string Warning;
    std::string KeptFile;

    // A missing or unreadable file gives empty settings and true; false (with LastError)
    // only when the XML layer itself fails.
    bool LoadFromFile();
    // Writes the whole document atomically; false with LastError on failure.
    bool SaveToFile();

    // The root's own attributes are not read; "settings" and "substations" are, each made
    // empty when the file has none.
    void Read(const zel::XmlNode& element) override;
    // The root element, then the settings and the substations.
    zel::XmlNode Write(zel::XmlDocument& document, zel::XmlNode parent) const override;

private:
    // Moves an unreadable settings file out of the way of the next save.
    // `tooLarge`: the file was refused for its size.
    void KeepUnreadable(const std::string& path, bool tooLarge);
    bool MoveAside(const std::string& path);

    std::string pendingKeep_;  // unreadable file still in the way of the save
};

namespace zel {

// The settings element in use; made when the settings have none.
TZelSettings& SettingsInUse(TZelSettingsXml& settings);

}  // namespace zel
