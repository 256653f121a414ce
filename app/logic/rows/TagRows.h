#pragma once
// The cells of the tag table and the actual-value table: one row per sensor or calculation
// output in use, and which columns a family shows under which captions.

#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "app/logic/rows/ParameterEntry.h"
#include "platform/Text.h"

class TZelAlarm;
class TZelConfigXml;
class TZelInternalOutput;
class TZelSensor;
class TZelCalculation;

namespace zel {

// The tag table's columns in display order; the first three form the band frozen at the left.
enum TagColumn : int {
    tagListParameter,
    tagListTagName,
    tagListCode,
    tagListUnit,
    tagListDecimals,
    tagListOutputID,
    tagListLog,
    tagListNormalRate,
    tagListAlarmRate,
    tagListLowBoundary,
    tagListHighBoundary,
    tagListAlarmLowLow,
    tagListLowLowLimit,
    tagListAlarmLow,
    tagListLowLimit,
    tagListAlarmHigh,
    tagListHighLimit,
    tagListAlarmHighHigh,
    tagListHighHighLimit,
    tagListAlarmDelay,
    tagListHysteresis,
    tagListAlarmSMS,
    tagListAlarmFast,
    tagListAlarmLog,
    tagListAlarmBoundary,
    tagListAlarmDigital,
    tagListMinRange,
    tagListMaxRange,
    tagListAutoCalibration,
    tagListInitialValue,
};
inline constexpr int TagColumnCount = 30;
inline constexpr int FrozenTagColumns = 3;

enum ActualValueColumn : int {
    actualValueListParameter,
    actualValueListTagName,
    actualValueListCode,
    actualValueListLogID,
    actualValueListStatus,
    actualValueListValue,
    actualValueListUnit,
    actualValueListLowLowLimit,
    actualValueListLowLimit,
    actualValueListHighLimit,
    actualValueListHighHighLimit,
};
inline constexpr int ActualValueColumnCount = 11;

// Whether a tag column holds a check box rather than a text.
bool IsCheckColumn(int column);

struct TagRow {
    TParameterListEntry Entry;
    std::array<std::string, TagColumnCount> Text;  // empty for check columns
    std::bitset<TagColumnCount> Checked;           // check columns only
    bool operator==(const TagRow&) const = default;
};

struct ActualValueRow {
    TParameterListEntry Entry;
    std::array<std::string, ActualValueColumnCount> Text;
    bool operator==(const ActualValueRow&) const = default;
};

// The caption keys of the columns before a family changes some of them.
inline constexpr std::array<std::string_view, TagColumnCount> kTagCaptionKeys = {
    "PARAMETER",
    "TAG_NAME",
    "CODE",
    "UNIT",
    "DECIMALS",
    "OUTPUT_IDENTIFIER",
    "LOG_PARAMETER",
    "NORMAL_SAMPLE_RATE",
    "ALARM_SAMPLE_RATE",
    "LOW_MEASUREMENT_BOUNDARY",
    "HIGH_MEASUREMENT_BOUNDARY",
    "ALARM_PULS_LOW_LOW",
    "LOW_LOW_LIMIT",
    "ALARM_PULS_LOW",
    "LOW_LIMIT",
    "ALARM_PULS_HIGH",
    "HIGH_LIMIT",
    "ALARM_PULS_HIGH_HIGH",
    "HIGH_HIGH_LIMIT",
    "ALARM_DELAY",
    "HYSTERESIS",
    "SMS_ALARM",
    "FAST_ALARM",
    "ALARM_EVENT_LOGGING",
    "BOUNDARY_ALARM",
    "DIGITAL_ALARM",
    "MIN_RANGE",
    "MAX_RANGE",
    "AUTO_CALIBRATE",
    "INITIAL_VALUE",
};

inline constexpr std::array<std::string_view, ActualValueColumnCount> kActualCaptionKeys = {
    "PARAMETER", "TAG_NAME",      "CODE",      "LOG_ID",     "STATUS",          "VALUE",
    "UNIT",      "LOW_LOW_LIMIT", "LOW_LIMIT", "HIGH_LIMIT", "HIGH_HIGH_LIMIT",
};

// The columns a document shows and the caption keys of the tables' columns.
struct TagColumnSetup {
    std::bitset<TagColumnCount> TagHidden;
    std::bitset<ActualValueColumnCount> ActualHidden;
    std::array<std::string_view, TagColumnCount> TagCaptionKeys = kTagCaptionKeys;
    std::array<std::string_view, ActualValueColumnCount> ActualCaptionKeys = kActualCaptionKeys;
    bool operator==(const TagColumnSetup&) const = default;
};

// `loggingAvailable` as the system parameters left it; `smsColumn` whether the alarm step of
// the configuration menu was enabled by its last update.
TagColumnSetup TagColumnsFor(const TZelConfigXml& document, bool loggingAvailable, bool smsColumn);

// The two rows of one output in use: `sensor` or `calculation` is its owner (the other null).
// `label` is the output's entry label.
struct TagRowPair {
    TagRow Tag;
    ActualValueRow Actual;
};

// What a tag row looks up in the document about its value, gathered once for all the rows of
// one refresh: whether the first log output logs the value and the first alarm watching it.
// References are compared trimmed and ignoring case. Valid while the document's data outputs
// and alarms stay as they were.
class TagRowIndex {
public:
    explicit TagRowIndex(const TZelConfigXml& document);

    const TZelConfigXml& Document() const { return document_; }
    // Whether the first "log" data output that has inputs logs the value.
    bool Logged(std::string_view reference) const;
    // The first alarm watching the value with its first input; null when none does.
    const TZelAlarm* AlarmOn(std::string_view reference) const;

private:
    const TZelConfigXml& document_;
    // References as they stand, compared as ids (zel::SameId).
    std::unordered_set<std::string, FoldedIdHasher, SameIdEqual> logged_;
    std::unordered_map<std::string, const TZelAlarm*, FoldedIdHasher, SameIdEqual> alarms_;
};

TagRowPair MakeTagRows(const TagRowIndex& index, const TParameterListEntry& entry,
                       const TZelInternalOutput& output, const TZelSensor* sensor,
                       const TZelCalculation* calculation);

}  // namespace zel
