/*
 * Looks up a message key's text and converts it to QString.
 */
#include "ui/QtText.h"

#include "platform/MessageText.h"

namespace zel {

QString KeyText(std::string_view key) { return Q(Text(key)); }

}  // namespace zel
