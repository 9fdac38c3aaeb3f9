// Walking the member list of a shape (the adding and finishing functions live with the creators). None of
// these functions sets the error code: a wrong handle gives null.

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "entities/linear/shape.h"

namespace {

VzDbShape* AsShape(const void* handle) { return static_cast<VzDbShape*>(AsEntityOfType(handle, kEntTypeShape)); }

// A member handle of this shape: a live entity in the shape's own member list. An entity of a block (or of
// another shape) is refused, so the walk never strays into a block's entity list.
const VzDbEntity* AsShapeMember(const VzDbShape& shape, const void* handle) {
    const VzDbEntity* entity = AsEntity(handle);
    return entity && shape.Members().Contains(entity) ? entity : nullptr;
}

}  // namespace

VZ_API HANDLE vzShapeGetFirstEnt(HANDLE hShape) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbShape* shape = AsShape(hShape);
        return shape ? shape->FirstMember() : nullptr;
    });
}

VZ_API HANDLE vzShapeGetLastEnt(HANDLE hShape) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbShape* shape = AsShape(hShape);
        return shape ? shape->LastMember() : nullptr;
    });
}

VZ_API HANDLE vzShapeGetNextEnt(HANDLE hShape, HANDLE hEnt) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbShape* shape = AsShape(hShape);
        const VzDbEntity* member = shape ? AsShapeMember(*shape, hEnt) : nullptr;
        return member ? VzDbShape::NextMember(member) : nullptr;
    });
}

VZ_API HANDLE vzShapeGetPrevEnt(HANDLE hShape, HANDLE hEnt) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzDbShape* shape = AsShape(hShape);
        const VzDbEntity* member = shape ? AsShapeMember(*shape, hEnt) : nullptr;
        return member ? VzDbShape::PrevMember(member) : nullptr;
    });
}
