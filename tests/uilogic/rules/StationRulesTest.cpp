/*
 * Checks the station settings rules. FilterSystemIdEdit turns newly typed forbidden characters
 * into spaces. Other functions store the system id and send delay into a parameter tree, apply a
 * provider's presets, and judge the send delay against a mask's range. The rest decide which
 * fields a family shows and write the option board into the document's hardware element. The
 * StationParameters fixture builds a small tree of groups and keeps pointers to its leaves, so
 * results are read straight from them. Tests that need the catalogue load the fixture one inside a
 * GlobalsGuard.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/logic/rules/StationRules.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelDeviceParameter.h"
#include "model/ZelHardware.h"
#include "model/ZelParameters.h"
#include "model/ZelProgramXml.h"
#include "model/ZelProvider.h"
#include "tests/sim/CatalogueFixture.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/uilogic/SendDelayMask.h"

namespace {

// The function compares the text before and after the edit and spaces out only the forbidden
// characters the edit added. A colon already present stays, and of "A:" becoming "A::" only the
// added colon changes. A deletion adds nothing, and hyphen and dot are allowed.
TEST(SystemIdFilter, TurnsForbiddenCharactersAnEditBringsInIntoSpaces) {
    struct Case {
        const char* before;
        const char* after;
        const char* expected;
    };
    const Case cases[] = {
        {"AB", "AB:", "AB "},                            // typed at the end
        {"AB", "A:B", "A B"},                            // typed in the middle
        {"AB", "A:x/yB", "A x yB"},                      // pasted in the middle
        {"", "a_b\\c?d<e>f|g*h\"", "a b c d e f g h "},  // pasted whole
        {"A:B", "A:BC", "A:BC"},                         // a colon the program set stays
        {"A:", "A::", "A: "},                            // the new one of two equal characters
        {"ABC", "AC", "AC"},                             // a deletion brings nothing in
        {"AB", "AB-.", "AB-."},                          // allowed characters pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.before << "' -> '" << c.after << "'");
        EXPECT_EQ(zel::FilterSystemIdEdit(c.before, c.after), c.expected);
    }
}

class StationParameters : public testing::Test {
protected:
    // Hands the new parameter to the list and returns a reference to it, through the pointer
    // list.Add returns.
    static TZelParameter& Add(TZelParameters& list, const std::string& id,
                              const std::string& value = {}) {
        return *list.Add(std::make_unique<TZelParameter>(id, value));
    }
    // Replaces any child list of the group with a fresh empty one. It must therefore run once per
    // group, before that group's members are added.
    static TZelParameters& Members(TZelParameter& group) {
        group.Parameters = std::make_unique<TZelParameters>();
        return *group.Parameters;
    }

    void SetUp() override {
        parameters_ = std::make_unique<TZelParameters>();
        systemId_ = &Add(Members(Add(*parameters_, "SYSCFG")), "SYSID", "1");
        TZelParameters& communication = Members(Add(*parameters_, "COMMSET"));
        subject_ = &Add(Members(Add(communication, "EMAIL")), "SUBJECT", "old");
        TZelParameters& gprs = Members(Add(communication, "GPRS"));
        apn_ = &Add(gprs, "APN", "mine");
        user_ = &Add(gprs, "USER", "me");
        other_ = &Add(gprs, "OTHER", "kept");
        delay_ = &Add(Members(Add(*parameters_, "HARDWARE")), "DSTD", "5");
    }

    // Owns the whole tree; the raw pointers below point into it and are valid only while it lives.
    std::unique_ptr<TZelParameters> parameters_;
    TZelParameter* systemId_ = nullptr;
    TZelParameter* subject_ = nullptr;
    TZelParameter* apn_ = nullptr;
    TZelParameter* user_ = nullptr;
    TZelParameter* other_ = nullptr;
    TZelParameter* delay_ = nullptr;
};

// Storing the system id writes the mail subject as well. The send delay is stored even when it is
// no number. The calls on a tree without these groups, and on nullptr, only need to return without
// touching anything.
TEST_F(StationParameters, TheSystemIdIsAlsoTheMailSubject) {
    zel::StoreSystemId(parameters_.get(), "North 7");
    EXPECT_EQ(systemId_->Value, "North 7");
    EXPECT_EQ(subject_->Value, "North 7");
    zel::StoreDataSendDelay(parameters_.get(), "abc");  // judged later by the validation
    EXPECT_EQ(delay_->Value, "abc");
    // Missing parameters are skipped.
    TZelParameters bare;
    Add(bare, "SYSCFG");
    zel::StoreSystemId(&bare, "x");
    zel::StoreDataSendDelay(&bare, "1");
    zel::StoreSystemId(nullptr, "x");
}

// Only the values the provider defines are written, here APN and user, while OTHER and the system
// id keep theirs. A true result means something was applied. A null provider, or one with id "0",
// has no presets.
TEST_F(StationParameters, ProviderPresetsSetOnlyWhatTheyName) {
    zel::sim::GlobalsGuard globals;
    std::string error;
    const auto catalogue = zel::sim::LoadFixtureCatalogue(&error);
    ASSERT_NE(catalogue, nullptr) << error;
    const auto* vodafone = static_cast<const TZelProvider*>(
        TZelXmlNode::FindById(catalogue->Providers->Child.get(), "VODA"));
    ASSERT_NE(vodafone, nullptr);
    EXPECT_TRUE(zel::ProviderHasPresets(vodafone));
    EXPECT_FALSE(zel::ProviderHasPresets(nullptr));
    TZelProvider none;
    none.Id = "0";
    EXPECT_FALSE(zel::ProviderHasPresets(&none));

    EXPECT_TRUE(zel::ApplyProviderPresets(parameters_.get(), *vodafone));
    EXPECT_EQ(apn_->Value, "web.vodafone.net");
    EXPECT_EQ(user_->Value, "vodafone");
    EXPECT_EQ(other_->Value, "kept");
    EXPECT_EQ(systemId_->Value, "1");

    // Nothing to change: no parameters, or no communication members.
    EXPECT_FALSE(zel::ApplyProviderPresets(nullptr, *vodafone));
    TZelParameters bare;
    Add(bare, "COMMSET");
    EXPECT_FALSE(zel::ApplyProviderPresets(&bare, *vodafone));
}

// Non-numbers and values outside 0 to 510 are refused. Fractions, exponent forms and surrounding
// spaces still count as numbers. An empty refusal means the text is accepted.
TEST(StationFields, TheSendDelayIsRefusedUnlessANumberOfItsRange) {
    // A mask whose "HARDWARE" group defines the delay as a number of 0 to 510 s.
    const std::unique_ptr<TZelDeviceMask> defined = zel::test::SendDelayMask();
    TZelDeviceMask& mask = *defined;
    struct Case {
        const char* text;
        bool refused;
    };
    const Case cases[] = {{"xyz", true}, {"", true},     {"511", true},  {"-1", true},
                          {"0", false},  {"2.5", false}, {"1e2", false}, {" 510 ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string refusal = zel::DataSendDelayRefusal(&mask, c.text);
        EXPECT_EQ(!refusal.empty(), c.refused) << refusal;
    }
    // Without such a definition nothing is judged here.
    EXPECT_EQ(zel::DataSendDelayRefusal(nullptr, "xyz"), "");
    // With the mask's parameter definitions gone there is nothing to judge against, so even "xyz"
    // passes.
    mask.Parameters.reset();
    EXPECT_EQ(zel::DataSendDelayRefusal(&mask, "xyz"), "");
}

// Family 3 shows none of these fields, and only family 2 repeats the name and id texts.
// VersionText writes major and minor without padding, so minor 10 gives "V2.10".
TEST(StationFields, EachFamilyShowsItsFields) {
    struct Case {
        int family;
        bool versionAndName;
        bool systemId;
        bool textsRepeated;  // name and id refuse '>' and "Error" as typed
    };
    for (const Case c : {Case{1, true, true, false}, Case{2, true, true, true},
                         Case{3, false, false, false}, Case{4, true, false, false}}) {
        SCOPED_TRACE(c.family);
        EXPECT_EQ(zel::StationFieldsOf(c.family).VersionAndName, c.versionAndName);
        EXPECT_EQ(zel::StationFieldsOf(c.family).SystemId, c.systemId);
        EXPECT_EQ(zel::StationFieldsOf(c.family).TextsRepeated, c.textsRepeated);
    }
    EXPECT_EQ(zel::VersionText(1, 8), "V1.8");
    EXPECT_EQ(zel::VersionText(2, 10), "V2.10");
}

// The document starts without a hardware element, which gives index 0; an empty choice list gives
// -1. Storing a choice creates the element with the board's id and name. An id that matches no
// choice falls back to index 0.
TEST(OptionBoards, TheChoiceIsWrittenIntoTheHardwareElement) {
    zel::sim::GlobalsGuard globals;
    std::string error;
    const auto catalogue = zel::sim::LoadFixtureCatalogue(&error);
    ASSERT_NE(catalogue, nullptr) << error;
    const std::vector<zel::CatalogueChoice> boards =
        zel::OptionBoardChoices(catalogue->DeviceMaskFor(*catalogue->FindDeviceType("ZEL717")));
    ASSERT_EQ(boards.size(), 2U);
    EXPECT_EQ(boards[1].Id, "RS485");

    TZelConfigXml document;
    EXPECT_EQ(zel::OptionBoardIndex(boards, document), 0);
    EXPECT_EQ(zel::OptionBoardIndex({}, document), -1);
    zel::StoreOptionBoard(document, &boards[1]);
    ASSERT_NE(document.Hardware, nullptr);
    EXPECT_EQ(document.Hardware->First()->Id, "RS485");
    EXPECT_EQ(document.Hardware->First()->Name, "RS-485 board");
    EXPECT_EQ(zel::OptionBoardIndex(boards, document), 1);
    document.Hardware->First()->Id = "GONE";
    EXPECT_EQ(zel::OptionBoardIndex(boards, document), 0);
    // No board: the hardware element goes.
    zel::StoreOptionBoard(document, nullptr);
    EXPECT_EQ(document.Hardware, nullptr);
    EXPECT_TRUE(zel::OptionBoardChoices(nullptr).empty());
}

TEST(OptionBoards, TheComboIsShownOnlyForARealChoice) {
    EXPECT_FALSE(zel::OptionBoardVisible(0, 2, true));
    EXPECT_FALSE(zel::OptionBoardVisible(1, 2, true));
    EXPECT_TRUE(zel::OptionBoardVisible(2, 2, false));
    EXPECT_TRUE(zel::OptionBoardVisible(2, 4, true));
    // A loaded ZEL-070 configuration keeps its board.
    EXPECT_FALSE(zel::OptionBoardVisible(3, 4, false));
}

}  // namespace
