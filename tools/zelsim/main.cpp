// zelsim: a simulated substation for trying the program without a device.
//
//   zelsim [--model ZEL93III|ZEL93II|ZEL520|ZEL70|ZEL62] [--version MAJOR.MINOR] [--image FILE]
//          [--save FILE] [--records FILE] [--serial NUMBER] [--option-board 0|9]
//          (--pty | --tcp PORT) [--login USER:PASSWORD] [--log FILE]
//          [--modem [--dial-result RESULT] [--dial-delay MS] [--guard-time MS]]
//          [--gsm] [--gps] [--gps-port N]
//
// It prints the pseudo-terminal's path (open it as a serial port) or the TCP address, then
// serves until SIGINT or SIGTERM. --image loads the configuration image from a file (raw
// bytes); without it the device holds a configured station as one is found in the field.
// --save writes the device's image back to a file at exit, so a configuration written by the
// program survives the session.
// --records loads the logged records: for ZEL70 and ZEL62 one "D;YYMMDDhhmmss;code;value;..."
// line each, without it a week of made-up records up to now; for the family 1 models record
// text, one "d;YY/MM/DD hh:mm:ss;code;value;status;..." line each (kinds d, s, x), put into both
// record memories, without it a month of made-up records up to now. A family 1 device also
// takes a firmware upgrade: through its boot loader (hex text, or Ymodem on a ZEL93III) or, on
// a ZEL93III, by Ymodem while its application runs.
// --serial and --option-board (ZEL70, ZEL62) set the serial number and the option board of
// the device's information file (4711 and "9" without them).
// --log (family 1 models) appends the device side of every session to a communication log;
// without it nothing is logged.
// --gsm puts a GSM modem behind the pass-through (port 2 of a ZEL93III, ZEL70 or ZEL62, port 4
// of the others; the "#BND" modem on ZEL70 and ZEL62), --gps a GPS receiver (port 1 of the
// family 1 models, port 3 of ZEL70 and ZEL62, or the port of --gps-port), so the program's GSM
// and GPS pages can be tried. A ZEL70 or ZEL62 reaches its receiver only as a configured
// sensor, so its station then also holds the receiver on that port, which must be one the
// program's catalogue offers the receiver (CatalogueGpsPorts.h).
// The text-command models (ZEL717, ZEL8140, ZEL6912) are served by TextModels.h. --modem puts
// any model behind a simulated modem on the pty (ModemFront.h); --login then works there too.
// --help (Help.h) lists every model and option.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/CommunicationLog.h"
#include "platform/Numbers.h"
#include "tests/sim/Family1TrafficLog.h"
#include "tests/sim/GpsSim.h"
#include "tests/sim/GsmModemSim.h"
#include "tools/zelsim/CatalogueGpsPorts.h"
#include "tools/zelsim/Family1Model.h"
#include "tools/zelsim/Family4Model.h"
#include "tools/zelsim/Help.h"
#include "tools/zelsim/ModemFront.h"
#include "tools/zelsim/Serving.h"
#include "tools/zelsim/TextModels.h"

namespace {

struct Options {
    std::string model = "ZEL93III";
    int major = 1;
    int minor = 0;
    bool versionGiven = false;
    std::string image;
    std::string save;
    std::string records;
    std::string log;
    std::optional<std::uint32_t> serial;
    std::optional<bool> optionBoard;
    bool pty = false;
    std::optional<int> tcpPort;
    std::optional<zel::sim::LoginGate::Config> login;
    bool gsm = false;
    bool gps = false;
    int gpsPort = 0;  // 0: the model's own receiver port
};

int Usage(const char* why) {
    std::cerr << "zelsim: " << why << "\n"
              << "usage: zelsim [--model ZEL93III|ZEL93II|ZEL520|ZEL70|ZEL62]\n"
                 "              [--version MAJOR.MINOR] [--image FILE] [--save FILE]\n"
                 "              [--records FILE] [--serial NUMBER] [--option-board 0|9]\n"
                 "              (--pty | --tcp PORT) [--login USER:PASSWORD] [--log FILE]\n"
                 "              [--modem [--dial-result CONNECT|BUSY|NO CARRIER|\n"
                 "              NO DIALTONE|NO ANSWER|ERROR|SILENT] [--dial-delay MS]\n"
                 "              [--guard-time MS]] [--gsm] [--gps] [--gps-port N]\n"
                 "zelsim --help lists every model and option.\n";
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

}  // namespace

int main(int argc, char** argv) {
    if (zelsim::AsksForHelp(argc, argv)) {
        zelsim::PrintHelp(std::cout);
        return 0;
    }
    if (const auto status = zelsim::TakeModemOptions(argc, argv)) return *status;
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
        } else if (arg == "--gsm") {
            o.gsm = true;
        } else if (arg == "--gps") {
            o.gps = true;
        } else {
            const auto v = value();
            if (!v) return Usage(("missing value after " + arg).c_str());
            if (arg == "--model") {
                o.model = *v;
            } else if (arg == "--version") {
                if (!ParseVersion(*v, o.major, o.minor)) return Usage("bad --version");
                o.versionGiven = true;
            } else if (arg == "--image") {
                o.image = *v;
            } else if (arg == "--save") {
                o.save = *v;
            } else if (arg == "--records") {
                o.records = *v;
            } else if (arg == "--serial") {
                std::uint32_t serial = 0;
                const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), serial);
                if (ec != std::errc() || end != v->data() + v->size() || v->empty())
                    return Usage("bad --serial");
                o.serial = serial;
            } else if (arg == "--option-board") {
                if (*v != "0" && *v != "9") return Usage("--option-board wants 0 or 9");
                o.optionBoard = *v == "9";
            } else if (arg == "--log") {
                o.log = *v;
            } else if (arg == "--gps-port") {
                o.gpsPort = zel::ReadInt(*v, -1);
                if (o.gpsPort == 0) o.gpsPort = -1;
                o.gps = true;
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
    if (o.pty && o.login && !zelsim::ModemKnobs())
        return Usage("--login needs --tcp or --modem (a serial link has no log-in)");
    const bool isFamily4 = zelsim::IsFamily4Model(o.model);
    if (isFamily4 && !o.versionGiven) {
        o.major = zelsim::kFamily4DefaultMajor;
        o.minor = 0;
    }
    const bool gpsPortGiven = o.gpsPort != 0;
    if (o.gpsPort == 0) o.gpsPort = isFamily4 ? zelsim::kFamily4GpsPort : 1;
    if (o.gps && (o.gpsPort < 1 || o.gpsPort > (isFamily4 ? 3 : 11)))
        return Usage(isFamily4 ? "--gps-port wants 1 to 3" : "--gps-port wants 1 to 11");
    if (isFamily4 && o.gps && gpsPortGiven) {
        // The station holds the receiver as a sensor on its port, which validates only where
        // the program's catalogue offers the receiver.
        std::vector<int> offered = zelsim::CatalogueGpsPorts(o.model, o.major, o.minor);
        if (offered.empty()) offered = {zelsim::kFamily4GpsPort};
        if (std::find(offered.begin(), offered.end(), o.gpsPort) == offered.end()) {
            const std::string why = "--gps-port " + std::to_string(o.gpsPort) + ": the GPS " +
                                    "receiver of a " + o.model +
                                    (offered.size() == 1 ? " is on port " : " is on ports ") +
                                    zelsim::PortList(offered) + " only";
            return Usage(why.c_str());
        }
    }
    const int gsmPort = o.model == "ZEL93III" || isFamily4 ? 2 : 4;
    if (o.gsm && o.gps && o.gpsPort == gsmPort) return Usage("--gps-port is the GSM modem's port");
    // The modem and the receiver outlive the device they are plugged into.
    zel::sim::GsmModemSim modem(isFamily4 ? zel::sim::GsmModemSim::Dialect::Bnd
                                          : zel::sim::GsmModemSim::Dialect::Wmbs);
    zel::sim::GpsSim gps;
    gps.SetGroups(3);  // a few seconds of sentences each time the pass-through opens
    // The device, and the image --save writes at exit.
    std::unique_ptr<zel::sim::SimPeer> device;
    zel::sim::Family1Sim* family1Device = nullptr;  // the traffic log reads family 1 frames
    std::function<const std::vector<std::uint8_t>&()> savedImage;
    if (isFamily4) {
        zel::sim::Family4DeviceOptions options;
        options.model = o.model;
        options.major = static_cast<std::uint32_t>(o.major);
        options.minor = static_cast<std::uint32_t>(o.minor);
        if (o.serial) options.serialNumber = *o.serial;
        if (o.optionBoard) options.optionBoard = *o.optionBoard;
        options.imageFile = o.image;
        options.recordsFile = o.records;
        if (o.gps) options.gpsPort = o.gpsPort;
        std::string error;
        auto family4 = zelsim::MakeFamily4Model(options, error);
        if (!family4) return Usage(error.c_str());
        savedImage = [d = family4.get()]() -> const auto& { return d->ConfigImage(); };
        if (o.gsm) family4->AttachInternalPort(gsmPort, &modem);
        if (o.gps) family4->AttachInternalPort(o.gpsPort, &gps);
        device = std::move(family4);
    } else if (zelsim::IsFamily1Model(o.model)) {
        if (o.serial || o.optionBoard)
            return Usage("--serial and --option-board are for ZEL70 and ZEL62");
        std::string error;
        auto family1 =
            zelsim::MakeFamily1Model(o.model, o.major, o.minor, o.image, o.records, error);
        if (!family1) return Usage(error.c_str());
        savedImage = [d = family1.get()]() -> const auto& { return d->ConfigImage(); };
        family1Device = family1.get();
        if (o.gsm) family1->AttachInternalPort(gsmPort, &modem);
        if (o.gps) family1->AttachInternalPort(o.gpsPort, &gps);
        device = std::move(family1);
    } else {
        return Usage("unknown --model");
    }

    // Served through the traffic log when asked for one, else directly.
    std::optional<zel::CommunicationLog> log;
    std::optional<zel::sim::Family1TrafficLog> traffic;
    zel::sim::SimPeer* served = device.get();
    if (!o.log.empty()) {
        if (!family1Device) return Usage("--log is for ZEL93III, ZEL93II and ZEL520");
        log.emplace(o.log);
        served = &traffic.emplace(*family1Device, *log);
    }

    const std::string title =
        o.model + " " + std::to_string(o.major) + "." + std::to_string(o.minor);
    if (const int status = zelsim::ServeUntilSignal(*served, o.tcpPort, o.login, title,
                                                    [&log](const std::string& text) {
                                                        if (log) log->Write(text);
                                                    });
        status != 0)
        return status;

    for (const auto& e : device->Errors()) std::cerr << "zelsim: protocol error: " << e << "\n";
    if (family1Device && family1Device->BootLoader().FirmwareInstalls() > 0) {
        std::cerr << "zelsim: new firmware put in "
                  << family1Device->BootLoader().FirmwareInstalls() << " times, the last of "
                  << family1Device->BootLoader().Firmware().size() << " bytes\n";
    }
    for (const auto& e : modem.Errors()) std::cerr << "zelsim: GSM modem: " << e << "\n";
    for (const auto& e : gps.Errors()) std::cerr << "zelsim: GPS receiver: " << e << "\n";
    if (!o.save.empty()) {
        const std::vector<std::uint8_t>& image = savedImage();
        std::ofstream out(o.save, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
        if (!out) {
            std::cerr << "zelsim: cannot write " << o.save << "\n";
            return 1;
        }
    }
    return 0;
}
