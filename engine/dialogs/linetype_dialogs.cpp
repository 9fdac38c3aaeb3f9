#include "dialogs/linetype_dialogs.h"

#include <algorithm>

#include "database/drawing.h"
#include "database/linetype.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

constexpr int kHelpId = 9;
constexpr int kCancelId = 2;

struct SelectRun {
    VzDrawing* drawing = nullptr;
    VzDbLinetype* selected = nullptr;
    VzDbLinetype* chosen = nullptr;
    const VzDialogView* view = nullptr;
};
SelectRun selectRun;
int selectWidths[2] = {150, 350};

void Fill(CQyGridWnd& grid) {
    grid.ClearRows();
    VzDbLinetypeTable& table = selectRun.drawing->Linetypes();
    CQyTRow* select = nullptr;
    for (VzDbTableRecord* r = table.First(); r; r = table.Next(r)) {
        if (r->IsDeleted())
            continue;
        CQyTRow* row = grid.AddRow(new CSltRow(static_cast<VzDbLinetype*>(r)));
        if (r == selectRun.selected)
            select = row;
    }
    grid.SetSortColumn(0);
    grid.Rebuild();
    grid.SelectRow(select ? select : grid.GetRow(0));
}

intptr_t SelectProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    CQyGridWnd& grid = SelectLinetypeGrid();
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowText(dialog, DialogText(u"DG_SELLTYPE"));
            SetDialogIcons(dialog);
            CenterDialogOnScreen(dialog);
            VzRect client;
            GetClientRect(dialog, &client);
            grid.RemoveColumns();
            grid.AddColumn(0, DialogText(u"DG_SLT_H_NAME"), selectWidths[0], kGridTextLeft, true);
            grid.AddColumn(1, DialogText(u"DG_SLT_H_DESCR"), selectWidths[1], kGridTextLeft, true);
            grid.OnCellDoubleClick = [](CQyGridWnd* g, CQyTRow* row, int, bool* edit) {
                if (edit)
                    *edit = false;
                if (row)
                    SendMessage(GetParent(g->GridWindow()), WM_COMMAND, kSelectLinetypeOkId, 0);
            };
            if (grid.CreateGridWnd(8, 8, client.Width() - 16, client.Height() - 50, dialog, kSelectLinetypeGridId,
                                   true))
                Fill(grid);
            SetDlgItemText(dialog, kSelectLinetypeOkId, DialogText(u"DG_OK"));
            SetDlgItemText(dialog, kCancelId, DialogText(u"DG_CANCEL"));
            SetDlgItemText(dialog, kHelpId, DialogText(u"DG_HELP"));
            HideHelpWithoutHost(dialog, {kSelectLinetypeOkId, kCancelId});
            grid.SetFocus();
            return 0;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == kSelectLinetypeOkId) {
                CQyTRow* row = grid.CurrentRow();
                selectRun.chosen = row ? static_cast<CSltRow*>(row)->Linetype() : nullptr;
                EndDialog(dialog, IDOK);
                return 1;
            }
            if (id == kCancelId) {
                EndDialog(dialog, IDCANCEL);
                return 1;
            }
            if (id == kHelpId) {
                FireDialogHelp(selectRun.view, 12);
                return 1;
            }
            return 0;
        }
        case WM_CLOSE:
            EndDialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
    }
}

VzDialogTemplate SelectTemplate() {
    VzDialogTemplate t;
    t.id = kSelectLinetypeDialogId;
    t.cx = 300;
    t.cy = 200;
    t.caption = u"Select Linetype";
    t.controls.push_back({VzControlKind::DefPushButton, kSelectLinetypeOkId, 135, 180, 50, 14, u"OK", WS_TABSTOP});
    t.controls.push_back({VzControlKind::PushButton, kCancelId, 190, 180, 50, 14, u"Cancel", WS_TABSTOP});
    t.controls.push_back({VzControlKind::PushButton, kHelpId, 245, 180, 50, 14, u"Help", WS_TABSTOP});
    return t;
}

}  // namespace

bool CSltRow::GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) {
    const std::u16string text = columnId == 0 ? linetype_->GetDisplayName() : linetype_->GetDescription();
    std::copy_n(text.begin(), std::min<size_t>(text.size(), static_cast<size_t>(std::max(capacity, 0))), buffer);
    return true;
}

int CSltRow::Compare(const CQyTRow* other, int columnId, bool ascending) {
    const VzDbLinetype* b = static_cast<const CSltRow*>(other)->linetype_;
    const int order = columnId == 0 ? linetype_->GetDisplayName().compare(b->GetDisplayName())
                                    : linetype_->GetDescription().compare(b->GetDescription());
    const int sign = order < 0 ? -1 : order > 0 ? 1 : 0;
    return ascending ? sign : -sign;
}

CQyGridWnd& SelectLinetypeGrid() {
    static CQyGridWnd grid;
    return grid;
}

bool RunSelectLinetypeDialog(HWND owner, const VzDialogView* view, VzDrawing& drawing, VzDbLinetype*& linetype) {
    if (selectRun.drawing)
        return false;  // one at a time
    selectRun = SelectRun{&drawing, linetype, nullptr, view};
    static const VzDialogTemplate dialogTemplate = SelectTemplate();
    const intptr_t result = DialogBoxIndirectParam(dialogTemplate, owner, &SelectProc, 0);
    CQyGridWnd& grid = SelectLinetypeGrid();
    for (int i = 0; i < 2; ++i)
        if (const QyGridColumn* column = grid.GetColumn(i))
            selectWidths[i] = column->width;
    grid.ClearRows();
    const bool confirmed = result == IDOK && selectRun.chosen;
    if (confirmed)
        linetype = selectRun.chosen;
    selectRun = SelectRun{};
    if (owner)
        InvalidateRect(owner, nullptr, true);
    return confirmed;
}
