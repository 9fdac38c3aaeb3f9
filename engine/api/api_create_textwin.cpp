// Creators of system-font texts.
//
// Direct creators: the text takes the drawing's current text style and its defaults, then the values
// given; it is set up quietly (a new text reports no property changes of its own), measured, and one
// add-entity record is appended when an undo group is open; no entity-added event is sent.

#include <cmath>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity_create.h"
#include "entities/text/text_win.h"

namespace {

// The values vzBlockAddTextWin2 gives beyond the style's; the plain creator gives none.
struct TextWinValues {
    bool given = false;
    int align = 0;
    double height = 0.0;
    double widthFactor = 0.0;
    double angle = 0.0;
};

HANDLE AddTextWin(HANDLE hBlock, const char16_t* text, double x, double y, const TextWinValues& values) {
    VzDbBlock* block = MainHandle(AsBlock(hBlock));
    if (!block)
        return nullptr;
    // A position that is not a number would leave the text nowhere.
    if (!std::isfinite(x) || !std::isfinite(y))
        return nullptr;
    VzDbTextWin* t = nullptr;
    {
        VzQuietSetterScope quiet(block);
        t = block->NewTextWin(true);
        if (!t)
            return nullptr;
        t->SetText(text ? std::u16string_view(text) : std::u16string_view());
        t->SetPosition(CGePoint{x, y});
        if (values.given) {
            // Refused values leave the style's: an alignment outside 0..8, a height below -50, a width
            // factor outside 0 and 0.05..20, an angle that is not a number.
            t->SetAlign(values.align);
            t->SetRotation(values.angle);
            t->SetHeight(values.height);
            t->SetWidthFactor(values.widthFactor);
        }
    }
    return FinishCreation(block, t, true, true);
}

}  // namespace

VZ_API HANDLE vzBlockAddTextWin(HANDLE hBlock, const char16_t* szText, double X, double Y) {
    return ApiGuard(HANDLE{nullptr}, [&] { return AddTextWin(hBlock, szText, X, Y, TextWinValues{}); });
}

VZ_API HANDLE vzBlockAddTextWin2(HANDLE hBlock, const char16_t* szText, double X, double Y, int Align, double Height,
                                 double WidthFactor, double Angle) {
    return ApiGuard(HANDLE{nullptr}, [&] {
        return AddTextWin(hBlock, szText, X, Y, TextWinValues{true, Align, Height, WidthFactor, Angle});
    });
}
