#pragma once
// A device operation started on a test's cancel flag as the window's StartOperation starts one
// when no device call runs: the flag lowered, the token handed to the workflow.

#include <atomic>

#include "app/logic/workflows/DeviceActivity.h"
#include "app/logic/workflows/OperationToken.h"

namespace zel::test {

inline OperationToken StartedOperation(std::atomic<bool>& cancel) {
    static const DeviceActivity idle;
    return OperationToken::Start(idle, cancel);
}

}  // namespace zel::test
