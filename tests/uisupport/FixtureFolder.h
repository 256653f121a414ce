#pragma once
// A private copy of the window's data files for one test (or one screenshot walk): the test
// catalogue, the shipped language file with a marked test language "TST" added (every text
// "[TST] " + its English text, so a caption left in the other language shows), the shipped
// help pages with a marked (and long) "TST" page for each English one, the files of
// tests/fixtures/app (settings, access passwords) and an empty "bin" folder for tools. Every
// data path points at it and the window's globals are restored when it goes.

#include <QTemporaryDir>
#include <string>

#include "platform/DataPaths.h"
#include "tests/uisupport/MainGlobalsGuard.h"

namespace zel::test {

class FixtureFolder {
public:
    // AsShipped: the shipped language file as it is and the shipped catalogue when there is
    // one, no settings and no access passwords.
    enum class Language { WithTestLanguage, AsShipped };

    explicit FixtureFolder(Language language = Language::WithTestLanguage);

    // The folder, with its trailing '/'.
    std::string Dir() const;
    std::string File(const std::string& name) const;
    // Folder searched for the external tools.
    std::string ToolDir() const { return File("bin"); }

    void Write(const std::string& name, const std::string& content) const;
    void Remove(const std::string& name) const;
    std::string Read(const std::string& name) const;
    // An executable script named `name` in ToolDir() that writes "<$0> <$#>" into the file
    // "<name>.started" next to it when it runs.
    std::string AddTool(const std::string& name) const;

    // A file of tests/fixtures (a configuration to open, say).
    static std::string FixtureFile(const std::string& name);
    // A file the program ships with (data/ of the source tree).
    static std::string ShippedFile(const std::string& name);

    // The marked text of a language text.
    static std::string Marked(const std::string& englishText) { return "[TST] " + englishText; }

private:
    QTemporaryDir folder_;
    MainGlobalsGuard globals_;
    ScopedDataPaths paths_;
};

}  // namespace zel::test
