// Reference pictures of entity drawing: every entity kind the engine has is drawn in a small scene by a
// window-less view into a 200 x 150 picture, compared with the picture committed in
// tests/data/render_references, and checked at a few exact pixels so that a wrong reference cannot hide
// a fault.
//
// Tolerance: at most 0.5% of the pixels (150 of 30 000) may differ by more than 40 in a colour channel.
// VZ_UPDATE_RENDER_REFERENCES=1 rewrites the references instead of comparing. On a mismatch the actual
// picture and a difference picture (differing pixels red over a dimmed copy) are written into
// render_reference_output/ under the current folder; the failure names both files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "database/image_table.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/qy_dib.h"
#include "database/selection_settings.h"
#include "database/text_style.h"
#include "database/xref_entity.h"
#include "entities/annotation/arrow.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_ang.h"
#include "entities/annotation/dim_lin.h"
#include "entities/annotation/dim_ord.h"
#include "entities/annotation/dim_radial.h"
#include "entities/annotation/leader.h"
#include "entities/blockref/block_ref.h"
#include "entities/custom/custom.h"
#include "fonts/font_registry.h"
#include "entities/hatch/hatch.h"
#include "entities/layout/viewport.h"
#include "entities/linear/arc.h"
#include "entities/linear/attrib_record.h"
#include "entities/linear/bezier.h"
#include "entities/linear/circle.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/line.h"
#include "entities/linear/mline.h"
#include "entities/linear/point.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_fit.h"
#include "entities/linear/rect.h"
#include "entities/linear/road_plan.h"
#include "entities/linear/shape.h"
#include "entities/linear/spiral.h"
#include "entities/linear/xline.h"
#include "entities/raster/big_raster.h"
#include "entities/raster/camera_view.h"
#include "entities/raster/ecw_image.h"
#include "entities/raster/ecw_image_create.h"
#include "entities/raster/image_ref.h"
#include "entities/text/arc_text.h"
#include "entities/text/attdef.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "entities/text/text_win.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "test_paths.h"
#include "view/view_window.h"

namespace render_reference_test {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kChannelTolerance = 40;
constexpr double kPixelShare = 0.005;

constexpr COLORREF kDark = 0x202020;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00C000;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kCyan = 0xFFFF00;
constexpr COLORREF kMagenta = 0xFF00FF;
constexpr COLORREF kOrange = 0x0080FF;

// k is 0 for red, 1 for green and 2 for blue, following the byte order of COLORREF.
int Channel(COLORREF c, int k) {
    return int((c >> (8 * k)) & 0xFF);
}

// Channels are judged one by one and not summed: a pixel whose three channels are each off by 40
// still matches, and one channel off by 41 is enough to count.
bool Differs(COLORREF a, COLORREF b) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(Channel(a, k) - Channel(b, k)) > kChannelTolerance)
            return true;
    return false;
}

std::string ReferencePath(const std::string& name) {
    return std::string(kVzTestSourceDir) + "/tests/data/render_references/" + name + ".png";
}

bool UpdatingReferences() {
    const char* v = std::getenv("VZ_UPDATE_RENDER_REFERENCES");
    return v && std::string(v) == "1";
}

// Compares the picture with the reference of that name within the tolerance above; writes the actual
// and the difference picture on a mismatch.
::testing::AssertionResult MatchesReference(const VzBitmap& actual, const std::string& name) {
    const std::string reference = ReferencePath(name);
    // In an update run the reference is overwritten and the function reports success without
    // comparing, so what still tests the scene then are its exact pixel and area checks.
    if (UpdatingReferences()) {
        std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
        if (!actual.SavePng(FromUtf8(reference)))
            return ::testing::AssertionFailure() << "cannot write " << reference;
        return ::testing::AssertionSuccess();
    }
    VzBitmap expected;
    size_t differing = 0;
    std::string why;
    // The failing branches fill in why and fall through to the code that writes the pictures; a
    // comparison within the limit returns at once.
    if (!expected.LoadImageFile(FromUtf8(reference))) {
        why = "no reference picture " + reference + " (VZ_UPDATE_RENDER_REFERENCES=1 writes it)";
    } else if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
        why = "the reference " + reference + " has another size";
    } else {
        for (int y = 0; y < actual.Height(); ++y)
            for (int x = 0; x < actual.Width(); ++x)
                differing += Differs(actual.PixelColor(x, y), expected.PixelColor(x, y)) ? 1 : 0;
        // 0.005 x 200 x 150 = 150: with 150 differing pixels the pictures still match, with 151
        // they do not.
        const size_t allowed = size_t(kPixelShare * actual.Width() * actual.Height());
        if (differing <= allowed)
            return ::testing::AssertionSuccess();
        why = std::to_string(differing) + " pixels differ from " + reference + " (at most " +
              std::to_string(allowed) + " may)";
    }
    const std::filesystem::path folder = std::filesystem::absolute("render_reference_output");
    std::filesystem::create_directories(folder);
    const std::string actualPath = (folder / (name + ".actual.png")).string();
    const std::string diffPath = (folder / (name + ".diff.png")).string();
    actual.SavePng(FromUtf8(actualPath));
    // A difference needs two pictures of one size. With a missing or differently sized reference
    // the comparison by pixel would read outside it, so this step is skipped.
    if (expected.Width() == actual.Width() && expected.Height() == actual.Height()) {
        VzBitmap diff(actual.Width(), actual.Height());
        for (int y = 0; y < actual.Height(); ++y)
            for (int x = 0; x < actual.Width(); ++x) {
                const COLORREF a = actual.PixelColor(x, y);
                // Dividing the sum by 9 gives a third of the average, at most 85, so the copy
                // stays dark enough for the full red marks to stand out.
                const int grey = (Channel(a, 0) + Channel(a, 1) + Channel(a, 2)) / 9;
                const COLORREF dim = COLORREF(grey | (grey << 8) | (grey << 16));
                diff.SetPixelColor(x, y, Differs(a, expected.PixelColor(x, y)) ? kRed : dim);
            }
        diff.SavePng(FromUtf8(diffPath));
    }
    return ::testing::AssertionFailure() << why << "; actual picture " << actualPath << ", difference "
                                         << diffPath;
}

// A pixel the scene must show in a colour of its own: drawing point and colour.
struct Probe {
    double x, y;
    COLORREF color;
    const char* what;
};

// A window-less view of 200 x 150 pixels over a drawing of its own, rendered into a picture.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine's built-in vector fonts, as its start-up loads them: texts show their glyphs.
        static const int fonts =
            LoadBuiltinFonts(EngineFonts(), FromUtf8(std::string(kVzTestSourceDir) + "/data/fonts"));
        // The count is a static local: the fonts are loaded by the first SetUp of the process, and
        // later ones check the same number.
        ASSERT_GE(fonts, 1) << "the built-in fonts in data/fonts";
        EngineSelSettings().Reset();
        drawing_.ResetToDefaults();
        drawing_.TextStyles().ReloadFonts();
        model_ = drawing_.ModelSpace();
        // The linetype range of a new view, whatever an earlier test left as the default.
        ASSERT_TRUE(view_.SetLinetypeRangeText(u"10 - 3000"));
        VzWindow::ResetLinetypeRangeDefaults();
        // The size and the block are set before Show, which then puts the corners of the view at
        // (0, 0) and (200, 150) in drawing units.
        ASSERT_TRUE(view_.SetClientSize(kWidth, kHeight, false));
        ASSERT_TRUE(view_.SetBlock(model_, false));
        Show(100, 75, 1.0);
        Background(kDark);
    }
    void TearDown() override { EngineSelSettings().Reset(); }

    // Centre of the view and units per pixel.
    void Show(double x, double y, double unitsPerPixel) { view_.ZoomCenterScale(x, y, unitsPerPixel); }
    // Keeps three things in step: the view's own background, the colour Render fills the bitmap
    // with and the contrast of the foreground, black on white and white on other colours. Drawn
    // compares with the same value, so a test has to choose the background before it renders.
    void Background(COLORREF back) {
        background_ = back;
        view_.SetBackgroundColor(back);
        view_.Settings().foregroundColor = back == kWhite ? 0x000000 : 0xFFFFFF;
    }
    void Render() {
        picture_ = VzBitmap(kWidth, kHeight);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kWidth, kHeight}, background_);
        // The scratch picture is made only when the view's translucent setting is on, from the
        // same context the view draws into, and is freed only if it was made. If it cannot be
        // made, the render goes on without it.
        const bool alpha = view_.Settings().translucent && view_.CreateAlphaBuffer(dc);
        view_.RenderView(dc, VzWindow::kRenderMain);
        if (alpha)
            view_.FreeAlphaBuffer();
    }
    COLORREF At(double x, double y) const {
        const VzPixelPoint p = view_.DrawingToPixel(x, y);
        return picture_.PixelColor(p.x, p.y);
    }
    // Renders, checks the probes and compares with the reference.
    void Check(const std::string& name, const std::vector<Probe>& probes) {
        // Renders again, so settings changed since the last Render take effect, and leaves the
        // picture in place for checks that follow.
        Render();
        // Probes are exact, with no tolerance. They use EXPECT, so one wrong pixel still lets the
        // others be checked and the picture be compared with its reference.
        for (const Probe& p : probes)
            EXPECT_EQ(At(p.x, p.y), p.color) << name << ": " << p.what << std::hex << " got " << At(p.x, p.y);
        EXPECT_TRUE(MatchesReference(picture_, name));
    }
    // Whether any pixel of the box (drawing units) differs from the background: the entity shows there.
    bool Drawn(double x0, double y0, double x1, double y1) const {
        // The drawing's y runs up and the bitmap's down, so the upper left pixel comes from (x0,
        // y1) and the lower right from (x1, y0). Both ends are included, which lets a box of no
        // width still cover one column. Clamping to the bitmap means that a box wholly outside
        // gives false.
        const VzPixelPoint a = view_.DrawingToPixel(x0, y1), b = view_.DrawingToPixel(x1, y0);
        for (int y = std::max(0, a.y); y <= std::min(kHeight - 1, b.y); ++y)
            for (int x = std::max(0, a.x); x <= std::min(kWidth - 1, b.x); ++x)
                if (picture_.PixelColor(x, y) != background_)
                    return true;
        return false;
    }
    // Returns the pointer it was given so that creation, colour and a further call fit in one
    // expression. A null is recorded as a failure and passed on.
    template <class T>
    T* Colored(T* e, COLORREF color) {
        EXPECT_NE(e, nullptr);
        if (e)
            e->color = color;
        return e;
    }
    VzDbPolyline* Polygon(std::initializer_list<CGePoint> points, bool closed, VzDbBlock* block = nullptr) {
        VzDbPolyline* p = (block ? block : model_)->NewPolyline();
        EXPECT_NE(p, nullptr);
        for (const CGePoint& q : points)
            p->AddVertex(q);
        p->SetClosed(closed);
        p->MarkChanged();
        return p;
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzWindow view_;
    VzBitmap picture_;
    COLORREF background_ = kDark;
};

// Lines, polylines with widths and arcs, circles, arcs and ellipses; linetypes at a scale that shows them.
TEST_F(SceneFixture, CurvesAndLinetypes) {
    VzDbLinetype* dashed = drawing_.Linetypes().Add(u"RefDashed", u"A,12,-6");
    VzDbLinetype* dashDot = drawing_.Linetypes().Add(u"RefDashDot", u"A,12,-4,0,-4");
    ASSERT_NE(dashed, nullptr);
    ASSERT_NE(dashDot, nullptr);
    Colored(model_->AddLine({10, 140}, {190, 140}), kWhite);
    // Dashes are counted from the line's start at x = 10. RefDashed repeats every 18 units, a dash
    // of 12 and a gap of 6, so x = 16 is in a dash and x = 25 in the gap from 22 to 28. RefDashDot
    // has its first gap from 22 to 26, which holds x = 24, and its dot at 26.
    Colored(model_->AddLine({10, 130}, {190, 130}), kYellow)->SetLinetype(dashed);
    Colored(model_->AddLine({10, 120}, {190, 120}), kCyan)->SetLinetype(dashDot);
    VzDbPolyline* pl = Colored(model_->NewPolyline(), kGreen);
    pl->AddVertex({10, 70}, 0.0, 0.0, 0.0);
    pl->AddVertex({40, 100}, 0.5, 0.0, 0.0);
    pl->AddVertex({70, 100}, 0.0, 4.0, 0.0);
    pl->AddVertex({70, 70});
    pl->MarkChanged();
    VzDbPolyline* tapered = Colored(model_->NewPolyline(), kGreen);  // widening from 0 to 8 units
    // The numbers given with a vertex apply to the edge that starts there. The width at x is 8 x
    // (x - 20) / 160: 7.5 units at x = 170, so y = 2.25 to 9.75 is green there, and 0.5 units at x
    // = 30, which leaves y = 8.5 empty.
    tapered->AddVertex({20, 6}, 0.0, 0.0, 8.0);
    tapered->AddVertex({180, 6});
    tapered->MarkChanged();
    Colored(model_->AddCircle({110, 85}, 20), kRed);
    Colored(model_->AddArc({160, 80}, 22, 0.0, 3.0), kMagenta);
    Colored(model_->AddEllipse({60, 30}, 45, 18, 0.2, 0.0, 0.0), kOrange);
    Colored(model_->AddEllipse({150, 30}, 30, 15, 0.0, 0.5, 4.0), kBlue);
    Check("curves_linetypes", {
                                  {100, 140, kWhite, "continuous line"},
                                  {16, 130, kYellow, "dash"},
                                  {25, 130, kDark, "gap of the dashes"},
                                  {16, 120, kCyan, "dash of the dash-dot"},
                                  {24, 120, kDark, "gap before the dot"},
                                  {130, 85, kRed, "circle's right"},
                                  {110, 65, kRed, "circle's bottom"},
                                  {182, 80, kMagenta, "arc start"},
                                  {25, 85, kGreen, "polyline's first edge"},
                                  {170, 8.5, kGreen, "wide end of the tapered polyline"},
                                  {170, 3.5, kGreen, "wide end of the tapered polyline"},
                              });
    EXPECT_FALSE(Drawn(138, 60, 142, 62)) << "the arc stops short of its start's mirror";
    EXPECT_FALSE(Drawn(30, 8.5, 30, 9)) << "the narrow end of the tapered polyline";
}

// A view with lineweight display: lines of growing weights, ByLayer weight, and weight 0 thin.
TEST_F(SceneFixture, LineWeights) {
    Background(kWhite);
    view_.Settings().lineWeightMode = 2;
    view_.Settings().lineWeightScale = 0.025;  // 0.025 mm a pixel: weight 100 (1 mm) is 4 pixels wide
    VzDbLayer* heavy = drawing_.Layers().Add(u"Heavy", 0x000000, nullptr, 211);
    ASSERT_NE(heavy, nullptr);
    const int16_t weights[] = {0, 25, 50, 100};
    double y = 130;
    for (int16_t w : weights) {
        VzDbLine* line = Colored(model_->AddLine({20, y}, {180, y}), kBlue);
        line->lineWeight = w;
        y -= 25;
    }
    VzDbLine* byLayer = Colored(model_->AddLine({20, 20}, {180, 20}), kRed);
    byLayer->SetLayer(heavy);
    // A weight of -1 takes the layer's, here 211 hundredths of a millimetre. The colour does not
    // follow the layer: the line is red although the layer was made black.
    byLayer->lineWeight = -1;
    Colored(model_->AddCircle({100, 75}, 8), kGreen)->lineWeight = 70;
    Check("line_weights", {
                              {100, 130, kBlue, "weight 0: one pixel"},
                              {100, 80, kBlue, "weight 100: centre"},
                              {100, 81.5, kBlue, "weight 100: 4 pixels wide"},
                              {100, 22, kRed, "ByLayer 2.11 mm"},
                              {100, 24, kRed, "ByLayer 2.11 mm: 8 pixels wide"},
                          });
    EXPECT_EQ(At(100, 131.5), kWhite) << "weight 0 stays thin";
}

// Filled entities, opaque and translucent (the view's translucent fills with their scratch picture).
TEST_F(SceneFixture, FillsAndTranslucentFills) {
    view_.Settings().translucent = true;
    VzDbCircle* disc = Colored(model_->AddCircle({40, 110}, 25), kWhite);
    disc->SetFilledFlag(true);
    disc->fillColor = kRed;
    disc->MarkChanged();
    VzDbRect* rect = Colored(model_->AddRect({120, 110}, 60, 40, 0.2, 5, 0), kWhite);
    rect->SetFilledFlag(true);
    rect->fillColor = kBlue;
    rect->MarkChanged();
    VzDbPolyline* a = Colored(Polygon({{20, 10}, {110, 10}, {110, 70}, {20, 70}}, true), kWhite);
    a->SetFilledFlag(true);
    a->fillColor = kGreen;
    a->SetFillAlpha(128);
    VzDbPolyline* b = Colored(Polygon({{80, 30}, {180, 30}, {180, 90}, {80, 90}}, true), kWhite);
    b->SetFilledFlag(true);
    b->fillColor = kRed;
    b->SetFillAlpha(128);
    Render();
    // Half green over the dark background, half red over that.
    const COLORREF overBack = At(40, 40), both = At(95, 50), redOnly = At(150, 80);
    // The halves come to 112 for green over the background and 143 for red, and the tolerance of 3
    // leaves room for rounding and for 128 being slightly more than half of 255.
    EXPECT_NEAR(Channel(overBack, 1), (0xC0 + 0x20) / 2, 3);
    EXPECT_NEAR(Channel(redOnly, 0), (0xFF + 0x20) / 2, 3);
    // The overlap depends on the drawing order, red polygon over green. Red becomes about (255 x
    // 128 + 16 x 127) / 255 = 136 and green about 112 x 127 / 255 = 56, above the limits 96 and
    // 48. In the opposite order red would fall to about 72, below its limit.
    EXPECT_GT(Channel(both, 0), 0x60);
    EXPECT_GT(Channel(both, 1), 0x30);
    Check("fills", {
                       {40, 110, kRed, "filled circle"},
                       {120, 110, kBlue, "filled rectangle"},
                       {40, 135, kWhite, "circle's outline"},
                   });
}

// Solid and patterned hatches.
TEST_F(SceneFixture, Hatches) {
    // The outline is entered in this order: start, points, end of the loop, end of the boundary.
    // Colours and pattern are set by the caller afterwards, who then calls Update before the hatch
    // is drawn.
    auto add = [&](std::initializer_list<CGePoint> outline) {
        auto* h = static_cast<VzDbHatch*>(model_->AddEntity(VzDbHatch::Create(model_)));
        EXPECT_NE(h, nullptr);
        h->StartBoundary();
        for (const CGePoint& p : outline)
            h->AddBoundaryPoint(p);
        h->EndBoundaryLoop();
        h->EndBoundary();
        return h;
    };
    VzDbHatch* solid = add({{10, 20}, {90, 20}, {90, 130}, {10, 130}});
    solid->color = kGreen;
    solid->fillColor = kGreen;
    solid->Update();
    VzDbHatch* pattern = add({{110, 20}, {190, 20}, {150, 130}});
    VzHatchPatternLine across;  // lines along x, 8 units apart
    across.dy = 8;
    VzHatchPatternLine slant;  // dashed lines at 45 degrees
    slant.angle = 0.7853981633974483;
    slant.dy = 10;
    // The dashes add up to the pattern length: 6 drawn and 4 left out, a negative length being a
    // gap. dashCount tells how many entries of dashes are in use.
    slant.patternLength = 10;
    slant.dashCount = 2;
    slant.dashes[0] = 6;
    slant.dashes[1] = -4;
    pattern->SetPatternLines({across, slant});
    pattern->SetPatternName(u"Cross");
    pattern->color = kYellow;
    pattern->Update();
    ASSERT_FALSE(pattern->Segments().empty());
    Check("hatches", {
                         {50, 75, kGreen, "inside the solid hatch"},
                         {150, 24, kYellow, "a line of the pattern"},
                     });
    // The horizontal lines lie at multiples of 8, so y = 24 is on one and y = 28 midway to the
    // next. The slanted lines are 10 apart; (150, 28) is (150 - 28) / 1.414 = 86.3 from the one
    // through the origin, and so 3.7 from the nearest.
    EXPECT_EQ(At(150, 28), kDark) << "between the pattern's lines, off the slanted dashes";
    EXPECT_FALSE(Drawn(100, 135, 200, 150)) << "nothing above the patterned triangle";
}

// Texts of every kind: single-line, system-font, multi-line, on an arc, an attribute definition.
TEST_F(SceneFixture, Texts) {
    Background(kWhite);
    Colored(model_->AddText(u"Single 123", {10, 125}, 14, 0), kBlue);
    VzDbTextWin* win = Colored(model_->NewTextWin(true), kRed);
    win->SetText(u"Windows text");
    win->SetPosition({10, 100});
    win->SetHeight(14);
    win->Update();
    Colored(model_->AddMText(u"Multi-line\\Ptext here", {10, 45}, 120, 0, 0, 10, 1), kGreen);
    Colored(model_->AddArcText(u"ARC TEXT", {150, 40}, 35, 2.6, true, 10, 0, 0), 0x000000);
    Colored(model_->AddAttdef(0, u"TAG", u"Prompt", u"Value", {10, 20}, 0, 12, 1, 0, 0), kMagenta);
    Render();
    // These boxes ask only that something is drawn; the first, for instance, spans y = 125 to 139
    // for a text of height 14 based at 125. The shapes of the glyphs are left to the reference
    // picture, hence the empty probe list.
    EXPECT_TRUE(Drawn(10, 125, 90, 139)) << "single-line text";
    EXPECT_TRUE(Drawn(10, 100, 90, 114)) << "Windows text";
    EXPECT_TRUE(Drawn(10, 45, 90, 75)) << "multi-line text";
    EXPECT_TRUE(Drawn(110, 60, 190, 90)) << "arc text";
    EXPECT_TRUE(Drawn(10, 20, 50, 32)) << "attribute definition";
    Check("texts", {});
}

// A placed picture (a 4 x 3 checker of colours) and the picture-bearing kinds without pictures.
TEST_F(SceneFixture, Images) {
    auto picture = std::make_unique<CQyDib>();
    // Made without pixel data and filled row by row below. Row 0 is the bottom row, so the table
    // reads upside down: its first line, starting with red, ends up along the lower edge, in cells
    // of 20 x 20 units.
    ASSERT_TRUE(picture->Create(4, 3, 24, nullptr, false));
    const COLORREF cells[3][4] = {{kRed, kGreen, kBlue, kWhite},
                                  {kYellow, kCyan, kMagenta, 0x000000},
                                  {kOrange, kWhite, kRed, kGreen}};
    for (uint32_t row = 0; row < 3; ++row)  // bottom row first
        for (uint32_t x = 0; x < 4; ++x) {
            uint8_t* p = picture->Row(row) + 3 * x;
            const COLORREF c = cells[row][x];
            p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c);
        }
    VzDbImage* image = drawing_.Images().AddOwnedPicture(u"Checker", std::move(picture));
    ASSERT_NE(image, nullptr);
    VzDbImageRef* ref = AddImageRefToBlock(model_, image, {10, 60}, 80, 60, true);
    ASSERT_NE(ref, nullptr);
    ref->color = kWhite;
    // This kind and the two after it are coloured only if they could be created; a null here is
    // not reported by itself and would show at most in the comparison with the reference.
    VzDbCamera* camera = AddCameraView(model_, 110, 80, 80, 60);
    if (camera)
        camera->color = kYellow;
    VzDbBRI* bri = model_->NewBri();
    if (bri)
        bri->color = kCyan;
    VzDbEntity* ecw = NewEntityOfType(model_, kEntTypeEcw);
    if (ecw)
        ecw->color = kMagenta;
    Render();
    EXPECT_TRUE(Drawn(8, 80, 12, 100)) << "the image's frame";
    Check("images", {});
}

// Block references: with an attribute, ByBlock colours, and as an array; an external reference whose
// drawing is not loaded.
TEST_F(SceneFixture, BlockReferences) {
    VzDbBlock* door = drawing_.Blocks().FindOrAdd(u"Door", nullptr);
    ASSERT_NE(door, nullptr);
    // ByBlock takes the colour of the reference that shows it: green in the large one and red in
    // the array. The arc and the second line keep their own colours in both.
    Colored(door->AddLine({0, 0}, {20, 0}), kColorByBlock);
    Colored(door->AddArc({0, 0}, 20, 0, 1.5707963267948966), kYellow);
    Colored(door->AddLine({0, 0}, {0, 20}), kWhite);
    door->AddAttdef(0, u"MARK", u"Mark?", u"D?", {4, 4}, 0, 6, 1, 0, 0);
    door->Update();
    VzDbBlockRef* one = model_->AddBlockRef(door, {10, 100}, 2, 2, 0);
    ASSERT_NE(one, nullptr);
    one->color = kGreen;
    if (VzAttrib* a = one->FindAttrib(u"MARK"))
        a->SetValue(u"D1");
    VzDbBlockRef* grid = model_->AddBlockRef(door, {90, 10}, 1, 1, 0);
    ASSERT_NE(grid, nullptr);
    grid->color = kRed;
    ASSERT_TRUE(grid->SetArrayColumns(3));
    ASSERT_TRUE(grid->SetArrayRows(2));
    // Three columns and two rows at 35 units put the insertion points at x = 90, 125, 160 and y =
    // 10, 45. The last cell's line thus runs from (160, 45) to (180, 45), with the probe at its
    // middle.
    ASSERT_TRUE(grid->SetArrayColumnSpacing(35));
    ASSERT_TRUE(grid->SetArrayRowSpacing(35));
    grid->UpdateIfChanged();
    VzDbXref* xref = model_->AddXref(u"/nowhere/plan.vzd", {50, 50}, 1, 1, 0);
    if (xref)
        xref->color = kCyan;
    Check("block_references", {
                                  {30, 100, kGreen, "ByBlock line of the reference"},
                                  {10, 120, kWhite, "the line of its own colour"},
                                  {100, 10, kRed, "first cell of the array"},
                                  {170, 45, kRed, "last cell of the array"},
                              });
}

// A layout with its paper sheet and two viewports onto model space (one turned, one clipped).
TEST_F(SceneFixture, LayoutViewports) {
    // The objects lie around (1000, 1000), far outside the sheet, so whatever shows of them on the
    // layout has come through a viewport.
    Colored(model_->AddCircle({1000, 1000}, 40), kRed);
    Colored(model_->AddLine({900, 1000}, {1100, 1000}), kBlue);
    Colored(model_->AddRect({1000, 1000}, 50, 30, 0, 0, 0), kGreen);
    VzDbBlock* layout = drawing_.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(layout, nullptr);
    // The corner (10, 20) and the size 100 x 110 put the centre at (60, 75), where model point
    // (1000, 1000) appears at scale 1. The circle of radius 40 thus reaches down to (60, 35), and
    // the line would run on to x = 160 if the viewport did not cut it at x = 110.
    VzDbViewport* left = layout->AddViewport({10, 20}, 100, 110, {1000, 1000}, 1, 0);
    VzDbViewport* right = layout->AddViewport({120, 40}, 70, 70, {1000, 1000}, 2, 0.5);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    left->color = right->color = 0x000000;
    ASSERT_TRUE(view_.SetBlock(layout, false));
    Show(100, 75, 1.0);
    Render();
    const COLORREF paper = view_.paperColor_;
    Check("layout_viewports", {
                                  {60, 35, kRed, "bottom of the circle in the left viewport"},
                                  {30, 75, kBlue, "the line in the left viewport"},
                                  {10, 75, 0x000000, "the left viewport's frame"},
                              });
    EXPECT_EQ(At(115, 75), paper) << "the line stops at the viewport's frame";
}

// Dimensions of every kind, at 0.2 units per pixel so that their texts and arrows show.
TEST_F(SceneFixture, Dimensions) {
    Background(kWhite);
    // At 0.2 units per pixel, 200 x 150 pixels show (0, 0) - (40, 30), the area in which the
    // dimensions below are laid out.
    Show(20, 15, 0.2);
    Colored(model_->AddDimLin({2, 22}, {16, 22}, {9, 27}, 0), kBlue);
    Colored(model_->AddDimAli2({2, 4}, {14, 12}, 3), kRed);
    Colored(model_->AddDimRad({28, 22}, {34, 22}, {30, 24}, u""), kGreen);
    Colored(model_->AddDimDia({28, 8}, {33, 8}, {38, 12}, u""), kMagenta);
    Colored(model_->AddDimAng({18, 2}, {26, 2}, {24, 8}, {25, 5}), kOrange);
    VzDbDimOrd* ord = Colored(model_->AddDimOrd({36, 2}, {38, 6}, true), 0x000000);
    if (ord)
        ord->Update();
    Render();
    EXPECT_TRUE(Drawn(2, 26, 16, 28)) << "linear dimension";
    EXPECT_TRUE(Drawn(0, 5, 14, 15)) << "aligned dimension";
    Check("dimensions", {{9, 27, kBlue, "the linear dimension's line"}});
}

// Leaders and arrows.
TEST_F(SceneFixture, LeadersAndArrows) {
    Background(kWhite);
    Show(20, 15, 0.2);
    VzDbLeader* leader = Colored(model_->AddLeader(u"Beam B2", {14, 22}, 2, {4, 10}), kBlue);
    if (leader)
        leader->Update();
    VzDbArrow* arrow = Colored(model_->AddArrow({22, 4}, {38, 12}), kRed);
    VzDbArrow* filled = Colored(model_->AddArrow({22, 24}, {38, 24}), kGreen);
    // At 0.2 units per pixel the shaft of width 1 is 5 pixels thick, so the probe on its axis at
    // (30, 24), midway along, is well inside the fill.
    filled->SetWidth(1);
    filled->SetSpikeWidth(3);
    filled->SetSpikeLength(3);
    filled->SetFilledFlag(true);
    filled->fillColor = kGreen;
    filled->MarkChanged();
    (void)arrow;
    Render();
    EXPECT_TRUE(Drawn(3, 9, 5, 11)) << "the leader's arrow end";
    Check("leaders_arrows", {{30, 24, kGreen, "inside the filled arrow"}});
}

// Multilines, Bezier curves, spirals, shapes and road plans.
TEST_F(SceneFixture, CompoundCurves) {
    VzDbMline* mline = Colored(model_->AddMline(0, false), kYellow);
    mline->AddVertex({10, 140});
    mline->AddVertex({90, 140});
    mline->AddVertex({90, 100}, 0.4);
    mline->AddVertex({10, 100});
    mline->SetScale(8);
    mline->MarkChanged();
    VzDbBezier* bez = Colored(model_->NewBezier(), kCyan);
    bez->AddVertex({110, 100}, 0, 0, 30, 1.2);
    bez->AddVertex({190, 100}, 30, 1.9, 0, 0);
    bez->MarkChanged();
    Colored(model_->AddSpiral({50, 45}, 35, 3, false, 0, 0), kGreen);
    // Fitted polylines through (or guided by) a zigzag: a cubic B-spline and an interpolating spline.
    const auto zigzag = [&](double y0, int32_t fit, COLORREF color) {
        VzDbPolyline* p = Colored(model_->NewPolyline(), color);
        // Six points 18 units apart, the odd ones 14 units higher. For the spline at y0 = 76 the
        // third and fourth points are (136, 76) and (154, 90), the two probed below.
        for (int i = 0; i < 6; ++i)
            p->AddVertex({100.0 + 18.0 * i, y0 + (i % 2 ? 14.0 : 0.0)});
        EXPECT_TRUE(p->SetFit(fit));
        p->MarkChanged();
        return p;
    };
    // With y0 = 132 the second point is the corner (118, 146). The guided curve has to be seen
    // below it, in y = 136 to 145, and must not touch it.
    zigzag(132, kFitCubic, kOrange);
    zigzag(76, kFitSpline, kBlue);
    VzDbShape* shape = model_->NewShape();
    ASSERT_NE(shape, nullptr);
    VzDbLine* l1 = Colored(model_->AddLine({110, 20}, {140, 70}), kRed);
    VzDbCircle* c1 = Colored(model_->AddCircle({160, 40}, 15), kMagenta);
    // The originals are destroyed once the shape has taken them in, so what is drawn later is the
    // shape's own content. Their red and magenta give way as well: the probes at the line's middle
    // (125, 45) and the circle's right (175, 40) read the shape's white.
    shape->AddEntity(l1);
    shape->AddEntity(c1);
    model_->DestroyEntity(l1);
    model_->DestroyEntity(c1);
    shape->color = kWhite;
    shape->Update();
    Render();
    EXPECT_TRUE(Drawn(110, 100, 190, 130)) << "Bezier curve";
    EXPECT_TRUE(Drawn(14, 10, 86, 80)) << "spiral";
    // The cubic B-spline stays inside its control polygon's hull, clear of the corners; the interpolating
    // spline passes through its points.
    EXPECT_NE(At(118, 146), kOrange);
    EXPECT_TRUE(Drawn(116, 136, 120, 145)) << "cubic B-spline";
    Check("compound_curves", {
                                 {125, 45, kWhite, "the shape's line, in the shape's colour"},
                                 {175, 40, kWhite, "the shape's circle"},
                                 {136, 76, kBlue, "the spline through its third point"},
                                 {154, 90, kBlue, "the spline through its fourth point"},
                             });
}

// Points in several display modes, rectangles with a grid, construction lines and rays, clip
// rectangles and a road plan.
TEST_F(SceneFixture, PointsRectanglesAndLines) {
    const int32_t modes[] = {0, 2, 3, 34, 66, 98};
    double x = 20;
    for (int32_t mode : modes) {
        // Without a point style: the point's own marker (a new point takes the drawing's current style).
        Colored(model_->AddPoint2({x, 135}, mode, 6), kWhite);
        x += 30;
    }
    // The point is the rectangle's centre: with a width of 70 the left edge is at 50 - 35 = 15,
    // where the probe is.
    VzDbRect* r = Colored(model_->AddRect({50, 80}, 70, 40, 0, 0, 0), kGreen);
    r->SetGridOn(true);
    r->SetGridColumns(4);
    r->SetGridRows(3);
    r->MarkChanged();
    Colored(model_->AddRect({150, 80}, 60, 40, 0.3, 8, 0), kOrange);
    Colored(model_->AddXline({100, 30}, 0.2, false), kCyan);
    // With true the line runs one way only, from (100, 10) in the direction of 3 radians, left and
    // slightly up: at x = 30 it is near y = 20, inside the box checked for the ray. Drawn both
    // ways it would pass x = 150 near y = 3, in the box that must stay empty.
    Colored(model_->AddXline({100, 10}, 3.0, true), kYellow);
    // Centred on (150, 30) and 30 high, the clip rectangle has its lower edge at y = 15, within
    // the box checked at the end.
    if (VzDbClipRect* clip = model_->AddClipRect({150, 30}, 50, 30, 0))
        clip->color = kMagenta;
    VzDbRPlan* road = Colored(model_->NewRPlan(), kBlue);
    road->AddVertex({5, 5});
    VzRPlanRec* bend = road->AddVertex({40, 5});
    road->AddVertex({60, 40});
    // The curve is set on the middle vertex only after the third is there, so the record returned
    // for it has to stay valid while another vertex is added.
    road->SetCurve(bend, 20, 5, 5);
    road->MarkChanged();
    VzDbEntity* custom = VzDbCustom::Create(model_, 999);
    ASSERT_NE(model_->AddEntity(custom), nullptr);
    Check("points_rects_lines", {
                                    {15, 80, kGreen, "rectangle's left edge"},
                                });
    EXPECT_TRUE(Drawn(95, 28, 105, 32)) << "construction line through its base";
    EXPECT_TRUE(Drawn(20, 12, 40, 25)) << "the ray";
    EXPECT_FALSE(Drawn(150, 0, 200, 12)) << "the ray runs one way only";
    EXPECT_TRUE(Drawn(140, 13, 160, 17)) << "the clip rectangle's lower edge, drawn after the entities";
}

}  // namespace render_reference_test
