/*
 * Checks where text lands, how large it is measured and how fonts and flags change it. The usual
 * path is to select a font, set modes, draw or measure, then compare the painted pixels with
 * GetTextExtent and GetTextMetrics. Expected values are thus mostly taken from the surface's own
 * measurements, which keeps the tests from depending on exact glyph sizes. With an opaque
 * background the painted area is the whole text box, and with a transparent one it is only the
 * ink; the tests choose between the two on purpose. Measurements depend on the selected font, so
 * they must be taken while that font is still selected.
 */
#include <gtest/gtest.h>

#include "dc_test_support.h"

namespace {

// Differs from both the white page and the black text, so box, ink and untouched page can be told
// apart by colour.
constexpr COLORREF kDcTextBk = RGB(0, 200, 255);

// The sign of the height is passed on unchanged: negative asks for a character height, positive
// for a cell height.
VzFontSpec DcArial(int height) {
    VzFontSpec f;
    f.face = u"Arial";
    f.height = height;
    return f;
}

// The box (left, top, width, height) the alignment flags put the text's advance and cell in, by the rules
// the surface states: x is the left edge, centre or right edge; y the top, base line or bottom.
VzRect ExpectedTextBox(int x, int y, uint32_t align, VzSize extent, const VzTextMetrics& tm) {
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so centre is tested first and against its
    // full mask. A plain bit test for TA_RIGHT would also accept centred text.
    int left = x;
    if ((align & TA_CENTER) == TA_CENTER)
        left = x - extent.cx / 2;
    else if (align & TA_RIGHT)
        left = x - extent.cx;
    // The same overlap exists here: TA_BASELINE (24) contains the bit of TA_BOTTOM (8).
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = y - tm.ascent;
    else if (align & TA_BOTTOM)
        top = y - tm.height;
    return VzRect{left, top, left + extent.cx, top + tm.height};
}

struct AlignCase {
    uint32_t align;
};

// Holds no state of its own; it only passes the alignment flags to the parameterized test.
class DcTextAlignment : public ::testing::TestWithParam<AlignCase> {};

// With an opaque background the text's box is filled exactly where the alignment puts it; the glyphs
// drawn without background lie in that box, reaching near its left and right ends (side bearings aside).
TEST_P(DcTextAlignment, PlacesTheTextBoxAtTheReferencePoint) {
    const uint32_t align = GetParam().align;
    const std::u16string text = u"Hxgy Text";
    VzBitmap opaque(240, 120);
    VzDC dc(opaque);
    dc.SelectFont(DcArial(-20));
    dc.SetTextAlign(align);
    dc.SetBkColor(kDcTextBk);
    dc.SetBkMode(OPAQUE);
    ASSERT_TRUE(dc.TextOut(120, 60, text));
    const VzSize extent = dc.GetTextExtent(text);
    const VzTextMetrics tm = dc.GetTextMetrics();
    // A missing or tiny text would make the box comparisons below meaningless, so the test stops
    // here.
    ASSERT_GT(extent.cx, 40);
    EXPECT_EQ(extent.cy, tm.height);
    const VzRect expected = ExpectedTextBox(120, 60, align, extent, tm);
    const VzRect box = DcPaintedBox(opaque);
    EXPECT_EQ(box.left, expected.left);
    EXPECT_EQ(box.top, expected.top);
    EXPECT_EQ(box.right, expected.right);
    EXPECT_EQ(box.bottom, expected.bottom);
    // Inside the box: background and black glyph pixels only (no smoothing).
    int glyphPixels = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const COLORREF c = opaque.PixelColor(x, y);
            EXPECT_TRUE(c == kDcTextBk || c == 0) << x << "," << y;
            // The comparison adds 1 for a black pixel and 0 otherwise.
            glyphPixels += c == 0;
        }
    EXPECT_GT(glyphPixels, 100);

    // A second bitmap is needed because the filled box on the first one hides how far the ink
    // itself reaches.
    VzBitmap glyphs(240, 120);
    VzDC dg(glyphs);
    dg.SelectFont(DcArial(-20));
    dg.SetTextAlign(align);
    dg.SetBkMode(TRANSPARENT);
    dg.TextOut(120, 60, text);
    const VzRect ink = DcPaintedBox(glyphs);
    EXPECT_NEAR(ink.left, expected.left, 2);
    EXPECT_NEAR(ink.right, expected.right, 2);
    EXPECT_GE(ink.top, expected.top);
    EXPECT_LE(ink.bottom, expected.bottom);
    // The capital's top is near the ascent, the descenders reach into the descent.
    EXPECT_LE(ink.top, expected.top + tm.ascent / 2);
    // The base line lies at top + ascent, so a bottom edge beyond it means that g and y reach
    // below the line.
    EXPECT_GT(ink.bottom, expected.top + tm.ascent);
}

// TA_LEFT and TA_TOP are both 0, so the first case is also the default alignment of a surface.
INSTANTIATE_TEST_SUITE_P(NineAlignments, DcTextAlignment,
                         ::testing::Values(AlignCase{TA_LEFT | TA_TOP}, AlignCase{TA_CENTER | TA_TOP},
                                           AlignCase{TA_RIGHT | TA_TOP}, AlignCase{TA_LEFT | TA_BASELINE},
                                           AlignCase{TA_CENTER | TA_BASELINE}, AlignCase{TA_RIGHT | TA_BASELINE},
                                           AlignCase{TA_LEFT | TA_BOTTOM}, AlignCase{TA_CENTER | TA_BOTTOM},
                                           AlignCase{TA_RIGHT | TA_BOTTOM}));

TEST(DcText, NegativeHeightIsTheCharacterHeightPositiveTheCell) {
    VzBitmap bitmap(8, 8);
    VzDC dc(bitmap);
    dc.SelectFont(DcArial(30));
    const VzTextMetrics cell = dc.GetTextMetrics();
    EXPECT_NEAR(cell.height, 30, 1);
    dc.SelectFont(DcArial(-30));
    const VzTextMetrics character = dc.GetTextMetrics();
    EXPECT_GT(character.height, 30);  // the em plus the internal leading
    // Internal leading is the part of the cell above the character height: a cell of 34 for a
    // height of -30 leaves 4.
    EXPECT_EQ(character.internalLeading, character.height - 30);
    EXPECT_EQ(character.ascent + character.descent, character.height);
    EXPECT_GT(character.aveCharWidth, 5);
    EXPECT_GE(character.maxCharWidth, character.aveCharWidth);
}

TEST(DcText, DefaultGuiFontIsEightPointDialogFace) {
    const VzFontSpec f = DefaultGuiFont();
    EXPECT_EQ(f.face, u"MS Shell Dlg");
    // Eight points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11; the minus
    // sign marks a character height.
    EXPECT_EQ(f.height, -11);
    VzBitmap bitmap(8, 8);
    VzDC dc(bitmap);
    // No font has been selected, so this is the one the surface starts with.
    EXPECT_EQ(dc.CurrentFont().height, -11);
    const VzTextMetrics tm = dc.GetTextMetrics();
    // The face is a logical name that can stand for different real fonts, so only a range of cell
    // heights is demanded.
    EXPECT_GE(tm.height, 11);
    EXPECT_LE(tm.height, 16);
}

TEST(DcText, ExtentGrowsWithTheTextAndBoldIsWider) {
    VzBitmap bitmap(8, 8);
    VzDC dc(bitmap);
    dc.SelectFont(DcArial(-16));
    EXPECT_EQ(dc.GetTextExtent(u"").cx, 0);
    const int one = dc.GetTextExtent(u"Word").cx;
    // The space between the words makes the whole more than twice one word.
    EXPECT_GT(dc.GetTextExtent(u"Word Word").cx, 2 * one);
    VzFontSpec bold = DcArial(-16);
    bold.weight = FW_BOLD;
    dc.SelectFont(bold);
    // The regular width was measured before the bold font was selected and serves as the
    // reference.
    EXPECT_GT(dc.GetTextExtent(u"Word").cx, one);
}

TEST(DcText, RotatedTextTurnsItsBoxAboutTheReferencePoint) {
    VzBitmap bitmap(120, 160);
    VzDC dc(bitmap);
    VzFontSpec f = DcArial(-16);
    f.escapement = 900;  // upward
    dc.SelectFont(f);
    // The background mode is left at its default, OPAQUE, so the whole turned box is painted and
    // can be measured.
    dc.SetBkColor(kDcTextBk);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(40, 140, u"Upward text");
    // The extent is that of the unturned text, so its width is expected along y and its height
    // along x. A text of 80 by 18 would fill y 60 to 140 and x 40 to 58.
    const VzSize extent = dc.GetTextExtent(u"Upward text");
    const VzRect box = DcPaintedBox(bitmap);
    // The text's top edge runs up from (40, 140); its glyphs stand on their base line to the right of it.
    EXPECT_NEAR(box.bottom, 140, 1);
    EXPECT_NEAR(box.top, 140 - extent.cx, 1);
    EXPECT_NEAR(box.left, 40, 1);
    EXPECT_NEAR(box.right, 40 + extent.cy, 1);
}

TEST(DcText, WidthStretchesTheFaceSoThatItsLetterXIsThatWide) {
    VzBitmap bitmap(400, 80);
    VzDC dc(bitmap);
    dc.SetBkMode(TRANSPARENT);
    VzFontSpec f = DcArial(-40);
    dc.SelectFont(f);
    // Natural width and cell height are taken before any width is set, as the base for the ratios
    // in the loop.
    const int natural = dc.GetTextExtent(u"xxxxxxxxxx").cx;
    const int cell = dc.GetTextMetrics().height;
    dc.TextOut(10, 10, u"HIH");
    const VzRect plain = DcPaintedBox(bitmap);
    for (int width : {12, 20, 30}) {
        SCOPED_TRACE(width);
        f.width = width;
        dc.SelectFont(f);
        // Within the rounding of hinted advances to whole pixels.
        EXPECT_NEAR(dc.GetTextExtent(u"xxxxxxxxxx").cx, 10 * width, 1.2 * width);
        EXPECT_EQ(dc.GetTextMetrics().height, cell);  // as high as before
        // The previous drawing has to be wiped, or its pixels would be counted in the new box.
        bitmap.Fill(VzBitmap::FromColor(0xFFFFFF));
        dc.TextOut(10, 10, u"HIH");
        const VzRect wide = DcPaintedBox(bitmap);
        // The ink should widen in the same ratio as the letter x: if ten letters measured 200
        // before, a width of 30 asks for 1.5 times the plain ink, within 0.18.
        const double asked = width * 10.0 / natural;
        EXPECT_NEAR(double(wide.Width()) / plain.Width(), asked, 0.12 * asked);
        EXPECT_EQ(wide.Height(), plain.Height());
    }
}

TEST(DcText, UpdateCurrentPositionMovesAlongTheText) {
    VzBitmap bitmap(200, 40);
    VzDC dc(bitmap);
    dc.SelectFont(DcArial(-14));
    dc.SetTextAlign(TA_UPDATECP | TA_TOP);
    dc.SetBkColor(kDcTextBk);
    dc.MoveTo(10, 5);
    // Under TA_UPDATECP the given (0, 0) is ignored and the text starts at the current position
    // (10, 5). Afterwards only x has moved, by the width of the text.
    dc.TextOut(0, 0, u"abc");
    EXPECT_EQ(dc.CurrentPosition().x, 10 + dc.GetTextExtent(u"abc").cx);
    EXPECT_EQ(dc.CurrentPosition().y, 5);
    EXPECT_EQ(DcPaintedBox(bitmap).left, 10);
}

TEST(DcText, ExtTextOutFillsAndClipsToItsRectangle) {
    VzBitmap bitmap(200, 40);
    VzDC dc(bitmap);
    dc.SelectFont(DcArial(-20));
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(kDcTextBk);
    const VzRect r{5, 5, 40, 30};
    // ETO_OPAQUE fills the rectangle with the background colour even though the background mode is
    // TRANSPARENT, and ETO_CLIPPED cuts the text at its edges. The painted box equals the
    // rectangle only if both work.
    dc.ExtTextOut(8, 6, ETO_OPAQUE | ETO_CLIPPED, &r, u"Long text that does not fit");
    const VzRect box = DcPaintedBox(bitmap);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 30);
    int glyphs = 0;
    for (int y = 5; y < 30; ++y)
        for (int x = 5; x < 40; ++x)
            glyphs += bitmap.PixelColor(x, y) == 0;
    // Black pixels inside show that the fill does not cover the text.
    EXPECT_GT(glyphs, 20);
}

TEST(DcText, DrawTextCentresASingleLineAndMeasures) {
    VzBitmap bitmap(200, 60);
    VzDC dc(bitmap);
    dc.SelectFont(DcArial(-14));
    dc.SetBkColor(kDcTextBk);
    // The rectangle starts without any size, so the width and height found afterwards come from
    // the measurement alone.
    VzRect measure{10, 10, 10, 10};
    const int h = dc.DrawText(u"Centred", measure, DT_SINGLELINE | DT_CALCRECT);
    const VzSize extent = dc.GetTextExtent(u"Centred");
    EXPECT_EQ(measure.right - measure.left, extent.cx);
    EXPECT_EQ(measure.bottom - measure.top, extent.cy);
    EXPECT_EQ(h, extent.cy);
    EXPECT_TRUE(DcPainted(bitmap).empty());  // measuring draws nothing

    VzRect r{20, 10, 180, 50};
    dc.DrawText(u"Centred", r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const VzRect box = DcPaintedBox(bitmap);  // the opaque text box
    EXPECT_EQ(box.Width(), extent.cx);
    EXPECT_EQ(box.Height(), extent.cy);
    // An odd remainder cannot be split evenly, so the margins may differ by one: 109 spare pixels
    // give 54 and 55.
    EXPECT_NEAR(box.left - r.left, r.right - box.right, 1);
    EXPECT_NEAR(box.top - r.top, r.bottom - box.bottom, 1);
}

TEST(DcText, DrawTextBreaksWordsIntoLinesInsideTheRectangle) {
    VzBitmap bitmap(200, 200);
    VzDC dc(bitmap);
    dc.SelectFont(DcArial(-14));
    dc.SetBkMode(TRANSPARENT);
    const std::u16string text = u"Several words that will need more than one line here";
    // Only the width of 100 limits the text; the height of zero is replaced by the measurement.
    VzRect calc{10, 10, 110, 10};
    const int height = dc.DrawText(text, calc, DT_WORDBREAK | DT_CALCRECT);
    const int lineHeight = dc.GetTextMetrics().height;
    EXPECT_GE(height, 3 * lineHeight);
    // Lines are stacked at exactly the cell height, with no extra space between them.
    EXPECT_EQ(height % lineHeight, 0);
    EXPECT_LE(calc.right, 110);
    VzRect r{10, 10, 110, 190};
    dc.DrawText(text, r, DT_WORDBREAK);
    const VzRect ink = DcPaintedBox(bitmap);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 110);
    EXPECT_LE(ink.bottom, 10 + height);
    // Ink has to reach into the last measured line, so the measured height includes no empty line
    // at the end.
    EXPECT_GT(ink.bottom, 10 + height - lineHeight);
}

TEST(DcText, PrefixAmpersandsAreTakenOutUnlessAsked) {
    VzBitmap a(200, 30), b(200, 30);
    VzDC da(a), db(b);
    for (VzDC* dc : {&da, &db}) {
        dc->SelectFont(DcArial(-14));
        dc->SetBkMode(TRANSPARENT);
    }
    VzRect ra{0, 0, 200, 30}, rb{0, 0, 200, 30};
    // A doubled ampersand stands for one visible "&", while a single one is taken out and leaves
    // "Save".
    da.DrawText(u"&&Save", ra, DT_SINGLELINE | DT_CALCRECT);
    db.DrawText(u"&Save", rb, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(ra.Width(), da.GetTextExtent(u"&Save").cx);
    EXPECT_EQ(rb.Width(), db.GetTextExtent(u"Save").cx);
    VzRect rn{0, 0, 200, 30};
    // DT_NOPREFIX turns this off, so the ampersand is measured like other characters.
    db.DrawText(u"&Save", rn, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_EQ(rn.Width(), db.GetTextExtent(u"&Save").cx);
}

// The character after a single '&' is underlined, also when the text is broken into lines.
TEST(DcText, PrefixUnderlineFollowsItsCharacterIntoWrappedLines) {
    // The same words are drawn with and without the prefix, so the pixels that differ are the
    // underline alone.
    VzBitmap plain(120, 80), marked(120, 80);
    VzDC dp(plain), dm(marked);
    for (VzDC* dc : {&dp, &dm}) {
        dc->SelectFont(DcArial(-14));
        dc->SetBkMode(TRANSPARENT);
    }
    // The rectangle is 58 pixels wide, meant to hold one word per line, so the marked word falls
    // on the third.
    VzRect rp{2, 2, 60, 78}, rm{2, 2, 60, 78};
    dp.DrawText(u"word word word", rp, DT_WORDBREAK);
    dm.DrawText(u"word word &word", rm, DT_WORDBREAK);
    const int lineHeight = dm.GetTextMetrics().height;
    const int ascent = dm.GetTextMetrics().ascent;
    // The row limits below count from the third line, so they hold only if the text really wrapped
    // that far.
    ASSERT_GE(DcPaintedBox(plain).bottom, 2 + 2 * lineHeight);  // three lines
    int extra = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            if (marked.Pixel(x, y) == plain.Pixel(x, y))
                continue;
            ++extra;
            EXPECT_EQ(marked.Pixel(x, y), kDcBlack);
            // With a line height of 16 and an ascent of 13, the underline has to lie in rows 47 to
            // 49.
            EXPECT_GE(y, 2 + 2 * lineHeight + ascent) << "on the last line, under its base line";
            EXPECT_LT(y, 2 + 3 * lineHeight);
        }
    // Without a minimum the test would also pass if no underline were drawn at all.
    EXPECT_GE(extra, 5);
}

}  // namespace
