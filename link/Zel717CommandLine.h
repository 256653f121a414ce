#pragma once
// What a value may hold to stand in a ZEL-717 / ZEL-8140 command line, and to come back whole
// where the device repeats it in its answer. The link's own answer rule (TZel717Interface:
// the prompt ends an answer, "Error" in it makes the device's error answer) is the one these
// compare with; the write's pre-flight and the edits of texts the device repeats ask here.

#include <string>
#include <string_view>

namespace zel {

// The first control byte of `value` (0x00 to 0x1F, 0x7F), as a view of one byte that outlives
// `value`; empty when it holds none. The device drops such a byte from a command line, so its
// answer no longer matches what was sent, and a CR or LF ends the line there.
std::string_view ControlByteIn717(std::string_view value);
// What in `value` keeps a line that carries it from being answered as sent: a control byte
// (ControlByteIn717), else, where the device repeats the value, ">" or "Error" (compared as the
// link does, case and all), which stop the link's answer early. Empty when nothing would.
std::string_view AnswerStopIn717(std::string_view value);
// Whether such a stop is a control byte.
bool IsControlByte717(std::string_view stop);
// How a refusal shows such a stop: '>' quoted as a character, "Error" as a word, a control
// byte by its name and code ("TAB (0x09)").
std::string ShownAnswerStop717(std::string_view stop);

// What in a value, as the write sends it, keeps the line that carries it from reaching the
// device and coming back as sent: a control byte (ControlByteIn717), else the first '"', ','
// or '>' (the device takes ',' as the end of a value and '"' as its quote; '>' ends the
// link's answer), else "Error"; a view that outlives `value`, empty when nothing would. The
// edits of texts the device repeats and the write's pre-flight both ask this of a value; a
// line's arguments, which quote their texts, are judged by AnswerStopIn717 field by field.
std::string_view ValueStopIn717(std::string_view value);
// Whether such a stop is '"' or ',', which shift the device's fields.
bool IsFieldSeparator717(std::string_view stop);

// Whether a value may stand in a command line: no '"' or ',' (they shift the device's fields).
// The password lines ask this of the new password.
bool FitsCommandLine717(std::string_view value);

}  // namespace zel
