// The list of the grid: its geometry, painting, scrolling, mouse and keys.

#include <algorithm>
#include <string>

#include "dialogs/grid_window.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

// Draws and drives the grid's scrolling list straight on its window: header, rows and cells are
// painted by hand, and mouse and key messages become changes to marks, the current cell or the
// editor. ListWindowProc hands each message to the painting, scrolling, mouse or key method;
// GridWindowProc serves the window around it. They share top_ (first row shown), scrollX_ (pixels
// scrolled right) and the column widths, from which both painting and hit testing work out
// positions. Clicks and cursor keys meet in FocusRow, which settles marks and the current row.
// Handlers may change the list, so rows are looked up again after them.
constexpr COLORREF kListWhite = RGB(255, 255, 255);
constexpr COLORREF kListBlack = RGB(0, 0, 0);
constexpr COLORREF kGlyphGrey = RGB(128, 128, 128);
constexpr int kDividerGrip = 4;  // pixels either side of a header divider that start a width drag
// The floor for a width drag, which keeps a column from shrinking to nothing, where it could no
// longer be seen or hit.
constexpr int kMinColumnWidth = 8;

// Black and grey runs of the ascending glyph's rows (first, last black column; grey pixels); the
// descending glyph is the same picture upside down.
struct GlyphRow {
    // The range includes both ends. A row without black is written -1, -2, so that the drawing
    // loop runs zero times.
    int blackFrom, blackTo;
    // -1 means no grey pixel in that place.
    int grey1, grey2;
};
constexpr GlyphRow kAscendingGlyph[8] = {
    {-1, -2, 3, -1}, {3, 3, -1, -1}, {3, 3, 2, 4}, {2, 4, -1, -1},
    {2, 4, 1, 5},    {1, 5, -1, -1}, {1, 5, 0, 6}, {0, 6, -1, -1},
};

VzSize ClientSize(HWND window) {
    VzRect rect;
    // A zero size on failure is harmless to the callers' arithmetic, which limits its results from
    // below.
    if (!GetClientRect(window, &rect))
        return VzSize{0, 0};
    return VzSize{rect.Width(), rect.Height()};
}

// Escape in the list is the dialog's Cancel, as in any other control of a dialog.
void PassEscapeToDialog(HWND window) {
    for (HWND w = GetParent(window); w; w = GetParent(w)) {
        // Only the nearest running dialog above the list gets the command; the search stops there.
        // With none running, Escape does nothing.
        if (IsDialogRunning(w)) {
            SendMessage(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
    }
}

}  // namespace

// Paints a picture 7 pixels wide and 8 high with its top left corner at x, y. For descending order
// the table is read from the bottom: r = 0 takes row 7, black from 0 to 6, so the wide base comes
// out on top.
void DrawGridSortGlyph(VzDC* dc, int x, int y, bool ascending) {
    for (int r = 0; r < 8; ++r) {
        const GlyphRow& g = kAscendingGlyph[ascending ? r : 7 - r];
        for (int c = g.blackFrom; c <= g.blackTo; ++c)
            dc->SetPixel(x + c, y + r, kListBlack);
        if (g.grey1 >= 0)
            dc->SetPixel(x + g.grey1, y + r, kGlyphGrey);
        if (g.grey2 >= 0)
            dc->SetPixel(x + g.grey2, y + r, kGlyphGrey);
    }
}

// ---- Geometry -----------------------------------------------------------------------------------------------

int CQyGridWnd::ColumnLeft(int index) const {
    // The result is in client coordinates and is negative for columns scrolled off to the left.
    // With widths 50 and 80 and scrollX_ 20, column 1 starts at 30. An index past the last column
    // gives the right end of all columns.
    int x = -scrollX_;
    for (int i = 0; i < index && i < columnCount_; ++i)
        x += columns_[i].width;
    return x;
}

int CQyGridWnd::TotalWidth() const {
    int width = 0;
    for (int i = 0; i < columnCount_; ++i)
        width += columns_[i].width;
    return width;
}

// Counts whole rows only, so a row cut off at the bottom is painted but not counted. At least 1 is
// returned for a living window, however low, so that paging always has a step to make.
int CQyGridWnd::VisibleRowCount() const {
    if (!IsWindow(list_))
        return 0;
    return std::max(1, (ClientSize(list_).cy - kGridHeaderHeight) / kGridRowHeight);
}

VzRect CQyGridWnd::CellRect(int rowIndex, int columnIndex) const {
    // Rows above top_ give the default rectangle, but rows below the window's lower edge still get
    // their computed place, outside the client area.
    if (rowIndex < top_ || rowIndex >= ListCount() || columnIndex < 0 || columnIndex >= columnCount_)
        return VzRect{};
    const int left = ColumnLeft(columnIndex);
    const int top = kGridHeaderHeight + (rowIndex - top_) * kGridRowHeight;
    return VzRect{left, top, left + columns_[columnIndex].width, top + kGridRowHeight};
}

// Each column owns its left edge but not its right one, so neighbours never both claim a pixel.
// Right of the last column the answer is -1.
int CQyGridWnd::ColumnAtX(int x) const {
    int left = -scrollX_;
    for (int i = 0; i < columnCount_; ++i) {
        const int right = left + columns_[i].width;
        if (x >= left && x < right)
            return i;
        left = right;
    }
    return -1;
}

// The header, and the empty space below the last row, give -1. A row only partly in sight can
// still be hit.
int CQyGridWnd::RowAtY(int y) const {
    if (y < kGridHeaderHeight)
        return -1;
    const int index = top_ + (y - kGridHeaderHeight) / kGridRowHeight;
    return index < ListCount() ? index : -1;
}

// ---- Scrolling ----------------------------------------------------------------------------------------------

void CQyGridWnd::UpdateScrollBars() {
    if (!IsWindow(list_))
        return;
    const VzSize size = ClientSize(list_);
    const int visible = VisibleRowCount();
    // Both offsets are pulled back into range first, since the list may have become shorter or the
    // window larger. The inner max keeps the upper limit from falling below 0, which std::clamp
    // does not allow.
    top_ = std::clamp(top_, 0, std::max(0, ListCount() - visible));
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, TotalWidth() - size.cx));
    VzScrollInfo v;
    // A scroll bar's thumb stops at max - page + 1, which must agree with the limit for top_. With
    // 100 rows and 20 visible, max is 99 and page 20, so the last position is 80, the same as 100
    // - 20.
    v.max = std::max(0, ListCount() - 1);
    v.page = static_cast<unsigned>(visible);
    v.pos = top_;
    SetScrollInfo(list_, SB_VERT, v, true);
    VzScrollInfo h;
    h.max = std::max(0, TotalWidth() - 1);
    h.page = static_cast<unsigned>(std::max(0, size.cx));
    h.pos = scrollX_;
    SetScrollInfo(list_, SB_HORZ, h, true);
}

// Callers may pass any row number: it is limited here, and nothing is repainted if the position
// stays the same.
void CQyGridWnd::ScrollTo(int top) {
    const int limit = std::max(0, ListCount() - VisibleRowCount());
    top = std::clamp(top, 0, limit);
    if (top == top_)
        return;
    top_ = top;
    if (IsWindow(list_)) {
        VzScrollInfo v;
        // Only the position is sent; the range and page set by UpdateScrollBars stay in force.
        v.mask = SIF_POS;
        v.pos = top_;
        SetScrollInfo(list_, SB_VERT, v, true);
    }
    Invalidate();
}

// Scrolls no further than needed: a row above the view becomes the first one, a row below it the
// last whole one. With top_ 10 and 5 visible rows, index 17 scrolls to 13, showing 13 to 17.
void CQyGridWnd::EnsureVisible(int index) {
    if (index < 0 || index >= ListCount())
        return;
    const int visible = VisibleRowCount();
    if (index < top_)
        ScrollTo(index);
    else if (index >= top_ + visible)
        ScrollTo(index - visible + 1);
}

void CQyGridWnd::OnListScroll(int bar, int code) {
    VzScrollInfo info;
    // The thumb position is asked of the bar because the scroll message carries it in 16 bits
    // only, too few for a long list.
    info.mask = SIF_ALL;
    GetScrollInfo(list_, bar, &info);
    if (bar == SB_VERT) {
        const int page = VisibleRowCount();
        int top = top_;
        switch (code) {
            case SB_LINEUP: --top; break;
            case SB_LINEDOWN: ++top; break;
            case SB_PAGEUP: top -= page; break;
            case SB_PAGEDOWN: top += page; break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: top = info.trackPos; break;
            case SB_TOP: top = 0; break;
            // One past any valid position on purpose; ScrollTo brings it back to the last full
            // page.
            case SB_BOTTOM: top = ListCount(); break;
            default: return;
        }
        ScrollTo(top);
        return;
    }
    // The horizontal bar counts pixels, not rows, and does its own limiting, as ScrollTo handles
    // top_ alone.
    const int width = ClientSize(list_).cx;
    int x = scrollX_;
    switch (code) {
        case SB_LINEUP: x -= 16; break;
        case SB_LINEDOWN: x += 16; break;
        case SB_PAGEUP: x -= width; break;
        case SB_PAGEDOWN: x += width; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: x = info.trackPos; break;
        default: return;
    }
    x = std::clamp(x, 0, std::max(0, TotalWidth() - width));
    if (x != scrollX_) {
        scrollX_ = x;
        VzScrollInfo h;
        h.mask = SIF_POS;
        h.pos = scrollX_;
        SetScrollInfo(list_, SB_HORZ, h, true);
        Invalidate();
    }
}

// ---- Painting -----------------------------------------------------------------------------------------------

void CQyGridWnd::PaintHeader(VzDC* dc) {
    const int width = dc->Target().Width();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    dc->FillSolidRect(VzRect{0, 0, width, kGridHeaderHeight}, face);
    dc->SetTextColor(kListBlack);
    int left = -scrollX_;
    for (int i = 0; i < columnCount_ && left < width; ++i) {
        const QyGridColumn& column = columns_[i];
        const int right = left + column.width;
        if (right > 0) {
            const VzRect cell{left, 0, right, kGridHeaderHeight};
            // Clipping to the column keeps long text and the glyph out of the next one; saving and
            // restoring per column stops the clip regions from adding up.
            dc->SaveDC();
            dc->IntersectClipRect(cell.left, cell.top, cell.right, cell.bottom);
            const bool glyph = i == sortColumn_ && sortableHeaders_;
            VzRect textRect{left + 6, 0, right - (glyph ? 18 : 4), kGridHeaderHeight};
            // A right-aligned column that shows the glyph is drawn from the left instead, because
            // the glyph's place is reckoned from the left end of the text.
            if ((column.kind & 0xFF) == kGridTextRight && !glyph)
                dc->DrawText(column.text, textRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            else
                dc->DrawText(column.text, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
            if (glyph) {
                const int textWidth = std::min(dc->GetTextExtent(column.text).cx, std::max(0, textRect.Width()));
                // The glyph follows the text by 6 pixels but stays inside the column. For a column
                // from 0 to 100, text 40 wide puts it at 52; text too long is cut to 76, and 88 is
                // then limited to 86.
                const int gx = std::min(left + 6 + textWidth + 6, right - 14);
                DrawGridSortGlyph(dc, gx, (kGridHeaderHeight - 8) / 2, ascending_);
            }
            dc->RestoreDC(-1);
            dc->FillSolidRect(VzRect{right - 1, 2, right, kGridHeaderHeight - 3}, shadow);
        }
        left = right;
    }
    dc->FillSolidRect(VzRect{0, kGridHeaderHeight - 1, width, kGridHeaderHeight}, shadow);
}

void CQyGridWnd::PaintRow(VzDC* dc, int index, int y) {
    CQyTRow* row = items_[static_cast<size_t>(index)];
    const int width = dc->Target().Width();
    // Pointer and index must both match, so another row that has moved to the current index is not
    // shown as the current one.
    const bool selected = row == currentRow_ && index == currentIndex_;
    COLORREF back, text;
    if (selected) {
        back = kGridSelectedBack;
        text = kListWhite;
    } else if (row->marked) {
        back = kGridMarkedBack;
        text = kListWhite;
    } else {
        // 0xFFFFFFFF stands for "no colour of its own" and gives the list's white or black. A
        // row's own colours show only while it is neither current nor marked.
        back = row->background == 0xFFFFFFFFu ? kListWhite : row->background;
        text = row->textColor == 0xFFFFFFFFu ? kListBlack : row->textColor;
    }
    // The background runs the full window width, past the last column, so the row needs no
    // separate erasing.
    dc->FillSolidRect(VzRect{0, y, width, y + kGridRowHeight}, back);
    row->markShown = row->marked;
    dc->SetTextColor(text);
    char16_t buffer[kGridCellTextCapacity + 1];
    int left = -scrollX_;
    for (int i = 0; i < columnCount_ && left < width; ++i) {
        const QyGridColumn& column = columns_[i];
        const int right = left + column.width;
        // Columns scrolled out on the left are not drawn but must still move `left` on for those
        // after them.
        if (right <= 0) {
            left = right;
            continue;
        }
        const VzRect cell{left + 1, y + 1, right - 1, y + kGridRowHeight - 1};
        if (selected && i == currentColumn_) {
            VzBrush frame;
            frame.color = text;
            dc->FrameRect(cell, frame);
        } else {
            dc->FillSolidRect(VzRect{right - 1, y, right, y + kGridRowHeight}, kGridLineColor);
        }
        // The cell being edited keeps its background, but its text is left out because the edit
        // control shows it.
        const bool underEditor = edit_ && index == editedRow_ && i == editedColumn_;
        if (!underEditor && cell.Width() > 0) {
            dc->SaveDC();
            dc->IntersectClipRect(cell.left, cell.top, cell.right, cell.bottom);
            const int kind = column.kind & 0xFF;
            if (kind == kGridOwnerDraw) {
                if (OnDrawCell)
                    OnDrawCell(dc, cell, this, row, column.id);
            } else if (kind <= kGridChoice) {
                // Cleared for each cell, so that nothing of the previous cell's text can follow a
                // shorter one. The extra element holds the terminator, which is set again after
                // the call.
                std::fill(buffer, buffer + kGridCellTextCapacity + 1, u'\0');
                if (row->GetCellText(this, column.id, buffer, kGridCellTextCapacity)) {
                    buffer[kGridCellTextCapacity] = u'\0';
                    const std::u16string_view cellText(buffer);
                    if (kind == kGridTextRight) {
                        dc->SetTextAlign(TA_RIGHT | TA_TOP);
                        dc->TextOut(cell.right - 3, cell.top + 1, cellText);
                    } else {
                        dc->SetTextAlign(TA_LEFT | TA_TOP);
                        dc->TextOut(cell.left + 3, cell.top + 1, cellText);
                    }
                }
            }
            dc->RestoreDC(-1);
            // A draw handler may have chosen another colour; the cells after it need the row's own
            // again.
            dc->SetTextColor(text);
        }
        left = right;
    }
}

void CQyGridWnd::PaintList(VzDC* dc, const VzRect& invalid) {
    const int width = dc->Target().Width();
    const int height = dc->Target().Height();
    dc->SelectFont(DefaultGuiFont());
    dc->SetBkMode(TRANSPARENT);
    if (!edit_)
        editedRow_ = editedColumn_ = -1;
    int y = kGridHeaderHeight;
    // Only the rows in sight (and within the invalid part) are drawn.
    for (int index = top_; index < ListCount() && y < height; ++index, y += kGridRowHeight) {
        // A skipped row still advances y in the loop header, so the rows after it keep their
        // places.
        if (y + kGridRowHeight <= invalid.top || y >= invalid.bottom)
            continue;
        PaintRow(dc, index, y);
    }
    // The space under the last row has to be filled here, because the window's background erase is
    // switched off.
    if (y < height)
        dc->FillSolidRect(VzRect{0, y, width, height}, kListWhite);
    // DrawText, which the header uses, works from left and top alignment.
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    if (invalid.top < kGridHeaderHeight)
        PaintHeader(dc);
}

// ---- Marks and the current row ------------------------------------------------------------------------------

void CQyGridWnd::FocusRow(int index, int hoverColumn, bool shift, bool ctrl) {
    // Handles mouse and cursor keys alike. Ctrl alone toggles one mark, Shift adds a range of
    // marks, and neither leaves this row as the only one marked, unless the column keeps marks.
    CQyTRow* row = GetRow(index);
    if (!row)
        return;
    // In a column flagged kGridKeepMarks, Ctrl does not toggle, and a plain click on a marked row
    // leaves all marks standing, so that the click can serve the whole marked set.
    const bool keepColumn = hoverColumn >= 0 && (columns_[hoverColumn].kind & kGridKeepMarks);
    if (ctrl && !shift && !keepColumn) {
        // Ctrl in a plain column toggles the row's mark; the current row stays.
        row->marked = !row->marked;
        if (row->marked)
            row->markShown = true;
        Invalidate();
        return;
    }
    // Choosing the current row again changes nothing, its marks and those of other rows included.
    if (index == currentIndex_ && row == currentRow_)
        return;
    EndEdit(false);
    if (shift) {
        // The range runs from the current row, or is the one row if there is no current one in the
        // list. Earlier marks stay. As the current row moves along, Shift on 6 with 3 current
        // marks 3 to 6, and the next range starts at 6.
        const int from = IndexOfRow(currentRow_) >= 0 ? currentIndex_ : index;
        for (int i = std::min(from, index); i <= std::max(from, index); ++i)
            items_[static_cast<size_t>(i)]->marked = true;
    } else if (!ctrl) {
        if (!(keepColumn && row->marked))
            SetMarkAll(false);
        row->marked = true;
    }
    EnsureVisible(index);
    Invalidate();
    SetCurrent(row, index);
}

// ---- Mouse --------------------------------------------------------------------------------------------------

void CQyGridWnd::OnListMouse(uint32_t message, uintptr_t keys, int x, int y) {
    if (message == WM_MOUSEMOVE) {
        // Remembered for OnListKey, which needs the column under the pointer.
        hoverX_ = x;
        if (dragColumn_ >= 0) {
            // Reckoned from the start of the drag, not from the last move, so the limit loses
            // nothing: from width 60 at x = 100, moving to 30 gives 8, and moving back to 100
            // gives 60 again.
            columns_[dragColumn_].width = std::max(kMinColumnWidth, dragStartWidth_ + x - dragStartX_);
            Invalidate();
        }
        return;
    }
    if (message == WM_LBUTTONUP) {
        if (dragColumn_ >= 0) {
            // Cleared before the capture is released, since the release itself brings
            // WM_CAPTURECHANGED.
            dragColumn_ = -1;
            ReleaseCapture();
            UpdateScrollBars();
        }
        return;
    }
    hoverX_ = x;
    // A click on the list closes an open choice box without a choice, and then counts as any click.
    if (choice_)
        CloseChoice();
    const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    ::SetFocus(list_);
    if (y < kGridHeaderHeight) {
        if (!left)
            return;
        // A press on a divider starts a width drag; elsewhere on the header it sorts.
        int right = -scrollX_;
        for (int i = 0; i < columnCount_; ++i) {
            right += columns_[i].width;
            // Tested before sorting, so a press near a divider never sorts. With a divider at 100,
            // x from 96 to 104 takes hold of it; where two are that close, the left one wins.
            if (std::abs(x - right) <= kDividerGrip) {
                dragColumn_ = i;
                dragStartX_ = x;
                dragStartWidth_ = columns_[i].width;
                SetCapture(list_);
                return;
            }
        }
        // The second press of a double click does not sort again.
        if (message == WM_LBUTTONDOWN)
            ClickHeader(ColumnAtX(x));
        return;
    }
    // Closed before the row is looked up, so that the index fits the list as it stands afterwards.
    EndEdit(false);
    const int index = RowAtY(y);
    const int column = ColumnAtX(x);
    if (index < 0) {
        // Below the rows: the current row stays selected.
        if (currentRow_)
            SelectRow(currentRow_);
        if (message == WM_RBUTTONDOWN && OnCellRightClick)
            OnCellRightClick(this, nullptr, 0);
        return;
    }
    const bool shift = (keys & MK_SHIFT) != 0;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    // The first press of a double click has already done this; a second pass would undo a Ctrl
    // toggle.
    if (message != WM_LBUTTONDBLCLK)
        FocusRow(index, column, shift, ctrl);
    CQyTRow* row = GetRow(index);
    if (column >= 0)
        currentColumn_ = column;
    Invalidate();
    if (!row || column < 0)
        return;
    const int columnId = columns_[column].id;
    if (message == WM_LBUTTONDBLCLK) {
        bool edit = false;
        if (!row->readOnly && OnCellDoubleClick) {
            OnCellDoubleClick(this, row, columnId, &edit);
            // The handler may have removed or moved rows, so the editor opens only if the same row
            // is still at this index.
            if (edit && GetRow(index) == row)
                BeginEdit(index, currentColumn_);
        }
        return;
    }
    // Without either handler a click only selects; choice cells do not open then either.
    if (!OnCellClick && !OnCellRightClick)
        return;
    if (message == WM_RBUTTONDOWN) {
        if (OnCellRightClick)
            OnCellRightClick(this, row, columnId);
        return;
    }
    // Comes after the right click, which is therefore reported for read-only rows too.
    if (row->readOnly)
        return;
    if ((columns_[column].kind & 0xFF) == kGridChoice) {
        OpenChoiceList(false);
        return;
    }
    if (!OnCellClick)
        return;
    bool edit = false;
    OnCellClick(this, row, columnId, &edit);
    if (edit && GetRow(index) == row)
        BeginEdit(index, column);
}

// ---- Keys ---------------------------------------------------------------------------------------------------

bool CQyGridWnd::OnListKey(int vk) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Cursor keys follow the mark rules of the column under the pointer, not those of the current
    // column.
    const int hoverColumn = hoverX_ >= 0 ? ColumnAtX(hoverX_) : -1;
    const int columnId = currentColumn_ < columnCount_ ? columns_[currentColumn_].id : 0;
    // The handler sees these keys first and can take them over by returning true.
    if (OnKey && (vk == VK_TAB || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_DOWN)) {
        if (OnKey(this, currentRow_, columnId, vk))
            return true;
    }
    const int page = VisibleRowCount();
    const int last = ListCount() - 1;
    // Goes past the ends stop at the first or last row, and an empty list ignores the key. Shift
    // extends the marks; Ctrl alone toggles the target row's mark while the current row stays, as
    // with a Ctrl click.
    auto moveTo = [&](int index) {
        if (last >= 0)
            FocusRow(std::clamp(index, 0, last), hoverColumn, shift, ctrl);
        return true;
    };
    switch (vk) {
        case VK_UP: return moveTo(currentIndex_ - 1);
        case VK_DOWN: return moveTo(currentIndex_ + 1);
        case VK_PRIOR: return moveTo(currentIndex_ - page);
        case VK_NEXT: return moveTo(currentIndex_ + page);
        case VK_HOME: return ctrl ? true : moveTo(0);
        case VK_END: return moveTo(last);
        case VK_LEFT:
            currentColumn_ = std::max(0, currentColumn_ - 1);
            Invalidate();
            return true;
        case VK_RIGHT:
            // The outer max covers a grid without columns, where the inner limit would be -1.
            currentColumn_ = std::max(0, std::min(columnCount_ - 1, currentColumn_ + 1));
            Invalidate();
            return true;
        case VK_RETURN: {
            CQyTRow* row = GetRow(currentIndex_);
            if (!row || row->readOnly)
                return true;
            // With a handler, a choice cell opens its list and other cells are edited only if the
            // handler sets `edit`; otherwise the focus goes back to the grid. Without one, Enter
            // edits at once.
            if (OnEnterKey) {
                if (currentColumn_ < columnCount_ && (columns_[currentColumn_].kind & 0xFF) == kGridChoice) {
                    OpenChoiceList(true);
                    return true;
                }
                bool edit = false;
                OnEnterKey(this, row, columnId, &edit);
                if (!edit) {
                    SetFocus();
                    return true;
                }
            }
            BeginEditCurrent();
            return true;
        }
        case VK_INSERT:
            if (OnInsertKey)
                OnInsertKey(this, currentRow_);
            return true;
        case VK_DELETE:
            if (OnDeleteKey) {
                CQyTRow* row = currentRow_;
                // Forgotten before the call, because the handler may destroy the row and leave the
                // pointer dangling. The handler gets null if there was no current row.
                currentRow_ = nullptr;
                OnDeleteKey(this, row);
            }
            return true;
        case 'A':
            if (ctrl)
                SetMarkAll(true);
            return true;
        case VK_ESCAPE:
            PassEscapeToDialog(list_);
            return true;
        default:
            return false;
    }
}

// ---- Procedures ---------------------------------------------------------------------------------------------

intptr_t CQyGridWnd::ListWindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* grid = static_cast<CQyGridWnd*>(GetWindowUserData(window));
    // Messages that come before the grid has stored this handle, or after WM_DESTROY has cleared
    // it, get default handling.
    if (!grid || grid->list_ != window)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
        case WM_PAINT: {
            VzRect invalid;
            if (VzDC* dc = BeginPaint(window, &invalid)) {
                grid->PaintList(dc, invalid);
                EndPaint(window);
            }
            return 0;
        }
        // Claims the erase is done: PaintList covers the whole area itself, and erasing first
        // would flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            grid->UpdateScrollBars();
            return 0;
        case WM_VSCROLL:
            grid->OnListScroll(SB_VERT, LOWORD(wParam));
            return 0;
        case WM_HSCROLL:
            grid->OnListScroll(SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL: {
            // The cast restores the sign of the wheel's movement. One notch away from the user is
            // 120, which takes top_ from 10 to 7.
            const int delta = static_cast<int16_t>(HIWORD(wParam));
            grid->ScrollTo(grid->top_ - delta / WHEEL_DELTA * 3);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
            grid->OnListMouse(message, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        // Losing the capture to another window ends the drag; the width reached so far stays.
        case WM_CAPTURECHANGED:
            grid->dragColumn_ = -1;
            return 0;
        case WM_KEYDOWN:
            grid->OnListKey(static_cast<int>(wParam));
            return 0;
        case WM_DESTROY:
            // The editor is closed while list_ still names the window.
            grid->EndEdit(false);
            grid->list_ = nullptr;
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

intptr_t CQyGridWnd::GridWindowProc(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* grid = static_cast<CQyGridWnd*>(GetWindowUserData(window));
    if (!grid || grid->grid_ != window)
        return DefWindowProc(window, message, wParam, lParam);
    switch (message) {
        case WM_TIMER:
            if (wParam == static_cast<uintptr_t>(kGridEditId))
                grid->OnEditTimer();
            return 0;
        case WM_DRAWITEM:
            if (static_cast<int>(wParam) == kGridChoiceId)
                grid->DrawChoiceItem(reinterpret_cast<const VzDrawItem*>(lParam));
            return 1;
        // Arrow keys in the choice box send LBN_SELCHANGE as well; the state of the left button
        // tells a click from them, so keys can move through the choices without confirming one.
        case WM_COMMAND:
            // A click on a choice confirms it.
            if (LOWORD(wParam) == kGridChoiceId &&
                (HIWORD(wParam) == LBN_DBLCLK || (HIWORD(wParam) == LBN_SELCHANGE && GetKeyState(VK_LBUTTON) < 0)))
                grid->CommitChoice();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            // The sunken edge around the list.
            VzRect invalid;
            if (VzDC* dc = BeginPaint(window, &invalid)) {
                VzRect client;
                GetClientRect(window, &client);
                VzBrush edge;
                edge.color = GetSysColor(COLOR_BTNSHADOW);
                dc->FrameRect(client, edge);
                EndPaint(window);
            }
            return 0;
        }
        case WM_DESTROY:
            grid->EndEdit(false);
            grid->grid_ = nullptr;
            // A parent gets WM_DESTROY before its children, so the list's own message then finds
            // list_ cleared and goes to the default procedure instead of ending the edit twice.
            grid->list_ = nullptr;
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}
