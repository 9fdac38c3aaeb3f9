// Every entity export refuses handles that are not entities with its failure result and error code 1.

#include <functional>
#include <string>
#include <vector>

#include "entity_test_util.h"

// Crosses a table of exports with a list of bad handles, so a new entity export needs just one
// more row. A row passes only if the call returns its failure result and also sets error code 1.
TEST_F(HostTest, EntityExportsRefuseWrongHandles) {
    // The one good entity: second operand for the two-handle exports, and the means of clearing
    // the error code between calls.
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 0);
    HANDLE freed = vzCreateDrawing();
    HANDLE freedModel = vzPropGetHandle(freed, VZ_PROP_DRW_BLOCK_MODEL);
    HANDLE freedLine = vzBlockAddLine(freedModel, 0, 0, 1, 0);
    // Deleting the drawing must come after its line is made, since it turns both handles into
    // stale ones for the list below.
    ASSERT_EQ(vzDeleteDrawing(freed), 1);
    HANDLE layer = vzPropGetHandle(line, VZ_PROP_ENT_LAYER);
    int local = 0;
    // Null, live objects that are not entities (drawing, block, layer), stale handles, and an
    // address that was never a handle at all.
    const std::vector<HANDLE> bad = {nullptr, drawing, model, freed, freedLine, layer, &local};

    double x = 0, y = 0, a = 0;
    struct Call {
        std::string name;
        // The failure value differs: null for split and break, -1 for vzEntGetDist, 0 for the
        // others.
        std::function<bool(HANDLE)> refused;  // true when the call gave its failure result
    };
    // The result alone does not prove a refusal: vzEntCrossEnt can return 0 for two good entities
    // as well, so the error code has to settle it. vzEntToUnder takes the bad handle as its second
    // argument.
    const std::vector<Call> calls = {
        {"vzEntType", [&](HANDLE h) { return vzEntType(h, 101) == 0; }},
        {"vzEntErase", [&](HANDLE h) { return vzEntErase(h, 1) == 0; }},
        {"vzEntUpdate", [&](HANDLE h) { return vzEntUpdate(h) == 0; }},
        {"vzEntMove", [&](HANDLE h) { return vzEntMove(h, 1, 1) == 0; }},
        {"vzEntRotate", [&](HANDLE h) { return vzEntRotate(h, 0, 0, 1) == 0; }},
        {"vzEntScale", [&](HANDLE h) { return vzEntScale(h, 0, 0, 2) == 0; }},
        {"vzEntMirror", [&](HANDLE h) { return vzEntMirror(h, 0, 0, 1, 1) == 0; }},
        {"vzEntAlign", [&](HANDLE h) { return vzEntAlign(h, 1, 0, 0) == 0; }},
        {"vzEntTransform", [&](HANDLE h) { return vzEntTransform(h, nullptr) == 0; }},
        {"vzEntReverse", [&](HANDLE h) { return vzEntReverse(h) == 0; }},
        {"vzEntOffset", [&](HANDLE h) { return vzEntOffset(h, 1) == 0; }},
        {"vzEntSplit", [&](HANDLE h) { return vzEntSplit(h, 2, 0, 0) == nullptr; }},
        {"vzEntExplode", [&](HANDLE h) { return vzEntExplode(h, 0, 0) == 0; }},
        {"vzEntBreak", [&](HANDLE h) { return vzEntBreak(h, 0.5, 0, 0.1, 0, 0) == nullptr; }},
        {"vzEntXData", [&](HANDLE h) { return vzEntXData(h, 1, 1, 4) == 0; }},
        {"vzEntCopyBase", [&](HANDLE h) { return vzEntCopyBase(h, line) == 0; }},
        {"vzEntToTop", [&](HANDLE h) { return vzEntToTop(h) == 0; }},
        {"vzEntToBottom", [&](HANDLE h) { return vzEntToBottom(h) == 0; }},
        {"vzEntToAbove", [&](HANDLE h) { return vzEntToAbove(h, line) == 0; }},
        {"vzEntToUnder", [&](HANDLE h) { return vzEntToUnder(line, h) == 0; }},
        {"vzEntGetGrip", [&](HANDLE h) { return vzEntGetGrip(h, 0, &x, &y) == 0; }},
        {"vzEntPutGrip", [&](HANDLE h) { return vzEntPutGrip(h, 0, 1, 1) == 0; }},
        {"vzEntGetPoint", [&](HANDLE h) { return vzEntGetPoint(h, 0, &x, &y, &a) == 0; }},
        {"vzEntGetDist", [&](HANDLE h) { return vzEntGetDist(h, 0, 0, &x, &y, &a) == -1; }},
        {"vzEntExtend", [&](HANDLE h) { return vzEntExtend(h, line, 1) == 0; }},
        {"vzIntersection", [&](HANDLE h) { return vzIntersection(h, line, 0) == 0; }},
        {"vzEntCrossEnt", [&](HANDLE h) { return vzEntCrossEnt(h, line) == 0; }},
        {"vzEntContainEnt", [&](HANDLE h) { return vzEntContainEnt(h, line) == 0; }},
        {"vzExpEntity", [&](HANDLE h) { return vzExpEntity(h, -1, 1, 0) == 0; }},
    };
    for (const Call& call : calls) {
        for (size_t i = 0; i < bad.size(); ++i) {
            // Without this, the 1 left by the previous refusal would satisfy the check even if
            // this call set no error.
            vzEntType(line, 101);  // error code 0 first
            // The index in the message is the position in the list, so handle 4 is the line of the
            // deleted drawing.
            EXPECT_TRUE(call.refused(bad[i])) << call.name << " handle " << i;
            EXPECT_EQ(vzGetErrorCode(), 1) << call.name << " handle " << i;
        }
    }
    // The good line was not changed by any of the refused calls.
    EXPECT_EQ(entity_test::LineEnds(line), (std::array<double, 4>{0, 0, 1, 0}));
    // Checked separately because the end points would not reveal an erased line.
    EXPECT_EQ(vzPropGetBool(line, entity_test::kPropEntErased), 0);
}
