// Creators of linear and aligned dimensions.
//
// Each dimension is made quietly by the block with its points and text placement, announced; then its
// measuring angle and text override are set as the host hears them, it is updated, and recorded once when
// an undo group is open.

#include <numbers>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_lin.h"

namespace {

// Both creators' paths end here. The block may return null, and host event procedures running
// during its call may have deleted the dimension, so it is tested before the closing steps touch
// it; either case gives the host null.
HANDLE FinishDim(VzDbBlock* block, VzDbEntity* dim) {
    if (!dim || !EntityStillLive(dim))
        return nullptr;
    return FinishCreation(block, dim, true, true);
}

// Serves the general, horizontal and vertical creators, which differ only in the line point and
// the angle (radians) they pass. It has no guard of its own, so call it from inside ApiGuard.
HANDLE AddDimLinTo(HANDLE hBlock, const CGePoint& p1, const CGePoint& p2, const CGePoint& line, double angle,
                   const char16_t* text) {
    VzDbBlock* block = MainHandle(AsBlock(hBlock));
    if (!block)
        return nullptr;
    return FinishDim(block, block->AddDimLin(p1, p2, line, angle, HostText(text)));
}

}  // namespace

VZ_API HANDLE vzBlockAddDimLin(HANDLE hBlock, double X1, double Y1, double X2, double Y2, double LineX, double LineY,
                               double Angle, const char16_t* szText) {
    return ApiGuard(HANDLE{nullptr},
                    [&]() -> HANDLE { return AddDimLinTo(hBlock, {X1, Y1}, {X2, Y2}, {LineX, LineY}, Angle, szText); });
}

VZ_API HANDLE vzBlockAddDimHor(HANDLE hBlock, double X1, double Y1, double X2, double Y2, double LineY,
                               const char16_t* szText) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        // The host gives only the height of the dimension line, so its point takes the middle X:
        // measured points at X 2 and 10 with LineY 5 give (6, 5).
        return AddDimLinTo(hBlock, {X1, Y1}, {X2, Y2}, {(X1 + X2) / 2.0, LineY}, 0.0, szText);
    });
}

VZ_API HANDLE vzBlockAddDimVer(HANDLE hBlock, double X1, double Y1, double X2, double Y2, double LineX,
                               const char16_t* szText) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        // Mirror case of the horizontal creator: Y 1 and 7 with LineX 3 give (3, 4), and the
        // quarter-turn angle makes the measurement run along Y.
        return AddDimLinTo(hBlock, {X1, Y1}, {X2, Y2}, {LineX, (Y1 + Y2) / 2.0}, std::numbers::pi / 2.0, szText);
    });
}

VZ_API HANDLE vzBlockAddDimAli(HANDLE hBlock, double X1, double Y1, double X2, double Y2, double LineX, double LineY,
                               const char16_t* szText) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return FinishDim(block, block->AddDimAli({X1, Y1}, {X2, Y2}, {LineX, LineY}, HostText(szText)));
    });
}

VZ_API HANDLE vzBlockAddDimAli2(HANDLE hBlock, double X1, double Y1, double X2, double Y2, double Offset,
                                const char16_t* szText) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        // A distance replaces the line point here; it is passed on as given, sign included.
        return FinishDim(block, block->AddDimAli2({X1, Y1}, {X2, Y2}, Offset, HostText(szText)));
    });
}
