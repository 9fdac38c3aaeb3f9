// Creators of lines, circles, arcs and points.
//
// Direct creators (lines, circles) add the entity, set it with events and recording as they stand, update
// it and append one add-entity record when an undo group is open; they send no entity-added event.
// Notifying creators (arcs, points) set the entity quietly, announce it (event 132 and a record, unless the
// block's skip-announcement flag is set, which is cleared instead), update it and append a second record
// when a group is open.

#include <cmath>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/point.h"

namespace {

HANDLE AddLineDirect(HANDLE hBlock, const CGePoint& start, const CGePoint& end) {
    VzDbBlock* block = MainHandle(AsBlock(hBlock));
    if (!block)
        return nullptr;
    return FinishCreation(block, block->AddLine(start, end), true, true);
}

}  // namespace

VZ_API HANDLE vzBlockAddLine(HANDLE hBlock, double X1, double Y1, double X2, double Y2) {
    return ApiGuard(HANDLE{nullptr}, [&] { return AddLineDirect(hBlock, {X1, Y1}, {X2, Y2}); });
}

VZ_API HANDLE vzBlockAddLineDir(HANDLE hBlock, double X, double Y, double Angle, double Length) {
    return ApiGuard(HANDLE{nullptr}, [&] {
        return AddLineDirect(hBlock, {X, Y}, {X + Length * std::cos(Angle), Y + Length * std::sin(Angle)});
    });
}

VZ_API HANDLE vzBlockAddCircle(HANDLE hBlock, double CenterX, double CenterY, double Radius, BOOL bFilled) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbCircle* circle = block->AddCircle({CenterX, CenterY}, Radius);
        if (!circle)
            return nullptr;
        if (bFilled)
            ApplyCreateFill(block, circle);
        return FinishCreation(block, circle, true, true);
    });
}

VZ_API HANDLE vzBlockAddArc(HANDLE hBlock, double CenterX, double CenterY, double Radius, double StartAngle,
                            double ArcAngle) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return FinishCreation(block, block->AddArc({CenterX, CenterY}, Radius, StartAngle, ArcAngle), true, true);
    });
}

VZ_API HANDLE vzBlockAddArc3P(HANDLE hBlock, double X1, double Y1, double X2, double Y2, double X3, double Y3) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return FinishCreation(block, block->AddArc3P({X1, Y1}, {X2, Y2}, {X3, Y3}), true, true);
    });
}

VZ_API HANDLE vzBlockAddPoint(HANDLE hBlock, double X, double Y) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return FinishCreation(block, block->AddPoint({X, Y}), true, true);
    });
}

VZ_API HANDLE vzBlockAddPoint2(HANDLE hBlock, double X, double Y, int PointMode, double PointSize) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return FinishCreation(block, block->AddPoint2({X, Y}, PointMode, PointSize), true, true);
    });
}

VZ_API HANDLE vzBlockAddPoint3d(HANDLE hBlock, double X, double Y, double Z) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbPoint* point = block->AddPoint({X, Y});
        if (!point || !EntityStillLive(point))
            return nullptr;
        point->SetZ(Z);
        // The announcement made the one add-entity record: none is appended here.
        return FinishCreation(block, point, true, false);
    });
}
