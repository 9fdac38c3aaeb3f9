// The host's own grips in a view: vzGripAdd, vzGripSet, vzGripClear. The view draws them, lets the user
// drag them and reports through the grip events (render_grips.cpp, view_grip_drag.cpp). Every function
// sets the error code: 1 for a bad view handle, else 0.

#include <cmath>

#include "api/api_window_check.h"
#include "api/vizenta.h"
#include "database/selection.h"
#include "foundation/geometry/ge_point.h"
#include "view/view_window.h"

namespace {

constexpr int kLastGripKind = 6;

// Kinds 2 and 6 point from their base point towards the grip: their value is that direction.
bool IsDirectional(int kind) { return kind == 2 || kind == 6; }

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Direction in [0, 2pi) from the base point to the grip; 0 when they coincide.
double DirectionFromBase(double baseX, double baseY, double x, double y) {
    return CGePoint{baseX, baseY}.AngleTo(CGePoint{x, y});
}

}  // namespace

VZ_API BOOL vzGripAdd(HANDLE hVzWnd, HANDLE hOwner, int Key, int Kind, double X, double Y, double Value,
                      double BaseX, double BaseY) {
    return OnView(hVzWnd, [&](VzWindow& view) -> BOOL {
        if (Kind < 0 || Kind > kLastGripKind || !Finite(X, Y))
            return 0;
        VzGrip grip;
        // The owner is the host's value: kept and compared, never followed.
        grip.entity = static_cast<VzDbEntity*>(hOwner);
        grip.index = Key;
        grip.kind = uint8_t(Kind);
        grip.point = CGePoint{X, Y};
        if (IsDirectional(Kind)) {
            if (!Finite(BaseX, BaseY))
                return 0;
            grip.basePoint = CGePoint{BaseX, BaseY};
            grip.value = DirectionFromBase(BaseX, BaseY, X, Y);
        } else {
            if (!std::isfinite(Value))
                return 0;
            grip.basePoint = grip.point;
            grip.value = Value;
        }
        // The view draws the marker of the turning kinds along `angle`: the grip's value.
        grip.angle = grip.value;
        return view.AddHostGripCopy(grip) ? 1 : 0;
    });
}

VZ_API BOOL vzGripSet(HANDLE hVzWnd, HANDLE hOwner, int Key, double X, double Y, double Value, double BaseX,
                      double BaseY) {
    return OnView(hVzWnd, [&](VzWindow& view) -> BOOL {
        VzGrip* grip = view.FindHostGrip(hOwner, Key);
        if (!grip || !Finite(X, Y))
            return 0;
        const bool directional = IsDirectional(grip->kind);
        if (directional ? !Finite(BaseX, BaseY) : !std::isfinite(Value))
            return 0;
        grip->point = CGePoint{X, Y};
        if (directional) {
            grip->basePoint = CGePoint{BaseX, BaseY};
            grip->value = DirectionFromBase(BaseX, BaseY, X, Y);
        } else {
            // A rotation grip (kind 1) carries its base point along; the others keep theirs.
            if (grip->kind == 1)
                grip->basePoint = grip->point;
            grip->value = Value;
        }
        grip->angle = grip->value;
        return 1;
    });
}

VZ_API BOOL vzGripClear(HANDLE hVzWnd) {
    return OnView(hVzWnd, [&](VzWindow& view) -> BOOL {
        view.ClearHostGrips();
        return 1;
    });
}
