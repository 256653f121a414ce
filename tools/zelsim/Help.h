#pragma once
// zelsim --help: every model and every option, whichever model the other arguments name.

#include <iosfwd>

namespace zelsim {

void PrintHelp(std::ostream& out);

// Whether the arguments ask for the help.
bool AsksForHelp(int argc, char** argv);

}  // namespace zelsim
