// The viewport: its defaults, the exact mapping between paper and model, the model frame, setters with
// their events and undo, grips and transforms, picking, the file record of every version and the creator.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <numbers>
#include <ostream>
#include <vector>

#include "../../database/edit_undo_check.h"
#include "../../database/event_log.h"
#include "../linear/record_test_bytes.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "entities/layout/viewport.h"
#include "foundation/geometry/draw_buffer.h"
#include "support/point_checks.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Exercises a viewport through its public methods and compares whole states, so a setter that
// disturbs an unrelated value is caught too. VpState gathers rectangle, view and two flags into
// one value that is compared exactly and printed on failure. The fixture supplies a layout block
// and an event log; its Viewport helper adds a viewport and empties the log, so a test sees only
// the events of its own edits. Mapping results are checked against an independent complex-number
// formula, and edits are run through undo and redo. The record tests write a viewport to bytes,
// patch or hand-build such bytes, and read them into a second viewport.
struct VpState {
    double l, b, r, t, vx, vy, s, a;
    bool border, fixed;
    static VpState Of(const VzDbViewport& v) {
        return VpState{v.Left(), v.Bottom(), v.Right(), v.Top(), v.ViewCenter().x, v.ViewCenter().y,
                       v.ViewScale(), v.ViewAngle(), v.HasBorder(), v.IsFixedScale()};
    }
    // Memberwise and without tolerance: an expected state has to hold exactly the doubles the
    // engine computes. A NaN in either state makes the two unequal.
    bool operator==(const VpState&) const = default;
};

// GoogleTest picks this operator up to print both states when an EXPECT_EQ on them fails.
std::ostream& operator<<(std::ostream& os, const VpState& s) {
    return os << "[" << s.l << " " << s.b << " " << s.r << " " << s.t << "] v=(" << s.vx << ", " << s.vy
              << ") s=" << s.s << " a=" << s.a << " border=" << s.border << " fixed=" << s.fixed;
}

class ViewportTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    ViewportTest() {
        layout = drawing.Blocks().AddLayout(u"");
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }

    // Adds a viewport with its lower left corner at (x, y). The log is emptied last, so the
    // announcement of the new entity does not mix with the events a test goes on to check.
    VzDbViewport* Viewport(double x, double y, double w, double h, CGePoint v = {0, 0}, double s = 1,
                           double a = 0) {
        VzDbViewport* vp = layout->AddViewport(CGePoint{x, y}, w, h, v, s, a);
        // ASSERT_NE needs a function returning void, so the helper can only record the failure and
        // hand back null. A test that could go on to use a null pointer asserts on the result
        // itself.
        EXPECT_NE(vp, nullptr);
        if (vp)
            vp->Update();
        log.events.clear();
        return vp;
    }

    VzDbBlock* layout = nullptr;
    EventLog log;
};

TEST_F(ViewportTest, NewViewportDefaults) {
    // Built directly instead of through AddViewport, so the values are the constructor's own: a 10
    // by 10 rectangle at the origin, scale 1, border on.
    VzDbViewport vp(layout);
    EXPECT_EQ(vp.type, kEntTypeViewport);
    EXPECT_EQ(std::u16string(vp.GetTypeName()), u"Viewport");
    EXPECT_EQ(VpState::Of(vp), (VpState{0, 0, 10, 10, 0, 0, 1, 0, true, false}));
    EXPECT_TRUE(vp.Layers().empty());
    EXPECT_FALSE(vp.IsActive());
}

// The mapping written as complex numbers: paper = m + e^{ia} (model - v) / s.
std::complex<double> PaperOf(std::complex<double> q, std::complex<double> m, std::complex<double> v, double s,
                             double a) {
    // Subtracting v and dividing by s turns a model offset into paper units, and the unit factor
    // turns it by a. With v = (7, -3), s = 2 and a = 0, the model point (9, -3) lands one paper
    // unit to the right of m.
    return m + std::polar(1.0, a) * (q - v) / s;
}

TEST_F(ViewportTest, PaperAndModelMapExactlyBothWays) {
    struct Case {
        double s, a;
    };
    // Scales run from 1e-6 to 1e6 and angles include negative ones and ones beyond pi, so a
    // mapping that holds only for moderate scales or for the first quadrant fails here.
    const Case cases[] = {{1, 0},        {2, pi / 2},   {0.001, 1.234},   {1000, -2.5},
                          {1e6, pi},     {1e-6, 5.9},   {48, pi / 6},     {0.25, 7 * pi / 4}};
    const CGePoint samples[] = {{0, 0}, {1, 0}, {-3.5, 2.25}, {1e4, -7e3}, {123.456, 789.012}};
    for (const Case& c : cases) {
        // The view centre grows with the scale, as a drawing's coordinates do with its units.
        const std::complex<double> m{40, 42.5}, v = std::complex<double>{1500.5, -320.25} * c.s;
        // The rectangle starts at (20, 30) and measures 40 by 25, so its centre is (20 + 20, 30 +
        // 12.5) = (40, 42.5), the m above. The two must be changed together.
        VzDbViewport* vp = Viewport(20, 30, 40, 25, CGePoint{v.real(), v.imag()}, c.s, 0);
        ASSERT_NE(vp, nullptr);
        // SetViewAngle stores the angle as given, where SetView brings it into one turn, so -2.5
        // reaches the mapping unreduced.
        vp->SetViewAngle(c.a);
        for (const CGePoint& p : samples) {
            const CGePoint q = vp->PaperToModel(p);
            const CGePoint back = vp->ModelToPaper(q);
            // Relative to the largest magnitude each way passes through: a view centre far from the
            // origin at a tiny scale leaves fewer digits to the paper point than the point itself has.
            const double tol = 1e-9 * std::max({1.0, std::abs(p.x), std::abs(p.y), std::abs(v) / c.s});
            ExpectPointNear(back, p, tol, "paper -> model -> paper");
            // The round trip alone would also pass if both directions shared the same mistake,
            // such as a wrong sense of rotation. The separate formula rules that out.
            const std::complex<double> want = PaperOf({q.x, q.y}, m, v, c.s, c.a);
            ExpectPointNear(CGePoint{want.real(), want.imag()}, p, tol, "against the complex form");
            const CGePoint again = vp->PaperToModel(vp->ModelToPaper(q));
            // The way back to the model multiplies paper values by the scale, so the rounding
            // error grows with it. At scale 1e6 and angle pi, paper (0, 0) maps to an x of about
            // 1.54e9, which gives a tolerance of about 1.5 model units.
            const double qtol = 1e-9 * std::max({1.0, std::abs(q.x), std::abs(q.y), std::abs(m) * c.s});
            ExpectPointNear(again, q, qtol, "model -> paper -> model");
            // Stops at the first bad combination and names it, instead of repeating similar
            // failures for the remaining scales and points.
            if (HasFailure())
                FAIL() << "scale " << c.s << " angle " << c.a << " point " << p.x << ", " << p.y;
        }
    }
}

TEST_F(ViewportTest, MappingKnownPoints) {
    // The rectangle's centre (5, 5) shows the view centre (7, -3). One paper unit to the right is
    // two model units at scale 2, hence (9, -3). With the view turned by pi/2, the same paper step
    // runs along -y in the model, hence (7, -5).
    VzDbViewport* vp = Viewport(0, 0, 10, 10, CGePoint{7, -3}, 2, 0);
    ExpectPointNear(vp->PaperToModel(CGePoint{5, 5}), CGePoint{7, -3}, 1e-12, "centre");
    ExpectPointNear(vp->PaperToModel(CGePoint{6, 5}), CGePoint{9, -3}, 1e-12, "right of centre");
    vp->SetViewAngle(pi / 2);
    ExpectPointNear(vp->PaperToModel(CGePoint{6, 5}), CGePoint{7, -5}, 1e-12, "turned");
}

TEST_F(ViewportTest, ModelFrameOfATurnedScaledView) {
    VzDbViewport* vp = Viewport(3, 4, 10, 5, CGePoint{100, 50}, 2, 0);
    CGePoint frame[4];
    vp->GetModelFramePolygon(frame);
    // Half the paper size times the scale gives half the model size: 5 * 2 = 10 across and 2.5 * 2
    // = 5 up, about (100, 50). The corners run from the lower left over the upper left to the
    // lower right.
    const CGePoint want[4] = {{90, 45}, {90, 55}, {110, 55}, {110, 45}};
    for (int i = 0; i < 4; ++i)
        ExpectPointNear(frame[i], want[i], 1e-12, "upright frame");
    // Turned by pi/2 on paper, the frame is turned by -pi/2 in the model.
    vp->SetViewAngle(pi / 2);
    vp->GetModelFramePolygon(frame);
    // The corner order stays that of the paper rectangle. Its lower left offset (-10, -5) turned
    // by -pi/2 becomes (-5, 10), so the first corner is now (95, 60), the upper left one in the
    // model.
    const CGePoint turned[4] = {{95, 60}, {105, 60}, {105, 40}, {95, 40}};
    for (int i = 0; i < 4; ++i)
        ExpectPointNear(frame[i], turned[i], 1e-12, "turned frame");
    // The model frame as an upright box is the bounds of the turned polygon, with the smaller
    // coordinates in x1 and y1 although the polygon now starts at its upper left.
    CGeLine box;
    vp->GetModelFrame(box);
    EXPECT_NEAR(box.x1, 95, 1e-12);
    EXPECT_NEAR(box.y1, 40, 1e-12);
    EXPECT_NEAR(box.x2, 105, 1e-12);
    EXPECT_NEAR(box.y2, 60, 1e-12);

    CGePoint fp[8];
    vp->GetFramePoints(fp);
    // Corners and edge midpoints alternate, clockwise from the lower left corner. The tolerance is
    // 0 because these paper coordinates are exact in binary.
    const CGePoint wantFp[8] = {{3, 4}, {3, 6.5}, {3, 9}, {8, 9}, {13, 9}, {13, 6.5}, {13, 4}, {8, 4}};
    for (int i = 0; i < 8; ++i)
        ExpectPointNear(fp[i], wantFp[i], 0, "frame points");
}

TEST_F(ViewportTest, EachChangeIsHeardAndUndoesExactly) {
    using Op = std::function<void(VzDbViewport&)>;
    // An event is expected only for a value that really changes. SetLeft(-4) moves the rectangle
    // and keeps its width, so left and right are both heard; SetRight(-2) crosses the left side at
    // 0, so the two swap to -2 and 0. Grip 1 dragged to (12, 5) keeps the opposite corner (10,
    // 10), giving x from 10 to 12 and y from 5 to 10 with the top unchanged. Rotating takes the
    // centre (5, 5) to (-5, 5) at the same size, so only the x sides are heard.
    struct Case {
        const char* name;
        Op op;
        std::vector<int32_t> events;
        VpState after;
    };
    const double nan = std::nan("");
    // Start: rectangle (0, 0)-(10, 10), view centre (1, 2), scale 1, angle 0.
    const Case cases[] = {
        {"left", [](VzDbViewport& v) { EXPECT_TRUE(v.SetLeft(-4)); }, {5703, 5705}, {-4, 0, 6, 10, 1, 2, 1, 0, true, false}},
        {"bottom", [](VzDbViewport& v) { v.SetBottom(3); }, {5704, 5706}, {0, 3, 10, 13, 1, 2, 1, 0, true, false}},
        {"right left of left", [](VzDbViewport& v) { v.SetRight(-2); }, {5703, 5705}, {-2, 0, 0, 10, 1, 2, 1, 0, true, false}},
        {"top below bottom", [](VzDbViewport& v) { v.SetTop(-1); }, {5704, 5706}, {0, -1, 10, 0, 1, 2, 1, 0, true, false}},
        {"width", [](VzDbViewport& v) { EXPECT_TRUE(v.SetWidth(4)); }, {5705}, {0, 0, 4, 10, 1, 2, 1, 0, true, false}},
        {"height", [](VzDbViewport& v) { EXPECT_TRUE(v.SetHeight(2)); }, {5706}, {0, 0, 10, 2, 1, 2, 1, 0, true, false}},
        {"view centre", [](VzDbViewport& v) { v.SetViewCenter(CGePoint{5, 6}); }, {5713, 5714}, {0, 0, 10, 10, 5, 6, 1, 0, true, false}},
        {"view scale", [](VzDbViewport& v) { EXPECT_TRUE(v.SetViewScale(2.5)); }, {5715}, {0, 0, 10, 10, 1, 2, 2.5, 0, true, false}},
        {"view angle as given", [](VzDbViewport& v) { v.SetViewAngle(-1); }, {5716}, {0, 0, 10, 10, 1, 2, 1, -1, true, false}},
        {"view normalises the angle", [](VzDbViewport& v) { v.SetView(CGePoint{1, 2}, 3, -pi / 2); }, {5715, 5716},
         {0, 0, 10, 10, 1, 2, 3, 3 * pi / 2, true, false}},
        {"view keeps a bad scale", [](VzDbViewport& v) { v.SetView(CGePoint{0, 0}, -1, 0); }, {5713, 5714},
         {0, 0, 10, 10, 0, 0, 1, 0, true, false}},
        {"border", [](VzDbViewport& v) { EXPECT_TRUE(v.SetBorder(false)); }, {5707}, {0, 0, 10, 10, 1, 2, 1, 0, false, false}},
        {"fixed scale", [](VzDbViewport& v) { EXPECT_TRUE(v.SetFixedScale(true)); }, {5717}, {0, 0, 10, 10, 1, 2, 1, 0, true, true}},
        {"corner grip", [](VzDbViewport& v) { EXPECT_TRUE(v.MoveGrip(1, CGePoint{12, 5})); }, {5703, 5704, 5705},
         {10, 5, 12, 10, 1, 2, 1, 0, true, false}},
        {"centre grip", [](VzDbViewport& v) { EXPECT_TRUE(v.MoveGrip(0, CGePoint{6, 5})); }, {5703, 5705},
         {1, 0, 11, 10, 1, 2, 1, 0, true, false}},
        {"move keeps the view", [](VzDbViewport& v) { v.Move(CGePoint{1, 1}); }, {5703, 5704, 5705, 5706},
         {1, 1, 11, 11, 1, 2, 1, 0, true, false}},
        {"scale", [](VzDbViewport& v) { v.Scale(CGePoint{0, 0}, 2, 0.5); }, {5705, 5706}, {0, 0, 20, 5, 1, 2, 1, 0, true, false}},
        {"rotate keeps the size", [](VzDbViewport& v) { v.Rotate(CGePoint{0, 0}, pi / 2); }, {5703, 5705},
         {-10, 0, 0, 10, 1, 2, 1, 0, true, false}},
        // Refused or no change: nothing heard.
        {"width 0", [](VzDbViewport& v) { EXPECT_FALSE(v.SetWidth(0)); }, {}, {0, 0, 10, 10, 1, 2, 1, 0, true, false}},
        {"width -3", [](VzDbViewport& v) { EXPECT_FALSE(v.SetWidth(-3)); }, {}, {0, 0, 10, 10, 1, 2, 1, 0, true, false}},
        {"height NaN", [nan](VzDbViewport& v) { EXPECT_FALSE(v.SetHeight(nan)); }, {}, {0, 0, 10, 10, 1, 2, 1, 0, true, false}},
        {"scale 0", [](VzDbViewport& v) { EXPECT_FALSE(v.SetViewScale(0)); }, {}, {0, 0, 10, 10, 1, 2, 1, 0, true, false}},
        {"left NaN", [nan](VzDbViewport& v) { EXPECT_FALSE(v.SetLeft(nan)); }, {}, {0, 0, 10, 10, 1, 2, 1, 0, true, false}},
        {"angle infinite", [](VzDbViewport& v) { EXPECT_FALSE(v.SetViewAngle(INFINITY)); }, {}, {0, 0, 10, 10, 1, 2, 1, 0, true, false}},
        {"grip 5", [](VzDbViewport& v) { EXPECT_FALSE(v.MoveGrip(5, CGePoint{1, 1})); }, {}, {0, 0, 10, 10, 1, 2, 1, 0, true, false}},
        {"mirror", [](VzDbViewport& v) { v.Mirror(0, 0, 1, 1); }, {}, {0, 0, 10, 10, 1, 2, 1, 0, true, false}},
    };
    for (const Case& c : cases) {
        // Each case gets a new viewport in the starting state, so no edit builds on the one before
        // it.
        VzDbViewport* vp = Viewport(0, 0, 10, 10, CGePoint{1, 2});
        ASSERT_NE(vp, nullptr);
        ExpectEditHeardAndUndone(drawing, layout, log, [&] { return VpState::Of(*vp); }, [&] { c.op(*vp); },
                                 c.events, c.name);
        // The state after redo is the one the edit made.
        EXPECT_EQ(VpState::Of(*vp), c.after) << c.name;
    }
}

TEST_F(ViewportTest, ExtentsGripsAndPicking) {
    VzDbViewport* vp = Viewport(2, 3, 8, 4);
    EXPECT_EQ(vp->extents.x1, 2);
    EXPECT_EQ(vp->extents.y2, 7);
    // The centre comes first, then the corners clockwise from the lower left. MoveGrip uses the
    // same numbering, and index 5 is already out of range.
    const CGePoint grips[5] = {{6, 5}, {2, 3}, {2, 7}, {10, 7}, {10, 3}};
    for (int i = 0; i < 5; ++i) {
        VzGrip g;
        ASSERT_TRUE(vp->GetGrip(i, g));
        ExpectPointNear(g.point, grips[i], 0, "grip");
    }
    VzGrip g;
    EXPECT_FALSE(vp->GetGrip(5, g));

    // A box around the whole rectangle hits with both flags off. Otherwise crossing asks for
    // contact with an edge, and interior accepts a box lying wholly inside.
    struct Pick {
        CGeLine box;
        int crossing, interior;
        bool hit;
    };
    const Pick picks[] = {
        {{0, 0, 20, 20}, 0, 0, true},             // the whole rectangle inside the box
        {{5, 4, 6, 5}, 1, 0, false},              // inside, touching no edge
        {{5, 4, 6, 5}, 0, 1, true},               // inside with the point pick
        {{1.9, 4, 2.1, 4.2}, 1, 0, true},         // on the left edge
        {{1.9, 4, 2.1, 4.2}, 0, 0, false},        // neither flag
        {{11, 4, 12, 5}, 1, 1, false},            // outside
    };
    for (const Pick& p : picks)
        EXPECT_EQ(vp->HitTest(p.box, p.crossing, p.interior), p.hit)
            << p.box.x1 << " " << p.box.y1 << " " << p.crossing << p.interior;

    VzDrawBuffer buffer;
    buffer.Allocate(100, 10);
    vp->Draw(buffer);
    // Four points, with the first corner not repeated at the end. The assertion also guards the
    // index 2 below, the upper right corner.
    ASSERT_EQ(buffer.pointCount, 4u);
    ExpectPointNear(buffer.points[2], CGePoint{10, 7}, 0, "drawn corner");
}

TEST_F(ViewportTest, CreatorAcceptsOnlyALayoutAndSaneValues) {
    // The model block refuses a viewport even with good values. The three calls after it use the
    // layout and break one value each: width, scale and a coordinate of the corner.
    EXPECT_EQ(model->AddViewport(CGePoint{0, 0}, 10, 10, CGePoint{0, 0}, 1, 0), nullptr);
    EXPECT_EQ(layout->AddViewport(CGePoint{0, 0}, 0, 10, CGePoint{0, 0}, 1, 0), nullptr);
    EXPECT_EQ(layout->AddViewport(CGePoint{0, 0}, 10, 10, CGePoint{0, 0}, 0, 0), nullptr);
    EXPECT_EQ(layout->AddViewport(CGePoint{std::nan(""), 0}, 10, 10, CGePoint{0, 0}, 1, 0), nullptr);
    log.events.clear();
    VzDbViewport* vp = layout->AddViewport(CGePoint{1, 2}, 30, 20, CGePoint{50, 60}, 4, 0.5);
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(VpState::Of(*vp), (VpState{1, 2, 31, 22, 50, 60, 4, 0.5, true, false}));
    EXPECT_EQ(log.TakePropIds(), std::vector<int32_t>{});  // announced, no property events
}

TEST_F(ViewportTest, FindViewportAtTakesTheFirstLiveOneStrictlyInside) {
    VzDbViewport* a = Viewport(0, 0, 10, 10);
    VzDbViewport* b = Viewport(5, 5, 10, 10);
    // The viewports overlap between (5, 5) and (10, 10), and there the first one added wins. A
    // point on an edge is not inside: (10, 7) lies on the right side of a and so goes to b, while
    // (0, 5) on the left side of a finds nothing.
    struct Case {
        CGePoint p;
        VzDbViewport* want;
    };
    for (const Case& c : {Case{{6, 6}, a}, Case{{12, 12}, b}, Case{{10, 7}, b}, Case{{0, 5}, nullptr},
                          Case{{-1, 5}, nullptr}})
        EXPECT_EQ(layout->FindViewportAt(c.p), c.want) << c.p.x << ", " << c.p.y;
    // With the erased flag set, a is skipped although it is still in the block, so the point
    // shared by both now finds b.
    a->flags |= kEntErased;
    EXPECT_EQ(layout->FindViewportAt(CGePoint{6, 6}), b);
}

// ---- properties ----

TEST_F(ViewportTest, PropertyRowsTypedAndTextValues) {
    VzDbViewport* vp = Viewport(0, 0, 10, 10, CGePoint{1, 2});
    // Indexed up to kOwnRowCount, so a row added to the viewport needs its id here as well, or the
    // loop reads past the end. Row 9 is the scale, 5715, which is checked on its own below.
    const int32_t ids[] = {0, 5703, 5704, 5705, 5706, 5711, 5712, 5713, 5714, 5715, 5716, 5717, 5707};
    VzPropItem row;
    for (int i = 0; i < VzDbViewport::kOwnRowCount; ++i) {
        ASSERT_TRUE(vp->GetPropRow(i, row)) << i;
        EXPECT_EQ(row.id, ids[i]) << i;
        if (i > 0)
            EXPECT_EQ(row.readOnly, 0) << i;  // the heading row is read-only
    }
    EXPECT_FALSE(vp->GetPropRow(VzDbViewport::kOwnRowCount, row));
    vp->SetFixedScale(true);
    ASSERT_TRUE(vp->GetPropRow(9, row));
    EXPECT_EQ(row.readOnly, 1);  // the scale row while the scale is fixed
    // Switched back because the states expected further down start with the scale not fixed.
    vp->SetFixedScale(false);

    // Typed access: the view is put as text only, right and top are texts only.
    VzPropExchange& x = EnginePropExchange();
    // PutProp takes its value from this shared exchange and GetProp leaves its result there, so a
    // value set once serves several calls. The 7 is still in place when the width is put below.
    x.doubleValue = 7;
    EXPECT_FALSE(vp->PutProp(5713, kVzPropDouble));
    EXPECT_FALSE(vp->PutProp(5705, kVzPropDouble));
    EXPECT_FALSE(vp->GetProp(5705));
    EXPECT_EQ(vp->ViewCenter().x, 1);
    EXPECT_TRUE(vp->PutProp(5711, kVzPropDouble));
    EXPECT_EQ(vp->Width(), 7);
    x.doubleValue = -1;
    EXPECT_FALSE(vp->PutProp(5711, kVzPropDouble));
    ASSERT_TRUE(vp->GetProp(5712));
    // The exchange held -1 before the call, so 10 shows that GetProp really wrote the height.
    EXPECT_EQ(x.doubleValue, 10);

    struct TextPut {
        int32_t id;
        const char16_t* text;
        VpState after;
    };
    // The puts build on one another, starting from the width 7 set above. Right put to -5 crosses
    // the left side at 0, so the rectangle becomes -5 to 0. The last put moves left to 0 and keeps
    // the width 5, so right becomes 5.
    const TextPut puts[] = {
        {5713, u"12.5", {0, 0, 7, 10, 12.5, 2, 1, 0, true, false}},
        {5714, u"-3abc", {0, 0, 7, 10, 12.5, -3, 1, 0, true, false}},  // the readable prefix
        {5715, u"0", {0, 0, 7, 10, 12.5, -3, 1, 0, true, false}},      // refused, still answered true
        {5715, u"4", {0, 0, 7, 10, 12.5, -3, 4, 0, true, false}},
        {5705, u"-5", {-5, 0, 0, 10, 12.5, -3, 4, 0, true, false}},
        {5706, u"20", {-5, 0, 0, 20, 12.5, -3, 4, 0, true, false}},
        {5707, u"0", {-5, 0, 0, 20, 12.5, -3, 4, 0, false, false}},
        {5717, u"3", {-5, 0, 0, 20, 12.5, -3, 4, 0, false, true}},
        {5703, u"junk", {0, 0, 5, 20, 12.5, -3, 4, 0, false, true}},  // unreadable text gives 0
    };
    for (const TextPut& p : puts) {
        EXPECT_TRUE(vp->SetPropText(p.id, p.text)) << p.id;
        // The message gives only the length of the text, as standard streams have no output for
        // char16_t strings.
        EXPECT_EQ(VpState::Of(*vp), p.after) << p.id << " " << std::u16string(p.text).size();
    }
    std::u16string text;
    ASSERT_TRUE(vp->GetPropText(5717, text));
    // The flag was put as "3" and reads back as "1": a nonzero number switches it on, and the
    // number itself is not kept.
    EXPECT_EQ(text, u"1");
    // The angle text reads back to the stored angle.
    ASSERT_TRUE(vp->SetPropText(5716, u"90"));
    ASSERT_TRUE(vp->GetPropText(5716, text));
    const double angle = vp->ViewAngle();
    ASSERT_TRUE(vp->SetPropText(5716, text));
    EXPECT_NEAR(vp->ViewAngle(), angle, 1e-9);
    // The viewport started at angle 0, so this shows that the text "90" took effect; otherwise the
    // comparison above could pass with nothing stored.
    EXPECT_NE(angle, 0);
}

// ---- file record ----

TEST_F(ViewportTest, RecordRoundTripsByteForByteWithLayerEntries) {
    // Sevenths and thirds have no exact binary form, so a value narrowed to float or rounded on
    // its way through the record would show up.
    VzDbViewport* vp = Viewport(1.25, -2, 7.5, 3.0 / 7.0, CGePoint{1.0 / 3.0, -9}, 0.125, 2.5);
    vp->SetBorder(false);
    VzDbLayer* layer0 = drawing.Layers().FindLayer(u"0");
    ASSERT_NE(layer0, nullptr);
    VzVpLayer* e = vp->AddLayer(*layer0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(vp->AddLayer(*layer0), nullptr);  // listed once
    // Set after the entry was added, so the record has to pick up later changes made through the
    // returned pointer as well as the layer's id.
    e->color = 0x00123456;
    e->lineWeight = 35;
    e->on = true;

    const WrittenRecord w = WriteRecord(*vp);
    // The viewport's own part is eight doubles (64 bytes), the border byte at 64 and a 4-byte
    // entry count at 65, together 69. The one layer entry adds 27.
    ASSERT_EQ(w.bytes.size(), w.baseSize + 69 + 27);
    double values[8];
    // Copied out rather than read through a cast pointer, since the doubles may start at an
    // address not aligned for them.
    std::memcpy(values, w.bytes.data() + w.baseSize, sizeof values);
    EXPECT_EQ(values[0], 1.25);
    EXPECT_EQ(values[3], -2 + 3.0 / 7.0);
    EXPECT_EQ(values[4], 1.0 / 3.0);
    EXPECT_EQ(values[6], 0.125);
    EXPECT_EQ(values[7], 2.5);
    EXPECT_EQ(w.bytes[w.baseSize + 64], 0);

    VzDbViewport copy(layout);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(VpState::Of(copy), VpState::Of(*vp));
    ASSERT_EQ(copy.Layers().size(), 1u);
    EXPECT_EQ(copy.Layers()[0], *e);
    // Writing the copy again also covers what VpState does not show, such as the part shared by
    // all entities.
    EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);
}

// Builds the start that the older records below have in common; each caller appends the rest for
// its version and must pass that same version to ReadRecord. The corners (10, 30) and (0, 5) have
// to come out ordered as left 0, bottom 5, right 10, top 30.
RecordBytes OldRecord(int32_t v) {
    RecordBytes b;
    PutOldCommonPart(b, v, 77);
    b.Put<double>(10).Put<double>(30).Put<double>(0).Put<double>(5);  // corners given the wrong way round
    return b;
}

TEST_F(ViewportTest, OlderRecordsByVersion) {
    {
        // Version 31: centre and model height; the scale is the model height over the paper height.
        RecordBytes b = OldRecord(31);
        // The paper height is 30 - 5 = 25, so the model height 50 gives scale 50 / 25 = 2. The
        // view centre (4, 6) and the angle 0.5 are taken as they stand.
        b.Put<int32_t>(0).Put<double>(4).Put<double>(6).Put<double>(50).Put<double>(0.5).Put<int32_t>(0);
        VzDbViewport vp(layout);
        ASSERT_TRUE(ReadRecord(vp, b.data, 31));
        EXPECT_EQ(VpState::Of(vp), (VpState{0, 5, 10, 30, 4, 6, 2, 0.5, true, false}));
    }
    {
        // Before 54: a model window; entries before 65 are bare ids.
        RecordBytes b = OldRecord(50);
        b.Put<uint64_t>(0);  // ignored id
        // The window from (0, 0) to (20, -100) has its centre at (10, -50), and its corners too
        // come in either order. The scale 4 is its height 100 over the paper height 25; the widths
        // would give 20 / 10 = 2.
        b.Put<double>(0).Put<double>(0).Put<double>(20).Put<double>(-100).Put<double>(0);
        b.Put<int32_t>(2).Put<uint64_t>(5).Put<uint64_t>(6);
        VzDbViewport vp(layout);
        // Starts as true, so the check below shows that the read itself reports no error.
        bool error = true;
        ASSERT_TRUE(ReadRecord(vp, b.data, 50, &error));
        EXPECT_FALSE(error);
        EXPECT_EQ(VpState::Of(vp), (VpState{0, 5, 10, 30, 10, -50, 4, 0, true, false}));
        EXPECT_TRUE(vp.Layers().empty());
    }
    {
        // 158: the view scale is stored, the border byte is not (on).
        RecordBytes b = OldRecord(100);
        // View centre, scale and angle go into the viewport unchanged, so scale 3 does not depend
        // on the paper height here. The entry count follows the angle directly.
        b.Put<double>(1).Put<double>(2).Put<double>(3).Put<double>(0.25).Put<int32_t>(0);
        VzDbViewport vp(layout);
        ASSERT_TRUE(ReadRecord(vp, b.data, 100));
        EXPECT_EQ(VpState::Of(vp), (VpState{0, 5, 10, 30, 1, 2, 3, 0.25, true, false}));
    }
}

TEST_F(ViewportTest, DamagedRecordsFail) {
    VzDbViewport* vp = Viewport(0, 0, 10, 10);
    VzDbLayer* layer0 = drawing.Layers().FindLayer(u"0");
    ASSERT_NE(layer0, nullptr);
    // With one entry in the record, the cut of 3 bytes falls inside its 27 bytes, so the count
    // promises more than the data holds.
    vp->AddLayer(*layer0);
    const WrittenRecord w = WriteRecord(*vp);
    const size_t countAt = w.baseSize + 65;

    // Writes as many bytes as the argument's type has, which is why the counts are given as
    // int32_t.
    const auto write = [](std::vector<uint8_t>& b, size_t at, auto value) {
        std::memcpy(b.data() + at, &value, sizeof value);
    };
    struct Damage {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    const Damage damages[] = {
        {"negative count", [&](std::vector<uint8_t>& b) { write(b, countAt, int32_t{-1}); }},
        {"count beyond the data", [&](std::vector<uint8_t>& b) { write(b, countAt, int32_t{0x7FFFFFFF}); }},
        {"cut short", [&](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }},
    };
    for (const Damage& d : damages) {
        // Damage is applied to a new copy each time, so the cases do not add up.
        std::vector<uint8_t> bytes = w.bytes;
        d.apply(bytes);
        VzDbViewport read(layout);
        bool error = false;
        EXPECT_FALSE(ReadRecord(read, bytes, 0, &error)) << d.name;
        EXPECT_TRUE(error) << d.name;
    }
}

// An override naming a layer the drawing no longer holds is dropped and the record still reads to its end
// (a stale override must not cost the whole drawing); an unknown linetype leaves the entry without one.
TEST_F(ViewportTest, EntriesNamingNothingAreDroppedNotFatal) {
    VzDbViewport* vp = Viewport(0, 0, 10, 10);
    VzDbLayer* layer0 = drawing.Layers().FindLayer(u"0");
    ASSERT_NE(layer0, nullptr);
    ASSERT_NE(vp->AddLayer(*layer0), nullptr);
    const WrittenRecord w = WriteRecord(*vp);
    const size_t entryAt = w.baseSize + 69;

    const uint64_t nothing = 0x0BADBADBADull;
    for (const bool layerGone : {true, false}) {
        std::vector<uint8_t> bytes = w.bytes;
        // An entry starts with its layer id, and its linetype id stands 17 bytes in. One pass
        // overwrites the first, the other pass the second.
        std::memcpy(bytes.data() + entryAt + (layerGone ? 0 : 17), &nothing, sizeof nothing);
        // Has to come before the stream is opened, since growing the vector may move the bytes the
        // stream is given.
        bytes.push_back(0xEE);  // what follows the record stays unread
        VzDbViewport read(layout);
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, bytes.data(), bytes.size()));
        ASSERT_TRUE(read.Load(s)) << layerGone;
        // The count stops at the record's own length, one short of the buffer. A dropped entry
        // must still be read over in full, or whatever follows in a drawing would be read from the
        // wrong place.
        EXPECT_EQ(s.count, w.bytes.size()) << layerGone;
        if (layerGone) {
            EXPECT_TRUE(read.Layers().empty());
        } else {
            ASSERT_EQ(read.Layers().size(), 1u);
            EXPECT_EQ(read.Layers()[0].linetypeId, 0u);
            EXPECT_EQ(read.Layers()[0].layerId, layer0->GetId());
        }
    }
}

TEST_F(ViewportTest, CopyKeepsTheViewNotTheLayerEntries) {
    VzDbViewport* vp = Viewport(1, 2, 3, 4, CGePoint{5, 6}, 7, 0.5);
    // Switched off because on is the default: the copy can only match if the border is really
    // carried over.
    vp->SetBorder(false);
    vp->AddLayer(*drawing.Layers().FindLayer(u"0"));
    auto* copy = static_cast<VzDbViewport*>(vp->CopyToBlock(layout));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(VpState::Of(*copy), VpState::Of(*vp));
    EXPECT_TRUE(copy->Layers().empty());
}

}  // namespace
}  // namespace undo_test
