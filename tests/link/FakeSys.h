#pragma once
// A sysfs-like tree in a temporary folder for the port lists: class/tty/<name> linking to a
// device folder that may have a `device` link and a `type` file, as the kernel lays them out,
// and dev/serial/by-id links.

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/sim/TempFolder.h"

namespace zel::test {

struct FakeSys {
    TempFolder dir;
    std::filesystem::path sys() const { return dir.Path() / "sys"; }
    std::filesystem::path dev() const { return dir.Path() / "dev"; }

    void Tty(const std::string& name, bool hasDevice, const char* type = nullptr) {
        namespace fs = std::filesystem;
        fs::path real = sys() / "devices" / "virtual" / "tty" / name;
        fs::create_directories(real);
        if (hasDevice) {
            fs::create_directories(sys() / "devices" / "platform" / (name + "-parent"));
            fs::create_directory_symlink(sys() / "devices" / "platform" / (name + "-parent"),
                                         real / "device");
        }
        if (type != nullptr) std::ofstream(real / "type") << type << "\n";
        fs::create_directories(sys() / "class" / "tty");
        fs::create_directory_symlink(real, sys() / "class" / "tty" / name);
    }
    void ById(const std::string& name) {
        namespace fs = std::filesystem;
        fs::create_directories(dev() / "serial" / "by-id");
        fs::create_symlink("../../ttyUSB0", dev() / "serial" / "by-id" / name);
    }
};

}  // namespace zel::test
