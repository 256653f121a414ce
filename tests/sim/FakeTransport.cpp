/*
 * Implements the in-memory transport on a shared VirtualClock. Deliver queues each answer byte
 * with a virtual due time, and Read hands over only the bytes whose time has come. WaitReadable
 * moves the clock forward, either to the next due byte or to the end of the slice, so host
 * timeouts pass without real waiting. Host writes are recorded and passed to the peer callback,
 * which may Deliver in reply.
 */
#include "tests/sim/FakeTransport.h"

#include <algorithm>

namespace zel::sim {

void FakeTransport::Deliver(std::span<const std::uint8_t> bytes, Millis delay) {
    // Bytes keep their order even when a later delivery has a shorter delay.
    SteadyTime due = clock_.Now() + delay;
    // Clamping to the last queued byte's due time keeps input_ sorted, which ReadyNow and
    // WaitReadable rely on when they look only at the front.
    if (!input_.empty()) due = std::max(due, input_.back().due);
    for (std::uint8_t b : bytes) input_.push_back({due, b});
}

void FakeTransport::Deliver(std::string_view text, Millis delay) {
    Deliver(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), delay);
}

bool FakeTransport::Write(std::span<const std::uint8_t> data, Millis /*timeout*/) {
    if (!open_ || !connected_) return false;
    if (failWrites_ > 0) {
        --failWrites_;
        return false;
    }
    written_.insert(written_.end(), data.begin(), data.end());
    if (peer_) peer_(data);
    return true;
}

bool FakeTransport::ReadyNow() const {
    return !input_.empty() && input_.front().due <= clock_.Now();
}

std::ptrdiff_t FakeTransport::Read(std::span<std::uint8_t> buffer) {
    if (!open_) return -1;
    ++reads_;
    // A chunk of 0 means no limit; with a chunk of 4 and a 64-byte buffer, each read returns at
    // most 4 bytes.
    const std::size_t limit = readChunk_ == 0 ? buffer.size() : std::min(buffer.size(), readChunk_);
    std::size_t count = 0;
    while (count < limit && ReadyNow()) {
        buffer[count++] = input_.front().byte;
        input_.pop_front();
    }
    // Bytes already due are still handed over after a disconnect; only an empty read of a
    // disconnected link gives -1.
    if (count == 0 && !connected_) return -1;
    return static_cast<std::ptrdiff_t>(count);
}

bool FakeTransport::WaitReadable(Millis slice) {
    if (tick_) tick_();
    // The tick runs before the check so a simulator can deliver in time for this wait. A closed or
    // disconnected link reports readable so that the following Read returns its -1.
    if (!open_ || !connected_ || ReadyNow()) return true;
    SteadyTime limit = clock_.Now() + slice;
    // With a 100 ms slice and the next byte due in 30 ms, the clock advances 30 ms and the wait
    // succeeds; otherwise the whole slice passes.
    if (!input_.empty() && input_.front().due <= limit) {
        clock_.AdvanceTo(input_.front().due);
        return true;
    }
    clock_.AdvanceTo(limit);
    return false;
}

bool FakeTransport::SetBaudRate(int baud) {
    // A rate of 0 stands for a link without a line speed, so every change fails there.
    if (baud_ == 0 || baud <= 0 || refuseRates_) return false;
    baud_ = baud;
    return true;
}

void FakeTransport::Purge() {
    while (ReadyNow()) input_.pop_front();
}

}  // namespace zel::sim
