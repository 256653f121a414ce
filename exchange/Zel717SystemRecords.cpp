// The device-wide records of a family 2 device: the system id and name, "SYIN", "BUSI",
// "BURE", "SYTI" with its "SLEEP" flag and "TEIN" in the group "SYSCFG"; the switch and alarm
// numbers in the group "ALARM" of "COMMSET". One table per direction; one loop reads and one
// writes each group.

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exchange/Zel935xxParams.h"
#include "exchange/ZelConfig717.h"
#include "link/Zel717Interface.h"
#include "model/ZelConfigXml.h"
#include "model/ZelDeviceMask.h"
#include "model/ZelParameters.h"

namespace zel {

namespace {

// The document's name stands in the tables as a member without an id.
constexpr std::string_view kName = "";

// --- Reading. ---

struct FieldTarget {
    int Field = -1;  // -1: unused slot
    std::string_view Member;
};

struct RecordRead {
    std::string_view Command;
    std::string_view Argument;
    int Fields;
    std::array<FieldTarget, 3> Targets;
};

// "SYTI" fills "SLEEP" and "SYTI" together (ReadSleep).
constexpr std::string_view kSyti = "SYTI";

constexpr std::array kSystemReads = {
    RecordRead{"SYTE", "", 2, {{{0, kName}, {1, "SYSID"}}}},
    RecordRead{"SYIN", "", 6, {{{1, "SYINP"}, {3, "SYINQ"}, {5, "SYINL"}}}},
    RecordRead{"BUSI", "", 2, {{{0, "BUSI"}}}},
    RecordRead{"BURE", "P", 2, {{{1, "BUREP"}}}},
    RecordRead{"BURE", "Q", 2, {{{1, "BUREQ"}}}},
    RecordRead{"BURE", "R", 2, {{{1, "BURER"}}}},
    RecordRead{"BURE", "S", 2, {{{1, "BURES"}}}},
    RecordRead{"SYTI", "", 1, {{{0, kSyti}}}},
    RecordRead{"TEIN", "", 1, {{{0, "TEIN"}}}},
};

constexpr std::array kAlarmReads = {
    RecordRead{"TEPR", "1", 2, {{{1, "SWITCHNBR"}}}},
    RecordRead{"TENU", "1", 4, {{{1, "ALARMNBR1"}}}},
    RecordRead{"TENU", "2", 4, {{{1, "ALARMNBR2"}}}},
};

// A new group (empty value, empty member list) at the end of `list`, made when missing.
TZelParameter& AppendGroup(std::unique_ptr<TZelParameters>& list, std::string id) {
    if (!list) list = std::make_unique<TZelParameters>();
    TZelParameter* group = list->Add(std::make_unique<TZelParameter>(std::move(id), ""));
    group->Parameters = std::make_unique<TZelParameters>();
    return *group;
}

void AddMember(TZelParameters& members, std::string_view id, std::string value) {
    members.Add(std::make_unique<TZelParameter>(std::string(id), std::move(value)));
}

// A "SYTI" of "0" is the device asleep: "SLEEP" "0" and the interval shown as 60.
void ReadSleep(TZelParameters& members, const std::string& syti) {
    const bool asleep = syti == "0";
    AddMember(members, "SLEEP", asleep ? "0" : "1");
    AddMember(members, kSyti, asleep ? "60" : syti);
}

// Runs the records of one group; `members` is asked for the group's list once the first
// record has arrived, so a group whose first record fails is never made.
template <std::size_t N, class MembersOf>
bool ReadGroup(const std::array<RecordRead, N>& reads, TZelConfigXml& document,
               RecordExchange717& exchange, MembersOf membersOf) {
    for (const RecordRead& read : reads) {
        if (!exchange.Run(read.Command, read.Argument, read.Fields)) return false;
        TZelParameters& members = membersOf();
        for (const FieldTarget& target : read.Targets) {
            if (target.Field < 0) continue;
            const std::string& value = exchange.Field(static_cast<std::size_t>(target.Field));
            if (target.Member == kName)
                document.Name = value;
            else if (target.Member == kSyti)
                ReadSleep(members, value);
            else
                AddMember(members, target.Member, value);
        }
    }
    return true;
}

// --- Writing. ---

// `Pattern` is the argument: "<ID>" stands for the value of member ID as stored, "<>" for the
// document's name; everything else is sent as it stands.
struct RecordWrite {
    std::string_view Command;
    std::string_view Pattern;
    int Fields;
};

constexpr std::array kSystemWrites = {
    RecordWrite{"SYTE", "\"<>\",<SYSID>", 2}, RecordWrite{"SYIN", "P,<SYINP>", 2},
    RecordWrite{"SYIN", "Q,<SYINQ>", 2},      RecordWrite{"SYIN", "L,<SYINL>", 2},
    RecordWrite{"BURE", "P,<BUREP>", 2},      RecordWrite{"BURE", "Q,<BUREQ>", 2},
    RecordWrite{"BURE", "R,<BURER>", 2},      RecordWrite{"BURE", "S,<BURES>", 2},
    RecordWrite{"SYTI", "<SYTI>", 1},         RecordWrite{"TEIN", "\"<TEIN>\"", 1},
};

constexpr std::array kAlarmWrites = {
    RecordWrite{"TEPR", "1,\"<SWITCHNBR>\"", 2},
    RecordWrite{"TENU", "1,\"<ALARMNBR1>\",2,4", 4},
    RecordWrite{"TENU", "2,\"<ALARMNBR2>\",0,4", 4},
};

struct PlannedRecord {
    std::string_view Command;
    std::string Arguments;
    int Fields;
};

// The records of both groups as the write sends them, and the first value that cannot go
// into a command line.
struct SystemPlan {
    std::vector<PlannedRecord> System;  // empty when "SYSCFG" is missing or has no members
    std::vector<PlannedRecord> Alarm;   // empty when "COMMSET"/"ALARM" is
    ValueCheck717 Values;
};

// The catalogue's definition of a member of a group ("SYSCFG", or "ALARM" in "COMMSET").
const TZelDeviceParameter* MemberDefinition(const TZelDeviceMask* mask,
                                            std::initializer_list<std::string_view> path,
                                            std::string_view id) {
    if (mask == nullptr) return nullptr;
    const TZelDeviceParameter* group = nullptr;
    for (std::string_view step : path) {
        group = group == nullptr ? mask->FindParameter(step) : group->FindMember(step);
        if (group == nullptr) return nullptr;
    }
    return group->FindMember(id);
}

template <std::size_t N, class Resolve>
std::vector<PlannedRecord> Plan(const std::array<RecordWrite, N>& writes, Resolve resolve,
                                ValueCheck717& values) {
    std::vector<PlannedRecord> planned;
    for (const RecordWrite& write : writes) {
        std::string arguments;
        std::string_view rest = write.Pattern;
        while (!rest.empty()) {
            const std::size_t open = rest.find('<');
            const std::size_t close = rest.find('>', open);
            if (open == std::string_view::npos || close == std::string_view::npos) {
                arguments += rest;
                break;
            }
            arguments += rest.substr(0, open);
            const std::string value = resolve(rest.substr(open + 1, close - open - 1));
            // The arguments before it are the pattern's and values that passed: their commas
            // count its place, and the first one ends the record's key.
            const std::size_t comma = arguments.find(',');
            std::string key = comma == std::string::npos ? "" : arguments.substr(0, comma);
            const auto place = static_cast<std::size_t>(std::ranges::count(arguments, ','));
            values.Check(value, {write.Command, std::move(key), place});
            arguments += value;
            rest.remove_prefix(close + 1);
        }
        planned.push_back({write.Command, std::move(arguments), write.Fields});
    }
    return planned;
}

SystemPlan PlanSystemRecords(const TZelConfigXml& document, const TZelDeviceMask* mask) {
    SystemPlan plan;
    const ParamList parameters = ToParamTree(document.Parameters.get());
    if (const ParamNode* system = GroupWithMembers(parameters, "SYSCFG")) {
        const auto value = [&](std::string_view id) {
            return DeviceValue717(GetValue(system->Members, id),
                                  MemberDefinition(mask, {"SYSCFG"}, id));
        };
        plan.System = Plan(
            kSystemWrites,
            [&](std::string_view id) -> std::string {
                if (id == kName) return document.Name;
                // Asleep unless "SLEEP" is exactly "1": the device takes a "SYTI" of 0.
                if (id == kSyti) return GetValue(system->Members, "SLEEP") == "1" ? value(id) : "0";
                return value(id);
            },
            plan.Values);
    }
    const ParamNode* commset = GroupWithMembers(parameters, "COMMSET");
    if (const ParamNode* alarm = commset ? GroupWithMembers(commset->Members, "ALARM") : nullptr) {
        plan.Alarm = Plan(
            kAlarmWrites,
            [&](std::string_view id) {
                return DeviceValue717(GetValue(alarm->Members, id),
                                      MemberDefinition(mask, {"COMMSET", "ALARM"}, id));
            },
            plan.Values);
    }
    return plan;
}

bool Send(const std::vector<PlannedRecord>& records, RecordExchange717& exchange) {
    for (const PlannedRecord& record : records)
        if (!exchange.Run(record.Command, record.Arguments, record.Fields)) return false;
    return true;
}

}  // namespace

bool ReadSystemRecords717(TZelConfigXml& document, RecordExchange717& exchange) {
    TZelParameters* system = nullptr;
    const auto systemMembers = [&]() -> TZelParameters& {
        if (system == nullptr) system = AppendGroup(document.Parameters, "SYSCFG").Parameters.get();
        return *system;
    };
    if (!ReadGroup(kSystemReads, document, exchange, systemMembers)) return false;
    exchange.Log("SYSCFG data processed");

    TZelParameter& commset = AppendGroup(document.Parameters, "COMMSET");
    TZelParameters& alarm = *AppendGroup(commset.Parameters, "ALARM").Parameters;
    const auto alarmMembers = [&]() -> TZelParameters& { return alarm; };
    if (!ReadGroup(kAlarmReads, document, exchange, alarmMembers)) return false;
    exchange.Log("COMMSET data processed");
    return true;
}

bool WriteSystemRecords717(const TZelConfigXml& document, RecordExchange717& exchange,
                           const TZelDeviceMask* mask) {
    const SystemPlan plan = PlanSystemRecords(document, mask);
    if (!Send(plan.System, exchange)) return false;
    exchange.Log("SYSCFG data written");
    if (!Send(plan.Alarm, exchange)) return false;
    exchange.Log("COMMSET data written");
    return true;
}

std::string CheckSystemRecords717(const TZelConfigXml& document, const TZelDeviceMask* mask) {
    return PlanSystemRecords(document, mask).Values.Refusal(mask);
}

}  // namespace zel
