// Creators of angular dimensions.
//
// The dimension is made quietly with its points and text position and announced; a text given by the
// host then becomes its override with events and undo as they stand, and the dimension is updated and
// recorded once more when an undo group is open.

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/annotation/dim_ang.h"

namespace {

HANDLE FinishDimAng(VzDbBlock* block, VzDbDimAng* dim, const char16_t* text) {
    if (!dim || !EntityStillLive(dim))
        return nullptr;
    const std::u16string_view override = HostText(text);
    if (!override.empty()) {
        dim->SetTextOverride(override);
        if (!EntityStillLive(dim))
            return nullptr;
    }
    return FinishCreation(block, dim, true, true);
}

}  // namespace

VZ_API HANDLE vzBlockAddDimAng(HANDLE hBlock, double CenterX, double CenterY, double X1, double Y1, double X2,
                               double Y2, double ArcX, double ArcY, double TextPos, const char16_t* szText) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return FinishDimAng(block, block->AddDimAng({CenterX, CenterY}, {X1, Y1}, {X2, Y2}, {ArcX, ArcY}, TextPos),
                            szText);
    });
}

VZ_API HANDLE vzBlockAddDimAng2(HANDLE hBlock, double L1X1, double L1Y1, double L1X2, double L1Y2, double L2X1,
                                double L2Y1, double L2X2, double L2Y2, double ArcX, double ArcY, double TextPos,
                                const char16_t* szText) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        return FinishDimAng(block,
                            block->AddDimAng2({L1X1, L1Y1}, {L1X2, L1Y2}, {L2X1, L2Y1}, {L2X2, L2Y2}, {ArcX, ArcY},
                                              TextPos),
                            szText);
    });
}
