// The block reference: its defaults and setter ranges, the extents of an array, transforms, binding to its
// block (loops refused), the attribute rebuild and the file record.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <numbers>
#include <vector>

#include "../../database/edit_undo_check.h"
#include "block_ref_fixture.h"
#include "../../database/event_log.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "entities/blockref/block_ref.h"
#include "entities/text/attdef.h"
#include "foundation/geometry/draw_buffer.h"

namespace undo_test {
namespace {

// Saved to memory and read into a new drawing; null when either step fails.
std::unique_ptr<VzDrawing> ThroughMemory(const VzDrawing& d) {
    // Called without a buffer, SaveToMemory only reports how many bytes it needs. The second call
    // then writes into a buffer of just that size, so the drawing must not change between the two.
    const int64_t size = d.SaveToMemory(nullptr, 0);
    if (size <= 0)
        return nullptr;
    std::vector<uint8_t> image(static_cast<size_t>(size));
    if (d.SaveToMemory(image.data(), image.size()) <= 0)
        return nullptr;
    // The caller owns the new drawing. Entity and block pointers taken from it belong to it, so
    // the returned pointer has to be kept for as long as they are used.
    auto loaded = std::make_unique<VzDrawing>();
    if (!loaded->LoadFromMemory(image.data(), image.size()))
        return nullptr;
    return loaded;
}

TEST_F(BlockRefTest, NewReferenceHasItsDefaults) {
    // The reference is given its owner but is not added to it, and no setter runs, so the values
    // below come from construction alone.
    VzDbBlockRef r(model);
    EXPECT_EQ(r.type, kEntTypeBlockRef);
    EXPECT_EQ(r.Block(), nullptr);
    EXPECT_EQ(r.ScaleX(), 1.0);
    EXPECT_EQ(r.ScaleY(), 1.0);
    EXPECT_EQ(r.Angle(), 0.0);
    EXPECT_EQ(r.Rows(), 1);
    EXPECT_EQ(r.Columns(), 1);
    EXPECT_EQ(r.RowSpacing(), 1.0);
    EXPECT_EQ(r.ColumnSpacing(), 1.0);
    EXPECT_EQ(r.AttribCount(), 0u);
}

TEST_F(BlockRefTest, SettersKeepTheirRanges) {
    VzDbBlockRef r(model);
    struct ScaleCase { double value; bool accepted; };
    // The smallest accepted size lies between 1e-7 and 2e-7, and 1e9 is already too large. The
    // sign is free, so -2 passes where -1e9 fails on size. NAN has to be refused as well.
    for (const ScaleCase c : std::vector<ScaleCase>{{0, false}, {1e-7, false}, {1e9, false}, {-1e9, false},
                                                    {NAN, false}, {-2, true}, {2e-7, true}}) {
        EXPECT_EQ(r.SetScaleX(c.value), c.accepted) << c.value;
        if (c.accepted)
            EXPECT_EQ(r.ScaleX(), c.value);
    }
    struct CountCase { int32_t n; bool accepted; };
    // The order matters: 1000 is taken the first time and refused the second, because the count
    // setters return false when nothing changes. SetScaleX differs here and returns true for a
    // value it already has.
    for (const CountCase c : std::vector<CountCase>{{0, false}, {1001, false}, {-1, false}, {1000, true}, {1000, false}}) {
        EXPECT_EQ(r.SetArrayRows(c.n), c.accepted) << c.n;
        EXPECT_EQ(r.SetArrayColumns(c.n), c.accepted) << c.n;
    }
    // Only a zero spacing is refused here; a negative one is kept with its sign.
    EXPECT_FALSE(r.SetArrayColumnSpacing(0));
    EXPECT_TRUE(r.SetArrayColumnSpacing(-5));
    EXPECT_EQ(r.ColumnSpacing(), -5.0);
    // Angles are brought into one positive turn: -pi/2 + 2 pi = 1.5 pi.
    r.SetAngle(-std::numbers::pi / 2);
    EXPECT_NEAR(r.Angle(), 1.5 * std::numbers::pi, 1e-12);
}

TEST_F(BlockRefTest, SettersReportOnlyWhatChanged) {
    VzDbBlock* square = UnitSquareBlock(u"SQ");
    VzDbBlockRef* r = Ref(model, square);
    EventLog log;
    // Listening starts after the reference is placed and bound, so the log holds only what the
    // setters below report. Each TakePropIds also empties the log, which is why the next check
    // sees new ids only.
    log.Listen({VZ_EVENT_ENTPROP});
    EXPECT_TRUE(r->SetScaleX(3.0));
    EXPECT_EQ(log.TakePropIds(), std::vector<int32_t>{kPropBlkRefScaleX});
    EXPECT_TRUE(r->SetScaleX(3.0));  // taken, but no change to report
    EXPECT_TRUE(log.TakePropIds().empty());
    // The reference already stands at x = 0, so only y is reported: ids are sent per coordinate
    // that changed, not per call.
    EXPECT_TRUE(r->SetPos(CGePoint{0, 5}));
    EXPECT_EQ(log.TakePropIds(), std::vector<int32_t>{kPropBlkRefY});
    // Setting the same point returns false. With the third argument true the call returns true,
    // but there is still nothing to report.
    EXPECT_FALSE(r->SetPos(CGePoint{0, 5}));
    EXPECT_TRUE(r->SetPos(CGePoint{0, 5}, true));
    EXPECT_TRUE(log.TakePropIds().empty());
    // The point (0, 5) lies off the centre, so a turn by 1 radian moves it to about (-4.21, 2.70)
    // and both coordinates are reported. The array angle turns along with the reference's own.
    r->Rotate(CGePoint{0, 0}, 1.0);
    EXPECT_EQ(log.TakePropIds(),
              (std::vector<int32_t>{kPropBlkRefX, kPropBlkRefY, kPropBlkRefAngle, kPropBlkRefArrayAngle}));
    EXPECT_TRUE(r->SetArrayRows(2));
    EXPECT_EQ(log.TakePropIds(), std::vector<int32_t>{kPropBlkRefRows});
}

// Every edit is heard under its ids and undone whole: a rotation turns the array too, and undo turns it back.
TEST_F(BlockRefTest, EditsAreHeardAndUndone) {
    VzDbBlock* square = UnitSquareBlock(u"SQ");
    VzDbBlock* other = UnitSquareBlock(u"OTHER");
    VzDbBlockRef* r = Ref(model, square, 1, 2);
    EventLog log;
    log.Listen({VZ_EVENT_ENTPROP});
    // The state compared around each edit. A property left out of this list could change, or fail
    // to come back, without being noticed, so a new editable property belongs here too. GetGeom
    // takes the buffer size in bytes.
    const auto state = [&] {
        double g[10];
        r->GetGeom(g, sizeof g);
        return std::vector<double>{g[0], g[1], g[2], g[3], g[4], g[5], double(r->Rows()), double(r->Columns()),
                                   r->RowSpacing(), r->ColumnSpacing(), double(r->BlockId())};
    };
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::vector<int32_t> heard;
    };
    // The lists follow from the start at (1, 2). The move has no y part, so only x is heard.
    // Scaling about the origin gives (2, 6). Mirroring in the y axis gives (-1, 2): y stays, scale
    // y changes sign and the angle goes from 0 to pi, while the array angle is not touched. A
    // refused value must send nothing.
    const std::vector<Case> cases = {
        {"move", [&] { r->Move(CGePoint{3, 0}); }, {kPropBlkRefX}},
        {"scale", [&] { r->Scale(CGePoint{0, 0}, 2, 3); }, {kPropBlkRefX, kPropBlkRefY, kPropBlkRefScaleX, kPropBlkRefScaleY}},
        {"rotate", [&] { r->Rotate(CGePoint{0, 0}, 0.5); },
         {kPropBlkRefX, kPropBlkRefY, kPropBlkRefAngle, kPropBlkRefArrayAngle}},
        {"mirror", [&] { r->Mirror(0, 0, 0, 1); }, {kPropBlkRefX, kPropBlkRefScaleY, kPropBlkRefAngle}},
        {"columns", [&] { r->SetArrayColumns(7); }, {kPropBlkRefColumns}},
        {"row spacing", [&] { r->SetArrayRowSpacing(-4); }, {kPropBlkRefRowSpacing}},
        {"block", [&] { r->SetBlock(other); }, {kPropBlkRefBlock}},
        {"refused scale", [&] { r->SetScaleY(0); }, {}},
    };
    for (const Case& c : cases)
        ExpectEditHeardAndUndone(drawing, model, log, state, c.edit, c.heard, c.name);
}

TEST_F(BlockRefTest, ArrayExtentsCoverEveryCell) {
    VzDbBlock* square = UnitSquareBlock(u"SQ");
    VzDbBlockRef* r = Ref(model, square, 4, 7);
    ASSERT_TRUE(r->SetArrayRows(3));
    ASSERT_TRUE(r->SetArrayColumns(2));
    ASSERT_TRUE(r->SetArrayColumnSpacing(10));
    ASSERT_TRUE(r->SetArrayRowSpacing(5));
    // The unit square at (4, 7) is repeated in 2 columns 10 apart and 3 rows 5 apart. The last
    // cell starts at (14, 17), so the extents end at (15, 18).
    r->Update();
    EXPECT_FALSE(r->IsChanged());
    EXPECT_DOUBLE_EQ(r->extents.x1, 4);
    EXPECT_DOUBLE_EQ(r->extents.y1, 7);
    EXPECT_DOUBLE_EQ(r->extents.x2, 15);
    EXPECT_DOUBLE_EQ(r->extents.y2, 18);
    // SingleBox leaves the array out: the first cell alone ends at 4 + 1 = 5.
    EXPECT_DOUBLE_EQ(r->SingleBox().x2, 5);
}

TEST_F(BlockRefTest, PlacementMapsTheBlockThroughBaseScaleAndRotation) {
    VzDbBlock* square = UnitSquareBlock(u"SQ");
    // The base point must be taken off before scaling. If it came after, x would run over [-1, 1]
    // instead of [-2, 0], and the result would span y from 19 to 21 instead of 18 to 20.
    square->SetBasePoint(CGePoint{1, 0});
    VzDbBlockRef* r = Ref(model, square, 10, 20);
    ASSERT_TRUE(r->SetScale(2, 3));
    r->SetAngle(std::numbers::pi / 2);
    r->Update();
    // (0..1, 0..1) - (1, 0) scaled by (2, 3): x in [-2, 0], y in [0, 3]; turned a quarter: x in [-3, 0],
    // y in [-2, 0]; moved to (10, 20).
    EXPECT_NEAR(r->extents.x1, 7, 1e-12);
    EXPECT_NEAR(r->extents.x2, 10, 1e-12);
    EXPECT_NEAR(r->extents.y1, 18, 1e-12);
    EXPECT_NEAR(r->extents.y2, 20, 1e-12);
}

TEST_F(BlockRefTest, WaitsForItsBlockBeforeComputing) {
    VzDbBlock* square = UnitSquareBlock(u"SQ");
    VzDbBlockRef* r = Ref(model, square);
    // Set by hand to stand for a block not yet recomputed. Update must then leave the reference
    // marked as changed, so that a later pass takes it up again instead of keeping extents made
    // from old data.
    square->upToDate = false;
    r->Update();
    EXPECT_TRUE(r->IsChanged());
    VzDbBlockRef unbound(model);
    // The flag is raised by hand so that the check shows Update leaving it alone when there is no
    // block to compute from.
    unbound.flags |= kEntChanged;
    unbound.Update();
    EXPECT_TRUE(unbound.IsChanged());
}

TEST_F(BlockRefTest, TransformsFollowTheirRules) {
    VzDbBlock* square = UnitSquareBlock(u"SQ");
    VzDbBlockRef* r = Ref(model, square, 2, 3);
    // Mirroring in the x axis takes (2, 3) to (2, -3). The reflection is held as a negative scale
    // y, and the angle, 0 before, stays 0.
    r->Mirror(0, 0, 1, 0);
    EXPECT_NEAR(r->Angle(), 0.0, 1e-12);
    EXPECT_EQ(r->ScaleY(), -1.0);
    EXPECT_EQ(r->Position().y, -3.0);
    // A quarter turn takes (x, y) to (-y, x), here (2, -3) to (3, 2).
    r->Rotate(CGePoint{0, 0}, std::numbers::pi / 2);
    EXPECT_NEAR(r->Angle(), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(r->ArrayAngle(), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(r->Position().x, 3.0, 1e-12);
    EXPECT_NEAR(r->Position().y, 2.0, 1e-12);
    // The position is scaled about (1, 1): 1 + 2 * 2 = 5 and 1 + 1 * 0.5 = 1.5. The factors
    // multiply the reference's own scale x and y directly, and are not swapped although it stands
    // at a quarter turn.
    r->Scale(CGePoint{1, 1}, 2, 0.5);
    EXPECT_EQ(r->ScaleX(), 2.0);
    EXPECT_EQ(r->ScaleY(), -0.5);
    EXPECT_NEAR(r->Position().x, 5.0, 1e-12);
    EXPECT_NEAR(r->Position().y, 1.5, 1e-12);
}

TEST_F(BlockRefTest, ABlockThatLeadsBackIsRefused) {
    VzDbBlock* a = UnitSquareBlock(u"A");
    VzDbBlock* b = UnitSquareBlock(u"B");
    Ref(b, a);
    // Created without a block, so that after all the refusals Block() must still be null: a
    // refused SetBlock leaves the binding as it was.
    auto* back = VzDbBlockRef::Create(a);
    a->AddEntity(back);
    // B already references A, so this would close the loop A, B, A. The next call is the shortest
    // loop, a block inside itself.
    EXPECT_FALSE(back->SetBlock(b));
    EXPECT_FALSE(back->SetBlock(a));
    // Model space holds no reference here, so no loop would arise; it is refused as a target in
    // its own right.
    EXPECT_FALSE(back->SetBlock(model));
    EXPECT_FALSE(back->SetBlock(nullptr));
    EXPECT_EQ(back->Block(), nullptr);
}

TEST_F(BlockRefTest, RebuildKeepsValuesOfDefinedTagsAndDropsTheRest) {
    VzDbBlock* b = UnitSquareBlock(u"ATT");
    ASSERT_TRUE(b->AddAttdef(0, u"a", u"P", u"defA", CGePoint{0, 0}, 0, 1.0, 1.0, 0.0, 0.0));
    ASSERT_TRUE(b->AddAttdef(0, u"B", u"P", u"defB", CGePoint{0, 2}, 0, 1.0, 1.0, 0.0, 0.0));
    auto* r = VzDbBlockRef::Create(model);
    model->AddEntity(r);
    // SetBlockId only stores the id. The attributes can therefore be added before the block is
    // known, and ResolveBlock then binds the block and matches them against its definitions.
    r->SetBlockId(b->GetId());
    r->AddAttrib(u"a", u"mine");
    r->AddAttrib(u"c", u"gone");
    ASSERT_TRUE(r->ResolveBlock());
    // Of the two added by hand, A keeps its value and C goes, as no definition has that tag; B
    // comes in with its default. That makes two again.
    ASSERT_EQ(r->AttribCount(), 2u);
    EXPECT_EQ(r->FindAttrib(u"A")->value, u"mine");
    EXPECT_EQ(r->FindAttrib(u"b")->value, u"defB");
    EXPECT_EQ(r->FindAttrib(u"C"), nullptr);
    // With true the attributes are cleared first, so even a value the user set gives way to the
    // definition's default.
    r->UpdateAttribs(true);
    EXPECT_EQ(r->FindAttrib(u"A")->value, u"defA");
    EXPECT_EQ(NormalizeAttribTag(u"two words"), u"TWO_WORDS");
}

// A definition deleted outright leaves its attributes named until the next rebuild: until then they have no
// grip, no lock and no visibility of their own, and nothing of the freed definition is read.
TEST_F(BlockRefTest, AttributesOfADefinitionDeletedBeforeTheRebuildAreUnbound) {
    VzDbBlock* b = UnitSquareBlock(u"ATT");
    VzDbAttdef* room = b->AddAttdef(0, u"ROOM", u"P", u"R0", CGePoint{0, 0}, 0, 1.0, 1.0, 0.0, 0.0);
    ASSERT_NE(room, nullptr);
    ASSERT_NE(b->AddAttdef(0, u"AREA", u"P", u"A0", CGePoint{0, 2}, 0, 1.0, 1.0, 0.0, 0.0), nullptr);
    VzDbBlockRef* r = Ref(model, b);
    // Grips are asked for by rising index until one is refused. The limit of 64 ends the loop even
    // if GetGrip never refuses.
    auto grips = [&] {
        int count = 0;
        VzGrip g;
        while (count < 64 && r->GetGrip(count, g))
            ++count;
        return count;
    };
    // Counted beforehand, so the test need not know how many grips the reference has besides those
    // of its attributes.
    const int bound = grips();
    // From here on the pointer room must not be used, since the definition is gone; the attribute
    // is looked up by its tag instead.
    ASSERT_TRUE(b->RemoveEntity(room));
    const VzAttrib* orphan = r->FindAttrib(u"ROOM");
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->definition.Get(), nullptr);
    VzGrip g;
    EXPECT_FALSE(orphan->GetGrip(g));
    EXPECT_FALSE(orphan->IsPositionLocked());
    // Just the grip of ROOM is missing; AREA still has its definition and keeps its own.
    EXPECT_EQ(grips(), bound - 1);
    r->UpdateAttribs(false);
    EXPECT_EQ(r->FindAttrib(u"ROOM"), nullptr);
    EXPECT_NE(r->FindAttrib(u"AREA")->definition.Get(), nullptr);
}

// The block's finder by tag reaches the references' attribute values: by value, by block, any case.
TEST_F(BlockRefTest, FinderByTagComparesAttributeValues) {
    VzDbBlock* b = UnitSquareBlock(u"ATT");
    ASSERT_TRUE(b->AddAttdef(0, u"ROOM", u"P", u"R0", CGePoint{0, 0}, 0, 1.0, 1.0, 0.0, 0.0));
    VzDbBlock* plain = UnitSquareBlock(u"PLAIN");
    // Placed first and without attributes, so the finder has to pass over it to reach the others.
    Ref(model, plain);
    VzDbBlockRef* first = Ref(model, b);
    VzDbBlockRef* second = Ref(model, b, 5, 0);
    second->FindAttrib(u"ROOM")->SetValue(u"R7");
    // A null block means references to any block. The first one still holds the default R0, so the
    // value decides for the second.
    EXPECT_EQ(model->FindBlockRefByTag(nullptr, u"room", u"R7", false), second);
    // A null value matches any value, so the first reference to the block that has the tag is
    // returned.
    EXPECT_EQ(model->FindBlockRefByTag(b, u"ROOM", nullptr, false), first);
    EXPECT_EQ(model->FindBlockRefByTag(plain, u"ROOM", nullptr, false), nullptr);
    EXPECT_EQ(model->FindBlockRefByTag(nullptr, u"ROOM", u"R9", false), nullptr);
}

TEST_F(BlockRefTest, RecordRoundTripsThroughTheDrawingFile) {
    VzDbBlock* b = UnitSquareBlock(u"ATT");
    ASSERT_TRUE(b->AddAttdef(0, u"A", u"P", u"defA", CGePoint{0, 0}, 0, 1.0, 1.0, 0.0, 0.0));
    VzDbBlockRef* r = Ref(model, b, 1.5, -2.25);
    ASSERT_TRUE(r->SetScale(2, -3));
    r->SetAngle(0.75);
    ASSERT_TRUE(r->SetArrayRows(4));
    ASSERT_TRUE(r->SetArrayRowSpacing(-2.5));
    ASSERT_TRUE(r->SetArrayAngle(0.25));
    // The value differs from the default defA, so a reader that merely rebuilt the attributes from
    // the definitions would be noticed.
    r->FindAttrib(u"A")->SetValue(u"value of mine");
    auto loaded = ThroughMemory(drawing);
    ASSERT_NE(loaded, nullptr);
    // The reference is the only entity placed in model space, so it comes first. Its type is
    // checked before the static_cast, which checks nothing itself.
    VzDbEntity* e = loaded->ModelSpace()->FirstEntity();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->type, kEntTypeBlockRef);
    auto* back = static_cast<VzDbBlockRef*>(e);
    ASSERT_NE(back->Block(), nullptr);
    EXPECT_EQ(back->Block()->GetName(), u"ATT");
    EXPECT_EQ(back->Position().x, 1.5);
    EXPECT_EQ(back->ScaleY(), -3.0);
    EXPECT_EQ(back->Angle(), 0.75);
    EXPECT_EQ(back->Rows(), 4);
    EXPECT_EQ(back->RowSpacing(), -2.5);
    EXPECT_EQ(back->ArrayAngle(), 0.25);
    ASSERT_EQ(back->AttribCount(), 1u);
    EXPECT_EQ(back->FindAttrib(u"a")->value, u"value of mine");
    // The binding to the definition must be made anew on reading, within the loaded drawing; a
    // value alone would not be enough.
    EXPECT_NE(back->FindAttrib(u"a")->definition.Get(), nullptr);
}

TEST_F(BlockRefTest, ReferenceToAMissingBlockIsErasedOnLoad) {
    auto* r = VzDbBlockRef::Create(model);
    model->AddEntity(r);
    // No block has this id, and SetBlockId takes it without looking.
    r->SetBlockId(987654);
    auto loaded = ThroughMemory(drawing);
    ASSERT_NE(loaded, nullptr);
    // The reading succeeds and the entity stays in the list, only marked as erased. FirstEntity
    // returns erased entities too, so code that walks a block has to test IsErased itself.
    VzDbEntity* e = loaded->ModelSpace()->FirstEntity();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsErased());
}

// 5,000 blocks nested so that each references a block later in the table (the order that needs the most
// passes when blocks are simply recomputed in table order): the whole drawing is recomputed, saved and
// read back with the right extents at the top, each level moving the square by (1, 0).
TEST_F(BlockRefTest, NestingFiveThousandDeepIsComputedAndReadBack) {
    constexpr int kDepth = 5000;
    std::vector<VzDbBlock*> blocks;
    for (int i = 0; i < kDepth; ++i) {
        const std::string name = "N" + std::to_string(i);
        blocks.push_back(drawing.Blocks().FindOrAdd(std::u16string(name.begin(), name.end()), nullptr));
        ASSERT_NE(blocks.back(), nullptr) << i;
    }
    // Only the innermost block holds geometry; all extents above it come from this one line.
    blocks.back()->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    // Built from the deep end, so each block already has its contents when it is referenced. These
    // 4,999 references each move by (1, 0) and the one in model space by nothing, so the line ends
    // up from x = 4999 to 5000.
    for (int i = kDepth - 2; i >= 0; --i)
        ASSERT_NE(Ref(blocks[i], blocks[i + 1], 1, 0), nullptr);
    Ref(model, blocks[0], 0, 0);
    drawing.UpdateAllBlocks();
    // A failed ASSERT_NE leaves only this lambda, not the test, and needs it to return void.
    const auto check = [&](VzDrawing& d) {
        VzDbEntity* top = d.ModelSpace()->FirstEntity();
        ASSERT_NE(top, nullptr);
        EXPECT_FALSE(top->IsChanged());
        EXPECT_NEAR(top->extents.x1, kDepth - 1, 1e-9);
        EXPECT_NEAR(top->extents.x2, kDepth, 1e-9);
        EXPECT_NEAR(top->extents.y2, 1, 1e-9);
    };
    check(drawing);
    // Drawn and picked through all 5,000 links: the line from (kDepth - 1, 0) to (kDepth, 1).
    auto* top = static_cast<VzDbBlockRef*>(model->FirstEntity());
    VzDrawBuffer buffer;
    buffer.Allocate(0, 0);
    top->Draw(buffer);
    CGeLine drawn;
    // These extents are gathered from what was drawn, not from the stored ones, so they test the
    // drawing path by itself.
    buffer.GetExtents(drawn);
    EXPECT_NEAR(drawn.x1, kDepth - 1, 1e-9);
    EXPECT_NEAR(drawn.y2, 1, 1e-9);
    const double mid = kDepth - 0.5;
    // The line passes through (4999.5, 0.5), the middle of this small box. The second box, about y
    // = 0.9, is still inside the extents but 0.4 above the line, so a hit test that looked at the
    // extents alone would wrongly accept it.
    EXPECT_TRUE(top->HitTest(CGeLine{mid - 0.01, 0.49, mid + 0.01, 0.51}, 1, 1));
    EXPECT_FALSE(top->HitTest(CGeLine{mid - 0.01, 0.89, mid + 0.01, 0.91}, 1, 1));
    auto loaded = ThroughMemory(drawing);
    ASSERT_NE(loaded, nullptr);
    // No update is asked for after loading: the reader itself must leave the whole chain computed.
    check(*loaded);
}

// A file whose references lead round in a loop is read with the loop broken: one reference of it erased.
TEST_F(BlockRefTest, LoopInAFileIsBrokenOnRead) {
    VzDbBlock* a = UnitSquareBlock(u"A");
    VzDbBlock* b = UnitSquareBlock(u"B");
    Ref(a, b);
    auto* back = VzDbBlockRef::Create(b);
    b->AddEntity(back);
    back->SetBlockId(a->GetId());  // what a damaged file may hold; the setters refuse it
    auto loaded = ThroughMemory(drawing);
    ASSERT_NE(loaded, nullptr);
    // Counted over all the blocks, as the test does not fix which of the two references is erased.
    // Erased ones are still met on the walk and have to be left out.
    size_t live = 0;
    for (VzDbBlock* blk = loaded->Blocks().FirstBlock(); blk; blk = loaded->Blocks().NextBlock(blk))
        for (VzDbEntity* e = blk->FirstEntity(); e; e = blk->NextEntity(e))
            if (e->type == kEntTypeBlockRef && !e->IsErased())
                ++live;
    EXPECT_EQ(live, 1u);
}

}  // namespace
}  // namespace undo_test
