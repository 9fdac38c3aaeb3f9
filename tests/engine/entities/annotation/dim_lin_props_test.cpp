// Linear and aligned dimensions: the measured text by the dimension style, the property rows and values,
// and the text, line and arrowheads recomputed when a definition point moves by any path.
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "database/prop_item.h"
#include "database/undo.h"
#include "dim_lin_test_support.h"
#include "entities/annotation/dim_ali.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Expected texts worked out by hand and checked with Python's decimal rounding (half up): sqrt(2) at 3
// decimals 1.414; 10 cos 30 degrees = 8.660254 at 2 decimals 8.66, on a 0.5 step 8.5.
TEST_F(DimLinTest, MeasuredTextFollowsTheStyle) {
    struct Case {
        const char* name;
        bool aligned;
        CGePoint p1, p2;
        double angle;
        std::function<void(VzDimStyleSettings&)> style;
        std::u16string_view override;
        std::u16string_view text;
    };
    const auto none = [](VzDimStyleSettings&) {};
    const Case cases[] = {
        {"horizontal", false, {0, 0}, {10, 5}, 0, none, u"", u"10"},
        {"vertical", false, {0, 0}, {10, 5}, pi / 2, none, u"", u"5"},
        {"aligned 3-4-5", true, {0, 0}, {3, 4}, 0, none, u"", u"5"},
        {"aligned diagonal, 3 decimals", true, {0, 0}, {1, 1}, 0,
         [](VzDimStyleSettings& s) { s.linearPrecision = 3, s.linearFlags = 0; }, u"", u"1,414"},
        {"rotated 30 degrees", false, {0, 0}, {10, 0}, pi / 6, none, u"", u"8,66"},
        {"rotated, half steps", false, {0, 0}, {10, 0}, pi / 6, [](VzDimStyleSettings& s) { s.roundingStep = 0.5; },
         u"", u"8,5"},
        {"measure scale and suffix", false, {0, 0}, {10, 5}, 0,
         [](VzDimStyleSettings& s) { s.measureScale = 2, s.textTemplate = u"<> mm"; }, u"", u"20 mm"},
        {"point separator, zeros kept", true, {1, 1}, {4, 5}, 0,
         [](VzDimStyleSettings& s) { s.decimalSeparator = '.', s.linearFlags = 0; }, u"", u"5.00"},
        {"override around the value", false, {0, 0}, {10, 5}, 0, none, u"<> typ.", u"10 typ."},
        {"override without the value", true, {0, 0}, {3, 4}, 0, none, u"EQ", u"EQ"},
        {"coincident points", true, {2, 2}, {2, 2}, 0, none, u"", u"0"},
    };
    for (const Case& c : cases) {
        dimStyle->settings = VzDimStyleSettings{};
        c.style(dimStyle->settings);
        VzDbDimLin* d = c.aligned ? model->AddDimAli(c.p1, c.p2, {0, 20}, c.override)
                                  : model->AddDimLin(c.p1, c.p2, {0, 20}, c.angle, c.override);
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->MeasuredText(), c.text) << c.name;
    }
}

TEST_F(DimLinTest, PropertyRows) {
    VzDbDimLin* lin = DimLin({0, 0}, {10, 5}, {5, 8}, 0.0);
    VzDbDimAli* ali = model->AddDimAli({0, 0}, {3, 4}, {0, 5});
    ASSERT_NE(ali, nullptr);
    EXPECT_EQ(lin->GetOwnPropRowCount(), 11);
    EXPECT_EQ(ali->GetOwnPropRowCount(), 10);
    const std::vector<int32_t> linIds = {0,    VZ_PROP_DIM_DIMSTYLE, 6121, 6122, 6123, 6124, 6125, 6126, 6127,
                                         VZ_PROP_DIM_MEAS, VZ_PROP_DIM_TEXT};
    const std::vector<int32_t> aliIds = {0,    VZ_PROP_DIM_DIMSTYLE, 6051, 6052, 6053, 6054, 6055, 6056,
                                         VZ_PROP_DIM_MEAS, VZ_PROP_DIM_TEXT};
    const std::u16string_view linKeys[] = {u"PROP_DIM_ANGLE", u"PROP_DIM_DP1X", u"PROP_DIM_DP1Y", u"PROP_DIM_DP2X",
                                           u"PROP_DIM_DP2Y",  u"PROP_DIM_TPX",  u"PROP_DIM_TPY"};
    for (const auto& [d, ids] : {std::pair<VzDbDimLin*, const std::vector<int32_t>&>{lin, linIds}, {ali, aliIds}}) {
        for (int i = 1; i < static_cast<int>(ids.size()); ++i) {
            VzPropItem row;
            ASSERT_TRUE(d->GetPropRow(i, row)) << i;
            EXPECT_EQ(row.id, ids[i]) << i;
            EXPECT_EQ(row.readOnly != 0, ids[i] == VZ_PROP_DIM_MEAS) << i;
            if (i >= 2)
                EXPECT_EQ(row.editKind, VZ_EDIT_VALUE) << i;
        }
        VzPropItem none;
        EXPECT_FALSE(d->GetPropRow(static_cast<int>(ids.size()), none));
    }
    // The captions are the row keys looked up; the aligned rows are the linear ones less the angle.
    for (int i = 0; i < 7; ++i) {
        VzPropItem l, a;
        ASSERT_TRUE(lin->GetPropRow(2 + i, l));
        EXPECT_FALSE(l.caption.empty()) << i;
        if (i > 0) {
            ASSERT_TRUE(ali->GetPropRow(1 + i, a));
            EXPECT_EQ(a.caption, l.caption) << std::string(linKeys[i].begin(), linKeys[i].end());
        }
    }
}

TEST_F(DimLinTest, PropertiesPutThroughTheSetters) {
    VzDbDimLin* d = DimLin({0, 0}, {10, 5}, {5, 8}, 0.0);
    VzPropExchange& x = EnginePropExchange();
    // A coordinate put moves that coordinate only and recomputes the measurement; the text, centred at
    // (5, 8), stays at the middle of the line.
    ASSERT_TRUE(d->IsTextCentred());
    x.doubleValue = 12;
    EXPECT_TRUE(d->PutProp(VZ_PROP_DIMLIN_DP2X, kVzPropDouble));
    EXPECT_EQ(d->Point2().x, 12);
    EXPECT_EQ(d->Point2().y, 5);
    EXPECT_EQ(d->TextPoint().x, 6);
    EXPECT_EQ(d->MeasuredText(), u"12");
    EXPECT_EQ(log.TakePropIds(), (std::vector<int32_t>{6124, 6126}));
    ASSERT_TRUE(d->GetProp(VZ_PROP_DIMLIN_DP2X));
    EXPECT_EQ(x.doubleValue, 12);
    // An integer put of the angle is taken as a number of radians, brought into one turn.
    x.doubleValue = 0;
    x.intValue = -1;
    EXPECT_TRUE(d->PutProp(VZ_PROP_DIMLIN_ANGLE, kVzPropInt));
    EXPECT_NEAR(d->Angle(), 2 * pi - 1, 1e-15);

    // Texts: lengths as the drawing writes them, the angle in its angle format.
    EXPECT_TRUE(d->SetPropText(VZ_PROP_DIMLIN_ANGLE, u"90"));
    EXPECT_NEAR(d->Angle(), pi / 2, 1e-15);
    EXPECT_EQ(d->MeasuredText(), u"5");
    std::u16string text;
    ASSERT_TRUE(d->GetPropText(VZ_PROP_DIMLIN_ANGLE, text));
    EXPECT_EQ(text, u"90.0");
    EXPECT_TRUE(d->SetPropText(VZ_PROP_DIMLIN_DP1Y, u"-2.5 m"));
    EXPECT_EQ(d->Point1().y, -2.5);
    ASSERT_TRUE(d->GetPropText(VZ_PROP_DIMLIN_DP1Y, text));
    EXPECT_EQ(text, u"-2.5");
    EXPECT_TRUE(d->SetPropText(VZ_PROP_DIMLIN_TPX, u"no number"));  // no number reads as 0
    EXPECT_EQ(d->TextPoint().x, 0);
    // Common ids go to the base.
    EXPECT_TRUE(d->SetPropText(VZ_PROP_DIM_TEXT, u"<>!"));
    EXPECT_EQ(d->TextOverride(), u"<>!");
    ASSERT_TRUE(d->GetPropText(VZ_PROP_DIM_MEAS, text));
    EXPECT_FALSE(text.empty());
    log.events.clear();

    // Refusals change and report nothing: not a number, the read-only measurement, ids of another kind.
    const double before = d->Point2().x;
    x.doubleValue = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(d->PutProp(VZ_PROP_DIMLIN_DP2X, kVzPropDouble));
    EXPECT_FALSE(d->PutProp(VZ_PROP_DIMLIN_ANGLE, kVzPropDouble));
    EXPECT_FALSE(d->PutProp(VZ_PROP_DIM_MEAS, kVzPropDouble));
    EXPECT_FALSE(d->PutProp(VZ_PROP_DIMALI_DP1X, kVzPropDouble));
    EXPECT_FALSE(d->GetProp(VZ_PROP_DIMALI_DP1X));
    EXPECT_FALSE(d->SetPropText(6199, u"1"));
    EXPECT_EQ(d->Point2().x, before);
    EXPECT_TRUE(log.TakePropIds().empty());

    // The aligned dimension has no angle property; its points are its own ids.
    VzDbDimAli* a = model->AddDimAli({0, 0}, {3, 4}, {0, 5});
    ASSERT_NE(a, nullptr);
    log.events.clear();
    EXPECT_FALSE(a->GetProp(VZ_PROP_DIMLIN_ANGLE));
    EXPECT_FALSE(a->GetPropText(VZ_PROP_DIMLIN_ANGLE, text));
    EXPECT_FALSE(a->PutProp(VZ_PROP_DIMLIN_DP1X, kVzPropDouble));
    x.doubleValue = 6;
    EXPECT_TRUE(a->PutProp(VZ_PROP_DIMALI_DP2Y, kVzPropDouble));
    EXPECT_EQ(a->Point1().x, 0);
    EXPECT_EQ(a->Point2().x, 3);
    EXPECT_NEAR(a->Angle(), std::atan2(6, 3), 1e-15);
    EXPECT_EQ(log.TakePropIds(), (std::vector<int32_t>{6054}));
    ASSERT_TRUE(a->GetPropText(VZ_PROP_DIMALI_DP2Y, text));
    EXPECT_EQ(text, u"6.0");
}

// Moving the second point to (30, 0) by a setter, a grip, a scale or an undo: the measured text, the line
// end and the second arrowhead follow.
TEST_F(DimLinTest, MovingAPointRedrawsTextLineAndArrows) {
    struct Case {
        const char* name;
        std::function<void(VzDbDimLin&)> op;
    };
    const Case cases[] = {
        {"setter", [](VzDbDimLin& d) { d.SetPoint2({30, 0}); }},
        {"property", [](VzDbDimLin& d) {
             EnginePropExchange().doubleValue = 30;
             d.PutProp(VZ_PROP_DIMLIN_DP2X, kVzPropDouble);
         }},
        {"grip", [](VzDbDimLin& d) { d.MoveGrip(1, {30, 0}); }},
        {"scale", [](VzDbDimLin& d) { d.Scale({0, 0}, 1.5, 1); }},
        // The redo state is (50, 0); the undo replays the old coordinate through the setter.
        {"undo", [this](VzDbDimLin& d) {
             d.SetPoint2({30, 0});
             drawing.undo.Clear();
             drawing.undo.BeginGroup();
             d.SetPoint2({50, 0});
             drawing.undo.EndGroup();
             EXPECT_EQ(d.MeasuredText(), u"50");
             EXPECT_TRUE(drawing.undo.Undo(model));
         }},
    };
    for (const Case& c : cases) {
        VzDbDimLin* d = DimLin({0, 0}, {20, 0}, {5, 10}, 0.0);
        c.op(*d);
        const double end = 30;
        EXPECT_FALSE(d->IsChanged()) << c.name;  // recomputed by the edit itself
        EXPECT_EQ(d->MeasuredText(), u"30") << c.name;
        EXPECT_EQ(d->LineEnd().x, end) << c.name;
        VzDrawBuffer b = Buffer();
        d->Draw(b);
        ASSERT_TRUE(AllFinite(b)) << c.name;
        // The line between the setbacks, then the second filled arrowhead with its tip at the line's end.
        EXPECT_EQ(b.points[1].x, end - 2.5) << c.name;
        uint64_t first = 0, filled = 0;
        double tip = -1;
        for (uint64_t r = 0; r < b.runCount; first += b.runLengths[r], ++r)
            if ((b.runFlags[r] & kRunFilled) && ++filled == 2)
                for (uint64_t i = first; i < first + b.runLengths[r]; ++i)
                    tip = std::max(tip, b.points[i].x);
        EXPECT_NEAR(tip, end, 1e-12) << c.name;
        EXPECT_EQ(d->extents.x2, end) << c.name;
    }
}

// Degenerate input never draws a non-number: coincident points at any angle, a snapshot holding NaN or an
// infinity (refused as a whole).
TEST_F(DimLinTest, DegenerateInputDrawsNoNaN) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    for (double angle : {0.0, pi / 3, pi, 3 * pi / 2}) {
        VzDbDimLin* d = DimLin({4, 4}, {4, 4}, {4, 4}, angle);
        VzDrawBuffer b = Buffer();
        d->Draw(b);
        EXPECT_TRUE(AllFinite(b)) << angle;
        EXPECT_GT(b.runCount, 0u);
        EXPECT_EQ(d->MeasuredText(), u"0");
    }
    VzDbDimLin* d = DimLin({0, 0}, {10, 0}, {5, 5}, 0.0);
    VzDbDimLin::GeomRecord g = d->Geom();
    const VzDbDimLin::GeomRecord kept = g;
    for (double* field : {&g.dp1x, &g.tpy, &g.e2x, &g.angle, &g.direction}) {
        *field = nan;
        EXPECT_FALSE(d->SetGeom(&g, sizeof g));
        *field = std::numeric_limits<double>::infinity();
        EXPECT_FALSE(d->SetGeom(&g, sizeof g));
        g = kept;
        EXPECT_EQ(d->Point1().x, 0);
        EXPECT_EQ(d->TextPoint().y, 5);
        EXPECT_EQ(d->Angle(), 0);
    }
    EXPECT_TRUE(d->SetGeom(&g, sizeof g));
}

}  // namespace
}  // namespace undo_test
