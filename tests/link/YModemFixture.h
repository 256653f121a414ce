#pragma once
// What the Ymodem sender and receiver tests share: an in-memory link in virtual time, the
// transfer's wait hooks and progress, and the lines it logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "link/YModem.h"
#include "tests/sim/FakeTransport.h"

namespace zel::test {

class YModemFixture : public ::testing::Test {
protected:
    // The link a transfer runs on; `withProgress` false leaves progress unreported.
    YModemLink Link(bool withProgress = true) {
        return YModemLink{link, clock, hooks,
                          [this](std::string_view line) { log.emplace_back(line); },
                          withProgress ? &progress : nullptr};
    }
    bool Logged(std::string_view line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    VirtualClock clock;
    sim::FakeTransport link{clock};
    WaitHooks hooks;
    YModemProgress progress;
    std::vector<std::string> log;
};

}  // namespace zel::test
