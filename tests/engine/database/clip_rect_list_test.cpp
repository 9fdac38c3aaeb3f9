// The clip rectangles of the model space as a numbered list, their creator, the reader's numbering and the
// drawing's active clip rectangle.

#include <gtest/gtest.h>

#include <vector>

#include "db_entity_fixture.h"
#include "entities/block_ops/clip_rect_list.h"
#include "database/layer.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/polyline.h"
#include "foundation/vz_stream.h"

namespace {

// The helpers work on `ms`, the model space of the drawing that DbEntityTest resets before each
// test, so a test that reads a second drawing has to walk it by itself.
class ClipRectListTest : public DbEntityTest {
protected:
    // NewClipRect gives the rectangle a number of its own first and SetNumber then replaces it.
    // The erased flag is set last and directly, so the rectangle stays in the block's list and
    // only counts as erased there.
    VzDbClipRect* Numbered(int32_t n, bool erased = false) {
        VzDbClipRect* r = ms->NewClipRect();
        r->SetNumber(n);
        if (erased)
            r->flags |= kEntErased;
        return r;
    }
    // The numbers come out in list order, which is the order of creation and not sorted by number.
    std::vector<int32_t> Walk() const {
        std::vector<int32_t> numbers;
        for (VzDbClipRect* r = ms->FirstClipRect(); r; r = NextClipRect(r))
            numbers.push_back(r->GetNumber());
        return numbers;
    }
};

TEST_F(ClipRectListTest, WalkFindAndHighestNumber) {
    EXPECT_EQ(ms->FirstClipRect(), nullptr);
    EXPECT_EQ(ms->MaxClipRectNumber(), 0);
    // The erased 9 is made first on purpose: a search that forgot the flag would meet it before
    // the live 9 added below.
    Numbered(9, true);
    EXPECT_EQ(ms->FirstClipRect(), nullptr);  // only erased ones
    EXPECT_EQ(ms->MaxClipRectNumber(), 0);

    Numbered(4);
    VzDbLine* line = AddLine(0, 0, 1, 1);
    VzDbClipRect* nine = Numbered(9);
    Numbered(2);
    Numbered(-5);
    // The walk steps over both the erased 9 and the line that stands between 4 and 9.
    EXPECT_EQ(Walk(), (std::vector<int32_t>{4, 9, 2, -5}));
    EXPECT_EQ(ms->MaxClipRectNumber(), 9);
    EXPECT_EQ(ms->FindClipRect(9), nine);  // the live one, not the erased one before it
    EXPECT_EQ(ms->FindClipRect(3), nullptr);
    EXPECT_EQ(NextClipRect(line), nullptr);
    EXPECT_EQ(NextClipRect(nullptr), nullptr);
}

TEST_F(ClipRectListTest, CreatorNumbersAndSetsDefaults) {
    drawing->units.clipRectColor = 0x7F00FF00;
    Numbered(2);
    Numbered(5);
    Numbered(9, true);
    VzDbClipRect* r = ms->NewClipRect();
    ASSERT_NE(r, nullptr);
    // The highest live number is 5, so the new one gets 5 + 1 = 6. Counting the erased 9 would
    // give 10.
    EXPECT_EQ(r->GetNumber(), 6);
    // The top byte of the unit colour is dropped: 0x7F00FF00 becomes 0x0000FF00.
    EXPECT_EQ(r->color, 0x0000FF00u);
    EXPECT_EQ(r->lineWeight, 0);
    ASSERT_NE(r->GetLayer(), nullptr);
    EXPECT_NE(r->GetLayer()->flags & kVzRecFlagDefault, 0u);
    EXPECT_EQ(NextClipRectNumber(0), 1);
    // The largest int32 value has no successor, so it is returned unchanged instead of
    // overflowing.
    EXPECT_EQ(NextClipRectNumber(2147483647), 2147483647);

    // Only the model space makes them.
    VzDbBlock* def = drawing->Blocks().FindOrAdd(u"Detail", nullptr);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->NewClipRect(), nullptr);
}

TEST_F(ClipRectListTest, RemovingAndDeletingAll) {
    VzDbLine* line = AddLine(0, 0, 1, 1);
    EXPECT_FALSE(ms->RemoveClipRect(line));
    EXPECT_TRUE(ms->IsMember(line));
    EXPECT_FALSE(ms->RemoveClipRect(nullptr));
    EXPECT_EQ(ms->DeleteAllClipRects(), 0u);  // none: nothing changes
    EXPECT_EQ(ms->EntityCount(), 1u);

    VzDbClipRect* a = Numbered(1);
    VzDbClipRect* b = Numbered(2);
    Numbered(3, true);
    Numbered(4);
    drawing->SetCurrentClipRect(b);
    EXPECT_EQ(ms->ClipRectCount(), 4u);  // the block counts them, erased ones included
    EXPECT_TRUE(ms->RemoveClipRect(a));
    EXPECT_EQ(Walk(), (std::vector<int32_t>{2, 4}));
    // With `a` removed, the live ones are 2 and 4. The erased 3 is neither deleted nor counted in
    // the result, and deleting `b` also clears it as the drawing's current one.
    EXPECT_EQ(ms->DeleteAllClipRects(), 2u);
    EXPECT_EQ(ms->EntityCount(), 2u);  // the line and the erased clip rectangle stay
    EXPECT_EQ(ms->ClipRectCount(), 1u);
    EXPECT_EQ(drawing->CurrentClipRect(), nullptr);

    // Entities exchanged between blocks take their count along.
    VzDbBlock* other = drawing->Blocks().FindOrAdd(u"Other", nullptr);
    ASSERT_NE(other, nullptr);
    // `other` is still empty, so the exchange leaves `ms` with a count of 0 and hands over the
    // line and the erased rectangle, the two entities destroyed below.
    other->ExchangeEntities(*ms);
    EXPECT_EQ(other->ClipRectCount(), 1u);
    EXPECT_EQ(ms->ClipRectCount(), 0u);
    EXPECT_EQ(other->DestroyAllEntities(), 2u);
    EXPECT_EQ(other->ClipRectCount(), 0u);
}

TEST_F(ClipRectListTest, ActiveClipRectForgottenWhenDeleted) {
    VzDbClipRect* r = Numbered(1);
    drawing->SetCurrentClipRect(r);
    // Destroying a rectangle that is not the current one must leave the current one set.
    ms->DestroyEntity(Numbered(2));
    EXPECT_EQ(drawing->CurrentClipRect(), r);
    ms->DestroyEntity(r);
    EXPECT_EQ(drawing->CurrentClipRect(), nullptr);
    drawing->SetCurrentClipRect(Numbered(3));
    drawing->Clear(true);
    EXPECT_EQ(drawing->CurrentClipRect(), nullptr);
}

TEST_F(ClipRectListTest, ReaderNumbersBeforeTheRecordAndKeepsWhatItHolds) {
    // Two clip rectangles and a line in the model space, written and read back into a new drawing.
    Numbered(7)->SetRect(CGePoint{1, 2}, 3, 4, 0.5);
    AddLine(0, 0, 5, 5);
    Numbered(3)->SetName(u"West");
    std::vector<uint8_t> buffer(1 << 20);
    VzStream w;
    ASSERT_TRUE(StreamOpenMemory(w, buffer.data(), buffer.size()));
    ASSERT_TRUE(ms->Save(w));
    const size_t size = w.count;

    VzDrawing other;
    other.ResetToDefaults();
    other.units.clipRectColor = 0x00ABCDEF;
    VzDbBlock* target = other.ModelSpace();
    VzStream r;
    ASSERT_TRUE(StreamOpenMemory(r, buffer.data(), size));
    ASSERT_TRUE(target->Load(r));
    std::vector<int32_t> numbers;
    for (VzDbClipRect* c = target->FirstClipRect(); c; c = NextClipRect(c))
        numbers.push_back(c->GetNumber());
    // The 3 comes from the record. Numbering alone would have given the second one 7 + 1 = 8.
    EXPECT_EQ(numbers, (std::vector<int32_t>{7, 3}));
    EXPECT_EQ(target->FindClipRect(3)->GetName(), u"West");
    EXPECT_EQ(target->FindClipRect(7)->GetWidth(), 3.0);
    EXPECT_GT(target->FindClipRect(7)->extentsSize, 0.0);

    // A record cut inside the second clip rectangle: the reader had numbered it one above the first.
    VzDrawing cut;
    cut.ResetToDefaults();
    VzStream c;
    // The load fails, but what was read up to the cut stays in the block, so the half-read second
    // rectangle can be inspected with its provisional values.
    ASSERT_TRUE(StreamOpenMemory(c, buffer.data(), size - 60));
    EXPECT_FALSE(cut.ModelSpace()->Load(c));
    VzDbClipRect* second = NextClipRect(cut.ModelSpace()->FirstClipRect());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNumber(), 8);
    EXPECT_EQ(second->lineWeight, 0);
}

TEST_F(ClipRectListTest, CutsTheBlockToPolylinesOfAnotherDrawing) {
    AddLine(-10, 0, 10, 0)->Update();
    AddLine(100, 100, 110, 100)->Update();  // outside
    VzDbClipRect* r = Numbered(1);
    // The rectangle is centred on the origin and 4 wide, so it spans x from -2 to 2 and cuts the
    // line from -10 to 10 down to that range.
    r->SetRect(CGePoint{0, 0}, 4, 2, 0);
    VzDbLine* outside = AddLine(200, 200, 201, 201);
    VzDrawing target;
    target.ResetToDefaults();
    EXPECT_FALSE(ms->ClipRectToPolylines(outside, &target));
    EXPECT_FALSE(ms->ClipRectToPolylines(r, nullptr));
    ASSERT_TRUE(ms->ClipRectToPolylines(r, &target));
    VzDbBlock* out = target.ModelSpace();
    ASSERT_EQ(out->EntityCount(), 1u);
    auto* pl = static_cast<VzDbPolyline*>(out->FirstEntity());
    ASSERT_EQ(pl->type, kEntTypePolyline);
    CGeLine box = pl->extents;
    EXPECT_NEAR(box.x1, -2.0, 1e-9);
    EXPECT_NEAR(box.x2, 2.0, 1e-9);
}

}  // namespace
