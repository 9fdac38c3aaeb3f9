// The multi-line text layout: the text, and the character loop that reads the format codes and appends one
// measured record per character. Every step consumes at least one character of the text and reads only
// inside it, so a code left open at the end of the text is dropped, never read past.
#include "entities/text/mtext_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "database/text_style.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "foundation/text_case.h"

namespace {

bool IsLeadUnit(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrailUnit(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int CodeHexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The leading decimal number of a value ("2.5", "-3", "1e2x"); false when none leads it or it is not
// finite. Read without the C locale.
bool ReadCodeNumber(std::u16string_view text, double& out) {
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F)
            break;
        ascii += static_cast<char>(c);
    }
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    if (first != last && *first == '+')
        ++first;
    // Only a plain decimal number: "inf", "nan" and hexadecimal forms are not numbers of a format code.
    if (first == last || !(IsDecimalDigit(static_cast<char16_t>(*first)) || *first == '.' || *first == '-'))
        return false;
    if (*first == '-' && (last - first < 2 || !(IsDecimalDigit(static_cast<char16_t>(first[1])) || first[1] == '.')))
        return false;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// The leading decimal integer (optional sign, then digits; 0 when no digit leads), held to 16 bits.
int16_t ReadCodeColor(std::u16string_view value) {
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-'))
        negative = value[i++] == u'-';
    int32_t n = 0;
    for (; i < value.size() && IsDecimalDigit(value[i]); ++i)
        n = std::min(n * 10 + (value[i] - u'0'), 100000);
    return static_cast<int16_t>(std::clamp(negative ? -n : n, -32768, 32767));
}

}  // namespace

// One pass over the text of a VzMText: the state the format codes change, and the records appended.
class VzMTextReader {
public:
    explicit VzMTextReader(VzMText& owner) : m_(owner), text_(owner.text_), recs_(owner.records) {
        h_ = std::clamp(owner.EffHeight(), -VzMText::kMaxSize, VzMText::kMaxSize);
        wf_ = std::clamp(owner.EffWidthFactor(), -VzMText::kMaxSize, VzMText::kMaxSize);
        oblique_ = owner.EffOblique();
        styleFont_ = owner.StyleFont();
        font_ = styleFont_;
        initialWf_ = wf_;
        initialOblique_ = oblique_;
        groupHeight_ = h_;
        heightBefore_ = h_;
    }

    void Run() {
        const size_t n = text_.size();
        size_t i = 0;
        while (i < n) {
            const char16_t c = text_[i];
            if (c == u'\\') {
                i = Code(i);
            } else if ((c == u'{' || c == u'}') && !(i > 0 && text_[i - 1] == u'\\')) {
                if (c == u'{') {
                    groupHeight_ = h_;
                    groupFlags_ = flags_;
                } else {
                    h_ = groupHeight_;
                    flags_ = groupFlags_;
                    color_ = VzMTextChar::kColorByOwner;
                    font_ = styleFont_;
                    wf_ = initialWf_;
                }
                ++i;
            } else if (c == u'%' && i + 2 < n && text_[i + 1] == u'%') {
                i = Percent(i);
            } else {
                i = Character(i);
            }
        }
        while (!recs_.empty() && recs_.back().code == VzMTextChar::kLineBreak)
            recs_.pop_back();
    }

private:
    enum class Value { Closed, Empty, Open };

    // The value of a code whose letter stands at `letter`: up to a ";" (consumed). It stays open, without
    // effect, at a control character, a backslash or a brace (the loop continues there), at the end of the
    // text, or after kMaxValueChars + 1 characters (the loop continues after them).
    Value ReadValue(size_t letter, std::u16string_view& value, size_t& next) const {
        const size_t start = letter + 1;
        for (size_t j = start; j < text_.size(); ++j) {
            const char16_t c = text_[j];
            if (c == u';') {
                value = std::u16string_view(text_).substr(start, j - start);
                next = j + 1;
                return value.empty() ? Value::Empty : Value::Closed;
            }
            if (c < 32 || c == u'\\' || c == u'{' || c == u'}') {
                next = j;
                return Value::Open;
            }
            if (j - start + 1 > VzMText::kMaxValueChars) {
                next = j + 1;
                return Value::Open;
            }
        }
        next = text_.size();
        return Value::Open;
    }

    // A character of the text (a surrogate pair makes one).
    size_t Character(size_t i) {
        char32_t code = text_[i];
        if (IsLeadUnit(code) && i + 1 < text_.size() && IsTrailUnit(text_[i + 1])) {
            Append(0x10000 + ((code - 0xD800) << 10) + (text_[i + 1] - 0xDC00), 0.0, flags_);
            return i + 2;
        }
        Append(code, 0.0, flags_);
        return i + 1;
    }

    // "%%d", "%%p", "%%c", "%%%" and "%%nnn"; anything else lays out the first "%" as it stands.
    size_t Percent(size_t i) {
        const char16_t c = text_[i + 2];
        char32_t code = 0;
        size_t used = 3;
        if (c == u'd' || c == u'D')
            code = 0x00B0;
        else if (c == u'p' || c == u'P')
            code = 0x00B1;
        else if (c == u'c' || c == u'C')
            code = 0x2205;
        else if (c == u'%')
            code = u'%';
        else if (c >= u'0' && c <= u'2' && i + 4 < text_.size() && IsDecimalDigit(text_[i + 3]) && IsDecimalDigit(text_[i + 4])) {
            const int value = (c - u'0') * 100 + (text_[i + 3] - u'0') * 10 + (text_[i + 4] - u'0');
            if (value >= 1 && value <= 255) {
                // Codes below 32 would pose as line breaks or fraction bars: they are dropped like the
                // control characters of the text itself.
                if (value >= 32)
                    Append(static_cast<char32_t>(value), 0.0, flags_);
                return i + 5;
            }
        }
        if (code == 0)
            return Character(i);
        Append(code, 0.0, flags_);
        return i + used;
    }

    // A backslash code at `i`; answers where the loop continues.
    size_t Code(size_t i) {
        const size_t n = text_.size();
        if (i + 1 >= n)
            return n;  // a last backslash is dropped
        const char16_t letter = text_[i + 1];
        std::u16string_view value;
        size_t next = i + 2;
        switch (letter) {
        case u'P':
            LineBreak();
            return i + 2;
        case u'p':
            if (ReadValue(i + 1, value, next) != Value::Closed)
                LineBreak();
            return next;
        case u'~':
            Append(VzMTextChar::kNonBreakingSpace, 0.0, flags_);
            return i + 2;
        case u'\\':
        case u'{':
        case u'}':
            Append(letter, 0.0, flags_);
            return i + 2;
        case u'O':
        case u'o':
            flags_ = letter == u'O' ? (flags_ | VzMTextChar::kOverline) : (flags_ & ~VzMTextChar::kOverline);
            return i + 2;
        case u'L':
        case u'l':
            flags_ = letter == u'L' ? (flags_ | VzMTextChar::kUnderline) : (flags_ & ~VzMTextChar::kUnderline);
            return i + 2;
        case u'C':
        case u'c':
            if (ReadValue(i + 1, value, next) == Value::Closed)
                color_ = ReadCodeColor(value);
            return next;
        case u'F':
        case u'f':
            if (ReadValue(i + 1, value, next) == Value::Closed) {
                const std::u16string_view name = value.substr(0, value.find(u'|'));
                CQyFont* font = name.empty() ? nullptr : m_.FontByName(name);
                font_ = font ? font : styleFont_;
            }
            return next;
        case u'H':
        case u'h':
            if (ReadValue(i + 1, value, next) == Value::Closed) {
                double v = 0.0;
                if (ReadCodeNumber(value, v)) {
                    const double h = value.back() == u'x' ? h_ * v : v;
                    if (std::fabs(h) <= VzMText::kMaxSize) {
                        heightBefore_ = h_;
                        h_ = h;
                    }
                }
            }
            return next;
        case u'W':
        case u'w':
            if (double v = 0.0; ReadValue(i + 1, value, next) == Value::Closed && ReadCodeNumber(value, v) &&
                                std::fabs(v) <= VzMText::kMaxSize)
                wf_ = v;
            return next;
        case u'Q':
        case u'q': {
            const Value kind = ReadValue(i + 1, value, next);
            if (double v = 0.0; kind == Value::Closed && ReadCodeNumber(value, v))
                oblique_ = v * M_PI / 180.0;
            else if (kind != Value::Closed)
                oblique_ = initialOblique_;
            return next;
        }
        case u'A':
        case u'a':
            if (ReadValue(i + 1, value, next) == Value::Closed && value[0] >= u'0' && value[0] <= u'2')
                fractionAlign_ = value[0] - u'0';
            return next;
        case u'S':
        case u's':
            return Stack(i + 2);
        case u'T':
        case u't': {
            const size_t end = text_.find(u';', i + 2);
            return end == std::u16string::npos ? n : end + 1;
        }
        case u'U':
        case u'u':
            return Unicode(i);
        default:
            return i + 1;  // the backslash is dropped; the character is laid out as it stands
        }
    }

    // "\U+XXXX": the code of the leading hexadecimal digits of the four characters after the "+". Without
    // a digit, or when the text ends before the third of them, only the backslash is dropped. A high
    // surrogate written so and followed by its low surrogate written so makes one character.
    size_t Unicode(size_t i) {
        const size_t n = text_.size();
        auto read = [&](size_t at, char32_t& code, size_t& next) {
            if (at + 2 >= n || text_[at] != u'\\' || (text_[at + 1] != u'U' && text_[at + 1] != u'u') ||
                at + 2 >= n || text_[at + 2] != u'+' || at + 5 >= n)
                return false;
            code = 0;
            int digits = 0;
            for (size_t k = at + 3; k < at + 7 && k < n; ++k) {
                const int d = CodeHexDigit(text_[k]);
                if (d < 0)
                    break;
                code = code * 16 + static_cast<char32_t>(d);
                ++digits;
            }
            next = std::min(at + 7, n);
            return digits > 0;
        };
        char32_t code = 0;
        size_t next = 0;
        if (!read(i, code, next))
            return i + 1;
        if (IsLeadUnit(code)) {
            char32_t low = 0;
            size_t after = 0;
            if (read(next, low, after) && IsTrailUnit(low)) {
                Append(0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00), 0.0, flags_);
                return after;
            }
        }
        // A code below 32 would pose as a line break or a fraction bar: it is dropped like the control
        // characters of the text itself.
        if (code >= 32)
            Append(code, 0.0, flags_);
        return next;
    }

    // "\S upper ^ lower ;" (or "/" or "#", which add a bar): the value runs to the ";" or the end of the text
    // and is taken as it stands, without codes.
    size_t Stack(size_t start) {
        const size_t n = text_.size();
        size_t end = text_.find(u';', start);
        if (end == std::u16string::npos)
            end = n;
        const std::u16string_view value = std::u16string_view(text_).substr(start, end - start);
        const size_t sep = value.find_first_of(u"^/#");
        const std::u16string_view upper = value.substr(0, sep);
        const std::u16string_view lower = sep == std::u16string_view::npos ? std::u16string_view() : value.substr(sep + 1);
        const bool bar = sep != std::u16string_view::npos && value[sep] != u'^';

        const double h = h_, s = 0.333 * h, h0 = heightBefore_;
        double upperOffset = s, lowerOffset = 0.0;
        if (fractionAlign_ == 0) {
            barOffset_ = s / 2.0;
        } else if (fractionAlign_ == 1) {
            upperOffset = s / 2.0 + h0 / 2.0;
            lowerOffset = upperOffset - s - h;
            barOffset_ = h0 / 2.0;
        } else {
            upperOffset = h0 - h;
            lowerOffset = upperOffset - s - h;
        }
        const double startX = penX_;
        const double upperWidth = StackPart(upper, upperOffset);
        const double upperEnd = penX_;
        penX_ = startX;
        const double lowerWidth = StackPart(lower, lowerOffset);
        penX_ = std::max(upperEnd, penX_);
        if (bar) {
            VzMTextChar& r = recs_.emplace_back();
            r.code = VzMTextChar::kFractionBar;
            r.x = startX;
            r.stackOffset = barOffset_;
            r.height = static_cast<float>(h);
            r.width = r.advance = static_cast<float>(std::max(upperWidth, lowerWidth));
            r.widthFactor = static_cast<float>(wf_);
            r.oblique = static_cast<float>(oblique_);
            r.color = color_;
        }
        return end < n ? end + 1 : n;
    }

    // The characters of one part of a stacked fraction (at most kMaxStackChars); answers their width, a
    // space counting its advance.
    double StackPart(std::u16string_view part, double offset) {
        double width = 0.0;
        size_t kept = 0;
        for (size_t i = 0; i < part.size() && kept < VzMText::kMaxStackChars; ++i, ++kept) {
            char32_t code = part[i];
            if (IsLeadUnit(code) && i + 1 < part.size() && IsTrailUnit(part[i + 1]))
                code = 0x10000 + ((code - 0xD800) << 10) + (part[++i] - 0xDC00);
            const VzMTextChar& r = Append(code, offset, 0);
            width += code == u' ' ? r.advance : r.width;
        }
        return width;
    }

    void LineBreak() {
        VzMTextChar& r = recs_.emplace_back();
        r.code = VzMTextChar::kLineBreak;
        r.x = penX_;
        r.height = static_cast<float>(h_);
        r.widthFactor = static_cast<float>(wf_);
        r.oblique = static_cast<float>(oblique_);
        r.color = color_;
    }

    // A measured character record at the pen, which moves on by its advance.
    const VzMTextChar& Append(char32_t code, double stackOffset, uint8_t flags) {
        VzMTextChar& r = recs_.emplace_back();
        r.code = code;
        r.x = penX_;
        r.stackOffset = stackOffset;
        r.font = font_;
        r.height = static_cast<float>(h_);
        r.widthFactor = static_cast<float>(wf_);
        r.oblique = static_cast<float>(oblique_);
        r.flags = flags;
        r.color = color_;
        // The non-breaking space is as wide as a space (fonts have no glyph for its code 1).
        const uint32_t glyphCode = code == VzMTextChar::kNonBreakingSpace ? u' ' : code;
        const CQyGlyph* glyph = font_ ? font_->GetGlyph(glyphCode, true) : nullptr;
        const double s = wf_ * h_;
        if (glyph) {
            r.width = static_cast<float>(glyph->right * s);
            r.advance = static_cast<float>((glyph->advance + m_.charSpacing) * s);
        }
        penX_ += r.advance;
        return r;
    }

    VzMText& m_;
    const std::u16string& text_;
    std::vector<VzMTextChar>& recs_;
    double h_ = 1.0, wf_ = 1.0, oblique_ = 0.0;
    double initialWf_ = 1.0, initialOblique_ = 0.0;
    double heightBefore_ = 1.0;  // the height before the last height code
    double groupHeight_ = 1.0;
    uint8_t flags_ = 0, groupFlags_ = 0;
    int16_t color_ = VzMTextChar::kColorByOwner;
    int fractionAlign_ = 0;
    double barOffset_ = 0.0;    // of the last stacked fraction under fraction alignment 0 or 1
    double penX_ = 0.0;
    CQyFont* styleFont_ = nullptr;
    CQyFont* font_ = nullptr;
};

VzMText::VzMText() = default;
VzMText::~VzMText() = default;

bool VzMText::SetText(std::u16string_view text, size_t limit) {
    text_.clear();
    for (char16_t c : text) {
        if (c < 32)
            continue;
        if (text_.size() >= limit)
            break;
        text_ += c;
    }
    // A pair cut in half at the limit loses its first half too.
    if (text_.size() >= limit && !text_.empty() && IsLeadUnit(text_.back()))
        text_.pop_back();
    return true;
}

void VzMText::CopyLayoutFrom(const VzMText& other) {
    textStyle = other.textStyle;
    height = other.height;
    rotation = other.rotation;
    widthFactor = other.widthFactor;
    oblique = other.oblique;
    alignment = other.alignment;
    mirror = other.mirror;
    wrapWidth = other.wrapWidth;
    lineSpacing = other.lineSpacing;
    charSpacing = other.charSpacing;
    text_ = other.text_;
}

double VzMText::EffHeight() const { return height == 0.0 && textStyle ? textStyle->height : height; }
double VzMText::EffWidthFactor() const { return widthFactor == 0.0 && textStyle ? textStyle->widthFactor : widthFactor; }
double VzMText::EffOblique() const { return oblique == 0.0 && textStyle ? textStyle->oblique : oblique; }
CQyFont* VzMText::StyleFont() const { return textStyle ? textStyle->Font() : nullptr; }

CQyFont* VzMText::FontByName(std::u16string_view name) {
    for (const CodeFont& f : fonts_) {
        if (EqualsNoCase(f.name, name))
            return f.font.get();
    }
    auto font = std::make_unique<CQyFont>();
    // A name no font answers to opens the registry's fallback font all the same.
    OpenFontByName(EngineFonts(), *font, name, false);
    fonts_.push_back(CodeFont{std::u16string(name), std::move(font)});
    return fonts_.back().font.get();
}

void VzMText::Layout() {
    records.clear();
    lineCount = 0;
    records.reserve(text_.size() + 2);
    VzMTextReader(*this).Run();
    if (!records.empty()) {
        WrapLines();
        PlaceLines();
    }
    if (records.empty()) {
        // Nothing to show (no text, or only blanks and line breaks): an empty block, not the last one.
        lineCount = 0;
        blockWidth = blockHeight = 0.0;
    }
}
