// Creator of ordinate dimensions: made quietly with its axis, point and leader end (snapped within half
// the style's text height) and announced; then, with events and undo as they stand, the text override
// when one is given; updated, and recorded a second time when a group is open.

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/annotation/dim_ord.h"

VZ_API HANDLE vzBlockAddDimOrd(HANDLE hBlock, double X, double Y, double LeaderX, double LeaderY, BOOL bXDatum,
                               const char16_t* szText) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbDimOrd* dim = block->AddDimOrd({X, Y}, {LeaderX, LeaderY}, bXDatum != 0);
        if (!dim || !EntityStillLive(dim))
            return nullptr;
        const std::u16string_view text = HostText(szText);
        if (!text.empty())
            dim->SetTextOverride(text);
        if (!EntityStillLive(dim))
            return nullptr;
        return FinishCreation(block, dim, true, true);
    });
}
