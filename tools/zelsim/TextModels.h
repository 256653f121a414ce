#pragma once
// zelsim for the text-command models:
//
//   zelsim --model ZEL717|ZEL8140|ZEL6912 (--pty | --tcp PORT) [--state FILE]
//          [--version MAJOR.MINOR] [--login PASSWORD] [--unasked-prompt]
//
// --state loads the device's records from FILE when it exists and writes them back at exit
// (one record a line), so a configuration written by the program survives the session.
// --version, --login (or --password) and --unasked-prompt are for ZEL717 and ZEL8140: the
// software version "SYID" reports, the device password, and a prompt printed unasked when the
// link comes up.
// A ZEL6912 on --pty talks at the rate its "#BD" command set from then on, also in later
// sessions of the same run: lines arriving at another speed go unanswered (reported at exit).

#include <optional>

namespace zelsim {

// When the arguments name a text-command model, serves it until SIGINT or SIGTERM and returns
// the exit status; otherwise returns nothing and leaves the arguments to the other models.
std::optional<int> RunTextModel(int argc, char** argv);

}  // namespace zelsim
