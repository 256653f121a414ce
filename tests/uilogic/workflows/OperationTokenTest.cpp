// The one start of a device operation: refused while a device call is on the stack (whose
// cancel stays raised until it has returned), otherwise the cancel flag lowered; the token's
// end is the operation's failure, or its cancel in the operation's own words.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "app/logic/workflows/DeviceActivity.h"
#include "app/logic/workflows/OperationToken.h"
#include "platform/MessageText.h"

namespace zel::test {
namespace {

TEST(OperationToken, NothingStartsUnderARunningDeviceCall) {
    DeviceActivity activity;
    // Raised to end the call under way (a page left, the window closing).
    std::atomic<bool> cancel{true};
    {
        const DeviceBusy call(activity);
        const OperationToken refused = OperationToken::Start(activity, cancel);
        EXPECT_FALSE(refused);
        EXPECT_TRUE(cancel);
        EXPECT_FALSE(refused.Cancelled());
        EXPECT_THROW(refused.Flag(), std::logic_error);
    }
    const OperationToken started = OperationToken::Start(activity, cancel);
    ASSERT_TRUE(started);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(&started.Flag(), &cancel);
}

TEST(OperationToken, ItsEndIsTheFailureOrTheCancelInTheOperationsWords) {
    const struct {
        const char* what;
        bool pressed;
        const char* cancelKey;
        OperationEnd end;
    } rows[] = {
        {"a failure of its own", false, "OPERATION_CANCELLED", {false, "no answer"}},
        {"a cancel", true, "OPERATION_CANCELLED", {true, Text("OPERATION_CANCELLED")}},
        {"a cancel of a write", true, "WRITE_CANCELLED", {true, Text("WRITE_CANCELLED")}},
    };
    const DeviceActivity idle;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::atomic<bool> cancel{false};
        const OperationToken token = OperationToken::Start(idle, cancel);
        if (row.pressed) token.Cancel();
        EXPECT_EQ(cancel, row.pressed);
        const OperationEnd end = token.End("no answer", row.cancelKey);
        EXPECT_EQ(end.Cancelled, row.end.Cancelled);
        EXPECT_EQ(end.Text, row.end.Text);
    }
}

}  // namespace
}  // namespace zel::test
