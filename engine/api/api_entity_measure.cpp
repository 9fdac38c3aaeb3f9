// The measuring exports of an entity: points along it, the nearest point to a given one, the
// intersections of two entities with the shared intersection table, and extending to a boundary line.

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/entity.h"
#include "editing/entity_measure.h"
#include "entities/linear/line.h"
#include "foundation/geometry/geom_state.h"

namespace {

// Lets a host pass null for each result it does not want.
void Put(double* out, double value) {
    if (out)
        *out = value;
}

}  // namespace

VZ_API BOOL vzLineGetPoint(HANDLE hLine, int Flags, double Value, double* pX, double* pY) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        // Leaves the error code alone.
        auto* line = dynamic_cast<VzDbLine*>(AsEntityOfType(hLine, kEntTypeLine));
        // Null, a handle of another type and a failed cast all end here, with pX and pY left
        // unwritten.
        if (!line)
            return 0;
        const CGePoint p = LinePointByFlags(line->seg, Flags, Value);
        Put(pX, p.x);
        Put(pY, p.y);
        return 1;
    });
}

VZ_API BOOL vzEntGetPoint(HANDLE hEnt, double Dist, double* pX, double* pY, double* pAngle) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        CGePoint p;
        double direction = 0.0;
        // The outputs are written only after success, so on a 0 the host's variables keep their
        // former values. The point and direction go through locals for that reason.
        if (!EntityPointAtDistance(e, Dist, p, direction))
            return 0;
        Put(pX, p.x);
        Put(pY, p.y);
        Put(pAngle, direction);
        return 1;
    });
}

// Returns the distance itself, so failure needs a value no distance can have: -1. A result of 0 is
// a success, with the point lying on the entity.
VZ_API double vzEntGetDist(HANDLE hEnt, double X, double Y, double* pX, double* pY, double* pAlong) {
    return ApiGuard(-1.0, [&]() -> double {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return -1.0;
        CGePoint nearest;
        double along = 0.0, distance = 0.0;
        if (!EntityNearestPoint(e, CGePoint{X, Y}, nearest, along, distance))
            return -1.0;
        Put(pX, nearest.x);
        Put(pY, nearest.y);
        Put(pAlong, along);
        return distance;
    });
}

VZ_API int vzIntersection(HANDLE hEnt1, HANDLE hEnt2, int Flags) {
    return ApiGuard(0, [&]() -> int {
        // Either handle that is not an entity is reported (not only the second).
        VzDbEntity* a = AsEntity(hEnt1);
        VzDbEntity* b = AsEntity(hEnt2);
        // MainHandle gets b only when both lookups succeeded and null otherwise, so one call
        // covers both handles and a is known to be non-null below.
        if (!MainHandle(a && b ? b : nullptr))
            return 0;
        return a->Intersect(*b, Flags);
    });
}

// Index counts from 0. The table is engine-wide and not tied to a pair of entities, so read the
// points before anything else refills it.
VZ_API BOOL vzInterGetPoint(int Index, double* pX, double* pY) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const GeIntersectionTable& table = GeState().IntersectionTable;
        // The count is capped at the capacity before it serves as the bound: with a count of
        // kCapacity + 5, the last index accepted is still kCapacity - 1.
        const size_t count = table.count < GeIntersectionTable::kCapacity ? table.count
                                                                          : GeIntersectionTable::kCapacity;
        // Unlike the entity exports above, a bad index does overwrite the outputs, with 0,0. Only
        // the return value tells this from a real intersection at the origin.
        if (Index < 0 || static_cast<size_t>(Index) >= count) {
            Put(pX, 0.0);
            Put(pY, 0.0);
            return 0;
        }
        Put(pX, table.points[Index].x);
        Put(pY, table.points[Index].y);
        return 1;
    });
}

VZ_API BOOL vzEntExtend(HANDLE hEnt, HANDLE hBoundary, BOOL bUnbounded) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        // The boundary must be a line entity. It is looked up without MainHandle, which here
        // checks hEnt alone, and only its segment is handed on.
        auto* boundary = dynamic_cast<VzDbLine*>(AsEntityOfType(hBoundary, kEntTypeLine));
        if (!boundary)
            return 0;
        return ExtendEntityToLine(e, boundary->seg, bUnbounded != 0) ? 1 : 0;
    });
}
