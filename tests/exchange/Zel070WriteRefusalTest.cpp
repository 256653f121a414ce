/*
 * Checks each case in kRefusals070: the base document first writes, then, once the case changes
 * it, the write with the case's layout fails with the case's message, empties the image, zeroes
 * its time offset and logs exactly one line starting with the device-fit prefix.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/Globals.h"
#include "platform/MessageText.h"
#include "tests/exchange/Refusals070.h"
#include "tests/sim/TestNames.h"

namespace zel {
namespace {

using test::AddGroup;

class WriteRefusal070 : public ::testing::TestWithParam<test::Refusal>,
                        public test::Family4World {};

TEST_P(WriteRefusal070, RefusedAndTheWriterProducedNoImage) {
    const test::Refusal& refusal = GetParam();
    ASSERT_TRUE(Identify(doc));
    AddGroup(doc.Parameters, "SYSCFG");
    test::Base(doc);
    // The document as it stands is written.
    ConfigurationImage070 image;
    ASSERT_TRUE(WriteConfiguration070(doc, ProgramXml, kStandardLayout070, image)) << doc.LastError;

    refusal.make(doc);
    // Made nonzero so the check below shows that the refused write resets it.
    image.TimeOffset = 5;
    logLines.clear();
    EXPECT_FALSE(WriteConfiguration070(doc, ProgramXml, refusal.layout, image, Log()));
    EXPECT_EQ(doc.LastError, Text(refusal.key));
    EXPECT_TRUE(image.Bytes.empty());
    EXPECT_EQ(image.TimeOffset, 0);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0].rfind("Configuration does not fit the device: ", 0), 0u) << logLines[0];
}

INSTANTIATE_TEST_SUITE_P(Documents, WriteRefusal070, ::testing::ValuesIn(test::kRefusals070),
                         test::PrintedName());

}  // namespace
}  // namespace zel
