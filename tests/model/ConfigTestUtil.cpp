/*
 * Test helpers that build fixture paths, write files and reduce an XML document to indented text
 * with one node per line, so two files compare by element order, attributes and text but not by
 * formatting.
 */
#include "tests/model/ConfigTestUtil.h"

#include <cstdlib>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "tests/sim/CatalogueFixture.h"

namespace zel::test {

std::string FixturePath(const std::string& name) {
    return zel::sim::FixturesDir() + name;
}

namespace {

// Writes the node's name and attributes in document order, indented two spaces per depth level,
// then recurses into element children and quotes text or CDATA one level deeper; other node kinds
// are dropped.
void Append(const pugi::xml_node& node, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + node.name();
    for (const pugi::xml_attribute& attribute : node.attributes())
        out += std::string(" ") + attribute.name() + "=\"" + attribute.value() + "\"";
    out += "\n";
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element) {
            Append(child, depth + 1, out);
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += std::string(static_cast<std::size_t>(depth + 1) * 2, ' ') + "\"" +
                   child.value() + "\"\n";
        }
    }
}

}  // namespace

std::string CanonicalText(const std::string& text) {
    pugi::xml_document document;
    // Parse failure and a missing root element both give empty text.
    if (!document.load_string(text.c_str())) return {};
    pugi::xml_node root = document.document_element();
    if (!root) return {};
    std::string out;
    Append(root, 0, out);
    return out;
}

std::string CanonicalFile(const std::string& path) { return CanonicalText(ReadWholeFile(path)); }

void WriteWholeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace zel::test
