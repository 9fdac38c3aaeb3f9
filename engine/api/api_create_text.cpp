// Creators of single-line texts. All three are notifying creators: the text starts from the drawing's current
// text style, takes its values quietly, is announced (event 132 and a record, unless the block's
// skip-announcement flag is set, which is cleared instead), is updated and leaves a second record when a
// group is open. The two-point creator sets its last values after the announcement, where they are heard.

#include <cmath>
#include <string_view>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity_create.h"
#include "database/entity_edit.h"
#include "entities/text/text.h"

namespace {

bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

std::u16string_view TextArg(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// A text from the current style with the quiet values applied by `setUp`, announced; null when the block
// refuses it.
template <class SetUp>
VzDbText* AnnouncedText(VzDbBlock* block, SetUp setUp) {
    VzDbText* t = nullptr;
    {
        VzQuietSetterScope quiet(block);
        t = block->NewText(true);
        if (!t)
            return nullptr;
        setUp(*t);
    }
    block->AnnounceEntity(t);
    return EntityStillLive(t) ? t : nullptr;
}

}  // namespace

VZ_API HANDLE vzBlockAddText(HANDLE hBlock, const char16_t* szText, double X, double Y) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block || !Finite(X, Y))
            return nullptr;
        VzDbText* t = AnnouncedText(block, [&](VzDbText& text) {
            text.SetPosition({X, Y});
            text.SetText(TextArg(szText));
        });
        return FinishCreation(block, t, true, true);
    });
}

VZ_API HANDLE vzBlockAddText2(HANDLE hBlock, const char16_t* szText, double X, double Y, int Align, double Height,
                              double WidthFactor, double Angle, double Oblique) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        // The alignments by two points have their own creator; other values are no alignment at all.
        if (!block || !Finite(X, Y) || Align < 0 || Align > VzDbText::kAlignRightTop)
            return nullptr;
        VzDbText* t = AnnouncedText(block, [&](VzDbText& text) {
            text.SetText(TextArg(szText));
            text.SetPosition({X, Y});
            text.SetAlign(Align);
            text.SetRotation(Angle);
            text.SetHeight(Height);
            text.SetWidthFactor(WidthFactor);
            text.SetOblique(Oblique);
        });
        return FinishCreation(block, t, true, true);
    });
}

VZ_API HANDLE vzBlockAddText3(HANDLE hBlock, const char16_t* szText, double X1, double Y1, double X2, double Y2,
                              int Align, double Value, double Oblique) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block || !Finite(X1, Y1) || !Finite(X2, Y2) ||
            (Align != VzDbText::kAlignAligned && Align != VzDbText::kAlignFit))
            return nullptr;
        VzDbText* t = AnnouncedText(block, [&](VzDbText& text) {
            text.SetPosition({X1, Y1});
            text.SetText(TextArg(szText));
        });
        if (!t)
            return nullptr;
        // Heard by the host: each step only while the text outlived the ones before. The aligned text keeps
        // its width factor and derives its height; the fitted text the other way round.
        const VzEntityWatch watch = ApplyEdits(
            *t, [&](VzDbEntity&) { t->SetOblique(Oblique); }, [&](VzDbEntity&) { t->SetAlignPoint({X2, Y2}); },
            [&](VzDbEntity&) {
                if (Align == VzDbText::kAlignAligned)
                    t->SetWidthFactor(Value);
                else
                    t->SetHeight(Value);
            },
            [&](VzDbEntity&) { t->SetAlign(Align); });
        return FinishCreation(block, watch.Entity(), true, true);
    });
}
