// TIN entities as the view draws them: triangle outlines, points in their point type's colour, the
// boundary over the surface, layers switched off by the display switches, points without labels past 500 in
// view, and the triangles of a running step-by-step triangulation filled.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/selection_settings.h"
#include "entities/tin/tin_entity.h"
#include "foundation/geometry/item_list.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "service/default_texts.h"
#include "test_paths.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace render_tin_test {

constexpr COLORREF kBack = 0x202020;
constexpr COLORREF kEdge = 0xFF0000;      // triangle outlines (blue)
constexpr COLORREF kPoint = 0x00C000;     // the point type's colour (a green no marker of the view uses)
constexpr COLORREF kBoundary = 0x00FFFF;  // yellow
constexpr COLORREF kStepFill = 0x646464;
constexpr COLORREF kFirstFront = 0xFF00FF;  // magenta
constexpr COLORREF kOtherFront = 0x0000FF;  // red
constexpr int kSize = 240;

class TinRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineSelSettings().Reset();
        VzWindow::RenderOptionSettings() = VzWindow::RenderOptions{};
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(ShowWindowless(view_, model_, kSize));
        view_.SetBackgroundColor(kBack);
        tin_ = static_cast<VzDbTIN*>(NewEntityOfType(model_, kEntTypeTin));
        ASSERT_NE(tin_, nullptr);
        tin_->GetDefaultPtype()->colour = kPoint;
        // A 3 x 3 grid 100 apart, rising to the north-east; the four corners make the boundary.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                tin_->AddPoint(20 + 100 * i, 20 + 100 * j, i + 2 * j);
        ASSERT_TRUE(tin_->Triangulate(nullptr, nullptr, nullptr, nullptr));
        std::vector<CTinPoint*> ring;
        for (auto* o = tin_->points.GetFirst(); o; o = o->GetNextItem()) {
            auto* p = static_cast<CTinPoint*>(o);
            if ((p->x == 20 || p->x == 220) && (p->y == 20 || p->y == 220))
                ring.push_back(p);
        }
        std::swap(ring[2], ring[3]);
        ASSERT_TRUE(tin_->SetBoundary(ring));
        // Labels off unless a test asks for them, so that pixels tell the layers apart.
        tin_->show[kTinShowPointNames] = tin_->show[kTinShowPointNumbers] = tin_->show[kTinShowPointZ] = false;
        tin_->show[kTinShowTriangleNumbers] = tin_->show[kTinShowBoundaryNumbers] = false;
        tin_->Update();
        model_->UpdateExtents(nullptr);
        view_.ZoomCenterScale(120, 120, 1.0);
    }
    void TearDown() override { EngineSelSettings().Reset(); }
    void Render(const std::string& picture = {}) {
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
        view_.RenderView(dc, VzWindow::kRenderMain);
        if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"); dir && !picture.empty())
            picture_.SavePng(FromUtf8(std::string(dir) + "/" + picture + ".png"));
    }
    COLORREF At(double x, double y, int dx = 0, int dy = 0) const {
        const VzPixelPoint p = view_.DrawingToPixel(x, y);
        return picture_.PixelColor(p.x + dx, p.y + dy);
    }
    int Count(COLORREF color) const { return CountColor(picture_, color, 0, 0, kSize, kSize); }
    // Whether the colour is within `r` pixels of the place.
    bool Near(double x, double y, COLORREF color, int r = 1) const {
        const VzPixelPoint p = view_.DrawingToPixel(x, y);
        return CountColor(picture_, color, p.x - r, p.y - r, p.x + r + 1, p.y + r + 1) > 0;
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzWindow view_;
    VzBitmap picture_;
    VzDbTIN* tin_ = nullptr;
};

TEST_F(TinRenderTest, TrianglesPointsAndBoundaryInTheirColours) {
    Render("tin_layers");
    // An inner grid edge, the centre point (a 3 x 3 square) and the middle of a boundary edge.
    EXPECT_TRUE(Near(70, 120, kEdge));
    const VzPixelPoint c = view_.DrawingToPixel(120, 120);
    EXPECT_EQ(CountColor(picture_, kPoint, c.x - 3, c.y - 3, c.x + 4, c.y + 4), 9);
    EXPECT_TRUE(Near(70, 20, kBoundary));
    EXPECT_FALSE(Near(70, 20, kEdge, 0)) << "the boundary is drawn over the outer edges";
    EXPECT_FALSE(Near(20, 20, kPoint, 1)) << "a boundary vertex's marker covers its point";
    EXPECT_EQ(At(45, 95), kBack) << "inside a triangle, away from its edges";
}

TEST_F(TinRenderTest, TheViewsPickFindsTheTinByATriangleUnderTheCursor) {
    const double r = 0.5;
    EXPECT_EQ(model_->PickEntByPoint(CGeLine{45 - r, 95 - r, 45 + r, 95 + r}, 0.0, false), tin_);
    EXPECT_EQ(model_->PickEntByPoint(CGeLine{230 - r, 120 - r, 230 + r, 120 + r}, 0.0, false), nullptr);
}

TEST_F(TinRenderTest, SwitchesTakeLayersAway) {
    tin_->show[kTinShowTriangles] = false;
    Render();
    EXPECT_FALSE(Near(70, 120, kEdge));
    EXPECT_EQ(At(120, 120), kPoint);
    tin_->show[kTinShowPoints] = false;
    tin_->show[kTinShowBoundary] = false;
    Render();
    EXPECT_EQ(Count(kPoint), 0);
    EXPECT_EQ(Count(kBoundary), 0);
    EXPECT_EQ(Count(kEdge), 0);
}

TEST_F(TinRenderTest, LabelsUpTo500PointsInViewSinglePixelsAbove) {
    tin_->show[kTinShowPointZ] = true;
    tin_->show[kTinShowBoundary] = false;
    Render("tin_labels");
    EXPECT_GT(Count(kPoint), 9 * 9 + 20) << "the heights written under the points";
    const VzPixelPoint p = view_.DrawingToPixel(120, 120);
    EXPECT_GT(CountColor(picture_, kPoint, p.x - 10, p.y + 3, p.x + 10, p.y + 18), 3);

    // 501 points in view: each a single pixel, no label.
    tin_->DeleteAllTriangles();
    for (int i = 0; tin_->points.Count() < 501; ++i)
        tin_->AddPoint(30 + (i % 40) * 4.5, 40 + (i / 40) * 4.5, 0);
    tin_->Update();
    Render();
    EXPECT_EQ(Count(kPoint), 501);
}

TEST_F(TinRenderTest, StepTriangulationFillsTheTrianglesShownSoFar) {
    // The status box in French, as the program shows it.
    SetDefaultTexts();
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts)));
    EXPECT_EQ(EngineLangTable().Lookup(u"TIN_STEP_STATUS"), u"Triangles g\u00e9n\u00e9r\u00e9s : %s   Fronts : %s");
    tin_->DeleteAllTriangles();
    ASSERT_TRUE(tin_->TriangulateStepStart());
    Render();
    EXPECT_EQ(Count(kStepFill), 0);
    CTinPoint* chosen = nullptr;
    ASSERT_TRUE(tin_->TriangulateStep(&chosen));
    Render("tin_step");
    const int one = Count(kStepFill);
    EXPECT_GT(one, 1000) << "a triangle of 5,000 pixels, less its outline";
    ASSERT_TRUE(tin_->TriangulateStep(&chosen));
    Render();
    EXPECT_GT(Count(kStepFill), one + 1000);
    EXPECT_EQ(Count(kBoundary), 0) << "the boundary gives way to the step state";
    EngineLangTable().Reset();
}

TEST_F(TinRenderTest, StepTriangulationDrawsItsFrontWithArrowheadsOnLongEdges) {
    tin_->DeleteAllTriangles();
    tin_->show[kTinShowPoints] = false;
    view_.ZoomCenterScale(120, 125, 1.0);  // the top edge clear of the status box
    ASSERT_TRUE(tin_->TriangulateStepStart());
    std::vector<std::array<const CTinPoint*, 2>> front;
    tin_->StepFront(front);
    ASSERT_EQ(front.size(), 8u) << "the boundary's eight pieces between the grid's points";
    Render("tin_step_front");
    auto colourOf = [&](size_t i) { return i == 0 ? kFirstFront : kOtherFront; };
    // Pieces of 100 pixels: drawn, with an arrowhead at the end (2 pixels off the line 10 pixels back from
    // the end) and none at the start.
    auto arrowheads = [&](size_t i) {
        const CTinPoint &a = *front[i][0], &b = *front[i][1];
        const double len = std::hypot(b.x - a.x, b.y - a.y), ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
        const double upp = view_.UnitsPerPixel();
        const double nx = -uy * 2 * upp, ny = ux * 2 * upp;
        const double ex = b.x - ux * 10 * upp, ey = b.y - uy * 10 * upp, sx = a.x + ux * 10 * upp, sy = a.y + uy * 10 * upp;
        return std::make_pair(At(ex + nx, ey + ny) == colourOf(i) && At(ex - nx, ey - ny) == colourOf(i),
                              At(sx + nx, sy + ny) == colourOf(i) || At(sx - nx, sy - ny) == colourOf(i));
    };
    for (size_t i = 0; i < front.size(); ++i) {
        const CTinPoint &a = *front[i][0], &b = *front[i][1];
        EXPECT_EQ(At((a.x + b.x) / 2, (a.y + b.y) / 2), colourOf(i)) << i;
        const auto [atEnd, atStart] = arrowheads(i);
        EXPECT_TRUE(atEnd) << i;
        EXPECT_FALSE(atStart) << i;
    }
    EXPECT_GT(Count(kFirstFront), 0);

    // After three steps the front has left the boundary: the next triangle's edge is inside the surface.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tin_->TriangulateStep(nullptr));
    tin_->StepFront(front);
    ASSERT_EQ(front.size(), tin_->stepFrontCount);
    const CQyTIN::TinFace next = tin_->stepFaces[tin_->stepNext];
    EXPECT_EQ(front[0][0], next[1]);
    Render("tin_step_front_3");
    EXPECT_EQ(At((next[0]->x + next[1]->x) / 2, (next[0]->y + next[1]->y) / 2), kFirstFront);

    // Zoomed out, pieces of 25 pixels have no arrowhead.
    view_.ZoomCenterScale(120, 120, 4.0);
    Render();
    const int withoutHeads = Count(kFirstFront) + Count(kOtherFront);
    EXPECT_GT(withoutHeads, 0);
    tin_->StepFront(front);
    for (size_t i = 0; i < front.size(); ++i) {
        const auto [atEnd, atStart] = arrowheads(i);
        EXPECT_FALSE(atEnd) << i;
    }
}

TEST_F(TinRenderTest, FlowArrowsPointDownhillWhicheverWayRoundTheVertices) {
    constexpr COLORREF kFlow = 0x40C0FF;
    tin_->colours[kTinColFlow] = kFlow;
    tin_->show[kTinShowFlow] = true;
    tin_->show[kTinShowPoints] = tin_->show[kTinShowBoundary] = false;
    // Half the triangles the other way round.
    bool flip = false;
    for (auto* o = tin_->triangles.GetFirst(); o; o = o->GetNextItem(), flip = !flip)
        if (flip) {
            auto* t = static_cast<CTinTrian*>(o);
            std::swap(t->p2, t->p3);
            t->Update();
        }
    Render("tin_flow");
    // The surface rises to the north-east: every arrow leaves its centroid to the south-west.
    int arrows = 0;
    for (auto* o = tin_->triangles.GetFirst(); o; o = o->GetNextItem()) {
        const auto* t = static_cast<const CTinTrian*>(o);
        const VzPixelPoint c = view_.DrawingToPixel(t->cx, t->cy);
        // Close to the centroid, where no other triangle's arrow reaches.
        const int downhill = CountColor(picture_, kFlow, c.x - 12, c.y, c.x + 1, c.y + 13);
        const int uphill = CountColor(picture_, kFlow, c.x + 1, c.y - 12, c.x + 12, c.y);
        EXPECT_GT(downhill, 5) << t->cx << " " << t->cy;
        EXPECT_EQ(uphill, 0) << t->cx << " " << t->cy;
        ++arrows;
    }
    EXPECT_EQ(arrows, 8);
    // Too small on screen (the smaller side 30 pixels or less): no arrow.
    view_.ZoomCenterScale(120, 120, 4.0);
    Render();
    EXPECT_EQ(Count(kFlow), 0);
}

TEST_F(TinRenderTest, GridCellsOutlinedWithTheirCounts) {
    constexpr COLORREF kCells = 0x40C0FF;
    tin_->colours[kTinColFlow] = kCells;
    tin_->show[kTinShowTriangles] = tin_->show[kTinShowPoints] = tin_->show[kTinShowBoundary] = false;
    // More than a thousand triangles: 24 x 24 points 8 apart.
    tin_->Clear();
    tin_->GetDefaultPtype();
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 24; ++i)
            tin_->AddPoint(26 + 8 * i + (j % 2) * 0.5, 26 + 8 * j, i * j);
    ASSERT_TRUE(tin_->Triangulate(nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(tin_->BuildTriangleGrid(nullptr, nullptr));
    tin_->show[kTinShowTriangles] = false;
    tin_->Update();
    Render();
    EXPECT_EQ(Count(kCells), 0) << "switched off";
    tin_->show[kTinShowGridCells] = true;
    Render("tin_grid");
    size_t filled = 0;
    for (uint64_t i = 0; i < tin_->grid.count; ++i)
        filled += !tin_->GetGridCell(i)->triangles.empty();
    ASSERT_GT(filled, 1u);
    // Each filled cell in view has its lower-left corner drawn and its count written at its centre.
    int seen = 0;
    for (uint64_t i = 0; i < tin_->grid.count; ++i) {
        const TinGridCell* cell = tin_->GetGridCell(i);
        const VzPixelPoint c = view_.DrawingToPixel((cell->xmin + cell->xmax) / 2, (cell->ymin + cell->ymax) / 2);
        if (cell->triangles.empty() || c.x < 12 || c.x > kSize - 12 || c.y < 14 || c.y > kSize - 2)
            continue;
        ++seen;
        EXPECT_TRUE(Near(cell->xmin, cell->ymin, kCells)) << i;
        EXPECT_GT(CountColor(picture_, kCells, c.x - 10, c.y - 12, c.x + 11, c.y + 1), 4) << i;
    }
    EXPECT_GE(seen, 4);
}

TEST_F(TinRenderTest, IsolinesInTheirColoursWithTheirLevelsAndNoneOnAFlatSurface) {
    constexpr COLORREF kIso = 0x0080FF, kBold = 0xFF80FF;
    tin_->colours[kTinColIsoline] = kIso;
    tin_->colours[kTinColMajorIsoline] = kBold;
    tin_->show[kTinShowTriangles] = tin_->show[kTinShowPoints] = tin_->show[kTinShowBoundary] = false;
    auto* ordinary = new CItemPline(40.0, 70.0, 200.0, 70.0);
    ordinary->carriedValue = 1.5;
    auto* major = new CItemPline(70.0, 40.0, 70.0, 200.0);
    major->carriedValue = 2.0;
    major->carriedFlag = 1;
    tin_->isolines.Append(ordinary);
    tin_->isolines.Append(major);
    Render();
    EXPECT_EQ(At(120, 70), kIso);
    EXPECT_EQ(At(70, 120), kBold);
    const int lines = Count(kIso) + Count(kBold);
    tin_->show[kTinShowIsolineZ] = true;
    Render("tin_isolines");
    EXPECT_GT(Count(kIso) + Count(kBold), lines + 40) << "the levels written at the lines' ends";
    // The level of the vertical line reads upwards beside its lower end.
    const VzPixelPoint end = view_.DrawingToPixel(70, 40);
    EXPECT_GT(CountColor(picture_, kBold, end.x - 16, end.y + 2, end.x + 2, end.y + 40), 5);

    // Every point at one height: no isolines, whatever the switch says.
    for (auto* o = tin_->points.GetFirst(); o; o = o->GetNextItem())
        static_cast<CTinPoint*>(o)->z = 4.0;
    tin_->Update();
    Render();
    EXPECT_EQ(Count(kIso) + Count(kBold), 0);
}

}  // namespace render_tin_test
