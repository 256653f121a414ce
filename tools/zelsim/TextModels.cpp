/*
 * Recognises the text-command models by the value after --model and serves them in place of the
 * main parser. Parse fills Options, MakeDevice builds a Family2Sim or Family3Sim, and LoadState
 * feeds it the --state file. ServeUntilSignal then runs until a signal, after which protocol
 * errors are reported and the state is written back. On a failure to set up, the status returns
 * early and the state file is left untouched.
 */
#include "tools/zelsim/TextModels.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "platform/Numbers.h"
#include "tests/sim/Family2Sim.h"
#include "tests/sim/Family3Sim.h"
#include "tools/zelsim/Serving.h"

namespace zelsim {

namespace {

struct Options {
    std::string model;
    bool pty = false;
    std::optional<int> tcpPort;
    std::string state;
    std::optional<std::string> version;
    std::optional<std::string> password;
    bool unaskedPrompt = false;
};

int Usage(const std::string& why) {
    std::cerr << "zelsim: " << why << "\n"
              << "usage: zelsim --model ZEL717|ZEL8140|ZEL6912 (--pty | --tcp PORT)\n"
                 "              [--state FILE] [--version MAJOR.MINOR] [--login PASSWORD]\n"
                 "              [--unasked-prompt]\n"
                 "zelsim --help lists every model and option.\n";
    return 2;
}

bool IsTextModel(const std::string& model) {
    return model == "ZEL717" || model == "ZEL8140" || model == "ZEL6912";
}

// Both halves must read as numbers of zero or more, so "2" and "x.1" are refused; unlike the
// family 1 parser there is no upper bound.
bool IsVersion(const std::string& text) {
    const auto dot = text.find('.');
    return dot != std::string::npos && zel::ReadInt(text.substr(0, dot), -1) >= 0 &&
           zel::ReadInt(text.substr(dot + 1), -1) >= 0;
}

// Parses the options; an exit status when they are wrong or only help was asked for.
std::optional<int> Parse(int argc, char** argv, Options& o) {
    // Only --pty and --unasked-prompt stand alone; every other argument takes the next one as its
    // value, so a trailing "--model" is a usage error.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pty") {
            o.pty = true;
            continue;
        }
        if (arg == "--unasked-prompt") {
            o.unaskedPrompt = true;
            continue;
        }
        if (i + 1 >= argc) return Usage("missing value after " + arg);
        const std::string v = argv[++i];
        if (arg == "--model") {
            o.model = v;
        } else if (arg == "--state") {
            o.state = v;
        } else if (arg == "--version") {
            if (!IsVersion(v)) return Usage("bad --version");
            o.version = v;
        } else if (arg == "--password" || arg == "--login") {
            // A ZEL717 asks a password only: the log-in of the other models, named alike.
            o.password = v;
        } else if (arg == "--tcp") {
            const int port = zel::ReadInt(v, -1);
            if (port < 0 || port > 65535) return Usage("bad --tcp port");
            o.tcpPort = port;
        } else {
            // The message names the model parsed so far, which is empty when --model comes later.
            return Usage("unknown option " + arg + " for " + o.model);
        }
    }
    // Equal means both were given or neither was.
    if (o.pty == o.tcpPort.has_value()) return Usage("give exactly one of --pty and --tcp PORT");
    // ZEL6912 takes none of these, so they are refused instead of silently ignored.
    if (o.model == "ZEL6912" && (o.password || o.unaskedPrompt || o.version))
        return Usage("--version, --login and --unasked-prompt are for ZEL717 and ZEL8140");
    return std::nullopt;
}

std::unique_ptr<zel::sim::TextLineSim> MakeDevice(const Options& o) {
    // A ZEL6912 takes no version, password or prompt setting.
    if (o.model == "ZEL6912") return std::make_unique<zel::sim::Family3Sim>();
    // Without --version the default version of Family2Model is used, and Serve shows the same one
    // in its title.
    const std::string version = o.version.value_or(zel::sim::Family2Model{}.version);
    auto model = o.model == "ZEL8140" ? zel::sim::Family2Sim::Zel8140(version)
                                      : zel::sim::Family2Sim::Zel717(version);
    if (o.password) model.password = *o.password;
    auto device = std::make_unique<zel::sim::Family2Sim>(model);
    device->SetPromptOnConnect(o.unaskedPrompt);
    return device;
}

// Loads the state file when there is one; false (with the reason told) when it is unusable.
bool LoadState(const std::string& path, zel::sim::TextLineSim& device) {
    // An error from exists counts as no file, and the device starts fresh.
    std::error_code ignored;
    // A missing file is not an error: the file is created at exit.
    if (path.empty() || !std::filesystem::exists(path, ignored)) return true;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that fails to open sets failbit without eofbit, so it is reported instead of loaded
    // as empty.
    if (!in && !in.eof()) {
        std::cerr << "zelsim: cannot read " << path << "\n";
        return false;
    }
    // The device's LoadState returns an empty string on success, otherwise the reason.
    if (const std::string why = device.LoadState(text); !why.empty()) {
        std::cerr << "zelsim: " << path << ": " << why << "\n";
        return false;
    }
    return true;
}

int Serve(const Options& o) {
    const auto device = MakeDevice(o);
    if (!LoadState(o.state, *device)) return 1;

    const std::string version =
        o.model == "ZEL6912" ? "1.0" : o.version.value_or(zel::sim::Family2Model{}.version);
    // No log-in gate here: --login is the device's own password, set in MakeDevice.
    if (const int status =
            ServeUntilSignal(*device, o.tcpPort, std::nullopt, o.model + " " + version);
        status != 0)
        return status;

    for (const auto& e : device->Errors()) std::cerr << "zelsim: protocol error: " << e << "\n";
    // Written whenever --state was given, even if the file did not exist at start.
    if (!o.state.empty() && !zel::AtomicWrite(o.state, device->StateText())) {
        std::cerr << "zelsim: cannot write " << o.state << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

std::optional<int> RunTextModel(int argc, char** argv) {
    // The first --model with a value decides; i + 1 < argc makes sure the value exists.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--model") continue;
        // Another model: nothing is returned and argv is left unchanged for the main parser.
        if (!IsTextModel(argv[i + 1])) return std::nullopt;
        Options o;
        if (const auto status = Parse(argc, argv, o)) return status;
        return Serve(o);
    }
    return std::nullopt;
}

}  // namespace zelsim
