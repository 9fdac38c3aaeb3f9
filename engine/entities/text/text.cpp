// The text's life cycle, copying, effective values and display text.
#include "entities/text/text.h"

#include <cmath>

#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/table_record.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "fonts/text_place.h"
#include "entities/text/glyph_draw.h"
#include "entities/text/text_chars.h"
#include "foundation/codepage.h"

// Keeps a line of text as typed characters plus plain geometry fields, and derives from them what
// the layout and drawing need. The style is a counted reference replaced through AttachStyle, and
// StoreText filters the characters; both mark the text changed. A height, width factor or oblique
// of 0 defers to the style, which the Eff methods resolve. ExpandControlCodes turns typed codes
// into shown characters without touching the stored text.
VzDbText::VzDbText(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeText) {}

VzDbText::~VzDbText() { AssignRecordRef(style_, static_cast<VzDbTextStyle*>(nullptr)); }

VzDbText* VzDbText::Create(VzDbBlock* ownerBlock) { return new VzDbText(ownerBlock); }

void VzDbText::AttachStyle(VzDbTextStyle* style) {
    AssignRecordRef(style_, style);
    MarkChanged();
}

void VzDbText::StoreText(std::u16string_view text) {
    // The filtered string is complete before text_ is replaced, so a view into text_ itself can be
    // passed in.
    std::u16string kept = PrintableText(text, kMaxChars);
    text_ = std::move(kept);
    MarkChanged();
}

void VzDbText::CountOwnRecordUses() const {
    if (style_)
        ++style_->useCount;
}

CQyFont* VzDbText::Font() const { return style_ ? style_->Font() : nullptr; }

bool VzDbText::HasOutlineFont() const { return IsOutlineFont(Font()); }

VzDbText::BoxPoints VzDbText::GetBoxPoints() const {
    // The flags act as signs on height and width, so the same formulas serve all four cases. With
    // origin (0, 0), a rotation of a quarter turn, height 2 and width 10, p1 is (-2, 0), p2 (-2,
    // 10) and p3 (0, 10).
    const double h = (textFlags & kFlagUpsideDown) ? -EffHeight() : EffHeight();
    const double t = (textFlags & kFlagBackward) ? -textWidth : textWidth;
    const double c = std::cos(rotation), s = std::sin(rotation);
    BoxPoints b;
    b.p0 = origin;
    b.p1 = CGePoint{origin.x - h * s, origin.y + h * c};
    b.p2 = CGePoint{b.p1.x + t * c, b.p1.y + t * s};
    b.p3 = CGePoint{origin.x + t * c, origin.y + t * s};
    auto mid = [](const CGePoint& a, const CGePoint& z) { return CGePoint{(a.x + z.x) / 2.0, (a.y + z.y) / 2.0}; };
    b.m01 = mid(b.p0, b.p1), b.m12 = mid(b.p1, b.p2), b.m23 = mid(b.p2, b.p3), b.m30 = mid(b.p3, b.p0);
    return b;
}

// A label's negative height comes back positive, so -12 gives 12; 0 without a style stays 0.
double VzDbText::EffHeight() const { return height == 0.0 && style_ ? style_->height : std::fabs(height); }

double VzDbText::EffWidthFactor() const {
    return widthFactor == 0.0 && style_ ? style_->widthFactor : widthFactor;
}

// Since 0 defers to the style, a text with a slanted style cannot be made upright by storing 0.
double VzDbText::EffOblique() const { return oblique == 0.0 && style_ ? style_->oblique : oblique; }

void VzDbText::FirstPlace(VzTextPlace& place) const {
    place.Set(origin, EffHeight(), EffWidthFactor(), rotation, EffOblique(), (textFlags & kFlagUpsideDown) != 0,
              (textFlags & kFlagBackward) != 0, charSpacing);
}

// ---- copying ----

VzDbEntity* VzDbText::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbText* copy = Create(block);
    // The copy shares the source's style until ResolveRefs swaps it. Text width and display text
    // are not copied; StoreText marks the copy changed, and Update works them out.
    copy->AttachStyle(style_);
    copy->position = position;
    copy->origin = origin;
    copy->alignPoint = alignPoint;
    copy->height = height;
    copy->rotation = rotation;
    copy->widthFactor = widthFactor;
    copy->oblique = oblique;
    copy->charSpacing = charSpacing;
    copy->align = align;
    copy->textFlags = textFlags;
    copy->labelDx = labelDx;
    copy->labelDy = labelDy;
    copy->StoreText(text_);
    return PlaceEntityCopy(block, copy);
}

void VzDbText::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    // The cast holds only for a source of this type; null or another type falls back to this
    // text's own style.
    const auto* from = source && source->type == kEntTypeText ? static_cast<const VzDbText*>(source) : this;
    if (target && from->style_)
        AttachStyle(target->TextStyles().FindOrCopy(from->style_));
}

// ---- geometry record ----

bool VzDbText::GetGeom(void* out, size_t size) const {
    GeomRecord r{};  // zeroed, padding included, so equal geometry gives equal bytes
    // Style, characters and label offsets are outside the record, so a snapshot cannot restore
    // them.
    r.px = position.x, r.py = position.y, r.ox = origin.x, r.oy = origin.y, r.ax = alignPoint.x, r.ay = alignPoint.y;
    r.height = height, r.rotation = rotation, r.widthFactor = widthFactor, r.oblique = oblique;
    r.charSpacing = charSpacing, r.align = align, r.flags = textFlags, r.textWidth = textWidth;
    return CopyGeomRecordOut(r, out, size);
}

bool VzDbText::SetGeom(const void* record, size_t size) {
    GeomRecord r;
    // Fields are assigned only after the record is accepted, so a refusal leaves the text as it
    // was.
    if (!CopyGeomRecordIn(r, record, size))
        return false;
    position = CGePoint{r.px, r.py};
    origin = CGePoint{r.ox, r.oy};
    alignPoint = CGePoint{r.ax, r.ay};
    height = r.height, rotation = r.rotation, widthFactor = r.widthFactor, oblique = r.oblique;
    charSpacing = r.charSpacing, align = r.align, textFlags = r.flags, textWidth = r.textWidth;
    return true;
}

// ---- display text ----

namespace {

// Reads from the left, so "2B" gives 2 * 16 + 11 = 43. An empty view succeeds with 0, and after a
// failure value may hold a partial result.
bool HexDigits(std::u16string_view s, uint32_t& value) {
    value = 0;
    for (char16_t c : s) {
        uint32_t d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return false;
        value = value * 16 + d;
    }
    return true;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::u16string VzDbText::ExpandControlCodes(std::u16string_view t) {
    std::u16string out;
    // No code expands to more characters than it takes, so this capacity is enough.
    out.reserve(t.size());
    const size_t n = t.size();
    size_t i = 0;
    while (i < n) {
        // The last two characters never start a code.
        if (i + 2 >= n) {
            out.push_back(t[i++]);
            continue;
        }
        if (t[i] == u'%' && t[i + 1] == u'%') {
            const char16_t c = t[i + 2];
            // Each continue goes on with the scanning loop, while break leaves only the switch and
            // lets the numeric form be tried.
            switch (c) {
            case u'o': case u'O': case u'u': case u'U':
                i += 3;
                continue;
            case u'd': case u'D':
                out.push_back(u'\u00B0'), i += 3;
                continue;
            case u'p': case u'P':
                out.push_back(u'\u00B1'), i += 3;
                continue;
            case u'c': case u'C':
                out.push_back(u'\u2205'), i += 3;
                continue;
            case u'%':
                out.push_back(u'%'), i += 3;
                continue;
            default:
                break;
            }
            if (c >= u'0' && c <= u'2' && i + 4 < n && IsDigit(t[i + 3]) && IsDigit(t[i + 4])) {
                const int code = (c - u'0') * 100 + (t[i + 3] - u'0') * 10 + (t[i + 4] - u'0');
                // %%065 gives 6 * 10 + 5 = 65, the letter A; %%000 and %%256 are out of range and
                // stay as typed.
                if (code >= 1 && code <= 255) {
                    out.push_back(static_cast<char16_t>(code));
                    i += 5;
                    continue;
                }
            }
        }
        // The length test comes first in both conditions below because substr shortens a range
        // that runs past the end, and a code missing digits would be accepted.
        uint32_t code = 0;
        // \U+XXXX: a character by its code; half of a surrogate pair alone stays as typed.
        if (t[i] == u'\\' && i + 7 <= n && t[i + 1] == u'U' && t[i + 2] == u'+' && HexDigits(t.substr(i + 3, 4), code) &&
            code >= 0x20 && (code < 0xD800 || code > 0xDFFF)) {
            out.push_back(static_cast<char16_t>(code));
            i += 7;
            continue;
        }
        // \M+nXXXX: a double-byte character of the East Asian code page n; bytes that give none stay as typed.
        uint32_t high = 0, low = 0;
        if (t[i] == u'\\' && i + 8 <= n && t[i + 1] == u'M' && t[i + 2] == u'+' && IsDigit(t[i + 3]) &&
            HexDigits(t.substr(i + 4, 2), high) && HexDigits(t.substr(i + 6, 2), low)) {
            if (const char16_t c = DecodeMifEscape(t[i + 3] - u'0', static_cast<uint8_t>(high), static_cast<uint8_t>(low));
                c >= u' ') {
                out.push_back(c);
                i += 8;
                continue;
            }
        }
        // Only one character is passed, so a code starting inside an unrecognised sequence is
        // still found.
        out.push_back(t[i++]);
    }
    return out;
}
