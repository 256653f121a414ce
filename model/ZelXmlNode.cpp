/*
 * Implements the node base: id and name go through a shared attribute table, Validate finds an
 * item's definition by id, and static helpers build, search, splice and write chains. InsertSorted
 * and RemoveById step through the owning links themselves, so a change at the head needs no
 * special case. ReadChildren limits nesting per thread with readDepth and keeps an overflow in
 * readTooDeep until TakeReadTooDeep reports it. Reference matching checks that a found id is not
 * the start of a longer one.
 */
#include "model/ZelXmlNode.h"

#include <utility>
#include <vector>

#include "model/ValidationPass.h"
#include "model/ZelAttributeTable.h"
#include "platform/MessageText.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/XmlHelpers.h"

namespace {

// Per thread, so reads on separate threads each get their own depth count and overflow flag.
thread_local int readDepth = 0;
thread_local bool readTooDeep = false;

// A character that may continue an id: what follows a matched reference must not be one,
// or "sensor.1" would be found inside "sensor.12".
bool IsIdChar(char c) {
    auto u = static_cast<unsigned char>(c);
    // Any non-ASCII byte counts as an id character, so an id continuing with such a character is
    // not taken as ended.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '-' || u >= 0x80;
}

// What every node reads and writes: its id and name.
const zel::ItemAttribute<TZelXmlNode> kNodeAttributes[] = {
    {"id", &TZelXmlNode::Id},
    {"name", zel::NodeName{}},
};

bool ContainsAtIdBoundary(std::string_view pattern, std::string_view needle) {
    // Every occurrence is tried, not just the first: in "sensor.12,sensor.1" the first hit of
    // "sensor.1" is followed by '2', the second by the end, so it matches.
    for (std::size_t at = pattern.find(needle); at != std::string_view::npos;
         at = pattern.find(needle, at + 1)) {
        std::size_t after = at + needle.size();
        if (after == pattern.size() || !IsIdChar(pattern[after])) return true;
    }
    return false;
}

}  // namespace

TZelXmlNode::TZelXmlNode(std::string tag) : Tag(std::move(tag)) {}

TZelXmlNode::~TZelXmlNode() {
    // Each node dies with a null Next, so no destructor recurses along the chain.
    std::unique_ptr<TZelXmlNode> rest = std::move(Next);
    while (rest) rest = std::move(rest->Next);
}

// Null makes ReadChildren stop after the first matching element for any class that does not
// override this.
std::unique_ptr<TZelXmlNode> TZelXmlNode::CreateNew() const { return nullptr; }

void TZelXmlNode::Read(const zel::XmlNode& element) { ReadAttributes(element); }

zel::XmlNode TZelXmlNode::Write(zel::XmlDocument& /*document*/, zel::XmlNode parent) const {
    if (!parent) return {};
    zel::XmlNode element = parent.AppendElement(Tag);
    if (!element) return {};
    WriteAttributes(element);
    return element;
}

void TZelXmlNode::ReadAttributes(const zel::XmlNode& element) {
    zel::ReadAttributeTable(kNodeAttributes, *this, element);
}

bool TZelXmlNode::WriteAttributes(zel::XmlNode element) const {
    return zel::WriteAttributeTable(kNodeAttributes, *this, element);
}

TZelXmlNode* TZelXmlNode::Validate(bool& Ok, std::string& Text, bool* /*Fixed*/,
                                   TZelXmlNode* Definitions, bool /*TrackUse*/) {
    Ok = true;
    // A non-empty name from MissingCatalogueList fails before Definitions is looked at, and that
    // name leads the text.
    std::string missing = MissingCatalogueList();
    if (!missing.empty()) {
        Ok = false;
        Text = MissingText(missing);
        return nullptr;
    }
    if (Definitions == nullptr) {
        Ok = false;
        Text = MissingText();
        return nullptr;
    }
    return FindById(Definitions, Id);
}

TZelXmlNode* TZelXmlNode::ValidateTree(bool& Ok, std::string& Text, bool* Fixed,
                                       TZelXmlNode* Definitions, bool TrackUse) {
    return Validate(Ok, Text, Fixed, Definitions, TrackUse);
}

void TZelXmlNode::ClearUsed() {
    for (TZelXmlNode* node = this; node != nullptr; node = node->Next.get()) {
        node->Used = false;
        node->ClearChildrenUsed();
    }
}

void TZelXmlNode::ClearChildrenUsed() {}

// ---- DOM helpers ----

std::string TZelXmlNode::GetAttribute(const zel::XmlNode& element, std::string_view name) {
    return zel::GetAttribute(element, name);
}

bool TZelXmlNode::SetAttribute(zel::XmlNode element, std::string_view name,
                               std::string_view value) {
    return zel::SetAttribute(element, name, value);
}

std::string TZelXmlNode::GetChildText(const zel::XmlNode& element, std::string_view childName) {
    return zel::GetChildText(element, childName);
}

bool TZelXmlNode::AddTextChild(zel::XmlDocument& document, zel::XmlNode parent,
                               std::string_view childName, std::string_view text) {
    return zel::AddTextChild(document, parent, childName, text);
}

void TZelXmlNode::AssignIdName(const TZelXmlNode& source) {
    Id = source.Id;
    Name = source.Name;
}

// ---- Chain helpers ----

TZelXmlNode* TZelXmlNode::Append(std::unique_ptr<TZelXmlNode>& head,
                                 std::unique_ptr<TZelXmlNode> node) {
    if (!head) {
        head = std::move(node);
        return head.get();
    }
    return Append(*head, std::move(node));
}

TZelXmlNode* TZelXmlNode::Append(TZelXmlNode& head, std::unique_ptr<TZelXmlNode> node) {
    TZelXmlNode* last = &head;
    while (last->Next) last = last->Next.get();
    last->Next = std::move(node);
    return last->Next.get();
}

TZelXmlNode* TZelXmlNode::InsertSorted(std::unique_ptr<TZelXmlNode>& head,
                                       std::unique_ptr<TZelXmlNode> node) {
    if (!node) return head.get();
    // Ids that are not numbers read as 0 and sort before every positive id; e.g. inserting id 3
    // into 1,3,5 stops at 5 and gives 1,3,3,5, the new node after the old 3.
    const int key = zel::ReadInt(node->Id, 0);
    std::unique_ptr<TZelXmlNode>* link = &head;
    while (*link && zel::ReadInt((*link)->Id, 0) <= key) link = &(*link)->Next;
    // Splice the node in; whatever followed the node itself is kept after it.
    TZelXmlNode* tail = node.get();
    while (tail->Next) tail = tail->Next.get();
    // The rest must be moved out of *link before the node takes its place; in the reverse order
    // the assignment would destroy the rest.
    tail->Next = std::move(*link);
    *link = std::move(node);
    return head.get();
}

TZelXmlNode* TZelXmlNode::RemoveById(std::string_view id, std::unique_ptr<TZelXmlNode>& head) {
    // link points at the owning pointer itself, so removing the head is handled like any other
    // node.
    std::unique_ptr<TZelXmlNode>* link = &head;
    while (*link && (*link)->Id != id) link = &(*link)->Next;
    if (*link) {
        // The node's Next is moved on before removed goes out of scope, so destroying it frees
        // only that one node.
        std::unique_ptr<TZelXmlNode> removed = std::move(*link);
        *link = std::move(removed->Next);
    }
    return head.get();
}

int TZelXmlNode::MaxId(const TZelXmlNode* head) {
    if (head == nullptr) return 0;
    int max = zel::ReadInt(head->Id, 0);
    for (const TZelXmlNode* node = head->Next.get(); node != nullptr; node = node->Next.get()) {
        int value = zel::ReadInt(node->Id, 0);
        if (value > max) max = value;
    }
    return max;
}

TZelXmlNode* TZelXmlNode::FindById(TZelXmlNode* head, std::string_view id) {
    for (TZelXmlNode* node = head; node != nullptr; node = node->Next.get())
        if (zel::SameId(node->Id, id)) return node;
    return nullptr;
}

bool TZelXmlNode::IdListContains(std::string_view list, std::string_view id) {
    // The whole trimmed list is compared first, so an id that itself holds a comma still matches a
    // list equal to it.
    if (zel::SameId(zel::Trim(list), id)) return true;
    if (list.find('*') != std::string_view::npos) return true;
    std::size_t begin = 0;
    while (true) {
        std::size_t comma = list.find(',', begin);
        // e.g. "2, 5" checks "2" then "5"; empty items from ",," or a trailing comma are compared
        // as empty text.
        std::string_view item = list.substr(
            begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin);
        if (zel::SameId(zel::Trim(item), id)) return true;
        if (comma == std::string_view::npos) return false;
        begin = comma + 1;
    }
}

TZelXmlNode* TZelXmlNode::FindByIdList(TZelXmlNode* head, std::string_view list) {
    // Chain order wins, not list order; e.g. list "5,2" over the chain 2,5 returns node 2.
    for (TZelXmlNode* node = head; node != nullptr; node = node->Next.get())
        if (IdListContains(list, node->Id)) return node;
    return nullptr;
}

bool TZelXmlNode::MatchesReference(const TZelXmlNode* head, std::string_view pattern,
                                   std::string_view prefix, std::string_view id) {
    const std::string wanted = zel::Trim(id);
    for (const TZelXmlNode* node = head; node != nullptr; node = node->Next.get())
        if (zel::SameId(node->Id, wanted) && PatternAccepts(pattern, prefix, node->Id)) return true;
    return false;
}

bool TZelXmlNode::PatternAccepts(std::string_view pattern, std::string_view prefix,
                                 std::string_view nodeId) {
    std::string reference(prefix);
    reference += nodeId;
    // e.g. prefix "sensor." and id "1": "sensor.1" must appear at an id boundary, or "*.*.*"
    // anywhere, or else "sensor.*" is tried.
    if (ContainsAtIdBoundary(pattern, reference) ||
        pattern.find("*.*.*") != std::string_view::npos)
        return true;
    reference.resize(prefix.size());
    reference += '*';
    return pattern.find(reference) != std::string_view::npos;
}

std::string TZelXmlNode::FirstListItem(std::string_view list) {
    std::string trimmed = zel::Trim(list);
    std::size_t comma = trimmed.find(',');
    // No comma, or a list beginning with one, returns the whole trimmed list; e.g. " 4, 7" gives
    // "4" and ",4" gives ",4".
    if (comma == std::string::npos || comma == 0) return trimmed;
    return zel::Trim(std::string_view(trimmed).substr(0, comma));
}

// ---- Chains and files ----

std::unique_ptr<TZelXmlNode> TZelXmlNode::ReadChildren(std::unique_ptr<TZelXmlNode> prototype,
                                                       const zel::XmlNode& element,
                                                       std::size_t startIndex) {
    if (!prototype || !element) return nullptr;
    if (readDepth >= MaxReadDepth) {
        readTooDeep = true;
        return nullptr;
    }
    // The guard decrements on every exit, including an exception from a Read, so readDepth stays
    // balanced.
    struct DepthScope {
        DepthScope() { ++readDepth; }
        ~DepthScope() { --readDepth; }
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;
    } depth;

    std::unique_ptr<TZelXmlNode> head;
    std::unique_ptr<TZelXmlNode>* tail = &head;
    std::unique_ptr<TZelXmlNode> current = std::move(prototype);
    std::size_t index = 0;
    // index counts every child node, text and comments included, so startIndex is a position among
    // all children, not among elements.
    for (zel::XmlNode child = element.FirstChild(); child && current;
         child = child.NextSibling(), ++index) {
        // A skipped child leaves the prepared object unused, so the same object waits for the next
        // matching element.
        if (index < startIndex || !child.IsElement() || child.BaseName() != current->Tag) continue;
        current->Read(child);
        // Each new object comes from the one just read, so CreateNew can carry shared context
        // forward, as TZelText copies its Document.
        std::unique_ptr<TZelXmlNode> next = current->CreateNew();
        *tail = std::move(current);
        tail = &(*tail)->Next;
        current = std::move(next);
    }
    return head;
}

bool TZelXmlNode::WriteChain(const TZelXmlNode* head, zel::XmlDocument& document,
                             zel::XmlNode parent) {
    if (!parent) return false;
    for (const TZelXmlNode* node = head; node != nullptr; node = node->Next.get())
        if (!node->Write(document, parent)) return false;
    return true;
}

std::string TZelXmlNode::ValidateChain(TZelXmlNode* head, bool& Ok, bool* Fixed,
                                       TZelXmlNode* Definitions, bool TrackUse) {
    std::string text;
    Ok = true;
    for (TZelXmlNode* node = head; node != nullptr; node = node->Next.get()) {
        // Clearing before each node means the Used marks show only what the item now being checked
        // has claimed.
        if (TrackUse && Definitions != nullptr) Definitions->ClearUsed();
        // Each node starts from an empty text, so the result holds only the last node's text: the
        // failing one, or the last of a passing chain.
        text.clear();
        node->ValidateTree(Ok, text, Fixed, Definitions, TrackUse);
        if (!Ok) break;
    }
    return text;
}

bool TZelXmlNode::TakeReadTooDeep() { return std::exchange(readTooDeep, false); }

std::string TZelXmlNode::MissingText(std::string_view listName) {
    std::string text = "<" + zel::Text("DOESNT_EXIST") + ">";
    // e.g. listName "sensors" gives "sensors=" followed by the bracketed translated key.
    if (listName.empty()) return text;
    return std::string(listName) + "=" + text;
}
