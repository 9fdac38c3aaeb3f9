// The shape entity: members chained into paths, its file record, geometry snapshots, explode, transforms
// with undo and redo, and editing its members in a block.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <limits>
#include <numbers>
#include <vector>

#include "../entities/linear/record_test_bytes.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/events.h"
#include "database/prop_item.h"
#include "database/undo.h"
#include "database/xref_entity.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/shape.h"
#include "event_log.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"

namespace {

// Builds shapes from lines and polylines in the model space of a new drawing, then checks what
// they draw, store, restore and announce. Source entities are first made in the block, copied into
// the shape and destroyed, so the tests work on members that the shape owns. Snapshots are
// compared number for number and written records byte for byte. Engine-wide state is reset before
// each drawing is made, and the drawing is destroyed before that state is reset again.
struct P {
    double x, y;
};

class ShapeTest : public ::testing::Test {
protected:
    // The event, entity, shape and geometry states live outside the drawing and would carry over
    // from an earlier test, so they are reset before the new drawing is made.
    void SetUp() override {
        EngineEventState().Reset();
        EntityState().Reset();
        ShapeState().Reset();
        ResetGeometryState();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        ASSERT_NE(ms, nullptr);
    }
    void TearDown() override {
        // The drawing goes first, so whatever its destruction does to the engine-wide states is
        // wiped by the resets that follow.
        drawing.reset();
        EngineEventState().Reset();
        ShapeState().Reset();
    }

    // A shape with a copy of each entity; the sources are deleted again.
    VzDbShape* ShapeOf(const std::vector<VzDbEntity*>& sources) {
        VzDbShape* shape = ms->NewShape();
        EXPECT_NE(shape, nullptr);
        for (VzDbEntity* e : sources) {
            // The shape takes a copy, so the source can be destroyed at once. Pointers passed in
            // by a caller are dangling after the loop.
            EXPECT_NE(shape->AddEntity(e), nullptr);
            ms->DestroyEntity(e);
        }
        shape->Update();
        // Puts the base point at the centre of the members' box and the direction point 100 to its
        // right, so it follows Update, which brings the box up to date. A box from (0,0) to (10,4)
        // gives (5,2) and (105,2).
        shape->ResetBasePoint();
        return shape;
    }
    VzDbLine* Line(P a, P b) { return ms->AddLine(CGePoint{a.x, a.y}, CGePoint{b.x, b.y}); }
    VzDbPolyline* Pline(const std::vector<P>& pts, bool closed) {
        VzDbPolyline* pl = AddPolylineToBlock(ms, 0, false, nullptr);
        for (const P& p : pts)
            pl->AddVertex(CGePoint{p.x, p.y});
        pl->SetClosed(closed);
        pl->Update();
        return pl;
    }

    // Every member's geometry record and the handle, for exact comparisons.
    static std::vector<double> Snapshot(const VzDbShape& shape) {
        // Four numbers of the handle come first, then the members' records in order. A change to
        // the handle alone therefore makes two snapshots differ.
        std::vector<double> out{shape.basePoint.x, shape.basePoint.y, shape.dirPoint.x, shape.dirPoint.y};
        for (const VzDbEntity* m = shape.FirstMember(); m; m = VzDbShape::NextMember(m)) {
            // GetGeomSize is in bytes, hence the division; the same byte size is then passed on to
            // GetGeom.
            std::vector<double> rec(m->GetGeomSize() / sizeof(double));
            EXPECT_TRUE(m->GetGeom(rec.data(), m->GetGeomSize()));
            out.insert(out.end(), rec.begin(), rec.end());
        }
        return out;
    }

    // An emptied scratch buffer of the fixture.
    VzDrawBuffer& Buffer() {
        // Allocated on first use and shared from then on. Each call returns the same object
        // emptied, so a reference from an earlier call shows the later drawing.
        if (scratch.pointCapacity == 0)
            scratch.Allocate(1000, 100);
        scratch.Reset();
        return scratch;
    }

    std::unique_ptr<VzDrawing> drawing;
    // Borrowed from the drawing and dangling once that is reset.
    VzDbBlock* ms = nullptr;
    VzDrawBuffer scratch;
};


// ---- paths ----

TEST_F(ShapeTest, MembersChainIntoPaths) {
    struct Case {
        const char* name;
        int lineWeight;
        bool filled;
        int paths;
        bool closed;
        std::vector<uint8_t> runFlags;
    };
    // A square of four lines, two of them drawn against the direction of travel, then a closed square
    // polyline inside it.
    const auto square = [&] {
        // The second line runs from (10,10) down to (10,0), against the direction of travel. The
        // last stops 0.0005 short of the origin, so the path closes only if ends that nearly meet
        // are joined.
        return std::vector<VzDbEntity*>{Line({0, 0}, {10, 0}), Line({10, 10}, {10, 0}), Line({10, 10}, {0, 10}),
                                        Line({0, 10}, {0, 0.0005})};
    };
    {
        VzDbShape* s = ShapeOf(square());
        s->flags |= kEntFilled;
        s->lineWeight = 0;
        s->Update();
        VzDrawBuffer& b = Buffer();
        s->Draw(b);
        EXPECT_EQ(s->PathCount(), 1);
        EXPECT_TRUE(s->AllClosed());
        EXPECT_TRUE(s->flags & kEntClosed);
        ASSERT_EQ(b.runCount, 1u);
        // Set beside the two-run case below, the value can be taken apart: 1 is on each run, 2 on
        // the first, 4 on the last. A single run is both first and last, giving 1 + 2 + 4 = 7.
        EXPECT_EQ(b.runFlags[0], 7);
        // The tolerance leaves room for the 0.0005 gap at the closing corner.
        EXPECT_NEAR(b.Area(), 100.0, 0.01);
        s->lineWeight = 25;
        VzDrawBuffer& outlined = Buffer();
        s->Draw(outlined);
        ASSERT_EQ(outlined.runCount, 1u);
        // A line weight above zero adds 8 to the flags: 7 becomes 15.
        EXPECT_EQ(outlined.runFlags[0], 15);
    }
    {
        std::vector<VzDbEntity*> sources = square();
        sources.push_back(Pline({{2, 2}, {4, 2}, {4, 4}}, true));
        VzDbShape* s = ShapeOf(sources);
        s->flags |= kEntFilled;
        for (int weight : {0, 25}) {
            s->lineWeight = static_cast<int16_t>(weight);
            VzDrawBuffer& b = Buffer();
            s->Draw(b);
            ASSERT_EQ(b.runCount, 2u);
            // The first run has 1 + 2 = 3 and the second 1 + 4 = 5; with a line weight they become
            // 11 and 13.
            EXPECT_EQ(b.runFlags[0], weight ? 11 : 3);
            EXPECT_EQ(b.runFlags[1], weight ? 13 : 5);
        }
        s->Update();
        EXPECT_EQ(s->PathCount(), 2);
        EXPECT_DOUBLE_EQ(s->extents.x2, 10.0);
    }
    {
        // An open chain and a line that does not touch it.
        VzDbShape* s = ShapeOf({Line({0, 0}, {5, 0}), Line({5, 0}, {5, 5}), Line({20, 20}, {30, 20})});
        // Filling is asked for, but the paths are open, so both runs come out with flags 0.
        s->flags |= kEntFilled;
        VzDrawBuffer& b = Buffer();
        s->Draw(b);
        EXPECT_EQ(s->PathCount(), 2);
        EXPECT_FALSE(s->AllClosed());
        EXPECT_FALSE(s->flags & kEntClosed);
        ASSERT_EQ(b.runCount, 2u);
        // Two lines of two points each give three points, because the shared corner (5,0) is
        // stored once.
        EXPECT_EQ(b.RunPointCount(0), 3u);
        EXPECT_EQ(b.runFlags[0], 0);
        EXPECT_EQ(b.runFlags[1], 0);
    }
    {
        // No members: no paths, nothing drawn, counted as closed.
        VzDbShape* s = ShapeOf({});
        EXPECT_EQ(s->PathCount(), 0);
        EXPECT_TRUE(s->AllClosed());
        EXPECT_EQ(s->extents.x1, 0.0);
        EXPECT_EQ(s->extents.x2, 0.0);
        // The empty shape has zero extents at the origin, which lies within this box, yet it must
        // not count as hit.
        EXPECT_FALSE(s->HitTest(CGeLine{-1, -1, 1, 1}, 1, 0));
    }
}

TEST_F(ShapeTest, DrawingStopsAtTheCallersCapacity) {
    std::vector<P> pts;
    for (int i = 0; i < 400; ++i)
        pts.push_back({double(i), double(i % 2)});
    // Three separate paths for a buffer with room for two runs. The short line comes last and
    // holds the leftmost point, so the extents below are right only if they do not depend on what
    // was drawn.
    VzDbShape* s = ShapeOf({Pline(pts, false), Pline(pts, true), Line({-5, 0}, {-6, 0})});
    VzDrawBuffer small;
    // The points are short as well: the two polylines bring 800 vertices, while the buffer has 90
    // more than its minimum capacity.
    small.Allocate(VzDrawBuffer::kMinPointCapacity + 90, 2);
    s->Draw(small);
    EXPECT_LE(small.pointCount, small.pointCapacity);
    EXPECT_LE(small.runCount, small.runCapacity);
    // Extents still cover every member.
    EXPECT_DOUBLE_EQ(s->extents.x1, -6.0);
    EXPECT_DOUBLE_EQ(s->extents.x2, 399.0);
}

// ---- members ----

TEST_F(ShapeTest, OnlyCurvesBecomeMembers) {
    VzDbShape* s = ShapeOf({Line({0, 0}, {1, 1})});
    VzDbShape* other = ShapeOf({Line({0, 0}, {2, 2})});
    VzDbXref* x = ms->NewXref();
    // The refused calls return null and add nothing, so the member count stays at 1.
    EXPECT_EQ(s->AddEntity(other), nullptr);  // no shape inside a shape
    EXPECT_EQ(s->AddEntity(x), nullptr);
    EXPECT_EQ(s->AddEntity(nullptr), nullptr);
    EXPECT_EQ(s->MemberCount(), 1u);
    // Members are in no block's list and take no id of it.
    const VzDbEntity* m = s->FirstMember();
    EXPECT_FALSE(ms->IsMember(m));
    // The block is recorded as the member's owner although neither its list nor its id lookup
    // contains the member.
    EXPECT_EQ(m->owner, ms);
    EXPECT_EQ(ms->FindEntityById(m->key), nullptr);
}

TEST_F(ShapeTest, HandleFollowsRotationAndGrips) {
    VzDbShape* s = ShapeOf({Line({0, 0}, {10, 0}), Line({10, 0}, {10, 4})});
    const CGePoint base = s->BasePoint();
    EXPECT_DOUBLE_EQ(base.x, 5.0);
    EXPECT_DOUBLE_EQ(base.y, 2.0);
    EXPECT_DOUBLE_EQ(s->DirectionPoint().x, 105.0);
    // The direction point (105,2) is 100 to the right of the base; a quarter turn about the base
    // takes it to (5,102).
    s->Rotate(base, std::numbers::pi / 2);
    EXPECT_NEAR(s->DirectionPoint().x, 5.0, 1e-9);
    EXPECT_NEAR(s->DirectionPoint().y, 102.0, 1e-9);
    // Compared with ==, with no tolerance: turning about the base point must not let rounding
    // shift it.
    EXPECT_EQ(s->BasePoint().x, base.x);  // turned about itself: stays exactly
    VzGrip g;
    // Grip 1 is the rotation grip and reports the current angle. Indexes 0 and 1 exist; 2 is
    // refused.
    ASSERT_TRUE(s->GetGrip(1, g));
    EXPECT_EQ(g.kind, 1);
    EXPECT_NEAR(g.angle, std::numbers::pi / 2, 1e-12);
    EXPECT_FALSE(s->GetGrip(2, g));
    // Grip 1 dragged to the left of the base point: the shape turns to angle pi.
    ASSERT_TRUE(s->MoveGrip(1, CGePoint{base.x - 3.0, base.y}));
    // Only the direction from the base to the dragged point counts, not its distance of 3. The
    // angle is set to pi as a total, so the shape turns by the remaining quarter.
    EXPECT_NEAR(s->Angle(), std::numbers::pi, 1e-12);
    const auto* first = static_cast<const VzDbLine*>(s->FirstMember());
    EXPECT_NEAR(first->Start().x, 10.0, 1e-9);  // (0,0) turned by pi about (5,2)
    EXPECT_NEAR(first->Start().y, 4.0, 1e-9);
    // Grip 0 moves everything.
    ASSERT_TRUE(s->MoveGrip(0, CGePoint{0, 0}));
    // The base point goes from (5,2) to the origin, which shifts everything by (-5,-2). The start
    // of the first line therefore goes from x = 10 to x = 5.
    EXPECT_NEAR(s->BasePoint().x, 0.0, 1e-12);
    EXPECT_NEAR(first->Start().x, 5.0, 1e-9);
}

TEST_F(ShapeTest, PropertiesAndTexts) {
    // The two lines do not touch, so there are as many paths as entities.
    VzDbShape* s = ShapeOf({Line({0, 0}, {5, 0}), Line({9, 9}, {8, 8})});
    std::u16string text;
    EXPECT_TRUE(s->GetPropText(VZ_PROP_SHAPE_NENTS, text));
    EXPECT_EQ(text, u"2");
    EXPECT_TRUE(s->GetPropText(VZ_PROP_SHAPE_NPATHS, text));
    EXPECT_EQ(text, u"2");
    // Reading the text succeeds even when none is set and then gives an empty string.
    EXPECT_TRUE(s->GetPropText(kPropEntXDataText, text));
    EXPECT_EQ(text, u"");
    s->SetXDataText(u"kerb");
    EXPECT_TRUE(s->GetPropText(kPropEntXDataText, text));
    EXPECT_EQ(text, u"kerb");
    // The member count can be read but not written through the properties.
    EXPECT_FALSE(s->SetPropText(VZ_PROP_SHAPE_NENTS, u"3"));
    EXPECT_EQ(s->GetOwnPropRowCount(), 4);
    VzPropItem row;
    EXPECT_TRUE(s->GetPropRow(3, row));
    EXPECT_FALSE(s->GetPropRow(4, row));
}

// ---- file record ----

std::vector<uint8_t> Written(const VzDbEntity& e) { return WriteRecord(e).bytes; }

TEST_F(ShapeTest, RecordReadsBackWithMembers) {
    VzDbShape* s = ShapeOf({Line({0, 0}, {5, 0}), Pline({{5, 0}, {5, 5}, {0, 5}}, false), Line({1, 1}, {2, 2})});
    // Turned so that the direction point differs from the default a reset would give; otherwise a
    // reader that ignored the stored handle could still pass.
    s->Rotate(s->BasePoint(), 0.25);
    static_cast<VzDbEntity*>(s->Members().GetLast())->flags |= kEntErased;  // left out of the record
    s->FirstMember()->SetColor(0x00112233);
    s->Update();
    const std::vector<uint8_t> bytes = Written(*s);

    VzDbShape* back = VzDbShape::Create(ms);
    // Create returns a shape that the caller owns, whereas NewShape leaves it with the block; the
    // pointer here frees it.
    std::unique_ptr<VzDbShape> own(back);
    ASSERT_TRUE(ReadRecord(*back, bytes));
    EXPECT_EQ(back->MemberCount(), 2u);
    EXPECT_EQ(back->basePoint.x, s->basePoint.x);
    EXPECT_EQ(back->dirPoint.y, s->dirPoint.y);
    EXPECT_EQ(back->FirstMember()->color, 0x00112233u);
    // The owner comes from the block passed to Create, the one that the source shape's members
    // have too.
    EXPECT_EQ(back->FirstMember()->owner, ms);
    back->Update();
    // The line ends where the polyline starts, at (5,0), so both form one path.
    EXPECT_EQ(back->PathCount(), 1);
    // The source still holds its erased member, while the shape read back never had it. Equal
    // bytes show that the erased one leaves no trace in the record.
    EXPECT_EQ(Written(*back), bytes);

    // An empty shape.
    VzDbShape* empty = ShapeOf({});
    std::unique_ptr<VzDbShape> emptyBack(VzDbShape::Create(ms));
    ASSERT_TRUE(ReadRecord(*emptyBack, Written(*empty)));
    EXPECT_EQ(emptyBack->MemberCount(), 0u);
}

TEST_F(ShapeTest, OldRecordTakesItsHandleFromTheMembers) {
    constexpr int32_t v = 127;
    RecordBytes b;
    // The layout is nested: the common part of the shape, the member count, then for the member
    // its type, a common part of its own and the line's data. Nothing follows the last member.
    PutOldCommonPart(b, v);
    b.Put<int32_t>(1).Put<int16_t>(kEntTypeLine);
    PutOldCommonPart(b, v);
    b.Put<double>(0).Put<double>(0).Put<double>(20).Put<double>(6);  // the line's points
    b.Put<double>(0).Put<double>(0);                                  // its elevations
    b.Put<uint16_t>(0);                                               // spare
    b.Put<uint64_t>(0).Put<uint64_t>(0);                              // no arrows
    std::unique_ptr<VzDbShape> s(VzDbShape::Create(ms));
    // The version is passed along with the bytes because the record carries no handle at its end
    // and must be read by the old layout.
    ASSERT_TRUE(ReadRecord(*s, b.data, v));
    // The line spans (0,0) to (20,6), so the base is its centre (10,3), and the direction point
    // lies 100 to the right at (110,3).
    EXPECT_DOUBLE_EQ(s->basePoint.x, 10.0);
    EXPECT_DOUBLE_EQ(s->basePoint.y, 3.0);
    EXPECT_DOUBLE_EQ(s->dirPoint.x, 110.0);
    EXPECT_DOUBLE_EQ(s->dirPoint.y, 3.0);
}

TEST_F(ShapeTest, DamagedRecordsAreRefused) {
    VzDbShape* s = ShapeOf({Line({0, 0}, {5, 0})});
    const std::vector<uint8_t> good = Written(*s);
    // The shape's own data starts at this offset: four bytes of member count, then two bytes for
    // the type of the first member. The damaging functions below write to these places.
    const size_t countAt = WriteRecord(*s).baseSize;
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Each case spoils one thing: a count that is impossibly large or negative, a member type a
    // shape may not hold, or a record that ends too early. The last cut removes 8 bytes from the
    // end, where the handle is stored.
    const Case cases[] = {
        {"huge count", [&](auto& d) { const int32_t n = 0x7FFFFFFF; std::memcpy(d.data() + countAt, &n, 4); }},
        {"negative count", [&](auto& d) { const int32_t n = -1; std::memcpy(d.data() + countAt, &n, 4); }},
        {"foreign type", [&](auto& d) { const int16_t t = kEntTypeShape; std::memcpy(d.data() + countAt + 4, &t, 2); }},
        {"cut in a member", [&](auto& d) { d.resize(countAt + 20); }},
        {"cut in the handle", [&](auto& d) { d.resize(d.size() - 8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that damage does not add up.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        // The owning pointer also frees a shape that was left half filled by a refused read.
        std::unique_ptr<VzDbShape> back(VzDbShape::Create(ms));
        EXPECT_FALSE(ReadRecord(*back, bytes));
    }
}

// ---- geometry snapshots ----

TEST_F(ShapeTest, SnapshotNeverWritesPastTheCallersBuffer) {
    // A member whose record alone is larger than the buffer.
    std::vector<P> pts;
    for (int i = 0; i < 5000; ++i)
        pts.push_back({i * 0.5, std::sin(i * 0.1)});
    VzDbShape* s = ShapeOf({Line({0, 0}, {3, 3}), Pline(pts, false), Line({3, 3}, {7, 0})});
    const std::vector<double> before = Snapshot(*s);
    // The sizes go from no room at all to several that are too small for the polyline of 5000
    // vertices. GetGeom must still succeed with each of them.
    for (size_t size : {size_t{0}, size_t{64}, size_t{1000}, size_t{259000}}) {
        SCOPED_TRACE(size);
        constexpr size_t kGuard = 64;
        // The extra 64 bytes behind the usable size hold a known pattern, so a write past the end
        // shows up as a changed byte. They also give the zero-size case a valid address.
        std::vector<uint8_t> buffer(size + kGuard, 0xA5);
        ASSERT_TRUE(s->GetGeom(buffer.data(), size));
        for (size_t i = size; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], 0xA5) << "written past the buffer at " << i;
        EXPECT_EQ(s->storedCount, 3);
        // Moves both members and handle away from the saved state, so the comparison below fails
        // unless SetGeom puts everything back.
        s->Move(CGePoint{12.5, -3.0});
        s->Rotate(CGePoint{1, 1}, 0.7);
        ASSERT_TRUE(s->SetGeom(buffer.data(), size));
        // Restoring uses up the stored state, so the count goes from three back to zero.
        EXPECT_EQ(s->storedCount, 0);
        // Exact even at size 0, where the caller's buffer holds nothing: what does not fit there
        // has to be kept by the shape itself between the two calls.
        EXPECT_EQ(Snapshot(*s), before);
    }
    EXPECT_FALSE(s->GetGeom(nullptr, 100));
}

// ---- explode ----

TEST_F(ShapeTest, ExplodeAnnouncesEveryPiece) {
    VzDbShape* s = ShapeOf({Line({0, 0}, {5, 0}), Pline({{5, 0}, {5, 5}, {0, 5}}, false), Line({1, 1}, {2, 2})});
    // The text is set on a member to see whether it reaches the piece made from it.
    s->FirstMember()->SetXDataText(u"first");
    undo_test::EventLog log;
    log.Listen({VZ_EVENT_ADDENTITY});
    // The shape itself is in this count. It stays in the block after the explode, so the number
    // grows by exactly three.
    const size_t before = ms->EntityCount();
    drawing->undo.BeginGroup();
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(s->Explode(count, first));
    drawing->undo.EndGroup();
    ASSERT_EQ(count, 3);
    EXPECT_EQ(ms->EntityCount(), before + 3);
    const auto added = log.Of(VZ_EVENT_ADDENTITY);
    ASSERT_EQ(added.size(), 3u);
    std::vector<VzDbEntity*> pieces;
    // The pieces are added at the end of the block, so walking from the first one to the end
    // collects them and nothing else.
    for (VzDbEntity* e = first; e; e = ms->NextEntity(e))
        pieces.push_back(e);
    ASSERT_EQ(pieces.size(), 3u);
    // The events come in the same order as the pieces stand in the block.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(added[i].entity, pieces[i]);
    EXPECT_EQ(pieces[0]->type, kEntTypeLine);
    EXPECT_EQ(pieces[1]->type, kEntTypePolyline);
    EXPECT_TRUE(pieces[0]->HasXDataText());
    EXPECT_TRUE(ms->IsMember(s));
    EXPECT_EQ(s->MemberCount(), 3u);
    // Undo takes the pieces away again.
    ASSERT_TRUE(drawing->undo.Undo(ms));
    for (VzDbEntity* p : pieces)
        EXPECT_TRUE(p->IsErased());

    VzDbShape* empty = ShapeOf({});
    EXPECT_FALSE(empty->Explode(count, first));
    // The count of 3 from the first explode is overwritten even though this one fails.
    EXPECT_EQ(count, 0);
}

// ---- undo and redo ----

TEST_F(ShapeTest, UndoAndRedoOfTransformsRestoreExactly) {
    struct Case {
        const char* name;
        std::function<void(VzDbShape&)> edit;
    };
    const Case cases[] = {
        {"move", [](VzDbShape& s) { s.Move(CGePoint{0.1, -7.3}); }},
        {"rotate", [](VzDbShape& s) { s.Rotate(CGePoint{1.0 / 3.0, 2}, 0.9); }},
        {"scale", [](VzDbShape& s) { s.Scale(CGePoint{-1, 0.5}, 1.7, 0.3); }},
        {"mirror", [](VzDbShape& s) { s.Mirror(0, 0, 1, 3); }},
        {"rotation grip", [](VzDbShape& s) { s.MoveGrip(1, CGePoint{-4, 9}); }},
        {"base grip", [](VzDbShape& s) { s.MoveGrip(0, CGePoint{-4, 9}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new shape for each case: a line, a polyline and a line back to the origin, closing
        // into one path.
        VzDbShape* s = ShapeOf({Line({0, 0}, {5, 0}), Pline({{5, 0}, {5, 5}, {0, 5}}, false),
                                Line({0.0, 5.0}, {0.0, 0.0})});
        const std::vector<double> before = Snapshot(*s);
        const CGeLine boxBefore = s->extents;
        drawing->undo.BeginGroup();
        c.edit(*s);
        drawing->undo.EndGroup();
        // Brings the box up to date with the edited geometry, so the box found after undo must
        // have been restored by the undo itself.
        s->Update();
        const std::vector<double> after = Snapshot(*s);
        // Without a real change the undo and redo comparisons would prove nothing.
        ASSERT_NE(after, before);
        ASSERT_TRUE(drawing->undo.Undo(ms));
        EXPECT_EQ(Snapshot(*s), before);
        EXPECT_EQ(s->extents.x1, boxBefore.x1);
        EXPECT_EQ(s->extents.y2, boxBefore.y2);
        // Undo must leave no update pending: the box already fits the restored geometry.
        EXPECT_FALSE(s->IsChanged());
        ASSERT_TRUE(drawing->undo.Redo(ms));
        EXPECT_EQ(Snapshot(*s), after);
        ms->DestroyEntity(s);
    }
}

TEST_F(ShapeTest, FreedMembersLeaveNoUndoRecords) {
    // The members' transforms are recorded by pointer; storing new members and deleting the shape free
    // them, and the undo list must then not name them any more.
    VzDbShape* s = ShapeOf({Line({0, 0}, {5, 0}), Line({5, 0}, {5, 5})});
    drawing->undo.BeginGroup();
    s->Move(CGePoint{1, 1});
    drawing->undo.EndGroup();
    const auto namesFreed = [&](const std::vector<const VzDbEntity*>& freed) {
        // Compares addresses and never looks inside a freed entity. The kind of each record is
        // tested before the cast because other records in the list have no entity.
        for (const CQyObject* r = drawing->undo.Records().GetFirst(); r; r = r->GetNextItem())
            if (IsUndoEntityRecord(r))
                for (const VzDbEntity* f : freed)
                    if (static_cast<const CUndoEntityRecord*>(r)->entity == f)
                        return true;
        return false;
    };
    // The addresses have to be collected now, while the members still exist.
    std::vector<const VzDbEntity*> oldMembers;
    for (const VzDbEntity* m = s->FirstMember(); m; m = VzDbShape::NextMember(m))
        oldMembers.push_back(m);
    // Shows that the move did record the members by pointer; otherwise the opposite check after
    // storing would pass without meaning.
    ASSERT_TRUE(namesFreed(oldMembers));

    // Edit the members in a block and store them back: the old members are freed.
    VzDbBlock* edit = drawing->Blocks().FindOrAdd(u"ShapeEdit", nullptr);
    ASSERT_NE(edit, nullptr);
    // The block receives two entities to work on and remembers the shape it is editing. The shape
    // keeps its old members until they are stored back.
    ASSERT_TRUE(edit->LoadShapeMembers(s));
    EXPECT_EQ(edit->GetEditShape(), s);
    EXPECT_EQ(edit->EntityCount(), 2u);
    ASSERT_TRUE(edit->StoreShapeMembers());
    EXPECT_FALSE(namesFreed(oldMembers));
    // Undo still runs (the shape's own records remain) and touches nothing freed.
    EXPECT_TRUE(drawing->undo.Undo(ms));

    drawing->undo.BeginGroup();
    s->Rotate(CGePoint{0, 0}, 1.0);
    drawing->undo.EndGroup();
    // Destroys the shape while the list still holds a group that turned it.
    ms->DestroyEntity(s);
    EXPECT_EQ(edit->GetEditShape(), nullptr);  // the editing block forgets the freed shape
    EXPECT_FALSE(edit->StoreShapeMembers());
    // The results are not checked: what counts is that neither call reaches the destroyed shape or
    // its members.
    drawing->undo.Undo(ms);
    drawing->undo.Redo(ms);
}

// ---- member editing ----

TEST_F(ShapeTest, StoringABlockKeepsOnlyCurves) {
    VzDbShape* s = ShapeOf({Line({0, 0}, {1, 0})});
    VzDbBlock* edit = drawing->Blocks().FindOrAdd(u"ShapeEdit", nullptr);
    ASSERT_TRUE(edit->LoadShapeMembers(s));
    edit->SetBasePoint(CGePoint{7, 8});
    edit->AddLine(CGePoint{1, 0}, CGePoint{1, 3});  // chains on to the first member
    // Not a curve, so it is left behind when the block is stored.
    edit->NewXref();
    VzDbPolyline* pl = AddPolylineToBlock(edit, 0, false, nullptr);
    pl->AddVertex(CGePoint{0, 3});
    pl->AddVertex(CGePoint{1, 0});
    pl->SetErased(true);  // erased curves stay members, erased
    // Kept for comparison: storing takes the base point from the block but leaves the direction
    // point where it was.
    const CGePoint dir = s->DirectionPoint();
    ASSERT_TRUE(edit->StoreShapeMembers());
    // The loaded line, the added line and the erased polyline.
    EXPECT_EQ(s->MemberCount(), 3u);
    EXPECT_TRUE(static_cast<const VzDbEntity*>(s->Members().GetLast())->IsErased());
    EXPECT_EQ(s->BasePoint().x, 7.0);
    EXPECT_EQ(s->DirectionPoint().x, dir.x);
    // The two live lines meet at (1,0) and form a single path.
    EXPECT_EQ(s->PathCount(), 1);  // the erased polyline is not drawn

    // A shape without members loads nothing and leaves the block's shape as it was.
    VzDbShape* empty = ShapeOf({});
    EXPECT_FALSE(edit->LoadShapeMembers(empty));
    EXPECT_EQ(edit->GetEditShape(), s);
}

TEST_F(ShapeTest, CopyCarriesMembersAndHandle) {
    VzDbShape* s = ShapeOf({Line({0, 0}, {5, 0}), Line({5, 0}, {5, 5})});
    s->FirstMember()->SetXDataText(u"kept");
    VzDbEntity* c = s->Clone(ms, nullptr);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->type, kEntTypeShape);
    auto* copy = static_cast<VzDbShape*>(c);
    EXPECT_EQ(copy->MemberCount(), 2u);
    // Different addresses show that the members were duplicated; the snapshots below show that the
    // duplicates carry the same geometry and handle.
    EXPECT_NE(copy->FirstMember(), s->FirstMember());
    EXPECT_TRUE(copy->FirstMember()->HasXDataText());
    EXPECT_EQ(Snapshot(*copy), Snapshot(*s));
    // Destroying the source before the copy is updated would expose a member still shared by the
    // two.
    ms->DestroyEntity(s);  // the copy's members are its own
    copy->Update();
    EXPECT_EQ(copy->PathCount(), 1);
}

}  // namespace
