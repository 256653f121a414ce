// The index of a large document against a walk over every pair: the same clashes of tags,
// codes and device output ids, and the same items found by id.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/ZelCalculations.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDocumentIndex.h"
#include "model/ZelInternalOutputs.h"
#include "model/ZelSensors.h"
#include "platform/Text.h"

namespace {

// A document of `sensors` sensors with two outputs each and one calculation with one output;
// every tag, code and output id differs from the others, apart from what a test changes.
std::unique_ptr<TZelConfigXml> LargeDocument(int sensors) {
    auto document = std::make_unique<TZelConfigXml>();
    document->Sensors = std::make_unique<TZelSensors>();
    for (int i = 1; i <= sensors; ++i) {
        auto sensor = std::make_unique<TZelSensor>();
        sensor->Id = "S" + std::to_string(i);
        sensor->Outputs = std::make_unique<TZelInternalOutputs>();
        for (int o = 1; o <= 2; ++o) {
            auto output = std::make_unique<TZelInternalOutput>();
            const std::string n = std::to_string(2 * i + o);
            output->Id = std::to_string(o);
            output->Name = "Tag " + n;
            output->Code = "C" + n;
            output->OutputId = "id" + n;
            sensor->Outputs->Add(std::move(output));
        }
        document->Sensors->Add(std::move(sensor));
    }
    document->Calculations = std::make_unique<TZelCalculations>();
    auto calculation = std::make_unique<TZelCalculation>();
    calculation->Id = "K1";
    calculation->Outputs = std::make_unique<TZelInternalOutputs>();
    auto output = std::make_unique<TZelInternalOutput>();
    output->Name = "Sum";
    output->Code = "K";
    calculation->Outputs->Add(std::move(output));
    document->Calculations->Add(std::move(calculation));
    return document;
}

std::vector<TZelInternalOutput*> Outputs(TZelConfigXml& document) {
    std::vector<TZelInternalOutput*> outputs;
    for (TZelSensor& sensor : document.Sensors->Items())
        for (TZelInternalOutput& output : sensor.Outputs->Items()) outputs.push_back(&output);
    for (TZelCalculation& calculation : document.Calculations->Items())
        for (TZelInternalOutput& output : calculation.Outputs->Items()) outputs.push_back(&output);
    return outputs;
}

// What the index must find: every other output compared with this one.
zel::OutputClashes Walked(const std::vector<TZelInternalOutput*>& outputs,
                          const TZelInternalOutput& output) {
    zel::OutputClashes clashes;
    for (const TZelInternalOutput* other : outputs) {
        if (other == &output) continue;
        clashes.Tag = clashes.Tag || zel::SameId(other->Name, output.Name);
        clashes.Code = clashes.Code || zel::SameId(other->Code, output.Code);
        clashes.OutputId =
            clashes.OutputId || (!output.OutputId.empty() && other->OutputId == output.OutputId);
    }
    return clashes;
}

TEST(DocumentIndex, ClashesInALargeDocumentAreThoseOfEveryPair) {
    std::unique_ptr<TZelConfigXml> document = LargeDocument(400);
    std::vector<TZelInternalOutput*> outputs = Outputs(*document);
    // A few clashes far apart, in other case where case does not count.
    outputs[3]->Name = "TAG 700";
    outputs[799]->Code = "c5";
    outputs[500]->OutputId = "id9";
    outputs[501]->OutputId = "ID9";  // exact comparison: no clash with id9
    outputs[800]->Name = "tag 12";   // the calculation's output

    zel::DocumentIndex index(*document);
    for (const TZelInternalOutput* output : outputs) {
        SCOPED_TRACE(output->Name + " / " + output->Code + " / " + output->OutputId);
        const zel::OutputClashes expected = Walked(outputs, *output);
        const zel::OutputClashes found = index.ClashesOf(*output);
        EXPECT_EQ(found.Tag, expected.Tag);
        EXPECT_EQ(found.Code, expected.Code);
        EXPECT_EQ(found.OutputId, expected.OutputId);
    }
    // A copy outside the document clashes with the output it copies.
    TZelInternalOutput copy;
    copy.Name = outputs[42]->Name;
    copy.Code = "new";
    copy.OutputId = outputs[7]->OutputId;
    const zel::OutputClashes copied = index.ClashesOf(copy);
    EXPECT_TRUE(copied.Tag);
    EXPECT_FALSE(copied.Code);
    EXPECT_TRUE(copied.OutputId);
}

TEST(DocumentIndex, ItemsAreFoundByIdIgnoringCaseTheFirstOfAnIdWinning) {
    std::unique_ptr<TZelConfigXml> document = LargeDocument(300);
    // A second sensor with the id of the 17th, in other case: the 17th stays the one found.
    TZelSensor* seventeenth = nullptr;
    int position = 0;
    for (TZelSensor& sensor : document->Sensors->Items())
        if (++position == 17) seventeenth = &sensor;
    auto twin = std::make_unique<TZelSensor>();
    twin->Id = "s17";
    const TZelSensor* twinAddress = document->Sensors->Add(std::move(twin));

    zel::DocumentIndex index(*document);
    for (const TZelSensor& sensor : document->Sensors->Items()) {
        if (&sensor == twinAddress) continue;
        EXPECT_EQ(index.FindSensor(zel::FoldId(sensor.Id)), &sensor) << sensor.Id;
    }
    EXPECT_EQ(index.FindSensor("S17"), seventeenth);
    EXPECT_EQ(index.FindSensor("s17"), seventeenth);
    EXPECT_EQ(index.FindSensor("S301"), nullptr);
    EXPECT_EQ(index.FindSensor(""), nullptr);
    EXPECT_EQ(index.FindCalculation("k1"), document->Calculations->First());
    EXPECT_EQ(index.FindCalculation("S1"), nullptr);
}

}  // namespace
