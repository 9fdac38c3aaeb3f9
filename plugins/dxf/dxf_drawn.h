#pragma once

#include <vector>

#include "engine_calls.h"
#include "foundation/geometry/ge_point.h"

// What an entity draws, as the engine gives it to exporters: chains of points. The writer puts what the
// file has no record for (hatches, dimensions, the engine's own kinds) into the file as this geometry.

struct DxfChain {
    std::vector<CGePoint> points;  // a closed chain without its first point repeated at the end
    bool closed = false;
};

// Sets the drawing's active clip rectangle aside while it lives, so that the export takes every entity
// whole, as the entities the file has records for are written; puts it back after.
class DxfWholeEntities {
public:
    DxfWholeEntities(const VzEngineCalls& engine, void* drawing);
    ~DxfWholeEntities();
    DxfWholeEntities(const DxfWholeEntities&) = delete;
    DxfWholeEntities& operator=(const DxfWholeEntities&) = delete;

private:
    const VzEngineCalls& vz_;
    void* drawing_;
    void* clip_;
};

// The chains the entity draws, in drawing order.
std::vector<DxfChain> DrawnChains(const VzEngineCalls& engine, void* entity);

// What a hatch draws: its lines and dots when it is drawn with them (a pattern of at least 3 segments),
// else the loops of its filled boundary. A hatch marked `solid` draws its loops alone: chains of fewer than
// 3 points are then loops that enclose nothing (a hatch's loops cut where the engine's limits part it), not
// lines of a pattern.
struct DxfHatchDrawing {
    std::vector<DxfChain> lines;                  // two-point chains and one-point dots
    std::vector<std::vector<CGePoint>> fill;      // the boundary loops, filled by the even-odd rule
};
DxfHatchDrawing HatchDrawing(std::vector<DxfChain> chains, bool solid);
