// Edits of a block's selection: one undo record per edit, exact undo and redo on mixed selections of lines
// and polylines, locked layers, copies, arrays, explode and split, and the single-entity edits.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <numbers>
#include <vector>

#include "database/layer.h"
#include "database/sel_edit.h"
#include "entities/linear/polyline.h"
#include "event_log.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/curve_util.h"

namespace sel_edit_test {
namespace {

using undo_test::DrawingFixtureBase;
using undo_test::EventLog;
using undo_test::RecordKinds;

using gecurve::kPi;

// The geometry of a line or polyline as a flat list of numbers, to compare states before and after.
std::vector<double> Shape(const VzDbEntity* e) {
    // A line gives four numbers and a polyline three per vertex. Null or another entity type gives
    // an empty list, so two such entities would compare as equal. Layer, widths and flags are not
    // part of the result.
    std::vector<double> out;
    if (auto* l = dynamic_cast<const VzDbLine*>(e)) {
        out = {l->seg.x1, l->seg.y1, l->seg.x2, l->seg.y2};
    } else if (auto* p = dynamic_cast<const VzDbPolyline*>(e)) {
        for (const VzVertex* v = p->FirstVertex(); v; v = v->Next()) {
            out.push_back(v->x);
            out.push_back(v->y);
            out.push_back(v->bulge);
        }
    }
    return out;
}

// Pairs compare with ==, so a test can match a whole point list, order included, in one
// expectation.
std::vector<std::pair<double, double>> Pairs(const std::vector<CGePoint>& pts) {
    std::vector<std::pair<double, double>> out;
    for (const CGePoint& p : pts)
        out.emplace_back(p.x, p.y);
    return out;
}
using PairList = std::vector<std::pair<double, double>>;

void ExpectNearAll(const std::vector<double>& a, const std::vector<double>& b, double tol = 1e-9) {
    // The assertion leaves this helper on a size mismatch, which keeps the loop from indexing past
    // b. It does not stop the calling test, which carries on after the failure is reported.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "value " << i;
}

// The block and drawing come from DrawingFixtureBase. Tests either fill items through MakeMixed or
// make their own entities and select them one by one.
class SelEditTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    // Binding a reference here works because drawing belongs to a base class, and bases are
    // constructed before members.
    VzUndoList& undo = drawing.undo;

    // Gives each vertex the same bulge, the last one included. Update comes after the last vertex,
    // so it sees the complete polyline.
    VzDbPolyline* Pline(std::initializer_list<CGePoint> pts, double bulge = 0.0) {
        VzDbPolyline* p = AddPolylineToBlock(model, 0, false, nullptr);
        for (const CGePoint& q : pts)
            p->AddVertex(q, bulge);
        p->underConstruction = 0;
        p->Update();
        return p;
    }

    // Two lines and two polylines (one with arcs), all selected.
    void MakeMixed() {
        // The positions matter to the tests: 0 and 2 are lines, 1 is the straight polyline, 3 the
        // one with arcs. They are selected in this order too, and the event checks expect edits to
        // visit them in it.
        items = {Line(0, 0, 4, 0), Pline({{1, 1}, {3, 1}, {3, 4}}), Line(-2, 5, 2, 7),
                 Pline({{5, 5}, {8, 5}, {8, 9}}, 0.4)};
        for (VzDbEntity* e : items)
            ASSERT_TRUE(model->selection.Select(e, true));
    }

    // Reads through the stored pointers, so it must not be called once an item has been destroyed.
    // Erased items can still be read.
    std::vector<std::vector<double>> Shapes() const {
        std::vector<std::vector<double>> out;
        for (VzDbEntity* e : items)
            out.push_back(Shape(e));
        return out;
    }

    // Compares the items as they are now with an earlier result of Shapes, position by position,
    // each number to within 1e-9.
    void ExpectShapes(const std::vector<std::vector<double>>& want) {
        ASSERT_EQ(want.size(), items.size());
        for (size_t i = 0; i < items.size(); ++i)
            ExpectNearAll(Shape(items[i]), want[i]);
    }

    size_t CountKind(int16_t kind) const {
        size_t n = 0;
        for (const CQyObject* r = undo.Records().GetFirst(); r; r = r->GetNextItem())
            n += r->type == kind ? 1 : 0;
        return n;
    }

    VzDbLayer* LockedLayer() {
        VzDbLayer* l = drawing.Layers().Add(u"Locked", 7, nullptr, -1);
        l->SetLocked(true);
        return l;
    }

    // Borrowed pointers to entities of the block. Erasing only marks an entity, so its pointer
    // stays usable; DestroyEntity and DestroyAllEntities leave the pointers here dangling.
    std::vector<VzDbEntity*> items;
};

// Every transform on a mixed selection makes exactly one record, and undo gives back the state before,
// redo the state after.
TEST_F(SelEditTest, TransformsUndoAndRedoExactlyWithOneRecord) {
    // The edit returns the number of entities it handled, which the loop compares with the four
    // selected.
    struct Case {
        const char* name;
        std::function<int32_t(VzDbBlock&)> edit;
    };
    const std::vector<Case> cases = {
        {"move", [](VzDbBlock& b) { return b.SelMove({3.5, -2.25}, false, false); }},
        {"rotate", [](VzDbBlock& b) { return b.SelRotate({1, 2}, 0.7, false, false); }},
        {"scale", [](VzDbBlock& b) { return b.SelScale({-1, 3}, 2.5, false, false); }},
        {"mirror", [](VzDbBlock& b) { return b.SelMirror(CGeLine{0, 0, 1, 2}, false, false); }},
        {"align", [](VzDbBlock& b) { return b.SelAlign(5, {10, 10}); }},
    };
    // The set is made once, so the cases build on each other: each starts from the geometry the
    // previous one left after its redo.
    MakeMixed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's group so that the count of three below covers this edit alone.
        undo.Clear();
        const auto before = Shapes();
        undo.BeginGroup();
        EXPECT_EQ(c.edit(*model), 4);
        undo.EndGroup();
        const auto after = Shapes();
        // Guards against an edit that does nothing, for which the undo and redo checks would pass
        // without proving anything.
        EXPECT_NE(before, after);
        // Begin, the one record, end: the setters recorded nothing.
        ASSERT_EQ(undo.Records().Count(), 3u);
        ASSERT_TRUE(undo.Undo(model));
        ExpectShapes(before);
        ASSERT_TRUE(undo.Redo(model));
        ExpectShapes(after);
        EXPECT_EQ(model->selection.Count(), 4u);  // the selection stays
        EXPECT_EQ(undo.Records().Count(), 3u);  // replay recorded nothing
    }
}

TEST_F(SelEditTest, AlignModesPlaceTheBoxes) {
    MakeMixed();
    // Mode 1 puts the left edge of each box at the x of the point. The boxes move separately, so
    // afterwards all four share x1 = 10.
    EXPECT_EQ(model->SelAlign(1, {10, 0}), 4);
    for (VzDbEntity* e : items)
        EXPECT_NEAR(e->extents.x1, 10.0, 1e-9);
    // Mode 3 uses the y of the point and brings the y2 edge of each box to it, here -5.
    EXPECT_EQ(model->SelAlign(3, {0, -5}), 4);
    for (VzDbEntity* e : items)
        EXPECT_NEAR(e->extents.y2, -5.0, 1e-9);
    const auto before = Shapes();
    // The result counts the entities handled, not those displaced: it is 4 although each moves by
    // nothing.
    EXPECT_EQ(model->SelAlign(9, {100, 100}), 4);  // unknown mode: zero vector
    ExpectShapes(before);
}

TEST_F(SelEditTest, LockedEntitiesAreSkippedAndCountedNowhere) {
    VzDbLine* a = Line(0, 0, 1, 0);
    VzDbLine* b = Line(0, 1, 1, 1);
    VzDbPolyline* c = Pline({{0, 2}, {1, 2}});
    // Done before the group opens, so the layer change adds no record to the sequence checked
    // below.
    b->SetLayer(LockedLayer());
    // The casts give the braced list a single element type; line and polyline pointers together
    // would not let the compiler deduce one.
    for (VzDbEntity* e : {static_cast<VzDbEntity*>(a), static_cast<VzDbEntity*>(b), static_cast<VzDbEntity*>(c)})
        model->selection.Select(e, true);
    undo.BeginGroup();
    // Two of the three selected entities move; b stays because its layer is locked.
    EXPECT_EQ(model->SelMove({5, 0}, false, false), 2);
    undo.EndGroup();
    EXPECT_DOUBLE_EQ(a->seg.x1, 5.0);
    EXPECT_DOUBLE_EQ(b->seg.x1, 0.0);
    EXPECT_DOUBLE_EQ(c->FirstVertex()->x, 5.0);
    ASSERT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, kUndoSelEdit, 2}));
    // The first record is the group's begin mark, so the edit is the one after it. The cast is
    // unchecked, which is why the record kinds are asserted first.
    const auto* r = static_cast<const CUndoSelEdit*>(undo.Records().GetFirst()->GetNextItem());
    EXPECT_EQ(r->ids, (std::vector<uint64_t>{a->key, c->key}));

    // An all-locked selection changes nothing but still records its (empty) record.
    undo.Clear();
    // Leaves b as the whole selection, so the rotation finds nothing it may change and returns 0.
    model->selection.Clear();
    model->selection.Select(b, true);
    undo.BeginGroup();
    EXPECT_EQ(model->SelRotate({0, 0}, 1.0, false, false), 0);
    undo.EndGroup();
    ASSERT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, kUndoSelEdit, 2}));
    EXPECT_TRUE(static_cast<const CUndoSelEdit*>(undo.Records().GetFirst()->GetNextItem())->ids.empty());
}

TEST_F(SelEditTest, EventsAndNoRecordWithoutGroup) {
    MakeMixed();
    EventLog log;
    log.Listen({VZ_EVENT_ENTMOVE, VZ_EVENT_ENTROTATE});
    EXPECT_EQ(model->SelRotate({1, 1}, 0.5, false, false), 4);
    // One event per entity, in selection order, so index 1 belongs to items[1]; floats[2] carries
    // the rotation angle.
    const auto rotated = log.Of(VZ_EVENT_ENTROTATE);
    ASSERT_EQ(rotated.size(), 4u);
    EXPECT_EQ(rotated[1].entity, items[1]);
    EXPECT_DOUBLE_EQ(rotated[0].floats[2], 0.5);
    // No group was opened, so the edit leaves no record. Recording itself is still on, which shows
    // that the missing group, not a switched-off list, is the reason.
    EXPECT_EQ(undo.Records().Count(), 0u);
    EXPECT_TRUE(undo.IsRecording());
}

TEST_F(SelEditTest, CopiesAreSelectedAndUndoRemovesThem) {
    MakeMixed();
    const auto before = Shapes();
    const size_t entitiesBefore = model->LiveEntityCount();
    undo.BeginGroup();
    // With both flags set the rotation applies to new copies, which replace the originals in the
    // selection. The result counts the copies.
    EXPECT_EQ(model->SelRotate({0, 0}, kPi / 2, true, true), 4);
    undo.EndGroup();
    ExpectShapes(before);  // the originals stay
    EXPECT_EQ(model->LiveEntityCount(), entitiesBefore + 4);
    ASSERT_EQ(model->selection.Count(), 4u);
    for (VzDbEntity* e : items)
        EXPECT_FALSE(e->IsSelected());
    // The first copy is the first line turned a quarter round the origin.
    auto* copy = static_cast<const VzEntPtr*>(model->selection.Entities().GetFirst())->entity;
    // The line (0,0)-(4,0) turns into (0,0)-(0,4). The comparison needs its tolerance because the
    // cosine of the floating-point quarter turn is not exactly zero.
    ExpectNearAll(Shape(copy), {0, 0, 0, 4});
    ASSERT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, kUndoSelCopy, 2}));

    ASSERT_TRUE(undo.Undo(model));
    EXPECT_EQ(model->LiveEntityCount(), entitiesBefore);
    // Undo marks the copies as erased and does not free them, so the pointer can still be read and
    // redo can bring the same entities back.
    EXPECT_TRUE(copy->IsErased());
    ASSERT_TRUE(undo.Redo(model));
    EXPECT_EQ(model->LiveEntityCount(), entitiesBefore + 4);
}

TEST_F(SelEditTest, ScaleByZeroIsRefused) {
    MakeMixed();
    const auto before = Shapes();
    undo.BeginGroup();
    // A zero factor and a NaN both return 0 and leave the geometry as it was.
    EXPECT_EQ(model->SelScale({0, 0}, 0.0, false, false), 0);
    EXPECT_EQ(model->SelScale({0, 0}, std::nan(""), false, false), 0);
    undo.EndGroup();
    ExpectShapes(before);
}

TEST_F(SelEditTest, EraseRecordsOnceAndClearsTheSelection) {
    MakeMixed();
    // This item is protected from erasing. It drops out of the record's ids, giving three for four
    // selected, yet it is deselected with the rest.
    items[2]->SetNoErase(true);
    undo.BeginGroup();
    model->SelErase();
    undo.EndGroup();
    EXPECT_EQ(model->selection.Count(), 0u);
    EXPECT_TRUE(items[0]->IsErased());
    EXPECT_FALSE(items[2]->IsErased());
    // One record, no per-entity erase records beside it.
    ASSERT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, kUndoSelEdit, 2}));
    EXPECT_EQ(static_cast<const CUndoSelEdit*>(undo.Records().GetFirst()->GetNextItem())->ids.size(), 3u);
    ASSERT_TRUE(undo.Undo(model));
    for (VzDbEntity* e : items)
        EXPECT_FALSE(e->IsErased());
    ASSERT_TRUE(undo.Redo(model));
    EXPECT_TRUE(items[3]->IsErased());
}

TEST_F(SelEditTest, ExplodeRecordsLinesWithNoPiecesAndUndoRestoresThePolyline) {
    VzDbLine* line = Line(0, 0, 1, 0);
    VzDbPolyline* arc = Pline({{0, 0}, {4, 0}, {4, 4}}, 0.5);
    model->selection.Select(line, true);
    model->selection.Select(arc, true);
    undo.BeginGroup();
    model->SelExplode();
    undo.EndGroup();
    EXPECT_EQ(model->selection.Count(), 0u);
    EXPECT_FALSE(line->IsErased());
    EXPECT_TRUE(arc->IsErased());
    ASSERT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, kUndoExplode, 2}));
    const auto& ids = static_cast<const CUndoExplode*>(undo.Records().GetFirst()->GetNextItem())->ids;
    // line, 0, polyline, k, the k pieces
    ASSERT_GE(ids.size(), 5u);
    EXPECT_EQ(ids[0], line->key);
    EXPECT_EQ(ids[1], 0u);
    EXPECT_EQ(ids[2], arc->key);
    // Four entries come before the pieces, so with two pieces the list has six entries and ids[3]
    // is 2.
    ASSERT_EQ(ids[3], ids.size() - 4);
    std::vector<VzDbEntity*> pieces;
    for (size_t i = 4; i < ids.size(); ++i) {
        // The pieces are looked up while they are live and kept as pointers, so that their erased
        // marks can be read after undo and again after redo.
        pieces.push_back(model->FindEntityById(ids[i]));
        ASSERT_NE(pieces.back(), nullptr);
        EXPECT_FALSE(pieces.back()->IsErased());
    }

    ASSERT_TRUE(undo.Undo(model));
    EXPECT_FALSE(arc->IsErased());
    // Undo exchanges the two states: the polyline is back and its pieces are erased. Redo
    // exchanges them again.
    for (VzDbEntity* piece : pieces)
        EXPECT_TRUE(piece->IsErased());
    ASSERT_TRUE(undo.Redo(model));
    EXPECT_TRUE(arc->IsErased());
    for (VzDbEntity* piece : pieces)
        EXPECT_FALSE(piece->IsErased());
}

TEST_F(SelEditTest, SplitPutsPiecesInPlaceAndUndoes) {
    VzDbLine* a = Line(0, 0, 9, 0);
    VzDbPolyline* p = Pline({{0, 1}, {6, 1}});
    // Not selected, and last in the block. It shows that pieces go right behind their source and
    // not at the end of the list.
    VzDbLine* tail = Line(0, 5, 1, 5);
    model->selection.Select(a, true);
    model->selection.Select(p, true);

    // Part counts outside 2..1000 change nothing, the selection included.
    for (int32_t parts : {1, 1001}) {
        model->SelSplit(parts);
        EXPECT_EQ(model->selection.Count(), 2u);
        // EntityCount includes erased entities, so 3 also rules out pieces that were made and then
        // erased.
        EXPECT_EQ(model->EntityCount(), 3u);
    }

    undo.BeginGroup();
    model->SelSplit(3);
    undo.EndGroup();
    EXPECT_EQ(model->selection.Count(), 0u);
    EXPECT_TRUE(a->IsErased());
    EXPECT_TRUE(p->IsErased());
    // Drawing order: a, its three pieces, p, its three pieces, then the line that was last.
    std::vector<VzDbEntity*> order;
    for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e))
        order.push_back(e);
    // Walking the block visits erased entities too: the three made above plus two times three
    // pieces make nine, with the sources a and p still in their places.
    ASSERT_EQ(order.size(), 9u);
    EXPECT_EQ(order[0], a);
    EXPECT_EQ(order[4], p);
    EXPECT_EQ(order[8], tail);
    // A length of 9 in three parts gives pieces of 3. order[1] runs from 0 to 3, so order[2] runs
    // from x = 3 to x = 6.
    ExpectNearAll(Shape(order[2]), {3, 0, 6, 0});
    ASSERT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, kUndoExplode, 2}));

    ASSERT_TRUE(undo.Undo(model));
    EXPECT_EQ(model->LiveEntityCount(), 3u);
    EXPECT_FALSE(a->IsErased());
    ASSERT_TRUE(undo.Redo(model));
    // Six pieces and the tail are live; both sources are erased again.
    EXPECT_EQ(model->LiveEntityCount(), 7u);
}

TEST_F(SelEditTest, PolarArrayAngles) {
    struct Case {
        int32_t mode, count;
        double fill, step;
        std::vector<double> degrees;
    };
    // The count includes the source, so one copy fewer is made. In mode 0 a full circle is divided
    // by the count, 360 / 4 = 90 degrees; a smaller fill is divided by the count less one, 180 / 3
    // = 60, so that the last copy lands on the fill angle. Mode 1 takes count and step: three
    // items at 45 degrees give copies at 45 and 90. Mode 2 takes fill and step: 90 / 30 gives
    // three copies.
    const std::vector<Case> cases = {
        {0, 4, 2 * kPi, 0, {90, 180, 270}},
        {0, 4, kPi, 0, {60, 120, 180}},
        {1, 3, 0, kPi / 4, {45, 90}},
        {2, 0, kPi / 2, kPi / 6, {30, 60, 90}},
        {2, 0, kPi / 2, 0.0, {}},  // a zero step makes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        drawing.undo.Clear();
        // Each case needs an empty block, because the copies are found by walking on from the
        // source line to the end of the list.
        model->DestroyAllEntities();
        VzDbLine* l = Line(10, 0, 11, 0);
        model->selection.Select(l, true);
        VzSelArrayPolarParams p;
        // The base point is the start of the line, 10 from the origin. The parameters leave the
        // centre at its default, and the expected points below are on a circle about the origin.
        p.basePoint = {10, 0};
        p.mode = c.mode;
        p.count = c.count;
        p.fillAngle = c.fill;
        p.stepAngle = c.step;
        undo.BeginGroup();
        model->SelArrayPolar(p);
        undo.EndGroup();
        std::vector<VzDbEntity*> copies;
        // Copies stand behind the source in the order of their angles, which lets index i match
        // degrees[i].
        for (VzDbEntity* e = model->NextEntity(l); e; e = model->NextEntity(e))
            copies.push_back(e);
        ASSERT_EQ(copies.size(), c.degrees.size());
        for (size_t i = 0; i < copies.size(); ++i) {
            const double a = c.degrees[i] * kPi / 180;
            const auto* cl = static_cast<const VzDbLine*>(copies[i]);
            EXPECT_NEAR(cl->seg.x1, 10 * std::cos(a), 1e-9);
            EXPECT_NEAR(cl->seg.y1, 10 * std::sin(a), 1e-9);
            EXPECT_NEAR(cl->seg.x2 - cl->seg.x1, 1.0, 1e-9);  // not rotated with their position
        }
        if (!copies.empty()) {
            EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, kUndoSelCopy, 2}));
            ASSERT_TRUE(undo.Undo(model));
            EXPECT_EQ(model->LiveEntityCount(), 1u);
        }
    }
}

TEST_F(SelEditTest, RectArrayOrderAndUndo) {
    // The pairs are column and row. Order 0 goes along the rows and turns back at each end: the
    // first row runs 0, 1, 2 and the second 2, 1, 0.
    EXPECT_EQ(Pairs(RectArrayOffsets(3, 2, 0)), (PairList{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}));
    // Order 2 does the same along the columns: up the first one, down the second.
    EXPECT_EQ(Pairs(RectArrayOffsets(2, 3, 2)), (PairList{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}, {1, 0}}));
    // Order 3 goes column by column but starts each at row 0, without turning back.
    EXPECT_EQ(Pairs(RectArrayOffsets(2, 2, 3)), (PairList{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    // No columns, or an order value that is not known, gives an empty list, which lacks even the
    // (0, 0) of the original.
    EXPECT_TRUE(RectArrayOffsets(0, 2, 0).empty());
    EXPECT_TRUE(RectArrayOffsets(2, 2, 7).empty());

    MakeMixed();
    const auto before = Shapes();
    VzSelArrayRectParams p;
    p.columns = 3;
    p.rows = 2;
    p.columnSpacing = 20;
    p.rowSpacing = 30;
    p.angle = 0.3;
    // Turning the items turns the originals as well. That is why an edit record follows the copy
    // record, and why undo has to give the originals their old shapes.
    p.rotateItems = 1;
    undo.BeginGroup();
    model->SelArrayRect(p);
    undo.EndGroup();
    // Four entities in 3 x 2 = 6 cells; the originals take the first cell, so 20 of the 24 are
    // copies.
    EXPECT_EQ(model->LiveEntityCount(), 4u * 6u);
    EXPECT_EQ(RecordKinds(undo), (std::vector<int32_t>{1, kUndoSelCopy, kUndoSelEdit, 2}));
    ASSERT_TRUE(undo.Undo(model));
    EXPECT_EQ(model->LiveEntityCount(), 4u);
    ExpectShapes(before);
    ASSERT_TRUE(undo.Redo(model));
    EXPECT_EQ(model->LiveEntityCount(), 24u);
}

// Undo after the edited entities were deleted for good never touches them.
TEST_F(SelEditTest, UndoAfterPhysicalDeletionSkipsTheFreed) {
    MakeMixed();
    undo.BeginGroup();
    model->SelMove({1, 1}, true, true);
    undo.EndGroup();
    // Frees both the originals and the copies while the undo group still refers to them. The
    // pointers in items are dangling from here on, so the test reads none of them again.
    model->DestroyAllEntities();
    EXPECT_TRUE(undo.Undo(model));
    EXPECT_TRUE(undo.Redo(model));
}

// A host that deletes entities from inside the events of an edit.
TEST_F(SelEditTest, HostDeletingEntitiesDuringAnEdit) {
    MakeMixed();
    EventLog log;
    log.Listen({VZ_EVENT_ENTMOVE});
    // Runs inside SelMove. At the event of the first entity it destroys the fourth, which the edit
    // has not reached yet, so the edit must notice that an entity of its selection is gone.
    log.action = [this](VzEventRecord& r) {
        if (r.entity == items[0])
            model->DestroyEntity(items[3]);
    };
    undo.BeginGroup();
    // Three, because the destroyed entity is neither moved nor counted; the record below lists
    // three ids to match.
    EXPECT_EQ(model->SelMove({1, 0}, false, false), 3);
    undo.EndGroup();
    const auto* rec = static_cast<const CUndoSelEdit*>(undo.Records().GetFirst()->GetNextItem());
    EXPECT_EQ(rec->ids.size(), 3u);
    EXPECT_TRUE(undo.Undo(model));
}

TEST_F(SelEditTest, SelToBlockCopiesAndRefusesSelfAndTakenNames) {
    MakeMixed();
    VzSelToBlockParams p;
    p.name = u"Door";
    p.description = u"A door";
    p.basePoint = {1, 2};
    // No block is set in the parameters, so a new one named "Door" is made. The selection is
    // copied into it, and the originals stay selected in the model.
    VzDbBlock* b = model->SelToBlock(p, nullptr, false);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->EntityCount(), 4u);
    EXPECT_EQ(b->GetDescription(), u"A door");
    EXPECT_DOUBLE_EQ(b->basePoint.y, 2.0);
    for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e))
        EXPECT_FALSE(e->IsSelected());
    EXPECT_EQ(model->selection.Count(), 4u);

    // The name is taken (without regard to case): nothing, the selection untouched.
    p.name = u"DOOR";
    EXPECT_EQ(model->SelToBlock(p, nullptr, true), nullptr);
    EXPECT_EQ(model->selection.Count(), 4u);

    // Filling the block that holds the selection is refused.
    p.block = model;
    EXPECT_EQ(model->SelToBlock(p, nullptr, true), nullptr);
    EXPECT_EQ(model->LiveEntityCount(), 4u);

    // Refilling the block; mode 2 erases the selection.
    p.block = b;
    // The name is still "DOOR", which was refused above; with a block given, the fill goes ahead
    // all the same.
    p.mode = 2;
    model->selection.Select(Line(0, 0, 1, 1), true);
    EXPECT_EQ(model->SelToBlock(p, nullptr, false), b);
    // Five, not nine: the old four entities are replaced by the new selection of four items and
    // the added line.
    EXPECT_EQ(b->EntityCount(), 5u);
    EXPECT_EQ(model->LiveEntityCount(), 0u);
}

TEST_F(SelEditTest, ExplodeAndSplitOneEntity) {
    VzDbPolyline* p = Pline({{0, 0}, {4, 0}, {4, 4}}, 0.5);
    int count = 0;
    VzDbEntity* first = nullptr;
    // The true argument asks for the pieces to be selected. The call hands back their number and
    // the first of them; the others follow it in the block.
    EXPECT_TRUE(model->ExplodeEntity(p, true, count, first));
    EXPECT_GE(count, 1);
    EXPECT_FALSE(p->IsErased());  // the source stays
    EXPECT_EQ(model->selection.Count(), size_t(count));
    // Walking to the end of the block meets nothing but pieces, since they were added last. The
    // line used next is made after this loop for that reason.
    for (VzDbEntity* e = first; e; e = model->NextEntity(e))
        EXPECT_TRUE(e->IsSelected());
    VzDbLine* l = Line(0, 0, 8, 0);
    // A line has nothing to explode. The call overwrites both results, so the values of the
    // previous call do not linger.
    EXPECT_FALSE(model->ExplodeEntity(l, true, count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);

    // Unlike the explode above, a split erases its source and places the pieces directly behind
    // it.
    EXPECT_TRUE(model->SplitEntity(l, 4, true, count, first));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(model->NextEntity(l), first);
    EXPECT_TRUE(l->IsErased());
    EXPECT_FALSE(model->SplitEntity(p, 1, false, count, first));
    EXPECT_FALSE(model->SplitEntity(nullptr, 2, false, count, first));
}

TEST_F(SelEditTest, ReverseEntity) {
    VzDbLine* l = Line(1, 2, 3, 4);
    // The width is set at the start only, so finding it at the end shows that the widths change
    // places together with the points.
    l->SetStartWidth(0.5);
    EXPECT_TRUE(ReverseEntity(l));
    ExpectNearAll(Shape(l), {3, 4, 1, 2});
    EXPECT_DOUBLE_EQ(l->EndWidth(), 0.5);
    VzDbPolyline* p = Pline({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_TRUE(ReverseEntity(p));
    // The vertices now run from (1, 1) back to (0, 0), so y = 1 comes first.
    EXPECT_DOUBLE_EQ(p->FirstVertex()->y, 1.0);
    EXPECT_FALSE(ReverseEntity(nullptr));
}

TEST_F(SelEditTest, LineFilletPoints) {
    VzDbLine* a = Line(0, 0, 8, 0);
    VzDbLine* b = Line(8, 0, 8, 6);
    CGePoint pa, pb;
    // The lines meet at (8, 0), the end of A and the start of B. The fractions are measured from
    // that corner: 0.25 of 8 goes back 2 to x = 6, and 0.5 of 6 goes up 3 to y = 3.
    ASSERT_TRUE(ComputeLineFillet(*a, *b, 0.25, 0.5, pa, pb));
    EXPECT_DOUBLE_EQ(pa.x, 6.0);  // a quarter of A from A's end
    EXPECT_DOUBLE_EQ(pa.y, 0.0);
    EXPECT_DOUBLE_EQ(pb.x, 8.0);  // the middle of B
    EXPECT_DOUBLE_EQ(pb.y, 3.0);
    // Far apart: no pair below 1e9.
    VzDbLine* far = Line(5e9, 0, 6e9, 0);
    EXPECT_FALSE(ComputeLineFillet(*a, *far, 0.5, 0.5, pa, pb));
}

TEST_F(SelEditTest, CircleTangentsAndRoundEntitiesOnly) {
    CGeCircle c1{1.0, 0.0, 0.0};
    CGeCircle c2{1.0, 10.0, 0.0};
    CGePoint p1, p2;
    // Two separate circles have four common tangents, chosen by 0 to 3; 4 is out of range and
    // refused below.
    for (int32_t which = 0; which < 4; ++which) {
        ASSERT_TRUE(PickCircleTangent(c1, c2, which, p1, p2)) << which;
        // Checks only that each end lies on its own circle, at distance 1 from the centre, not
        // which tangent was chosen.
        EXPECT_NEAR(std::hypot(p1.x, p1.y), 1.0, 1e-9);
        EXPECT_NEAR(std::hypot(p2.x - 10, p2.y), 1.0, 1e-9);
    }
    EXPECT_FALSE(PickCircleTangent(c1, c2, 4, p1, p2));
    // Overlapping circles have only the outer tangents.
    CGeCircle c3{1.0, 1.0, 0.0};
    // The centres are 1 apart and the radii add up to 2, so tangents crossing between the circles
    // cannot exist: choice 1 works, choice 2 fails.
    EXPECT_TRUE(PickCircleTangent(c1, c3, 1, p1, p2));
    EXPECT_FALSE(PickCircleTangent(c1, c3, 2, p1, p2));
    VzDbLine* l = Line(0, 0, 1, 0);
    EXPECT_FALSE(model->AddLineTan(l, l, 0, p1, p2));
    EXPECT_FALSE(model->AddLineTan(nullptr, l, 0, p1, p2));
}

}  // namespace
}  // namespace sel_edit_test
