// The print exports: a rectangle of a block or a whole layout printed on the engine's current printer
// through a temporary view of the printer's size, and the printer setup dialog.

#include <algorithm>
#include <string>
#include <string_view>

#include "api/api_frame.h"
#include "api/api_window_check.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/layout_page.h"
#include "platform/window.h"
#include "view/view_print_settings.h"
#include "view/view_window.h"

namespace {

// Prints with a temporary view of the printer's size showing the block; the block's remembered view is
// put back whatever happens.
BOOL PrintWithTemporaryView(VzDbBlock& block, const VzPagePrintSettings& params) {
    VzPrintSettings& settings = EnginePrintSettings();
    const CGeLine savedView = block.viewRect;
    settings.SetJobName(PrintJobNameOf(block));
    BOOL printed = 0;
    {
        VzWindow view;
        view.SuspendViewNotifications(true);
        view.Settings().basePointMarker = false;
        // The second print option prints everything black.
        view.printMonochrome_ = params.option6 != 0;
        const VzDeviceCaps& caps = settings.Caps();
        view.SetClientSize(uint32_t(std::max(caps.horzRes, 0)), uint32_t(std::max(caps.vertRes, 0)), false);
        if (view.SetBlock(&block, false))
            printed = view.Print(params) ? 1 : 0;
        view.SetBlock(nullptr, false);
    }
    block.viewRect = savedView;
    return printed;
}

}  // namespace

VZ_API BOOL vzPrintBlock(HANDLE hBlock, double X, double Y, double Width, double Height, double Scale,
                         double OffsetX, double OffsetY, int Flags) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return 0;
        VzPrintSettings& settings = EnginePrintSettings();
        if (!settings.HasDevice())
            return 0;
        settings.UpdatePageMetrics();
        VzPagePrintSettings params = block->page ? block->page->print : VzPagePrintSettings{};
        const VzDRect area = VzDRect{X, Y, X + Width, Y + Height}.Ordered();
        params.window = CGeLine{area.x0, area.y0, area.x1, area.y1};
        params.scale = Scale;
        params.offsetX = OffsetX;
        params.offsetY = OffsetY;
        params.options[0] = (Flags & 1) ? 1 : 0;  // line widths in drawing units
        params.option6 = (Flags & 2) ? 1 : 0;     // the second print option (black only)
        return PrintWithTemporaryView(*block, params);
    });
}

VZ_API BOOL vzPrintLayout(HANDLE hLayout) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbBlock* block = MainHandle(AsBlock(hLayout));
        if (!block)
            return 0;
        if (block->kind != kVzBlockLayout || !block->page)
            return 0;
        VzPrintSettings& settings = EnginePrintSettings();
        if (!settings.HasDevice())
            return 0;
        settings.UpdatePageMetrics();
        VzPagePrintSettings params = block->page->print;
        VzDRect area;
        if (!settings.GetPrintArea(*block->page, area))
            return 0;
        params.window = CGeLine{area.x0, area.y0, area.x1, area.y1};
        return PrintWithTemporaryView(*block, params);
    });
}

VZ_API int vzPrintSetup(HANDLE hWindow) {
    return ApiGuard(0, [&]() -> int {
        HWND window = nullptr;
        if (VzWindow* view = VzWindow::FromHandle(hWindow); view && view->Window() && IsWindow(view->Window())) {
            SetErrorCode(kVzErrNone);
            window = view->Window();
        } else {
            SetErrorCode(kVzErrWrongObject);
            window = static_cast<HWND>(hWindow);
        }
        if (!IsWindow(window) && !IsHostWindow(window))
            return 0;
        const HWND focus = GetFocus();
        const int result = EnginePrintSettings().PrintSetup(window);
        if (focus && IsWindow(focus))
            SetFocus(focus);
        return result;
    });
}
