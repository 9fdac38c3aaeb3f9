// The lines of multiline styles and the line families of fill styles: adding, deleting and sorting the
// lines of a multiline style, and setting one line family of a fill style. None of these functions sets the
// error code; a wrong handle gives 0.

#include <cmath>
#include <cstdint>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/filling.h"
#include "database/linetype.h"
#include "database/mline_style.h"

namespace {

VzDbMlineStyle* AsMlineStyle(HANDLE handle) {
    return static_cast<VzDbMlineStyle*>(AsTableRecordOfKind(handle, kVzRecMlineStyle));
}

// The colour of a new line from the host's text: by layer for none; a text that is no colour gives by block.
uint32_t LineColorFromText(const char16_t* text) {
    const std::u16string_view t = HostText(text);
    if (t.empty())
        return kVzColorByLayerValue;
    uint32_t color = kVzColorByBlockValue;
    ColorFromText(color, t, true);
    return color;
}

// The linetype a new line takes: the record given when it belongs to the style's drawing, else null (the
// style then takes the drawing's "Continuous"). Another drawing's record is never referenced: it would
// dangle once that drawing is freed.
VzDbLinetype* OwnLinetype(const VzDbMlineStyle& style, HANDLE handle) {
    auto* lt = static_cast<VzDbLinetype*>(AsTableRecordOfKind(handle, kVzRecLinetype));
    const VzDrawing* d = style.GetDrawing();
    return lt && d && d->Linetypes().IsMember(lt) ? lt : nullptr;
}

}  // namespace

VZ_API BOOL vzMLStyleAddLine(HANDLE hMlineStyle, double Offset, const char16_t* szColor, HANDLE hLinetype) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbMlineStyle* style = AsMlineStyle(hMlineStyle);
        // An offset that is not a number would leave the lines without an order to sort by.
        if (!style || !std::isfinite(Offset))
            return 0;
        if (!style->AddLine(Offset, LineColorFromText(szColor), OwnLinetype(*style, hLinetype)))
            return 0;
        style->SortLines();
        return 1;
    });
}

VZ_API BOOL vzMLStyleDelLine(HANDLE hMlineStyle, int Index) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbMlineStyle* style = AsMlineStyle(hMlineStyle);
        if (!style)
            return 0;
        // A negative index resets the style to its two lines, as an index of 100 or more does.
        const int32_t index = Index < 0 ? VzDbMlineStyle::kCurrentLineIndex : Index;
        return style->DeleteLine(index) ? 1 : 0;
    });
}

VZ_API BOOL vzMLStyleSortLines(HANDLE hMlineStyle) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbMlineStyle* style = AsMlineStyle(hMlineStyle);
        if (!style)
            return 0;
        style->SortLines();
        return 1;
    });
}

VZ_API BOOL vzFillSetLine(HANDLE hFilling, int Family, double Spacing, double Angle, double Offset) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        auto* style = static_cast<VzDbFilling*>(AsTableRecordOfKind(hFilling, kVzRecFilling));
        if (!style || !VzDbFilling::SelectFamily(Family))
            return 0;
        if (Spacing > 0.0) {
            // Values the style refuses (an offset below 0, a value that is not finite) change nothing.
            if (!style->SetFamily(Spacing, Angle, Offset))
                return 0;
            style->SetFamilyOn(true, Family);
        } else {
            style->SetFamilyOn(false, Family);
        }
        return 1;
    });
}
