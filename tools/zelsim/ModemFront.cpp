/*
 * Pulls the modem's options out of argv before any model's parser runs and keeps the resulting
 * settings in a file-level optional, which ModemKnobs later hands to the serving loop.
 * TakeModemOptions compacts argv in place, so every later parser sees the other arguments only. A
 * dial result is matched by its name after case and separators are folded.
 */
#include "tools/zelsim/ModemFront.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>

#include "platform/Numbers.h"

namespace zelsim {

namespace {

using zel::sim::HayesModemSim;

// Filled only when --modem was given; otherwise it stays empty and ModemKnobs returns null.
std::optional<HayesModemSim::Knobs> g_modem;

std::optional<HayesModemSim::DialResult> ResultNamed(std::string name) {
    // Upper-cases and turns '_' and '-' into spaces, so "no_carrier", "No-Carrier" and "NO
    // CARRIER" all match the same result.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
        return c == '_' || c == '-' ? ' ' : static_cast<char>(std::toupper(c));
    });
    using R = HayesModemSim::DialResult;
    if (name == "CONNECT") return R::Connect;
    if (name == "BUSY") return R::Busy;
    if (name == "NO CARRIER") return R::NoCarrier;
    if (name == "NO DIALTONE" || name == "NO DIAL TONE") return R::NoDialtone;
    if (name == "NO ANSWER") return R::NoAnswer;
    if (name == "ERROR") return R::Error;
    if (name == "SILENT") return R::Silent;
    return std::nullopt;
}

// Status 2, the usage-error status the model parsers use too; the int converts to the optional the
// caller returns.
int Refuse(const std::string& why) {
    std::cerr << "zelsim: " << why << "\n"
              << "usage: zelsim ... --pty --modem [--dial-result CONNECT|BUSY|NO CARRIER|\n"
                 "              NO DIALTONE|NO ANSWER|ERROR|SILENT] [--dial-delay MS]\n"
                 "              [--guard-time MS]\n";
    return 2;
}

}  // namespace

std::optional<int> TakeModemOptions(int& argc, char** argv) {
    HayesModemSim::Knobs knobs;
    bool modem = false;
    bool modemOption = false;
    // The next write slot in argv, with argv[0] kept. Example: "zelsim --pty --modem --dial-delay
    // 500 --model ZEL70" leaves "zelsim --pty --model ZEL70" and argc 4.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--modem") {
            modem = true;
            continue;
        }
        if (arg != "--dial-result" && arg != "--dial-delay" && arg != "--guard-time") {
            argv[kept++] = argv[i];
            continue;
        }
        // Remembered so that the check after the loop can refuse these options without --modem, in
        // whichever order they came.
        modemOption = true;
        if (i + 1 >= argc) return Refuse("missing value after " + arg);
        const std::string value = argv[++i];
        if (arg == "--dial-result") {
            const auto result = ResultNamed(value);
            if (!result) return Refuse("unknown --dial-result " + value);
            knobs.result = *result;
            continue;
        }
        // The fallback of -1 makes an unreadable number fail the 0 to 60000 ms range check below.
        const int ms = zel::ReadInt(value, -1);
        if (ms < 0 || ms > 60000) return Refuse("bad " + arg + " " + value);
        (arg == "--dial-delay" ? knobs.dialDelay : knobs.guardTime) = zel::Millis(ms);
    }
    argc = kept;
    // kept never exceeds the old argc, so this stays in bounds and keeps argv null-terminated for
    // the next parser.
    argv[argc] = nullptr;
    if (modemOption && !modem)
        return Refuse("--dial-result, --dial-delay and --guard-time need --modem");
    // Options left out keep the Knobs defaults.
    if (modem) g_modem = knobs;
    return std::nullopt;
}

const HayesModemSim::Knobs* ModemKnobs() { return g_modem ? &*g_modem : nullptr; }

}  // namespace zelsim
