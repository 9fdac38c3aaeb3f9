// The dimension style dialog's sample drawing: what each sample builds and where, how the style's text
// height scales it, what a rebuild leaves behind and what it refuses.
//
// The expected coordinates and measured values were worked out apart from the engine (Python, from the
// sample's description): the angles between the edges, the lengths of the slanted edges, the points on
// the circles and the offsets across the edges.
//
// With VZ_WRITE_DIM_PREVIEW set to a folder, every sample is also saved there as preview_<kind>.vzd (its
// geometry in the model space), for looking at with vz_draw_preview.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "database/dim_style.h"
#include "database/undo.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_ang.h"
#include "entities/annotation/dim_lin.h"
#include "entities/annotation/dim_ord.h"
#include "entities/annotation/dim_radial.h"
#include "entities/annotation/leader.h"
#include "entities/block_ops/dim_style_preview.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/live_registry.h"
#include "foundation/utf_convert.h"

namespace {

// What a sample entity must be: its type, its defining points in the sample's own coordinates (before
// the scale) and one measured value (a length is scaled with the sample, an angle is not).
struct Want {
    int16_t type;
    std::vector<CGePoint> points;
    double measure;
    bool lengthMeasure = true;
};

// The points and the value of an entity that the wanted record describes.
struct Got {
    int16_t type = 0;
    std::vector<CGePoint> points;
    double measure = 0.0;
};

Got Describe(const VzDbEntity& e) {
    Got g;
    g.type = e.type;
    switch (e.type) {
    case kEntTypePolyline: {
        const auto& pl = static_cast<const VzDbPolyline&>(e);
        for (const VzVertex* v = pl.FirstVertex(); v; v = v->Next())
            g.points.push_back(v->Point());
        g.measure = pl.LastVertex() ? pl.LastVertex()->bulge : 0.0;
        break;
    }
    case kEntTypeCircle: {
        const auto& c = static_cast<const VzDbCircle&>(e);
        g.points = {c.Center()};
        g.measure = c.Radius();
        break;
    }
    case kEntTypeLine: {
        const auto& l = static_cast<const VzDbLine&>(e);
        g.points = {l.Start(), l.End()};
        g.measure = PointDistance(l.Start(), l.End());
        break;
    }
    case kEntTypeArc: {
        const CGeArc& a = static_cast<const VzDbArc&>(e).Geometry();
        g.points = {a.StartPoint(), a.EndPoint(), a.Centre()};
        g.measure = a.radius;
        break;
    }
    case kEntTypeDimLin:
    case kEntTypeDimAli: {
        const auto& d = static_cast<const VzDbDimLin&>(e);
        g.points = {d.Point1(), d.Point2(), d.LineStart(), d.LineEnd()};
        g.measure = d.MeasuredValue();
        break;
    }
    case kEntTypeDimAng: {
        const auto& d = static_cast<const VzDbDimAng&>(e);
        if (d.IsTwoLines())
            g.points = {d.Point1(), d.Line1End(), d.Point2(), d.Line2End(), d.Center()};
        else
            g.points = {d.Center(), d.Point1(), d.Point2()};
        g.measure = d.MeasuredValue();
        break;
    }
    case kEntTypeDimDia:
    case kEntTypeDimRad: {
        const auto& d = static_cast<const VzDbDimRadial&>(e);
        g.points = {d.Center(), d.RadiusPoint(), d.TextPoint()};
        g.measure = d.MeasuredValue();
        break;
    }
    case kEntTypeDimOrd: {
        const auto& d = static_cast<const VzDbDimOrd&>(e);
        g.points = {d.DefPoint(), d.LeaderEnd()};
        g.measure = d.MeasuredValue();
        break;
    }
    case kEntTypeLeader: {
        const auto& d = static_cast<const VzDbLeader&>(e);
        g.points = {d.ArrowPoint(), d.TextPoint()};
        g.measure = d.LandingDistance();
        break;
    }
    default:
        break;
    }
    return g;
}

// The triangle of the linear and angular samples, its slanted side and the points of the slanted sides of
// the angular sample (a quarter of it beyond the top, 0.33 of it from the right corner).
const std::vector<CGePoint> kTriangle = {{0, 0}, {0, 15.31427}, {23.17425, 0}};
constexpr double kSlanted = 27.777197999355515;
constexpr CGePoint kBeyondTop{-5.7935625, 19.1428375};
constexpr CGePoint kNearRight{15.5267475, 5.0537091};

std::vector<Want> Expected(int kind) {
    switch (kind) {
    case kVzDimPreviewLinear:
        return {
            {kEntTypePolyline, kTriangle, 0.0},
            {kEntTypeDimLin, {{0, 0}, {0, 15.31427}, {-4.3, 0}, {-4.3, 15.31427}}, 15.31427},
            {kEntTypeDimLin, {{0, 0}, {23.17425, 0}, {0, -4.5}, {23.17425, -4.5}}, 23.17425},
            {kEntTypeDimAli,
             {{0, 15.31427}, {23.17425, 0}, {2.480963523, 19.06857686}, {25.65521352, 3.75430686}},
             kSlanted},
        };
    case kVzDimPreviewAngular:
        return {
            {kEntTypePolyline, kTriangle, 0.0},
            {kEntTypeDimAng, {{0, 15.31427}, {0, 0}, kBeyondTop, {23.17425, 0}, {0, 15.31427}}, 0.9868444726791789,
             false},
            {kEntTypeDimAng, {{0, 15.31427}, {0, 0}, kNearRight, {23.17425, 0}, {0, 15.31427}}, 0.9868444726791789,
             false},
            {kEntTypeDimAng, {{23.17425, 0}}, 0.5839518541157178, false},
        };
    case kVzDimPreviewRadius: {
        const double r = 7.12345;
        return {
            {kEntTypeCircle, {{0, 0}}, r},
            {kEntTypeLine, {{-1.2 * r, 2 * r}, {2 * r, 2 * r}}, 3.2 * r},
            {kEntTypeLine, {{4 * r, 0}, {4 * r, -2 * r}}, 2 * r},
            {kEntTypeArc, {{2 * r, 2 * r}, {4 * r, 0}, {2 * r, 0}}, 2 * r},
            {kEntTypeDimDia, {{0, 0}, {6.169088663, -3.561725}, {16.65653939, -9.6166575}}, 2 * r},
            {kEntTypeDimRad, {{2 * r, 0}, {24.3209796, 10.0740796}, {19.2839398, 5.0370398}}, 2 * r},
        };
    }
    case kVzDimPreviewOrdinate:
        return {
            {kEntTypeCircle, {{34.56789, 98.7654321}}, 2.125, false},
            {kEntTypeDimOrd, {{34.56789, 98.7654321}, {36.69289, 81.7654321}}, 34.56789, false},
            {kEntTypeDimOrd, {{34.56789, 98.7654321}, {51.56789, 100.8904321}}, 98.7654321, false},
        };
    case kVzDimPreviewLeader:
        return {
            {kEntTypeLine, {{-5, 0}, {5, 0}}, 10.0, false},
            {kEntTypeLeader, {{0, 0}, {20, 10}}, 5.0, false},
        };
    default:
        return {
            {kEntTypePolyline,
             {{11.17425, 0}, {40, 0}, {25.961813, 24.302758}, {14.10972, 24.302758}, {14.10972, 27.77842},
              {0, 27.77842}, {0, 11.17425}},
             0.4, false},
            {kEntTypeCircle, {{11.17425, 11.17425}}, 6.1},
            {kEntTypeDimLin, {{0, 27.77842}, {14.10972, 27.77842}, {0, 33.72842}, {14.10972, 33.72842}}, 14.10972},
            {kEntTypeDimLin, {{0, 11.17425}, {0, 27.77842}, {-5.95, 11.17425}, {-5.95, 27.77842}}, 16.60417},
            {kEntTypeDimAli,
             {{40, 0}, {25.961813, 24.302758}, {46.06142352, 3.501306181}, {32.02323652, 27.80406418}},
             28.06589996158208},
            {kEntTypeDimAng, {{20.35387003, 0}, {40, 0}, {30.1732691, 17.0119306}, {40, 0}, {40, 0}},
             1.0469820738688962, false},
            {kEntTypeDimDia, {{11.17425, 11.17425}, {6.860898635, 6.860898635}, {-1.040489315, -1.040489315}}, 12.2},
        };
    }
}

class DimStylePreviewTest : public ::testing::Test, public undo_test::DrawingFixtureBase {
protected:
    DimStylePreviewTest() {
        ResetGeometryState();
        EntityState().Reset();
        // The edited style is not the drawing's current one: the sample must take it over explicitly.
        edited = drawing.DimStyles().Add(u"Edited");
        EXPECT_NE(edited, nullptr);
        EXPECT_NE(drawing.DimStyles().GetCurrent(), edited);
    }
    ~DimStylePreviewTest() override { EntityState().Reset(); }

    std::vector<VzDbEntity*> Entities() const {
        std::vector<VzDbEntity*> out;
        for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e))
            out.push_back(e);
        return out;
    }

    // Compares the model space with the wanted sample at the scale.
    void ExpectSample(int kind, double scale) {
        const std::vector<Want> want = Expected(kind);
        const std::vector<VzDbEntity*> got = Entities();
        ASSERT_EQ(got.size(), want.size()) << "kind " << kind;
        const bool scaled = kind < kVzDimPreviewOrdinate || kind > kVzDimPreviewLeader;
        const double s = scaled ? scale : 1.0;
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " entity " << i << " scale " << scale);
            const Got g = Describe(*got[i]);
            ASSERT_EQ(g.type, want[i].type);
            ASSERT_GE(g.points.size(), want[i].points.size());
            for (size_t k = 0; k < want[i].points.size(); ++k) {
                EXPECT_NEAR(g.points[k].x, s * want[i].points[k].x, 1e-6 * s) << "point " << k;
                EXPECT_NEAR(g.points[k].y, s * want[i].points[k].y, 1e-6 * s) << "point " << k;
            }
            const double measure = want[i].lengthMeasure ? s * want[i].measure : want[i].measure;
            EXPECT_NEAR(g.measure, measure, 1e-6 * std::max(1.0, s)) << "measure";
        }
    }

    void SetHeight(double height) { edited->settings.textHeight = height; }

    VzDbDimStyle* edited = nullptr;
    undo_test::EventLog log;
};

TEST_F(DimStylePreviewTest, ListTextsByKind) {
    EXPECT_EQ(kVzDimPreviewListTexts[kVzDimPreviewMix], u"Preview: Mix");
    EXPECT_EQ(kVzDimPreviewListTexts[kVzDimPreviewLinear], u"Preview: Linear");
    EXPECT_EQ(kVzDimPreviewListTexts[kVzDimPreviewAngular], u"Preview: Angular");
    EXPECT_EQ(kVzDimPreviewListTexts[kVzDimPreviewRadius], u"Preview: Radius");
    EXPECT_EQ(kVzDimPreviewListTexts[kVzDimPreviewOrdinate], u"Preview: Ordinate");
    EXPECT_EQ(kVzDimPreviewListTexts[kVzDimPreviewLeader], u"Preview: Leader");
}

// Every sample at the default text height and at twice it (and at the default height with the overall
// scale doubled, which scales the same way): the listed entities in order at their places, measuring what
// the geometry measures; the ordinate and leader samples stay where they are.
TEST_F(DimStylePreviewTest, EverySampleBuildsItsEntitiesAtTheirPlaces) {
    struct Case {
        double height, overallScale, scale;
    };
    for (const Case c : {Case{2.5, 1.0, 1.0}, Case{5.0, 1.0, 2.0}, Case{2.5, 2.0, 2.0}, Case{1.25, 1.0, 0.5}}) {
        SetHeight(c.height);
        edited->settings.overallScale = c.overallScale;
        for (int kind = 0; kind < kVzDimPreviewKindCount; ++kind) {
            ASSERT_TRUE(BuildStylePreview(model, edited, kind));
            ExpectSample(kind, c.scale);
            EXPECT_TRUE(model->upToDate) << kind;
        }
    }
}

// The angular sample: the text positions, the shown extension lines and the form of each dimension.
TEST_F(DimStylePreviewTest, AngularSampleTextPositionsAndExtensionLines) {
    ASSERT_TRUE(BuildStylePreview(model, edited, kVzDimPreviewAngular));
    std::vector<const VzDbDimAng*> dims;
    for (VzDbEntity* e : Entities())
        if (e->type == kEntTypeDimAng)
            dims.push_back(static_cast<const VzDbDimAng*>(e));
    ASSERT_EQ(dims.size(), 3u);
    const double textPos[] = {0.5, -1.5, 0.5};
    const bool twoLines[] = {true, true, false};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(dims[i]->TextPos(), textPos[i]) << i;
        EXPECT_EQ(dims[i]->IsTwoLines(), twoLines[i]) << i;
        // Both extension lines are drawn (the bits that hide them are clear).
        EXPECT_EQ(dims[i]->dimFlags & 0xC0u, 0u) << i;
        // Each update succeeded (flag 0x20 marks a failed one).
        EXPECT_EQ(dims[i]->dimFlags & 0x20u, 0u) << i;
    }
    // The second arc reaches beyond the left side's end, so its first extension line has length.
    EXPECT_GT(PointDistance(dims[1]->ExtOrigin1(), dims[1]->ArcStart()), 1.0);
}

TEST_F(DimStylePreviewTest, KindsOutOfRangeBuildTheMix) {
    for (const int32_t kind : {-1, 6, 1000, INT_MIN, INT_MAX}) {
        ASSERT_TRUE(BuildStylePreview(model, edited, kind)) << kind;
        ExpectSample(kVzDimPreviewMix, 1.0);
    }
}

// A text height of 0 collapses the scaled samples onto the origin: no circle is made, nothing that is not
// a number comes out, and the block still ends up to date. A height that is not a number does the same.
TEST_F(DimStylePreviewTest, TextHeightZeroLeavesOutTheCirclesAndEndsUpToDate) {
    for (const double height : {0.0, std::nan("")}) {
        SetHeight(height);
        for (int kind = 0; kind <= kVzDimPreviewRadius; ++kind) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " height " << height);
            ASSERT_TRUE(BuildStylePreview(model, edited, kind));
            EXPECT_TRUE(model->upToDate);
            for (VzDbEntity* e : Entities()) {
                EXPECT_NE(e->type, kEntTypeCircle);
                EXPECT_FALSE(e->IsChanged());
                for (const CGePoint& p : Describe(*e).points) {
                    EXPECT_EQ(p.x, 0.0);
                    EXPECT_EQ(p.y, 0.0);
                }
            }
            EXPECT_TRUE(IsFinitePoint(model->extents.Start()) && IsFinitePoint(model->extents.End()));
        }
    }
}

// The ordinate and leader samples have fixed coordinates whatever the text height, even when the edited
// style is the drawing's current one, whose height decides how far the ordinate creator snaps.
TEST_F(DimStylePreviewTest, OrdinateAndLeaderIgnoreTheTextHeight) {
    drawing.DimStyles().SetCurrent(edited);
    ASSERT_EQ(drawing.DimStyles().GetCurrent(), edited);
    for (const double height : {2.5, 5.0, 20.0, 0.0}) {
        SetHeight(height);
        for (const int kind : {kVzDimPreviewOrdinate, kVzDimPreviewLeader}) {
            ASSERT_TRUE(BuildStylePreview(model, edited, kind));
            SCOPED_TRACE(testing::Message() << "height " << height);
            ExpectSample(kind, 1.0);
        }
    }
    for (VzDbEntity* e : Entities()) {
        if (e->type == kEntTypeLeader)
            EXPECT_EQ(static_cast<const VzDbLeader*>(e)->Text(), u"The Line");
    }
}

// Every dimension and leader draws with the edited style, every piece of plain geometry has the sample
// colour; the dimensions keep the drawing's colour.
TEST_F(DimStylePreviewTest, DimensionsUseTheEditedStyleAndGeometryTheSampleColour) {
    for (int kind = 0; kind < kVzDimPreviewKindCount; ++kind) {
        ASSERT_TRUE(BuildStylePreview(model, edited, kind));
        for (VzDbEntity* e : Entities()) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " type " << e->type);
            const bool dimension = e->type >= kEntTypeDimLin && e->type <= kEntTypeLeader;
            if (dimension) {
                EXPECT_EQ(static_cast<const VzDbDim*>(e)->DimStyle(), edited);
                EXPECT_EQ(e->color, kColorByLayer);
            } else {
                EXPECT_EQ(e->color, 0x99CCu);
            }
        }
    }
}

// A rebuild empties the block first: no entity of the earlier sample lives on, nothing stays selected or
// gripped, and the same sample built again holds the same number of engine objects.
TEST_F(DimStylePreviewTest, RebuildingClearsTheOldContents) {
    ASSERT_TRUE(BuildStylePreview(model, edited, kVzDimPreviewMix));
    const size_t liveAfterMix = LiveObjects().Count();
    std::vector<VzDbEntity*> old = Entities();
    ASSERT_TRUE(model->SelectEntity(old[0], true));
    ASSERT_TRUE(model->SelectEntity(old[2], true));
    ASSERT_GT(model->selection.GripCount(), 0u);
    old[3]->flags |= kEntSelState;

    ASSERT_TRUE(BuildStylePreview(model, edited, kVzDimPreviewLeader));
    EXPECT_EQ(model->selection.Count(), 0u);
    EXPECT_EQ(model->selection.GripCount(), 0u);
    ExpectSample(kVzDimPreviewLeader, 1.0);
    for (VzDbEntity* e : Entities())
        EXPECT_EQ(e->flags & (kEntSelected | kEntSelState), 0u);

    ASSERT_TRUE(BuildStylePreview(model, edited, kVzDimPreviewMix));
    ASSERT_TRUE(BuildStylePreview(model, edited, kVzDimPreviewMix));
    EXPECT_EQ(LiveObjects().Count(), liveAfterMix);
    EXPECT_EQ(Entities().size(), 7u);
}

// The creators announce the new entities as they always do (the linear dimension's creator then reports
// its angle, as a host placing one hears it); the sample colour and the style are set with events and undo
// recording off, which are back as they were afterwards.
TEST_F(DimStylePreviewTest, ColourAndStyleAreSetQuietly) {
    log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    drawing.undo.Clear();
    for (int kind = 0; kind < kVzDimPreviewKindCount; ++kind) {
        log.events.clear();
        ASSERT_TRUE(BuildStylePreview(model, edited, kind));
        for (int32_t id : log.TakePropIds())
            EXPECT_TRUE(id != 5003 && id != VZ_PROP_DIM_DIMSTYLE && id != 6202) << kind << " heard " << id;
        EXPECT_TRUE(EventsEnabled());
        EXPECT_TRUE(drawing.undo.IsRecording());
    }
}

// Bad arguments change nothing: a null block or style, a style of another drawing.
TEST_F(DimStylePreviewTest, RefusesWhatItCannotBuildAndKeepsTheBlock) {
    ASSERT_TRUE(BuildStylePreview(model, edited, kVzDimPreviewLinear));
    const std::vector<VzDbEntity*> before = Entities();
    VzDrawing other;
    other.ResetToDefaults();
    auto* foreign = static_cast<VzDbDimStyle*>(other.DimStyles().First());
    ASSERT_NE(foreign, nullptr);

    EXPECT_FALSE(BuildStylePreview(nullptr, edited, 0));
    EXPECT_FALSE(BuildStylePreview(model, nullptr, 0));
    EXPECT_FALSE(BuildStylePreview(model, foreign, 0));
    using Builder = bool (*)(VzDbBlock*, VzDbDimStyle*);
    for (const Builder build : {&BuildPreviewMix, &BuildPreviewLinear, &BuildPreviewAngular, &BuildPreviewRadius,
                                &BuildPreviewOrdinate, &BuildPreviewLeader}) {
        EXPECT_FALSE(build(model, foreign));
        EXPECT_FALSE(build(model, nullptr));
        EXPECT_FALSE(build(nullptr, edited));
    }
    EXPECT_EQ(Entities(), before);
}

// A host that deletes the drawing's entities as it hears them added leaves a short sample, never a crash.
TEST_F(DimStylePreviewTest, HostDeletingEachAddedEntityIsSurvived) {
    log.Listen({VZ_EVENT_ADDENTITY});
    log.action = [this](VzEventRecord& r) {
        if (r.entity && r.block == model)
            model->RemoveEntity(r.entity);
    };
    for (int kind = 0; kind < kVzDimPreviewKindCount; ++kind) {
        EXPECT_TRUE(BuildStylePreview(model, edited, kind));
        EXPECT_LT(Entities().size(), Expected(kind).size()) << kind;
        EXPECT_TRUE(model->upToDate) << kind;
    }
    log.action = nullptr;
}

// Developer aid: the samples saved as drawings for vz_draw_preview.
TEST_F(DimStylePreviewTest, WritesTheSamplesWhenAsked) {
    const char* folder = std::getenv("VZ_WRITE_DIM_PREVIEW");
    if (!folder)
        GTEST_SKIP() << "VZ_WRITE_DIM_PREVIEW not set";
    for (int kind = 0; kind < kVzDimPreviewKindCount; ++kind) {
        ASSERT_TRUE(BuildStylePreview(model, edited, kind));
        const std::string path = std::string(folder) + "/preview_" + std::to_string(kind) + ".vzd";
        EXPECT_TRUE(drawing.SaveFile(FromUtf8(path), nullptr, 0, nullptr, nullptr)) << path;
    }
}

}  // namespace
