/*
 * Each call loads the program's catalogue from its data file again and walks its device masks
 * until the first one that accepts the model and version. From that mask it takes the first input
 * of the GPS receiver's sensor driver and turns that input's comma-separated terminal list into
 * port numbers. PortList is separate and only formats such a list for messages.
 */
#include "tools/zelsim/CatalogueGpsPorts.h"

#include <cstddef>
#include <memory>
#include <string_view>

#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelProgramXml.h"
#include "model/ZelSensorDriver.h"
#include "model/ZelSensorInputDriver.h"
#include "platform/DataPaths.h"
#include "platform/Numbers.h"

namespace zelsim {

namespace {

// The catalogue's number of the GPS receiver's sensor driver on ZEL70 and ZEL62.
constexpr std::string_view kGpsReceiverDriver = "3";

}  // namespace

std::vector<int> CatalogueGpsPorts(const std::string& model, int major, int minor) {
    auto catalogue = std::make_unique<TZelProgramXml>();
    if (!catalogue->LoadFromFile(zel::DataPaths::CatalogueFile())) return {};
    // Only the first accepting mask counts: if it lacks the receiver or its input, the result is
    // empty even if a later mask would offer one.
    for (const TZelDeviceMask& mask : catalogue->DeviceMaskItems()) {
        if (!zel::DeviceMaskAccepts(model, major, minor, mask.DeviceType, mask.Major, mask.Minor,
                                    mask.MinorMax))
            continue;
        const TZelSensorDriver* receiver = mask.FindSensorDriver(kGpsReceiverDriver);
        const TZelSensorInputDriver* input = receiver ? receiver->FirstInput() : nullptr;
        if (input == nullptr) return {};
        std::vector<int> ports;
        std::string_view list = input->Terminals;
        // Splitting "3,4": the first piece is "3" and the rest becomes "4"; then no comma is
        // found, so the piece is all of "4" and the rest becomes empty, ending the loop. A piece
        // read below zero (-1 is the default passed to ReadInt) is skipped.
        while (!list.empty()) {
            const std::size_t comma = list.find(',');
            const int port = zel::ReadInt(list.substr(0, comma), -1);
            if (port >= 0) ports.push_back(port);
            list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        }
        return ports;
    }
    return {};
}

std::string PortList(const std::vector<int>& ports) {
    std::string text;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        // For {1, 3, 4}: before 3, i is 1 and i + 1 is 2, not 3, so ", " is added; before 4, i + 1
        // equals the size, so " and " is added, giving "1, 3 and 4". One port gives just its
        // number and an empty list gives "".
        if (i > 0) text += i + 1 == ports.size() ? " and " : ", ";
        text += std::to_string(ports[i]);
    }
    return text;
}

}  // namespace zelsim
