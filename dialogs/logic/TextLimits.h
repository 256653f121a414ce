#pragma once
// Edits whose text goes into a fixed-size device field (system id and name, tag name, code,
// unit). The device stores Windows-1252 bytes and ends the text with a zero byte, so a field
// of `size` bytes takes size - 1 characters, each of which must exist in Windows-1252. A size
// of 0 or less means the document sets no limit.

#include <string>
#include <string_view>

namespace zel {

// The characters an edit for a field of `size` bytes accepts; -1 when there is no limit.
int TextLimitChars(int size);

// Whether every character of the UTF-8 text has a Windows-1252 byte.
bool IsWindows1252Text(std::string_view text);

// Whether the text may stand in a field of `size` bytes.
bool FitsTextLimit(std::string_view text, int size);

// The text cut to the characters a field of `size` bytes takes (whole characters only).
std::string CutToTextLimit(std::string_view text, int size);

// Why `text` cannot stand in a field that the device repeats in its answers (a family's
// TextsRepeatedInAnswers): it holds a control byte, which the device drops from the command
// line, a '"' or ',', which the device takes for a quote or a value's end, or a '>' or
// "Error", compared as the link compares them; judged as the write sends it, so that a
// `number` takes ',' as its decimal point. Empty when it can.
std::string RepeatedTextRefusal(std::string_view text, bool number = false);

}  // namespace zel
