/*
 * Starts an operation by lowering the shared cancel flag, unless a device call is busy, and turns
 * a failure into cancel text when the flag was raised.
 */
#include "app/logic/workflows/OperationToken.h"

#include <stdexcept>
#include <utility>

#include "app/logic/workflows/DeviceActivity.h"
#include "platform/MessageText.h"

namespace zel {

OperationToken OperationToken::Start(const DeviceActivity& activity, std::atomic<bool>& cancel) {
    // A refused token leaves the flag untouched, so a cancel already raised stays raised.
    if (activity.Busy()) return {};
    cancel = false;
    return OperationToken(cancel);
}

std::atomic<bool>& OperationToken::Flag() const {
    if (cancel_ == nullptr) throw std::logic_error("a refused operation has no cancel flag");
    return *cancel_;
}

void OperationToken::Cancel() const { Flag() = true; }

bool OperationToken::Cancelled() const { return cancel_ != nullptr && *cancel_; }

OperationEnd OperationToken::End(std::string failure, std::string_view cancelKey) const {
    // A cancel overrides any failure text.
    if (Cancelled()) return {true, Text(cancelKey)};
    return {false, std::move(failure)};
}

}  // namespace zel
