/*
 * Keeps the settings of a dimension style, builds its arrow outlines, and moves the style between
 * file records, the property exchange and other drawings. Everything works on one settings block
 * plus a reference to a text style, which is set through SetTextStyle so that it is replaced in
 * one way. Save and Load are mirror images and must change together, with an extra reader for the
 * older layout. GetProp and PutProp share id-to-field lookups and pass values through the engine's
 * single exchange object. The table class at the end creates, renames and imports styles, and
 * gives a new style in a drawing that drawing's first text style.
 */
#include "database/dim_style.h"

#include <algorithm>

#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "database/text_style.h"
#include "foundation/ansi_text.h"
#include "foundation/object_id.h"
#include "foundation/text_case.h"
#include "foundation/vz_stream.h"
#include "foundation/utf_convert.h"

namespace {

// Files before this version hold the older layout of the settings.
constexpr int32_t kCurrentLayoutVersion = 60;
// The 64-bit integer value kind of the property exchange.
constexpr int32_t kPropKindInt64 = 3;

// The position in this array is the arrow code: "_DOT" at index 3 is code 3. ArrowCodeFromName and
// ArrowName both rely on that, and files store the number, so reordering entries would change the
// arrows of existing drawings. Both functions also repeat the count 20.
constexpr std::u16string_view kArrowNames[20] = {
    u"",           u"_CLOSEDBLANK", u"_CLOSED",    u"_DOT",      u"_ARCHTICK",  u"_OBLIQUE",     u"_OPEN",
    u"_ORIGIN",    u"_ORIGIN2",     u"_OPEN90",    u"_OPEN30",   u"_DOTSMALL",  u"_DOTBLANK",    u"_SMALL",
    u"_BOXBLANK",  u"_BOXFILLED",   u"_DATUMBLANK", u"_DATUMFILLED", u"_INTEGRAL", u"_NONE",
};

// The rings of the dot and origin arrows: 17 points clockwise from (r, 0) in steps of 22.5 degrees, with
// the five-digit constants the arrows have always been drawn with.
struct RingConstants {
    // For radius r, h is about r times cos 45 degrees, while g and l are about r times the cosine
    // and sine of 22.5 degrees. Signs and swaps of these four numbers give every point of the
    // ring.
    double r, l, h, g;
};
constexpr RingConstants kRing50{0.5, 0.19135, 0.35355, 0.46195};
// Each smaller ring is the 0.5 ring scaled: by 0.6 here (0.19135 becomes 0.11481) and by one half
// below.
constexpr RingConstants kRing30{0.3, 0.11481, 0.21213, 0.27717};
constexpr RingConstants kRing25{0.25, 0.095675, 0.176775, 0.230975};

// Writes 17 points from `out` on without a room check, so the caller must provide the space. The
// last point repeats the first, which closes the ring; the returned count lets a second ring be
// placed behind it.
int AppendRing(CGePoint* out, const RingConstants& c) {
    const double r = c.r, l = c.l, h = c.h, g = c.g;
    const CGePoint ring[17] = {{r, 0},  {g, -l},  {h, -h}, {l, -g}, {0, -r}, {-l, -g}, {-h, -h}, {-g, -l}, {-r, 0},
                               {-g, l}, {-h, h},  {-l, g}, {0, r},  {l, g},  {h, h},   {g, l},   {r, 0}};
    std::copy(std::begin(ring), std::end(ring), out);
    return 17;
}

// N is deduced from the array, so a point added to an outline table is counted without further
// edits.
template <size_t N>
int CopyPoints(CGePoint* out, const CGePoint (&points)[N]) {
    std::copy(std::begin(points), std::end(points), out);
    return static_cast<int>(N);
}

// The unit outline of an arrow kind (tip at the origin, body along +x, in units of the arrow size) and
// whether it is filled. Kind 19 ("_NONE") has no outline: count 0.
int ArrowOutline(int64_t code, CGePoint* out, bool& filled) {
    // With size 1 the triangle is 1 long and 2 * 0.1667, about a third, wide. Closed outlines
    // repeat their first point at the end; the oblique, open and integral ones do not.
    static constexpr CGePoint kTriangle[] = {{0, 0}, {1, 0.1667}, {1, -0.1667}, {0, 0}};
    static constexpr CGePoint kArchTick[] = {
        {0.447, 0.553}, {0.553, 0.447}, {-0.447, -0.553}, {-0.553, -0.447}, {0.447, 0.553}};
    static constexpr CGePoint kOblique[] = {{0.5, 0.5}, {-0.5, -0.5}};
    static constexpr CGePoint kOpen[] = {{1, 0.1667}, {0, 0}, {1, -0.1667}};
    static constexpr CGePoint kOpen90[] = {{0.5, 0.5}, {0, 0}, {0.5, -0.5}};
    // 0.268 is about tan 15 degrees, so the two legs enclose 30 degrees; in the table above, legs
    // at plus and minus 45 degrees enclose 90.
    static constexpr CGePoint kOpen30[] = {{1, 0.268}, {0, 0}, {1, -0.268}};
    static constexpr CGePoint kBox[] = {{-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}, {-0.5, -0.5}, {-0.5, 0.5}};
    static constexpr CGePoint kDatum[] = {{0, 0.576}, {1, 0}, {0, -0.576}, {0, 0.576}};
    static constexpr CGePoint kIntegral[] = {{-0.35, -0.353}, {-0.227, -0.307}, {-0.124, -0.23},
                                             {-0.041, -0.117}, {0, 0},           {0.041, 0.117},
                                             {0.124, 0.23},    {0.227, 0.307},   {0.35, 0.353}};
    // Set before the switch, so only the filled kinds need to touch it.
    filled = false;
    switch (code) {
    case kVzArrowClosedBlank:
    case kVzArrowClosed:
        return CopyPoints(out, kTriangle);
    case kVzArrowDot:
        filled = true;
        return AppendRing(out, kRing50);
    case kVzArrowArchTick:
        filled = true;
        return CopyPoints(out, kArchTick);
    case kVzArrowOblique:
        return CopyPoints(out, kOblique);
    case kVzArrowOpen:
        return CopyPoints(out, kOpen);
    case kVzArrowOrigin:
    case kVzArrowDotBlank:
        return AppendRing(out, kRing50);
    // Two rings share the buffer with no separator: indexes 0 to 16 hold the outer one and 17 to
    // 33 the inner one. At 34 points this is the longest outline, and the buffer must hold at
    // least that many.
    case kVzArrowOrigin2: {
        const int n = AppendRing(out, kRing50);
        return n + AppendRing(out + n, kRing25);
    }
    case kVzArrowOpen90:
        return CopyPoints(out, kOpen90);
    case kVzArrowOpen30:
        return CopyPoints(out, kOpen30);
    case kVzArrowDotSmall:
        filled = true;
        return AppendRing(out, kRing30);
    case kVzArrowDotSmallBlank:
        return AppendRing(out, kRing30);
    case kVzArrowBox:
        return CopyPoints(out, kBox);
    case kVzArrowBoxFilled:
        filled = true;
        return CopyPoints(out, kBox);
    case kVzArrowDatum:
        return CopyPoints(out, kDatum);
    case kVzArrowDatumFilled:
        filled = true;
        return CopyPoints(out, kDatum);
    case kVzArrowIntegral:
        return CopyPoints(out, kIntegral);
    case kVzArrowNone:
        return 0;
    default:  // closed filled, and every unknown code
        filled = true;
        return CopyPoints(out, kTriangle);
    }
}

// Gives the address of the field inside `s`, so reading and writing a property use the same
// mapping and cannot drift apart. Null means the id is not an integer setting, and the caller goes
// on to the next group. A new integer setting needs a case here to be reachable as a property.
int32_t* IntField(VzDimStyleSettings& s, int32_t id) {
    switch (id) {
    case VZ_PROP_DIMSTYLE_AUPREC: return &s.angularPrecision;
    case VZ_PROP_DIMSTYLE_AUFMT: return &s.angularFormat;
    case VZ_PROP_DIMSTYLE_AUFLAGS: return &s.angularFlags;
    case VZ_PROP_DIMSTYLE_VAL1: return &s.value1;
    case VZ_PROP_DIMSTYLE_VAL2: return &s.value2;
    case VZ_PROP_DIMSTYLE_VAL3: return &s.value3;
    case VZ_PROP_DIMSTYLE_LUPREC: return &s.linearPrecision;
    case VZ_PROP_DIMSTYLE_LUDEC: return &s.decimalSeparator;
    case VZ_PROP_DIMSTYLE_VAL4: return &s.value4;
    case VZ_PROP_DIMSTYLE_VAL5: return &s.value5;
    case VZ_PROP_DIMSTYLE_TVERT: return &s.textVertical;
    case VZ_PROP_DIMSTYLE_THORIZ: return &s.textHorizontal;
    case VZ_PROP_DIMSTYLE_LUFMT: return &s.linearFormat;
    case VZ_PROP_DIMSTYLE_LUFLAGS: return &s.linearFlags;
    default: return nullptr;
    }
}

// The same lookup for the settings held as doubles; an id must appear in just one of the three
// lookups, since the callers take the first that answers.
double* DoubleField(VzDimStyleSettings& s, int32_t id) {
    switch (id) {
    case VZ_PROP_DIMSTYLE_ARRSIZE: return &s.arrowSize;
    case VZ_PROP_DIMSTYLE_CMARK: return &s.centerMark;
    case VZ_PROP_DIMSTYLE_EXTEXT: return &s.extensionBeyond;
    case VZ_PROP_DIMSTYLE_EXTOFF: return &s.extensionOffset;
    case VZ_PROP_DIMSTYLE_TOFF: return &s.textGap;
    case VZ_PROP_DIMSTYLE_MSCALE: return &s.measureScale;
    case VZ_PROP_DIMSTYLE_ROUND: return &s.roundingStep;
    case VZ_PROP_DIMSTYLE_SCALE: return &s.overallScale;
    case VZ_PROP_DIMSTYLE_TH: return &s.textHeight;
    default: return nullptr;
    }
}

// Arrow codes have their own lookup because they are 64 bits wide and can also be exchanged by
// name.
int64_t* ArrowField(VzDimStyleSettings& s, int32_t id) {
    switch (id) {
    case VZ_PROP_DIMSTYLE_ARROW1: return &s.arrow1;
    case VZ_PROP_DIMSTYLE_ARROW2: return &s.arrow2;
    case VZ_PROP_DIMSTYLE_ARRLEADER: return &s.leaderArrow;
    default: return nullptr;
    }
}

// The stored value is signed and is widened with its sign: a 16-bit 0xFFFF becomes -1, not 65535.
// ReadInt8 does the same for one byte.
int32_t ReadInt16(VzStream& s) { return GetValue<int16_t>(s); }
int32_t ReadInt8(VzStream& s) { return GetValue<int8_t>(s); }

}  // namespace

// ---- record ------------------------------------------------------------------------------------------

VzDbDimStyle::VzDbDimStyle(VzDrawing* drawing) : VzDbTableRecord(drawing, kVzRecDimStyle) {}

VzDbDimStyle::~VzDbDimStyle() { AssignRecordRef(textStyle, static_cast<VzDbTextStyle*>(nullptr)); }

// Accepts every name; the work is the side effect. "Standard" in any case marks the record as
// default, after which PutProp and Rename refuse to change its name. The flag is not cleared here
// for other names.
bool VzDbDimStyle::CheckName(std::u16string_view newName) {
    if (EqualsNoCase(newName, u"Standard"))
        flags |= kVzRecFlagDefault;
    return true;
}

void VzDbDimStyle::SetTextStyle(VzDbTextStyle* value) { AssignRecordRef(textStyle, value); }

// Text after a terminator is dropped, and a longer text is cut to kMaxTemplate silently, with no
// failure reported.
void VzDbDimStyle::SetTextTemplate(std::u16string_view text) {
    text = UpToTerminator(text);
    text = text.substr(0, VzDimStyleSettings::kMaxTemplate);
    settings.textTemplate.assign(text);
}

// Name and flags stay as they are; only the settings and the text style go back to their defaults.
void VzDbDimStyle::Reset() {
    settings = VzDimStyleSettings{};
    SetTextStyle(nullptr);
}

// Compares identity, not names. A style without a drawing is never current.
bool VzDbDimStyle::IsCurrent() const {
    const VzDrawing* d = GetDrawing();
    return d && d->DimStyles().GetCurrent() == this;
}

// Example: "L=<>mm" gives prefix "L=" and suffix "mm" and returns 2, the suffix length. A '<' that
// is not closed drops the rest of the text, and a template without '<' is all prefix.
size_t VzDbDimStyle::SplitTemplate(std::u16string& prefix, std::u16string& suffix) const {
    prefix.clear();
    suffix.clear();
    // Before the first '<' everything is prefix; from there '<' opens a value mark whose characters are
    // dropped and '>' closes it, and what stands after a closed mark is suffix.
    enum class Part { Prefix, Inside, After } part = Part::Prefix;
    for (char16_t c : settings.textTemplate) {
        // Tested first in every state, so a later '<' opens another mark: "R<x>a<y>b" gives prefix
        // "R" and suffix "ab". A '>' before any '<' is ordinary prefix text, as in "5>3".
        if (c == u'<')
            part = Part::Inside;
        else if (c == u'>' && part != Part::Prefix)
            part = Part::After;
        else if (part == Part::Prefix)
            prefix += c;
        else if (part == Part::After)
            suffix += c;
    }
    return suffix.size();
}

// Copies settings and text style but not the name, so the target keeps its identity in its table.
void VzDbDimStyle::CopyFrom(const VzDbDimStyle& other) {
    if (&other == this)
        return;
    settings = other.settings;
    // A style may refer only to text styles of its own drawing. Within one drawing the pointer is
    // shared; across drawings the text style is looked up or copied into this one. If this record
    // has no drawing but the other has, the reference ends up null.
    VzDbTextStyle* mapped = nullptr;
    if (VzDbTextStyle* source = other.GetTextStyle()) {
        VzDrawing* d = GetDrawing();
        if (other.GetDrawing() == d)
            mapped = source;
        else if (d)
            mapped = d->TextStyles().FindOrCopy(source);
    }
    SetTextStyle(mapped);
}

// ---- arrows ------------------------------------------------------------------------------------------

bool VzDbDimStyle::ArrowCode(int which, int64_t& code) const {
    switch (which) {
    case 0: code = settings.arrow1; return true;
    case 1: code = settings.arrow2; return true;
    case 2: code = settings.leaderArrow; return true;
    default: return false;
    }
}

// False with a count of 0 means there is nothing to draw, either because `which` is not 0..2 or
// because the arrow is "_NONE".
bool VzDbDimStyle::MakeArrow(int which, const CGePoint& base, double angle, ArrowPoints& out, int& count,
                             bool& filled) const {
    count = 0;
    filled = false;
    int64_t code = 0;
    if (!ArrowCode(which, code))
        return false;
    // The unit outline goes straight into `out` and is then transformed in place, so no second
    // buffer is needed.
    const int n = ArrowOutline(code, out.data(), filled);
    if (n == 0)
        return false;
    const double size = settings.arrowSize * settings.overallScale;
    for (int i = 0; i < n; ++i) {
        CGePoint& p = out[static_cast<size_t>(i)];
        // Scaled and moved first, then turned about `base`, so the tip stays on the base point.
        // With arrow size 2.5 and overall scale 2 the factor is 5: for base (10, 0) the unit point
        // (1, 0.1667) becomes (15, 0.8335) before the rotation.
        p = CGePoint{base.x + size * p.x, base.y + size * p.y};
        p.RotateAbout(base, angle);
    }
    count = n;
    return true;
}

// Both results are multiples of the same scaled size that MakeArrow uses, so they follow the drawn
// arrow. With size 2.5 and scale 1, a filled triangle gives 2.5 for both, a dot 1.25 for both, and
// an oblique stroke inset 0 and length about 0.833. A new arrow kind needs a case here as well as
// in ArrowOutline.
void VzDbDimStyle::ArrowInsets(int which, double& inset, double& length) const {
    inset = 0.0;
    length = 0.0;
    int64_t code = 0;
    if (!ArrowCode(which, code))
        return;
    const double s = settings.arrowSize * settings.overallScale;
    switch (code) {
    case kVzArrowClosedFilled:
    case kVzArrowClosedBlank:
    case kVzArrowDatum:
    case kVzArrowDatumFilled:
        inset = s, length = s;
        break;
    case kVzArrowClosed:
    case kVzArrowOpen90:
    case kVzArrowOpen30:
        length = s;
        break;
    case kVzArrowArchTick:
    case kVzArrowOblique:
    case kVzArrowDotSmall:
    case kVzArrowIntegral:
        length = s / 3.0;
        break;
    case kVzArrowOpen:
    case kVzArrowOrigin:
        length = s / 2.0;
        break;
    case kVzArrowDotSmallBlank:
        length = s / 4.0;
        break;
    case kVzArrowDot:
    case kVzArrowOrigin2:
    case kVzArrowDotBlank:
    case kVzArrowBox:
    case kVzArrowBoxFilled:
        inset = s / 2.0, length = s / 2.0;
        break;
    default:  // "_NONE" and unknown codes
        break;
    }
}

// The whole name must match, including the leading underscore, but case does not matter: "_dot"
// gives 3. On failure `code` keeps its value.
bool VzDbDimStyle::ArrowCodeFromName(std::u16string_view name, int64_t& code) {
    name = UpToTerminator(name);
    for (int64_t i = 0; i < 20; ++i) {
        if (EqualsNoCase(name, kArrowNames[i])) {
            code = i;
            return true;
        }
    }
    return false;
}

// Codes outside 0..19 give an empty view. The views point to literals, so they stay valid for the
// whole run.
std::u16string_view VzDbDimStyle::ArrowName(int64_t code) {
    return code >= 0 && code < 20 ? kArrowNames[code] : std::u16string_view();
}

// ---- file record -------------------------------------------------------------------------------------

bool VzDbDimStyle::Save(VzStream& s) const {
    if (!SaveCommon(s))
        return false;
    const VzDimStyleSettings& v = settings;
    PutValue<int16_t>(s, static_cast<int16_t>(v.angularPrecision));
    PutValue<double>(s, v.arrowSize);
    PutValue<int16_t>(s, static_cast<int16_t>(v.angularFormat));
    PutValue<int16_t>(s, static_cast<int16_t>(v.angularFlags));
    PutValue<double>(s, v.centerMark);
    PutValue<int16_t>(s, static_cast<int16_t>(v.value1));
    PutValue<int16_t>(s, static_cast<int16_t>(v.value2));
    PutValue<int16_t>(s, static_cast<int16_t>(v.value3));
    PutValue<int16_t>(s, static_cast<int16_t>(v.linearPrecision));
    PutValue<int16_t>(s, static_cast<int16_t>(v.decimalSeparator));
    PutValue<double>(s, v.extensionBeyond);
    PutValue<double>(s, v.extensionOffset);
    PutValue<double>(s, v.textGap);
    PutValue<double>(s, v.measureScale);
    PutValue<int16_t>(s, static_cast<int16_t>(v.value4));
    PutValue<int16_t>(s, static_cast<int16_t>(v.value5));
    // Cut again here, so the record keeps the limit even if the template was not set through
    // SetTextTemplate.
    StreamWriteString(s, std::u16string_view(v.textTemplate).substr(0, VzDimStyleSettings::kMaxTemplate));
    PutValue<double>(s, v.roundingStep);
    PutValue<double>(s, v.overallScale);
    PutValue<int8_t>(s, static_cast<int8_t>(v.textVertical));
    PutValue<int8_t>(s, static_cast<int8_t>(v.textHorizontal));
    PutValue<double>(s, v.textHeight);
    PutValue<int16_t>(s, static_cast<int16_t>(v.linearFormat));
    PutValue<int8_t>(s, static_cast<int8_t>(v.linearFlags));
    WriteObjectId(static_cast<uint64_t>(v.arrow1), s);
    WriteObjectId(static_cast<uint64_t>(v.arrow2), s);
    WriteObjectId(static_cast<uint64_t>(v.leaderArrow), s);
    // A missing text style is stored as id 0, which Load turns into the drawing's first text
    // style.
    WriteObjectId(textStyle ? textStyle->key : 0, s);
    // The writes are not checked one by one; a failure among them is reported here through the
    // stream's flag.
    return !s.error;
}

// Fills the same settings from a different field order; for instance, the angular format comes
// near the end. The arrow codes and the text style id are not read here, because Load reads them
// afterwards for both layouts.
void VzDbDimStyle::LoadOldSettings(VzStream& s) {
    // 231 bytes; the fields this engine no longer has are read and dropped.
    VzDimStyleSettings& v = settings;
    v.angularPrecision = ReadInt16(s);
    // The sizes of consecutive dropped items are written as a sum, here 34 bytes. A wrong sum
    // would shift every field after it.
    SkipRecordBytes(s, 1 + 1 + 8 + 8 + 16);
    v.arrowSize = StreamReadDouble(s);
    v.angularFlags = ReadInt16(s);
    v.centerMark = StreamReadDouble(s);
    v.value1 = ReadInt16(s);
    v.value2 = ReadInt16(s);
    v.value3 = ReadInt16(s);
    SkipRecordBytes(s, 8 + 8);
    v.extensionBeyond = StreamReadDouble(s);
    v.extensionOffset = StreamReadDouble(s);
    v.textGap = StreamReadDouble(s);
    v.measureScale = StreamReadDouble(s);
    SkipRecordBytes(s, 1);
    char bytes[16] = {};
    StreamRead(s, bytes, sizeof bytes);
    // The 16-byte field need not be terminated: without a zero byte the search stops at the end
    // and all 16 bytes count. The converted text is then limited to 14 characters.
    const std::string_view ansi(bytes, std::find(bytes, bytes + sizeof bytes, '\0') - bytes);
    v.textTemplate = AnsiToWide(ansi).substr(0, 14);
    v.roundingStep = StreamReadDouble(s);
    SkipRecordBytes(s, 1);
    v.overallScale = StreamReadDouble(s);
    SkipRecordBytes(s, 1 + 1 + 8);
    v.textHorizontal = ReadInt8(s);
    SkipRecordBytes(s, 8 + 1 + 1 + 1 + 8 + 8);
    v.textHeight = StreamReadDouble(s);
    SkipRecordBytes(s, 8 + 1);
    v.textVertical = ReadInt8(s);
    SkipRecordBytes(s, 1);
    v.linearFlags = ReadInt8(s);
    SkipRecordBytes(s, 2 + 1 + 2 + 1);
    v.angularFormat = ReadInt16(s);
    v.linearPrecision = ReadInt16(s);
    SkipRecordBytes(s, 4 + 2 + 1 + 1);
    v.linearFormat = ReadInt16(s);
    SkipRecordBytes(s, 1 + 2);
    v.decimalSeparator = ReadInt16(s);
    SkipRecordBytes(s, 2);
    v.value4 = ReadInt16(s);
    v.value5 = ReadInt16(s);
}

// Defaults are restored before anything is read, so nothing of the earlier state survives a failed
// load. After false the settings may be partly filled.
bool VzDbDimStyle::Load(VzStream& s) {
    settings = VzDimStyleSettings{};
    SetTextStyle(nullptr);
    if (!LoadCommon(s))
        return false;
    VzDrawing* d = GetDrawing();
    // Raises the drawing's mark but never lowers it: with a mark of 40, key 52 makes it 52 and key
    // 30 leaves it.
    if (d && d->highestIdRead < key)
        d->highestIdRead = key;
    const int32_t version = RecordVersion(s);
    // Versions above 60 are read with this layout too, so a further change of the record needs its
    // own version test.
    if (version >= kCurrentLayoutVersion) {
        VzDimStyleSettings& v = settings;
        v.angularPrecision = ReadInt16(s);
        v.arrowSize = StreamReadDouble(s);
        v.angularFormat = ReadInt16(s);
        v.angularFlags = ReadInt16(s);
        v.centerMark = StreamReadDouble(s);
        v.value1 = ReadInt16(s);
        v.value2 = ReadInt16(s);
        v.value3 = ReadInt16(s);
        v.linearPrecision = ReadInt16(s);
        v.decimalSeparator = ReadInt16(s);
        v.extensionBeyond = StreamReadDouble(s);
        v.extensionOffset = StreamReadDouble(s);
        v.textGap = StreamReadDouble(s);
        v.measureScale = StreamReadDouble(s);
        v.value4 = ReadInt16(s);
        v.value5 = ReadInt16(s);
        std::u16string text;
        StreamReadString(s, text, VzDimStyleSettings::kMaxTemplate + 1);
        SetTextTemplate(text);
        v.roundingStep = StreamReadDouble(s);
        v.overallScale = StreamReadDouble(s);
        v.textVertical = ReadInt8(s);
        v.textHorizontal = ReadInt8(s);
        v.textHeight = StreamReadDouble(s);
        v.linearFormat = ReadInt16(s);
        v.linearFlags = ReadInt8(s);
    } else {
        LoadOldSettings(s);
    }
    // Cleared before each read, so that one arrow cannot take over the code of the one before it.
    uint64_t code = 0;
    ReadObjectId(code, s);
    settings.arrow1 = static_cast<int64_t>(code);
    code = 0;
    ReadObjectId(code, s);
    settings.arrow2 = static_cast<int64_t>(code);
    code = 0;
    ReadObjectId(code, s);
    settings.leaderArrow = static_cast<int64_t>(code);
    uint64_t styleId = 0;
    ReadObjectId(styleId, s);
    // Checked before the id is looked up, so a broken record does not get a text style from a
    // half-read id.
    if (s.error)
        return false;
    // The text style is read before the dimension styles. A style the drawing does not hold (a damaged or
    // foreign id) falls back to the drawing's first text style, as an id of 0 does, so that one stray
    // reference does not cost the whole drawing.
    if (d) {
        // If the drawing has no text styles at all, First gives null and the reference stays
        // empty. Without a drawing the id is read, to keep the stream position, and then dropped.
        auto* found = styleId != 0 ? static_cast<VzDbTextStyle*>(d->TextStyles().FindRecordById(styleId)) : nullptr;
        SetTextStyle(found ? found : static_cast<VzDbTextStyle*>(d->TextStyles().First()));
    }
    return true;
}

// ---- properties --------------------------------------------------------------------------------------

bool VzDbDimStyle::GetProp(int32_t id) {
    VzPropExchange& x = EnginePropExchange();
    if (id < 4100)
        return GetCommonProp(id);
    if (id == VZ_PROP_DIMSTYLE_STANDARD) {
        x.SetBool(IsDefault());
        return true;
    }
    if (const int32_t* field = IntField(settings, id)) {
        x.intValue = *field;
        return true;
    }
    if (const double* field = DoubleField(settings, id)) {
        x.doubleValue = *field;
        return true;
    }
    if (const int64_t* field = ArrowField(settings, id)) {
        // The code is offered as 32-bit, as 64-bit and as a name, so a caller can use whichever
        // form it handles. The name is empty for a code outside the table.
        x.intValue = static_cast<int32_t>(*field);
        x.int64Value = *field;
        x.SetText(ArrowName(*field));
        return true;
    }
    if (id == VZ_PROP_DIMSTYLE_PREFIX) {
        x.SetText(settings.textTemplate);
        return true;
    }
    if (id == VZ_PROP_DIMSTYLE_TSTYLE) {
        x.handle = textStyle;
        x.SetText(textStyle ? std::u16string_view(textStyle->GetName()) : std::u16string_view());
        return true;
    }
    return false;
}

// The caller fills the exchange object first; `kind` says which of its members counts for arrows
// and the text style. For integer and double settings `kind` is not consulted, so the matching
// member must be the one filled.
bool VzDbDimStyle::PutProp(int32_t id, int32_t kind) {
    const VzPropExchange& x = EnginePropExchange();
    VzDrawing* d = GetDrawing();
    // Handled ahead of the common properties so that a default style keeps its name and a rename
    // in a drawing goes through the table, which may refuse it.
    if (id == VZ_PROP_TREC_NAME) {
        if (IsDefault())
            return false;
        if (d)
            return d->DimStyles().RenameRecord(this, x.text);
        // Without a drawing there is no table to ask. A name that NameForm reduces to nothing
        // leaves the old name, yet the property counts as handled.
        const std::u16string name = NameForm(x.text);
        if (!name.empty())
            SetName(name);
        return true;
    }
    if (id < 4100)
        return SetCommonProp(id, kind);
    if (int32_t* field = IntField(settings, id)) {
        *field = x.intValue;
        return true;
    }
    if (double* field = DoubleField(settings, id)) {
        *field = x.doubleValue;
        return true;
    }
    if (int64_t* field = ArrowField(settings, id)) {
        if (kind == kVzPropInt) {
            *field = x.intValue;
            return true;
        }
        if (kind == kPropKindInt64) {
            *field = x.int64Value;
            return true;
        }
        if (kind == kVzPropText) {
            // Decoded into a local first, so an unknown name leaves the arrow as it was.
            int64_t code = 0;
            if (!ArrowCodeFromName(x.text, code))
                return false;
            *field = code;
            return true;
        }
        return false;
    }
    if (id == VZ_PROP_DIMSTYLE_PREFIX) {
        SetTextTemplate(x.text);
        return true;
    }
    if (id == VZ_PROP_DIMSTYLE_TSTYLE) {
        // Text styles are found through the drawing's table, so a style without a drawing cannot
        // take one.
        if (!d)
            return false;
        if (kind == kVzPropHandle) {
            // Only a text style of this drawing: a record of another drawing could be freed under the style.
            auto* record = static_cast<VzDbTableRecord*>(x.handle);
            if (!record || !d->TextStyles().IsMember(record))
                return false;
            SetTextStyle(static_cast<VzDbTextStyle*>(record));
            return true;
        }
        if (kind == kVzPropText) {
            auto* found = static_cast<VzDbTextStyle*>(d->TextStyles().FindByName(UpToTerminator(x.text)));
            if (!found)
                return false;
            SetTextStyle(found);
            return true;
        }
        return false;
    }
    return false;  // the default flag (4205), 4100..4210 and unknown ids
}

// ---- table -------------------------------------------------------------------------------------------

VzDbDimStyleTable::VzDbDimStyleTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecDimStyle, drawing) {}

// Returns null when no usable name results or the record cannot be appended, so callers must test
// the result.
VzDbDimStyle* VzDbDimStyleTable::Add(std::u16string_view name) {
    const std::u16string styleName = NameForNewRecord(name, u"Style", 1, 99);
    if (styleName.empty())
        return nullptr;
    auto* style = static_cast<VzDbDimStyle*>(AppendNew(new VzDbDimStyle(GetDrawing())));
    if (!style)
        return nullptr;
    if (!style->IsDefault())
        style->SetName(styleName);
    // The same fallback as in Load, so a new style in a drawing has a text style as soon as that
    // drawing holds one.
    if (GetDrawing())
        style->SetTextStyle(static_cast<VzDbTextStyle*>(GetDrawing()->TextStyles().First()));
    return style;
}

// IsDefault is asked only after membership is confirmed, so a pointer from elsewhere is turned
// away first.
bool VzDbDimStyleTable::Rename(VzDbDimStyle* style, std::u16string_view name) {
    if (!IsMember(style) || style->IsDefault())
        return false;
    return RenameRecord(style, name);
}

// A style of the same name wins: it is returned with its own settings, and nothing is copied from
// `other`. Otherwise Add must come before CopyFrom, because Add assigns the first text style and
// CopyFrom then replaces it with the counterpart of the source's text style, or with none. Null
// when `other` is null or Add fails.
VzDbDimStyle* VzDbDimStyleTable::ImportFrom(const VzDbDimStyle* other) {
    if (!other)
        return nullptr;
    if (VzDbDimStyle* existing = FindStyle(other->GetName()))
        return existing;
    VzDbDimStyle* style = Add(other->GetName());
    if (style)
        style->CopyFrom(*other);
    return style;
}
