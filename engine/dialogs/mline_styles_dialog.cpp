/*
 * Runs the modal dialog that edits a drawing's multiline styles in place, with undo on Cancel.
 * RunMlineStylesDialog saves the table, adds a temporary block with a preview multiline and opens
 * the dialog; MlineStylesProc sends commands to helpers that change the selected style directly.
 * FillMlsStyleList chooses the selection and ShowMlsStyle copies it to the controls, so Fill comes
 * before Show. After the dialog closes the preview block is removed, then the styles are either
 * restored or sorted, purged and kept. The helpers share g_mls, which is valid between the start
 * of a run and EndRun.
 */
#include "dialogs/mline_styles_dialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/linetype.h"
#include "database/mline_style.h"
#include "database/units_record.h"
#include "database/value_text.h"
#include "dialogs/color_dialog.h"
#include "dialogs/color_items.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_preview.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/linetype_dialogs.h"
#include "entities/linear/mline.h"
#include "entities/linear/vertex.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

constexpr std::u16string_view kMlsPreviewBlockName = u"T#1JFFABAz";
constexpr int kMlsNameChars = 256;
constexpr double kMlsPreviewZoom = 0.9;

// The dialog's state while it runs, and the place it keeps while the library is loaded.
struct VzMlineStylesWorld {
    VzKeptPlace place;
    bool running = false;
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    HWND dialog = nullptr;
    VzDbMlineStyle* selected = nullptr;
    double scale = 1.0;
    int justification = 1;
    // Row of the elements list clicked last, -1 for none; ClickMlsElement edits when the same row
    // is clicked again.
    int lastClicked = -1;
    // True while ShowMlsStyle writes the controls; MlineStylesProc ignores WM_COMMAND meanwhile,
    // so the dialog's own writes are not taken for user input.
    bool filling = false;
    VzDbBlock* previewBlock = nullptr;
    VzDbMline* previewMline = nullptr;
    std::unique_ptr<VzWindow> previewView;
    CGeLine previewExtents;

    void EndRun() {
        running = false;
        view = nullptr;
        drawing = nullptr;
        dialog = nullptr;
        selected = nullptr;
        lastClicked = -1;
        filling = false;
        previewBlock = nullptr;
        previewMline = nullptr;
        previewView.reset();
    }
};

VzMlineStylesWorld g_mls;

bool MlsLocked() { return g_mls.drawing && g_mls.drawing->locked != 0; }

VzDbMlineStyleTable& MlsTable() { return g_mls.drawing->MlineStyles(); }

// The style the list item names, when it is still a style of the table.
VzDbMlineStyle* MlsStyleOf(intptr_t data) {
    // The item data is compared as a number and never dereferenced, so a removed style's pointer
    // or the -1 of a failed list message yields null.
    for (VzDbMlineStyle* s = MlsTable().FirstStyle(); s; s = MlsTable().NextStyle(s))
        if (reinterpret_cast<intptr_t>(s) == data)
            return s;
    return nullptr;
}

// ---- preview ----

void UpdateMlsPreview() {
    VzDbMline* m = g_mls.previewMline;
    VzDbMlineStyle* style = g_mls.selected;
    if (!m || !style) {
        RedrawDialogItem(g_mls.dialog, kMlsPreview);
        return;
    }
    VzDialogPreview::Quiet quiet;
    m->SetStyle(style);
    m->ClearVertices();
    // Three vertices along x so that the joint shows in the middle.
    const double w = 3.0 * (style->maxOffset - style->minOffset);
    // With offsets from -0.5 to 0.5 the span is 1 and w is 3, so the vertices lie at -3, 0 and 3
    // and the line is six times as long as it is wide.
    m->AddVertex(CGePoint{-w, 0.0});
    m->AddVertex(CGePoint{0.0, 0.0});
    m->AddVertex(CGePoint{w, 0.0});
    m->Update();
    // Extents are measured after the multiline has been updated and kept in previewExtents, from
    // which the later paint takes its box.
    g_mls.previewBlock->UpdateExtents(nullptr);
    g_mls.previewExtents = g_mls.previewBlock->GetDisplayExtents();
    RedrawDialogItem(g_mls.dialog, kMlsPreview);
}

void PaintMlsPreview(const VzDrawItem& item) {
    if (!item.dc)
        return;
    // MakeMlsPreviewBlock can fail; the dialog then runs with a plain background in the preview.
    if (!g_mls.previewView || !g_mls.previewBlock) {
        item.dc->FillSolidRect(item.rect, VzDialogPreview::kBackground);
        return;
    }
    const CGeLine box = g_mls.previewExtents;
    VzDialogPreview::PaintView(*g_mls.previewView, *item.dc, item.rect,
                               [box](VzWindow& v) { VzDialogPreview::ShowBox(v, box, kMlsPreviewZoom); });
}

// The block of the edited drawing the preview multiline lives in while the dialog is open: its styles and
// linetypes are the drawing's own. A name the drawing already uses is passed over.
bool MakeMlsPreviewBlock() {
    VzDialogPreview::Quiet quiet;
    VzDbBlockTable& blocks = g_mls.drawing->Blocks();
    // The bare name is tried first, then the name with 1 to 99 appended. A block that was found
    // belongs to the drawing and must not be taken, since RemoveMlsPreviewBlock deletes the block
    // kept here.
    for (int n = 0; n < 100 && !g_mls.previewBlock; ++n) {
        std::u16string name(kMlsPreviewBlockName);
        if (n > 0)
            name += IntToText(n);
        bool found = false;
        VzDbBlock* block = blocks.FindOrAdd(name, &found);
        if (block && !found)
            g_mls.previewBlock = block;
    }
    if (!g_mls.previewBlock)
        return false;
    g_mls.previewMline = g_mls.previewBlock->NewMline();
    if (g_mls.previewMline)
        g_mls.previewMline->SetColor(0x80000007u);
    g_mls.previewView = VzDialogPreview::MakeView();
    g_mls.previewView->SetBlock(g_mls.previewBlock, false);
    return true;
}

void RemoveMlsPreviewBlock() {
    if (!g_mls.previewBlock)
        return;
    VzDialogPreview::Quiet quiet;
    // The view lets go of the block before the block leaves the drawing; in the other order it
    // would still point to a removed block.
    if (g_mls.previewView)
        g_mls.previewView->SetBlock(nullptr, false);
    g_mls.previewView.reset();
    g_mls.drawing->Blocks().Remove(g_mls.previewBlock);
    g_mls.previewBlock = nullptr;
    g_mls.previewMline = nullptr;
}

// ---- the controls ----

void FillMlsStyleList() {
    HWND d = g_mls.dialog;
    VzDbMlineStyleTable& table = MlsTable();
    g_mls.selected = static_cast<VzDbMlineStyle*>(table.GetCurrent());
    SendDlgItemMessage(d, kMlsStyleList, LB_RESETCONTENT, 0, 0);
    int selectIndex = 0;
    for (VzDbTableRecord* record : table.SortedIndex()) {
        auto* style = static_cast<VzDbMlineStyle*>(record);
        if (style->IsDeleted())
            continue;
        const std::u16string name = style->GetDisplayName();
        const intptr_t index =
            SendDlgItemMessage(d, kMlsStyleList, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(name.c_str()));
        // The list style has no LBS_HASSTRINGS, so in Win32 the item stores the pointer passed to
        // LB_ADDSTRING, here to a name that dies with this pass of the loop. Setting the item data
        // replaces it with the style, which DrawMlsItem and the selection code look up.
        SendDlgItemMessage(d, kMlsStyleList, LB_SETITEMDATA, static_cast<uintptr_t>(index),
                           reinterpret_cast<intptr_t>(style));
        if (style == g_mls.selected)
            selectIndex = static_cast<int>(index);
    }
    SendDlgItemMessage(d, kMlsStyleList, LB_SETCURSEL, static_cast<uintptr_t>(selectIndex), 0);
    // When the current style is missing or deleted, selectIndex stayed 0, so item 0 is taken to
    // match the highlighted row; an empty list leaves the selection null.
    if (!g_mls.selected || g_mls.selected->IsDeleted())
        g_mls.selected = MlsStyleOf(SendDlgItemMessage(d, kMlsStyleList, LB_GETITEMDATA, 0, 0));
}

void ShowMlsStyle() {
    HWND d = g_mls.dialog;
    VzDbMlineStyle* s = g_mls.selected;
    // Setting the name field raises EN_CHANGE, which would otherwise run RenameMlsStyle in the
    // middle of the refresh.
    g_mls.filling = true;
    const VzDbTableRecord* current = MlsTable().GetCurrent();
    SetDlgItemText(d, kMlsCurrentLabel,
                   FormatDialogText(DialogText(u"DG_MLS_CURRENT"), {current ? current->GetDisplayName() : u""}));
    WriteDecimalField(d, kMlsScaleEdit, g_mls.scale, 5);
    SetDlgItemText(d, kMlsNameEdit, s ? s->GetDisplayName() : u"");
    const uint32_t flags = s ? s->flags : 0;
    CheckDialogItem(d, kMlsJoints, (flags & kVzMlineStyleJoints) != 0);
    CheckDialogItem(d, kMlsStartLine, (flags & kVzMlineStyleStartLine) != 0);
    CheckDialogItem(d, kMlsStartArc, (flags & kVzMlineStyleStartArc) != 0);
    CheckDialogItem(d, kMlsEndLine, (flags & kVzMlineStyleEndLine) != 0);
    CheckDialogItem(d, kMlsEndArc, (flags & kVzMlineStyleEndArc) != 0);
    SendDlgItemMessage(d, kMlsElements, LB_RESETCONTENT, 0, 0);
    // The rows are listed afresh: a click on one is a first click again.
    g_mls.lastClicked = -1;
    if (s) {
        // Sorting comes before the rows are added because row i stands for line i of the style.
        // The rows carry no text of their own: DrawMlsItem reads offset, colour and linetype from
        // the line.
        s->SortLines();
        for (int i = 0; i < s->LineCount(); ++i)
            SendDlgItemMessage(d, kMlsElements, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(u""));
    }
    // No row is selected after a refresh, hence Delete line is switched off until ClickMlsElement
    // or AddMlsLine enables it.
    SendDlgItemMessage(d, kMlsElements, LB_SETCURSEL, static_cast<uintptr_t>(-1), 0);
    EnableDialogItem(d, kMlsDeleteLine, false);
    // The default style can be neither renamed nor deleted, so those two controls are disabled;
    // its caps, joints and lines stay editable.
    const bool editable = s && !s->IsDefault();
    EnableDialogItems(d, {kMlsNameEdit, kMlsDelete}, editable);
    g_mls.filling = false;
    UpdateMlsPreview();
}

void DrawMlsItem(const VzDrawItem& item) {
    VzDC& dc = *item.dc;
    const bool selected = (item.state & ODS_SELECTED) != 0;
    dc.FillSolidRect(item.rect, selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
    dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    const int left = item.rect.left, top = item.rect.top;
    if (item.ctlId == kMlsStyleList) {
        // Looked up again at paint time, so an item whose style has left the table is drawn as an
        // empty row.
        if (const VzDbMlineStyle* style = MlsStyleOf(item.itemData))
            dc.TextOut(left + 1, top + 2, style->GetDisplayName());
        return;
    }
    const VzDbMlineStyle* s = g_mls.selected;
    // Win32 sends an item id of -1 for an empty list, and a row may be painted after its line is
    // gone; both stop before GetLineAt.
    if (!s || item.itemId < 0 || item.itemId >= s->LineCount())
        return;
    const VzDbMlineStyle::Line& line = s->GetLineAt(item.itemId);
    dc.TextOut(left + 2, top + 2, FormatDecimal(line.offset, 5, false));
    const COLORREF foreground = g_mls.view ? g_mls.view->foreground : RGB(255, 255, 255);
    DrawColorListItem(dc, VzRect{left + kMlsColorLeft, top, left + kMlsLinetypeLeft - 1, item.rect.bottom}, line.color,
                      foreground);
    // Set again because DrawColorListItem has used the same device context in between and may have
    // changed both.
    dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    const VzDbLinetype* linetype = s->GetLineLinetype(item.itemId);
    dc.TextOut(left + kMlsLinetypeLeft + 3, top + 2, linetype ? linetype->GetDisplayName() : u"");
}

void ToggleMlsFlag(uint32_t flag) {
    if (!g_mls.selected)
        return;
    // The bit is flipped, not read from the check box, so box and flag agree as long as they start
    // equal; ShowMlsStyle sees to that. The style itself changes at once, and RestoreState is what
    // undoes it.
    g_mls.selected->flags ^= flag;
    UpdateMlsPreview();
}

void RenameMlsStyle() {
    VzDbMlineStyle* s = g_mls.selected;
    // EN_CHANGE calls this for every edit of the field: typing AB into an empty field renames the
    // style to A and then to AB. Text that is empty or already a style's name leaves the name as
    // it was.
    const std::u16string name = DialogFieldText(g_mls.dialog, kMlsNameEdit, kMlsNameChars);
    // Not the standard style, a name, and none of the table's (compared without case).
    if (s && !s->IsDefault() && !name.empty() && !MlsTable().FindByName(name))
        MlsTable().Rename(s, name);
    // The list paints names straight from the styles, so a repaint shows the new one; the row
    // keeps its place until the list is filled again.
    InvalidateRect(GetDlgItem(g_mls.dialog, kMlsStyleList), nullptr, true);
    SetDlgItemText(g_mls.dialog, kMlsCurrentLabel,
                   FormatDialogText(DialogText(u"DG_MLS_CURRENT"),
                                    {MlsTable().GetCurrent() ? MlsTable().GetCurrent()->GetDisplayName() : u""}));
}

void SelectMlsStyleItem(bool makeCurrent) {
    const intptr_t index = SendDlgItemMessage(g_mls.dialog, kMlsStyleList, LB_GETCURSEL, 0, 0);
    VzDbMlineStyle* style =
        index < 0 ? nullptr
                  : MlsStyleOf(SendDlgItemMessage(g_mls.dialog, kMlsStyleList, LB_GETITEMDATA,
                                                  static_cast<uintptr_t>(index), 0));
    if (!style) {
        ShowDialogWarning(g_mls.dialog, DialogText(u"DG_MLS_NOSTYLE"));
        return;
    }
    g_mls.selected = style;
    g_mls.lastClicked = -1;
    ShowMlsStyle();
    if (makeCurrent && !MlsLocked()) {
        MlsTable().SetCurrent(style);
        // Shown a second time because the label with the current style's name was written before
        // SetCurrent.
        ShowMlsStyle();
    }
}

// A click on an element row: the second click on the same row edits the cell under the pointer.
void ClickMlsElement() {
    VzDbMlineStyle* s = g_mls.selected;
    HWND d = g_mls.dialog;
    const int index = static_cast<int>(SendDlgItemMessage(d, kMlsElements, LB_GETCURSEL, 0, 0));
    if (!s || index < 0 || index >= s->LineCount())
        return;
    EnableDialogItem(d, kMlsDeleteLine, s->LineCount() > 2);
    // A first click just remembers the row. A double click on a new row therefore arrives as
    // LBN_SELCHANGE, which remembers it, and LBN_DBLCLK, which edits it.
    if (index != g_mls.lastClicked) {
        g_mls.lastClicked = index;
        return;
    }
    HWND list = GetDlgItem(d, kMlsElements);
    // The command message carries no mouse position, so the column is found from the cursor,
    // converted to the list's client coordinates.
    VzPoint pointer{};
    GetCursorPos(&pointer);
    VzPoint inList = pointer;
    ScreenToClient(list, &inList);
    VzRect client;
    GetClientRect(list, &client);
    bool changed = false;
    // The limits are exclusive, so a pointer exactly on kMlsColorLeft or kMlsLinetypeLeft belongs
    // to no cell and nothing opens.
    if (inList.x > 2 && inList.x < kMlsColorLeft) {
        std::u16string text = FormatDecimal(s->GetLineAt(index).offset, 5, false);
        VzPoint at = pointer;
        ScreenToClient(d, &at);
        if (RunInputDialog(d, at, DialogText(u"MLS_OFF_TITLE"), DialogText(u"MLS_OFF_PROMPT"), text, 31))
            changed = s->SetLineOffset(index, TextToDouble(text));
    } else if (inList.x > kMlsColorLeft && inList.x < kMlsLinetypeLeft) {
        uint32_t color = s->GetLineColor(index);
        if (RunSelectColorDialog(d, g_mls.view, color, true))
            changed = s->SetLineColor(index, color);
    } else if (inList.x > kMlsLinetypeLeft && inList.x < client.right) {
        // Starts as the line's own linetype so that the grid opens on it; the dialog writes a
        // choice back on OK.
        VzDbLinetype* linetype = s->GetLineLinetype(index);
        if (RunSelectLinetypeDialog(d, g_mls.view, *g_mls.drawing, linetype))
            changed = s->SetLineLinetype(index, linetype);
    }
    if (changed) {
        // The rows draw from the lines, so repainting is enough and the list is not refilled.
        // lastClicked keeps its value, and a further click on the row edits again at once.
        InvalidateRect(list, nullptr, true);
        UpdateMlsPreview();
    }
}

void AddMlsLine() {
    VzDbMlineStyle* s = g_mls.selected;
    // At least one line is required because the new one, at offset 0, copies its colour and
    // linetype from the last; kMaxLines is the upper limit.
    if (MlsLocked() || !s || s->LineCount() < 1 || s->LineCount() >= VzDbMlineStyle::kMaxLines)
        return;
    const int last = s->LineCount() - 1;
    s->AddLine(0.0, s->GetLineColor(last), s->GetLineLinetype(last));
    ShowMlsStyle();
    const intptr_t count = SendDlgItemMessage(g_mls.dialog, kMlsElements, LB_GETCOUNT, 0, 0);
    SendDlgItemMessage(g_mls.dialog, kMlsElements, LB_SETCURSEL, static_cast<uintptr_t>(count - 1), 0);
    // ShowMlsStyle cleared the selection and disabled the button, so both are set after it.
    EnableDialogItem(g_mls.dialog, kMlsDeleteLine, s->LineCount() > 2);
}

// Marks the selected style deleted (OK removes it, Cancel brings it back). The standard style, the current
// one and a style that a multiline refers to stay, an erased multiline included (an undo brings it back
// with its style); the dialog's own preview multiline does not count.
void DeleteMlsStyle() {
    VzDbMlineStyle* s = g_mls.selected;
    if (MlsLocked() || !s || s->IsDefault() || s == MlsTable().GetCurrent())
        return;
    const bool previewed = g_mls.previewMline && g_mls.previewMline->GetStyle() == s;
    // The preview counts as one reference. A previewed style with no other user has a count of 1,
    // which is not above 1, and may go; one real multiline makes it 2 and the style stays.
    if (s->RefCount() > (previewed ? 1 : 0))
        return;
    s->SetDeleted(true);
    // Filling first moves the selection off the style just marked, so ShowMlsStyle does not show a
    // deleted one.
    FillMlsStyleList();
    ShowMlsStyle();
}

void DeleteMlsLine() {
    VzDbMlineStyle* s = g_mls.selected;
    const intptr_t index = SendDlgItemMessage(g_mls.dialog, kMlsElements, LB_GETCURSEL, 0, 0);
    if (MlsLocked() || !s || index < 0 || index >= s->LineCount())
        return;
    if (s->DeleteLine(static_cast<int32_t>(index)))
        ShowMlsStyle();
}

constexpr VzKeyedText kMlsTexts[] = {
    {151, u"DG_MLS_CSCALE"},
    {152, u"DG_MLS_CJUST"},
    {kMlsNameLabel, u"DG_MLS_NAME"},
    {kMlsJoints, u"DG_MLS_JOINTS"},
    {kMlsCapsGroup, u"DG_MLS_CAPS"},
    {107, u"DG_MLS_START"},
    {108, u"DG_MLS_END"},
    {109, u"DG_MLS_LINE"},
    {110, u"DG_MLS_OUTARC"},
    {kMlsNew, u"DG_MLS_ADD"},
    {kMlsDelete, u"DG_MLS_DELETE"},
    {kMlsCurrent, u"DG_MLS_BTNCUR"},
    {kMlsPreviewLabel, u"DG_MLS_PREVIEW"},
    {123, u"DG_MLS_ELEMENTS"},
    {124, u"DG_MLS_OFFSET"},
    {125, u"DG_MLS_COLOR"},
    {126, u"DG_MLS_LINETYPE"},
    {kMlsAddLine, u"DG_MLS_ADDLINE"},
    {kMlsDeleteLine, u"DG_MLS_DELLINE"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
    {0, u"DG_MLSTYLES"},
};

VzDialogFrame MlsFrame() {
    VzDialogFrame frame;
    frame.place = &g_mls.place;
    frame.texts = kMlsTexts;
    frame.view = g_mls.view;
    frame.helpNumber = kMlineStylesHelpNumber;
    frame.cancelResult = IDCANCEL;
    // Differs from IDOK, so closing the window is treated by RunMlineStylesDialog like Cancel.
    frame.closeResult = 16;
    return frame;
}

void InitMlsDialog(HWND d) {
    // The fill and show helpers address the controls through g_mls.dialog, so it is set before
    // they run.
    g_mls.dialog = d;
    OpenDialogFrame(d, MlsFrame());
    static const char16_t* const kJustKeys[] = {u"DG_MLS_TOP", u"DG_MLS_CENTER", u"DG_MLS_BOTTOM"};
    FillKeyedList(d, kMlsJustification, kJustKeys, 3, g_mls.justification);
    FillMlsStyleList();
    ShowMlsStyle();
}

intptr_t MlineStylesProc(HWND d, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_INITDIALOG) {
        InitMlsDialog(d);
        return 1;
    }
    // Messages that arrive before WM_INITDIALOG has stored the handle, or after the run has ended,
    // are left to the default handling.
    if (!g_mls.running || d != g_mls.dialog)
        return 0;
    intptr_t result = 0;
    if (HandleDialogFrame(d, message, wParam, MlsFrame(), result))
        return result;
    if (message == WM_DRAWITEM) {
        if (const VzDrawItem* item = DrawItemOf(lParam, kMlsPreview)) {
            PaintMlsPreview(*item);
            return 1;
        }
        const VzDrawItem* item = DrawItemOf(lParam, kMlsStyleList);
        if (!item)
            item = DrawItemOf(lParam, kMlsElements);
        if (item) {
            DrawMlsItem(*item);
            return 1;
        }
        return 0;
    }
    if (message != WM_COMMAND || g_mls.filling)
        return 0;
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
        case kMlsStyleList:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK)
                SelectMlsStyleItem(code == LBN_DBLCLK);
            return 1;
        case kMlsNameEdit:
            if (code == EN_CHANGE)
                RenameMlsStyle();
            return 1;
        case kMlsJoints: ToggleMlsFlag(kVzMlineStyleJoints); return 1;
        case kMlsStartLine: ToggleMlsFlag(kVzMlineStyleStartLine); return 1;
        case kMlsStartArc: ToggleMlsFlag(kVzMlineStyleStartArc); return 1;
        case kMlsEndLine: ToggleMlsFlag(kVzMlineStyleEndLine); return 1;
        case kMlsEndArc: ToggleMlsFlag(kVzMlineStyleEndArc); return 1;
        case kMlsNew:
            if (!MlsLocked() && MlsTable().Add(u"")) {
                FillMlsStyleList();
                UpdateMlsPreview();
            }
            return 1;
        case kMlsDelete: DeleteMlsStyle(); return 1;
        case kMlsCurrent:
            if (!MlsLocked() && g_mls.selected) {
                MlsTable().SetCurrent(g_mls.selected);
                ShowMlsStyle();
            }
            return 1;
        case kMlsElements:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK)
                ClickMlsElement();
            return 1;
        case kMlsAddLine: AddMlsLine(); return 1;
        case kMlsDeleteLine: DeleteMlsLine(); return 1;
        case kMlsJustification:
            if (code == CBN_SELCHANGE)
                g_mls.justification =
                    static_cast<int>(SendDlgItemMessage(d, kMlsJustification, CB_GETCURSEL, 0, 0));
            return 1;
        case IDOK:
            // The scale is read from its field at this point alone, whereas justification has been
            // followed at each selection change.
            g_mls.scale = ReadNumberField(d, kMlsScaleEdit, 11);
            EndDialog(d, IDOK);
            return 1;
        default:
            return 0;
    }
}

constexpr uint32_t kMlsListStyle = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED;

const VzDialogTemplate kMlineStylesTemplate{
    kMlineStylesDialogId,
    300,
    268,
    u"Multiline Styles",
    {
        {VzControlKind::Label, kMlsCurrentLabel, 7, 7, 286, 9, u"Current Style:", 0},
        {VzControlKind::Label, 151, 7, 21, 72, 9, u"Current scale :", 0},
        {VzControlKind::Edit, kMlsScaleEdit, 82, 19, 50, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, 152, 140, 21, 88, 9, u"Current justification :", 0},
        {VzControlKind::ComboList, kMlsJustification, 230, 19, 63, 60, u"", WS_TABSTOP | WS_VSCROLL},
        {VzControlKind::ListBox, kMlsStyleList, 7, 36, 112, 110, u"", kMlsListStyle},
        {VzControlKind::Label, kMlsNameLabel, 126, 38, 28, 9, u"Name :", 0},
        {VzControlKind::Edit, kMlsNameEdit, 156, 36, 137, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, kMlsJoints, 126, 53, 150, 10, u"Display joints", WS_TABSTOP},
        {VzControlKind::GroupBox, kMlsCapsGroup, 126, 66, 167, 46, u"Caps", 0},
        {VzControlKind::Label, 107, 200, 76, 40, 9, u"Start", 0},
        {VzControlKind::Label, 108, 245, 76, 40, 9, u"End", 0},
        {VzControlKind::Label, 109, 133, 88, 62, 9, u"Line", 0},
        {VzControlKind::Label, 110, 133, 100, 62, 9, u"Outer arc", 0},
        {VzControlKind::CheckBox, kMlsStartLine, 204, 87, 10, 10, u"", WS_TABSTOP},
        {VzControlKind::CheckBox, kMlsStartArc, 204, 99, 10, 10, u"", WS_TABSTOP},
        {VzControlKind::CheckBox, kMlsEndLine, 249, 87, 10, 10, u"", WS_TABSTOP},
        {VzControlKind::CheckBox, kMlsEndArc, 249, 99, 10, 10, u"", WS_TABSTOP},
        {VzControlKind::Label, kMlsPreviewLabel, 126, 116, 80, 9, u"Preview", 0},
        {VzControlKind::OwnerDraw, kMlsPreview, 126, 126, 167, 38, u"", 0},
        {VzControlKind::PushButton, kMlsNew, 7, 150, 36, 14, u"New", WS_TABSTOP},
        {VzControlKind::PushButton, kMlsDelete, 45, 150, 38, 14, u"Delete", WS_TABSTOP},
        {VzControlKind::PushButton, kMlsCurrent, 85, 150, 34, 14, u"Current", WS_TABSTOP},
        {VzControlKind::GroupBox, 123, 7, 170, 286, 72, u"Elements", 0},
        {VzControlKind::Label, 124, 14, 180, 32, 9, u"Offset", 0},
        {VzControlKind::Label, 125, 47, 180, 50, 9, u"Color", 0},
        {VzControlKind::Label, 126, 98, 180, 90, 9, u"Linetype", 0},
        {VzControlKind::ListBox, 127, 14, 190, 190, 46, u"", kMlsListStyle},
        {VzControlKind::PushButton, kMlsAddLine, 210, 190, 76, 14, u"Add line", WS_TABSTOP},
        {VzControlKind::PushButton, kMlsDeleteLine, 210, 207, 76, 14, u"Delete line", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 133, 248, 50, 14, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 188, 248, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 243, 248, 50, 14, u"Help", WS_TABSTOP},
    },
};
const VzDialogTemplateRegistrar registerMlineStyles(&kMlineStylesTemplate);

}  // namespace

VzDbMlineStyle* MlineStylesSelected() { return g_mls.running ? g_mls.selected : nullptr; }

VzMlinePreviewState MlineStylesPreviewState() {
    VzMlinePreviewState state;
    if (!g_mls.running || !g_mls.previewMline)
        return state;
    const VzDbMline& m = *g_mls.previewMline;
    state.vertexCount = m.VertexCount();
    if (m.FirstVertex())
        state.firstX = m.FirstVertex()->Point().x;
    if (m.LastVertex())
        state.lastX = m.LastVertex()->Point().x;
    state.extents[0] = g_mls.previewExtents.x1;
    state.extents[1] = g_mls.previewExtents.y1;
    state.extents[2] = g_mls.previewExtents.x2;
    state.extents[3] = g_mls.previewExtents.y2;
    return state;
}

void ResetMlineStylesDialog() {
    g_mls.EndRun();
    g_mls.place = VzKeptPlace{};
}

bool RunMlineStylesDialog(const VzDialogView* view) {
    VzDrawing* drawing = DialogViewDrawing(view);
    if (g_mls.running || !drawing)
        return false;
    g_mls.running = true;
    g_mls.view = view;
    g_mls.drawing = drawing;
    g_mls.scale = drawing->units.mlineScale;
    g_mls.justification = drawing->units.mlineJustification;
    g_mls.lastClicked = -1;
    VzDbMlineStyleTable& table = drawing->MlineStyles();
    // Taken before the preview block and the dialog touch a style, so that RestoreState returns to
    // the values before the run.
    table.SaveState(true);
    // What Cancel puts back besides each style's values: the styles there were and the current one.
    std::vector<VzDbTableRecord*> stylesBefore;
    for (VzDbTableRecord* r = table.First(); r; r = table.Next(r))
        stylesBefore.push_back(r);
    VzDbTableRecord* currentBefore = table.GetCurrent();
    MakeMlsPreviewBlock();

    const intptr_t result = DialogBoxParam(kMlineStylesDialogId, DialogViewWindow(view), &MlineStylesProc, 0);
    // The preview multiline holds a reference to a style, so it goes before styles are restored,
    // removed or purged below.
    RemoveMlsPreviewBlock();
    const bool ok = result == IDOK;
    // OK on a locked drawing also puts the old styles back, though the function still returns
    // true.
    if (!ok || drawing->locked) {
        table.RestoreState();
        std::vector<VzDbTableRecord*> added;
        // New styles are collected first and removed afterwards, because removing one during the
        // walk would leave Next with a record no longer in the table. Starting with A and B and
        // adding C, the walk collects C.
        for (VzDbTableRecord* r = table.First(); r; r = table.Next(r))
            if (std::find(stylesBefore.begin(), stylesBefore.end(), r) == stylesBefore.end())
                added.push_back(r);
        for (VzDbTableRecord* r : added)
            table.Remove(r);
        // Set last, after added styles are gone, since one of them may have been made current.
        if (currentBefore)
            table.SetCurrent(currentBefore);
        else
            table.ClearCurrent();
    } else {
        // Out-of-range values are refused: the old ones stay.
        SetMlineScale(drawing->units, g_mls.scale);
        SetMlineJustification(drawing->units, g_mls.justification);
        table.SortAllLines();
        // Styles marked by DeleteMlsStyle leave the table here and not before, which is why the
        // pointers in stylesBefore stay valid on the Cancel path.
        table.PurgeDeleted();
        table.SaveState(false);
    }
    // The state is cleared before the host is called back, so the callback finds no dialog
    // running; the parameter view is used from here because g_mls.view is null.
    g_mls.EndRun();
    if (view && view->blockChanged)
        view->blockChanged(false);
    RestoreDialogViewFocus(view);
    return ok;
}
