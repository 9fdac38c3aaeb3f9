// The block a host's view shows (vzWndSetBlock) and the view's layout tabs (vzWndTabAdd, vzWndTabSelect,
// vzWndTabClear), which a host that shows no drawing in the view manages itself.

#include <cstdint>

#include "api/api_frame.h"
#include "api/api_window_check.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "platform/message_box.h"
#include "platform/win_defs.h"
#include "view/view_window.h"

namespace {

// The host's tab identifiers are ints; as tab keys they are their 32 bits, the low word of a block id.
uint64_t TabId(int id) { return static_cast<uint32_t>(id); }

}  // namespace

// A block is shown as it is; a drawing shows its current block definition (none: the view shows nothing);
// null shows nothing. Any other object is refused and the view keeps what it shows.
VZ_API BOOL vzWndSetBlock(HANDLE hVzWnd, HANDLE hBlockOrDrw) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzWindow* view = CheckedView(hVzWnd);
        if (!view) {
            VzMessageBox(nullptr, u"hVzWnd invalid", u"ERROR", MB_OK);
            return 0;
        }
        VzDbBlock* block = AsBlock(hBlockOrDrw);
        if (!block && hBlockOrDrw) {
            VzDrawing* drawing = AsDrawing(hBlockOrDrw);
            if (!drawing) {
                SetErrorCode(kVzErrWrongObject);
                return 0;
            }
            block = static_cast<VzDbBlock*>(drawing->Blocks().GetCurrent());
        }
        SetErrorCode(kVzErrNone);
        VzWindow::InUse inUse(view);
        view->SetBlock(block, true);
        return 1;
    });
}

VZ_API BOOL vzWndTabAdd(HANDLE hVzWnd, int idTab, const char16_t* szText, const char16_t* szTooltip, HANDLE hBlock) {
    return OnView(hVzWnd, [&](VzWindow& v) {
        return v.AddTab(TabId(idTab), HostText(szText), HostText(szTooltip), AsBlock(hBlock)) ? 1 : 0;
    });
}

VZ_API BOOL vzWndTabSelect(HANDLE hVzWnd, int idTab) {
    return OnView(hVzWnd, [&](VzWindow& v) { return v.SelectTab(TabId(idTab)) ? 1 : 0; });
}

VZ_API BOOL vzWndTabClear(HANDLE hVzWnd) {
    return OnView(hVzWnd, [](VzWindow& v) {
        v.ClearTabs();
        return 1;
    });
}
