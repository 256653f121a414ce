#pragma once
// Baud rates for a test catalogue that has none: ids "4" to "7", 4800 to 38400 bit/s.

#include <memory>
#include <utility>

#include "model/ZelBaudRate.h"
#include "model/ZelProgramXml.h"

namespace zel::sim {

inline void GiveBaudRates(TZelProgramXml& catalogue) {
    catalogue.BaudRates = std::make_unique<TZelBaudRates>();
    for (const auto& [id, name] : {std::pair{"4", "4800"}, std::pair{"5", "9600"},
                                   std::pair{"6", "19200"}, std::pair{"7", "38400"}}) {
        auto rate = std::make_unique<TZelBaudRate>();
        rate->Id = id;
        rate->Name = name;
        catalogue.BaudRates->Add(std::move(rate));
    }
}

}  // namespace zel::sim
