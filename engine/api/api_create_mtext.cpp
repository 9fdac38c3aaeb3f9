// The creator of multi-line texts: a notifying creator (the text is set quietly and announced, then
// updated, with a record of its own when an undo group is open).

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/text/mtext.h"

VZ_API HANDLE vzBlockAddMText(HANDLE hBlock, const char16_t* szText, double X, double Y, double WrapWidth, int Align,
                              double Rotation, double Height, double WidthFactor) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbMText* m = block->AddMText(HostText(szText), {X, Y}, WrapWidth, Align, Rotation, Height, WidthFactor);
        return FinishCreation(block, m, true, true);
    });
}
