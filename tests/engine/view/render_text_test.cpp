// The texts a view writes itself: screen labels of single-line texts, system-font texts and multi-line
// texts, rendered by a window-less view into a picture and found by the pixels of their colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/layer.h"
#include "database/selection_settings.h"
#include "database/text_style.h"
#include "entities/blockref/block_ref.h"
#include "entities/layout/viewport.h"
#include "entities/linear/line.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "entities/text/text_win.h"
#include "foundation/utf_convert.h"
#include "engine/foundation/text_test_python.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_settings.h"
#include "view/view_window.h"

namespace render_text_test {

// COLORREF packs a colour as 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 blue. Ink is found by
// exact colour match, so the background, the pens and the foreground have to stay distinct from
// each other.
constexpr COLORREF kBack = 0x202020;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kLayerBlue = 0xFF0000;
constexpr COLORREF kForeground = 0xC0C0C0;
constexpr int kSize = 240;
constexpr double kPi = 3.14159265358979323846;

// The bounds of the pixels of one colour.
struct Ink {
    // The bounds start inverted, so the first Add sets all four of them. While count is 0 they are
    // meaningless, which is why tests check count before they look at left or bottom.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    int count = 0;
    void Add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        ++count;
    }
    // Both bounds are inclusive: ink in columns 5 to 7 has width 3. The count guard keeps the
    // inverted bounds of an empty Ink out of the subtraction.
    int Width() const { return count ? right - left + 1 : 0; }
    int Height() const { return count ? bottom - top + 1 : 0; }
    // Half pixels are kept: columns 10 to 13 give 11.5. There is no guard for empty ink, where the
    // inverted bounds give -0.5.
    double CenterX() const { return (left + right) / 2.0; }
};

// Scans the whole picture, so two texts of one colour merge into a single Ink. Tests that measure
// one text therefore clear the model first or give the others another colour.
Ink InkOf(const VzBitmap& picture, COLORREF color) {
    Ink ink;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.PixelColor(x, y) == color)
                ink.Add(x, y);
    return ink;
}

// Saves the picture as <VZ_SCREENSHOT_DIR>/<name>.png when the variable is set.
void SavePicture(const VzBitmap& picture, const std::string& name) {
    // An empty value counts as unset. A failed write is reported without ending the calling test.
    const char* folder = std::getenv("VZ_SCREENSHOT_DIR");
    if (folder && *folder) {
        EXPECT_TRUE(picture.SavePng(FromUtf8(std::string(folder) + "/" + name + ".png")));
    }
}

// A window-less view of 240 x 240 pixels at one drawing unit per pixel, centred on (120, 120), showing the
// model space of its own drawing, whose current text style is the system face "Arial".
class TextRenderFixture : public ::testing::Test {
protected:
    // The settings are reset first, so each test starts from the same state. The text helpers
    // below name no style, so the style is made current here, before any text is created. A fatal
    // failure here, also one inside Place, keeps the test body from running.
    void SetUp() override {
        EngineSelSettings().Reset();
        ResetTextWinFaces();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        layer_ = drawing_.Layers().Add(u"Notes", kLayerBlue, nullptr, -3);
        ASSERT_NE(layer_, nullptr);
        style_ = drawing_.TextStyles().Add(u"Sheet", u"Arial", true);
        ASSERT_NE(style_, nullptr);
        style_->SetFont(u"Arial", true);
        drawing_.TextStyles().SetCurrent(style_);
        Place(view_);
    }
    // These settings are reached through global accessors and not through the fixture, so they are
    // put back for whichever test runs next.
    void TearDown() override {
        EngineSelSettings().Reset();
        EngineEventState().Reset();
        EngineViewGlobals().Reset();
    }
    void Place(VzWindow& view) {
        ASSERT_TRUE(view.SetClientSize(kSize, kSize, false));
        ASSERT_TRUE(view.SetBlock(model_, false));
        // The last argument is drawing units per pixel, so smaller values zoom in: at 0.5 a text
        // 20 units high covers 40 pixels.
        view.ZoomCenterScale(120, 120, 1.0);
        view.Settings().foregroundColor = kForeground;
        view.Settings().basePointMarker = false;  // the origin marker would sit in the pictures
        view.SetBackgroundColor(kBack);
    }
    // Starts from a fresh, filled bitmap each time, so ink of an earlier call cannot be counted
    // again. The DC is bound to the new picture_ and ends with the function, before a test reads
    // the pixels. Without an argument it draws view_.
    void Render(VzWindow* view = nullptr) {
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
        (view ? *view : view_).RenderView(dc, VzWindow::kRenderMain);
    }
    // This member hides the free function of the same name, hence the qualified call.
    Ink InkOf(COLORREF color) const { return render_text_test::InkOf(picture_, color); }
    // Uses the zoom view_ has at the moment of the call, so a pixel taken before ZoomCenterScale
    // no longer matches a picture rendered after it.
    VzPixelPoint Px(double x, double y) const { return view_.DrawingToPixel(x, y); }
    // Only flags the entities as erased and leaves them in the list, so NextEntity can carry on
    // from the one just flagged. It walks the model space alone; texts inside block definitions
    // keep their state.
    void Clear() {
        for (VzDbEntity* e = model_->FirstEntity(); e; e = model_->NextEntity(e))
            e->flags |= kEntErased;
    }

    // A negative height is a font height in screen pixels, independent of zoom. The alignment code
    // is row * 3 + column, with rows bottom, base line, top and columns left, centre, right: 5 is
    // right on the base line, 7 is top centre. Rotation is in radians, anticlockwise. Without a
    // block the text goes into the model space.
    VzDbText* Label(std::u16string_view s, CGePoint at, double height, int align = 0, double rotation = 0.0,
                    VzDbBlock* block = nullptr) {
        VzDbText* t = (block ? block : model_)->AddText(s, at, height, rotation);
        EXPECT_NE(t, nullptr);
        if (!t)
            return nullptr;
        t->color = kRed;
        EXPECT_TRUE(t->SetAlign(align));
        t->Update();
        return t;
    }
    // Takes the alignment codes of Label. A positive height is in drawing units and follows the
    // zoom, a negative one is in pixels. Update comes after all setters; a test that changes the
    // width factor later calls it again before it reads the corners.
    VzDbTextWin* WinText(std::u16string_view s, CGePoint at, double height, int align = 0, double rotation = 0.0,
                         double widthFactor = 1.0, VzDbBlock* block = nullptr) {
        VzDbTextWin* t = (block ? block : model_)->NewTextWin(true);
        EXPECT_NE(t, nullptr);
        if (!t)
            return nullptr;
        t->SetText(s);
        t->SetPosition(at);
        EXPECT_TRUE(t->SetHeight(height));
        EXPECT_TRUE(t->SetAlign(align));
        EXPECT_TRUE(t->SetRotation(rotation));
        EXPECT_TRUE(t->SetWidthFactor(widthFactor));
        t->color = kRed;
        t->Update();
        return t;
    }
    // The colour is a plain uint32_t because tests also pass special values such as kColorByLayer
    // and kColorByBlock, which are resolved only when the text is drawn.
    VzDbMText* MText(std::u16string_view s, CGePoint at, double height, uint32_t color = kRed,
                     VzDbBlock* block = nullptr) {
        VzDbMText* m = (block ? block : model_)->AddMText(s, at, 0, 0, 0.0, height, 1.0);  // bottom left
        EXPECT_NE(m, nullptr);
        if (m)
            m->color = color;
        return m;
    }

    // Declared before view_, so it is destroyed after it: the view shows a block of this drawing.
    // The three pointers below refer to objects obtained from the drawing and are filled in by
    // SetUp.
    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzDbLayer* layer_ = nullptr;
    VzDbTextStyle* style_ = nullptr;
    VzWindow view_;
    VzBitmap picture_;
};

// ---- screen labels ----

TEST_F(TextRenderFixture, ScreenLabelSitsOnItsInsertionPixelByItsAlignment) {
    enum Column { kLeft, kCentre, kRight };
    enum Row { kBottom, kBaseline, kTop };
    struct Case {
        int align;
        Column column;
        Row row;
    };
    // Covers all nine codes, so a mix-up of rows and columns cannot pass unnoticed.
    const Case cases[] = {{0, kLeft, kBottom},      {1, kCentre, kBottom},  {2, kRight, kBottom},
                          {3, kLeft, kBaseline},    {4, kCentre, kBaseline}, {5, kRight, kBaseline},
                          {6, kLeft, kTop},         {7, kCentre, kTop},      {8, kRight, kTop}};
    const VzPixelPoint p = Px(120, 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        // Removes the label of the previous pass, which would otherwise widen the measured bounds.
        Clear();
        Label(u"HIH", {120, 120}, -14, c.align);
        Render();
        const Ink ink = InkOf(kRed);
        // Stops before the bounds are compared, since those of an empty Ink are extreme values
        // that say nothing useful.
        ASSERT_GT(ink.count, 20);
        switch (c.column) {
        // Two pixels of play, because a letter's stem starts a little inside its advance width.
        case kLeft: EXPECT_NEAR(ink.left, p.x, 2); break;
        case kCentre: EXPECT_NEAR(ink.CenterX(), p.x, 1.5); break;
        case kRight: EXPECT_NEAR(ink.right, p.x, 2); break;
        }
        switch (c.row) {
        // Pixel rows grow downwards and the base line runs along the top of row p.y, so with p.y =
        // 120 the lowest ink row is 119.
        case kBaseline: EXPECT_EQ(ink.bottom, p.y - 1); break;          // capitals stand on the base line
        case kBottom: EXPECT_LE(ink.bottom, p.y - 3); break;            // the descent below them
        case kTop: EXPECT_GT(ink.top, p.y); break;
        }
        EXPECT_NEAR(ink.Height(), 10, 1);  // the capitals of a 14-pixel font
    }
}

// The offsets are pixels, with Y counted upwards while pixel rows count downwards: an offset of 7
// lowers the row number by 7. An equal pixel count shows that the label was moved and not drawn
// differently.
TEST_F(TextRenderFixture, ScreenLabelPixelOffsetsShiftItOnScreenWithDyUpwards) {
    VzDbText* t = Label(u"HIH", {120, 120}, -14, 3);
    Render();
    const Ink still = InkOf(kRed);
    ASSERT_TRUE(t->SetLabelOffsetX(10));
    ASSERT_TRUE(t->SetLabelOffsetY(7));
    Render();
    const Ink moved = InkOf(kRed);
    EXPECT_EQ(moved.left, still.left + 10);
    EXPECT_EQ(moved.bottom, still.bottom - 7);
    EXPECT_EQ(moved.count, still.count);
    // Zoomed in four times: the same pixels from its insertion pixel.
    const VzPixelPoint before = Px(120, 120);
    // The new centre moves the insertion pixel as well: (120, 120) lies 10 units left of and 10
    // above (130, 110), which at 0.25 units per pixel is 40 pixels each way. The comparison is
    // therefore made relative to the insertion pixel before and after.
    view_.ZoomCenterScale(130, 110, 0.25);
    Render();
    const Ink zoomed = InkOf(kRed);
    const VzPixelPoint after = Px(120, 120);
    EXPECT_EQ(zoomed.left - after.x, moved.left - before.x);
    EXPECT_EQ(zoomed.bottom - after.y, moved.bottom - before.y);
    EXPECT_EQ(zoomed.count, moved.count);
}

TEST_F(TextRenderFixture, ScreenLabelOutsideTheViewStillShowsWhatReachesIntoIt) {
    // Right-aligned 100 pixels beyond the right edge: its left part is in view.
    Label(u"A long label that reaches far to the left", {kSize + 100, 120}, -14, 5);
    // Far away in every direction: nothing, and no time spent on it.
    Label(u"far", {1e9, -1e9}, -14, 0);
    // At this scale the coordinates are pixel values far beyond a 32-bit integer, so the label has
    // to be dropped before such a number is squeezed into a pixel position.
    Label(u"far", {-1e12, 1e12}, -50, 0, 1.0);
    Render();
    const Ink ink = InkOf(kRed);
    // Ink in the last column shows that the text was cut off by the edge and not shifted into
    // view.
    EXPECT_EQ(ink.right, kSize - 1);
    EXPECT_LT(ink.left, kSize - 60);
    EXPECT_LT(ink.bottom, 125);  // only the label in view
}

// A quarter turn swaps the measures: the width of the ink is now the capital height of about 10
// pixels, and its height is the length of the five letters.
TEST_F(TextRenderFixture, TurnedScreenLabelReadsAlongItsRotation) {
    Label(u"HIHIH", {120, 120}, -14, 3, kPi / 2);
    Render();
    const Ink ink = InkOf(kRed);
    const VzPixelPoint p = Px(120, 120);
    ASSERT_GT(ink.count, 20);
    // Upwards from the insertion pixel, the capitals' tops towards the left.
    EXPECT_GT(ink.Height(), 3 * ink.Width());
    EXPECT_NEAR(ink.bottom, p.y, 2);
    EXPECT_LE(ink.right, p.x);
    EXPECT_NEAR(ink.Width(), 10, 1);
}

TEST_F(TextRenderFixture, LabelsUpToFivePixelsTakeTheGuiFontAndTallerOnesTheirOwnHeight) {
    // Clears, draws and measures one label per call, so the heights can be compared with each
    // other. The base-line alignment has no effect on the height.
    auto heightOf = [&](double h) {
        Clear();
        Label(u"HIH", {120, 120}, h, 3);
        Render();
        return InkOf(kRed).Height();
    };
    const int gui = heightOf(-5);
    EXPECT_EQ(heightOf(-1), gui);
    EXPECT_EQ(heightOf(-3), gui);
    EXPECT_GE(gui, 7);  // the capitals of an 11-pixel font
    // The step is not monotonic: a label of 6 pixels is drawn at its own size and comes out
    // smaller than one of 5, which takes the larger GUI font.
    const int six = heightOf(-6);
    EXPECT_LT(six, gui);
    EXPECT_NEAR(six, 4, 1);
    // Capitals are roughly 0.7 of the font height: 20 gives about 14 and 50 about 36.
    EXPECT_NEAR(heightOf(-20), 14, 1);
    EXPECT_NEAR(heightOf(-50), 36, 2);
}

// The height of the capital I per em of the plain sans-serif face, read from the face's own glyph table
// by fontTools; nothing when Python or fontTools cannot be had.
std::optional<double> CapHeightPerEm() {
    const auto out = RunSystemPython(R"(
import subprocess
from fontTools.ttLib import TTFont
path = subprocess.run(['fc-match', '-f', '%{file}', 'Liberation Sans'], capture_output=True, text=True).stdout
font = TTFont(path)
print(repr(font['glyf']['I'].yMax / font['head'].unitsPerEm))
)");
    if (!out)
        return std::nullopt;
    // strtod stops at the trailing newline and returns 0 for output that is no number; the
    // caller's range check turns that away.
    return std::strtod(out->c_str(), nullptr);
}

TEST_F(TextRenderFixture, LabelCapitalsAreAsHighAsTheFaceSaysForTheirPixelHeight) {
    const std::optional<double> cap = CapHeightPerEm();
    // Written as a negated range, so a NaN is refused along with 0 and implausible ratios. A
    // missing Python or fontTools fails the test and does not skip it.
    if (!cap || !(*cap > 0.5 && *cap < 1.0))
        GTEST_FAIL() << "fontTools cannot be had";
    // Starts at 6, because labels of up to 5 pixels take the GUI font and do not follow their own
    // height.
    for (int pixels : {6, 9, 14, 20, 31, 50}) {
        SCOPED_TRACE(pixels);
        Clear();
        Label(u"HIH", {120, 120}, -pixels, 3);
        Render();
        EXPECT_NEAR(InkOf(kRed).Height(), pixels * *cap, 1.5);
    }
}

TEST_F(TextRenderFixture, ScreenLabelInBlockReferenceMapsOnlyItsInsertionPoint) {
    // Drawn directly in the model space first, to get the size that the label inside the block is
    // compared with.
    Label(u"HIH", {120, 60}, -14, 3);
    Render();
    const Ink alone = InkOf(kRed);
    Clear();
    bool found = false;
    VzDbBlock* sign = drawing_.Blocks().FindOrAdd(u"Sign", &found);
    ASSERT_NE(sign, nullptr);
    // Lives in the block definition, so only the reference brings it into the picture.
    Label(u"HIH", {10, 0}, -14, 3, 0.0, sign);
    // (10, 0) scaled by 2 and turned a quarter lands 20 above the base point.
    VzDbBlockRef* ref = model_->AddBlockRef(sign, {100, 120}, 2, 2, kPi / 2);
    ASSERT_NE(ref, nullptr);
    ref->UpdateIfChanged();
    Render();
    const Ink placed = InkOf(kRed);
    const VzPixelPoint p = Px(100, 140);
    EXPECT_NEAR(placed.left, p.x, 2);
    EXPECT_EQ(placed.bottom, p.y - 1);
    // Neither scaled nor turned.
    EXPECT_EQ(placed.Width(), alone.Width());
    EXPECT_EQ(placed.Height(), alone.Height());
}

TEST_F(TextRenderFixture, TextsInALayoutViewportAreMappedThroughIt) {
    // The viewport maps a model point to paper as 120 + (model - 1000) / 2, so x = 900 lands at 70
    // and y = 1080 at 160. Heights in drawing units are halved too; the label's pixel height is
    // not.
    VzDbBlock* layout = drawing_.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    // 200 x 200 on the paper around (120, 120), showing model space around (1000, 1000) at half size.
    VzDbViewport* viewport = layout->AddViewport({20, 20}, 200, 200, {1000, 1000}, 2, 0);
    ASSERT_NE(viewport, nullptr);
    Label(u"HIH", {1000, 1000}, -14, 3);  // paper (120, 120), 14 pixels whatever the scale
    MText(u"HIH", {900, 1080}, 40, kGreen);  // paper (70, 160), 20 high
    // A ByLayer item takes the viewport's colour for its layer, as every entity there does.
    MText(u"\\C256;HH", {900, 880}, 20, kGreen)->SetLayer(layer_);
    // Gives the viewport its own entry for the layer, whose colour then wins over the layer's
    // blue. The last two checks look for exactly that: yellow present, blue absent.
    viewport->AddLayer(*layer_)->on = true;
    viewport->FindLayerEntry(layer_->GetId())->color = 0x00FFFF;
    // From here on the view shows the paper, and Px converts paper coordinates. The zoom is set
    // again after the block is changed.
    ASSERT_TRUE(view_.SetBlock(layout, false));
    view_.ZoomCenterScale(120, 120, 1.0);
    Render();
    // The ByLayer text has green as its own colour, so if the index were ignored its letters would
    // enlarge the green bounds and the height check would fail.
    const Ink label = InkOf(kRed), mtext = InkOf(kGreen);
    EXPECT_NEAR(label.left, Px(120, 120).x, 2);
    EXPECT_EQ(label.bottom, Px(120, 120).y - 1);
    EXPECT_NEAR(label.Height(), 10, 1);
    EXPECT_NEAR(mtext.left, Px(70, 160).x, 3);
    EXPECT_NEAR(mtext.Height(), 20, 2);
    EXPECT_LT(mtext.bottom, Px(70, 160).y);
    EXPECT_GT(InkOf(0x00FFFF).count, 20);
    EXPECT_EQ(InkOf(kLayerBlue).count, 0);
}

// ---- system-font texts ----

TEST_F(TextRenderFixture, WinTextFillsItsBoxAtTheDrawingsScale) {
    VzDbTextWin* t = WinText(u"HIH", {40, 100}, 20);
    Render();
    const Ink ink = InkOf(kRed);
    // The corners run from the bottom left: c[0] bottom left, c[1] bottom right, c[2] top right.
    const auto& c = t->GetCorners();
    const VzPixelPoint c0 = Px(c[0].x, c[0].y), c1 = Px(c[1].x, c[1].y);
    // Here the height is that of the capitals, whereas a screen label's height is that of the
    // whole font: 20 gives capitals of 20 pixels, a label of -14 gives capitals of 10.
    EXPECT_NEAR(ink.Height(), 20, 1);  // the capital I is as high as the text
    EXPECT_EQ(ink.bottom, c0.y - 1);
    // The capitals' side bearings apart, from one end of the box to the other.
    EXPECT_NEAR(ink.left, c0.x, 3);
    EXPECT_LE(ink.right, c1.x);
    EXPECT_GE(ink.right, c1.x - 6);
    // Zoomed in twice, twice as high.
    view_.ZoomCenterScale(120, 120, 0.5);
    Render();
    EXPECT_NEAR(InkOf(kRed).Height(), 40, 2);
}

TEST_F(TextRenderFixture, WinTextWidthFactorWidensTheFont) {
    VzDbTextWin* t = WinText(u"HIHIH", {20, 100}, 20);
    Render();
    const Ink plain = InkOf(kRed);
    ASSERT_TRUE(t->SetWidthFactor(1.5));
    // Brings the corners up to date with the new factor; the box checks below read them.
    t->Update();
    Render();
    const Ink wide = InkOf(kRed);
    // Compared as a ratio with some play, since letter widths are rounded to whole pixels.
    EXPECT_NEAR(double(wide.Width()) / plain.Width(), 1.5, 0.12);
    EXPECT_NEAR(wide.Height(), plain.Height(), 1);
    const auto& c = t->GetCorners();
    // Still filling its (wider) box, the rounding of the face's advances to whole pixels apart.
    EXPECT_LE(wide.right, Px(c[1].x, c[1].y).x + 3);
    EXPECT_GE(wide.right, Px(c[1].x, c[1].y).x - 8);
}

TEST_F(TextRenderFixture, TurnedWinTextStaysInItsTurnedBox) {
    VzDbTextWin* t = WinText(u"HIHIH", {60, 60}, 16, 0, kPi / 6);
    Render();
    const Ink ink = InkOf(kRed);
    ASSERT_GT(ink.count, 50);
    // Ink serves here as a plain bounding box of the four corner pixels; its count is not used.
    // The tight limits work because the text begins and ends with a full-height H, which reaches
    // close to the corners.
    Ink box;
    for (const CGePoint& c : t->GetCorners()) {
        const VzPixelPoint p = Px(c.x, c.y);
        box.Add(p.x, p.y);
    }
    EXPECT_NEAR(ink.left, box.left, 3);
    EXPECT_NEAR(ink.right, box.right, 4);
    EXPECT_NEAR(ink.top, box.top, 3);
    EXPECT_NEAR(ink.bottom, box.bottom, 3);
}

TEST_F(TextRenderFixture, PixelSizedWinTextKeepsItsPixelsAndAlignment) {
    struct Case {
        int align;
        int column;  // 0 left, 1 centre, 2 right
        bool top;
    };
    // Unlike screen labels, these texts stand on the insertion point with the bottom codes as with
    // the base-line codes: 0 and 3 both expect the lowest ink one row above it.
    const Case cases[] = {{0, 0, false}, {3, 0, false}, {4, 1, false}, {5, 2, false}, {6, 0, true}, {8, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Clear();
        WinText(u"HIH", {120, 120}, -16, c.align);
        // Odd codes are drawn at scale 1 and even ones zoomed in twice, yet the expected height is
        // 16 for both. The insertion pixel is read only after this call.
        view_.ZoomCenterScale(120, 120, c.align % 2 ? 1.0 : 0.5);  // the same at any zoom
        Render();
        const Ink ink = InkOf(kRed);
        const VzPixelPoint q = view_.DrawingToPixel(120, 120);
        ASSERT_GT(ink.count, 20);
        EXPECT_NEAR(ink.Height(), 16, 1);
        const double x = c.column == 0 ? ink.left : c.column == 1 ? ink.CenterX() : ink.right;
        EXPECT_NEAR(x, q.x, 3);  // side bearings
        if (c.top) {
            EXPECT_GT(ink.top, q.y);
        } else {
            EXPECT_EQ(ink.bottom, q.y - 1);
        }
    }
}

// Follows the sign rule of the screen labels: a negative X moves left, a positive Y moves up.
TEST_F(TextRenderFixture, PixelSizedWinTextIsMovedByItsPixelOffsets) {
    VzDbTextWin* t = WinText(u"HIH", {120, 120}, -16, 0);
    Render();
    const Ink still = InkOf(kRed);
    ASSERT_TRUE(t->SetLabelOffsetX(-12));
    ASSERT_TRUE(t->SetLabelOffsetY(9));
    Render();
    const Ink moved = InkOf(kRed);
    EXPECT_EQ(moved.left, still.left - 12);
    EXPECT_EQ(moved.bottom, still.bottom - 9);  // upwards
    EXPECT_EQ(moved.count, still.count);
}

TEST_F(TextRenderFixture, SelectedWinTextShowsItsBoxAndTextInTheSelectionColour) {
    VzDbTextWin* t = WinText(u"HIH", {40, 100}, 20);
    t->SetSelectedFlag(true);
    Render();
    // Read from the current settings, so the test does not depend on a particular default colour.
    const COLORREF l1 = COLORREF(EngineSelSettings().colorLine1);
    EXPECT_EQ(InkOf(kRed).count, 0);
    const Ink ink = InkOf(l1);
    const auto& c = t->GetCorners();
    const VzPixelPoint c0 = Px(c[0].x, c[0].y), c2 = Px(c[2].x, c[2].y);
    // The box's dotted edges reach its corners; the text's capitals fill the inside.
    EXPECT_NEAR(ink.left, c0.x, 1);
    EXPECT_NEAR(ink.top, c2.y, 1);
    EXPECT_NEAR(ink.bottom, c0.y, 1);
    // Leaves a margin of two pixels inside the box, so its dotted edges are not counted and the
    // ink found must come from the letters.
    int inside = 0;
    for (int y = c2.y + 2; y < c0.y - 2; ++y)
        for (int x = c0.x + 2; x < c2.x - 2; ++x)
            inside += picture_.PixelColor(x, y) == l1;
    EXPECT_GT(inside, 40);
}

TEST_F(TextRenderFixture, TooSmallWinTextWritesNothingRatherThanADefaultSizedFont) {
    // Inside a reference large enough to be drawn whole (alone it would be one pixel).
    bool found = false;
    VzDbBlock* sign = drawing_.Blocks().FindOrAdd(u"Sign", &found);
    ASSERT_NE(sign, nullptr);
    // At one unit per pixel this is 0.3 pixels and rounds to a font height of 0, which a Windows
    // font request takes as its default size. The text would then appear large instead of
    // vanishing.
    WinText(u"HIHIHIHI", {0, 0}, 0.3, 0, 0.0, 1.0, sign);
    // Makes the reference 100 pixels wide, and its green ink proves that the reference was drawn
    // at all; otherwise the missing red would prove nothing.
    sign->AddLine({0, -50}, {100, -50})->color = kGreen;
    VzDbBlockRef* ref = model_->AddBlockRef(sign, {40, 120}, 1, 1, 0);
    ASSERT_NE(ref, nullptr);
    ref->UpdateIfChanged();
    Render();
    EXPECT_GT(InkOf(kGreen).count, 50);
    EXPECT_EQ(InkOf(kRed).count, 0);
}

TEST_F(TextRenderFixture, WinTextInBlockReferenceFollowsItsScaleAndRotation) {
    bool found = false;
    VzDbBlock* sign = drawing_.Blocks().FindOrAdd(u"Sign", &found);
    ASSERT_NE(sign, nullptr);
    // Ten units high in the block and scaled by 2, so 20 pixels in the picture.
    WinText(u"HIH", {0, 0}, 10, 0, 0.0, 1.0, sign);
    VzDbBlockRef* ref = model_->AddBlockRef(sign, {40, 100}, 2, 2, 0);
    ASSERT_NE(ref, nullptr);
    ref->UpdateIfChanged();
    Render();
    Ink ink = InkOf(kRed);
    EXPECT_NEAR(ink.Height(), 20, 1);
    EXPECT_EQ(ink.bottom, Px(40, 100).y - 1);
    EXPECT_NEAR(ink.left, Px(40, 100).x, 3);
    ref->SetAngle(kPi / 2);
    // Has to follow the change of angle before the next picture is taken. After the quarter turn
    // the capital height shows up as the width of the ink.
    ref->UpdateIfChanged();
    Render();
    ink = InkOf(kRed);
    EXPECT_NEAR(ink.Width(), 20, 1);  // reads upwards
    EXPECT_GT(ink.Height(), ink.Width());
}

// ---- multi-line texts ----

TEST_F(TextRenderFixture, MTextItemsTakeTheColourOfTheirIndex) {
    // Both differ from the view's own foreground and background, so the picture shows whether a
    // colour was taken from the drawing or from the view.
    drawing_.units.modelForeColor = 0x40A0F0;
    drawing_.units.modelBackColor = 0x102030;
    struct Case {
        const char* what;
        std::u16string text;
        uint32_t color;       // the text's own colour value
        uint32_t layerColor;  // its layer's
        COLORREF expected;
    };
    // The two foreground sources are easy to confuse: on a foreground layer the text's own ByLayer
    // colour gives the view's foreground, while index 256 inside the text gives the drawing's.
    // Black can be told from the background because that is dark grey.
    const Case cases[] = {
        {"own RGB colour", u"HH", kGreen, kLayerBlue, kGreen},
        {"palette 7 is white", u"\\C7;HH", kGreen, kLayerBlue, 0xFFFFFF},
        {"palette 1", u"\\C1;HH", kGreen, kLayerBlue, GetPaletteEntry(1)},
        {"above 257 is black", u"\\C300;HH", kGreen, kLayerBlue, 0},
        {"ByLayer index", u"\\C256;HH", kGreen, kLayerBlue, kLayerBlue},
        {"ByBlock index: the ByBlock fill colour", u"\\C0;HH", kGreen, kLayerBlue, kForeground},
        {"own ByLayer", u"HH", kColorByLayer, kLayerBlue, kLayerBlue},
        {"own ByLayer on a foreground layer: the view's foreground", u"HH", kColorByLayer, kColorForeground,
         kForeground},
        {"ByLayer index on a foreground layer: the drawing's foreground", u"\\C256;HH", kGreen, kColorForeground,
         0x40A0F0},
        {"own foreground value: the drawing's foreground", u"HH", kColorForeground, kLayerBlue, 0x40A0F0},
        {"own background value: the drawing's background", u"HH", kColorBackground, kLayerBlue, 0x102030},
        {"own ByBlock at the top level: the foreground", u"HH", kColorByBlock, kLayerBlue, kForeground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        // The layer is shared by all passes, so its colour is set again for each case.
        layer_->color = c.layerColor;
        VzDbMText* m = MText(c.text, {40, 100}, 20, c.color);
        ASSERT_NE(m, nullptr);
        m->SetLayer(layer_);
        Render();
        EXPECT_GT(InkOf(c.expected).count, 30);
        // Nothing of another colour: every item in its own pen.
        int other = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const COLORREF p = picture_.PixelColor(x, y);
                other += p != kBack && p != c.expected;
            }
        EXPECT_EQ(other, 0);
    }
}

TEST_F(TextRenderFixture, MTextItemsOfSeveralColoursEachKeepTheirOwn) {
    constexpr COLORREF kOwn = 0x80FFFF;
    MText(u"HH\\C1;HH\\C3;HH", {20, 100}, 20, kOwn);
    Render();
    // The first two letters have no index in front of them and keep the text's own colour, held in
    // green. The comparisons below also check that the three runs stand side by side without
    // overlap.
    const Ink green = InkOf(kOwn), red = InkOf(GetPaletteEntry(1)), third = InkOf(GetPaletteEntry(3));
    ASSERT_GT(green.count, 30);
    ASSERT_GT(red.count, 30);
    ASSERT_GT(third.count, 30);
    EXPECT_LT(green.right, red.left);
    EXPECT_LT(red.right, third.left);
}

TEST_F(TextRenderFixture, MTextInAMaskPictureIsWhiteLikeEveryEntity) {
    MText(u"\\C1;HH\\C300;HH", {20, 100}, 20, kGreen);
    // Mode 2 draws the mask, in which even the black of index 300 has to become white. The member
    // is put back before the checks.
    view_.rasterMode_ = 2;
    Render();
    view_.rasterMode_ = 0;
    EXPECT_GT(InkOf(0xFFFFFF).count, 60);
    EXPECT_EQ(InkOf(GetPaletteEntry(1)).count, 0);
    EXPECT_EQ(InkOf(0).count, 0);
}

TEST_F(TextRenderFixture, MTextItemThatDrawsNothingDoesNotEndTheText) {
    VzDbMText* m = MText(u"HHHH", {20, 100}, 20);
    ASSERT_NE(m, nullptr);
    Render();
    const Ink whole = InkOf(kRed);
    // One record per character, so index 1 is the second H. The change is made straight in the
    // laid-out records and holds only as long as rendering does not lay the text out again.
    ASSERT_EQ(m->records.size(), 4u);
    m->records[1].height = 0.0f;  // a character of no height draws nothing
    Render();
    const Ink gap = InkOf(kRed);
    EXPECT_EQ(gap.right, whole.right);  // the last characters still show
    EXPECT_LT(gap.count, whole.count);
}

TEST_F(TextRenderFixture, SelectedMTextKeepsTheSelectionColourForEveryItem) {
    VzDbMText* m = MText(u"HH\\C1;HH", {20, 100}, 20, kGreen);
    m->SetSelectedFlag(true);
    Render();
    const COLORREF l1 = COLORREF(EngineSelSettings().colorLine1);
    // The selection colour replaces both the text's own colour and that of an index inside the
    // text.
    EXPECT_GT(InkOf(l1).count, 30);
    EXPECT_EQ(InkOf(kGreen).count, 0);
    EXPECT_EQ(InkOf(GetPaletteEntry(1)).count, 0);
}

TEST_F(TextRenderFixture, MTextInBlockReferenceIsPlacedByIt) {
    bool found = false;
    VzDbBlock* sign = drawing_.Blocks().FindOrAdd(u"Sign", &found);
    ASSERT_NE(sign, nullptr);
    MText(u"HIH", {0, 0}, 10, kColorByBlock, sign);
    VzDbBlockRef* ref = model_->AddBlockRef(sign, {40, 100}, 2, 2, 0);
    ASSERT_NE(ref, nullptr);
    ref->color = kGreen;
    ref->UpdateIfChanged();
    Render();
    const Ink ink = InkOf(kGreen);  // ByBlock: the reference's colour
    EXPECT_NEAR(ink.Height(), 20, 2);
    // Its bottom (below the base line by the descent) on the insertion point.
    EXPECT_LT(ink.bottom, Px(40, 100).y);
    EXPECT_GT(ink.bottom, Px(40, 100).y - 10);
    EXPECT_NEAR(ink.left, Px(40, 100).x, 3);
}

// ---- panning ----

struct PanningTextWindow : ::testing::Test {
    // A member, so it outlives the view, which TearDown deletes. The view and the host are raw
    // pointers that stay null when SetUp stops early.
    VzDrawing drawing;
    VzWindow* view = nullptr;  // in a host widget, so that the mouse can pan it
    HWND host = nullptr;
    void SetUp() override {
        // Comes first, because the host widget and the view's window are created further down.
        ASSERT_TRUE(EnsureGuiApplication());
        ResetTextWinFaces();
        drawing.ResetToDefaults();
        VzDbTextStyle* style = drawing.TextStyles().Add(u"Sheet", u"Arial", true);
        ASSERT_NE(style, nullptr);
        style->SetFont(u"Arial", true);
        drawing.TextStyles().SetCurrent(style);
        host = TestMakeHostWidget(kSize, kSize);
        ASSERT_NE(host, nullptr);
        view = new VzWindow;
        ASSERT_TRUE(view->Open(host, 0, 0, 0, kSize, kSize));
        ASSERT_TRUE(view->SetBlock(drawing.ModelSpace(), true));
        view->ZoomCenterScale(120, 120, 1.0);
        view->SetBackgroundColor(kBack);
    }
    // Runs even after SetUp has failed, hence the null checks. The test presses the middle button
    // without releasing it, so a mouse capture may still be held. The view goes before the host it
    // was opened in.
    void TearDown() override {
        ReleaseCapture();
        if (view)
            VzWindow::Delete(view);
        if (host)
            TestDestroyHostWidget(host);
    }
    // Returns the picture by value, so that the still and the panned one can be compared side by
    // side.
    VzBitmap Render() {
        VzBitmap picture(kSize, kSize);
        VzDC dc(picture);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
        view->RenderView(dc, VzWindow::kRenderMain);
        return picture;
    }
};

TEST_F(PanningTextWindow, WinTextShowsOnlyItsBoxWhilePanned) {
    VzDbTextWin* t = drawing.ModelSpace()->NewTextWin(true);
    ASSERT_NE(t, nullptr);
    t->SetText(u"HIH");
    t->SetPosition(CGePoint{60, 100});
    ASSERT_TRUE(t->SetHeight(30));
    t->color = kRed;
    t->Update();
    const auto& c = t->GetCorners();
    const VzPixelPoint c0 = view->DrawingToPixel(c[0].x, c[0].y), c2 = view->DrawingToPixel(c[2].x, c[2].y);
    // Counts the text's pen inside the box with a margin of two pixels, so the outline drawn while
    // panning is not taken for letters.
    auto inside = [&](const VzBitmap& picture) {
        int n = 0;
        for (int y = c2.y + 2; y < c0.y - 2; ++y)
            for (int x = c0.x + 2; x < c2.x - 2; ++x)
                n += picture.PixelColor(x, y) == kRed;
        return n;
    };
    const VzBitmap still = Render();
    EXPECT_GT(inside(still), 100);
    EXPECT_EQ(still.PixelColor(c0.x + 1, c2.y), kBack) << "no box when still";

    // The button goes down and is neither moved nor released: panning stays on during the next
    // Render, and the corner pixels worked out above still hold.
    ASSERT_TRUE(TestMouse(view->Window(), WM_MBUTTONDOWN, 100, 50, MK_MBUTTON));
    ASSERT_TRUE(view->IsPanning());
    const VzBitmap panned = Render();
    EXPECT_EQ(inside(panned), 0);
    // The box's four sides in the text's pen.
    const int midX = (c0.x + c2.x) / 2, midY = (c0.y + c2.y) / 2;
    // The middle of each side is tested, well away from the corners where two sides meet.
    EXPECT_EQ(panned.PixelColor(midX, c0.y), kRed);
    EXPECT_EQ(panned.PixelColor(midX, c2.y), kRed);
    EXPECT_EQ(panned.PixelColor(c0.x, midY), kRed);
    EXPECT_EQ(panned.PixelColor(c2.x, midY), kRed);
}

// ---- a picture to look at ----

TEST_F(TextRenderFixture, SceneOfEveryTextKind) {
    // Larger than kSize, so the fixture's Render cannot be used: the view is resized and the
    // picture made by hand.
    const int w = 480, h = 360;
    ASSERT_TRUE(view_.SetClientSize(w, h, false));
    view_.ZoomCenterScale(240, 180, 1.0);
    Label(u"Label -14 bottom left", {10, 340}, -14, 0);
    Label(u"label -5 (GUI font)", {10, 320}, -5, 0)->color = kGreen;
    Label(u"centred top", {240, 340}, -14, 7)->color = 0x00FFFF;
    Label(u"turned 45", {40, 200}, -16, 3, kPi / 4)->color = 0xFF80FF;
    VzDbText* offset = Label(u"+10,+10 px", {300, 300}, -12, 3);
    offset->SetLabelOffsetX(10);
    offset->SetLabelOffsetY(10);
    // A short white line across the label's insertion point, so the shift by the pixel offsets can
    // be seen.
    model_->AddLine({298, 300}, {302, 300})->color = 0xFFFFFF;
    WinText(u"System text 18", {150, 250}, 18)->color = 0x80FF80;
    WinText(u"wide 1.5", {150, 220}, 14, 0, 0.0, 1.5)->color = 0xFFC080;
    WinText(u"turned 30 degrees", {330, 150}, 14, 0, kPi / 6)->color = 0x4080FF;
    WinText(u"pixel label right", {470, 120}, -13, 5)->color = 0xFFFFFF;
    VzDbTextWin* picked = WinText(u"Selected", {150, 180}, 16);
    picked->SetSelectedFlag(true);
    MText(u"Multi-line \\C1;red\\C3;green\\Pnext \\C5;line\\C7; white", {10, 120}, 14, 0x80FFFF);
    // An index precedes each run, so the text's own green does not show; the green looked for
    // below comes from the label in the GUI font.
    MText(u"\\C256;ByLayer \\C0;ByBlock \\C300;black", {10, 60}, 12, kGreen)->SetLayer(layer_);
    picture_ = VzBitmap(w, h);
    {
        // The inner scope ends the DC before the picture is saved and read.
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, w, h}, kBack);
        view_.RenderView(dc, VzWindow::kRenderMain);
    }
    SavePicture(picture_, "text_kinds_scene");
    // Every kind left ink in its colour.
    for (COLORREF c : {kRed, kGreen, COLORREF(0x80FF80), COLORREF(0xFFC080), COLORREF(0x4080FF), COLORREF(0x80FFFF),
                       COLORREF(GetPaletteEntry(1))})
        EXPECT_GT(render_text_test::InkOf(picture_, c).count, 20) << std::hex << c;
}

}  // namespace render_text_test
