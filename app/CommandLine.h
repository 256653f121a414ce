#pragma once
// The program's command line, understood before any application object exists, so --help
// and --version work over SSH without a display.

#include <QStringList>
#include <string>
#include <vector>

namespace zel {

struct CommandLine {
    bool Help = false;
    bool Version = false;
    std::vector<std::string> ExtraPorts;  // --extra-port PATH, repeatable
    int SetAccessPasswordLevel = 0;       // --set-access-password 1|2; 0: not asked
    std::string AccessFile;               // --access-file PATH, with the above only
    std::string Error;                    // not empty: the arguments were not understood
    std::string HelpText;
};

// `arguments` starts with the program's own name.
CommandLine ParseCommandLine(const QStringList& arguments);

// "zelprogrammer <version>".
std::string VersionText();

}  // namespace zel
