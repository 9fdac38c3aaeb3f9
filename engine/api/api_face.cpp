// The 3D face creators: three corners (the third stored again as the fourth) or four, with the hidden-edge
// flags as given.

#include "api/api_create_state.h"
#include "api/api_entity_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity_create.h"
#include "entities/linear/face.h"

namespace {

HANDLE AddFaceToBlock(HANDLE hBlock, int flags, const VzFaceCorner* corners, int count) {
    VzDbBlock* block = MainHandle(AsBlock(hBlock));
    if (!block)
        return nullptr;
    auto* face = static_cast<VzDbFace*>(NewEntityOfType(block, kEntTypeFace));
    if (!face)
        return nullptr;
    if (!face->SetCorners(corners, count)) {
        RemoveFailedCreation(block, face);
        return nullptr;
    }
    face->SetHiddenEdges(flags);
    // The extents are computed at once, so that the new face is found by picks and zooms.
    return FinishCreation(block, face, true, true);
}

}  // namespace

VZ_API HANDLE vzBlockAddFace(HANDLE hBlock, int Flags, double X0, double Y0, double Z0, double X1, double Y1, double Z1,
                             double X2, double Y2, double Z2) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzFaceCorner corners[3] = {{X0, Y0, Z0}, {X1, Y1, Z1}, {X2, Y2, Z2}};
        return AddFaceToBlock(hBlock, Flags, corners, 3);
    });
}

VZ_API HANDLE vzBlockAddFace4(HANDLE hBlock, int Flags, double X0, double Y0, double Z0, double X1, double Y1,
                              double Z1, double X2, double Y2, double Z2, double X3, double Y3, double Z3) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        const VzFaceCorner corners[4] = {{X0, Y0, Z0}, {X1, Y1, Z1}, {X2, Y2, Z2}, {X3, Y3, Z3}};
        return AddFaceToBlock(hBlock, Flags, corners, 4);
    });
}
