#pragma once
// Base of every object that lives in one of the XML files. A node binds one object to one
// element: it reads itself from an element, writes itself as a new element under a parent and
// validates itself against a definition node of the catalogue. Lists are singly linked chains
// of siblings owned through `Next`; whoever holds the head owns the whole chain.
//
// Chains can be long (a hand-made file may hold 100 000 siblings), so every walk along `Next`
// here is a loop: destruction, reading, writing, validating and clearing never recurse along a
// chain. Recursion happens only down the element tree, whose depth the reader limits.

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "platform/XmlDom.h"

class TZelXmlNode {
public:
    explicit TZelXmlNode(std::string tag);
    // Unlinks and destroys the rest of the chain one node at a time.
    virtual ~TZelXmlNode();

    TZelXmlNode(const TZelXmlNode&) = delete;
    TZelXmlNode& operator=(const TZelXmlNode&) = delete;
    TZelXmlNode(TZelXmlNode&&) = delete;
    TZelXmlNode& operator=(TZelXmlNode&&) = delete;

    bool Used = false;                  // set by validators on consumed definition nodes
    std::unique_ptr<TZelXmlNode> Next;  // the following sibling, owned
    std::string Tag;                    // element name, fixed by the constructor
    std::string Id;                     // attribute "id"
    std::string Name;                   // attribute "name", or the text of attribute "nameid"

    // ---- Virtual operations ----

    // A new, empty object of the same class; null for classes that never stand in a list.
    virtual std::unique_ptr<TZelXmlNode> CreateNew() const;
    // Base: ReadAttributes. Overrides read their child lists after the base.
    virtual void Read(const zel::XmlNode& element);
    // Base: appends an element named Tag to `parent`, writes the attributes into it and returns
    // it; a null handle when `parent` is null or the element cannot be created.
    virtual zel::XmlNode Write(zel::XmlDocument& document, zel::XmlNode parent) const;
    // Base: "id", and "name" or the text of the key in "nameid".
    virtual void ReadAttributes(const zel::XmlNode& element);
    // Base: "id" and "name"; empty values are not written. True when every write succeeded.
    virtual bool WriteAttributes(zel::XmlNode element) const;
    // Base: Ok := true; fails when the catalogue is not ready or Definitions is null (with a
    // "<DOESNT_EXIST>" text, never an empty one); otherwise the definition with this Id (null
    // when none, Ok staying true: item validators report that themselves).
    // `Fixed` may be null; validators only ever clear it.
    virtual TZelXmlNode* Validate(bool& Ok, std::string& Text, bool* Fixed,
                                  TZelXmlNode* Definitions, bool TrackUse);
    // Base: Validate. Overrides also validate their child lists.
    virtual TZelXmlNode* ValidateTree(bool& Ok, std::string& Text, bool* Fixed,
                                      TZelXmlNode* Definitions, bool TrackUse);

    // Clears Used on this node and every following sibling; each of them then clears its own
    // children through ClearChildrenUsed, so an override runs on every sibling.
    void ClearUsed();

    // ---- DOM helpers ----

    static std::string GetAttribute(const zel::XmlNode& element, std::string_view name);
    static bool SetAttribute(zel::XmlNode element, std::string_view name, std::string_view value);
    static std::string GetChildText(const zel::XmlNode& element, std::string_view childName);
    static bool AddTextChild(zel::XmlDocument& document, zel::XmlNode parent,
                             std::string_view childName, std::string_view text);

    void AssignIdName(const TZelXmlNode& source);

    // ---- Chain helpers ----

    // Links `node` (and whatever follows it) after the last node; an empty head takes it.
    // Returns the appended node.
    static TZelXmlNode* Append(std::unique_ptr<TZelXmlNode>& head,
                               std::unique_ptr<TZelXmlNode> node);
    static TZelXmlNode* Append(TZelXmlNode& head, std::unique_ptr<TZelXmlNode> node);
    // Inserts before the first node with a larger numeric id (so after equal ones); returns
    // the head, which `head` already holds.
    static TZelXmlNode* InsertSorted(std::unique_ptr<TZelXmlNode>& head,
                                     std::unique_ptr<TZelXmlNode> node);
    // Unlinks and destroys the first node whose Id equals `id` exactly; returns the head.
    static TZelXmlNode* RemoveById(std::string_view id, std::unique_ptr<TZelXmlNode>& head);
    // Largest numeric id of the chain (an id that is not a number counts as 0); 0 when empty.
    static int MaxId(const TZelXmlNode* head);
    // First node whose Id equals `id` ignoring case.
    static TZelXmlNode* FindById(TZelXmlNode* head, std::string_view id);
    // Comma-separated ids compared trimmed and ignoring case; "*" anywhere admits every id.
    static bool IdListContains(std::string_view list, std::string_view id);
    static TZelXmlNode* FindByIdList(TZelXmlNode* head, std::string_view list);
    // True when the chain has a node with Id == Trim(id) (ignoring case) and the pattern holds
    // prefix + that node's Id ending at an id boundary, or "*.*.*", or prefix + "*".
    static bool MatchesReference(const TZelXmlNode* head, std::string_view pattern,
                                 std::string_view prefix, std::string_view id);
    // The pattern's part of MatchesReference for a node of id `nodeId`.
    static bool PatternAccepts(std::string_view pattern, std::string_view prefix,
                               std::string_view nodeId);
    static std::string FirstListItem(std::string_view list);

    // ---- Chains and files ----

    // Builds a chain from the element's children named like the prototype's Tag, from child
    // `startIndex` on, each new object made by CreateNew of the one before. Null (and the
    // prototype destroyed) when nothing matches.
    static std::unique_ptr<TZelXmlNode> ReadChildren(std::unique_ptr<TZelXmlNode> prototype,
                                                     const zel::XmlNode& element,
                                                     std::size_t startIndex = 0);
    // Writes `head` and every following sibling under `parent`; false at the first failure
    // (nodes already written stay) or when `parent` is null.
    static bool WriteChain(const TZelXmlNode* head, zel::XmlDocument& document,
                           zel::XmlNode parent);
    // Validates `head` and its following siblings until the first failure and returns the
    // text of the last node validated. With TrackUse, Definitions' Used marks are cleared
    // before each node. An empty chain is valid with an empty text.
    static std::string ValidateChain(TZelXmlNode* head, bool& Ok, bool* Fixed,
                                     TZelXmlNode* Definitions, bool TrackUse);

    // Nesting of lists deeper than this is not read (a malicious file could otherwise exhaust
    // the stack); the reader then records the fact for TakeReadTooDeep.
    static constexpr int MaxReadDepth = 100;
    // True when a ReadChildren on this thread met too deep a nesting since the last call.
    static bool TakeReadTooDeep();

    // The text of a validation that fails for a missing list: "<" + text of "DOESNT_EXIST" +
    // ">", preceded by the list's name and "=" when it is known.
    static std::string MissingText(std::string_view listName = {});

protected:
    // Clears the Used marks of this node's own children; the base has none.
    virtual void ClearChildrenUsed();
};

namespace zel {

// Iteration over a chain as objects of one class: for (TZelSensor& s :
// zel::Chain<TZelSensor>(head)). The chain must hold only objects of that class (as ReadChildren
// and the typed lists make).
template <class T>
class ChainRange {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        iterator() = default;
        explicit iterator(TZelXmlNode* node) : node_(node) {}
        T& operator*() const { return static_cast<T&>(*node_); }
        T* operator->() const { return static_cast<T*>(node_); }
        iterator& operator++() {
            node_ = node_->Next.get();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& other) const { return node_ == other.node_; }

    private:
        TZelXmlNode* node_ = nullptr;
    };

    explicit ChainRange(TZelXmlNode* head) : head_(head) {}
    iterator begin() const { return iterator(head_); }
    iterator end() const { return iterator(); }
    bool empty() const { return head_ == nullptr; }

private:
    TZelXmlNode* head_;
};

template <class T>
ChainRange<T> Chain(TZelXmlNode* head) {
    return ChainRange<T>(head);
}
template <class T>
ChainRange<T> Chain(const std::unique_ptr<TZelXmlNode>& head) {
    return ChainRange<T>(head.get());
}

// Reads the chain of T elements under `element` into a typed field: each T made by its default
// constructor (and CreateNew), so the whole chain holds T objects. Null when there is none.
template <class T>
std::unique_ptr<T> ReadChain(const zel::XmlNode& element) {
    std::unique_ptr<TZelXmlNode> head = TZelXmlNode::ReadChildren(std::make_unique<T>(), element);
    return std::unique_ptr<T>(static_cast<T*>(head.release()));
}

}  // namespace zel
