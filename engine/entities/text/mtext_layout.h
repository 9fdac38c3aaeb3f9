#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CQyFont;
class VzDbTextStyle;

// One laid-out character of a multi-line text: its pen position and baseline relative to the insertion
// point (before rotation), the font and size it is drawn with, and its decorations.
struct VzMTextChar {
    // Codes that are not characters.
    static constexpr uint32_t kRemoved = 0;       // only during layout
    static constexpr uint32_t kNonBreakingSpace = 1;
    static constexpr uint32_t kFractionBar = 7;
    static constexpr uint32_t kLineBreak = 10;    // only during layout
    static constexpr uint8_t kOverline = 1;
    static constexpr uint8_t kUnderline = 2;
    static constexpr int16_t kColorByOwner = 257;

    uint32_t code = 0;          // the character (a whole code point, also beyond the Basic Multilingual Plane)
    double x = 0.0;             // pen position
    double y = 0.0;             // baseline of the character's line
    double stackOffset = 0.0;   // raise of a stacked-fraction part or bar above the baseline
    CQyFont* font = nullptr;    // not owned; null for fraction bars
    float height = 0.0f;
    float width = 0.0f;         // ink width: glyph width x width factor x height
    float advance = 0.0f;       // (glyph advance + character spacing) x width factor x height; a bar's length
    float widthFactor = 0.0f;
    float oblique = 0.0f;       // radians
    uint8_t flags = 0;          // kOverline, kUnderline
    int16_t color = kColorByOwner;
    uint32_t line = 0;          // 0 for the first line
};

// Layout of a text with inline format codes (line breaks, font, height, width factor, obliquing, colour,
// underline and overline, stacked fractions, special characters) into character records: every character
// measured with its font's glyph metrics, lines broken at the wrap width, stacked with the line spacing and
// aligned about the insertion point. Nothing is drawn, turned or placed here: the records are relative to the
// insertion point and unrotated, and the owning entity applies rotation, position and drawing.
//
// The owner sets the parameters and the text, and calls Layout from its Update; the records stay valid until
// the next layout. Files: mtext_layout.cpp (text, character loop and format codes), mtext_lines.cpp (word
// wrap, line placement, alignment and block size).
class VzMText {
public:
    // Characters SetText keeps.
    static constexpr size_t kMaxChars = 7996;
    // Longest value of a format code ("\H2.5;"): a value not closed within this many characters is dropped.
    static constexpr size_t kMaxValueChars = 79;
    // Characters kept of each part of a stacked fraction.
    static constexpr size_t kMaxStackChars = 30;
    // Largest magnitude of a height or width factor the layout works with: larger ones (a code's value, or
    // an owner's height) would overflow the records' sizes; codes asking for more change nothing, and the
    // owner's values are held to it.
    static constexpr double kMaxSize = 1e12;

    VzMText();
    ~VzMText();
    VzMText(const VzMText&) = delete;
    VzMText& operator=(const VzMText&) = delete;

    // Replaces the text: characters below U+0020 (line feeds, tabs ...) are dropped and at most `limit`
    // code units kept, a surrogate pair never split. Does not lay out. True.
    bool SetText(std::u16string_view text, size_t limit = kMaxChars);
    const std::u16string& Text() const { return text_; }
    // Copies the parameters (style reference included) and the text of another layout; not its records.
    void CopyLayoutFrom(const VzMText& other);

    // Rebuilds records, line count and block size from the text and the parameters. An empty result (no
    // text, or only blanks and line breaks) gives no records, no lines and a block of size 0.
    void Layout();
    // The two steps that end Layout when records remain: word wrap (line of each record, spaces removed)
    // and line placement (baselines, alignment, block size, mirroring).
    void WrapLines();
    void PlaceLines();

    // The height, width factor and oblique angle in effect: the object's own, or the style's where it is 0.
    double EffHeight() const;
    double EffWidthFactor() const;
    double EffOblique() const;
    // The style's font, or null without a style.
    CQyFont* StyleFont() const;
    // Fonts opened by font codes of the text so far (kept for the life of the object).
    size_t CodeFontCount() const { return fonts_.size(); }

    // ---- parameters (the owner checks their ranges) ----
    VzDbTextStyle* textStyle = nullptr;  // not owned
    double height = 1.0;                 // 0: the style's height
    double rotation = 0.0;               // radians, kept for the owner
    double widthFactor = 1.0;            // 0: the style's
    double oblique = 0.0;                // radians; 0: the style's
    uint8_t alignment = 0;               // 0..8: rows bottom, middle, top; columns left, centre, right
    uint8_t mirror = 0;                  // mirrored about the vertical through the insertion point
    double wrapWidth = 0.0;              // 0, or not above width factor x height: no wrapping
    double lineSpacing = 1.0;            // factor: baselines lineSpacing / 0.6 heights apart
    double charSpacing = 0.0;            // extra advance in units of width factor x height

    // ---- results of the last layout ----
    double blockHeight = 0.0;
    double blockWidth = 0.0;
    std::vector<VzMTextChar> records;
    uint32_t lineCount = 0;

private:
    struct CodeFont {
        std::u16string name;  // as the text named it
        std::unique_ptr<CQyFont> font;
    };
    friend class VzMTextReader;
    // The font a font code names, opened on first use and kept.
    CQyFont* FontByName(std::u16string_view name);

    std::u16string text_;
    std::vector<CodeFont> fonts_;
};
