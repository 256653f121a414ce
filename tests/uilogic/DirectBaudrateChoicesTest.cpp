/*
 * Checks how DirectLinkChoices builds the mode and baud-rate combos for one port, and how
 * ChosenIds turns the chosen entries back into catalogue ids. The fixture loads the family 1
 * catalogue, gives it baud rates and looks up the ZEL93III mask and its "COMPORT" terminal type.
 * Each test then rewrites terminal "3" of that type before building choices, so that terminal's
 * Modes and BaudRate strings decide what is offered and what opens selected. A port the terminal
 * type lacks, or a null mask, yields empty lists and no ids.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogs/logic/DirectBaudrateChoices.h"
#include "model/ZelBaudRate.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelProgramXml.h"
#include "model/ZelTerminalType.h"
#include "tests/sim/BaudRates.h"
#include "tests/sim/CatalogueFixture.h"

namespace zel {
namespace {

// The family 1 catalogue's ZEL93III mask ("COMPORT" modes 1 RS-232 and 2 RS-485), with baud
// rates 4 to 7.
class DirectBaudrateChoicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        catalogue_ = std::make_unique<TZelProgramXml>();
        // An ASSERT in SetUp ends the test here, before the lookups below run on a catalogue that
        // failed to load.
        ASSERT_TRUE(catalogue_->LoadFromFile(sim::FixturesDir() + "catalogue_family1.xml"))
            << catalogue_->LastError;
        sim::GiveBaudRates(*catalogue_);
        // DeviceMaskFor is handed the found type directly, so the later ASSERT on the mask is the
        // first check that the lookup worked.
        mask_ = catalogue_->DeviceMaskFor(*catalogue_->FindDeviceType("ZEL93III"));
        ASSERT_NE(mask_, nullptr);
        ports_ = mask_->FindTerminalType("COMPORT");
        ASSERT_NE(ports_, nullptr);
    }

    static std::vector<std::string> Keys(const ComboChoices& choices) {
        std::vector<std::string> keys;
        for (const ComboEntry& entry : choices.Entries) keys.push_back(entry.Key);
        return keys;
    }

    DirectBaudrateChoices Choices(std::string_view port) const {
        return DirectLinkChoices(mask_, catalogue_.get(), port);
    }

    std::unique_ptr<TZelProgramXml> catalogue_;
    const TZelDeviceMask* mask_ = nullptr;
    TZelTerminalType* ports_ = nullptr;
};

TEST_F(DirectBaudrateChoicesTest, OffersThePortsModesAndEveryRate) {
    const struct {
        const char* modes;
        const char* baudRate;
        std::vector<std::string> offeredModes;
        std::string chosenRate;
    } cases[] = {
        {"", "6", {"1", "2"}, "6"}, {"*", "7", {"1", "2"}, "7"},   {"2", "5", {"2"}, "5"},
        {"2", "", {"2"}, "4"},      {"1,2", "9", {"1", "2"}, "4"},  // a default the catalogue
                                                                    // lacks: the first rate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("modes \"") + c.modes + "\", rate \"" + c.baudRate + "\"");
        // Every case rewrites the same terminal in place, so each case sets both fields and
        // carries nothing over from the one before.
        TZelTerminal* port = ports_->FindTerminal("3");
        port->Modes = c.modes;
        port->BaudRate = c.baudRate;
        const DirectBaudrateChoices choices = Choices("3");
        EXPECT_EQ(Keys(choices.Modes), c.offeredModes);
        EXPECT_EQ(choices.Modes.Selected, 0);
        EXPECT_EQ(Keys(choices.BaudRates), (std::vector<std::string>{"4", "5", "6", "7"}));
        EXPECT_EQ(choices.BaudRates.SelectedKey(), c.chosenRate);
    }
}

TEST_F(DirectBaudrateChoicesTest, HandsBackTheCatalogueIds) {
    DirectBaudrateChoices choices = Choices("3");
    // Index 1 of modes {"1","2"} is mode 2, and index 3 of rates {"4","5","6","7"} is rate id 7.
    choices.Modes.Selected = 1;
    choices.BaudRates.Selected = 3;
    const auto ids = ChosenIds(choices);
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(ids->Mode, 2);
    EXPECT_EQ(ids->Baud, 7);  // the id, not 38400
}

TEST_F(DirectBaudrateChoicesTest, AnUnknownPortOffersNothingAndOkGivesNothing) {
    // Port "42" is not among the terminal type's ports: both lists stay empty, nothing is
    // selected, so ChosenIds has no value.
    const DirectBaudrateChoices choices = Choices("42");
    EXPECT_TRUE(choices.Modes.Entries.empty());
    EXPECT_TRUE(choices.BaudRates.Entries.empty());
    EXPECT_FALSE(ChosenIds(choices).has_value());
    EXPECT_TRUE(DirectLinkChoices(nullptr, catalogue_.get(), "3").BaudRates.Entries.empty());
}

}  // namespace
}  // namespace zel
