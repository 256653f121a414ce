/*
 * Keeps one process-wide notify callback; NotifyUser calls it when one is set and drops the
 * message otherwise.
 */
#include "link/LinkGlobals.h"

#include <utility>

namespace zel {

namespace {
NotifyCallback& Callback() {
    static NotifyCallback callback;
    return callback;
}
}  // namespace

void SetLinkNotify(NotifyCallback callback) { Callback() = std::move(callback); }

void NotifyUser(const std::string& message) {
    if (const NotifyCallback& cb = Callback(); cb) cb(message);
}

}  // namespace zel
