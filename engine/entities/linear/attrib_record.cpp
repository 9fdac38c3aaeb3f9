// One attribute of a block reference: its record in the drawing file and the queries that depend on its
// attribute definition.
//
// Record from version 154 on: tag, value (strings), displacement x, y and a reserved double (0). Older files
// hold a whole attribute-definition record per attribute, of which only the tag and the default value are
// kept.
#include "entities/linear/attrib_record.h"

#include "database/entity.h"
#include "database/record_io.h"
#include "database/selection.h"
#include "foundation/vz_stream.h"

namespace {

// Upper case of the letters the engine's case folding knows (ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic capitals); other characters stay.
char16_t ToUpperChar(char16_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    if (c < 0x100) {
        if (c == 0xFF)
            return 0x178;
        return (c >= 0xE0 && c <= 0xFE && c != 0xF7) ? static_cast<char16_t>(c - 32) : c;
    }
    if (c < 0x180) {
        if (c == 0x131)
            return u'I';
        if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
            return (c & 1) == 1 ? static_cast<char16_t>(c - 1) : c;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c & 1) == 0 ? static_cast<char16_t>(c - 1) : c;
        return c;
    }
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2)
        return static_cast<char16_t>(c - 32);
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<char16_t>(c - 32);
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 80);
    return c;
}

// Reads and drops `n` doubles.
void SkipDoubles(VzStream& s, int n) {
    for (int i = 0; i < n; ++i)
        StreamReadDouble(s);
}

}  // namespace

std::u16string NormalizeAttribTag(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        c = c == u' ' ? u'_' : ToUpperChar(c);
    return out;
}

VzAttrib::VzAttrib(std::u16string_view tagText, std::u16string_view valueText)
    : CQyObject(0, 0, kHandleTag), tag(NormalizeAttribTag(tagText)), value(valueText) {}

VzAttrib::~VzAttrib() = default;

bool VzAttrib::Save(VzStream& s) const {
    StreamWriteString(s, tag);
    StreamWriteString(s, value);
    PutValue<double>(s, displacement.x);
    PutValue<double>(s, displacement.y);
    PutValue<double>(s, 0.0);  // reserved
    return !s.error;
}

bool VzAttrib::Load(VzStream& s) {
    const int32_t v = RecordVersion(s);
    std::u16string text;
    if (v >= kOwnRecordVersion) {
        if (!StreamReadString(s, text, kMaxText))
            return false;
        SetTag(text);
        // Values as long as an attribute takes (the tag keeps the shorter limit).
        if (!StreamReadString(s, text, kMaxValue))
            return false;
        value = std::move(text);
        const double dx = StreamReadDouble(s);
        const double dy = StreamReadDouble(s);
        StreamReadDouble(s);  // reserved
        if (s.error)
            return false;
        displacement = CGePoint{dx, dy};
        return true;
    }

    // An attribute-definition record read into a scratch entity that is dropped afterwards: only its tag
    // and default value become the attribute's.
    {
        VzDbEntity scratch(nullptr, 0, kEntTypeAttdef);
        if (!scratch.LoadBase(s))
            return false;
    }
    GetValue<uint16_t>(s);  // flags word
    uint64_t styleId = 0;
    ReadObjectId(styleId, s);
    if (v <= 40)
        SkipDoubles(s, 3);
    SkipDoubles(s, 2);  // position
    if (v < 54)
        SkipDoubles(s, 1);
    SkipDoubles(s, 4);  // height, width factor, rotation, oblique
    const uint8_t align = GetValue<uint8_t>(s);
    if (align == kAlignFit || align == kAlignAligned)
        SkipDoubles(s, 2);  // alignment point
    GetValue<uint8_t>(s);  // flags byte
    std::u16string tagText, prompt, defaultValue;
    if (!StreamReadString(s, tagText, kMaxText) || !StreamReadString(s, prompt, kMaxText) ||
        !StreamReadString(s, defaultValue, kMaxText))
        return false;
    if (s.error)
        return false;
    SetTag(tagText);
    value = std::move(defaultValue);
    return true;
}

bool VzAttrib::GetGrip(VzGrip& out) const {
    const VzAttdefLink* def = definition.Get();
    if (!def)
        return false;
    const CGePoint base = def->AttdefPosition();
    const CGePoint p{base.x + displacement.x, base.y + displacement.y};
    out.point = p;
    out.basePoint = p;
    out.kind = 0;
    out.angle = 0.0;
    return true;
}

bool VzAttrib::IsPositionLocked() const {
    const VzAttdefLink* def = definition.Get();
    return def && (def->AttdefFlags() & VzAttdefLink::kPositionLocked) != 0;
}
