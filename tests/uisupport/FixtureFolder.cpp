/*
 * Builds one test's private data folder inside a QTemporaryDir. The constructor copies the
 * catalogue, language file and help pages from the fixtures or the shipped data. With the test
 * language it also writes a marked "TST" language and help pages and copies the app fixtures. Any
 * unreadable source or unwritable target throws std::runtime_error, so a broken fixture fails at
 * construction. Members are initialised in declaration order: the temporary folder, then the
 * globals guard, then the data paths that point at the folder.
 */
#include "tests/uisupport/FixtureFolder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/XmlDom.h"
#include "tests/sim/SourcePaths.h"
#include "tests/sim/TempFolder.h"

namespace zel::test {

namespace {

namespace fs = std::filesystem;

// Both roots are computed once, at static initialisation.
const fs::path kFixtures = zel::sim::SourceFixturesDir();
const fs::path kShipped = zel::sim::SourceDataDir();

std::string Checked(const QTemporaryDir& folder) {
    // Throws when the temporary folder could not be made; the path returned carries a trailing
    // '/'.
    if (!folder.isValid()) throw std::runtime_error("no temporary folder for the fixture");
    return folder.path().toStdString() + "/";
}

// The shipped language file with the language "TST" whose texts are the marked English ones.
void WriteTestLanguageFile(const fs::path& target) {
    XmlDocument document;
    const std::string source = (kShipped / "zellanguage.xml").string();
    if (!document.Load(source)) throw std::runtime_error("cannot read " + source);
    // The "TST" entry goes into the first languages list only.
    std::vector<XmlNode> lists = document.GetElementsByTagName("languages");
    if (lists.empty()) throw std::runtime_error(source + " has no language list");
    XmlNode language = lists.front().AppendElement("language");
    language.SetAttribute("id", "TST");
    language.SetAttribute("name", "Test language");
    // Every text gets a "TST" child. The last "ENG" child supplies the English; a text with none,
    // or with an empty one, gets an empty "TST" element.
    for (XmlNode text : document.GetElementsByTagName("text")) {
        std::string english;
        for (XmlNode child = text.FirstChild(); child; child = child.NextSibling()) {
            if (child.IsElement() && child.BaseName() == "ENG") english = child.Text();
        }
        XmlNode marked = text.AppendElement("TST");
        if (!english.empty()) marked.AppendText(FixtureFolder::Marked(english));
    }
    if (!document.Save(target.string()))
        throw std::runtime_error("cannot write " + target.string());
}

// The shipped help pages. Their pictures are only read, so the picture folders are linked,
// not copied.
void CopyHelpPages(const fs::path& target) {
    for (const auto& entry : fs::recursive_directory_iterator(kShipped / "help")) {
        const fs::path to = target / "help" / fs::relative(entry.path(), kShipped / "help");
        // A pictures folder becomes one link to the shipped folder, so files directly inside it
        // are skipped rather than copied.
        if (entry.is_directory() && entry.path().filename() == "pictures") {
            fs::create_directory_symlink(entry.path(), to);
        } else if (entry.is_directory()) {
            fs::create_directories(to);
        } else if (entry.is_regular_file() && entry.path().parent_path().filename() != "pictures") {
            fs::copy_file(entry.path(), to);
        }
    }
}

// The shipped help pages, and the test language's translation of each English page (the index
// included), marked like its texts and long enough to scroll in a help window of its usual size.
void WriteHelpPages(const fs::path& target) {
    CopyHelpPages(target);
    fs::create_directories(target / "help" / "TST");
    for (const auto& entry : fs::directory_iterator(kShipped / "help" / "ENG")) {
        if (entry.path().extension() != ".html") continue;
        std::ofstream page(target / "help" / "TST" / entry.path().filename(), std::ios::binary);
        page << "<html><body><h1>" << FixtureFolder::Marked(entry.path().stem().string())
             << "</h1>\n";
        for (int i = 1; i <= 80; ++i) {
            page << "<p>" << FixtureFolder::Marked("Help line " + std::to_string(i)) << "</p>\n";
        }
        page << "</body></html>\n";
        // Checked after each page, so a failed write throws before the next page is made.
        if (!page) throw std::runtime_error("cannot write the test help pages");
    }
}

}  // namespace

FixtureFolder::FixtureFolder(Language language) : paths_(Checked(folder_)) {
    const fs::path dir = Dir();
    const fs::path shippedCatalogue = kShipped / "zelprogrammer.xml";
    // AsShipped falls back to the fixture catalogue when the source tree has none.
    const bool shipped = language == Language::AsShipped && fs::exists(shippedCatalogue);
    fs::copy_file(shipped ? shippedCatalogue : kFixtures / "zelprogrammer.xml",
                  dir / "zelprogrammer.xml");
    if (language == Language::WithTestLanguage) {
        WriteTestLanguageFile(dir / "zellanguage.xml");
        WriteHelpPages(dir);
        fs::copy(kFixtures / "app", dir, fs::copy_options::recursive);
        // Whatever the checkout's umask made of it: a file others may change is not used.
        fs::permissions(dir / "zelaccess.xml", fs::perms(0644));
    } else {
        fs::copy_file(kShipped / "zellanguage.xml", dir / "zellanguage.xml");
        CopyHelpPages(dir);
    }
    // "bin" is made in both modes and starts empty.
    fs::create_directory(dir / "bin");
}

std::string FixtureFolder::FixtureFile(const std::string& name) {
    return (kFixtures / name).string();
}

std::string FixtureFolder::ShippedFile(const std::string& name) {
    return (kShipped / name).string();
}

std::string FixtureFolder::Dir() const { return folder_.path().toStdString() + "/"; }

std::string FixtureFolder::File(const std::string& name) const { return Dir() + name; }

void FixtureFolder::Write(const std::string& name, const std::string& content) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out << content;
    // The stream is checked after writing, so a failed open or write throws.
    if (!out) throw std::runtime_error("cannot write " + File(name));
}

void FixtureFolder::Remove(const std::string& name) const {
    std::error_code ignored;
    // Removing a file or folder that is not there is not an error; any error is ignored.
    fs::remove_all(File(name), ignored);
}

std::string FixtureFolder::Read(const std::string& name) const { return ReadWholeFile(File(name)); }

std::string FixtureFolder::AddTool(const std::string& name) const {
    // ToolDir() has no trailing '/', so one is added here.
    const std::string path = ToolDir() + "/" + name;
    // The mark appears whole (renamed into place), so a test that sees it can read it.
    Write(
        "bin/" + name,
        "#!/bin/sh\nprintf '%s %s' \"$0\" \"$#\" > \"$0.part\" && mv \"$0.part\" \"$0.started\"\n");
    // owner_all gives the owner read, write and execute and clears every other bit, so the script
    // can run.
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

}  // namespace zel::test
