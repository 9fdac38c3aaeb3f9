/*
 * Keeps the text styles of a drawing and the font object behind each one. A font name goes through
 * LoadFont, which finds or opens the font object, corrects the style's font bytes from what
 * opened, and leaves measuring to MeasureWinFont; MakeLogFont then turns the measured ratios into
 * a logical font. Styles in the same table may hold one font object together, found through the
 * table's sharedFonts, so code that changes it must first see whether another style holds it. Load
 * only reads values and leaves the font closed, so the table's ReloadFonts has to run before the
 * fonts are used.
 */
#include "database/text_style.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "database/drawing.h"
#include "database/record_io.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "foundation/lang_table.h"
#include "foundation/path_text.h"
#include "foundation/text_case.h"
#include "foundation/vz_stream.h"
#include "foundation/utf_convert.h"

namespace {

TextStyleState g_textStyleState;

// Versions of the drawing file from which the optional fields are stored.
constexpr int32_t kSolidVersion = 113;
constexpr int32_t kWindowsFontVersion = 123;
constexpr int32_t kMonoWidthVersion = 151;

// A double rounded to the nearest integer within the int32 range (0 for NaN).
int32_t RoundToInt(double value) {
    // NaN is the only value unequal to itself. It must leave here, because clamp would pass it on
    // and converting it to an integer is undefined.
    if (!(value == value))
        return 0;
    value = std::round(value);
    // The clamp has to come before the cast: a double such as 1e12 does not fit int32, and
    // converting it directly is undefined. Here it gives 2147483647.
    value = std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                       static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(value);
}

}  // namespace

TextStyleState& EngineTextStyleState() { return g_textStyleState; }

// ---- VzDbTextStyle ---------------------------------------------------------------------------------------

VzDbTextStyle::VzDbTextStyle(VzDrawing* drawing, std::u16string_view name, bool windows)
    : VzDbTableRecord(drawing, kVzRecTextStyle), font(std::make_shared<CQyFont>()) {
    // The font pointer is set in the initializer list and only ever replaced by another object, so
    // the methods below use it without a null test. An empty name ignores the windows argument,
    // since simplex is a vector font.
    name = CutCText(name, kMaxFontNameGiven);
    if (name.empty()) {
        fontName = u"simplex";
        windowsFont = 0;
    } else {
        fontName.assign(name);
        windowsFont = windows ? 1 : 0;
    }
}

VzDbTextStyle::~VzDbTextStyle() = default;  // the last style to hold the font object closes it

bool VzDbTextStyle::CheckName(std::u16string_view newName) {
    // Only adds the default mark; passing a different name later does not clear it here.
    if (EqualsNoCase(newName, u"Standard"))
        flags |= kVzRecFlagDefault;
    return true;
}

std::u16string VzDbTextStyle::GetDisplayName() const {
    if (IsDefault())
        return std::u16string(EngineLangTable().Lookup(u"PROP_STANDARD"));
    return GetName();
}

// ---- the font ----

bool VzDbTextStyle::SetFont(std::u16string_view name, bool windows) {
    name = CutCText(name, kMaxFontName);
    const std::u16string ext = GetFileExtension(name);
    // The extension outranks the windows argument: "romans.shx" becomes a vector font even when
    // windows is true. A name with none of the three extensions keeps its full text and the
    // argument decides.
    if (ext == u"ttf") {
        fontName = GetFileTitle(name, false);
        windowsFont = 1;
    } else if (ext == u"shx" || ext == u"tmf") {
        fontName = GetFileTitle(name, false);
        windowsFont = 0;
    } else {
        fontName.assign(name);
        windowsFont = windows ? 1 : 0;
    }
    LoadFont();  // closes the old font first
    // Tested again after loading because LoadFont rewrites windowsFont from the font that opened.
    if (windowsFont)
        MeasureWinFont();
    return true;
}

void VzDbTextStyle::OpenFont(double mono) {
    // A new object: the old one may be shared with other styles.
    font = std::make_shared<CQyFont>();
    // Weight is taken from the flags at this moment, so a change of the bold flag shows only after
    // the font is opened again.
    font->bold = (flags & kVzTextStyleBold) ? 1 : 0;
    // A font that is not installed draws with the fallback font.
    fontMissing = OpenFontByName(EngineFonts(), *font, fontName, windowsFont != 0) == kFontFallback ? 1 : 0;
    font->monoWidth = mono;
}

void VzDbTextStyle::LoadFont() {
    fontFound = 0;
    fillable = 0;
    VzDrawing* drawing = GetDrawing();
    VzDbTextStyleTable* table = drawing ? &drawing->TextStyles() : nullptr;
    // Only members of the table share. A style outside it gets a font object of its own and leaves
    // no entry in the table.
    if (table && table->IsMember(this)) {
        // Many styles of one drawing often open the same font: they share one open font object.
        const double mono = font->monoWidth;
        uint64_t monoBits = 0;
        static_assert(sizeof monoBits == sizeof mono);
        std::memcpy(&monoBits, &mono, sizeof mono);
        // The key is the name, a zero separator, the kind, the weight and the exact bits of the
        // width in four 16-bit units, lowest first. Width 1.0 has the bits 0x3FF0000000000000 and
        // adds 0, 0, 0, 0x3FF0. The name is compared exactly, so "Arial" and "arial" make two
        // entries.
        std::u16string key = fontName;
        key += u'\0';
        key += static_cast<char16_t>(windowsFont ? 1 : 0);
        key += static_cast<char16_t>((flags & kVzTextStyleBold) ? 1 : 0);
        for (int i = 0; i < 4; ++i)
            key += static_cast<char16_t>(monoBits >> (16 * i) & 0xFFFF);
        // A new key creates an empty entry. Entries hold weak pointers, so lock gives null both
        // for a new entry and for a font whose last style has let it go.
        VzDbTextStyleTable::SharedFont& shared = table->sharedFonts[key];
        const uint8_t bold = (flags & kVzTextStyleBold) ? 1 : 0;
        std::shared_ptr<CQyFont> open = shared.font.lock();
        // The key alone is not enough: SetMonoWidth changes a font object in place when one style
        // holds it, and the entry keeps its old key. If the width goes from 0 to 0.5 that way, a
        // style of width 0 finds the object here, sees 0.5 and opens its own.
        if (open && open->monoWidth == mono && open->bold == bold) {
            font = std::move(open);
            fontMissing = shared.missing;
        } else {
            OpenFont(mono);
            shared.font = font;
            // Styles that join later skip OpenFont, which works out this byte, so the entry has to
            // remember it.
            shared.missing = fontMissing;
        }
    } else {
        // The monospace width is the style's setting, kept in the font object across reopening.
        OpenFont(font->monoWidth);
    }
    // Before this point windowsFont is the kind asked for, from here on the kind that opened. A
    // vector font that is not filled leaves fontFound at 0 although it is open.
    if (font->IsTrueType()) {
        windowsFont = 1;
        fontFound = 1;
        fillable = 1;
    } else {
        windowsFont = 0;
        if (font->filled) {
            fontFound = 1;
            fillable = 1;
        }
    }
    // Solid glyphs need a fillable font. A missing font says nothing of its own glyphs: the setting stays,
    // so that the drawing saves what it read and shows solid text where the font is installed.
    if (!fillable && !fontMissing)
        solid = 0;
}

bool VzDbTextStyle::MeasureWinFont() {
    if (!windowsFont || !font->IsTrueType())
        return false;
    // The font's units: a cell (ascent + descent) of 10000, glyph coordinates in letter-I heights.
    const double cell = font->ascent + font->descent > 0 ? static_cast<double>(font->ascent + font->descent) : 10000.0;
    const double unit = font->scale / cell;
    if (const CQyGlyph* x = font->GetGlyph(u'x', false); x && x->advance > 0.0)
        avgWidthRatio = x->advance * unit;
    capHeightRatio = 1.0;
    if (const CQyGlyph* i = font->GetGlyph(u'I', false); i && !i->points.empty()) {
        double top = 0.0;
        for (const CGePoint& p : i->points)
            top = std::max(top, p.y);
        if (top > 0.0)
            capHeightRatio = top * unit;
    }
    return true;
}

// ---- values ----

void VzDbTextStyle::SetHeight(double value) {
    // NaN fails the comparison and infinity the second test, so the old height stays. Zero is
    // accepted.
    if (value >= 0.0 && std::isfinite(value))
        height = value;
}

void VzDbTextStyle::SetWidthFactor(double value) {
    // Zero means no scaling. Other values outside the range, such as 0.03, leave the current
    // factor as it is.
    if (value == 0.0)
        widthFactor = 1.0;
    else if (value >= kMinWidthFactor && value <= kMaxWidthFactor)
        widthFactor = value;
}

void VzDbTextStyle::SetOblique(double value) {
    if (value >= -kMaxOblique && value <= kMaxOblique)
        oblique = value;
}

void VzDbTextStyle::SetRotation(double value) {
    if (std::isfinite(value))
        rotation = value;
}

void VzDbTextStyle::SetAlign(int32_t value) {
    // Checked before narrowing to a byte, otherwise 256 would be stored as 0.
    if (IsValidAlign(value))
        alignment = static_cast<uint8_t>(value);
}

void VzDbTextStyle::SetFactor1(double value) {
    if (value >= 0.0 && value <= kMaxFactor)
        factor1 = value;
}

void VzDbTextStyle::SetFactor2(double value) {
    if (value >= 0.0 && value <= kMaxFactor)
        factor2 = value;
}

bool VzDbTextStyle::SetMonoWidth(double value) {
    // Written as a negated range test so that NaN is refused too.
    if (!(value >= 0.0 && value <= kMaxFactor))
        return false;
    if (font->monoWidth == value)
        return true;
    // The width lives in the font object, so writing it in place would change every style that
    // shares it. With a single holder the write is enough and nothing is reopened.
    if (font.use_count() > 1) {
        // Styles of another width share the open font: this one opens its own with the new width.
        OpenFont(value);
        return true;
    }
    font->monoWidth = value;
    return true;
}

double VzDbTextStyle::GetMonoWidth() const { return font->monoWidth; }

// fillable is 0 until LoadFont has found a fillable font, so turning solid on before that stores
// 0.
void VzDbTextStyle::SetSolid(bool on) { solid = (on && fillable) ? 1 : 0; }

void VzDbTextStyle::SetFlag(uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }

void VzDbTextStyle::SetWinFontMetrics(double capHeight, double avgWidth) {
    capHeightRatio = capHeight;
    avgWidthRatio = avgWidth;
}

bool VzDbTextStyle::MakeLogFont(double textHeight, double factor, VzLogFont& out) const {
    // A ratio of 0 counts as height 0 instead of dividing. Text height 10 with ratio 0.7 gives
    // 14.29, rounded to 14; text height 0.3 with ratio 1.0 rounds to 0, so the height becomes 1
    // and the result is false.
    const int32_t rounded = capHeightRatio != 0.0 ? RoundToInt(textHeight / capHeightRatio) : 0;
    out = VzLogFont{};
    out.height = std::max(rounded, 1);
    // Uses the rounded height, not the text height: 14 with an average width of 0.5 and factor 1.0
    // gives 7.
    out.width = RoundToInt(static_cast<double>(out.height) * avgWidthRatio * factor);
    out.weight = 400;
    out.charSet = 1;
    out.faceName.assign(CutCText(fontName, kMaxFaceName));
    return rounded > 0;
}

void VzDbTextStyle::CopyFromOther(const VzDbTextStyle& other) {
    if (&other == this)
        return;
    height = other.height;
    widthFactor = other.widthFactor;
    oblique = other.oblique;
    rotation = other.rotation;
    alignment = other.alignment;
    factor1 = other.factor1;
    factor2 = other.factor2;
    windowsFont = other.windowsFont;
    fontName = other.fontName;
    LoadFont();
}

bool VzDbTextStyle::MakeCurrent() {
    VzDrawing* drawing = GetDrawing();
    return drawing && drawing->TextStyles().SetCurrent(this);
}

bool VzDbTextStyle::IsCurrent() const {
    VzDrawing* drawing = GetDrawing();
    return drawing && drawing->TextStyles().GetCurrent() == this;
}

// ---- file record ----

bool VzDbTextStyle::Save(VzStream& s) const {
    if (!SaveCommon(s))
        return false;
    // Load reads the fields in this same order, so a new field needs a matching read there under a
    // version test.
    StreamWriteString(s, CutCText(fontName, kMaxFontName));
    PutValue<uint8_t>(s, windowsFont);
    PutValue<uint8_t>(s, solid);
    PutValue<double>(s, oblique);
    PutValue<double>(s, widthFactor);
    PutValue<double>(s, height);
    PutValue<double>(s, rotation);
    PutValue<uint8_t>(s, alignment);
    PutValue<double>(s, factor1);
    PutValue<double>(s, factor2);
    PutValue<double>(s, font->monoWidth);
    return !s.error;
}

bool VzDbTextStyle::Load(VzStream& s) {
    const int32_t version = RecordVersion(s);
    // A fresh object keeps reading from touching a font that other styles may share. It also has
    // one holder, so SetMonoWidth below just stores the width and opens nothing.
    font = std::make_shared<CQyFont>();
    fontName.clear();
    capHeightRatio = 1.0;
    avgWidthRatio = 1.0;
    if (!LoadCommon(s))
        return false;
    VzDrawing* drawing = GetDrawing();
    // Keeps the running maximum over the records read: keys 5, 9, 7 leave 9.
    if (drawing && drawing->highestIdRead < key)
        drawing->highestIdRead = key;

    StreamReadString(s, fontName, kMaxFontName);
    // Fields absent from older files must not be read, or every later field would shift. Version
    // 120 has the solid byte but not this one, so the style starts as a vector font.
    windowsFont = version >= kWindowsFontVersion ? (GetValue<uint8_t>(s) != 0 ? 1 : 0) : 0;
    // Assigned directly because SetSolid would clear it while the font is still closed. LoadFont
    // settles it later.
    solid = version >= kSolidVersion ? (GetValue<uint8_t>(s) != 0 ? 1 : 0) : 1;
    // Values a setter would refuse (a damaged file) leave the defaults.
    SetOblique(StreamReadDouble(s));
    SetWidthFactor(StreamReadDouble(s));
    SetHeight(StreamReadDouble(s));
    SetRotation(StreamReadDouble(s));
    SetAlign(GetValue<uint8_t>(s));
    SetFactor1(StreamReadDouble(s));
    SetFactor2(StreamReadDouble(s));
    font->monoWidth = 0.0;
    if (version >= kMonoWidthVersion)
        SetMonoWidth(StreamReadDouble(s));
    return !s.error;
}

// ---- VzDbTextStyleTable ------------------------------------------------------------------------------------

VzDbTextStyleTable::VzDbTextStyleTable(VzDrawing* drawing) : VzDbSymbolTable(kVzRecTextStyle, drawing) {}

VzDbTextStyle* VzDbTextStyleTable::Add(std::u16string_view name, std::u16string_view fontName, bool windowsFont) {
    const std::u16string styleName = NameForNewRecord(name, u"Style", 1, 99);
    if (styleName.empty())
        return nullptr;
    auto* style = static_cast<VzDbTextStyle*>(AppendNew(new VzDbTextStyle(GetDrawing(), fontName, windowsFont)));
    if (style)
        style->SetName(styleName);
    return style;
}

VzDbTextStyle* VzDbTextStyleTable::AddDefault() {
    if (FindByName(u"Standard"))
        return nullptr;
    return Add(u"Standard", u"simplex", false);
}

VzDbTextStyle* VzDbTextStyleTable::NewRecord() {
    // The empty name gives simplex for now; Load replaces it with the name in the record.
    return static_cast<VzDbTextStyle*>(AppendLoaded(new VzDbTextStyle(GetDrawing(), {}, false)));
}

VzDbTextStyle* VzDbTextStyleTable::FindOrCopy(const VzDbTextStyle* other) {
    if (!other)
        return nullptr;
    if (VzDbTextStyle* same = FindStyle(other->GetName()))
        return same;
    VzDbTextStyle* style = Add(other->GetName(), other->fontName, other->windowsFont != 0);
    if (!style)
        return nullptr;
    style->CopyCommon(*other);
    // Restores the full font name: the constructor used by Add cuts it to 31 characters, so a name
    // of 40 is complete only after this call, which also opens the font.
    style->CopyFromOther(*other);
    return style;
}

bool VzDbTextStyleTable::Rename(VzDbTextStyle* style, std::u16string_view name) {
    // Membership is tested first, so style is not dereferenced unless it belongs to this table.
    if (!IsMember(style) || style->IsDefault())
        return false;
    return RenameRecord(style, name);
}

void VzDbTextStyleTable::ReloadFonts() {
    // The styles still hold their old font objects, so without clearing, LoadFont would find and
    // reuse them. Afterwards the first style with a given key opens the font and later ones share
    // it.
    sharedFonts.clear();
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        static_cast<VzDbTextStyle*>(r)->LoadFont();
    // LoadFont does not measure, so the ratios have to be refreshed once the fonts are open.
    UpdateWinFonts();
}

void VzDbTextStyleTable::UpdateWinFonts() {
    for (VzDbTableRecord* r = First(); r; r = Next(r))
        static_cast<VzDbTextStyle*>(r)->MeasureWinFont();
}
