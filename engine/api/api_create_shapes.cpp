// Creators of construction lines, rectangles, spirals, tangent lines and copies.

#include <cmath>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity.h"
#include "entities/linear/line.h"
#include "entities/linear/rect.h"
#include "entities/linear/spiral.h"
#include "entities/linear/xline.h"

namespace {

// The construction line creators: built and announced by the block, then updated and recorded once more.
HANDLE AddXlineNotified(HANDLE hBlock, const CGePoint& base, double angle, BOOL ray) {
    VzDbBlock* block = MainHandle(AsBlock(hBlock));
    if (!block)
        return nullptr;
    // Any nonzero flag asks for a ray, since a BOOL may hold values other than 1.
    return FinishCreation(block, block->AddXline(base, angle, ray != 0), true, true);
}

// The rectangle creators: shaped quietly and announced by the block; after the announcement the corner
// radius (through its notifying setter) and the fill; then the update and the second record.
HANDLE AddRectNotified(HANDLE hBlock, const CGePoint& centre, double width, double height, double angle,
                       double cornerRadius, BOOL filled) {
    VzDbBlock* block = MainHandle(AsBlock(hBlock));
    if (!block)
        return nullptr;
    // The radius goes in as 0 because the requested one must be set after the announcement,
    // through the setter the host hears.
    VzDbRect* rect = block->AddRect(centre, width, height, angle, 0.0, 0);
    // The announcement runs host code that may delete the rectangle; without this test the steps
    // below could work on a freed object.
    if (!rect || !EntityStillLive(rect))
        return nullptr;
    // A zero or negative radius skips the setter, so the corners stay square and no change is
    // notified.
    if (cornerRadius > 0.0)
        rect->SetCornerRadius(cornerRadius);
    if (filled)
        ApplyCreateFill(block, rect);
    return FinishCreation(block, rect, true, true);
}

}  // namespace

VZ_API HANDLE vzBlockAddXline(HANDLE hBlock, double X, double Y, double Angle, BOOL bRay) {
    return ApiGuard(HANDLE{nullptr}, [&] { return AddXlineNotified(hBlock, {X, Y}, Angle, bRay); });
}

VZ_API HANDLE vzBlockAddXline2P(HANDLE hBlock, double X1, double Y1, double X2, double Y2, BOOL bRay) {
    // Using atan2 keeps the direction from the first point to the second in every quadrant and
    // copes with vertical lines: (1, 1) to (1, 5) gives pi/2. Two equal points give angle 0, not a
    // failure.
    return ApiGuard(HANDLE{nullptr},
                    [&] { return AddXlineNotified(hBlock, {X1, Y1}, std::atan2(Y2 - Y1, X2 - X1), bRay); });
}

VZ_API HANDLE vzBlockAddRect(HANDLE hBlock, double CenterX, double CenterY, double Width, double Height,
                             double Angle, BOOL bFilled) {
    return ApiGuard(HANDLE{nullptr}, [&] {
        return AddRectNotified(hBlock, {CenterX, CenterY}, Width, Height, Angle, 0.0, bFilled);
    });
}

VZ_API HANDLE vzBlockAddRect2(HANDLE hBlock, double X, double Y, double Width, double Height,
                              double CornerRadius, BOOL bFilled) {
    return ApiGuard(HANDLE{nullptr}, [&] {
        // The host gives a corner while the helper wants the centre: X 10, Y 20, Width 6, Height 4
        // give (13, 22). This form has no rotation.
        return AddRectNotified(hBlock, {X + Width / 2.0, Y + Height / 2.0}, Width, Height, 0.0, CornerRadius,
                               bFilled);
    });
}

VZ_API HANDLE vzBlockAddSpiral(HANDLE hBlock, double CenterX, double CenterY, double Radius, double Turns,
                               BOOL bClockwise, BOOL bClosed) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbSpiral* spiral = block->AddSpiral({CenterX, CenterY}, Radius, Turns, bClockwise != 0, 0.0, 1.0);
        if (!spiral || !EntityStillLive(spiral))
            return nullptr;
        // Set only once the spiral has survived the block's call, and for both values of the flag.
        spiral->SetClosed(bClosed != 0);
        return FinishCreation(block, spiral, true, true);
    });
}

VZ_API HANDLE vzBlockAddLineTan(HANDLE hBlock, HANDLE hEnt1, HANDLE hEnt2, int Which) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        CGePoint p1;
        CGePoint p2;
        // The end points are worked out before anything is added, so a failed search leaves the
        // block without a new line.
        if (!block->AddLineTan(AsEntity(hEnt1), AsEntity(hEnt2), Which, p1, p2))
            return nullptr;
        // The new line receives just the two points, so it keeps no link to the entities it was
        // computed from.
        return FinishCreation(block, block->AddLine(p1, p2), true, true);
    });
}

VZ_API HANDLE vzBlockAddClone(HANDLE hBlock, HANDLE hEnt) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        const VzDbEntity* source = AsEntity(hEnt);
        if (!source)
            return nullptr;
        // Unlike the other creators here, the copy is not updated in the closing steps; it still
        // gets its record when a group is open.
        return FinishCreation(block, block->CloneInto(source), false, true);
    });
}

VZ_API HANDLE vzBlockAddFillet(HANDLE hBlock, HANDLE hLine1, HANDLE hLine2, double Radius) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        // Two different lines of the block, trimmed (or extended) to the fillet; a radius of 0 only meets
        // them at their crossing and makes no arc.
        VzDbEntity* arc = nullptr;
        if (!block->FilletTwoLines(AsEntity(hLine1), AsEntity(hLine2), Radius, &arc))
            return nullptr;
        // Runs before the arc is tested because the two lines may have changed even when no arc
        // was made.
        block->selection.BuildGrips(false);
        // Null is also the result of a successful call with radius 0, so a host cannot tell that
        // case from a failure by the return value alone.
        return arc ? FinishCreation(block, arc, true, true) : nullptr;
    });
}
