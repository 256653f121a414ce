#pragma once
// Descriptor helpers shared by the serial and TCP transports.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/Clock.h"

namespace zel {

// Milliseconds left until `deadline` (0 once it has passed), for poll().
int RemainingMs(std::chrono::steady_clock::time_point deadline);

// Writes every byte of `data` through `writeSome` (one non-blocking write or send call) on the
// non-blocking descriptor `fd`, waiting for POLLOUT between partial writes, until `timeout` has
// passed. False when not every byte went out or the descriptor reports one of `failEvents`.
bool WriteAllBefore(int fd, std::span<const std::uint8_t> data, Millis timeout, short failEvents,
                    const std::function<ssize_t(const std::uint8_t*, std::size_t)>& writeSome);

// Writes every byte to a blocking descriptor, retrying after signals; false on any error,
// with errno saying which.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace zel
