#pragma once
// The four kinds of hex file the tests run through, Intel HEX or S-record with LF or CR LF line
// ends, and how their cases are named.

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

#include "tests/sim/HexFixtures.h"

namespace zel::sim {

// Named by PrintedName as "IntelHexLf", "SRecordCrLf", ...
inline void PrintTo(HexFormat format, std::ostream* os) {
    *os << (format == HexFormat::IntelHex ? "IntelHex" : "SRecord");
}
inline void PrintTo(LineEnd end, std::ostream* os) { *os << (end == LineEnd::Lf ? "Lf" : "CrLf"); }

}  // namespace zel::sim

namespace zel::test {

using HexFileKind = std::tuple<sim::HexFormat, sim::LineEnd>;

inline auto AllHexFileKinds() {
    return ::testing::Combine(::testing::Values(sim::HexFormat::IntelHex, sim::HexFormat::SRecord),
                              ::testing::Values(sim::LineEnd::Lf, sim::LineEnd::CrLf));
}

}  // namespace zel::test
