// The creator of attribute definitions.
//
// The definition is set quietly and announced by the block (event 132 and one add-entity record, unless the
// block's skip-announcement flag is set, which is cleared instead), then updated.

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/text/attdef.h"

VZ_API HANDLE vzBlockAddAttDef(HANDLE hBlock, int Flags, const char16_t* szTag, const char16_t* szPrompt,
                               const char16_t* szDefault, double X, double Y, int Align, double Height,
                               double WidthFactor, double Rotation, double Oblique) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbAttdef* a = block->AddAttdef(Flags, HostText(szTag), HostText(szPrompt), HostText(szDefault), {X, Y},
                                         Align, Height, WidthFactor, Rotation, Oblique);
        return FinishCreation(block, a, true, false);
    });
}
