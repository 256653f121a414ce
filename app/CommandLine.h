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
    std::string Error;                    // not empty: the arguments were not understood
    std::string HelpText;
};

// `arguments` starts with the program's own name.
CommandLine ParseCommandLine(const QStringList& arguments);

// "zelprogrammer <version>".
std::string VersionText();

}  // namespace zel
