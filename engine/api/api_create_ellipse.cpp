// The ellipse creator: a notifying creator (the ellipse is set up quietly, announced, updated, and a
// second add-entity record appended when an undo group is open).

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/linear/ellipse.h"

VZ_API HANDLE vzBlockAddEllipse(HANDLE hBlock, double CenterX, double CenterY, double Radius1, double Radius2,
                                double Rotation, double StartAngle, double ArcAngle) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return FinishCreation(block,
                              block->AddEllipse({CenterX, CenterY}, Radius1, Radius2, Rotation, StartAngle, ArcAngle),
                              true, true);
    });
}
