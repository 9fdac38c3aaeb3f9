/*
 * Shows a drawing's text styles in a modal grid whose edits go straight into the style records,
 * beside a sample text drawn in a separate preview drawing. The runner first keeps the styles'
 * values, builds the preview and hands a table object to the shared table manager; on OK it frees
 * what it kept and redraws the drawing's texts, otherwise it puts the kept values back. The grid's
 * callbacks are plain functions, so they reach the drawing, the preview and the dialog state
 * through tsRun, which must be filled before the manager runs and is emptied before the preview is
 * destroyed.
 */
#include "dialogs/text_styles_manager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/text_style.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_preview.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/font_select.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/kept_records.h"
#include "dialogs/preview_strip.h"
#include "entities/text/text.h"
#include "fonts/qy_font.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"
#include "foundation/text_case.h"
#include "foundation/utf_convert.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "service/engine_settings.h"
#include "view/view_window.h"

namespace {

// A style with this bit in its flags can be neither deleted nor made current here.
constexpr uint32_t kTsDatabaseFlag = 0x800;
constexpr double kTsDegreesPerRadian = 57.29577951308232;
constexpr double kTsRadiansPerDegree = 0.017453292519943295;
constexpr size_t kTsMaxSample = 120;
constexpr double kTsEmptyBox = 100.0;
constexpr double kTsPreviewZoom = 0.9;
// The strip under the grid that holds the preview group, and the group's inner places.
constexpr int kTsStrip = 84;
constexpr int kTsSampleWidth = 170;

// What a style was when the dialog opened (Cancel gives it back).
struct TsKept {
    // Not owned. On Cancel it also serves as the identity by which styles added during the dialog
    // are told from the old ones.
    VzDbTextStyle* style = nullptr;
    std::u16string fontName;
    uint8_t windowsFont = 0;
    uint8_t solid = 0;
    double height = 0.0, widthFactor = 1.0, oblique = 0.0, mono = 0.0;
};

// Nothing here is owned: the runner holds the preview, and the sample and the style copy live in
// the preview's drawing. Outside a run the pointers are null, which is what the callbacks test
// for.
struct TsRun {
    VzTableManagerState* state = nullptr;
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    VzDialogPreview* preview = nullptr;
    VzDbText* sample = nullptr;          // the preview's text
    VzDbTextStyle* shownCopy = nullptr;  // the preview drawing's copy of the shown style
    VzDbTextStyle* shown = nullptr;      // the style the preview shows
    CGeLine box{0.0, 0.0, kTsEmptyBox, kTsEmptyBox};
};
TsRun tsRun;

// With no run in progress there is no drawing, and that counts as locked, so edits are refused.
bool TsLocked() { return !tsRun.drawing || tsRun.drawing->locked != 0; }

VzDbTextStyle* TsRowStyle(const CQyTRow* row) { return row ? static_cast<const CTsRow*>(row)->Style() : nullptr; }

// A reference into the engine's settings, so assigning to it is what makes the sample outlast the
// dialog.
std::u16string& TsSample() { return EngineSettings().textStyleSample; }

bool TsStyleIsTrueType(const VzDbTextStyle& style) { return style.Font() && style.Font()->IsTrueType(); }

// ---- the preview ----------------------------------------------------------------------------------------------

void RepaintTsPreview() {
    if (tsRun.state && tsRun.state->dialog)
        InvalidateRect(GetDlgItem(tsRun.state->dialog, kTextStylesPreviewId), nullptr, false);
}

// The sample text takes the style's font (through a copy of the style in the preview's own drawing), its
// oblique angle, width factor and mirror flags; the preview frames what it draws.
void TsShowStyle(VzDbTextStyle* style) {
    // Either is null when the preview could not be built; the grid then works without a sample.
    if (!tsRun.sample || !tsRun.shownCopy)
        return;
    // Kept even when null, because the Update button later shows this same style again with the
    // new text.
    tsRun.shown = style;
    {
        VzDialogPreview::Quiet quiet;
        // Without a style the sample keeps its last look and only its text is refreshed.
        if (style) {
            // The sample uses the copy, never the drawing's own record, so the preview's text does
            // not refer to a style of another drawing.
            tsRun.shownCopy->CopyFromOther(*style);
            tsRun.shownCopy->SetSolid(style->solid != 0);
            tsRun.sample->SetStyle(tsRun.shownCopy);
            tsRun.sample->SetOblique(style->oblique);
            tsRun.sample->SetWidthFactor(style->widthFactor);
            tsRun.sample->SetBackward((style->flags & kVzTextStyleBackward) != 0);
            tsRun.sample->SetUpsideDown((style->flags & kVzTextStyleUpsideDown) != 0);
        }
        tsRun.sample->SetText(TsSample());
        tsRun.sample->MarkChanged();
        tsRun.sample->Update();
        if (VzDbBlock* model = tsRun.preview->Model())
            model->UpdateExtents(nullptr);
    }
    // Read only after Update, since the extents depend on the font, angle and width just set.
    tsRun.box = VzDialogPreview::ExtentsOrSquare(tsRun.sample->extents, kTsEmptyBox);
    RepaintTsPreview();
}

void PaintTsPreview(const VzDrawItem& item) {
    if (!tsRun.preview)
        return;
    const CGeLine box = tsRun.box;
    tsRun.preview->Paint(item, [box](VzWindow& view) {
        // A margin round the sample: its box is made of the glyph cells, which accents, dots and the
        // strokes of some fonts pass.
        const double mx = (box.x2 - box.x1) * (1.0 - kTsPreviewZoom) / 2.0;
        // With a box 100 wide and 20 high, mx is 100 * 0.1 / 2 = 5 and my is 1 + 20 * 0.15 = 4, so
        // the view is zoomed to 110 by 28. The extra 0.15 goes to the height alone, above and
        // below.
        const double my = (box.y2 - box.y1) * (1.0 - kTsPreviewZoom) / 2.0 + (box.y2 - box.y1) * 0.15;
        view.ZoomRect(box.x1 - mx, box.y1 - my, box.x2 + mx, box.y2 + my);
    });
}

// The Update button: the typed sample becomes the remembered one and the preview's text.
void TsTakeSample() {
    if (!tsRun.state || !tsRun.state->dialog)
        return;
    const std::u16string typed = GetDlgItemText(tsRun.state->dialog, kTextStylesSampleId);
    // Cut to 120 characters before it is stored; the edit control itself is not rewritten.
    TsSample() = std::u16string(CutText(typed, kTsMaxSample));
    TsShowStyle(tsRun.shown);
}

// ---- the table ------------------------------------------------------------------------------------------------

class TextStylesTable : public VzSymbolTableManager {
public:
    explicit TextStylesTable(VzDbTextStyleTable& table) : VzSymbolTableManager(table) {}
    VzManagerRow* MakeRow(void* record) override { return new CTsRow(static_cast<VzDbTextStyle*>(record)); }
    // Four things keep a style from being deleted: being the default, being the current one,
    // carrying the database flag, or still being referred to.
    bool MayDelete(void* record) const override {
        const auto* s = static_cast<VzDbTextStyle*>(record);
        return !s->IsDefault() && record != Current() && (s->flags & kTsDatabaseFlag) == 0 && s->useCount == 0;
    }
    bool MayBeCurrent(void* record) const override {
        return !TsLocked() && (static_cast<VzDbTextStyle*>(record)->flags & kTsDatabaseFlag) == 0;
    }
    // The record enters the drawing's table at once, with empty name and font name, and is not
    // held back until OK. Cancel takes it out again because it is not among the kept styles.
    void* NewRecord() override {
        if (TsLocked())
            return nullptr;
        VzDbTextStyle* style = tsRun.drawing->TextStyles().Add(u"", u"", false);
        if (style)
            style->LoadFont();
        return style;
    }
    bool ToolsEnabled() const override { return !TsLocked(); }
    bool ReadOnly() const override { return TsLocked(); }
    void ConfigureGrid(CQyGridWnd& grid) override;
    // True only for the Update button; false leaves the other commands to the table manager.
    bool OnCommand(int id) override {
        if (id != kTextStylesUpdateId)
            return false;
        TsTakeSample();
        return true;
    }
    void OnInitDialog(HWND dialog) override {
        SetDlgItemText(dialog, kTextStylesPreviewGroupId, DialogText(u"DG_TS_PREVIEW"));
        SetDlgItemText(dialog, kTextStylesUpdateId, DialogText(u"DG_TS_BTNPREVIEW"));
        SetDlgItemText(dialog, kTextStylesSampleId, TsSample());
        // The preview starts on the grid's current row. An empty grid gives null, which
        // TsShowStyle accepts.
        TsShowStyle(TsRowStyle(tsRun.state->grid.CurrentRow()));
    }
    void OnLayout(HWND dialog, const VzRect& grid) override {
        // The strip height must be the one the kind reserves below the grid, hence the shared
        // constant.
        LayoutPreviewStrip(dialog, grid, grid.right, kTsStrip, kTsSampleWidth,
                           {kTextStylesPreviewGroupId, kTextStylesSampleId, kTextStylesUpdateId, kTextStylesPreviewId});
    }
    bool OnDialogMessage(HWND, uint32_t message, uintptr_t, intptr_t lParam) override {
        // DrawItemOf is given the preview's id, so a draw request for another control yields null
        // and is reported as not handled.
        const VzDrawItem* item = message == WM_DRAWITEM ? DrawItemOf(lParam, kTextStylesPreviewId) : nullptr;
        if (item)
            PaintTsPreview(*item);
        return item != nullptr;
    }
};

// ---- the grid's callbacks ---------------------------------------------------------------------------------------

void OnTsDrawCell(VzDC* dc, const VzRect& cell, CQyGridWnd* grid, CQyTRow* row, int column) {
    const VzDbTextStyle* s = TsRowStyle(row);
    if (!dc || !s || !tsRun.drawing)
        return;
    // A substituted font is coloured only on rows that are neither current nor marked; those two
    // keep the text colour already set in the DC.
    const bool selected = grid && grid->CurrentRow() == row;
    switch (column) {
    case kTsColStatus:
        DrawManagerStatusSquare(*dc, cell.left + 2, cell.top + 1, tsRun.drawing->TextStyles().GetCurrent() == s,
                                s->IsDeleted(), s->useCount > 0);
        break;
    case kTsColFont: {
        DrawFontKindMark(dc, cell.left + 1, cell.top + 1, TsStyleIsTrueType(*s));
        bool substituted = false;
        const std::u16string text = TextStyleFontCell(*s, &substituted);
        // The colour and alignment set for this cell are undone by RestoreDC(-1), so they do not
        // carry over into the next cell drawn.
        dc->SaveDC();
        if (substituted && !selected && !row->marked)
            dc->SetTextColor(kTextStyleSubstitutedColor);
        dc->SetTextAlign(TA_LEFT | TA_TOP);
        dc->TextOut(cell.left + 18, cell.top + 1, text);
        dc->RestoreDC(-1);
        break;
    }
    case kTsColSolid:
        dc->SetTextAlign(TA_RIGHT | TA_TOP);
        dc->TextOut(cell.right - 3, cell.top + 1, DialogText(s->solid ? u"PROP_YES" : u"PROP_NO"));
        break;
    default:
        break;
    }
}

void TsForgetNameAndDescription() {
    // lastClicked is indexed by column id, so it is left alone until it has a place for each
    // column.
    if (!tsRun.state || tsRun.state->lastClicked.size() < kTsColCount)
        return;
    // Dropping the remembered clicks means that, after a click in another column, a single click
    // on a name or description does not count as the second one that opens editing.
    tsRun.state->lastClicked[kTsColName] = nullptr;
    tsRun.state->lastClicked[kTsColDescription] = nullptr;
}

void TsChooseFont(VzDbTextStyle* style) {
    // The selection starts from the font in use, which may be a substitute; the name stored in the
    // style is the fallback when no font is loaded.
    std::u16string name = style->Font() ? style->Font()->name : style->fontName;
    int kind = TsStyleIsTrueType(*style) ? kSelectFontTrueType : kSelectFontVector;
    if (!RunSelectFontDialog(tsRun.view, name, kind))
        return;
    // The font must be set first: the fill is then decided by the font the style really got, which
    // need not be of the kind that was chosen.
    style->SetFont(name, kind == kSelectFontTrueType);
    // A TrueType font is filled unless the user says otherwise; a vector font cannot be.
    style->SetSolid(TsStyleIsTrueType(*style));
    if (!TsStyleIsTrueType(*style))
        style->solid = 0;
}

void OnTsCellClick(CQyGridWnd* grid, CQyTRow* row, int column, bool* edit) {
    VzDbTextStyle* style = TsRowStyle(row);
    // Cleared before the tests below, so each early return leaves the cell closed for editing.
    if (edit)
        *edit = false;
    if (!tsRun.state || !style || TsLocked())
        return;
    // The preview follows the click whatever the column, even if the click changes nothing.
    TsShowStyle(style);
    switch (column) {
    case kTsColName:
    case kTsColDescription:
        if (TableManagerClickTwice(*tsRun.state, row, column, true) && edit)
            *edit = true;
        break;
    case kTsColHeight:
    case kTsColWidth:
    case kTsColOblique:
        TsForgetNameAndDescription();
        if (TableManagerClickTwice(*tsRun.state, row, column, true) && edit)
            *edit = true;
        break;
    case kTsColFont:
        TsForgetNameAndDescription();
        TsChooseFont(style);
        // Shown a second time, because the call before the switch still drew the old font.
        TsShowStyle(style);
        break;
    case kTsColSolid:
        TsForgetNameAndDescription();
        // The click toggles the fill of a TrueType style; for a vector font it can only end at 0.
        if (TsStyleIsTrueType(*style))
            style->SetSolid(style->solid == 0);
        else
            style->solid = 0;
        TsShowStyle(style);
        break;
    default:  // Status, Refs
        // The click is passed on, but its result is ignored: these columns are not edited.
        TableManagerClickTwice(*tsRun.state, row, column, false);
        break;
    }
    grid->Invalidate();
}

void OnTsCellDoubleClick(CQyGridWnd*, CQyTRow* row, int column, bool* edit) {
    if (edit)
        *edit = false;
    if (!tsRun.state || TsLocked())
        return;
    if (column == kTsColStatus || column == kTsColName || column == kTsColDescription)
        TableManagerMakeCurrent(*tsRun.state, TsRowStyle(row));
}

void OnTsRowChanged(CQyGridWnd*, CQyTRow* row) {
    // A change to no row leaves the last style in the preview.
    if (VzDbTextStyle* style = TsRowStyle(row))
        TsShowStyle(style);
}

// The monospace width of the style's font object (shared by the styles of that font).
void TsAskMonoWidth(CQyGridWnd* grid, CQyTRow* row, VzDbTextStyle* style) {
    VzPoint at = ManagerRowMenuPoint(*grid, row);
    // The menu point is in screen coordinates, as TrackPopupMenu takes it, while the input dialog
    // is placed relative to the manager's window.
    ScreenToClient(tsRun.state->dialog, &at);
    std::u16string text = FormatDecimal(style->GetMonoWidth(), 5, false);
    if (!RunInputDialog(tsRun.state->dialog, at, DialogText(u"DG_TS_MONOW_TITLE"), DialogText(u"DG_TS_MONOW_PROMPT"),
                        text, 30))
        return;
    double value = -1.0;
    // Accepts 0 to 3, ends included: "0.6" is stored, while "3.5" or text that is not a number is
    // dropped without a message and the old width stays.
    if (ParseDecimalText(text, value) && value >= 0.0 && value <= 3.0) {
        style->SetMonoWidth(value);
        TsShowStyle(style);
    }
}

void OnTsCellRightClick(CQyGridWnd* grid, CQyTRow* row, int) {
    VzDbTextStyle* style = TsRowStyle(row);
    if (!tsRun.state || !style)
        return;
    std::vector<VzMenuItem> menu;
    auto add = [&menu](int id, std::u16string_view key) { AddManagerMenuLine(menu, id, key); };
    add(kTsMenuCurrent, u"DG_TS_M2_CURRENT");
    add(kTsMenuNew, u"DG_TS_M2_NEW");
    // One command id serves both texts, so the label has to tell which way it will work.
    add(kTsMenuDelete, style->IsDeleted() ? u"DG_TS_M2_UNDELETE" : u"DG_TS_M2_DELETE");
    VzMenuItem separator;
    separator.separator = true;
    menu.push_back(separator);
    add(kTsMenuMonoWidth, u"DG_TS_M2_MONOWIDTH");
    const VzPoint cursor = ManagerRowMenuPoint(*grid, row);
    const int chosen = TrackPopupMenu(menu, cursor.x, cursor.y, tsRun.state->dialog);
    // In a locked drawing the menu still opens, but whatever is chosen from it is dropped here.
    if (TsLocked())
        return;
    switch (chosen) {
    case kTsMenuCurrent: TableManagerMakeCurrent(*tsRun.state, style); break;
    case kTsMenuNew:
        // Null when the record could not be added; a row is made only for a real record.
        if (void* added = tsRun.state->table->NewRecord())
            TableManagerFill(*tsRun.state, added);
        break;
    // Takes no style, unlike the commands beside it: the manager's own state decides what gets
    // marked.
    case kTsMenuDelete: TableManagerMarkDeleted(*tsRun.state); break;
    case kTsMenuMonoWidth: TsAskMonoWidth(grid, row, style); break;
    default: break;
    }
    grid->Invalidate();
}

void TextStylesTable::ConfigureGrid(CQyGridWnd& grid) {
    grid.OnDrawCell = &OnTsDrawCell;
    grid.OnCellClick = &OnTsCellClick;
    grid.OnCellRightClick = &OnTsCellRightClick;
    grid.OnCellDoubleClick = &OnTsCellDoubleClick;
    grid.OnCurrentRowChanged = &OnTsRowChanged;
}

VzTableManagerKind MakeTextStylesKind() {
    VzTableManagerKind kind;
    kind.titleKey = u"DG_TEXTSTYLES";
    kind.currentKey = u"DG_TS_CURRENT";
    kind.noDeleteKey = u"DG_TS_NODEL";
    kind.noDeleteCountKey = u"DG_TS_NODEL2";
    kind.noDeleteListKey = u"DG_TS_NODEL3";
    kind.noCurrentKey = u"DG_TS_NOCUR";
    kind.gridId = kTextStylesGridId;
    kind.labelId = kTextStylesLabelId;
    // toolIds and toolKeys run in parallel, so a button and its text must keep the same index.
    kind.toolIds[0] = kTextStylesNewId;
    kind.toolIds[1] = kTextStylesDeleteId;
    kind.toolIds[2] = kTextStylesCurrentId;
    kind.toolKeys[0] = u"DG_TS_TT_NEW";
    kind.toolKeys[1] = u"DG_TS_TT_DELETE";
    kind.toolKeys[2] = u"DG_TS_TT_CURRENT";
    kind.helpNumber = kTextStylesHelpNumber;
    kind.defaultWidth = 600;
    kind.defaultHeight = 400;
    kind.minWidth = 399;
    kind.minHeight = 299;
    kind.stripBelowGrid = kTsStrip;
    // The captions are empty because OnInitDialog fills them in, and OnLayout arranges the
    // controls once the grid's rectangle is known.
    kind.extraControls = {
        {VzControlKind::GroupBox, kTextStylesPreviewGroupId, 4, 120, 300, 50, u"", 0},
        {VzControlKind::OwnerDraw, kTextStylesPreviewId, 100, 130, 200, 30, u"", 0},
        {VzControlKind::Edit, kTextStylesSampleId, 8, 130, 80, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::PushButton, kTextStylesUpdateId, 8, 146, 50, 14, u"", WS_TABSTOP},
    };
    // Each owner-drawn column needs a case in OnTsDrawCell; the others get their text from
    // CTsRow::GetCellText.
    kind.columns = {
        {kTsColStatus, u"DG_TS_H_STATUS", 50, kGridOwnerDraw},
        {kTsColName, u"DG_TS_H_NAME", 150, kGridTextLeft},
        {kTsColFont, u"DG_TS_H_FONT", 150, kGridOwnerDraw | kGridKeepMarks},
        {kTsColSolid, u"DG_TS_H_SOLID", 50, kGridOwnerDraw},
        {kTsColHeight, u"DG_TS_H_HEIGHT", 50, kGridTextRight | kGridKeepMarks},
        {kTsColWidth, u"DG_TS_H_WIDTH", 50, kGridTextRight | kGridKeepMarks},
        // Wide enough for the French heading ("Inclinaison").
        {kTsColOblique, u"DG_TS_H_OBLIQ", 72, kGridTextRight | kGridKeepMarks},
        {kTsColRefs, u"DG_TS_H_REFS", 50, kGridTextRight},
        {kTsColDescription, u"DG_TS_H_DESCR", 250, kGridTextLeft},
    };
    return kind;
}

// ---- Cancel and OK ----------------------------------------------------------------------------------------------

std::vector<TsKept> TsKeepStyles(VzDbTextStyleTable& table) {
    std::vector<TsKept> kept;
    for (VzDbTableRecord* r = table.First(); r; r = table.Next(r)) {
        auto* s = static_cast<VzDbTextStyle*>(r);
        // Each snapshot taken here has to be released by a SaveSnapshot(false), on the OK path in
        // TsForgetKept and on Cancel in TsGiveStylesBack.
        s->SaveSnapshot(true);
        kept.push_back(TsKept{s, s->fontName, s->windowsFont, s->solid, s->height, s->widthFactor, s->oblique,
                              s->GetMonoWidth()});
    }
    return kept;
}

void TsGiveStylesBack(VzDbTextStyleTable& table, const std::vector<TsKept>& kept, VzDbTableRecord* current) {
    // Added styles go first, recognised by not being among the kept ones, so the loop below deals
    // only with styles that were there at the start.
    RemoveRecordsAddedSince(table, [&kept](const VzDbTableRecord* r) {
        return std::any_of(kept.begin(), kept.end(), [r](const TsKept& k) { return k.style == r; });
    });
    for (const TsKept& k : kept) {
        VzDbTextStyle& s = *k.style;
        s.RestoreSnapshot();
        s.SaveSnapshot(false);
        // Compared after the snapshot is back, so a font is loaded again only where the name or
        // kind still differs from what was kept.
        const bool fontChanged = s.fontName != k.fontName || s.windowsFont != k.windowsFont;
        if (s.GetMonoWidth() != k.mono)
            s.SetMonoWidth(k.mono);
        if (fontChanged) {
            s.fontName = k.fontName;
            s.windowsFont = k.windowsFont;
            // Needs both the name and the kind restored above; a system font is then measured
            // again.
            s.LoadFont();
            if (s.windowsFont)
                s.MeasureWinFont();
        }
        // These plain values are written after the font work, so nothing that work does to them
        // can remain.
        s.solid = k.solid;
        s.height = k.height;
        s.widthFactor = k.widthFactor;
        s.oblique = k.oblique;
    }
    // Comes last, as the style current at this point may have been one of those added and now
    // removed.
    table.SetCurrent(current);
}

// OK removed the styles marked deleted: only those left hold a snapshot to free.
void TsForgetKept(const VzDbTextStyleTable& table, const std::vector<TsKept>& kept) {
    // Membership is asked before the pointer is followed: a style removed on OK must not be
    // touched.
    for (const TsKept& k : kept)
        if (table.IsMember(k.style))
            k.style->SaveSnapshot(false);
}

// The drawing's texts are drawn again with the styles as they now are.
void TsRecomputeTexts(VzDrawing& drawing) {
    // Done before the loop so that the texts are rebuilt with refreshed fonts.
    drawing.UpdateWinFonts();
    for (VzDbBlock* block = drawing.Blocks().FirstBlock(); block; block = drawing.Blocks().NextBlock(block)) {
        bool any = false;
        for (VzDbEntity* e = block->FirstEntity(); e; e = block->NextEntity(e)) {
            // Only these four entity types are rebuilt; the others in the block are passed over.
            if (e->type == kEntTypeText || e->type == kEntTypeMText || e->type == kEntTypeArcText ||
                e->type == kEntTypeLeader) {
                e->MarkChanged();
                e->Update();
                any = true;
            }
        }
        // The block's extents are worked out once, after its last text, and not at all for a block
        // without one.
        if (any)
            block->UpdateExtents(nullptr);
    }
}

}  // namespace

// ---- rows -------------------------------------------------------------------------------------------------------

std::u16string TextStyleFontCell(const VzDbTextStyle& style, bool* substituted) {
    const CQyFont* font = style.Font();
    bool differs = false;
    std::u16string used;
    // With no font loaded there is nothing to compare, so the cell shows the stored name alone and
    // reports no substitution.
    if (font) {
        // A file name is compared with the file of the font used, a bare name with the font's name.
        if (GetFileExtension(style.fontName).empty()) {
            // A system face the configuration put in place of the one asked for keeps the name asked for:
            // the face's own family tells which it is.
            used = font->IsTrueType() && !font->FaceFamily().empty() ? font->FaceFamily() : font->name;
            differs = !EqualsNoCase(style.fontName, used);
        } else {
            // An embedded font has a marker in place of a file name, so its own name is compared
            // instead.
            used = font->fileName == u"<embedded>" ? GetFileTitle(font->name, false) : GetFileTitle(font->fileName, false);
            differs = !EqualsNoCase(GetFileTitle(style.fontName, false), used);
        }
    }
    if (substituted)
        *substituted = differs;
    // Letter case does not count as a difference. A style asking for "romans" but drawn with a
    // font named "simplex" reads "romans (simplex)"; one asking for "SIMPLEX" stays as written.
    if (!differs)
        return style.fontName;
    return style.fontName + u" (" + used + u")";
}

bool CTsRow::GetCellText(CQyGridWnd*, int columnId, char16_t* buffer, int capacity) {
    const VzDbTextStyle& s = *Style();
    std::u16string text;
    switch (columnId) {
        case kTsColName: text = s.GetDisplayName(); break;
        case kTsColFont: text = TextStyleFontCell(s, nullptr); break;
        case kTsColHeight: text = FormatDecimal(s.height, 3, false); break;
        case kTsColWidth: text = FormatDecimal(s.widthFactor, 3, false); break;
        // The angle is held in radians and shown in degrees: 0.261799 * 57.29578 gives 15.
        case kTsColOblique: text = FormatDecimal(s.oblique * kTsDegreesPerRadian, 2, false); break;
        case kTsColRefs: text = IntToText(s.useCount); break;
        case kTsColDescription: text = s.GetDescription(); break;
        default: return false;
    }
    return PutGridCellText(text, buffer, capacity);
}

void CTsRow::PutCellText(CQyGridWnd*, int columnId, const char16_t* text) {
    if (TsLocked() || !text)
        return;
    VzDbTextStyle* s = Style();
    const std::u16string_view typed(text);
    double value = 0.0;
    // Parsed once for all columns. A name such as "12" parses too, which does no harm as the name
    // case uses only the typed text.
    const bool number = ParseDecimalText(typed, value);
    switch (columnId) {
        case kTsColName:
            if (VzDrawing* drawing = s->GetDrawing())
                drawing->TextStyles().Rename(s, typed);  // a refused name leaves the style as it was
            break;
        case kTsColHeight:
            // Zero is accepted and a negative height ignored. The preview is not refreshed, since
            // the sample has a fixed height and does not take the style's.
            if (number && value >= 0.0)
                s->SetHeight(value);
            break;
        case kTsColWidth:
            if (number)
                s->SetWidthFactor(value);  // 0 gives 1; 0.05 to 20 taken
            TsShowStyle(s);
            break;
        case kTsColOblique:
            // Typed in degrees but checked and stored in radians: 15 becomes about 0.2618, and -15
            // passes the same test through fabs. An angle beyond the limit is ignored and the old
            // one stays.
            if (number && std::fabs(value * kTsRadiansPerDegree) <= VzDbTextStyle::kMaxOblique)
                s->SetOblique(value * kTsRadiansPerDegree);
            TsShowStyle(s);
            break;
        case kTsColDescription:
            s->SetDescription(typed);  // cut to the record's limit by the record
            break;
        default:
            break;
    }
}

int CTsRow::Compare(const CQyTRow* otherRow, int columnId, bool ascending) {
    const VzDbTextStyle& a = *Style();
    const VzDbTextStyle& b = *static_cast<const CTsRow*>(otherRow)->Style();
    int order = 0;
    switch (columnId) {
        case kTsColStatus: {
            const VzDbTableRecord* current = tsRun.drawing ? tsRun.drawing->TextStyles().GetCurrent() : nullptr;
            // "Current" is a property of the drawing's table, not of the record, so it is found by
            // comparing addresses.
            order = ManagerStatusOrder(&a == current, &b == current, a.useCount, b.useCount);
            break;
        }
        case kTsColName: order = ManagerSign(a.GetDisplayName().compare(b.GetDisplayName())); break;
        case kTsColFont: {
            // Sorts by the font in use, so a substituted style stands with its substitute rather
            // than under the name asked for. Styles without a font compare as empty and come first
            // in ascending order.
            const std::u16string fa = a.Font() ? a.Font()->name : u"", fb = b.Font() ? b.Font()->name : u"";
            order = ManagerSign(fa.compare(fb));
            break;
        }
        case kTsColHeight: order = ManagerSign(a.height - b.height); break;
        case kTsColWidth: order = ManagerSign(a.widthFactor - b.widthFactor); break;
        case kTsColOblique: order = ManagerSign(a.oblique - b.oblique); break;
        case kTsColRefs: order = ManagerSign(a.useCount - b.useCount); break;
        case kTsColDescription: order = ManagerSign(a.GetDescription().compare(b.GetDescription())); break;
        default: break;
    }
    return ascending ? order : -order;
}

// ---- the runner ---------------------------------------------------------------------------------------------------

VzTableManagerState& TextStylesManagerState() {
    // One state for the whole program, made on the first call.
    static VzTableManagerState state;
    return state;
}

bool RunTextStylesManager(const VzDialogView* view, VzDrawing& drawing) {
    // Built once and reused; it holds the keys of the texts, not the texts themselves.
    static const VzTableManagerKind kind = MakeTextStylesKind();
    VzDbTextStyleTable& styles = drawing.TextStyles();
    TextStylesTable table(styles);
    VzTableManagerState& state = TextStylesManagerState();
    // Place, size and column widths come from the engine's settings and go back to them.
    VzDialogGeometry& kept = EngineSettings().textStyleDialog;
    TableManagerTakeGeometry(state, kept, kTsColCount);
    // Keeps the preview from opening blank: a sample the user emptied is replaced by the default
    // the next time the dialog is run.
    if (TsSample().empty())
        TsSample() = std::u16string(kTextStylesDefaultSample);

    // Events stay off while the preview is built, the styles are edited and the result is applied
    // or undone. The former setting is put back at the end, so a caller that had them off keeps
    // them off.
    const bool eventsWere = SetEventsEnabled(false);
    // Must come before the dialog can change or add a style, as this list defines what Cancel
    // returns to.
    const std::vector<TsKept> before = TsKeepStyles(styles);
    VzDbTableRecord* currentBefore = styles.GetCurrent();
    auto preview = std::make_unique<VzDialogPreview>();
    // Filled in the order of the struct's members; the sample and the style copy follow below,
    // once the preview drawing has them.
    tsRun = TsRun{&state, view, &drawing, preview.get()};
    {
        VzDialogPreview::Quiet quiet;
        // The name and font are only a start: TsShowStyle copies the shown style over this record.
        tsRun.shownCopy = preview->Drawing().TextStyles().Add(u"Preview", u"simplex", false);
        if (VzDbBlock* model = preview->Model()) {
            tsRun.sample = model->NewText(false);
            if (tsRun.sample) {
                // The value hardly matters, because the preview zooms to the sample's box; it only
                // has to stay fixed.
                tsRun.sample->SetHeight(1.0);
                tsRun.sample->SetText(TsSample());
            }
        }
    }
    const bool confirmed = RunTableManager(kind, state, table, view);
    // Emptied while the preview still exists, so a late callback finds null rather than pointers
    // into a destroyed drawing.
    tsRun = TsRun{};
    preview.reset();
    if (confirmed) {
        TsForgetKept(styles, before);
        TsRecomputeTexts(drawing);
    } else {
        TsGiveStylesBack(styles, before, currentBefore);
    }
    TableManagerKeepGeometry(state, kept);
    SetEventsEnabled(eventsWere);
    RestoreDialogViewFocus(view);
    return confirmed;
}
