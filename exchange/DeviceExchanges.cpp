/*
 * Maps a device family number to its exchange through one table, kFamilies, with one entry per
 * link class. Each entry holds two function pointers made from templates: one returning a static
 * exchange built on a null link, the other building a new link and an exchange on it. Lookup asks
 * each entry's unlinked exchange for its Family(), so the family number lives only in the
 * exchange. The document-level functions prefer the exchange on the document's own link when it
 * matches the document's family and link.
 */
#include "exchange/DeviceExchanges.h"

#include <array>

#include "link/Zel070Interface.h"
#include "link/Zel6912Interface.h"
#include "link/Zel717Interface.h"
#include "link/Zel935xxInterface.h"

namespace zel {

namespace {

// One row per family: its exchange without a link, and a new link with its exchange.
struct FamilyEntry {
    const DeviceExchange& (*Unlinked)();
    FamilyLink (*Create)(const std::string& port, const std::atomic<bool>* abortFlag,
                         CommunicationLog& log);
};

template <class Link>
const DeviceExchange& Unlinked() {
    // Built once, on the first call, by ExchangeOn with a null pointer of Link's type so that
    // family's overload is chosen; it lives until the program ends.
    static const std::unique_ptr<DeviceExchange> exchange = ExchangeOn(static_cast<Link*>(nullptr));
    return *exchange;
}

template <class Link>
FamilyLink Create(const std::string& port, const std::atomic<bool>* abortFlag,
                  CommunicationLog& log) {
    auto link = std::make_unique<Link>(port, abortFlag, log);
    // The exchange gets the raw link before the link is moved into the result; both travel
    // together, so the exchange's pointer stays valid while the FamilyLink owns the link.
    std::unique_ptr<DeviceExchange> exchange = ExchangeOn(link.get());
    return {std::move(link), std::move(exchange)};
}

template <class Link>
constexpr FamilyEntry Entry() {
    return {&Unlinked<Link>, &Create<Link>};
}

constexpr std::array<FamilyEntry, 4> kFamilies = {
    Entry<TZel935XXInterface>(),
    Entry<TZel717Interface>(),
    Entry<TZel6912Interface>(),
    Entry<TZel070Interface>(),
};

const FamilyEntry* EntryOf(std::int32_t family) {
    // A linear search of four entries; the first whose exchange reports the family wins, and each
    // entry passed builds its unlinked exchange on its first use.
    for (const FamilyEntry& entry : kFamilies)
        if (entry.Unlinked().Family() == family) return &entry;
    return nullptr;
}

}  // namespace

const DeviceExchange* ExchangeOfFamily(std::int32_t family) {
    const FamilyEntry* entry = EntryOf(family);
    return entry != nullptr ? &entry->Unlinked() : nullptr;
}

std::string NoExchangeText(std::int32_t family) {
    return "Device family " + std::to_string(family) +
           " cannot be read or written by this version of the program";
}

const DeviceExchange* LinkedExchangeOf(const TZelConfigXml& document) {
    const DeviceExchange* linked = document.LinkExchange.get();
    // A linked exchange of another family, or one made on a link other than the document's current
    // DeviceInterface, is not used.
    if (linked == nullptr || linked->Family() != document.DeviceFamily ||
        !linked->Uses(document.DeviceInterface.get()))
        return nullptr;
    return linked;
}

const DeviceExchange* ExchangeOf(const TZelConfigXml& document) {
    if (const DeviceExchange* linked = LinkedExchangeOf(document)) return linked;
    return ExchangeOfFamily(document.DeviceFamily);
}

FamilyLink CreateFamilyLink(std::int32_t family, const std::string& port,
                            const std::atomic<bool>* abortFlag, CommunicationLog& log) {
    const FamilyEntry* entry = EntryOf(family);
    // For an unknown family both pointers of the FamilyLink stay null.
    if (entry == nullptr) return {};
    return entry->Create(port, abortFlag, log);
}

}  // namespace zel
