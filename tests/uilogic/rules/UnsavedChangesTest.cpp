#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/logic/rules/UnsavedChanges.h"
#include "model/ZelConfigXml.h"
#include "model/ZelParameters.h"
#include "platform/XmlDom.h"

namespace {

using zel::LeaveStep;
using zel::SaveAnswer;

TZelParameter& AddParameter(TZelConfigXml& document, const std::string& id,
                            const std::string& value) {
    if (!document.Parameters) document.Parameters = std::make_unique<TZelParameters>();
    return *document.Parameters->Add(std::make_unique<TZelParameter>(id, value));
}

TEST(UnsavedChanges, CountFromTheLastKeptDocument) {
    TZelConfigXml document;
    zel::UnsavedChanges unsaved;
    // Nothing in it: nothing to lose, whatever was kept.
    EXPECT_FALSE(unsaved.Pending(document));

    // A new configuration whose type, name and id were entered has something to lose.
    unsaved.MarkClean(document);
    ASSERT_TRUE(document.SetDeviceType("ZEL93II", 1, 0));
    document.Name = "Pump station";
    TZelParameter& id = AddParameter(document, "SYSID", "7");
    EXPECT_TRUE(unsaved.Pending(document));

    // Saved (or written): clean; an edit makes it pending again, undoing it clean again.
    unsaved.MarkClean(document);
    EXPECT_FALSE(unsaved.Pending(document));
    id.Value = "8";
    EXPECT_TRUE(unsaved.Pending(document));
    id.Value = "7";
    EXPECT_FALSE(unsaved.Pending(document));

    document.Name = "Renamed";
    EXPECT_TRUE(unsaved.Pending(document));

    // A read that failed after emptying the document leaves nothing to lose.
    document.Parameters.reset();
    document.DeviceType.clear();
    EXPECT_FALSE(unsaved.Pending(document));
}

// The document as a configuration file would hold it: what the kept document was compared by
// before a digest was kept instead.
std::string TextOf(const TZelConfigXml& document) {
    zel::XmlDocument xml;
    EXPECT_TRUE(document.Write(xml, xml.DocumentNode()));
    return xml.SaveToString();
}

// The digest answers as the whole text did: changed exactly when the text is, wherever the edit
// is in a document written in many chunks, and unchanged again once the edit is undone.
TEST(UnsavedChanges, TheDigestAnswersAsTheText) {
    TZelConfigXml document;
    ASSERT_TRUE(document.SetDeviceType("ZEL93II", 1, 0));
    document.Name = "Pump station";
    for (int i = 0; i < 3000; ++i) AddParameter(document, "P" + std::to_string(i), "7");
    TZelParameter& first = *document.Parameters->First();
    TZelParameter& middle = *document.Parameters->Add(std::make_unique<TZelParameter>("MID", "7"));
    for (int i = 3000; i < 6000; ++i) AddParameter(document, "P" + std::to_string(i), "7");
    TZelParameter& last = AddParameter(document, "LAST", "7");
    zel::UnsavedChanges unsaved;
    unsaved.MarkClean(document);
    const std::string kept = TextOf(document);
    ASSERT_GT(kept.size(), 200000U);

    struct Edit {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
        bool changes;
    };
    const Edit edits[] = {
        {"nothing", [] {}, [] {}, false},
        {"the name", [&] { document.Name = "Pump station 2"; },
         [&] { document.Name = "Pump station"; }, true},
        {"the first value", [&] { first.Value = "8"; }, [&] { first.Value = "7"; }, true},
        {"a value in the middle", [&] { middle.Value = "7 "; }, [&] { middle.Value = "7"; },
         true},
        {"an id's case", [&] { middle.Id = "mid"; }, [&] { middle.Id = "MID"; }, true},
        {"the last value", [&] { last.Value = "70"; }, [&] { last.Value = "7"; }, true},
        {"markup in a text", [&] { last.Value = "<7> & \"7\""; }, [&] { last.Value = "7"; },
         true},
        {"a value set to what it holds", [&] { middle.Value = "7"; }, [] {}, false},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.make();
        EXPECT_EQ(TextOf(document) != kept, edit.changes);
        EXPECT_EQ(unsaved.Pending(document), edit.changes);
        edit.undo();
        EXPECT_EQ(TextOf(document), kept);
        EXPECT_FALSE(unsaved.Pending(document));
    }
}

TEST(UnsavedChanges, ARebuildInsideAnotherIsPartOfIt) {
    for (const bool editedBefore : {false, true}) {
        SCOPED_TRACE(testing::Message() << "edited before " << editedBefore);
        TZelConfigXml document;
        ASSERT_TRUE(document.SetDeviceType("ZEL93II", 1, 0));
        TZelParameter& id = AddParameter(document, "SYSID", "7");
        zel::UnsavedChanges unsaved;
        unsaved.MarkClean(document);
        if (editedBefore) document.Name = "Renamed";
        {
            const zel::UnsavedChanges::Rebuild outer(unsaved, &document);
            {
                const zel::UnsavedChanges::Rebuild inner(unsaved, &document);
                id.Value = "8";
            }
            // The inner one kept nothing: the rebuild is not over.
            EXPECT_TRUE(unsaved.Pending(document));
            AddParameter(document, "SYSNAME", "North");
        }
        // The whole rebuild is kept, unless an edit was pending before it.
        EXPECT_EQ(unsaved.Pending(document), editedBefore);
        // Another rebuild afterwards compares again.
        {
            const zel::UnsavedChanges::Rebuild again(unsaved, &document);
            id.Value = "9";
        }
        EXPECT_EQ(unsaved.Pending(document), editedBefore);
    }
}

TEST(UnsavedChanges, ADocumentShownAsKeptIsKeptAsShown) {
    TZelConfigXml document;
    zel::UnsavedChanges unsaved;
    unsaved.MarkClean(document);
    // Loaded over what was kept: different, until the load is shown.
    ASSERT_TRUE(document.SetDeviceType("ZEL93II", 1, 0));
    TZelParameter& id = AddParameter(document, "SYSID", "7");
    {
        const zel::UnsavedChanges::Rebuild shown(unsaved, &document,
                                                 zel::UnsavedChanges::Rebuild::ShowingKept{});
        {
            const zel::UnsavedChanges::Rebuild inner(unsaved, &document);
            id.Value = "8";
        }
        EXPECT_TRUE(unsaved.Pending(document));
    }
    EXPECT_FALSE(unsaved.Pending(document));
    id.Value = "9";
    EXPECT_TRUE(unsaved.Pending(document));
}

TEST(DecideLeave, TheQuestionOnlyWithUnsavedChanges) {
    struct Case {
        const char* what;
        bool unsaved;
        SaveAnswer answer;
        LeaveStep step;
        int questions;
    };
    const Case cases[] = {
        {"nothing unsaved", false, SaveAnswer::Yes, LeaveStep::Leave, 0},
        {"Yes: the save page", true, SaveAnswer::Yes, LeaveStep::SavePage, 1},
        {"No: on as the button goes", true, SaveAnswer::No, LeaveStep::Leave, 1},
        {"Cancel: stay", true, SaveAnswer::Cancel, LeaveStep::Stay, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        EXPECT_EQ(zel::DecideLeave(c.unsaved,
                                   [&] {
                                       ++asked;
                                       return c.answer;
                                   }),
                  c.step);
        EXPECT_EQ(asked, c.questions);
    }
}

}  // namespace
