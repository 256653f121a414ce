#pragma once
// A field of a data output that the rates every data output runs on depend on: its type and
// its two rates (model/ActuatorSchedule.h). It reads as its value and is written as one; every
// write that changes it, wherever it is made (a check, an editor, a device read), is counted,
// so that a schedule kept for a validation pass knows its answer may have moved.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace zel {

// How many changes of data outputs' types and rates this thread has made.
std::uint64_t ScheduleRevision();
// Counts one such change.
void CountScheduleChange();

template <class T>
class ScheduleField {
public:
    ScheduleField() = default;
    // Reads and writes as a T, so it converts from one.
    ScheduleField(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    ScheduleField(const ScheduleField&) = default;
    ScheduleField& operator=(const ScheduleField& other) { return *this = other.value_; }
    ScheduleField& operator=(T value) {
        if (!(value_ == value)) {
            value_ = std::move(value);
            CountScheduleChange();
        }
        return *this;
    }
    ~ScheduleField() = default;

    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)
    const T& Value() const { return value_; }

private:
    T value_{};
};

// A text field compares and joins as its text does.
inline bool operator==(const ScheduleField<std::string>& field, std::string_view text) {
    return std::string_view(field.Value()) == text;
}
inline std::string operator+(const std::string& text, const ScheduleField<std::string>& field) {
    return text + field.Value();
}
inline std::string operator+(const ScheduleField<std::string>& field, const std::string& text) {
    return field.Value() + text;
}

}  // namespace zel
