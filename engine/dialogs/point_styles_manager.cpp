/*
 * Runs the modal table of a drawing's point styles: a grid with one row per style, tools, and a
 * strip holding a live preview. The runner snapshots the styles, fills the shared psRun, hands
 * control to the table manager and afterwards either frees the snapshots or gives the old values
 * back. In between, the grid callbacks, the rows and the table object reach the drawing and the
 * preview through psRun, so they depend on it being set. Edits go straight into the drawing's
 * styles; the preview works on copies in a drawing of its own and is rebuilt by ShowPointStyle
 * when a different style or a changed value is to be seen.
 */
#include "dialogs/point_styles_manager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/point_style.h"
#include "database/text_style.h"
#include "dialogs/block_dialogs.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_preview.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/kept_records.h"
#include "dialogs/preview_strip.h"
#include "dialogs/point_style_dialogs.h"
#include "entities/linear/point.h"
#include "foundation/number_text.h"
#include "foundation/utf_convert.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "service/engine_settings.h"
#include "view/view_window.h"

namespace {

// A style with this bit in its flags can be neither deleted nor made current in this dialog.
constexpr uint32_t kPsDatabaseFlag = 0x800;
constexpr size_t kPsMaxSample = 120;
constexpr double kPsEmptyBox = 100.0;
constexpr double kPsPreviewZoom = 0.85;
// Used twice, as the height reserved below the grid and as the height the strip is laid out in, so
// both follow this one value.
constexpr int kPsStrip = 84;
constexpr int kPsSampleWidth = 150;

// What a style was when the dialog opened (Cancel gives it back).
struct PsKept {
    // The pointers refer to records of the edited drawing and own nothing. The values below are
    // kept beside the style's own snapshot and written back after it.
    VzDbPntStyle* style = nullptr;
    VzDbBlock* block = nullptr;
    VzDbTextStyle* textStyle = nullptr;
    double blockScale = 1.0, textHeight = 1.0, size = -1.0;
    int32_t mode = 0;
};

// One run's shared data. It sits at file level because the grid callbacks are plain functions and
// the rows carry just their style; the runner fills it before the dialog and clears it afterwards.
struct PsRun {
    VzTableManagerState* state = nullptr;
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    std::unique_ptr<VzDialogPreview> preview;  // remade for every style shown
    // Belongs to the preview's drawing, so it is valid only as long as that preview exists.
    VzDbPoint* point = nullptr;                // the preview's sample point
    // The style in the edited drawing, not its copy in the preview; the Point Type button edits
    // this one.
    VzDbPntStyle* shown = nullptr;             // the style the preview shows
    CGeLine box{0.0, 0.0, kPsEmptyBox, kPsEmptyBox};
};
PsRun psRun;

// No drawing counts as locked, so every permission test answers no outside a run.
bool PsLocked() { return !psRun.drawing || psRun.drawing->locked != 0; }

VzDbPntStyle* PsRowStyle(const CQyTRow* row) { return row ? static_cast<const CPsRow*>(row)->Style() : nullptr; }

// A reference into the settings: assigning to it changes the setting at once, and Cancel does not
// bring the former text back.
std::u16string& PsSample() { return EngineSettings().pointStyleSample; }

std::u16string PsNotUsedOr(const VzDbTableRecord* record) {
    return record ? record->GetDisplayName() : DialogText(u"DG_PS_NOTUSED");
}

// ---- the preview ---------------------------------------------------------------------------------------------

void RepaintPsPreview() {
    // Previews can be built when no dialog window exists; there is nothing to repaint then.
    if (psRun.state && psRun.state->dialog)
        InvalidateRect(GetDlgItem(psRun.state->dialog, kPointStylesPreviewId), nullptr, false);
}

// The preview's own drawing gets a copy of the style (with copies of its block and text style) and one point
// of that style at the origin, labelled with the sample text.
void ShowPointStyle(VzDbPntStyle* style) {
    psRun.shown = style;
    // The old point goes with the old preview, so it is forgotten before the preview is replaced.
    // It stays null if the new drawing has no model block.
    psRun.point = nullptr;
    psRun.preview = std::make_unique<VzDialogPreview>();
    VzDialogPreview& preview = *psRun.preview;
    {
        VzDialogPreview::Quiet quiet;
        VzDrawing& d = preview.Drawing();
        VzDbBlock* model = preview.Model();
        if (!model)
            return;
        VzDbPntStyle* copy = nullptr;
        // Without a style the copy stays null and the point is shown with no style.
        if (style) {
            VzDbTextStyle* textStyle = nullptr;
            // The style may only refer to records of its own drawing's tables here, so the text
            // style and the block are copied into the preview's drawing first and the style copy
            // is created from those copies.
            if (const VzDbTextStyle* source = style->GetTextStyle()) {
                textStyle = d.TextStyles().Add(u"Preview", source->fontName, source->windowsFont != 0);
                if (textStyle) {
                    textStyle->CopyFromOther(*source);
                    textStyle->SetSolid(source->solid != 0);
                }
            }
            VzDbBlock* block = style->GetBlock() ? d.Blocks().AddFromBlock(style->GetBlock(), kVzImportKeep, nullptr)
                                                 : nullptr;
            copy = d.PointStyles().Add(u"Preview", block, style->blockScale, textStyle, style->textHeight,
                                       style->textWidthFactor);
            if (copy)
                copy->CopyFrom(*style);
        }
        psRun.point = model->AddPoint(CGePoint{0.0, 0.0});
        if (psRun.point) {
            psRun.point->SetStyle(copy);
            psRun.point->SetText(PsSample());
            // The label offset grows with the text: a height of 2.0 puts it at (3.0, -1.0), right
            // of the point and half a height down. Without a style the offset is 0.
            const double h = style ? style->textHeight : 0.0;
            psRun.point->SetTextOffset(1.5 * h, -0.5 * h);
            psRun.point->MarkChanged();
            psRun.point->Update();
        }
        model->UpdateExtents(nullptr);
        // A copy, so that widening the box below leaves the model's own extents alone.
        CGeLine e = model->extents;
        // The point's extents hold its label; the style's block is drawn at the point besides, and the
        // label's descenders reach below its box.
        if (style && style->GetBlock()) {
            const CGeLine b = style->GetBlock()->GetDisplayExtents();
            // The block's extents are unscaled; with a scale of 3, a block reaching from -1 to 1
            // widens the box to at least -3 to 3. No shift is needed because the point lies at the
            // origin.
            const double k = style->blockScale;
            e.x1 = std::min(e.x1, b.x1 * k);
            e.y1 = std::min(e.y1, b.y1 * k);
            e.x2 = std::max(e.x2, b.x2 * k);
            e.y2 = std::max(e.y2, b.y2 * k);
        }
        // A text height of 2.0 lowers the bottom edge by 0.8; with no text style or an empty
        // sample the edge stays where it is.
        if (style && style->GetTextStyle() && !PsSample().empty())
            e.y1 -= 0.4 * style->textHeight;
        psRun.box = VzDialogPreview::ExtentsOrSquare(e, kPsEmptyBox);
    }
    RepaintPsPreview();
}

void PaintPsPreview(const VzDrawItem& item) {
    if (!psRun.preview)
        return;
    // The box was worked out by ShowPointStyle; painting only frames it, so a changed style needs
    // ShowPointStyle and not just a repaint.
    const CGeLine box = psRun.box;
    psRun.preview->Paint(item, [box](VzWindow& view) {
        // A bare point has no extent: a small square around it is framed instead.
        if (box.x2 - box.x1 <= 0.0 && box.y2 - box.y1 <= 0.0)
            view.ZoomRect(box.x1 - 1.0, box.y1 - 1.0, box.x2 + 1.0, box.y2 + 1.0);
        else
            view.ZoomRect(box.x1, box.y1, box.x2, box.y2);
        // Zooms out a little after the fit, leaving a margin around the framed box.
        view.ZoomByFactor(kPsPreviewZoom, false, 0.0, 0.0);
    });
}

// Takes the typed sample only when asked (the Update button), so typing alone changes neither the
// setting nor the preview.
void TakePsSample() {
    if (!psRun.state || !psRun.state->dialog)
        return;
    const std::u16string typed = GetDlgItemText(psRun.state->dialog, kPointStylesSampleId);
    PsSample() = std::u16string(CutText(typed, kPsMaxSample));
    // Rebuilds the preview for the same style; null is fine here and shows a bare point.
    ShowPointStyle(psRun.shown);
}

// ---- the table -------------------------------------------------------------------------------------------------

class PointStylesTable : public VzSymbolTableManager {
public:
    explicit PointStylesTable(VzDbPntStyleTable& table) : VzSymbolTableManager(table) {}
    VzManagerRow* MakeRow(void* record) override { return new CPsRow(static_cast<VzDbPntStyle*>(record)); }
    // A locked drawing is shown as it is: no tool changes it (and whatever a cell edit changed goes back
    // when the dialog ends, OK or not).
    bool MayDelete(void* record) const override {
        // Five conditions must all hold: an unlocked drawing, not the default style, not the
        // current one, the database bit clear and no uses left.
        const auto* s = static_cast<VzDbPntStyle*>(record);
        return !PsLocked() && !s->IsDefault() && record != Current() && (s->flags & kPsDatabaseFlag) == 0 &&
               s->useCount == 0;
    }
    bool MayBeCurrent(void* record) const override {
        return !PsLocked() && (static_cast<VzDbPntStyle*>(record)->flags & kPsDatabaseFlag) == 0;
    }
    // Null in a locked drawing, where no record may be added.
    void* NewRecord() override { return PsLocked() ? nullptr : psRun.drawing->PointStyles().AddDefault(u"", 3, -3.0); }
    bool ToolsEnabled() const override { return !PsLocked(); }
    bool ReadOnly() const override { return PsLocked(); }
    void ConfigureGrid(CQyGridWnd& grid) override;
    bool OnCommand(int id) override {
        // Both buttons count as handled whatever comes of them, including a Point Type dialog that
        // was cancelled.
        if (id == kPointStylesUpdateId) {
            TakePsSample();
            return true;
        }
        if (id == kPointStylesPointTypeId) {
            // The values go into the drawing's style as soon as the inner dialog is confirmed.
            // Cancelling the manager still undoes them, through the snapshot and the size and mode
            // in PsKept.
            if (psRun.shown && EditPointStyleType(psRun.view, *psRun.shown)) {
                ShowPointStyle(psRun.shown);
                psRun.state->grid.Invalidate();
            }
            return true;
        }
        return false;
    }
    // The strip's controls are created with empty texts, so they get them here. The preview starts
    // with the grid's current row, or a bare point if there is none.
    void OnInitDialog(HWND dialog) override {
        SetDlgItemText(dialog, kPointStylesPreviewGroupId, DialogText(u"DG_PS_PREVIEW"));
        SetDlgItemText(dialog, kPointStylesUpdateId, DialogText(u"DG_PS_BTNPREVIEW"));
        SetDlgItemText(dialog, kPointStylesPointTypeId, DialogText(u"DG_PS_POINTTYPE"));
        SetDlgItemText(dialog, kPointStylesSampleId, PsSample());
        ShowPointStyle(PsRowStyle(psRun.state->grid.CurrentRow()));
    }
    void OnLayout(HWND dialog, const VzRect& grid) override {
        // The Point Type button at the right of the strip; the preview group takes the rest.
        const int typeWidth = 140;
        // With the grid's right edge at 600 the button starts at 460 and the preview strip ends at
        // 452, which leaves a gap of 8.
        const int typeLeft = grid.right - typeWidth;
        MoveWindow(GetDlgItem(dialog, kPointStylesPointTypeId), typeLeft, grid.bottom + 4 + 8, typeWidth, 26, false);
        LayoutPreviewStrip(dialog, grid, typeLeft - 8, kPsStrip, kPsSampleWidth,
                           {kPointStylesPreviewGroupId, kPointStylesSampleId, kPointStylesUpdateId, kPointStylesPreviewId});
    }
    bool OnDialogMessage(HWND, uint32_t message, uintptr_t, intptr_t lParam) override {
        // Only the draw request of the preview frame is answered; false leaves other messages to
        // the table manager.
        const VzDrawItem* item = message == WM_DRAWITEM ? DrawItemOf(lParam, kPointStylesPreviewId) : nullptr;
        if (item)
            PaintPsPreview(*item);
        return item != nullptr;
    }
};

// ---- the grid's callbacks -----------------------------------------------------------------------------------

void OnPsDrawCell(VzDC* dc, const VzRect& cell, CQyGridWnd*, CQyTRow* row, int column) {
    const VzDbPntStyle* s = PsRowStyle(row);
    if (!dc || !s || !psRun.drawing)
        return;
    // Handles exactly the columns marked owner-draw in MakePointStylesKind; a new column of that
    // sort needs a branch here, or its cells get nothing from this function.
    if (column == kPsColStatus) {
        DrawManagerStatusSquare(*dc, cell.left + 2, cell.top + 1, psRun.drawing->PointStyles().GetCurrent() == s,
                                s->IsDeleted(), s->useCount > 0);
    } else if (column == kPsColSnap || column == kPsColFixed) {
        const bool on = column == kPsColSnap ? s->IsSnap() : s->IsFixed();
        dc->SetTextAlign(TA_LEFT | TA_TOP);
        dc->TextOut(cell.left + 2, cell.top + 1, DialogText(on ? u"PROP_YES" : u"PROP_NO"));
    }
}

// Decides what a click on a cell does: text cells may open for editing, Block and Text Style open
// a dialog, Snap and Fixed toggle at once. In-place editing is off unless a case turns it on.
void OnPsCellClick(CQyGridWnd* grid, CQyTRow* row, int column, bool* edit) {
    VzDbPntStyle* style = PsRowStyle(row);
    if (edit)
        *edit = false;
    if (!psRun.state || !style)
        return;
    // Comes before the switch so that the preview, and with it the Point Type button, already
    // refers to the clicked style when a dialog opens.
    ShowPointStyle(style);
    switch (column) {
    case kPsColName:
    case kPsColScale:
    case kPsColHeight:
    case kPsColDescription:
        // The call stands first in the condition because it must run even when the caller passes
        // no edit flag.
        if (TableManagerClickTwice(*psRun.state, row, column, true) && edit)
            *edit = true;
        break;
    case kPsColBlock: {
        // A working copy of the reference; the style is touched only if the dialog reports
        // success.
        VzDbBlock* block = style->GetBlock();
        if (RunSelectBlockDialog(psRun.view, psRun.state->dialog, block)) {
            style->SetBlock(block);
            ShowPointStyle(style);
        }
        break;
    }
    case kPsColTextStyle:
        if (EditPointStyleTextStyle(psRun.view, *style))
            ShowPointStyle(style);
        break;
    // Snap and Fixed take effect on the first click and do not rebuild the preview; the Invalidate
    // at the end redraws the cell.
    case kPsColSnap: style->SetSnap(!style->IsSnap()); break;
    case kPsColFixed: style->SetFixed(!style->IsFixed()); break;
    default:  // Status, Refs
        // The result is ignored, so these cells do not open for editing.
        TableManagerClickTwice(*psRun.state, row, column, false);
        break;
    }
    grid->Invalidate();
}

// A double click makes the style current instead of editing the cell, hence the edit flag is
// cleared. The other columns ignore it.
void OnPsCellDoubleClick(CQyGridWnd*, CQyTRow* row, int column, bool* edit) {
    if (edit)
        *edit = false;
    if (psRun.state && (column == kPsColStatus || column == kPsColName || column == kPsColDescription))
        TableManagerMakeCurrent(*psRun.state, PsRowStyle(row));
}

// Keeps the preview in step when the current row changes without a cell click. With no row the
// last preview stays.
void OnPsRowChanged(CQyGridWnd*, CQyTRow* row) {
    if (VzDbPntStyle* style = PsRowStyle(row))
        ShowPointStyle(style);
}

// Defined outside the class because the callbacks it hooks up are declared after it.
void PointStylesTable::ConfigureGrid(CQyGridWnd& grid) {
    grid.OnDrawCell = &OnPsDrawCell;
    grid.OnCellClick = &OnPsCellClick;
    grid.OnCellDoubleClick = &OnPsCellDoubleClick;
    grid.OnCurrentRowChanged = &OnPsRowChanged;
}

// Describes the dialog to the shared table manager. Tool ids and tool keys are paired by index: 0
// new, 1 delete, 2 make current.
VzTableManagerKind MakePointStylesKind() {
    VzTableManagerKind kind;
    kind.titleKey = u"DG_PNTSTYLES";
    kind.currentKey = u"DG_PS_CURRENT";
    kind.noDeleteKey = u"DG_PS_NODEL";
    kind.noDeleteCountKey = u"DG_PS_NODEL2";
    kind.noDeleteListKey = u"DG_PS_NODEL3";
    kind.noCurrentKey = u"DG_PS_NOCUR";
    kind.gridId = kPointStylesGridId;
    kind.labelId = kPointStylesLabelId;
    kind.toolIds[0] = kPointStylesNewId;
    kind.toolIds[1] = kPointStylesDeleteId;
    kind.toolIds[2] = kPointStylesCurrentId;
    kind.toolKeys[0] = u"DG_PS_TT_NEW";
    kind.toolKeys[1] = u"DG_PS_TT_DELETE";
    kind.toolKeys[2] = u"DG_PS_TT_CURRENT";
    kind.helpNumber = kPointStylesHelpNumber;
    kind.defaultWidth = 600;
    kind.defaultHeight = 400;
    kind.minWidth = 399;
    kind.minHeight = 299;
    kind.stripBelowGrid = kPsStrip;
    kind.extraControls = {
        {VzControlKind::GroupBox, kPointStylesPreviewGroupId, 4, 120, 300, 50, u"", 0},
        {VzControlKind::OwnerDraw, kPointStylesPreviewId, 100, 130, 200, 30, u"", 0},
        {VzControlKind::Edit, kPointStylesSampleId, 8, 130, 80, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::PushButton, kPointStylesUpdateId, 8, 146, 50, 14, u"", WS_TABSTOP},
        {VzControlKind::PushButton, kPointStylesPointTypeId, 310, 130, 60, 14, u"", WS_TABSTOP},
    };
    // The column ids tie the grid to the switches in GetCellText, PutCellText, Compare and the
    // callbacks, so a new column has to be added there too.
    kind.columns = {
        {kPsColStatus, u"DG_PS_H_STATUS", 45, kGridOwnerDraw},
        {kPsColName, u"DG_PS_H_NAME", 120, kGridTextLeft},
        {kPsColBlock, u"DG_PS_H_BLOCK", 120, kGridTextLeft | kGridKeepMarks},
        {kPsColScale, u"DG_PS_H_SCALE", 50, kGridTextLeft | kGridKeepMarks},
        {kPsColTextStyle, u"DG_PS_H_TSTYLE", 120, kGridTextLeft | kGridKeepMarks},
        {kPsColHeight, u"DG_PS_H_HEIGHT", 50, kGridTextLeft | kGridKeepMarks},
        // Wide enough for the French heading ("Accrochage").
        {kPsColSnap, u"DG_PS_H_SNAP", 76, kGridOwnerDraw | kGridKeepMarks},
        {kPsColFixed, u"DG_PS_H_FIXED", 50, kGridOwnerDraw | kGridKeepMarks},
        {kPsColRefs, u"DG_PS_H_REFS", 50, kGridTextLeft},
        {kPsColDescription, u"DG_PS_H_DESCR", 250, kGridTextLeft},
    };
    return kind;
}

// ---- Cancel -----------------------------------------------------------------------------------------------------

std::vector<PsKept> KeepPointStyles(VzDbPntStyleTable& table) {
    // Must run before the dialog can change anything. SaveSnapshot(true) makes each style hold its
    // own snapshot, which has to be released later on either way out.
    std::vector<PsKept> kept;
    for (VzDbPntStyle* s = table.FirstStyle(); s; s = table.NextStyle(s)) {
        s->SaveSnapshot(true);
        kept.push_back(PsKept{s, s->GetBlock(), s->GetTextStyle(), s->blockScale, s->textHeight, s->size, s->mode});
    }
    return kept;
}

// Undoes a run in a fixed order: styles added since go first, then each kept style gets its
// references and values back, and the current style is set last, when only the original styles
// remain.
void GivePointStylesBack(VzDbPntStyleTable& table, const std::vector<PsKept>& kept, VzDbTableRecord* current) {
    RemoveRecordsAddedSince(table, [&kept](const VzDbTableRecord* r) {
        return std::any_of(kept.begin(), kept.end(), [r](const PsKept& k) { return k.style == r; });
    });
    for (const PsKept& k : kept) {
        VzDbPntStyle& s = *k.style;
        // The references first: setting them changes the flags, which the snapshot then gives back.
        if (s.GetBlock() != k.block)
            s.SetBlock(k.block);
        if (s.GetTextStyle() != k.textStyle)
            s.SetTextStyle(k.textStyle);
        // The snapshot is restored, then released, and the four plain values are written last so
        // that they end up exactly as kept.
        s.RestoreSnapshot();
        s.SaveSnapshot(false);
        s.blockScale = k.blockScale;
        s.textHeight = k.textHeight;
        s.size = k.size;
        s.mode = k.mode;
    }
    table.SetCurrent(current);
}

}  // namespace

// ---- rows ---------------------------------------------------------------------------------------------------------

bool CPsRow::GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) {
    // Supplies the text of a cell. An id without a case, such as Status, answers false; its cell
    // is painted by OnPsDrawCell.
    const VzDbPntStyle& s = *Style();
    std::u16string text;
    switch (columnId) {
        case kPsColName: text = s.GetName(); break;
        case kPsColBlock: text = PsNotUsedOr(s.GetBlock()); break;
        case kPsColScale: text = FormatDecimal(s.blockScale, 3, false); break;
        case kPsColTextStyle: text = PsNotUsedOr(s.GetTextStyle()); break;
        case kPsColHeight: text = FormatDecimal(s.textHeight, 3, false); break;
        case kPsColSnap: text = DialogText(s.IsSnap() ? u"PROP_YES" : u"PROP_NO"); break;
        case kPsColFixed: text = DialogText(s.IsFixed() ? u"PROP_YES" : u"PROP_NO"); break;
        case kPsColRefs: text = IntToText(s.useCount); break;
        case kPsColDescription: text = s.GetDescription(); break;
        default: return false;
    }
    return PutGridCellText(text, buffer, capacity);
}

// Stores what was typed into a cell. Input that is not accepted leaves the style's value as it
// was, without a message from here.
void CPsRow::PutCellText(CQyGridWnd*, int columnId, const char16_t* text) {
    if (!text)
        return;
    VzDbPntStyle* s = Style();
    const std::u16string_view typed(text);
    double value = 0.0;
    // Parsed for every column but used only by Scale and Height. Typing "-2" parses, fails the
    // test for 0 or more and changes nothing; "0" is accepted.
    const bool number = ParseDecimalText(typed, value);
    switch (columnId) {
        case kPsColName:
            if (VzDrawing* drawing = s->GetDrawing())
                drawing->PointStyles().Rename(s, typed);  // refused: the standard style, a name in use
            break;
        case kPsColScale:
            if (number && value >= 0.0)
                s->SetBlockScale(value);
            // Runs even after refused input, so the preview always matches the stored value.
            ShowPointStyle(s);
            break;
        case kPsColHeight:
            if (number && value >= 0.0)
                s->SetTextHeight(value);
            ShowPointStyle(s);
            break;
        case kPsColDescription:
            s->SetDescription(typed);  // cut to the record's limit by the record
            break;
        default:
            break;
    }
}

// Orders two rows for sorting by a column; both must be CPsRow. A negative result puts this row
// first.
int CPsRow::Compare(const CQyTRow* otherRow, int columnId, bool ascending) {
    const VzDbPntStyle& a = *Style();
    const VzDbPntStyle& b = *static_cast<const CPsRow*>(otherRow)->Style();
    auto byRecord = [](const VzDbTableRecord* x, const VzDbTableRecord* y) {
        // With no block here and one in the other row this gives 0 - 1 = -1; with neither it gives
        // 0.
        if (!x || !y)
            return int{x != nullptr} - int{y != nullptr};  // styles without one first
        return ManagerSign(x->GetName().compare(y->GetName()));
    };
    int order = 0;
    switch (columnId) {
        case kPsColStatus: {
            // Being current is a property of the table, not of the style, so it is looked up
            // through the run's drawing.
            const VzDbTableRecord* current = psRun.drawing ? psRun.drawing->PointStyles().GetCurrent() : nullptr;
            order = ManagerStatusOrder(&a == current, &b == current, a.useCount, b.useCount);
            break;
        }
        case kPsColName: order = ManagerSign(a.GetName().compare(b.GetName())); break;
        case kPsColBlock: order = byRecord(a.GetBlock(), b.GetBlock()); break;
        // Only the sign is kept: returned directly as an int, a difference of 0.25 would become 0
        // and the rows would seem equal.
        case kPsColScale: order = ManagerSign(a.blockScale - b.blockScale); break;
        case kPsColTextStyle: order = byRecord(a.GetTextStyle(), b.GetTextStyle()); break;
        case kPsColHeight: order = ManagerSign(a.textHeight - b.textHeight); break;
        case kPsColSnap: order = int{a.IsSnap()} - int{b.IsSnap()}; break;
        case kPsColFixed: order = int{a.IsFixed()} - int{b.IsFixed()}; break;
        case kPsColRefs: order = ManagerSign(a.useCount - b.useCount); break;
        case kPsColDescription: order = ManagerSign(a.GetDescription().compare(b.GetDescription())); break;
        default: break;
    }
    // Descending order just flips the sign, so equal rows, and columns without a case, stay at 0.
    return ascending ? order : -order;
}

// ---- the runner -----------------------------------------------------------------------------------------------------

VzTableManagerState& PointStylesManagerState() {
    // One state shared by all runs and by callers outside, created on first use.
    static VzTableManagerState state;
    return state;
}

// Null when the manager is not running, and valid only until the next preview is built.
const VzDbPoint* PointStylesPreviewPoint() { return psRun.point; }

// Runs the dialog from start to end: take the settings, keep the styles, run, then keep or undo
// the changes. The order matters, since the styles must be kept before psRun opens them to edits.
bool RunPointStylesManager(const VzDialogView* view, VzDrawing& drawing) {
    static const VzTableManagerKind kind = MakePointStylesKind();
    VzDbPntStyleTable& styles = drawing.PointStyles();
    PointStylesTable table(styles);
    VzTableManagerState& state = PointStylesManagerState();
    VzDialogGeometry& kept = EngineSettings().pointStyleDialog;
    TableManagerTakeGeometry(state, kept, kPsColCount);
    // Fills the setting itself, so the default stays there after the dialog. The user may still
    // empty the sample later with Update.
    if (PsSample().empty())
        PsSample() = std::u16string(kPointStylesDefaultSample);

    // Events stay off during the dialog and during the undo below; the former setting is put back
    // only after both.
    const bool eventsWere = SetEventsEnabled(false);
    const std::vector<PsKept> before = KeepPointStyles(styles);
    // Read before the dialog, because the current style can be changed in it.
    VzDbTableRecord* currentBefore = styles.GetCurrent();
    psRun.state = &state;
    psRun.view = view;
    psRun.drawing = &drawing;
    const bool confirmed = RunTableManager(kind, state, table, view);
    psRun.preview.reset();
    // From here PsLocked answers true and no preview point is handed out. The clean-up below works
    // from local variables alone.
    psRun = PsRun{};
    // In a locked drawing the changes are undone even after OK, yet the function still returns
    // true for it.
    if (confirmed && !drawing.locked) {
        // OK removed the styles marked deleted: only those left hold a snapshot to free.
        for (const PsKept& k : before)
            if (styles.IsMember(k.style))
                k.style->SaveSnapshot(false);
    } else {
        GivePointStylesBack(styles, before, currentBefore);
    }
    TableManagerKeepGeometry(state, kept);
    SetEventsEnabled(eventsWere);
    RestoreDialogViewFocus(view);
    return confirmed;
}
