// zelsim: a simulated family 1 substation for trying the program without a device.
//
//   zelsim [--model ZEL93III|ZEL93II|ZEL520] [--version MAJOR.MINOR] [--image FILE]
//          [--save FILE] (--pty | --tcp PORT) [--login USER:PASSWORD]
//
// It prints the pseudo-terminal's path (open it as a serial port) or the TCP address, then
// serves until SIGINT or SIGTERM. --image loads the configuration image from a file (raw
// bytes); without it the device holds an empty configuration. --save writes the device's image
// back to a file at exit, so a configuration written by the program survives the session.
// The text-command models (ZEL717, ZEL8140, ZEL6912) are served by TextModels.h.

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/Zel935xxImageLayout.h"
#include "platform/Numbers.h"
#include "tests/sim/Family1Sim.h"
#include "tests/sim/SimServer.h"
#include "tools/zelsim/TextModels.h"

namespace {

std::atomic<bool> g_stop{false};

extern "C" void OnSignal(int) { g_stop = true; }

struct Options {
    std::string model = "ZEL93III";
    int major = 1;
    int minor = 0;
    std::string image;
    std::string save;
    bool pty = false;
    std::optional<int> tcpPort;
    std::optional<zel::sim::LoginGate::Config> login;
};

int Usage(const char* why) {
    std::cerr << "zelsim: " << why << "\n"
              << "usage: zelsim [--model ZEL93III|ZEL93II|ZEL520] [--version MAJOR.MINOR]\n"
                 "              [--image FILE] [--save FILE] (--pty | --tcp PORT)\n"
                 "              [--login USER:PASSWORD]\n";
    return 2;
}

bool ParseVersion(const std::string& text, int& major, int& minor) {
    const auto dot = text.find('.');
    if (dot == std::string::npos) return false;
    const int a = zel::ReadInt(text.substr(0, dot), -1);
    const int b = zel::ReadInt(text.substr(dot + 1), -1);
    if (a < 0 || a > 255 || b < 0 || b > 255) return false;
    major = a;
    minor = b;
    return true;
}

std::optional<zel::sim::Family1Sim::Model> ModelOf(const Options& o) {
    const auto major = static_cast<std::uint8_t>(o.major);
    const auto minor = static_cast<std::uint8_t>(o.minor);
    if (o.model == "ZEL93III") return zel::sim::Family1Sim::Zel93III(major, minor);
    if (o.model == "ZEL93II") return zel::sim::Family1Sim::Zel93II(major, minor);
    if (o.model == "ZEL520") return zel::sim::Family1Sim::Zel520(major, minor);
    return std::nullopt;
}

// An empty configuration as the device holds it after a reset: header and fixed blocks zero,
// the zeroed tables zero, every free table record 0xFF.
std::vector<std::uint8_t> EmptyImage(const std::string& model, int major, int minor) {
    const auto layout = zel::ChooseLayout935xx(model, major, minor).Layout;
    std::vector<std::uint8_t> image(layout.ImageSize, 0xFF);
    auto zero = [&](std::uint32_t from, std::uint32_t to) {
        std::fill(image.begin() + from, image.begin() + to, 0);
    };
    zero(0, layout.SensorTableOffset);
    zero(layout.InternalTagTableOffset, layout.ActuatorInputTableOffset);
    zero(layout.AnalogInputRangeTableOffset, layout.TagTableOffset);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = zelsim::RunTextModel(argc, argv)) return *status;
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--pty") {
            o.pty = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage("serves a simulated family 1 device");
            return 0;
        } else {
            const auto v = value();
            if (!v) return Usage(("missing value after " + arg).c_str());
            if (arg == "--model") {
                o.model = *v;
            } else if (arg == "--version") {
                if (!ParseVersion(*v, o.major, o.minor)) return Usage("bad --version");
            } else if (arg == "--image") {
                o.image = *v;
            } else if (arg == "--save") {
                o.save = *v;
            } else if (arg == "--tcp") {
                const int port = zel::ReadInt(*v, -1);
                if (port < 0 || port > 65535) return Usage("bad --tcp port");
                o.tcpPort = port;
            } else if (arg == "--login") {
                const auto colon = v->find(':');
                if (colon == std::string::npos || colon == 0)
                    return Usage("--login wants USER:PASSWORD");
                zel::sim::LoginGate::Config gate;
                gate.user = v->substr(0, colon);
                gate.password = v->substr(colon + 1);
                o.login = gate;
            } else {
                return Usage(("unknown option " + arg).c_str());
            }
        }
    }
    if (o.pty == o.tcpPort.has_value()) return Usage("give exactly one of --pty and --tcp PORT");
    if (o.pty && o.login) return Usage("--login needs --tcp (a serial link has no log-in)");
    const auto model = ModelOf(o);
    if (!model) return Usage("unknown --model");

    zel::sim::Family1Sim device(*model);
    if (!o.image.empty()) {
        std::ifstream in(o.image, std::ios::binary);
        if (!in) return Usage(("cannot read " + o.image).c_str());
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        if (bytes.size() > zel::kDataBufferSize935xx) return Usage("image larger than 16384 bytes");
        device.ConfigImage() = std::move(bytes);
    } else {
        device.ConfigImage() = EmptyImage(o.model, o.major, o.minor);
    }

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<zel::sim::SimServer> server;
    try {
        server = o.pty ? zel::sim::SimServer::OnPty(device)
                       : zel::sim::SimServer::OnLoopbackTcp(device, *o.tcpPort, o.login);
    } catch (const std::exception& e) {
        std::cerr << "zelsim: " << e.what() << "\n";
        return 1;
    }
    server->SetNotice([](const std::string& text) { std::cerr << "zelsim: " << text << "\n"; });
    std::cout << o.model << " " << o.major << "." << o.minor << " on " << server->Address()
              << std::endl;
    server->Run(g_stop);

    for (const auto& e : device.Errors()) std::cerr << "zelsim: protocol error: " << e << "\n";
    if (!o.save.empty()) {
        std::ofstream out(o.save, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(device.ConfigImage().data()),
                  static_cast<std::streamsize>(device.ConfigImage().size()));
        if (!out) {
            std::cerr << "zelsim: cannot write " << o.save << "\n";
            return 1;
        }
    }
    return 0;
}
