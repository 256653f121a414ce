/*
 * Maps an SD card's fill percent and size to its label text, a bar position clamped to 0..100, and
 * a colour band.
 */
#include "app/logic/rows/SdCardFilling.h"

#include <algorithm>

namespace zel {

SdCardFillingView SdCardFillingOf(int percent, int kilobytes) {
    SdCardFillingView view;
    view.SizeText = " (" + std::to_string(kilobytes) + " KB)";
    view.Position = std::clamp(percent, 0, 100);
    view.Colour = percent < 75 ? kFillingGreen : percent < 90 ? kFillingYellow : kFillingRed;
    return view;
}

}  // namespace zel
