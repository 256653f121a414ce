/*
 * Checks serial port listing against a fake device tree: only entries flagged as real ports stay,
 * and UARTs whose type file reads "0" are dropped. The list's old contents are replaced, and names
 * are sorted naturally with by-id links listed after them as full paths. Missing folders give an
 * empty list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "link/SerialPorts.h"
#include "tests/link/FakeSys.h"

namespace {

using zel::test::FakeSys;

// Expected: tty0, ptmx and the typeless ttyS3 slot are gone, while the USB ttys without a type
// file stay. The "stale" entry vanishing shows the list is cleared first.
TEST(SerialPorts, ListsRealPortsNaturallySorted) {
    FakeSys f;
    f.Tty("tty0", false);  // virtual console
    f.Tty("ptmx", false);
    f.Tty("ttyS10", true, "4");  // a 16550A
    f.Tty("ttyS2", true, "4");
    f.Tty("ttyS3", true, "0");  // a slot without a UART
    f.Tty("ttyUSB0", true);     // USB adapters have no type file
    f.Tty("ttyACM1", true);
    f.ById("usb-FTDI_FT232R_A10-if00-port0");
    f.ById("usb-Arduino_1-if00");
    std::vector<std::string> ports{"stale"};
    zel::EnumerateSerialPorts(ports, f.sys().string(), f.dev().string());
    const std::string byId = (f.dev() / "serial" / "by-id").string() + "/";
    EXPECT_EQ(ports, (std::vector<std::string>{"ttyACM1", "ttyS2", "ttyS10", "ttyUSB0",
                                               byId + "usb-Arduino_1-if00",
                                               byId + "usb-FTDI_FT232R_A10-if00-port0"}));
}

TEST(SerialPorts, MissingFoldersGiveAnEmptyList) {
    zel::test::TempFolder dir;
    std::vector<std::string> ports{"stale"};
    zel::EnumerateSerialPorts(ports, dir.File("nosys"), dir.File("nodev"));
    EXPECT_TRUE(ports.empty());
}

// Digit runs compare by value, so ttyS2 comes before ttyS10 and ttyUSB9 before ttyUSB10. ttyS2
// comes before the equal-valued ttyS02, and text prefixes keep ttyACM before ttyS before ttyUSB.
TEST(SerialPorts, NaturalOrder) {
    std::vector<std::string> names{"ttyS10",  "ttyS2",  "ttyS1",  "ttyUSB10",
                                   "ttyUSB9", "ttyS02", "ttyACM0"};
    std::sort(names.begin(), names.end(), zel::NaturalLess);
    EXPECT_EQ(names, (std::vector<std::string>{"ttyACM0", "ttyS1", "ttyS2", "ttyS02", "ttyS10",
                                               "ttyUSB9", "ttyUSB10"}));
}

}  // namespace
