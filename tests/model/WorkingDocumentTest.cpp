// A document follows its own family, whatever document is current: what it writes to its file
// and what its validation looks up.

#include <gtest/gtest.h>

#include <string>

#include "model/Globals.h"
#include "model/WorkingDocument.h"
#include "model/ZelConfigXml.h"
#include "platform/PrivateTempDir.h"
#include "platform/XmlDom.h"
#include "tests/model/ConfigTestUtil.h"
#include "tests/sim/GlobalsGuard.h"

namespace {

using zel::test::CanonicalFile;
using zel::test::FixturePath;

// Reads a fixture straight into a document (no catalogue needed) and sets its family.
void ReadFixture(TZelConfigXml& document, const std::string& name) {
    zel::XmlDocument xml;
    ASSERT_TRUE(xml.Load(FixturePath(name)));
    auto roots = xml.GetElementsByTagName("zelconfig");
    ASSERT_FALSE(roots.empty());
    document.Read(roots.front());
    ASSERT_TRUE(document.SetDeviceType(document.DeviceType, document.Major, document.Minor));
}

// The family 2 fixture carries boundaries, the family 4 one factor and offset: each is saved
// with them while no document, or a document of another family, is the current one.
TEST(WorkingDocumentTest, SavingKeepsTheFamilyAttributesWhateverDocumentIsCurrent) {
    zel::sim::GlobalsGuard globals;
    TZelConfigXml other;
    ASSERT_TRUE(other.SetDeviceType("ZEL93II", 1, 4));
    for (const char* fixture : {"config_full.xml", "config_family4.xml"}) {
        TZelConfigXml document;
        ReadFixture(document, fixture);
        for (TZelConfigXml* current : {static_cast<TZelConfigXml*>(nullptr), &other}) {
            SCOPED_TRACE(std::string(fixture) + (current == nullptr ? ", none current" : ""));
            ConfigXml = current;
            const std::string path = zel::PrivateTempDir::UniqueName("save", ".xml");
            ASSERT_TRUE(document.SaveToFile(path)) << document.LastError;
            EXPECT_EQ(CanonicalFile(path), CanonicalFile(FixturePath(fixture)));
        }
    }
    // The fixtures do hold what was at stake.
    EXPECT_NE(CanonicalFile(FixturePath("config_full.xml")).find("lowboundary"), std::string::npos);
    EXPECT_NE(CanonicalFile(FixturePath("config_family4.xml")).find("offset="), std::string::npos);
}

TEST(WorkingDocumentTest, ScopesNestAndFallBackToTheCurrentDocument) {
    zel::sim::GlobalsGuard globals;
    TZelConfigXml current;
    TZelConfigXml first;
    TZelConfigXml second;
    ASSERT_TRUE(current.SetDeviceType("ZEL717", 1, 0));
    ASSERT_TRUE(first.SetDeviceType("ZEL70", 2, 0));
    ASSERT_TRUE(second.SetDeviceType("ZEL93II", 1, 0));
    ConfigXml = nullptr;
    EXPECT_EQ(zel::WorkingDocument(), nullptr);
    EXPECT_EQ(zel::WorkingDeviceFamily(), 0);
    ConfigXml = &current;
    EXPECT_EQ(zel::WorkingDeviceFamily(), 2);
    {
        const zel::WorkingDocumentScope outer(first);
        EXPECT_EQ(zel::WorkingDeviceFamily(), 4);
        {
            const zel::WorkingDocumentScope inner(second);
            EXPECT_EQ(zel::WorkingDocument(), &second);
        }
        EXPECT_EQ(zel::WorkingDocument(), &first);
    }
    EXPECT_EQ(zel::WorkingDocument(), &current);
}

TEST(WorkingDocumentTest, MaskMatchComparesWithTheDocumentItIsAskedOn) {
    zel::sim::GlobalsGuard globals;
    TZelConfigXml current;
    current.SetDeviceType("ZEL717", 1, 3);
    TZelConfigXml other;
    other.SetDeviceType("ZEL93II", 3, 0);
    for (TZelConfigXml* global : {static_cast<TZelConfigXml*>(nullptr), &current}) {
        ConfigXml = global;
        EXPECT_TRUE(other.MatchesDeviceMask("ZEL93II", 3, 0, 5));
        EXPECT_FALSE(other.MatchesDeviceMask("ZEL717", 1, 0, 9));
    }
}

}  // namespace
