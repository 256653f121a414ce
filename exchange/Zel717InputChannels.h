#pragma once
// What the read and the write of the family 2 input channels share: how the document holds a
// channel (a sensor output, its alarm and its links), the device's alarm bits, the relay
// letters and the number forms of the records.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class TZelSensor;
class TZelInternalOutput;

namespace zel::input717 {

// The four relay letters of "CHRE", in record order.
inline constexpr std::string_view kRelayLetters = "PQRS";
inline constexpr std::string_view kModemPort = "12";
inline constexpr std::string_view kBlank = " ";

// "sensor.<sensor id>.<output id>": how alarms, relays and the modem name the channel.
std::string Reference(const TZelSensor& sensor, const TZelInternalOutput& output);

// The device's alarm mode bits and the document's AlarmModes bits map one to one; bits
// outside the table are dropped both ways.
std::int32_t AlarmModesFromDevice(std::int32_t deviceBits);
std::int32_t AlarmModesToDevice(std::int32_t alarmModes);

// A whole number, or nothing when the text is not one.
bool IsWholeNumber(std::string_view text);

// A device field as a parameter value: the longest leading decimal with '.', in the
// "0.######" form of parameter values.
std::string ParameterValueOf(std::string_view field);
// A parameter value as the device takes it: "%f"; `fallback` when it is not a number.
std::string DeviceNumber(const std::string& value, double fallback);
// A whole-number count as the device takes it: truncated toward zero, within 32 bits.
std::string TruncatedText(double value);

// The two "CHLO" parts of a channel's terminal. Kinds "C" and "E" always cut off the last
// character (the line digit); the other kinds cut below 200 after the first character.
std::pair<std::string, std::string> CutChannelTerminal(char kind, std::string_view terminal);

}  // namespace zel::input717
