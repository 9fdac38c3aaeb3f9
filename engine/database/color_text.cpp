/*
 * Converts colours between packed 32-bit values, palette indices, channel triples and text, and
 * resolves a value to the RGB to be shown. A value is either a true colour, with red in the lowest
 * byte, or a palette value whose low nine bits carry an index, and ColorIsRgb decides which
 * reading applies. One shared palette backs both the lookup of an entry and the search for the
 * nearest index, so a changed entry affects both directions. Values that depend on context, such
 * as ByLayer, need a drawing to supply the layer, foreground or background colour.
 */
#include "database/color_text.h"

#include <cstdlib>

#include "database/drawing.h"
#include "database/layer.h"
#include "database/record_io.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/text_case.h"
#include "foundation/vz_stream.h"
#include "foundation/utf_convert.h"

namespace {

VzPalette g_palette;

// Red sits in the lowest byte: Rgb(1, 2, 3) is 0x030201. Code that takes channels apart must use
// the same order.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// Entries 0..9: black (ByBlock), the six basic colours, the placeholder of the foreground colour, grey and
// light grey.
constexpr uint32_t kBasicColors[10] = {
    Rgb(0, 0, 0),     Rgb(255, 0, 0),   Rgb(255, 255, 0), Rgb(0, 255, 0),     Rgb(0, 255, 255),
    Rgb(0, 0, 255),   Rgb(255, 0, 255), Rgb(200, 0, 0),   Rgb(152, 152, 152), Rgb(192, 192, 192),
};

// Entries of the colour index wheel that depart from its rule.
struct WheelException {
    int32_t index;
    uint32_t rgb;
};
// DefaultPaletteEntry looks here before it applies the rule. For entry 148 the rule would give 0,
// 57, 76 instead of the 0, 51, 76 listed.
constexpr WheelException kWheelExceptions[] = {
    {148, Rgb(0, 51, 76)},    {155, Rgb(78, 114, 153)}, {165, Rgb(78, 95, 153)},
    {189, Rgb(37, 38, 76)},   {208, Rgb(37, 0, 76)},
};

// Grey levels of entries 250 to 255, used for all three channels: entry 252 is 132, 132, 132.
constexpr int32_t kGreys[6] = {51, 91, 132, 173, 214, 255};

// Entry 10..249 of the DXF colour index wheel: hue 15 degrees per step of 10 entries; within a step the
// value falls 255, 204, 153, 127, 76 every two entries, with full saturation on even and half saturation
// on odd entries. The channels are the HSV conversion truncated toward zero. Every intermediate value is
// a multiple of 1/8, so the doubles hold them exactly and the truncation is exact.
uint32_t WheelEntry(int32_t index) {
    static constexpr double kValues[5] = {255.0, 204.0, 153.0, 127.0, 76.0};
    const int32_t step = (index - 10) / 10;
    const int32_t k = (index - 10) % 10;
    const double v = kValues[k / 2];
    const double s = (k % 2 == 0) ? 1.0 : 0.5;
    const double chroma = v * s;
    const double sector = static_cast<double>(step) / 4.0;  // hue / 60 degrees, 0 .. 5.75
    const int32_t whole = static_cast<int32_t>(sector);
    // Subtracting the even part of the whole sector leaves a value from 0 up to 2, which makes x
    // rise and fall once over every two sectors.
    const double withinTwo = sector - static_cast<double>(whole - whole % 2);  // hue/60 mod 2
    const double x = chroma * (1.0 - std::abs(withinTwo - 1.0));
    const double m = v - chroma;
    double r = 0.0, g = 0.0, b = 0.0;
    switch (whole) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    return Rgb(static_cast<uint32_t>(r + m), static_cast<uint32_t>(g + m), static_cast<uint32_t>(b + m));
}

// Digits and a sign read as a C "%d" conversion does: leading white space skipped, an optional sign, at
// least one digit. A magnitude beyond the int range is kept large (it is out of every colour range).
bool ScanInt(std::u16string_view text, size_t& pos, int64_t& value) {
    size_t i = pos;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const size_t digitsStart = i;
    int64_t magnitude = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        // Once the magnitude reaches ten billion it stops growing, which keeps it within 64 bits
        // for any number of digits. The loop still steps over the remaining digits, so `pos` ends
        // behind the whole number.
        if (magnitude < 10000000000LL)
            magnitude = magnitude * 10 + (text[i] - u'0');
        ++i;
    }
    if (i == digitsStart)
        return false;
    value = negative ? -magnitude : magnitude;
    pos = i;
    return true;
}

bool InByteRange(int64_t v) { return v >= 0 && v <= 255; }

// Nine bits, not eight, because index 256 must stay distinct from 0.
uint32_t PaletteIndex(uint32_t color) { return color & 0x1FFu; }

}  // namespace

// ---- palette ------------------------------------------------------------------------------------------

uint32_t DefaultPaletteEntry(int32_t index) {
    if (index < 0 || index > 255)
        return 0;
    if (index < 10)
        return kBasicColors[index];
    if (index >= 250)
        return Rgb(kGreys[index - 250], kGreys[index - 250], kGreys[index - 250]);
    for (const WheelException& e : kWheelExceptions)
        if (e.index == index)
            return e.rgb;
    return WheelEntry(index);
}

void VzPalette::Reset() {
    for (int32_t i = 0; i < kSize; ++i)
        entries[static_cast<size_t>(i)] = DefaultPaletteEntry(i);
}

VzPalette& EnginePalette() { return g_palette; }

// Discards every change made through SetPaletteEntry.
void LoadDefaultPalette() { g_palette.Reset(); }

// An index out of range gives 0, the same value as a black entry, so the result alone does not
// reveal a bad index.
uint32_t GetPaletteEntry(int32_t index) {
    if (index < 0 || index >= VzPalette::kSize)
        return 0;
    return g_palette.entries[static_cast<size_t>(index)];
}

bool SetPaletteEntry(int32_t index, uint32_t rgb) {
    // Entries 0 and 7 are fixed: 7 is only the placeholder of the foreground colour, and
    // ColorToIndex skips it as well.
    if (index < 1 || index >= VzPalette::kSize || index == 7)
        return false;
    g_palette.entries[static_cast<size_t>(index)] = rgb;
    return true;
}

// ---- values -------------------------------------------------------------------------------------------

bool IndexToColor(uint32_t& color, int32_t index) {
    if (index >= 0 && index <= 256) {
        color = kVzColorPaletteBit + static_cast<uint32_t>(index);
        return true;
    }
    if (index == 259) {
        color = kVzColorBackgroundValue;
        return true;
    }
    return false;
}

// A palette value can be refused, while an RGB value is masked and accepted whatever its upper
// bits are.
bool SetColorFromInt(uint32_t& color, bool palette, int32_t value) {
    if (palette)
        return IndexToColor(color, value);
    color = static_cast<uint32_t>(value) & kVzRgbMask;
    return true;
}

// Channels wrap instead of being clamped: 256 becomes 0 and -1 becomes 255. ColorFromText, in
// contrast, refuses such numbers.
void MakeRgb(uint32_t& color, int32_t r, int32_t g, int32_t b) {
    color = Rgb(static_cast<uint32_t>(r) & 0xFF, static_cast<uint32_t>(g) & 0xFF, static_cast<uint32_t>(b) & 0xFF);
}

bool ColorIsIndex(uint32_t color) {
    if (ColorIsRgb(color))
        return false;
    const uint32_t index = PaletteIndex(color);
    // Indices 0 and 256 do not count as plain palette colours, which is why both are excluded here
    // although ColorGetIndex returns them.
    return index >= 1 && index <= 255;
}

bool ColorIsSpecial(uint32_t color) {
    return color == kVzColorByBlockValue || color == kVzColorForegroundValue || color == kVzColorByLayerValue ||
           color == kVzColorByColorValue;
}

// The result 0 is ambiguous: it stands for index 0, for a true colour and for low bits above 256.
int32_t ColorGetIndex(uint32_t color) {
    if (ColorIsRgb(color))
        return 0;
    const uint32_t index = PaletteIndex(color);
    return index <= 256 ? static_cast<int32_t>(index) : 0;
}

// The signed type only serves the stream; the 32 bits are the same on both sides, so ReadColor
// gets back what WriteColor stored.
uint32_t ReadColor(VzStream& s) { return static_cast<uint32_t>(s.ReadInt32()); }

void WriteColor(VzStream& s, uint32_t color) { PutValue<int32_t>(s, static_cast<int32_t>(color)); }

// ---- texts --------------------------------------------------------------------------------------------

bool ColorToText(uint32_t color, std::u16string& out) {
    out.clear();
    if (ColorIsRgb(color)) {
        out = IntToText(static_cast<int32_t>(color & 0xFF));
        out += u", ";
        out += IntToText(static_cast<int32_t>((color >> 8) & 0xFF));
        out += u", ";
        out += IntToText(static_cast<int32_t>((color >> 16) & 0xFF));
        return true;
    }
    if (color == kVzColorByBlockValue) {
        out = u"ByBlock";
        return true;
    }
    if (color == kVzColorByLayerValue) {
        out = u"ByLayer";
        return true;
    }
    if (ColorIsIndex(color)) {
        out = IntToText(static_cast<int32_t>(PaletteIndex(color)));
        return true;
    }
    return false;
}

// Meant for display: the words come from the language table, and the channels are joined by commas
// without blanks. Unlike ColorToText it has no failure result; a value with no word of its own
// falls back to the number in its low byte.
std::u16string ColorDisplayText(uint32_t color) {
    if (ColorIsRgb(color)) {
        std::u16string text = IntToText(static_cast<int32_t>(color & 0xFF));
        text += u',';
        text += IntToText(static_cast<int32_t>((color >> 8) & 0xFF));
        text += u',';
        text += IntToText(static_cast<int32_t>((color >> 16) & 0xFF));
        return text;
    }
    const VzLangTable& lang = EngineLangTable();
    // The contextual values are settled before the low byte is looked at, since that byte alone
    // could be mistaken for an ordinary index.
    switch (color) {
    case kVzColorByBlockValue:
        return std::u16string(lang.Lookup(u"PROP_BYBLOCK"));
    case kVzColorByLayerValue:
        return std::u16string(lang.Lookup(u"PROP_BYLAYER"));
    case kVzColorByColorValue:
        return std::u16string(lang.Lookup(u"COLOR_BYCOLOR"));
    case kVzColorBackgroundValue:
        return std::u16string(lang.Lookup(u"COLOR_BACKG"));
    default:
        break;
    }
    static constexpr std::u16string_view kKeys[10] = {
        u"",           u"COLOR_RED",  u"COLOR_YELLOW", u"COLOR_GREEN", u"COLOR_CYAN",
        u"COLOR_BLUE", u"COLOR_MAGENTA", u"COLOR_FORE", u"COLOR_GREY",  u"COLOR_LTGREY",
    };
    const uint32_t lowByte = color & 0xFF;
    if (lowByte >= 1 && lowByte <= 9)
        return std::u16string(lang.Lookup(kKeys[lowByte]));
    return IntToText(static_cast<int32_t>(lowByte));
}

// Tries the By forms, then the colour names, then a triple, then a single index. On false `color`
// keeps its old value.
bool ColorFromText(uint32_t& color, std::u16string_view text, bool allowByForms) {
    text = UpToTerminator(text);
    // The number counts as ByLayer only when it is the entire text. With a blank in front, " 256"
    // reaches the index branch below and is refused there, even when By forms are allowed.
    if (EqualsNoCase(text, u"ByLayer") || text == u"256") {
        if (!allowByForms)
            return false;
        color = kVzColorByLayerValue;
        return true;
    }
    if (EqualsNoCase(text, u"ByBlock") || text == u"0") {
        if (!allowByForms)
            return false;
        color = kVzColorByBlockValue;
        return true;
    }
    static constexpr std::u16string_view kNames[9] = {u"red",     u"yellow",     u"green", u"cyan",  u"blue",
                                                      u"magenta", u"foreground", u"gray",  u"ltgray"};
    for (size_t i = 0; i < 9; ++i) {
        if (EqualsNoCase(text, kNames[i])) {
            // The names stand in index order from 1, so "red" gives 1 and "ltgray" 9.
            color = kVzColorPaletteBit + static_cast<uint32_t>(i + 1);
            return true;
        }
    }
    // Three integers "r,g,b": the commas follow the numbers directly; blanks may precede each number;
    // whatever follows the third number is not looked at.
    size_t pos = 0;
    int64_t r = 0, g = 0, b = 0;
    // Each ++pos steps over the comma just checked. An incomplete triple falls through to the
    // single index, so "30,x" is read as 30.
    if (ScanInt(text, pos, r) && pos < text.size() && text[pos] == u',' && ScanInt(text, ++pos, g) &&
        pos < text.size() && text[pos] == u',' && ScanInt(text, ++pos, b)) {
        // A complete triple with a channel out of range fails here; "200,300,0" must not be taken
        // for index 200.
        if (!InByteRange(r) || !InByteRange(g) || !InByteRange(b))
            return false;
        color = Rgb(static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b));
        return true;
    }
    // Otherwise the integer the text begins with.
    pos = 0;
    int64_t index = 0;
    // Text after the digits is ignored, so "12abc" gives 12.
    if (!ScanInt(text, pos, index) || index < 1 || index > 255)
        return false;
    color = kVzColorPaletteBit + static_cast<uint32_t>(index);
    return true;
}

bool ColorFromTextOrDefault(uint32_t& color, std::u16string_view text, bool allowByForms) {
    if (ColorFromText(color, text, allowByForms))
        return true;
    // `color` is usable even when the result is false, which also happens for a ByLayer or ByBlock
    // text that is not allowed.
    color = kVzColorForegroundValue;
    return false;
}

// ---- resolution ---------------------------------------------------------------------------------------

uint32_t ColorToRgb(uint32_t color, const VzDrawing* drawing) {
    if (ColorIsRgb(color))
        return color & kVzRgbMask;
    const bool contextual = color == kVzColorByBlockValue || color == kVzColorForegroundValue ||
                            color == kVzColorByLayerValue || color == kVzColorByColorValue ||
                            color == kVzColorBackgroundValue;
    if (!contextual)
        return GetPaletteEntry(static_cast<int32_t>(color & 0xFF));
    // Contextual values have nothing to refer to without a drawing, so they all show white.
    if (!drawing)
        return kVzRgbWhite;
    if (color == kVzColorByLayerValue) {
        // The current layer's colour, resolved once more. A layer whose own colour is ByLayer (or a drawing
        // without a current layer) has nothing further to refer to: it shows the foreground colour.
        const VzDbLayer* layer = drawing->Layers().CurrentLayer();
        if (!layer || layer->color == kVzColorByLayerValue)
            return drawing->units.modelForeColor;
        // The recursion goes one level deep at most, because a ByLayer layer colour has been dealt
        // with above.
        return ColorToRgb(layer->color, drawing);
    }
    if (color == kVzColorBackgroundValue)
        return drawing->units.modelBackColor;
    return drawing->units.modelForeColor;
}

// A true colour is matched to the entry with the smallest sum of channel differences. In the
// default palette 250, 0, 0 is 5 away from both entry 1 and entry 10, and the lower index wins.
int32_t ColorToIndex(uint32_t color) {
    if (!ColorIsRgb(color))
        return ColorGetIndex(color);
    const int32_t r = static_cast<int32_t>(color & 0xFF);
    const int32_t g = static_cast<int32_t>((color >> 8) & 0xFF);
    const int32_t b = static_cast<int32_t>((color >> 16) & 0xFF);
    int32_t best = 1;
    int32_t bestDistance = INT32_MAX;
    // Starts at 1, so a true colour is never mapped to index 0.
    for (int32_t i = 1; i < VzPalette::kSize; ++i) {
        if (i == 7)
            continue;
        const uint32_t e = g_palette.entries[static_cast<size_t>(i)];
        const int32_t d = std::abs(r - static_cast<int32_t>(e & 0xFF)) +
                          std::abs(g - static_cast<int32_t>((e >> 8) & 0xFF)) +
                          std::abs(b - static_cast<int32_t>((e >> 16) & 0xFF));
        // The strict comparison keeps the first of several equally near entries; changing it would
        // alter the index chosen for duplicate palette colours.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}
