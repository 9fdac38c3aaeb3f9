// Walking the members of a shape through the exports.

#include <array>
#include <vector>

#include "host_samples.h"

namespace {

// Shapes are built in the fixture's model block, and the first/next and last/previous exports must
// visit the same handles in opposite orders. The tests collect handles with the two walk helpers
// and compare them with the source entities, another shape's members or expected types. A shape is
// filled either by adding existing entities to it, or by marking a start in the block, drawing,
// and then adding the shape.
constexpr int kPropShapeMemberCount = 6341;

class ShapeTest : public HostTest {
protected:
    static std::vector<HANDLE> WalkForward(HANDLE shape) {
        return WalkChain(shape, vzShapeGetFirstEnt, vzShapeGetNextEnt);
    }
    static std::vector<HANDLE> WalkBackward(HANDLE shape) {
        return WalkChain(shape, vzShapeGetLastEnt, vzShapeGetPrevEnt);
    }

    // A shape holding copies of a line, a circle and a second line, in that order.
    HANDLE MakeShape(std::array<HANDLE, 3>& sources) {
        // No run is marked beforehand, so the shape starts empty and holds only what the loop
        // below adds.
        HANDLE shape = vzBlockAddShape(model);
        sources = {vzBlockAddLine(model, 0, 0, 10, 0), vzBlockAddCircle(model, 5, 5, 2, 0),
                   vzBlockAddLine(model, 10, 0, 10, 10)};
        if (!shape)
            return nullptr;
        // A missing source or a refused add gives up with null, so callers assert on the result
        // before using it.
        for (HANDLE s : sources)
            if (!s || vzShapeAddEnt(shape, s, 0) != 1)
                return nullptr;
        vzShapeEnd(shape);
        return shape;
    }
};

TEST_F(ShapeTest, WalksGiveTheMembersInOrderBothWays) {
    std::array<HANDLE, 3> sources{};
    HANDLE shape = MakeShape(sources);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(vzPropGetInt(shape, kPropShapeMemberCount), 3);

    const std::vector<HANDLE> members = WalkForward(shape);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(WalkBackward(shape), (std::vector<HANDLE>{members[2], members[1], members[0]}));
    // Members are copies, not the block's entities, and keep their types.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(members[i], sources[i]);
    // Line, circle, line: the circle in the middle shows that the order of adding was kept, and
    // its radius of 2 that the geometry came along.
    EXPECT_EQ(vzEntType(members[0], VZ_ENT_LINE), 1);
    EXPECT_EQ(vzEntType(members[1], VZ_ENT_CIRCLE), 1);
    EXPECT_EQ(vzEntType(members[2], VZ_ENT_LINE), 1);
    EXPECT_NEAR(vzPropGetFloat(members[1], VZ_PROP_CIRCLE_RADIUS), 2.0, 1e-12);

    HANDLE empty = vzBlockAddShape(model);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(vzShapeGetFirstEnt(empty), nullptr);
    EXPECT_EQ(vzShapeGetLastEnt(empty), nullptr);
}

TEST_F(ShapeTest, EntitiesOutsideTheShapeAreNotMembers) {
    std::array<HANDLE, 3> sources{};
    HANDLE shape = MakeShape(sources);
    ASSERT_NE(shape, nullptr);
    std::array<HANDLE, 3> otherSources{};
    HANDLE other = MakeShape(otherSources);
    ASSERT_NE(other, nullptr);
    const std::vector<HANDLE> otherMembers = WalkForward(other);
    ASSERT_EQ(otherMembers.size(), 3u);
    HANDLE gone = vzCreateDrawing();
    HANDLE goneModel = vzPropGetHandle(gone, VZ_PROP_DRW_BLOCK_MODEL);
    HANDLE goneShape = vzBlockAddShape(goneModel);
    ASSERT_NE(goneShape, nullptr);
    ASSERT_EQ(vzShapeAddEnt(goneShape, vzBlockAddLine(goneModel, 0, 0, 1, 1), 0), 1);
    // The member's handle has to be fetched while its drawing still exists; after the deletion it
    // and goneShape serve only as stale arguments.
    HANDLE staleMember = vzShapeGetFirstEnt(goneShape);
    ASSERT_NE(staleMember, nullptr);
    ASSERT_EQ(vzDeleteDrawing(gone), 1);
    double foreign[8] = {};

    // Starting from 0 exposes a call that sets the code, starting from 1 a call that clears it.
    for (const uint32_t code : {0u, 1u}) {
        SetErrorCodeTo(code, model);
        ASSERT_EQ(static_cast<uint32_t>(vzGetErrorCode()), code);
        // The block's entities (the sources the copies came from), another shape's member, the shape
        // itself, stale and foreign pointers: none walks on.
        for (HANDLE bad : {sources[0], sources[1], otherMembers[0], shape, staleMember,
                           static_cast<HANDLE>(foreign), HANDLE{nullptr}}) {
            EXPECT_EQ(vzShapeGetNextEnt(shape, bad), nullptr);
            EXPECT_EQ(vzShapeGetPrevEnt(shape, bad), nullptr);
        }
        // Handles that are not shapes.
        for (HANDLE bad : {HANDLE{nullptr}, drawing, model, sources[0], otherMembers[0], goneShape,
                           static_cast<HANDLE>(foreign)}) {
            EXPECT_EQ(vzShapeGetFirstEnt(bad), nullptr);
            EXPECT_EQ(vzShapeGetLastEnt(bad), nullptr);
            // The members passed here do have neighbours in their own shape: member 0 has a next
            // and member 1 a previous. A null result therefore comes from the bad shape handle,
            // not from reaching the end of a chain.
            EXPECT_EQ(vzShapeGetNextEnt(bad, otherMembers[0]), nullptr);
            EXPECT_EQ(vzShapeGetPrevEnt(bad, otherMembers[1]), nullptr);
        }
        EXPECT_EQ(static_cast<uint32_t>(vzGetErrorCode()), code);
    }
    EXPECT_EQ(WalkForward(other), otherMembers);
}

TEST_F(ShapeTest, ShapeFromTheMarkedRunHoldsItsCurves) {
    // The mark must come before the entities are added; the later vzBlockAddShape then gathers the
    // line and the circle without any vzShapeAddEnt call.
    ASSERT_EQ(vzBlockBeginShape(model), 1);
    HANDLE line = vzBlockAddLine(model, 0, 0, 10, 0);
    HANDLE circle = vzBlockAddCircle(model, 0, 0, 3, 0);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(circle, nullptr);
    HANDLE shape = vzBlockAddShape(model);
    ASSERT_NE(shape, nullptr);
    const std::vector<HANDLE> members = WalkForward(shape);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(vzEntType(members[0], VZ_ENT_LINE), 1);
    EXPECT_EQ(vzEntType(members[1], VZ_ENT_CIRCLE), 1);
    EXPECT_EQ(vzShapeGetLastEnt(shape), members[1]);
}

}  // namespace
