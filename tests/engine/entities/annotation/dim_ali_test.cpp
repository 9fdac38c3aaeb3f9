// The aligned dimension: its angle follows the points through every edit and the file, its creators, and
// what differs from the linear dimension in events and undo.

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "../linear/record_test_bytes.h"
#include "database/block.h"
#include "dim_lin_test_support.h"
#include "entities/annotation/dim_ali.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Builds aligned dimensions in the model block and checks that angle, measured value and line ends
// are always derived from the two measured points and the text point. Transforms are followed by
// Update before the results are read. Later tests cover the creator that takes an offset, the
// record compared with a linear dimension's, and the property ids heard for each edit, with one
// undo and redo of it.
TEST_F(DimLinTest, AlignedLineRunsParallelToThePoints) {
    VzDbDimAli* d = model->AddDimAli({0, 0}, {3, 4}, {0, 5});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type, kEntTypeDimAli);
    EXPECT_EQ(std::u16string(d->GetTypeName()), u"Aligned Dimension");
    EXPECT_DOUBLE_EQ(d->Angle(), std::atan2(4.0, 3.0));
    EXPECT_DOUBLE_EQ(d->MeasuredValue(), 5);
    // Hand-worked: the line through (0, 5) along (0.6, 0.8) meets the perpendiculars at (-2.4, 1.8) and
    // (0.6, 5.8).
    EXPECT_NEAR(d->LineStart().x, -2.4, 1e-12);
    // The text point lies 0 x 0.6 + 5 x 0.8 = 4 along the direction. Taking off 4 x (0.6, 0.8)
    // leaves the offset (-2.4, 1.8), which is added to both measured points.
    EXPECT_NEAR(d->LineStart().y, 1.8, 1e-12);
    EXPECT_NEAR(d->LineEnd().x, 0.6, 1e-12);
    EXPECT_NEAR(d->LineEnd().y, 5.8, 1e-12);
    VzGrip g;
    ASSERT_TRUE(d->GetGrip(4, g));
    EXPECT_NEAR(g.point.x, 0.6, 1e-12);

    // Scaled unevenly, the dimension stays aligned with the scaled points.
    d->Scale({0, 0}, 2, 1);
    d->Update();
    // Doubling x alone takes (3, 4) to (6, 4), so the length becomes sqrt(36 + 16).
    EXPECT_DOUBLE_EQ(d->Angle(), std::atan2(4.0, 6.0));
    EXPECT_DOUBLE_EQ(d->MeasuredValue(), std::sqrt(52.0));
    // Turned and mirrored, likewise.
    d->Rotate({1, 1}, pi / 3);
    d->Update();
    EXPECT_NEAR(d->Angle(), std::atan2(4.0, 6.0) + pi / 3, 1e-12);
    d->Mirror(0, 0, 1, 0);
    d->Update();
    const double expected = std::atan2(d->Point2().y - d->Point1().y, d->Point2().x - d->Point1().x);
    // atan2 can answer below zero, but the angle is expected from 0 up to a full turn: -1.635
    // would become 4.648.
    EXPECT_NEAR(d->Angle(), expected < 0 ? expected + 2 * pi : expected, 1e-12);
    EXPECT_NEAR(d->MeasuredValue(), std::sqrt(52.0), 1e-9);
    // An angle of its own is not kept.
    const double angle = d->Angle();
    d->SetAngle(1.0);
    EXPECT_EQ(d->Angle(), angle);

    // Dragging a line end moves the line parallel to itself.
    VzDbDimAli* e = model->AddDimAli({0, 0}, {10, 0}, {5, 4});
    // Only the part of the drag across the line counts: the line goes from y = 4 to y = -6, and
    // the measured points stay.
    ASSERT_TRUE(e->MoveGrip(3, {2, -6}));
    EXPECT_EQ(e->TextPoint().y, -6);
    EXPECT_EQ(e->LineEnd().y, -6);
    EXPECT_EQ(e->Point2().x, 10);
}

TEST_F(DimLinTest, AlignedCreatorByOffset) {
    struct Case {
        CGePoint p1, p2;
        double offset;
        CGePoint tp;
        bool centred;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, 3, {5, 3}, true},    // positive: to the left of the way from p1 to p2
        {{0, 0}, {10, 0}, -3, {5, -3}, true},  // negative: to the right
        {{0, 0}, {0, 10}, 2, {-2, 5}, true},
        {{0, 0}, {10, 0}, 0.5, {5, 0.5}, true},  // close to the points: the text keeps its place
        {{4, 4}, {4, 4}, 1, {4, 5}, true},
    };
    for (const Case& c : cases) {
        // The text point is the middle of p1 and p2 plus offset times the left-hand normal: for
        // (0, 0) to (0, 10) and offset 2, (0, 5) + 2 x (-1, 0) = (-2, 5). Coincident points have
        // no direction and are treated as running along +x, hence (4, 5).
        VzDbDimAli* d = model->AddDimAli2(c.p1, c.p2, c.offset, u"");
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(d->TextPoint().x, c.tp.x, 1e-12) << c.offset;
        EXPECT_NEAR(d->TextPoint().y, c.tp.y, 1e-12) << c.offset;
        EXPECT_EQ(d->IsTextCentred(), c.centred) << c.offset;
        EXPECT_TRUE(std::isfinite(d->MeasuredValue()));
    }
    // Both creators refuse non-finite input and return null.
    EXPECT_EQ(model->AddDimAli2({0, 0}, {1, 1}, std::nan(""), u""), nullptr);
    EXPECT_EQ(model->AddDimAli({0, 0}, {1, 1}, {INFINITY, 0}), nullptr);
}

TEST_F(DimLinTest, AlignedRecordHoldsNoAngle) {
    VzDbDimAli* d = model->AddDimAli({1, 1}, {4, 5}, {0, 6}, u"ab");
    VzDbDimLin* lin = model->AddDimLin({1, 1}, {4, 5}, {0, 6}, 0.3, u"ab");
    const WrittenRecord w = WriteRecord(*d);
    // Both dimensions share points and text, so the 8 bytes are the one double of the angle that
    // the aligned record leaves out.
    EXPECT_EQ(w.bytes.size() + 8, WriteRecord(*lin).bytes.size());
    VzDbDimAli copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    // Worked out on loading from the points, whose difference is (3, 4).
    EXPECT_DOUBLE_EQ(copy.Angle(), std::atan2(4.0, 3.0));
    EXPECT_EQ(DimLinState::Of(copy), DimLinState::Of(*d));
    EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);
    auto* c = static_cast<VzDbDimAli*>(d->CopyToBlock(model));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, kEntTypeDimAli);
    EXPECT_EQ(c->MeasuredValue(), d->MeasuredValue());
}

TEST_F(DimLinTest, AlignedChangesAreHeardUnderItsOwnIds) {
    using Op = std::function<void(VzDbDimAli&)>;
    struct Case {
        const char* name;
        Op op;
        std::vector<int32_t> events;
    };
    // Only coordinates that really change are heard. The first point is the origin, so turning
    // about it leaves 6051 and 6052 out; the line grip changes just the text point's y, hence 6056
    // alone.
    const Case cases[] = {
        {"second point x", [](VzDbDimAli& d) { EXPECT_TRUE(d.SetPoint2({12, 0})); }, {6053}},
        {"first point", [](VzDbDimAli& d) { EXPECT_TRUE(d.SetPoint1({-1, 2})); }, {6051, 6052}},
        {"text far away", [](VzDbDimAli& d) { EXPECT_TRUE(d.SetTextPos({30, 30}, -1, false)); }, {6055, 6056}},
        {"rotate", [](VzDbDimAli& d) { d.Rotate({0, 0}, pi / 2); }, {6053, 6054, 6055, 6056}},
        {"line grip", [](VzDbDimAli& d) { EXPECT_TRUE(d.MoveGrip(3, {1, 9})); }, {6056}},
    };
    for (const Case& c : cases) {
        VzDbDimAli* d = model->AddDimAli({0, 0}, {10, 0}, {3, 6});
        // Creation is cleared from the undo history and the log, so both hold only the edit under
        // test.
        drawing.undo.Clear();
        log.events.clear();
        const DimLinState before = DimLinState::Of(*d);
        // The group makes an edit of several values one step, which a single Undo must take back
        // whole.
        drawing.undo.BeginGroup();
        c.op(*d);
        drawing.undo.EndGroup();
        const DimLinState after = DimLinState::Of(*d);
        // Read before Undo and Redo run, so the list covers the edit alone.
        EXPECT_EQ(log.TakePropIds(), c.events) << c.name;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        EXPECT_EQ(DimLinState::Of(*d), before) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        EXPECT_EQ(DimLinState::Of(*d), after) << c.name;
    }
}

}  // namespace
}  // namespace undo_test
