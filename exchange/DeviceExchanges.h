#pragma once
// Choosing a device family's exchange: the one made on the document's link with it, the
// family's exchange without a link, and a new link of a family with its exchange. Families are
// found in one table; nothing here compares family numbers by hand.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "model/DeviceExchange.h"
#include "model/ZelConfigXml.h"

class TZelInterface;
class TZel935XXInterface;
class TZel717Interface;
class TZel6912Interface;
class TZel070Interface;

namespace zel {

class CommunicationLog;

// A new link of a family and the family's exchange made on it.
struct FamilyLink {
    std::unique_ptr<TZelInterface> Link;
    std::unique_ptr<DeviceExchange> Exchange;
};

// The family's exchange on `link` (of its family's class); a null link gives the exchange
// without one. Each is defined with its family (exchange/Zel<family>Exchange.cpp).
std::unique_ptr<DeviceExchange> ExchangeOn(TZel935XXInterface* link);
std::unique_ptr<DeviceExchange> ExchangeOn(TZel717Interface* link);
std::unique_ptr<DeviceExchange> ExchangeOn(TZel6912Interface* link);
std::unique_ptr<DeviceExchange> ExchangeOn(TZel070Interface* link);
// A link of no family has no exchange.
inline std::unique_ptr<DeviceExchange> ExchangeOn(TZelInterface* /*link*/) { return nullptr; }

// The exchange of `family` without a link; null for a number no family has.
const DeviceExchange* ExchangeOfFamily(std::int32_t family);
// Why a family has no exchange: "Device family N cannot be read or written by this version
// of the program".
std::string NoExchangeText(std::int32_t family);

// The exchange of the document's family: the one made on its open link when the link is of
// that family, else the family's exchange without a link; null when the family has none.
const DeviceExchange* ExchangeOf(const TZelConfigXml& document);
// Only the exchange made on the document's open link, and only when it is of the document's
// family; null otherwise.
const DeviceExchange* LinkedExchangeOf(const TZelConfigXml& document);

// A new, unopened link of `family` on `port` with its exchange; empty for an unknown family.
FamilyLink CreateFamilyLink(std::int32_t family, const std::string& port,
                            const std::atomic<bool>* abortFlag, CommunicationLog& log);

// Makes `link` the document's link, with its family's exchange made on it (none for a link
// of no family). The link's layout is left as it is, as after Connect.
template <class Link>
void AttachLink(TZelConfigXml& document, std::unique_ptr<Link> link) {
    std::unique_ptr<DeviceExchange> exchange = ExchangeOn(link.get());
    document.LinkExchange.reset();
    document.DeviceInterface.reset(link.release());
    document.LinkExchange = std::move(exchange);
}

}  // namespace zel
