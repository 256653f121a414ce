#pragma once
// The signals by what their default action does to a program, for the code that holds them
// back or takes them over: the ending ones, so that nothing is left half done, and the
// stopping ones (job control), so that a terminal is handed back as it was.

#include <algorithm>
#include <array>
#include <csignal>

namespace zel {

// The signals that end a program by default, sent to end it: Ctrl+C, kill, a closed terminal,
// Ctrl+\.
inline constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The signals that stop a program by default: Ctrl+Z, and a read or write of its terminal
// from the background.
inline constexpr std::array kStopSignals = {SIGTSTP, SIGTTIN, SIGTTOU};

// The ending signals that ask a program to quit, which a program may answer with an orderly
// end of its own: all but SIGQUIT, which keeps its default action (the end with a core dump
// that Ctrl+\ asks for, also of a program that no longer answers).
inline constexpr std::array kQuitRequestSignals = {SIGTERM, SIGINT, SIGHUP};
static_assert(std::ranges::all_of(kQuitRequestSignals, [](int signal) {
    return std::ranges::find(kEndingSignals, signal) != kEndingSignals.end();
}));

}  // namespace zel
