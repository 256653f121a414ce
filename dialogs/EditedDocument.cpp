/*
 * Returns the global ConfigXml, and throws std::logic_error instead of dereferencing null.
 */
#include "dialogs/EditedDocument.h"

#include <stdexcept>

#include "model/Globals.h"

namespace zel {

TZelConfigXml& EditedDocument() {
    if (ConfigXml == nullptr) throw std::logic_error("no configuration to edit");
    return *ConfigXml;
}

}  // namespace zel
