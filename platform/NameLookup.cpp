/*
 * Runs a blocking resolver on a detached thread while the caller's thread polls for the result in
 * 10 ms slices. Both sides hold the PendingLookup through a shared_ptr, so a waiter that returns
 * on cancel or timeout leaves the thread to finish and free it. SystemNameResolver wraps
 * getaddrinfo and copies each returned address into fixed storage.
 */
#include "platform/NameLookup.h"

#include <netdb.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace zel {

namespace {

constexpr Millis kSlice{10};

// What the helper thread and the waiter share; whichever lets go last frees it.
struct PendingLookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    NameLookupResult result;
};

}  // namespace

NameResolver SystemNameResolver() {
    return [](const std::string& host, int port) {
        NameLookupResult out;
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        // The service is always the decimal port, so no service-name lookup takes place.
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* list = nullptr;
        const std::string service = std::to_string(port);
        const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
        if (rc != 0) {
            out.error = std::string("getaddrinfo: ") + ::gai_strerror(rc);
            return out;
        }
        for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
            // An address too long for sockaddr_storage is skipped rather than cut short.
            if (a->ai_addr == nullptr || a->ai_addrlen > sizeof(sockaddr_storage)) continue;
            SocketAddress address;
            std::memcpy(&address.storage, a->ai_addr, a->ai_addrlen);
            address.length = a->ai_addrlen;
            out.addresses.push_back(address);
        }
        ::freeaddrinfo(list);
        // A successful call with no usable entries still gives a reason, so an empty list never
        // comes back with an empty error.
        if (out.addresses.empty()) out.error = "no address";
        return out;
    };
}

std::vector<SocketAddress> LookUpName(const NameResolver& resolver, const std::string& host,
                                      int port, SteadyTime deadline, Clock& clock,
                                      const WaitHooks& hooks, std::string& why) {
    auto pending = std::make_shared<PendingLookup>();
    try {
        // The thread gets its own copies of the resolver, the name and the shared state.
        std::thread([pending, resolver, host, port] {
            NameLookupResult result = resolver(host, port);
            {
                std::lock_guard lock(pending->mutex);
                pending->result = std::move(result);
                pending->finished = true;
            }
            pending->done.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        why = std::string("name look-up: ") + e.what();
        return {};
    }
    for (;;) {
        {
            std::unique_lock lock(pending->mutex);
            // The predicate is checked under the mutex, so a notify sent before this wait began is
            // not missed.
            if (pending->done.wait_for(lock, kSlice, [&] { return pending->finished; })) {
                if (pending->result.addresses.empty())
                    why = pending->result.error.empty() ? "no address" : pending->result.error;
                return std::move(pending->result.addresses);
            }
        }
        // Cancel is checked before the deadline, so a wait that is both cancelled and past its
        // deadline reports the cancel.
        if (hooks.Cancelled()) {
            why = "name look-up cancelled";
            return {};
        }
        if (clock.Now() >= deadline) {
            why = "name look-up timed out";
            return {};
        }
        hooks.Pump();
    }
}

}  // namespace zel
