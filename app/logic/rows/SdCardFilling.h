#pragma once
// How the filling of a substation's SD card is shown: the label's size, the bar's position and
// its colour (green below 75 percent, yellow up to 89, red from 90).

#include <cstdint>
#include <string>

namespace zel {

struct SdCardFillingView {
    std::string SizeText;      // " (<kilobytes> KB)", after the text of "SD_CARD_FILLING"
    int Position = 0;          // 0..100
    std::uint32_t Colour = 0;  // 0xRRGGBB
};

inline constexpr std::uint32_t kFillingGreen = 0x00FF00;
inline constexpr std::uint32_t kFillingYellow = 0xFFFF00;
inline constexpr std::uint32_t kFillingRed = 0xFF0000;

SdCardFillingView SdCardFillingOf(int percent, int kilobytes);

}  // namespace zel
