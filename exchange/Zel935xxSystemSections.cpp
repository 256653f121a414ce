/*
 * Maps the image's fixed sections to parameter groups through static field tables, each field
 * giving a block, an offset inside it, a width and an encoding. Place turns a field into an
 * absolute image offset from the layout, ReadField and WriteField convert between bytes and text
 * by the field's code, and ReadGroup and WriteGroup apply them to every field of a group in table
 * order. DecodeSystemSections935xx builds the SYSCFG, HARDWARE, DEPLOYMENT and COMMSET nodes.
 * EncodeSystemSections935xx writes the header, deployment, hardware and communication blocks in
 * that order, and each step zeroes its own area before writing. ImageReader and ImageWriter keep
 * their own failure state, which the callers check with Ok after the reads or writes.
 */
#include "exchange/Zel935xxSystemSections.h"

#include <array>
#include <string_view>

#include "exchange/ImageFields.h"
#include "exchange/Zel935xxEncodings.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace zel {

namespace {

// Header offsets count from the start of the image; the other blocks count from the matching
// layout offset.
enum class Block { Header, Hardware, Commset, AccessPoint, Links };
// Selects the conversion. SignedByte differs from Byte only when read, since both are written
// through ByteFromText. Code16 and Code8 share TimeCodeText on reading but use separate parsers on
// writing.
enum class Code { Text, Byte, SignedByte, Code16, Code8, Quarters16, Halves8 };

// One field of a section. For the access point block `offset` is the text's index, since its
// width depends on the model.
struct Field {
    Block block;
    std::uint32_t offset;
    // Used only by Text fields and by the fills; numeric codes read one or two bytes by their
    // code. Ignored for AccessPoint, whose width Place computes.
    std::uint32_t width;
    Code code;
    // Member id inside the group. Ids repeat across COMMSET subgroups (USER, PSWRD, PORT), so
    // lookups are always scoped to one group's members.
    const char* id;
};

struct Group {
    const char* id;
    std::vector<Field> fields;  // in the order the parameters appear in the group
};

// Header fields start after the 20-byte name and end at byte 79, just before the record counts at
// 80 that the table sections fill.
const Group kSysCfg{"SYSCFG",
                    {{Block::Header, 20, 15, Code::Text, "SYSID"},
                     {Block::Header, 35, 35, Code::Text, "TYPE"},
                     {Block::Header, 75, 1, Code::SignedByte, "TZ"},
                     {Block::Header, 76, 2, Code::Code16, "NLR"},
                     {Block::Header, 78, 2, Code::Code16, "ALR"}}};

// Listed in parameter order, not byte order, so MODEM at 34 comes second. Bytes 18 to 33 (terminal
// settings) and 35 (option board) are written outside this table.
const Group kHardware{"HARDWARE",
                      {{Block::Hardware, 0, 1, Code::Byte, "OPMODE"},
                       {Block::Hardware, 34, 1, Code::Byte, "MODEM"},
                       {Block::Hardware, 1, 1, Code::Byte, "SDCARD"},
                       {Block::Hardware, 2, 1, Code::Byte, "DOUT1TYP"},
                       {Block::Hardware, 3, 1, Code::Byte, "DOUT1POL"},
                       {Block::Hardware, 4, 2, Code::Quarters16, "DOUT1DUR"},
                       {Block::Hardware, 6, 1, Code::Byte, "DOUT2TYP"},
                       {Block::Hardware, 7, 1, Code::Byte, "DOUT2POL"},
                       {Block::Hardware, 8, 2, Code::Quarters16, "DOUT2DUR"},
                       {Block::Hardware, 10, 1, Code::Code8, "PDSW0"},
                       {Block::Hardware, 11, 1, Code::Code8, "PDSW1"},
                       {Block::Hardware, 12, 1, Code::Code8, "PDSW2"},
                       {Block::Hardware, 13, 1, Code::Code8, "PDSW3"},
                       {Block::Hardware, 14, 1, Code::Code8, "PDSW4"},
                       {Block::Hardware, 15, 1, Code::Code8, "PDSW5"},
                       {Block::Hardware, 16, 1, Code::Code8, "PDSW6"},
                       {Block::Hardware, 17, 1, Code::Halves8, "DSTD"}}};

// Deployment bytes sit inside the header (70 to 74). Because Header offsets are absolute,
// EncodeDeployment935xx can clear them by f.offset directly.
const Group kDeployment{"DEPLOYMENT",
                        {{Block::Header, 70, 1, Code::Byte, "DEP_Y"},
                         {Block::Header, 71, 1, Code::Byte, "DEP_M"},
                         {Block::Header, 72, 1, Code::Byte, "DEP_D"},
                         {Block::Header, 73, 1, Code::Byte, "DEP_H"},
                         {Block::Header, 74, 1, Code::Byte, "DEP_MIN"}}};

// The groups of "COMMSET", in the order the reader appends them.
const std::vector<Group> kCommset{
    {"EMAIL",
     {{Block::Commset, 38, 1, Code::Byte, "AUT"},
      {Block::Commset, 39, 40, Code::Text, "SRVR"},
      {Block::Commset, 79, 18, Code::Text, "USER"},
      {Block::Commset, 97, 18, Code::Text, "PSWRD"},
      {Block::Commset, 115, 6, Code::Text, "PORT"},
      {Block::Commset, 121, 46, Code::Text, "NAME"},
      {Block::Commset, 167, 46, Code::Text, "FROM"},
      {Block::Commset, 213, 46, Code::Text, "TO"},
      {Block::Commset, 259, 30, Code::Text, "SUBJECT"},
      {Block::Commset, 289, 22, Code::Text, "DOMAIN"}}},
    {"BRIDGE",
     {{Block::Commset, 0, 16, Code::Text, "BIP"}, {Block::Commset, 16, 16, Code::Text, "BSN"}}},
    {"NAP",
     {{Block::AccessPoint, 0, 0, Code::Text, "ACCPNT"},
      {Block::AccessPoint, 1, 0, Code::Text, "USER"},
      {Block::AccessPoint, 2, 0, Code::Text, "PSWRD"},
      {Block::Links, 0, 16, Code::Text, "DNS1"},
      {Block::Links, 16, 16, Code::Text, "DNS2"}}},
    {"DIALOUT",
     {{Block::Links, 172, 16, Code::Text, "NBR"},
      {Block::Links, 188, 18, Code::Text, "USER"},
      {Block::Links, 206, 18, Code::Text, "PSWRD"}}},
    {"TCP",
     {{Block::Links, 80, 40, Code::Text, "SRVR"}, {Block::Links, 120, 6, Code::Text, "PORT"}}},
    {"UDP",
     {{Block::Links, 126, 40, Code::Text, "SRVR"}, {Block::Links, 166, 6, Code::Text, "PORT"}}},
    {"DIALIN",
     {{Block::Links, 224, 1, Code::Byte, "AUT"},
      {Block::Links, 225, 10, Code::Text, "USER"},
      {Block::Links, 235, 10, Code::Text, "PSWRD"}}},
    {"ALARM",
     {{Block::Links, 32, 16, Code::Text, "SWITCHNBR"},
      {Block::Links, 48, 16, Code::Text, "ALARMNBR1"},
      {Block::Links, 64, 16, Code::Text, "ALARMNBR2"}}},
};

// The name fills header bytes 0 to 19, just before SYSID at 20.
constexpr std::size_t kNameWidth = 20;
// Relative to HardwareOffset. It is not in kHardware, so writing the group leaves this byte alone.
constexpr std::size_t kOptionBoardOffset = 35;
// Each terminal has two bytes here, mode then baud rate. The eight base terminals therefore cover
// hardware bytes 18 to 33.
constexpr std::size_t kTerminalSettingsOffset = 18;
constexpr int kBaseTerminals = 8;
constexpr int kExtensionTerminals = 4;

struct Placed {
    std::size_t offset;
    std::size_t width;
};

// Gives an absolute offset and width. The access point block is split into three equal texts: with
// AccessPointSize 96 each is 32 wide, and USER (index 1) sits at AccessPointOffset + 32. Integer
// division leaves any remainder bytes unused.
Placed Place(const Field& f, const TZel935xxImageLayout& layout) {
    switch (f.block) {
        case Block::Header:
            return {f.offset, f.width};
        case Block::Hardware:
            return {layout.HardwareOffset + f.offset, f.width};
        case Block::Commset:
            return {layout.CommsetOffset + f.offset, f.width};
        case Block::Links:
            return {layout.LinksOffset + f.offset, f.width};
        case Block::AccessPoint: {
            std::size_t width = layout.AccessPointSize() / 3;
            return {layout.AccessPointOffset + f.offset * width, width};
        }
    }
    // Reached only for a Block value outside the enumerators.
    return {0, 0};
}

// Numeric codes read in the reader's byte order, which DecodeSystemSections935xx sets from
// layout.BigEndian. Code8 and Halves8 read one byte; Code16 and Quarters16 read two.
std::string ReadField(ImageReader& r, const Field& f, const TZel935xxImageLayout& layout) {
    const Placed at = Place(f, layout);
    switch (f.code) {
        case Code::Text:
            return r.Text(at.offset, at.width);
        case Code::Byte:
            return ByteText(r.U8(at.offset));
        case Code::SignedByte:
            return SignedByteText(r.U8(at.offset));
        case Code::Code16:
            return TimeCodeText(r.U16(at.offset));
        case Code::Code8:
            return TimeCodeText(r.U8(at.offset));
        case Code::Quarters16:
            return QuartersText(r.U16(at.offset));
        case Code::Halves8:
            return HalvesText(r.U8(at.offset));
    }
    return {};
}

// Mirrors ReadField. Each numeric value is parsed from text and stored at the field's size: U8 for
// Byte, SignedByte, Code8 and Halves8, U16 for Code16 and Quarters16.
void WriteField(ImageWriter& w, const Field& f, const TZel935xxImageLayout& layout,
                const std::string& value) {
    const Placed at = Place(f, layout);
    switch (f.code) {
        case Code::Text:
            w.Text(at.offset, at.width, value);
            return;
        case Code::Byte:
        case Code::SignedByte:
            w.U8(at.offset, ByteFromText(value));
            return;
        case Code::Code16:
            w.U16(at.offset, TimeCode16FromText(value));
            return;
        case Code::Code8:
            w.U8(at.offset, TimeCode8FromText(value));
            return;
        case Code::Quarters16:
            w.U16(at.offset, QuartersFromText(value));
            return;
        case Code::Halves8:
            w.U8(at.offset, HalvesFromText(value));
            return;
    }
}

// Every field becomes a member with its id and decoded text, in table order, whatever the bytes
// hold.
ParamNode ReadGroup(ImageReader& r, const Group& g, const TZel935xxImageLayout& layout) {
    ParamNode node{g.id, {}, {}};
    for (const Field& f : g.fields) node.Members.push_back({f.id, ReadField(r, f, layout), {}});
    return node;
}

// Every field of the table is written, each looked up by its id in `members`, including ids the
// members do not contain.
void WriteGroup(ImageWriter& w, const Group& g, const TZel935xxImageLayout& layout,
                const ParamList& members) {
    for (const Field& f : g.fields) WriteField(w, f, layout, GetValue(members, f.id));
}

// The end of the links block. Decode and encode both refuse an image shorter than this.
std::size_t FixedSectionsEnd(const TZel935xxImageLayout& layout) {
    return std::size_t{layout.LinksOffset} + kLinksBlockSize935xx;
}

// First item of an id list, trimmed.
std::string FirstListItem(std::string_view list) { return Trim(list.substr(0, list.find(','))); }

// For terminals 0 to 7, plus 8 to 11 when the layout has the extension, finds the COMPORT
// catalogue terminal whose trimmed Id equals the decimal number and writes its mode and baud
// bytes. Terminals absent from the catalogue keep the zeros from EncodeHardware935xx.
void PrefillTerminals(ImageWriter& w, const TZel935xxImageLayout& layout,
                      const TerminalCatalogue935xx& catalogue) {
    // Without a COMPORT terminal type every settings byte stays zero.
    if (!catalogue.HasComPort) return;
    const int terminals = kBaseTerminals + (layout.HasTerminalExtension ? kExtensionTerminals : 0);
    for (int t = 0; t < terminals; ++t) {
        const std::string id = std::to_string(t);
        const CatalogueTerminal935xx* found = nullptr;
        for (const auto& terminal : catalogue.ComPortTerminals)
            if (SameId(Trim(terminal.Id), id)) {
                found = &terminal;
                break;
            }
        if (!found) continue;
        const auto offset = TerminalSettingsOffset935xx(layout, t);
        if (!offset) continue;
        // Mode defaults to 1 when the first Modes item does not read as a number. The baud default
        // is 7 for base terminals and the terminal's own number for extension ones (terminal 9
        // gets 9).
        const int mode = ReadInt(FirstListItem(found->Modes), 1);
        const int baud = ReadInt(Trim(found->BaudRate), t < kBaseTerminals ? 7 : t);
        // Only the low byte is stored: a mode of 300 becomes 44.
        w.U8(*offset, static_cast<std::uint8_t>(mode & 0xFF));
        w.U8(*offset + 1, static_cast<std::uint8_t>(baud & 0xFF));
    }
}

}  // namespace

// Base terminal t sits at HardwareOffset + 18 + 2t (t = 3 gives +24). Extension terminal t sits at
// TerminalExtensionOffset + 2(t - 8) (t = 10 gives +4). A negative number, one past 11, or 8 to 11
// without the extension gives no value.
std::optional<std::size_t> TerminalSettingsOffset935xx(const TZel935xxImageLayout& layout,
                                                       int terminal) {
    if (terminal >= 0 && terminal < kBaseTerminals)
        return std::size_t{layout.HardwareOffset} + kTerminalSettingsOffset + 2 * terminal;
    if (layout.HasTerminalExtension && terminal >= kBaseTerminals &&
        terminal < kBaseTerminals + kExtensionTerminals)
        return std::size_t{layout.TerminalExtensionOffset} + 2 * (terminal - kBaseTerminals);
    return std::nullopt;
}

// Builds into a local and assigns `out` only on success, so on failure `out` keeps its previous
// contents. Out-of-range reads are detected once, via r.Ok after all groups.
bool DecodeSystemSections935xx(std::span<const std::uint8_t> image,
                               const TZel935xxImageLayout& layout, SystemSectionsRead935xx& out) {
    if (image.size() < FixedSectionsEnd(layout)) return false;
    ImageReader r(image, ImageByteOrder(layout.BigEndian));
    SystemSectionsRead935xx read;
    read.Name = r.Text(0, kNameWidth);
    // The option board is read separately as a decimal text. It is not a member of the HARDWARE
    // group.
    read.OptionBoardId = ByteText(r.U8(std::size_t{layout.HardwareOffset} + kOptionBoardOffset));
    ParamNode commset{"COMMSET", {}, {}};
    // COMMSET is one node whose members are the subgroups, in kCommset order.
    for (const Group& g : kCommset) commset.Members.push_back(ReadGroup(r, g, layout));
    read.Groups = {ReadGroup(r, kSysCfg, layout), ReadGroup(r, kHardware, layout),
                   ReadGroup(r, kDeployment, layout), std::move(commset)};
    if (!r.Ok()) return false;
    out = std::move(read);
    return true;
}

namespace {

// A null Parameters pointer acts as an empty list. Every group lookup then fails, and only the
// zero fills, the name and the option board are written.
const ParamList& ParametersOf(const SystemSectionsWrite935xx& in) {
    static const ParamList kNone;
    return in.Parameters ? *in.Parameters : kNone;
}

// Zeroes the whole header, record counts included, then writes the name and SYSCFG. timeOffset is
// reset first, so it stays 0 when SYSCFG is absent or a write fails. It is set only after SYSCFG
// is written successfully.
bool EncodeHeader935xx(std::span<std::uint8_t> image, const TZel935xxImageLayout& layout,
                       const SystemSectionsWrite935xx& in, int& timeOffset) {
    timeOffset = 0;
    ImageWriter w(image, ImageByteOrder(layout.BigEndian));
    // Counts are filled later by the table sections.
    w.Fill(0, kHeaderSize935xx, 0);
    w.Text(0, kNameWidth, in.Name);
    if (const ParamNode* sys = GroupWithMembers(ParametersOf(in), kSysCfg.id)) {
        WriteGroup(w, kSysCfg, layout, sys->Members);
        if (w.Ok()) timeOffset = TimeZoneFromText(GetValue(sys->Members, "TZ")).TimeOffset;
    }
    return w.Ok();
}

bool EncodeDeployment935xx(std::span<std::uint8_t> image, const TZel935xxImageLayout& layout,
                           const SystemSectionsWrite935xx& in) {
    ImageWriter w(image, ImageByteOrder(layout.BigEndian));
    // Clears only the five deployment bytes, leaving the SYSCFG fields the header step wrote. This
    // is why the deployment step must run after the header step.
    for (const Field& f : kDeployment.fields) w.Fill(f.offset, f.width, 0);
    if (const ParamNode* dep = GroupWithMembers(ParametersOf(in), kDeployment.id))
        WriteGroup(w, kDeployment, layout, dep->Members);
    return w.Ok();
}

bool EncodeHardware935xx(std::span<std::uint8_t> image, const TZel935xxImageLayout& layout,
                         const SystemSectionsWrite935xx& in) {
    ImageWriter w(image, ImageByteOrder(layout.BigEndian));
    // Both areas are zeroed before writing, so the unused base and extension terminal bytes end up
    // 0.
    w.Fill(layout.HardwareOffset, kHardwareBlockSize935xx, 0);
    w.Fill(layout.TerminalExtensionOffset, kTerminalExtensionSize935xx, 0);
    // Written before the group. No kHardware field uses byte 35, so it survives the group write.
    w.U8(layout.HardwareOffset + kOptionBoardOffset, ByteFromText(in.OptionBoardId));
    if (const ParamNode* hw = GroupWithMembers(ParametersOf(in), kHardware.id))
        WriteGroup(w, kHardware, layout, hw->Members);
    // The hardware bytes are already written when this fails. The image then holds a partial
    // encode, and the caller's steps stop here.
    if (!in.Terminals.HasTerminalTypes) return false;
    // Runs after the group write. The terminal bytes 18 to 33 belong to no kHardware field, so the
    // two writes never overlap.
    PrefillTerminals(w, layout, in.Terminals);
    return w.Ok();
}

// Zeroes the commset, access point and links blocks. Each kCommset subgroup is written only when
// COMMSET has a member of that id, so missing subgroups stay zero.
bool EncodeCommset935xx(std::span<std::uint8_t> image, const TZel935xxImageLayout& layout,
                        const SystemSectionsWrite935xx& in) {
    ImageWriter w(image, ImageByteOrder(layout.BigEndian));
    w.Fill(layout.CommsetOffset, kCommsetBlockSize935xx, 0);
    w.Fill(layout.AccessPointOffset, layout.AccessPointSize(), 0);
    w.Fill(layout.LinksOffset, kLinksBlockSize935xx, 0);
    if (const ParamNode* commset = GroupWithMembers(ParametersOf(in), "COMMSET"))
        for (const Group& g : kCommset)
            if (const ParamNode* sub = FindGroup(commset->Members, g.id))
                WriteGroup(w, g, layout, sub->Members);
    return w.Ok();
}

}  // namespace

// ErrorKey is preset so every early return carries it; it is cleared only on success. The || chain
// runs the steps in order and stops at the first false. `done` is called only for a step that
// succeeded, so a failure in HARDWARE reports SYSCFG and DEPLOYMENT only.
SystemSectionsResult935xx EncodeSystemSections935xx(std::span<std::uint8_t> image,
                                                    const TZel935xxImageLayout& layout,
                                                    const SystemSectionsWrite935xx& in,
                                                    const SectionDone935xx& done) {
    SystemSectionsResult935xx result;
    result.ErrorKey = "SYS_CONFIG_UPDATE_FAILED";
    if (image.size() < FixedSectionsEnd(layout)) return result;
    auto step = [&done](bool ok, std::string_view id) {
        if (ok && done) done(id);
        return ok;
    };
    if (!step(EncodeHeader935xx(image, layout, in, result.TimeOffset), kSysCfg.id) ||
        !step(EncodeDeployment935xx(image, layout, in), kDeployment.id) ||
        !step(EncodeHardware935xx(image, layout, in), kHardware.id) ||
        !step(EncodeCommset935xx(image, layout, in), "COMMSET"))
        return result;
    result.Ok = true;
    result.ErrorKey.clear();
    return result;
}

}  // namespace zel
