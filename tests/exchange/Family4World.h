#pragma once
// The world of the family 4 codec tests: the family 4 catalogue as ProgramXml, a document as
// ConfigXml, the images the tests build, and the log lines the codec writes.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "exchange/Zel070Config.h"
#include "link/Zel070Interface.h"
#include "model/Globals.h"
#include "model/ZelConfigXml.h"
#include "model/ZelProgramXml.h"
#include "platform/Numbers.h"
#include "platform/XmlDom.h"
#include "tests/exchange/Family1World.h"
#include "tests/sim/Family4Images.h"
#include "tests/sim/Family4Sim.h"
#include "tests/sim/GlobalsGuard.h"
#include "tests/sim/Image070Builder.h"

namespace zel::test {

using sim::Image070Builder;
using sim::Info070Builder;

inline std::uint32_t TagOf(std::string_view type) { return TypeTag070(type); }

// An information image of a model and version.
inline std::vector<std::uint8_t> InfoImage(std::string_view type, int major, int minor) {
    return Info070Builder()
        .Identity(TagOf(type), static_cast<std::uint32_t>(major), static_cast<std::uint32_t>(minor))
        .Bytes();
}

// A configuration image with the header of a model and version and nothing else.
inline Image070Builder ConfigImage(std::string_view type = "ZEL70", int major = 1, int minor = 5) {
    Image070Builder image;
    image.Header(TagOf(type), static_cast<std::uint32_t>(major), static_cast<std::uint32_t>(minor));
    return image;
}

// Records by their few identifying fields; a test adds the fields it is about.
inline Image070Builder& SensorRecord(Image070Builder& image, int index, int id, int driver) {
    return image.Item(index, item070::Kind, item070::kSensor)
        .Item(index, item070::Id, id)
        .Item(index, item070::Driver, driver);
}
inline Image070Builder& DataOutputRecord(Image070Builder& image, int index, int id, int driver) {
    return image.Item(index, item070::Kind, item070::kDataOutput)
        .Item(index, item070::Id, id)
        .Item(index, item070::Driver, driver);
}
inline Image070Builder& OutputRecord(Image070Builder& image, int index, int id, int owner) {
    return image.Output(index, output070::Id, id).Output(index, output070::Owner, owner);
}
inline Image070Builder& AttributeRecord(Image070Builder& image, int index, int number, int owner,
                                        int value) {
    return image.Attribute(index, attribute070::Number, number)
        .Attribute(index, attribute070::Owner, owner)
        .Attribute(index, attribute070::Value, value);
}
inline Image070Builder& Counts(Image070Builder& image, int items, int attributes, int outputs) {
    return image.System(system070::ItemCount, items)
        .System(system070::AttributeCount, attributes)
        .System(system070::OutputCount, outputs);
}

// Items of a document by id; null when there is none.
template <class List>
typename List::ItemType* Find(const std::unique_ptr<List>& list, const std::string& id) {
    if (!list) return nullptr;
    return static_cast<typename List::ItemType*>(TZelXmlNode::FindById(list->Child.get(), id));
}

// Ids of a list, in order.
template <class List>
std::vector<std::string> Ids(const std::unique_ptr<List>& list) {
    std::vector<std::string> ids;
    if (list)
        for (const auto& item : list->Items()) ids.push_back(item.Id);
    return ids;
}

// "id=value" of each parameter of a list, in order.
inline std::vector<std::string> ParameterTexts(const std::unique_ptr<TZelParameters>& list) {
    std::vector<std::string> texts;
    if (list)
        for (const TZelParameter& p : list->Items()) texts.push_back(p.Id + "=" + p.Value);
    return texts;
}

// The input references of an item, in order.
template <class Item>
std::vector<std::string> InputReferences(const Item* item) {
    std::vector<std::string> references;
    if (item != nullptr && item->Inputs)
        for (const TZelInternalInput& input : item->Inputs->Items())
            references.push_back(input.Id + ":" + input.Input);
    return references;
}

// The document as the configuration file holds it.
inline std::string XmlOf(const TZelConfigXml& document) {
    XmlDocument xml;
    document.Write(xml, xml.DocumentNode());
    return xml.SaveToString();
}

class Family4World {
public:
    Family4World() {
        EXPECT_TRUE(program.LoadFromFile(Family1Fixture("catalogue_family4.xml")))
            << program.LastError;
        ProgramXml = &program;
        ConfigXml = &doc;
        SetDecimalSeparator('.');
    }

    ImageLog070 Log() {
        return [this](std::string_view line) { logLines.emplace_back(line); };
    }
    bool Logged(std::string_view line) const {
        for (const std::string& l : logLines)
            if (l == line) return true;
        return false;
    }

    // The document identified as a model and version from an information image.
    bool Identify(TZelConfigXml& target, std::string_view type = "ZEL70", int major = 1,
                  int minor = 5) {
        // The codec works on the current document, as the program's window does.
        ConfigXml = &target;
        return ReadSystemInfo070(target, InfoImage(type, major, minor), Log());
    }

    // Identify as the image's header says, then read the image.
    bool Read(TZelConfigXml& target, const std::vector<std::uint8_t>& image,
              LogColumns070* columns = nullptr) {
        const auto tag = static_cast<std::uint32_t>(image[0] | image[1] << 8);
        const std::string type =
            DeviceTypeOfTag070(tag).empty() ? "ZEL70" : DeviceTypeOfTag070(tag);
        if (!Identify(target, type, image[4], image[8])) return false;
        return ReadConfiguration070(target, ProgramXml, image, kStandardLayout070, columns, Log());
    }
    bool Read(const Image070Builder& image, LogColumns070* columns = nullptr) {
        return Read(doc, image.Bytes(), columns);
    }

    sim::GlobalsGuard guard;
    TZelProgramXml program;
    TZelConfigXml doc;
    std::vector<std::string> logLines;
};

// The document's own Connect reaching a simulated family 4 device over the in-memory transport.
class Family4Bench : public SimBench<Family4World, sim::Family4Sim> {
public:
    using SimBench::SimBench;

    // The device holds the full information file and the canonical image of its model.
    void LoadCanonical(std::string_view type, int major, int minor) {
        const auto ma = static_cast<std::uint32_t>(major);
        const auto mi = static_cast<std::uint32_t>(minor);
        device.InfoFile() = sim::FullInfo070(type, ma, mi, 4711, true).Bytes();
        device.ConfigImage() = sim::CanonicalImage070(type, ma, mi).Bytes();
    }
    TZel070Interface* Link() { return dynamic_cast<TZel070Interface*>(doc.DeviceInterface.get()); }
};

}  // namespace zel::test
