#pragma once
// Pieces every item check shares: how a complaint reads in the validation text, and how an
// item finds its definition.

#include <string>
#include <string_view>

class TZelXmlNode;

namespace zel {

// "<" + the key's text + ">": a complaint as it stands in a validation text.
std::string Bracketed(std::string_view key);

// A failed check: `tail` (what is wrong, as the text shows it) joins Text, Ok turns false;
// returns the definition so that a check can end with it.
TZelXmlNode* FailWith(bool& Ok, std::string& Text, std::string_view tail, TZelXmlNode* definition);

// A failed rule: "=" and the bracketed key join Text, Ok turns false; returns the definition
// so that a check can end with it.
TZelXmlNode* FailRule(bool& Ok, std::string& Text, std::string_view key, TZelXmlNode* definition);

// The item has no definition: Text := id + "=" + the bracketed "DOESNT_EXIST", Ok := false.
void NoDefinition(bool& Ok, std::string& Text, std::string_view id);

// The definition with `id` among `definitions`; a first definition "*" stands for every id,
// and then no use is tracked (TrackUse turns false).
TZelXmlNode* FindDefinitionOrAll(TZelXmlNode* definitions, std::string_view id, bool& TrackUse);

}  // namespace zel
