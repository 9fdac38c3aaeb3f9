// New lines made from a line: the offset copy and the pieces of a split.
#include "entities/linear/line.h"

#include <array>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/live_registry.h"

VzDbLine* VzDbLine::AddDerivedLine(const CGeLine& segment) const {
    if (!owner)
        return nullptr;
    auto* line = new VzDbLine(owner);
    {
        // Setting up the new line is part of its creation: no events, no undo records of its own.
        VzQuietSetterScope quiet(owner);
        if (!owner->AddEntity(line)) {
            delete line;
            return nullptr;
        }
        line->seg = segment;
        // The source's common fields: layer, linetype, scale, weight, colours, fill style and transparency,
        // flags, extended data and elevation. The copy is selected by nobody and bounds no hatch.
        line->CopyBaseFrom(*this, true, true);
        line->flags &= ~(kEntSelected | kEntSelState | kEntPickMark | kEntHatchBoundary);
        line->Update();
    }
    NotifyEntityAdded(GetDrawing(), line, false);
    return line;
}

bool VzDbLine::Offset(double distance, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    VzDrawing* drawing = GetDrawing();
    if ((drawing && drawing->locked) || IsLayerLocked())
        return false;
    CGeLine moved = seg;
    if (seg.x1 == seg.x2 && seg.y1 == seg.y2) {
        // No direction: taken as 0, so the right side is -y.
        moved.y1 -= distance;
        moved.y2 -= distance;
    } else {
        OffsetSegmentRight(moved, distance);
    }
    VzDbLine* line = AddDerivedLine(moved);
    if (!line)
        return false;
    count = 1;
    first = line;
    return true;
}

bool VzDbLine::Split(int parts, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (parts < 2 || parts > kMaxSplitParts)
        return false;
    std::array<CGePoint, kMaxSplitParts + 1> points;
    if (DivideSegment(seg, parts, points.data()) != parts + 1)
        return false;
    const VzLiveWatch<VzDbEntity> self(this, VzLiveKind::Entity);
    for (int k = 0; k < parts; ++k) {
        const CGePoint& a = points[static_cast<size_t>(k)];
        const CGePoint& b = points[static_cast<size_t>(k) + 1];
        VzDbLine* piece = AddDerivedLine(CGeLine{a.x, a.y, b.x, b.y});
        if (!piece)
            break;
        if (!first)
            first = piece;
        ++count;
        // The host may have deleted this line while it heard of the piece.
        if (!self.Get())
            break;
    }
    return count > 0;
}
