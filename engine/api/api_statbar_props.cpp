// The status bar's properties 501..507: its height, the font and position of the cell texts and its three
// colours. Only a live status bar answers (the handle is checked against the bar's tag); ids 508..519 give
// 0. A write is stored for the next paint and does not repaint the bar (vzStatbarRedraw does).

#include "api/prop_dispatch.h"
#include "api/prop_families.h"
#include "api/vizenta_ids.h"
#include "dialogs/status_bar.h"

namespace {

// A bar lower than this cannot show its frame and a line of text.
constexpr int32_t kMinBarHeight = 6;
// Font heights accepted for the cell texts, in pixels: a positive height that a bar can still be asked to
// show. Zero and negative heights (which would mean "the default font" or a character height to the
// drawing code) are refused, so that a read always gives the pixel height in use.
constexpr int32_t kMinFontHeight = 1;
constexpr int32_t kMaxFontHeight = 255;

}  // namespace

int32_t StatusBarPropPut(void* handle, int32_t id, int32_t /*kind*/) {
    VzStatusBar* bar = VzStatusBar::FromHandle(handle);
    if (!bar)
        return 0;
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case vzapi::VZ_PROP_SBAR_HEIGHT:
        if (x.intValue < kMinBarHeight)
            return 0;
        bar->SetHeight(x.intValue);
        return 1;
    case vzapi::VZ_PROP_SBAR_FONTNAME:
        bar->SetFontFace(x.text);
        return 1;
    case vzapi::VZ_PROP_SBAR_FONTH:
        if (x.intValue < kMinFontHeight || x.intValue > kMaxFontHeight)
            return 0;
        bar->SetFontHeight(x.intValue);
        return 1;
    case vzapi::VZ_PROP_SBAR_TEXTY:
        bar->SetTextTop(x.intValue);
        return 1;
    case vzapi::VZ_PROP_SBAR_TEXTCOLOR:
        bar->SetTextColor(COLORREF(uint32_t(x.intValue)));
        return 1;
    case vzapi::VZ_PROP_SBAR_BGCOLOR:
        bar->SetBackgroundColor(COLORREF(uint32_t(x.intValue)));
        return 1;
    case vzapi::VZ_PROP_SBAR_FRAMECOLOR:
        bar->SetFrameColor(COLORREF(uint32_t(x.intValue)));
        return 1;
    default:
        return 0;
    }
}

int32_t StatusBarPropGet(void* handle, int32_t id) {
    const VzStatusBar* bar = VzStatusBar::FromHandle(handle);
    if (!bar)
        return 0;
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case vzapi::VZ_PROP_SBAR_HEIGHT:
        x.intValue = bar->Height();
        return 1;
    case vzapi::VZ_PROP_SBAR_FONTNAME:
        x.SetText(bar->FontFace());
        return 1;
    case vzapi::VZ_PROP_SBAR_FONTH:
        x.intValue = bar->FontHeight();
        return 1;
    case vzapi::VZ_PROP_SBAR_TEXTY:
        x.intValue = bar->TextTop();
        return 1;
    case vzapi::VZ_PROP_SBAR_TEXTCOLOR:
        x.intValue = int32_t(bar->TextColor());
        return 1;
    case vzapi::VZ_PROP_SBAR_BGCOLOR:
        x.intValue = int32_t(bar->BackgroundColor());
        return 1;
    case vzapi::VZ_PROP_SBAR_FRAMECOLOR:
        x.intValue = int32_t(bar->FrameColor());
        return 1;
    default:
        return 0;
    }
}
