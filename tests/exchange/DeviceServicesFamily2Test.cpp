// The family 2 row of the document's actual-values service, against the simulated device.

#include <gtest/gtest.h>

#include "model/ZelInternalOutput.h"
#include "tests/exchange/Family2World.h"

namespace zel::test {
namespace {

TEST(Family2Services, ActualValuesThroughTheDocument) {
    Family2Bench bench;
    ASSERT_TRUE(bench.Read()) << bench.doc.LastError;
    bench.device.Store().Set("ACVA E1", "E1,12.5,3");
    ASSERT_TRUE(bench.Connect()) << bench.doc.LastError;
    ASSERT_TRUE(bench.doc.ReadActualValues()) << bench.doc.LastError;
    const TZelInternalOutput* channel = ChannelOf(bench.doc, "E1").second;
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Value, 12.5F);
    EXPECT_EQ(channel->Status, 3U);
}

}  // namespace
}  // namespace zel::test
