#pragma once
// The English texts the program ships with (data/zellanguage.xml), for a test that must see
// the words a user reads (how long they are, say) rather than the message keys.

#include "platform/MessageText.h"

namespace zel::test {

// A lookup that gives each key its shipped English text, and a key without one itself.
TextLookup ShippedEnglishTexts();

}  // namespace zel::test
