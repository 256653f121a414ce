/*
 * Decodes and encodes the system section of a family 4 configuration image through one table of
 * rows, each giving a slash-separated path, a field and an encoding. Decoding walks the rows in
 * table order and creates each row's group on first use, so groups appear in the order the table
 * first names them. Encoding looks up each row's group in the document and skips a row whose group
 * is missing or empty. A Moment row stands for the five MomentMembers070 members of the group its
 * whole path names, and it is rebuilt from them both when encoding and for DeploymentMoment070.
 */
#include "exchange/Zel070SystemSection.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "exchange/ImageFields.h"
#include "exchange/Zel070Encodings.h"
#include "exchange/Zel070Image.h"

namespace zel {

namespace {

// Splits at every '/' and keeps empty parts: "A/B" gives {"A", "B"}, and "A/" gives {"A", ""}. The
// parts view the path's own characters.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) return parts;
        path.remove_prefix(slash + 1);
    }
}

// The member list a row's value goes into, groups created as needed. For a Moment the whole
// path names the group.
ParamList& MembersFor(ParamList& groups, const SystemRow070& row) {
    std::vector<std::string_view> parts = SplitPath(row.Path);
    // Except for a Moment, the last part is the member id rather than a group, so "A/B" walks only
    // into "A".
    if (row.Encoding != SystemEncoding070::Moment) parts.pop_back();
    ParamList* list = &groups;
    for (std::string_view id : parts) {
        ParamNode* group = nullptr;
        for (ParamNode& node : *list)
            if (node.Id == id) group = &node;
        if (group == nullptr) group = &list->emplace_back(ParamNode{std::string(id), {}, {}});
        list = &group->Members;
    }
    return *list;
}

// The members of the row's group in the document; null when a group on the way is missing or
// has no members.
const ParamList* DocumentMembers(const ParamList& parameters, const SystemRow070& row) {
    std::vector<std::string_view> parts = SplitPath(row.Path);
    if (row.Encoding != SystemEncoding070::Moment) parts.pop_back();
    const ParamList* list = &parameters;
    for (std::string_view id : parts) {
        const ParamNode* group = GroupWithMembers(*list, id);
        if (group == nullptr) return nullptr;
        list = &group->Members;
    }
    return list;
}

// With no '/', rfind gives npos and npos + 1 wraps to 0, so "B" names member "B", and "A/B" also
// names "B".
std::string_view MemberId(const SystemRow070& row) {
    const std::string_view path = row.Path;
    return path.substr(path.rfind('/') + 1);
}

void DecodeRow(ImageReader& in, std::size_t base, const SystemRow070& row, ParamList& members) {
    auto add = [&members](std::string_view id, std::string value) {
        members.push_back({std::string(id), std::move(value), {}});
    };
    const std::string_view id = MemberId(row);
    switch (row.Encoding) {
        case SystemEncoding070::Text:
            add(id, GetText070(in, base, row.Field));
            return;
        case SystemEncoding070::Integer:
        case SystemEncoding070::Flag:
            add(id, std::to_string(GetInteger070(in, base, row.Field)));
            return;
        case SystemEncoding070::OptionalInteger:
            // A zero field adds no member at all.
            if (const std::int64_t value = GetInteger070(in, base, row.Field); value != 0)
                add(id, std::to_string(value));
            return;
        case SystemEncoding070::QuarterHours:
            add(id, QuartersText070(GetInteger070(in, base, row.Field)));
            return;
        case SystemEncoding070::SyncInterval:
            // The field's bytes are not read: the member always takes the fixed text, just as
            // encoding always writes the fixed interval.
            add(id, system070::kSyncIntervalText);
            return;
        case SystemEncoding070::Moment: {
            const Moment070 m =
                BreakDownUtc070(static_cast<std::uint32_t>(GetInteger070(in, base, row.Field)));
            // The five parts go to the moment members by position, so MomentMembers070 must list
            // year, month, day, hour and minute in that order, which is also how MomentOf reads
            // them back.
            const int parts[] = {m.Year, m.Month, m.Day, m.Hour, m.Minute};
            std::size_t i = 0;
            for (const MomentMember070& member : MomentMembers070())
                add(member.Id, std::to_string(parts[i++]));
            return;
        }
    }
}

int MemberNumber(const ParamList& members, const MomentMember070& member) {
    // A member that is missing or is no number takes the member's default. A cast alone would wrap
    // 4294967297 to 1, a valid day, whereas the clamp below keeps it out of range.
    const std::int64_t value = IntegerFromText070(GetValue(members, member.Id), member.Default);
    // Out of int's range is never a calendar value; keep it out of range.
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::optional<std::uint32_t> MomentOf(const ParamList& members) {
    const auto all = MomentMembers070();
    return MomentSeconds070({MemberNumber(members, all[0]), MemberNumber(members, all[1]),
                             MemberNumber(members, all[2]), MemberNumber(members, all[3]),
                             MemberNumber(members, all[4])});
}

}  // namespace

SystemSection070 DecodeSystemSection070(ImageReader& in, std::size_t base) {
    SystemSection070 section;
    section.Name = GetText070(in, base, system070::Name);
    // Each row's member list is looked up afresh, because adding a new group can move the storage
    // of the earlier groups.
    for (const SystemRow070& row : SystemRows070())
        DecodeRow(in, base, row, MembersFor(section.Groups, row));
    return section;
}

std::optional<std::uint32_t> DeploymentMoment070(const ParamList& parameters) {
    for (const SystemRow070& row : SystemRows070()) {
        // Only the first Moment row counts, since the loop returns on it and gives 0 when its
        // group is missing or empty. A table with no Moment row also gives 0.
        if (row.Encoding != SystemEncoding070::Moment) continue;
        const ParamList* members = DocumentMembers(parameters, row);
        return members != nullptr ? MomentOf(*members) : std::optional<std::uint32_t>(0);
    }
    return 0;
}

std::int32_t EncodeSystemSection070(ImageWriter& out, std::size_t base, const std::string& name,
                                    const ParamList& parameters) {
    std::int32_t timeOffset = 0;
    PutText070(out, base, system070::Name, name);
    for (const SystemRow070& row : SystemRows070()) {
        const ParamList* members = DocumentMembers(parameters, row);
        if (members == nullptr) continue;
        // A Moment reads its five members itself, so no single value is looked up for it.
        const std::string value = row.Encoding == SystemEncoding070::Moment
                                      ? std::string()
                                      : GetValue(*members, MemberId(row));
        switch (row.Encoding) {
            case SystemEncoding070::Text:
                PutText070(out, base, row.Field, value);
                break;
            case SystemEncoding070::Integer:
            case SystemEncoding070::OptionalInteger:
                // An empty or non-numeric value is written as the row's default.
                PutInteger070(out, base, row.Field, IntegerFromText070(value, row.Default));
                break;
            case SystemEncoding070::Flag:
                // Any nonzero number is stored as 1, so "5" becomes 1.
                PutInteger070(out, base, row.Field, IntegerFromText070(value, 0) != 0 ? 1 : 0);
                break;
            case SystemEncoding070::QuarterHours: {
                // Clamping to 32 bits keeps the cast to the returned offset exact. The last
                // QuarterHours row written sets the result.
                const std::int64_t quarters = std::clamp<std::int64_t>(
                    QuartersFromText070(value), std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max());
                PutInteger070(out, base, row.Field, quarters);
                timeOffset = static_cast<std::int32_t>(quarters);
                break;
            }
            case SystemEncoding070::SyncInterval:
                PutInteger070(out, base, row.Field, system070::kSyncInterval);
                break;
            case SystemEncoding070::Moment:
                PutInteger070(out, base, row.Field, MomentOf(*members).value_or(0));
                break;
        }
    }
    return timeOffset;
}

}  // namespace zel
