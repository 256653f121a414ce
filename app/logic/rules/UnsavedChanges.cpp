#include "app/logic/rules/UnsavedChanges.h"

#include <sodium.h>

#include <string_view>

#include "model/ZelConfigXml.h"
#include "platform/XmlDom.h"

namespace zel {

namespace {

thread_local std::size_t digests = 0;

// The digest of the text `xml` saves as, or of no text without a document.
DocumentDigest DigestOfText(const XmlDocument* xml) {
    // The library picks its fastest hash code here; the digest is the same without it.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, std::tuple_size_v<DocumentDigest>);
    if (xml != nullptr)
        xml->SaveTo([&state](std::string_view chunk) {
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.data()),
                                      chunk.size());
        });
    DocumentDigest digest{};
    crypto_generichash_final(&state, digest.data(), digest.size());
    return digest;
}

}  // namespace

DocumentDigest DigestOf(const TZelConfigXml& document) {
    ++digests;
    // A document that cannot be written digests as no text at all.
    XmlDocument xml;
    return DigestOfText(document.Write(xml, xml.DocumentNode()) ? &xml : nullptr);
}

std::size_t DocumentDigestCount() { return digests; }

UnsavedChanges::UnsavedChanges() : clean_(DigestOfText(nullptr)) {}

void UnsavedChanges::MarkClean(const TZelConfigXml& document) {
    clean_ = DigestOf(document);
    changed_ = false;
}

bool UnsavedChanges::Pending(const TZelConfigXml& document) const {
    if (document.DeviceType.empty()) return false;
    return changed_ || DigestOf(document) != clean_;
}

}  // namespace zel
