#pragma once
// The XML document layer every XML-backed object stands on. It offers only what the node
// layer uses, with the observable behaviour of the DOM the files were written with:
//  - a failed or partial parse leaves no root (DocumentElement() is null);
//  - GetElementsByTagName searches every descendant in document order;
//  - BaseName() is the element name without its prefix ("x:sensor" -> "sensor");
//  - Text() is all descendant text and CDATA;
//  - whitespace-only text between elements is dropped on load;
//  - saved as UTF-8 without an XML declaration (a loaded file that had one keeps it, with
//    encoding UTF-8); comments and processing instructions are kept;
//  - element and attribute names are checked against the XML Name production before they
//    are created: a bad name fails the creation;
//  - no entity expansion beyond the five predefined entities and character references;
//  - a character reference to NUL, to a surrogate or past U+10FFFF fails the parse (the value
//    would be cut, or hold what is not UTF-8);
//  - files declared windows-1250, windows-1252 or ISO-8859-1 are transcoded to UTF-8.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

class XmlDocument;

// A light handle to a node of an XmlDocument; a default-made handle is "not a node".
// Handles stay valid while their document lives and the node is in it.
class XmlNode {
public:
    XmlNode() = default;

    explicit operator bool() const { return node_ != nullptr; }
    bool IsElement() const;

    // Element name without prefix; empty for non-elements and null handles.
    std::string BaseName() const;
    // Full element name with prefix; empty for non-elements.
    std::string NodeName() const;
    // Concatenated text and CDATA of every descendant.
    std::string Text() const;

    // nullopt when absent (or on a null or non-element handle).
    std::optional<std::string> GetAttribute(std::string_view name) const;
    // The names of the element's attributes in document order, each as often as the element
    // gives it (the parser keeps an attribute given twice; GetAttribute finds the first).
    std::vector<std::string> AttributeNames() const;
    // Sets (or replaces) an attribute; false on a null/non-element handle or a bad name.
    bool SetAttribute(std::string_view name, std::string_view value);

    // Navigation over every child node (elements, text, comments...) in document order.
    XmlNode FirstChild() const;
    XmlNode NextSibling() const;
    std::vector<XmlNode> ChildNodes() const;

    // Appends a new child element; a null handle when the name is not a valid XML name or
    // this node cannot hold elements.
    XmlNode AppendElement(std::string_view name);
    // Appends a text node; a null handle when this node cannot hold text.
    XmlNode AppendText(std::string_view text);

    bool operator==(const XmlNode& other) const { return node_ == other.node_; }

private:
    friend class XmlDocument;
    explicit XmlNode(void* node) : node_(node) {}
    void* node_ = nullptr;  // pugi::xml_node_struct*
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // The largest file Load reads, about 250 times the shipped catalogue: a larger one is
    // refused before it is parsed, so that no file can take the machine's memory.
    static constexpr std::uint64_t MaxFileBytes = std::uint64_t{64} << 20;
    static constexpr std::string_view MaxFileText = "64 MiB";

    enum class LoadFailure { None, Unreadable, TooLarge, NotXml };

    // Replaces the content with the parsed file; false (and an empty document) on failure.
    bool Load(const std::string& path);
    bool LoadFromString(std::string_view text);
    // Why the last Load or LoadFromString failed; None after a success.
    LoadFailure LastLoadFailure() const { return failure_; }

    // Writes through AtomicWrite: a failed save leaves the old file as it was, and `why` (when
    // given) receives the system's reason.
    bool Save(const std::string& path, std::string* why = nullptr) const;
    std::string SaveToString() const;
    // The text SaveToString returns, handed to `sink` chunk by chunk as it is made: a caller
    // that only reads it once (a digest) never holds all of it.
    void SaveTo(const std::function<void(std::string_view)>& sink) const;

    // Empties the document.
    void Clear();

    // The document node itself (parent of the root element, comments and declaration).
    XmlNode DocumentNode() const;
    // The first element child of the document node; null when there is none.
    XmlNode DocumentElement() const;
    // Every element whose full name equals `tag`, in document order.
    std::vector<XmlNode> GetElementsByTagName(std::string_view tag) const;

private:
    // Parses the loaded text, noting a failure.
    bool Parsed();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    LoadFailure failure_ = LoadFailure::None;
};

// The text the parser reads of the file `bytes`: one declared in another encoding converted
// to UTF-8 (its declaration then saying UTF-8); nullopt when that encoding cannot be read.
// UTF-16 and UTF-32 files, which the parser tells by their first bytes, come back as they are.
std::optional<std::string> XmlTextToParse(std::string_view bytes);

// True when `name` matches the XML Name production (letters, '_' or ':' first; then also
// digits, '-', '.'; non-ASCII UTF-8 letters allowed).
bool IsValidXmlName(std::string_view name);

}  // namespace zel
