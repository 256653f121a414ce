#pragma once
// The four kinds of hex file the tests run through, Intel HEX or S-record with LF or CR LF line
// ends, and their case names.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/sim/HexFixtures.h"

namespace zel::test {

using HexFileKind = std::tuple<sim::HexFormat, sim::LineEnd>;

inline auto AllHexFileKinds() {
    return ::testing::Combine(::testing::Values(sim::HexFormat::IntelHex, sim::HexFormat::SRecord),
                              ::testing::Values(sim::LineEnd::Lf, sim::LineEnd::CrLf));
}

struct HexFileKindName {
    std::string operator()(const ::testing::TestParamInfo<HexFileKind>& info) const {
        return std::string(std::get<0>(info.param) == sim::HexFormat::IntelHex ? "IntelHex"
                                                                               : "SRecord") +
               (std::get<1>(info.param) == sim::LineEnd::Lf ? "Lf" : "CrLf");
    }
};

}  // namespace zel::test
