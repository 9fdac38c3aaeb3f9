/*
 * Draws one page that exercises pens, brushes, markers, text, blits and clipping, then saves it as
 * a PNG, loads it back and compares the pixels. All blocks share one surface, so pens, brushes,
 * modes and fonts carry over from block to block; where a later block relies on a plain setting,
 * the earlier one has to put it back. Only saving, loading and the comparison are checked, so a
 * wrongly drawn figure does not fail the test and shows only to someone looking at the page.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dc_test_support.h"
#include "platform/draw_helpers.h"
#include "support/temp_folder.h"

namespace {

// A page with every kind of figure, hatch, marker, text placement and blit, saved as a PNG so it can be
// looked at (the file stays in the temporary folder).
TEST(DcTestPage, DrawsEveryKindOfFigureAndSavesIt) {
    VzBitmap page(720, 540);
    VzDC dc(page);
    const COLORREF blue = RGB(20, 60, 200), red = RGB(210, 30, 30), green = RGB(20, 150, 60);

    // Pen styles and widths.
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    for (int i = 0; i < 5; ++i) {
        dc.SelectPen(DcPenOf(blue, styles[i]));
        dc.MoveTo(10, 10 + 8 * i);
        dc.LineTo(200, 10 + 8 * i);
    }
    // Widths 2, 4 and 6 start at y 62, 74 and 86. The 12 pixel steps keep even the widest line
    // clear of its neighbours.
    for (int w = 2; w <= 6; w += 2) {
        dc.SelectPen(DcPenOf(red, PS_SOLID, w));
        dc.MoveTo(10, 50 + 6 * w);
        dc.LineTo(200, 60 + 6 * w);
    }
    dc.SelectPen(DcPenOf(0));
    for (int a = 0; a < 16; ++a) {  // a fan of one-pixel lines
        // The offsets lie on a circle of radius 40 in steps of 22.5 degrees, for example 40 *
        // cos(22.5) = 37. The dy table is dx moved on by four entries, a quarter turn.
        static const int dx[] = {40, 37, 28, 15, 0, -15, -28, -37, -40, -37, -28, -15, 0, 15, 28, 37};
        static const int dy[] = {0, 15, 28, 37, 40, 37, 28, 15, 0, -15, -28, -37, -40, -37, -28, -15};
        dc.MoveTo(260, 60);
        dc.LineTo(260 + dx[a], 60 + dy[a]);
    }

    // Rectangles with the six hatches, opaque and transparent background.
    for (int h = 0; h < 6; ++h) {
        dc.SelectPen(DcPenOf(0));
        dc.SelectBrush(DcBrushOf(green, BS_HATCHED, h));
        dc.SetBkColor(RGB(255, 255, 180));
        // Even hatches fill the gaps between their lines with the pale yellow background colour;
        // odd ones leave the page showing through.
        dc.SetBkMode(h % 2 ? TRANSPARENT : OPAQUE);
        dc.Rectangle(10 + 50 * h, 120, 55 + 50 * h, 165);
    }
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 255));

    // Star polygons: alternate and winding.
    const VzPoint star[5] = {{360, 20}, {390, 110}, {315, 55}, {405, 55}, {330, 110}};
    dc.SelectBrush(DcBrushOf(RGB(250, 200, 60)));
    // The star's outline crosses itself and goes round its centre twice. ALTERNATE therefore
    // leaves the centre unfilled, while WINDING fills it in the second star.
    dc.SetPolyFillMode(ALTERNATE);
    dc.Polygon(star, 5);
    VzPoint star2[5];
    for (int i = 0; i < 5; ++i)
        star2[i] = {star[i].x + 110, star[i].y};
    dc.SetPolyFillMode(WINDING);
    dc.Polygon(star2, 5);
    dc.SetPolyFillMode(ALTERNATE);

    // Ellipse, arc, pie, wide-pen ellipse.
    dc.SelectBrush(DcBrushOf(RGB(160, 200, 255)));
    dc.Ellipse(540, 15, 620, 70);
    // The last four numbers are two points that give the directions from the centre where the arc
    // starts and ends. They need not lie on the ellipse; here they are corners of its box.
    dc.Arc(630, 15, 710, 70, 710, 15, 630, 70);
    dc.Pie(540, 75, 620, 130, 620, 75, 540, 75);
    dc.SelectPen(DcPenOf(red, PS_SOLID, 4));
    dc.Ellipse(630, 75, 710, 130);
    // Without this the markers would be drawn with the red pen of width 4.
    dc.SelectPen(DcPenOf(0));

    // Markers.
    dc.SelectBrush(DcBrushOf(RGB(255, 120, 0)));
    // Both rows hold the same markers, first with the last flag false, then true. The plus marker
    // takes no such flag and is the same in both.
    for (int i = 0; i < 2; ++i) {
        const int y = 190 + 20 * i;
        DrawCircleMarker(dc, 20, y, 3, i == 1);
        DrawCircleMarker(dc, 45, y, 6, i == 1);
        DrawDiamondMarker(dc, 70, y, 5, i == 1);
        DrawSquareMarker(dc, 95, y, 4, i == 1);
        DrawSquareMarker(dc, 115, y, 0, i == 1);
        DrawPlusMarker(dc, 135, y, 5);
    }
    dc.SelectPen(DcPenOf(0, PS_DOT));
    dc.SetBkMode(TRANSPARENT);
    // This mode combines pen and page as NOT (pen XOR page). A black pen thus inverts what lies
    // beneath it, and drawing the same figure again would restore the page.
    dc.SetROP2(R2_NOTXORPEN);
    DrawThickRect(dc, VzRect{160, 180, 300, 225});
    dc.SetROP2(R2_COPYPEN);
    dc.SetBkMode(OPAQUE);
    dc.SelectPen(DcPenOf(0));

    // Text at a reference point (red cross) in the nine alignments.
    const uint32_t vertical[3] = {TA_TOP, TA_BASELINE, TA_BOTTOM};
    const uint32_t horizontal[3] = {TA_LEFT, TA_CENTER, TA_RIGHT};
    const char16_t* names[3][3] = {{u"Top Left", u"Top Center", u"Top Right"},
                                   {u"Base Left", u"Base Center", u"Base Right"},
                                   {u"Bottom Left", u"Bottom Center", u"Bottom Right"}};
    // The pale background makes the extent of each text box visible around its reference point.
    dc.SetBkColor(RGB(220, 235, 255));
    for (int v = 0; v < 3; ++v)
        for (int h = 0; h < 3; ++h) {
            const int x = 90 + 130 * h, y = 260 + 35 * v;
            dc.SetTextAlign(vertical[v] | horizontal[h]);
            dc.TextOut(x, y, names[v][h]);
            // The cross is set after the text so that the opaque text box cannot cover it.
            dc.SetPixel(x, y, red);
            dc.SetPixel(x - 2, y, red);
            dc.SetPixel(x + 2, y, red);
            dc.SetPixel(x, y - 2, red);
            dc.SetPixel(x, y + 2, red);
        }
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.SetBkMode(TRANSPARENT);
    VzFontSpec font;
    font.face = u"Arial";
    font.height = -18;
    font.weight = FW_BOLD;
    // Escapement counts tenths of a degree, so 450 is 45 degrees and the 900 below is straight up.
    font.escapement = 450;
    dc.SelectFont(font);
    dc.SetTextColor(blue);
    dc.TextOut(470, 340, u"Rotated 45\u00b0");
    font.escapement = 900;
    font.weight = FW_NORMAL;
    font.italic = true;
    dc.SelectFont(font);
    dc.TextOut(640, 350, u"Upward");
    font.escapement = 0;
    font.italic = false;
    font.underline = true;
    // A positive height sets the whole cell, while the -18 used until now sets the character
    // height without internal leading.
    font.height = 22;
    dc.SelectFont(font);
    dc.TextOut(470, 380, u"Cell 22, underlined");
    dc.SelectFont(DefaultGuiFont());
    dc.SetTextColor(0);
    VzRect box{10, 370, 200, 420};
    dc.SelectBrush(DcBrushOf(RGB(240, 240, 240)));
    dc.Rectangle(box.left, box.top, box.right, box.bottom);
    dc.DrawText(u"Centred in its box", box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    VzRect wrap{210, 370, 330, 440};
    dc.Rectangle(wrap.left, wrap.top, wrap.right, wrap.bottom);
    // The inset keeps the text off the frame just drawn. The new rectangle is built in full from
    // the old edges before it is assigned, giving 213, 372, 327, 438.
    wrap = VzRect{wrap.left + 3, wrap.top + 2, wrap.right - 3, wrap.bottom - 2};
    dc.DrawText(u"A longer text broken into lines at its words, with &Prefix", wrap, DT_WORDBREAK);

    // Blits: the ruler corner copied, stretched near and smooth, transparent, blended.
    DrawResourceBitmap(dc, 10, 450, kEngineBitmapRulerCorner, 16, 16, CLR_INVALID);
    DrawResourceBitmap(dc, 30, 450, kEngineBitmapRulerCorner, 16, 16, RGB(212, 208, 200));
    const VzBitmap& corner = *EngineBitmap(kEngineBitmapRulerCorner);
    // Each of the 16 source pixels in a row covers 4 target pixels, so the corner shows as blocks
    // here and smoothed with HALFTONE below.
    dc.StretchBlt(60, 450, 64, 64, corner, 0, 0, 16, 16, SRCCOPY);
    dc.SetStretchBltMode(HALFTONE);
    dc.StretchBlt(130, 450, 64, 64, corner, 0, 0, 16, 16, SRCCOPY);
    dc.SetStretchBltMode(COLORONCOLOR);
    // A black ground gives the blend a known colour to mix with.
    dc.FillSolidRect(VzRect{200, 450, 264, 514}, RGB(0, 0, 0));
    dc.AlphaBlend(200, 450, 64, 64, corner, 0, 0, 16, 16, 128, false);

    // A polygon clip with lines through it.
    const VzPoint clip[4] = {{300, 450}, {360, 440}, {380, 520}, {290, 500}};
    dc.SelectClipPolygon(clip, 4, ALTERNATE, RGN_COPY);
    dc.SelectPen(DcPenOf(green));
    // The lines run from x 280 to 400, beyond the polygon's 290 to 380 on both sides, so the ends
    // that show are cut by the clip.
    for (int y = 430; y < 530; y += 3) {
        dc.MoveTo(280, y);
        dc.LineTo(400, y + 20);
    }
    // A null rectangle removes the clip.
    dc.SelectClipRect(nullptr);

    const TempFolder scratch("vz_dc_test_page_");
    const std::filesystem::path file = scratch.Path() / "page.png";
    ASSERT_TRUE(page.SavePng(file.u16string()));
    VzBitmap back;
    ASSERT_TRUE(back.LoadImageFile(file.u16string()));
    // PNG is lossless, so equal size and identical pixel values can be demanded.
    EXPECT_TRUE(DcSameBitmap(back, page));
}

}  // namespace
