#include "platform/XmlDom.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "platform/CodePages.h"
#include "platform/Files.h"
#include "platform/Utf8.h"
#include "platform/XmlReferences.h"

namespace zel {

namespace {

pugi::xml_node Pugi(void* node) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node));
}

// Blank text between elements is dropped (pugixml's default), comments and processing
// instructions are kept, and only the predefined entities are expanded: pugixml never expands
// DTD entities. Fragment mode lets top-level text and a second root show, so that they can be
// refused. Where a character reference may stand, references are resolved afterwards
// (ResolveReferences), not by pugixml, which would make a NUL of "&#0;" and end the value there
// without a word; elsewhere pugixml's own resolution is the same and spares a walk.
constexpr unsigned kParseFlags = (pugi::parse_default & ~pugi::parse_escapes) |
                                 pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
                                 pugi::parse_fragment;

// Indentation only goes where blank text is dropped on load anyway, so a reload gives the same
// tree; pugixml keeps mixed content on one line.
constexpr unsigned kSaveFlags = pugi::format_indent | pugi::format_no_declaration;

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Finds the value of the encoding pseudo-attribute in a leading XML declaration; `begin`/`end`
// receive its position in `bytes`. False when there is no declaration or no encoding.
bool FindDeclaredEncoding(std::string_view bytes, std::size_t& begin, std::size_t& end) {
    if (bytes.substr(0, 5) != "<?xml" || bytes.size() < 6 || !IsXmlBlank(bytes[5])) return false;
    std::size_t close = bytes.find("?>");
    if (close == std::string_view::npos) return false;
    std::string_view decl = bytes.substr(0, close);
    std::size_t pos = 5;
    while (true) {
        pos = decl.find("encoding", pos);
        if (pos == std::string_view::npos) return false;
        bool boundary = IsXmlBlank(decl[pos - 1]);
        std::size_t p = pos + 8;
        while (p < decl.size() && IsXmlBlank(decl[p])) ++p;
        if (!boundary || p >= decl.size() || decl[p] != '=') {
            pos += 8;
            continue;
        }
        ++p;
        while (p < decl.size() && IsXmlBlank(decl[p])) ++p;
        if (p >= decl.size() || (decl[p] != '"' && decl[p] != '\'')) return false;
        char quote = decl[p];
        std::size_t q = decl.find(quote, p + 1);
        if (q == std::string_view::npos) return false;
        begin = p + 1;
        end = q;
        return true;
    }
}

// Any other declared single-byte or multi-byte encoding the C library knows.
bool IconvToUtf8(const std::string& encoding, std::string_view in, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    std::string buffer(in);
    char* src = buffer.data();
    std::size_t srcLeft = buffer.size();
    char chunk[4096];
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = chunk;
        std::size_t dstLeft = sizeof chunk;
        std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(chunk, sizeof chunk - dstLeft);
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

// Turns a file declared in a legacy encoding into UTF-8 and rewrites its declaration to say so.
// False for an encoding that cannot be read.
bool ToUtf8(std::string& bytes) {
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!FindDeclaredEncoding(bytes, begin, end)) return true;  // UTF-8, or UTF-16 found by pugixml
    std::string encoding = bytes.substr(begin, end - begin);
    for (const char* utf8 : {"UTF-8", "UTF8", "US-ASCII", "ASCII"})
        if (SameAscii(encoding, utf8)) return true;
    std::string head = bytes.substr(0, begin) + "UTF-8" + bytes.substr(end, bytes.find("?>") - end);
    std::size_t bodyStart = bytes.find("?>");
    std::string_view body = std::string_view(bytes).substr(bodyStart);
    std::string converted;
    if (SameAscii(encoding, "windows-1252") || SameAscii(encoding, "cp1252")) {
        converted = Cp1252ToUtf8(body);
    } else if (SameAscii(encoding, "windows-1250") || SameAscii(encoding, "cp1250")) {
        converted = Cp1250ToUtf8(body);
    } else if (SameAscii(encoding, "ISO-8859-1") || SameAscii(encoding, "latin1") ||
               SameAscii(encoding, "ISO_8859-1") || SameAscii(encoding, "latin-1")) {
        converted = Latin1ToUtf8(body);
    } else if (!IconvToUtf8(encoding, body, converted)) {
        return false;
    }
    // The declaration before the encoding value is ASCII in every encoding above.
    bytes = head + converted;
    return true;
}

class SinkWriter : public pugi::xml_writer {
public:
    explicit SinkWriter(const std::function<void(std::string_view)>& sink) : sink_(sink) {}
    void write(const void* data, size_t size) override {
        sink_(std::string_view(static_cast<const char*>(data), size));
    }

private:
    const std::function<void(std::string_view)>& sink_;
};

// Pre-order successor of `node` inside the subtree of `root`, without recursion.
pugi::xml_node NextInSubtree(pugi::xml_node node, pugi::xml_node root) {
    if (node.first_child()) return node.first_child();
    while (node && node != root) {
        if (node.next_sibling()) return node.next_sibling();
        node = node.parent();
    }
    return {};
}

// Resolves the references of `value` in place; false when one stands for no character.
template <typename Node>
bool ResolveValue(Node node) {
    const char* value = node.value();
    if (std::strchr(value, '&') == nullptr) return true;
    const std::optional<std::string> resolved = ResolveXmlReferences(value);
    return resolved && node.set_value(resolved->c_str());
}

// Resolves the references of every attribute value (the declaration's too) and every text
// node, as pugixml would have; false when one stands for no character (a NUL, a surrogate,
// past U+10FFFF): the file is then no XML a value can be read from whole.
bool ResolveReferences(pugi::xml_document& doc) {
    pugi::xml_node root = doc;
    for (pugi::xml_node n = root.first_child(); n; n = NextInSubtree(n, root)) {
        const pugi::xml_node_type type = n.type();
        if (type == pugi::node_pcdata && !ResolveValue(n)) return false;
        if (type != pugi::node_element && type != pugi::node_declaration) continue;
        for (pugi::xml_attribute a : n.attributes())
            if (!ResolveValue(a)) return false;
    }
    return true;
}

bool IsNameStartChar(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
    return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace

std::optional<std::string> XmlTextToParse(std::string_view bytes) {
    std::string text(bytes);
    if (!ToUtf8(text)) return std::nullopt;
    return text;
}

bool IsValidXmlName(std::string_view name) {
    if (name.empty()) return false;
    std::size_t i = 0;
    bool first = true;
    while (i < name.size()) {
        char32_t cp = 0;
        if (!zel::DecodeUtf8(name, i, cp)) return false;
        if (first ? !IsNameStartChar(cp) : !IsNameChar(cp)) return false;
        first = false;
    }
    return true;
}

// ---- XmlNode ----

bool XmlNode::IsElement() const { return node_ && Pugi(node_).type() == pugi::node_element; }

std::string XmlNode::BaseName() const {
    if (!IsElement()) return {};
    std::string_view name = Pugi(node_).name();
    std::size_t colon = name.find(':');
    return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

std::string XmlNode::NodeName() const {
    return IsElement() ? std::string(Pugi(node_).name()) : std::string();
}

std::string XmlNode::Text() const {
    if (!node_) return {};
    pugi::xml_node root = Pugi(node_);
    pugi::xml_node first = root.first_child();
    if (first && !first.next_sibling() && !first.first_child()) {
        // The common leaf: one text child.
        pugi::xml_node_type type = first.type();
        return (type == pugi::node_pcdata || type == pugi::node_cdata) ? std::string(first.value())
                                                                       : std::string();
    }
    std::string out;
    for (pugi::xml_node n = root; n; n = NextInSubtree(n, root)) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
    }
    return out;
}

std::optional<std::string> XmlNode::GetAttribute(std::string_view name) const {
    if (!IsElement()) return std::nullopt;
    pugi::xml_attribute a = Pugi(node_).attribute(std::string(name).c_str());
    if (!a) return std::nullopt;
    return std::string(a.value());
}

std::vector<std::string> XmlNode::AttributeNames() const {
    std::vector<std::string> names;
    if (!IsElement()) return names;
    for (const pugi::xml_attribute& a : Pugi(node_).attributes()) names.emplace_back(a.name());
    return names;
}

bool XmlNode::SetAttribute(std::string_view name, std::string_view value) {
    if (!IsElement() || !IsValidXmlName(name)) return false;
    pugi::xml_node n = Pugi(node_);
    std::string key(name);
    pugi::xml_attribute a = n.attribute(key.c_str());
    if (!a) a = n.append_attribute(key.c_str());
    return a && a.set_value(std::string(value).c_str());
}

XmlNode XmlNode::FirstChild() const {
    if (!node_) return {};
    return XmlNode(Pugi(node_).first_child().internal_object());
}

XmlNode XmlNode::NextSibling() const {
    if (!node_) return {};
    return XmlNode(Pugi(node_).next_sibling().internal_object());
}

std::vector<XmlNode> XmlNode::ChildNodes() const {
    std::vector<XmlNode> out;
    if (!node_) return out;
    for (pugi::xml_node c : Pugi(node_).children()) out.push_back(XmlNode(c.internal_object()));
    return out;
}

XmlNode XmlNode::AppendElement(std::string_view name) {
    if (!node_ || !IsValidXmlName(name)) return {};
    pugi::xml_node n = Pugi(node_);
    if (n.type() == pugi::node_document) {
        // A document holds one root element only.
        for (pugi::xml_node c : n.children())
            if (c.type() == pugi::node_element) return {};
    } else if (n.type() != pugi::node_element) {
        return {};
    }
    pugi::xml_node child = n.append_child(std::string(name).c_str());
    return XmlNode(child.internal_object());
}

XmlNode XmlNode::AppendText(std::string_view text) {
    if (!IsElement()) return {};
    pugi::xml_node child = Pugi(node_).append_child(pugi::node_pcdata);
    if (!child || !child.set_value(std::string(text).c_str())) return {};
    return XmlNode(child.internal_object());
}

// ---- XmlDocument ----

struct XmlDocument::Impl {
    pugi::xml_document doc;
    // The parsed text lives here: pugixml parses in place and points into it.
    std::string buffer;

    // Parses `buffer`; false (and an empty document) on failure.
    bool Parse() {
        if (!ToUtf8(buffer)) return Fail();
        // Judged on the text as pugixml gets it, after any conversion above.
        const bool resolveAfter = MayHoldCharacterReference(buffer);
        const unsigned flags = resolveAfter ? kParseFlags : kParseFlags | pugi::parse_escapes;
        pugi::xml_parse_result result =
            doc.load_buffer_inplace(buffer.data(), buffer.size(), flags, pugi::encoding_auto);
        // A document is exactly one root element with no text outside it; anything else fails
        // the parse and leaves no root.
        int elements = 0;
        bool strayText = false;
        for (pugi::xml_node c : doc.children()) {
            if (c.type() == pugi::node_element) ++elements;
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) strayText = true;
        }
        if (!result || elements != 1 || strayText || (resolveAfter && !ResolveReferences(doc)))
            return Fail();
        pugi::xml_node decl = doc.first_child();
        if (decl.type() == pugi::node_declaration && decl.attribute("encoding"))
            decl.attribute("encoding").set_value("UTF-8");
        return true;
    }

    bool Fail() {
        doc.reset();
        std::string().swap(buffer);
        return false;
    }
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Load(const std::string& path) {
    Clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failure_ = LoadFailure::Unreadable;
        return false;
    }
    std::string& bytes = impl_->buffer;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > MaxFileBytes) {
        ::close(fd);
        failure_ = LoadFailure::TooLarge;
        return impl_->Fail();
    }
    if (ok && S_ISREG(st.st_mode)) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    // Counted as well: a file that grows while it is read, or a device that never ends.
    while (ok && bytes.size() <= MaxFileBytes) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (bytes.size() > MaxFileBytes) {
        failure_ = LoadFailure::TooLarge;
        return impl_->Fail();
    }
    if (!ok) {
        failure_ = LoadFailure::Unreadable;
        return impl_->Fail();
    }
    return Parsed();
}

bool XmlDocument::LoadFromString(std::string_view text) {
    Clear();
    impl_->buffer.assign(text);
    return Parsed();
}

bool XmlDocument::Parsed() {
    if (impl_->Parse()) return true;
    failure_ = LoadFailure::NotXml;
    return false;
}

bool XmlDocument::Save(const std::string& path, std::string* why) const {
    if (!DocumentElement()) return false;
    return AtomicWrite(path, SaveToString(), why);
}

std::string XmlDocument::SaveToString() const {
    std::string out;
    SaveTo([&out](std::string_view chunk) { out.append(chunk); });
    return out;
}

void XmlDocument::SaveTo(const std::function<void(std::string_view)>& sink) const {
    if (!impl_) return;
    SinkWriter writer(sink);
    impl_->doc.save(writer, "\t", kSaveFlags, pugi::encoding_utf8);
}

void XmlDocument::Clear() {
    failure_ = LoadFailure::None;
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->Fail();
}

XmlNode XmlDocument::DocumentNode() const {
    if (!impl_) return {};
    return XmlNode(impl_->doc.internal_object());
}

XmlNode XmlDocument::DocumentElement() const {
    if (!impl_) return {};
    return XmlNode(impl_->doc.document_element().internal_object());
}

std::vector<XmlNode> XmlDocument::GetElementsByTagName(std::string_view tag) const {
    std::vector<XmlNode> out;
    if (!impl_) return out;
    pugi::xml_node root = impl_->doc;
    bool all = tag == "*";
    for (pugi::xml_node n = root.first_child(); n; n = NextInSubtree(n, root)) {
        if (n.type() == pugi::node_element && (all || tag == n.name()))
            out.push_back(XmlNode(n.internal_object()));
    }
    return out;
}

}  // namespace zel
