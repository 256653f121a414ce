#pragma once
// What every item check shares: how a complaint reads in the validation text, and how an
// item finds its definition.

#include <set>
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

// Whether an id list of a definition (terminals, modes, baud rates) leaves the user a choice:
// several ids, or "*".
bool OffersChoice(std::string_view list);

// Whether `text` begins with `start`; nothing begins with an empty text.
bool BeginsWith(std::string_view text, std::string_view start);

// The sequence number of a family 2 code or name: the text after `start` (the definition's
// letter) read as a decimal integer; 0 when nothing follows or it is not a number.
int SequenceNumber(std::string_view code, std::string_view start);
// The smallest sequence number from 1 on that is not taken.
int FreeSequenceNumber(const std::set<int>& taken);

// The definition with `id` among `definitions`; a first definition "*" stands for every id,
// and then no use is tracked (TrackUse turns false).
TZelXmlNode* FindDefinitionOrAll(TZelXmlNode* definitions, std::string_view id, bool& TrackUse);

}  // namespace zel
