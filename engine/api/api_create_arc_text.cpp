// The creator of texts on an arc. Notifying: the arc text is set up quietly in the drawing's current text
// style, announced (event 132 and a record, unless the block's skip-announcement flag is set), updated and,
// when a group is open, recorded once more.

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/text/arc_text.h"

VZ_API HANDLE vzBlockAddArcText(HANDLE hBlock, const char16_t* szText, double CenterX, double CenterY, double Radius,
                                double Angle, BOOL bClockwise, double Height, double WidthFactor, int Align) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        const std::u16string_view text = szText ? std::u16string_view(szText) : std::u16string_view();
        return FinishCreation(block,
                              block->AddArcText(text, {CenterX, CenterY}, Radius, Angle, bClockwise != 0, Height,
                                                WidthFactor, Align),
                              true, true);
    });
}
