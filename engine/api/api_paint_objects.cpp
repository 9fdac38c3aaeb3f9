// The host's paint fonts, pens and brushes, the pixel call on a handed-out device context, and the font
// properties (ids 601..607) of engine fonts and available-font records.

#include <algorithm>
#include <memory>
#include <vector>

#include "api/api_frame.h"
#include "api/paint_context.h"
#include "api/prop_families.h"
#include "api/vizenta.h"
#include "database/prop_exchange.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "platform/dc.h"
#include "view/view_window.h"

namespace api_paint_objects {

// The fonts the host opened through the paint calls: only these may be closed through them, so that a
// handle to one of the engine's own fonts cannot delete it.
std::vector<CQyFont*>& PaintFonts() {
    // The list holds plain pointers and does not delete the fonts; vzPaint_FontClose takes an
    // entry out and deletes its font.
    static std::vector<CQyFont*> fonts;
    return fonts;
}

CQyFont* OpenPaintFont(std::u16string_view name, bool trueType, bool bold, bool italic) {
    auto font = std::make_unique<CQyFont>();
    // The style is set before the open, so that it is already on the font object when
    // OpenFontByName receives it.
    font->bold = bold ? 1 : 0;
    font->italic = italic ? 1 : 0;
    OpenFontByName(EngineFonts(), *font, name, trueType);
    // The font is listed while the unique_ptr still owns it: if push_back throws, the font is
    // freed. Releasing it first would leak it in that case.
    PaintFonts().push_back(font.get());
    return font.release();
}

}  // namespace api_paint_objects

// ---- fonts ----

VZ_API HANDLE vzPaint_FontOpenTT(const char16_t* szFaceName, BOOL bBold, BOOL bItalic) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        return api_paint_objects::OpenPaintFont(HostText(szFaceName), true, bBold != 0, bItalic != 0);
    });
}

// Takes the same path as vzPaint_FontOpenTT with trueType off, and without a choice of bold or
// italic.
VZ_API HANDLE vzPaint_FontOpenVZ(const char16_t* szFontName) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        return api_paint_objects::OpenPaintFont(HostText(szFontName), false, false, false);
    });
}

VZ_API BOOL vzPaint_FontClose(HANDLE hFont) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        CQyFont* font = FontFromHandle(hFont);
        std::vector<CQyFont*>& fonts = api_paint_objects::PaintFonts();
        // The search compares addresses only, so a font opened elsewhere is simply not found and
        // the call gives 0.
        const auto it = std::find(fonts.begin(), fonts.end(), font);
        if (!font || it == fonts.end())
            return 0;
        // The entry must go before the font is deleted. A leftover address could later be reused
        // by one of the engine's own fonts, which this call would then accept for closing.
        fonts.erase(it);
        font->Close();
        delete font;  // views that still had it selected fall back to the built-in font
        return 1;
    });
}

// Any font that FontFromHandle accepts can be selected, including those not opened through the
// paint calls; the PaintFonts list restricts closing only.
VZ_API BOOL vzPaint_FontSelect(HANDLE hVzWnd, HANDLE hFont) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC&) -> BOOL {
        CQyFont* font = FontFromHandle(hFont);
        if (!font)
            return 0;
        view.SetPaintFont(font);
        return 1;
    });
}

// ---- pens and brushes ----

VZ_API HANDLE vzPaint_PenCreate(HANDLE hVzWnd, int Id, COLORREF Color, double Width, int Style) {
    // The result is a handle, so the view is looked up directly instead of through OnPaintingView,
    // whose callbacks here return BOOL. Without a painting view the pen is null.
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzWindow* view = PaintingView(hVzWnd);
        return view ? view->CreatePaintPen(Id, Color, Width, Style) : nullptr;
    });
}

VZ_API BOOL vzPaint_PenSelect(HANDLE hVzWnd, HANDLE hPen) {
    // The view decides whether it accepts the handle, and its refusal reaches the host as 0.
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC&) -> BOOL {
        return view.SelectPaintPen(hPen) ? 1 : 0;
    });
}

VZ_API BOOL vzPaint_PenSelectID(HANDLE hVzWnd, int Id) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC&) -> BOOL {
        return view.SelectPaintPenById(Id) ? 1 : 0;
    });
}

VZ_API HANDLE vzPaint_BrushCreate(HANDLE hVzWnd, int Id, COLORREF Color, int Style, int Alpha) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzWindow* view = PaintingView(hVzWnd);
        return view ? view->CreatePaintBrush(Id, Color, Style, Alpha) : nullptr;
    });
}

VZ_API BOOL vzPaint_BrushSelect(HANDLE hVzWnd, HANDLE hBrush) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC&) -> BOOL {
        return view.SelectPaintBrush(hBrush) ? 1 : 0;
    });
}

VZ_API BOOL vzPaint_BrushSelectID(HANDLE hVzWnd, int Id) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC&) -> BOOL {
        return view.SelectPaintBrushById(Id) ? 1 : 0;
    });
}

// ---- a pixel on a device context handed out by an event ----

VZ_API COLORREF vzPaint_SetPixel(HANDLE hDC, int X, int Y, COLORREF Color) {
    return ApiGuard(COLORREF{CLR_INVALID}, [&]() -> COLORREF {
        // The cast below relies on this test, because the handle comes from the host as an untyped
        // pointer. Refusal gives CLR_INVALID and not 0, since 0 is the valid colour black.
        if (!LiveObjects().IsLive(hDC, VzLiveKind::DeviceContext))
            return CLR_INVALID;
        return static_cast<VzDC*>(hDC)->SetPixel(X, Y, Color);
    });
}

// ---- font properties ----

int32_t FontPropGet(void* handle, int32_t id) {
    // One getter serves two kinds of handle: an engine font is tried first, then an available-font
    // record. Each kind has its own switch, and an id it does not answer gives 0 with the exchange
    // left as it was.
    VzPropExchange& x = EnginePropExchange();
    if (CQyFont* font = FontFromHandle(handle)) {
        switch (id) {
        case vzapi::VZ_PROP_FONT_FILE: x.SetText(font->fileName); return 1;
        case vzapi::VZ_PROP_FONT_NAME: x.SetText(font->name); return 1;
        case vzapi::VZ_PROP_FONT_VECTOR: x.SetBool(!font->IsTrueType()); return 1;
        case vzapi::VZ_PROP_FONT_UNITH: x.doubleValue = font->units; return 1;
        // A TrueType font counts as fillable even when its filled field is 0.
        case vzapi::VZ_PROP_FONT_FILLABLE: x.SetBool(font->filled != 0 || font->IsTrueType()); return 1;
        case vzapi::VZ_PROP_FONT_FLAG2: x.SetBool(font->widePoints != 0); return 1;
        // The count is capped before narrowing, so a size beyond 2147483647 reports that limit
        // instead of wrapping to a negative number.
        case vzapi::VZ_PROP_FONT_NGLYPHS: x.intValue = int32_t(std::min<size_t>(font->index.size(), INT32_MAX)); return 1;
        default: return 0;
        }
    }
    // The record is cast only after this check. Records answer fewer ids than opened fonts: unit
    // height, fillable and glyph count give 0 here.
    if (VzAvaFont::IsAvaFont(handle)) {
        const auto* record = static_cast<const VzAvaFont*>(handle);
        const bool trueType = record->kind == kAvaFontTrueType;
        switch (id) {
        case vzapi::VZ_PROP_FONT_FILE: x.SetText(record->fileName); return 1;
        case vzapi::VZ_PROP_FONT_NAME: x.SetText(record->name); return 1;
        case vzapi::VZ_PROP_FONT_VECTOR: x.SetBool(!trueType); return 1;
        // The same id means something else for an opened font, where it reports widePoints; for a
        // record it is the exact opposite of VZ_PROP_FONT_VECTOR.
        case vzapi::VZ_PROP_FONT_FLAG2: x.SetBool(trueType); return 1;
        default: return 0;
        }
    }
    return 0;
}
