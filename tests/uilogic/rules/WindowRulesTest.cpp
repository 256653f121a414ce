/*
 * Tests window rules taken apart from the window. They cover the page reached after a link choice,
 * the page Cancel of a save goes to, which language entry is chosen, and the version text after a
 * catalogue name. They also check the page table itself: ids in table order, unique page and
 * button names, and exactly which pages ignore Escape.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/logic/rules/Navigation.h"
#include "app/logic/rules/PageId.h"
#include "app/logic/rules/StartUpRules.h"

namespace {

using zel::PageId;

TEST(LinkChoiceReturn, FollowsTheLinkKindAndWhoFixedTheFamily) {
    struct Case {
        int linkKind;
        bool familyFixed;
        PageId page;
        bool clearsStation;
    };
    // Link kind 0 always returns to the port page and clears the station caption. Kind 1 returns
    // there but keeps the caption. Kind 2 returns to the station page only when the family was
    // fixed.
    const Case cases[] = {
        {0, false, PageId::selectPortPage, true},  {0, true, PageId::selectPortPage, true},
        {1, false, PageId::selectPortPage, false}, {1, true, PageId::selectPortPage, false},
        {2, false, PageId::selectPortPage, false}, {2, true, PageId::selectStationPage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "link " << c.linkKind << " fixed " << c.familyFixed);
        const zel::ReturnStep step = zel::LinkChoiceReturn(c.linkKind, c.familyFixed);
        EXPECT_EQ(step.Page, c.page);
        EXPECT_EQ(step.ClearStationCaption, c.clearsStation);
    }
}

TEST(SaveCancelPage, IsTheConfigurationMenuOfTheFamily) {
    // Family 3 has its own configuration menu, and families 0, 1, 2 and 4 share configPage.
    EXPECT_EQ(zel::SaveCancelPage(3), PageId::config6912Page);
    for (int family : {0, 1, 2, 4}) EXPECT_EQ(zel::SaveCancelPage(family), PageId::configPage);
}

TEST(ChooseLanguageIndex, TakesTheLastMatchElseTheFirst) {
    const std::vector<std::string> codes = {"ENG", "SLO", "DEU", "SLO"};
    // "SLO" sits at positions 1 and 3, so the last one, 3, is chosen.
    EXPECT_EQ(zel::ChooseLanguageIndex(codes, "SLO"), 3);
    EXPECT_EQ(zel::ChooseLanguageIndex(codes, "DEU"), 2);
    EXPECT_EQ(zel::ChooseLanguageIndex(codes, "XYZ"), 0);
    EXPECT_EQ(zel::ChooseLanguageIndex(codes, ""), 0);
    // Matching is case-sensitive: "slo" finds nothing and falls back to the first entry. With no
    // entries at all, the result is -1.
    EXPECT_EQ(zel::ChooseLanguageIndex(codes, "slo"), 0);
    EXPECT_EQ(zel::ChooseLanguageIndex({}, "ENG"), -1);
}

TEST(CatalogueVersionSuffix, ShowsTheRevisionOnlyAboveZero) {
    // A revision of 0 or below is left out, and the minor number is shown as given: 10, not
    // padded.
    EXPECT_EQ(zel::CatalogueVersionSuffix(2, 1, 0), " V2.1");
    EXPECT_EQ(zel::CatalogueVersionSuffix(2, 1, 3), " V2.1.3");
    EXPECT_EQ(zel::CatalogueVersionSuffix(2, 10, -1), " V2.10");
}

TEST(PageTable, NamesEveryPageOnceAndKeepsEscapeAwayFromUndo) {
    std::set<std::string_view> names;
    std::set<std::string_view> buttons;
    int index = 0;
    for (const zel::PageInfo& page : zel::AllPages()) {
        SCOPED_TRACE(page.Name);
        // Position i of the table must hold the page whose id is i.
        EXPECT_EQ(static_cast<int>(page.Id), index++);
        EXPECT_TRUE(names.insert(page.Name).second);
        // Every named button is a control of its own.
        for (const zel::PageButton& button : {page.Accept, page.Cancel}) {
            // Buttons that do not exist are skipped, so absent ones never count as duplicates.
            if (button.Exists()) {
                EXPECT_TRUE(buttons.insert(button.Name).second) << button.Name;
            }
        }
    }
    // PageCount must equal the number of table rows.
    EXPECT_EQ(index, zel::PageCount);
    // The pages whose Cancel restores an undo snapshot, and the wait page, ignore Escape.
    const std::set<PageId> ignoring = {
        PageId::stationPage,      PageId::sensorsPage,  PageId::parameterPage,
        PageId::tagPage,          PageId::modemPage,    PageId::dataOutputPage,
        PageId::analogOutputPage, PageId::advancedPage, PageId::deploymentPage,
        PageId::alarmPage,        PageId::emailPage,    PageId::dialinPage,
        PageId::dialoutPage,      PageId::timeSyncPage, PageId::autoUpgradePage,
        PageId::waitPage};
    for (const zel::PageInfo& page : zel::AllPages()) {
        SCOPED_TRACE(page.Name);
        // The rule is checked both ways: every listed page ignores Escape, and no other page does.
        EXPECT_EQ(page.Escape == zel::EscapeRule::Nothing, ignoring.count(page.Id) == 1);
    }
}

}  // namespace
