// Which exchange serves a document: for every device type of the shipped catalogue its
// family's exchange, on a link of its family's class once one is attached; the family's
// exchange without a link when the link is another family's; nothing, with a text, for a
// family number no exchange serves. And the traits table agrees with the exchanges.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "exchange/DeviceExchanges.h"
#include "link/Zel070Interface.h"
#include "link/Zel6912Interface.h"
#include "link/Zel717Interface.h"
#include "link/Zel935xxInterface.h"
#include "model/FamilyTraits.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceType.h"
#include "model/ZelProgramXml.h"
#include "platform/MessageText.h"
#include "tests/exchange/ShippedCatalogue.h"
#include "tests/link/LinkTestUtil.h"

namespace zel::test {
namespace {

// Each device type of the catalogue, its family and the class of its family's link.
struct ExpectedFamily {
    std::int32_t Family;
    std::type_index LinkClass;
};

const std::map<std::string, ExpectedFamily>& ExpectedFamilies() {
    static const std::map<std::string, ExpectedFamily> table = {
        {"ZEL93II", {kFamily935xx, typeid(TZel935XXInterface)}},
        {"ZEL93III", {kFamily935xx, typeid(TZel935XXInterface)}},
        {"ZEL520", {kFamily935xx, typeid(TZel935XXInterface)}},
        {"ZEL717", {kFamily717, typeid(TZel717Interface)}},
        {"ZEL8140", {kFamily717, typeid(TZel717Interface)}},
        {"ZEL6912", {kFamily6912, typeid(TZel6912Interface)}},
        {"ZEL70", {kFamily070, typeid(TZel070Interface)}},
        {"ZEL62", {kFamily070, typeid(TZel070Interface)}},
    };
    return table;
}

TEST(DeviceExchangeChoice, EveryShippedDeviceTypeGetsItsFamilysExchange) {
    std::string error;
    const std::unique_ptr<TZelProgramXml> catalogue = LoadShippedCatalogue(&error);
    ASSERT_NE(catalogue, nullptr) << error;
    CapturedLog log;
    std::set<std::string> seen;
    for (const TZelDeviceType& entry : catalogue->DeviceTypeItems()) {
        SCOPED_TRACE(entry.Id + " " + std::to_string(entry.Major) + "." +
                     std::to_string(entry.Minor));
        const auto expected = ExpectedFamilies().find(entry.Id);
        ASSERT_NE(expected, ExpectedFamilies().end()) << "a device type this test does not know";
        seen.insert(entry.Id);

        TZelConfigXml doc;
        ASSERT_TRUE(doc.SetDeviceType(entry.Id, entry.Major, entry.Minor));
        EXPECT_EQ(doc.DeviceFamily, expected->second.Family);
        ASSERT_NE(FamilyTraitsOf(doc.DeviceFamily), nullptr);

        // Without a link: the family's exchange, working on no link.
        const DeviceExchange* unlinked = ExchangeOf(doc);
        ASSERT_NE(unlinked, nullptr);
        EXPECT_EQ(unlinked->Family(), expected->second.Family);
        EXPECT_EQ(unlinked, ExchangeOfFamily(doc.DeviceFamily));
        EXPECT_FALSE(unlinked->Uses(nullptr));
        EXPECT_EQ(LinkedExchangeOf(doc), nullptr);

        // With the link Connect would create: that link's class, and the exchange made on it.
        FamilyLink created = CreateFamilyLink(doc.DeviceFamily, "ttyS9", nullptr, log.Log());
        ASSERT_NE(created.Link, nullptr);
        ASSERT_NE(created.Exchange, nullptr);
        EXPECT_EQ(std::type_index(typeid(*created.Link)), expected->second.LinkClass);
        TZelInterface* link = created.Link.get();
        doc.DeviceInterface.reset(created.Link.release());
        doc.LinkExchange = std::move(created.Exchange);
        const DeviceExchange* linked = ExchangeOf(doc);
        ASSERT_NE(linked, nullptr);
        EXPECT_EQ(linked, doc.LinkExchange.get());
        EXPECT_EQ(LinkedExchangeOf(doc), linked);
        EXPECT_EQ(linked->Family(), expected->second.Family);
        EXPECT_TRUE(linked->Uses(link));
        doc.CloseInterface();
        EXPECT_EQ(doc.LinkExchange, nullptr);
        EXPECT_EQ(ExchangeOf(doc), unlinked);
    }
    // Every family has a device type in the catalogue.
    std::set<std::int32_t> families;
    for (const std::string& key : seen) families.insert(ExpectedFamilies().at(key).Family);
    EXPECT_EQ(families.size(), AllFamilyTraits().size());
}

TEST(DeviceExchangeChoice, ALinkOfAnotherFamilyIsNotWorkedOn) {
    CapturedLog log;
    TZelConfigXml doc;
    ASSERT_TRUE(doc.SetDeviceType("ZEL520", 1, 0));
    AttachLink(doc, std::make_unique<TZel717Interface>("ttyS9", nullptr, log.Log()));
    ASSERT_NE(doc.LinkExchange, nullptr);
    EXPECT_EQ(doc.LinkExchange->Family(), kFamily717);
    EXPECT_EQ(LinkedExchangeOf(doc), nullptr);
    EXPECT_EQ(ExchangeOf(doc), ExchangeOfFamily(kFamily935xx));
    // A service of family 1 is then not served, and says so.
    EXPECT_FALSE(doc.ReadActualValues());
    EXPECT_EQ(doc.LastError, Text("FUNCTION_NOT_AVAILABLE_FOR_THIS_DEVICETYPE"));

    // A link of no family has no exchange.
    AttachLink(doc, std::make_unique<TZelInterface>("ttyS9", nullptr, log.Log()));
    EXPECT_EQ(doc.LinkExchange, nullptr);
    EXPECT_EQ(ExchangeOf(doc), ExchangeOfFamily(kFamily935xx));
    doc.CloseInterface();
}

TEST(DeviceExchangeChoice, AnUnknownFamilyIsRefusedWithAText) {
    CapturedLog log;
    for (const std::int32_t family : {kNoFamily, 5, -1}) {
        SCOPED_TRACE(family);
        EXPECT_EQ(ExchangeOfFamily(family), nullptr);
        EXPECT_EQ(FamilyTraitsOf(family), nullptr);
        EXPECT_EQ(CreateFamilyLink(family, "ttyS9", nullptr, log.Log()).Link, nullptr);
        const std::string text = "Device family " + std::to_string(family) +
                                 " cannot be read or written by this version of the program";
        EXPECT_EQ(NoExchangeText(family), text);

        TZelConfigXml doc;
        doc.DeviceFamily = family;
        EXPECT_EQ(ExchangeOf(doc), nullptr);
        EXPECT_FALSE(doc.Connect(TZelInterface::kLinkSerial, "ttyS9", 9600, "", nullptr));
        EXPECT_EQ(doc.LastError, "Unknown device");
        EXPECT_EQ(doc.DeviceInterface, nullptr);
        EXPECT_EQ(doc.LinkExchange, nullptr);

        AttachLink(doc, std::make_unique<TZelInterface>("ttyS9", nullptr, log.Log()));
        EXPECT_FALSE(doc.ReadConfigurationFromDevice(ProgramXml));
        EXPECT_EQ(doc.LastError, text);
        doc.CloseInterface();
    }
}

TEST(DeviceExchangeChoice, TheTraitsTableHasOneRowPerExchange) {
    std::set<std::int32_t> families;
    for (const FamilyTraits& traits : AllFamilyTraits()) {
        SCOPED_TRACE(traits.Name);
        EXPECT_TRUE(families.insert(traits.Family).second);
        EXPECT_EQ(FamilyTraitsOf(traits.Family), &traits);
        const DeviceExchange* exchange = ExchangeOfFamily(traits.Family);
        ASSERT_NE(exchange, nullptr);
        EXPECT_EQ(exchange->Family(), traits.Family);
    }
    EXPECT_EQ(families,
              (std::set<std::int32_t>{kFamily935xx, kFamily717, kFamily6912, kFamily070}));
}

}  // namespace
}  // namespace zel::test
