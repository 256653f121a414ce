// The family 2 services besides the configuration: the actual values of the input channels
// and the logged data of a time window.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "exchange/ZelConfig717.h"
#include "link/Zel717Interface.h"
#include "model/ZelConfigXml.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"

namespace {

// The leading decimal digits of a status field; 0 when there are none, the largest status
// when they run past it.
std::uint32_t LeadingStatus(std::string_view text) {
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') break;
        value = std::min<std::uint64_t>(value * 10 + static_cast<unsigned>(c - '0'),
                                        std::numeric_limits<std::uint32_t>::max());
    }
    return static_cast<std::uint32_t>(value);
}

// "yy/mm/dd" with literal slashes, whatever the user's date form.
std::string DeviceDay(std::chrono::local_seconds at) {
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(at)};
    const int year = ((static_cast<int>(day.year()) % 100) + 100) % 100;
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02u/%02u", year, static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()));
    return text;
}

}  // namespace

namespace zel {

bool ReadActualValues717(TZelConfigXml& document, TZel717Interface& link) {
    document.LastError = Text("ACTUAL_VALUES_GET_FAILED");
    RecordExchange717 exchange(link);
    Inventory717 inventory;
    if (!ReadInventory717(exchange, inventory)) return false;
    for (const InventoryPair717& pair : inventory) {
        if (!IsInputKind717(pair.Kind)) continue;
        // The channels of this kind that outputs are coded with, in channel order: the
        // document, not the device's count, bounds the walk.
        std::map<int, std::vector<TZelInternalOutput*>> channels;
        if (document.Sensors) {
            for (TZelSensor& sensor : document.Sensors->Items()) {
                if (!sensor.Outputs) continue;
                for (TZelInternalOutput& output : sensor.Outputs->Items()) {
                    if (!output.Code.starts_with(pair.Kind)) continue;
                    const int n = ReadInt(std::string_view(output.Code).substr(1), 0);
                    if (n >= 1 && n <= pair.Count && output.Code == pair.Kind + std::to_string(n))
                        channels[n].push_back(&output);  // one each for channels sharing a sensor
                }
            }
        }
        for (const auto& [n, outputs] : channels) {
            if (!exchange.Run("ACVA", pair.Kind + std::to_string(n), 3)) return false;
            // A value field that holds no number gives no value.
            const std::optional<double> value = LeadingReal(exchange.Field(1));
            if (!value) continue;
            for (TZelInternalOutput* output : outputs) {
                output->LogId = 0;
                output->Value = static_cast<float>(*value);
                output->Status = LeadingStatus(exchange.Field(2));
                output->ValueState = TZelInternalOutput::ReadState::Current;
            }
        }
    }
    document.LastError.clear();
    return true;
}

bool DownloadData717(TZelConfigXml& document, TZel717Interface& link, const std::string& fileName,
                     std::chrono::local_seconds start, std::chrono::local_seconds end,
                     std::int32_t bank) {
    document.LastError = Text("DATA_GET_FAILED");
    const std::string bankText = std::to_string(bank);
    std::string first;
    std::string last;
    {
        RecordExchange717 exchange(link);
        if (!exchange.Run("GERA", bankText, 6)) return false;
        first = exchange.Field(0);
        last = exchange.Field(3);
        // A day the device cannot place leaves that edge at the bank's own.
        if (exchange.Run("SEST", bankText + "," + DeviceDay(start), 1, true))
            first = exchange.Field(0);
        if (exchange.Run("SEST", bankText + "," + DeviceDay(end + std::chrono::days(1)), 1, true))
            last = exchange.Field(0);
    }
    document.LastError = link.DownloadData(first, last, bank, fileName);
    return document.LastError.empty();
}

}  // namespace zel
