// "Dimension Styles": the list of a drawing's dimension styles, the actions on them, the pages that edit the
// selected one and its preview. The preview is a drawing of the dialog's own holding a copy of the selected
// style and sample dimensions drawn with it, so that the edited drawing never holds anything of the preview.

#include "dialogs/dim_styles_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/events.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_preview.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/kept_records.h"
#include "dialogs/record_name_prompt.h"
#include "dialogs/style_dialog_session.h"
#include "entities/block_ops/dim_style_preview.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {
// Lives as long as the program, so the chosen preview sample and the dialog's place carry over to
// the next opening. Cancel does not undo them, because RestoreStyles touches just the style table.
VzStyleDialogsKept g_styleDialogsKept;
}  // namespace

VzStyleDialogsKept& StyleDialogsKept() { return g_styleDialogsKept; }

namespace {
namespace dim_styles_dlg {

using namespace dim_styles_ids;

// Names are asked with at most 255 characters.
constexpr int kNameSize = 256;
// The extents box shown when the sample has none, and the zoom out after fitting it.
constexpr double kEmptyBoxSide = 100.0;
constexpr double kPreviewZoomOut = 0.95;
// Records marked this way may not be deleted (besides the standard and the current style).
constexpr uint32_t kProtectedFlag = 0x800;

// The style list has neither LBS_SORT nor LBS_HASSTRINGS: lines stay in the order FillList adds
// them, and their text is painted by DrawStyleLine. The sunken frame is one unit larger on each
// side than the preview inside it (134, 23 against 135, 24).
const VzDialogTemplate kTemplate{
    kDimStylesDialogId, 305, 210, u"_DS",
    {
        {VzControlKind::ListBox, kStyleList, 7, 7, 120, 150,
         u"", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED},
        {VzControlKind::ComboList, kPreviewKindList, 134, 7, 164, 80, u"", WS_TABSTOP | WS_VSCROLL},
        {VzControlKind::Frame, -1, 134, 23, 164, 122, u"", SS_SUNKEN},
        {VzControlKind::OwnerDraw, kPreviewFrame, 135, 24, 162, 120, u"", 0},
        {VzControlKind::PushButton, kGeometryPage, 134, 149, 52, 14, u"Geometry", WS_TABSTOP},
        {VzControlKind::PushButton, kTextPage, 190, 149, 52, 14, u"Text", WS_TABSTOP},
        {VzControlKind::PushButton, kUnitsPage, 246, 149, 52, 14, u"Units", WS_TABSTOP},
        {VzControlKind::Label, kCurrentLabel, 134, 168, 84, 9, u"Current Dimstyle:", 0},
        {VzControlKind::Label, kCurrentName, 220, 168, 78, 9, u"", 0},
        {VzControlKind::PushButton, kNew, 7, 161, 58, 14, u"New", WS_TABSTOP},
        {VzControlKind::PushButton, kDelete, 69, 161, 58, 14, u"Delete", WS_TABSTOP},
        {VzControlKind::PushButton, kRename, 7, 178, 58, 14, u"Rename", WS_TABSTOP},
        {VzControlKind::PushButton, kSetCurrent, 69, 178, 58, 14, u"Set Current", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 138, 189, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 193, 189, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 248, 189, 50, 14, u"Help", WS_TABSTOP},
    }};
// Takes the template's address, so kTemplate must be defined above it and outlive it.
// DialogBoxParam later names the dialog by its id alone.
const VzDialogTemplateRegistrar kRegister(&kTemplate);

constexpr VzKeyedText kTexts[] = {
    {0, u"DG_DIMSTYLE"},          {kCurrentLabel, u"DG_DS_CURRENT"}, {kNew, u"DG_NEW"},
    {kDelete, u"DG_DELETE"},      {kRename, u"DG_RENAME"},           {kSetCurrent, u"DG_DS_SETCUR"},
    {kGeometryPage, u"DG_DS_CAPGEOM"}, {kTextPage, u"DG_DS_CAPTEXT"}, {kUnitsPage, u"DG_DS_CAPUNIT"},
    {IDOK, u"DG_OK"},             {IDCANCEL, u"DG_CANCEL"},          {kIdHelp, u"DG_HELP"},
};

// The preview list's lines: language keys whose English texts are the samples' names.
constexpr const char16_t* kPreviewKindKeys[kVzDimPreviewKindCount] = {
    u"DG_DS_PVMIX", u"DG_DS_PVLINEAR", u"DG_DS_PVANGULAR", u"DG_DS_PVRADIUS", u"DG_DS_PVORDINATE", u"DG_DS_PVLEADER",
};

// A style as the dialog found it, put back by Cancel.
struct SavedStyle {
    // The live record, also used as the identity that WasSaved compares. Delete only marks a
    // style, so this pointer stays good while the dialog is open.
    VzDbDimStyle* style = nullptr;
    VzKeptRecordHead head;
    VzDimStyleSettings settings;
    // Kept apart from the settings because it is read and written back through the style's own
    // accessors.
    VzDbTextStyle* textStyle = nullptr;
};

// One instance serves the dialog procedure and all the helpers, none of which is handed a context.
// The session in RunDimStylesDialog receives it together with the view and the drawing.
struct State {
    bool running = false;
    bool updating = false;  // set while the controls are filled: their notifications are ignored
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    // Follows the selected line. It is null if the table had no current style at opening and no
    // line has been taken yet, so the actions test it first.
    VzDbDimStyle* edited = nullptr;
    std::vector<SavedStyle> saved;
    VzDbTableRecord* savedCurrent = nullptr;
    // Not owned: the unique_ptr in RunDimStylesDialog owns the preview, and this pointer is
    // cleared before that owner goes.
    VzDialogPreview* preview = nullptr;
    VzDbDimStyle* previewStyle = nullptr;  // the preview drawing's copy of the edited style
    CGeLine box{0.0, 0.0, kEmptyBoxSide, kEmptyBoxSide};
};
State g_state;

// Dereferences the drawing without a test, so it may be called only while a session has set it.
VzDbDimStyleTable& Table() { return g_state.drawing->DimStyles(); }
// In a locked drawing the four style actions return without effect and a new preview sample is
// ignored. The pages still open and are told of the lock.
bool Locked() { return g_state.drawing->locked != 0; }

// List lines carry serials instead of pointers. A serial that is not found gives null, which the
// callers have to test.
VzDbDimStyle* StyleBySerial(uint64_t serial) {
    return static_cast<VzDbDimStyle*>(Table().FindBySerial(serial));
}

// ---- snapshot ----

void SaveStyles() {
    // Has to run before the dialog can change anything. It appends, so the saved list must be
    // empty on entry; leftovers would upset the count that StylesChanged compares.
    State& s = g_state;
    for (VzDbTableRecord* r = Table().First(); r; r = Table().Next(r)) {
        auto* style = static_cast<VzDbDimStyle*>(r);
        s.saved.push_back(SavedStyle{style, VzKeptRecordHead::Of(*style), style->settings, style->GetTextStyle()});
    }
    s.savedCurrent = Table().GetCurrent();
}

// Tells styles present at opening from those added since, by pointer. RestoreStyles hands it to
// RemoveRecordsAddedSince.
bool WasSaved(const VzDbTableRecord* record) {
    for (const SavedStyle& saved : g_state.saved)
        if (saved.style == record)
            return true;
    return false;
}

// Cancel: the styles added meanwhile leave the table, the others take back what they held.
void RestoreStyles() {
    State& s = g_state;
    RemoveRecordsAddedSince(Table(), WasSaved);
    for (const SavedStyle& saved : s.saved) {
        // Membership is tested before the pointer is followed, so a style that has left the table
        // is skipped and not touched.
        if (!Table().IsMember(saved.style))
            continue;
        VzDbDimStyle& style = *saved.style;
        saved.head.GiveBack(style);
        style.settings = saved.settings;
        style.SetTextStyle(saved.textStyle);
    }
    // The current style belongs to the table and not to any one style, so it is put back
    // separately, once the styles have their old contents again.
    if (Table().IsMember(s.savedCurrent))
        Table().SetCurrent(s.savedCurrent);
}

bool StylesChanged() {
    const State& s = g_state;
    // The cheap tests come first. With 3 styles at opening, one press of New makes the count 4,
    // and the answer is true without comparing any settings.
    if (Table().Count() != s.saved.size() || Table().GetCurrent() != s.savedCurrent)
        return true;
    for (const SavedStyle& saved : s.saved) {
        if (!Table().IsMember(saved.style))
            return true;
        const VzDbDimStyle& st = *saved.style;
        const VzDimStyleSettings& a = st.settings;
        const VzDimStyleSettings& b = saved.settings;
        // Compared field by field and without tolerance. A field added to VzDimStyleSettings must
        // be added here too, or an edit of it alone would not mark the drawing as changed;
        // RestoreStyles copies the whole struct and needs no such upkeep.
        const bool same = saved.head.Same(st) && st.GetTextStyle() == saved.textStyle && a.angularPrecision == b.angularPrecision &&
                          a.arrowSize == b.arrowSize && a.angularFormat == b.angularFormat &&
                          a.angularFlags == b.angularFlags && a.centerMark == b.centerMark &&
                          a.linearPrecision == b.linearPrecision && a.decimalSeparator == b.decimalSeparator &&
                          a.extensionBeyond == b.extensionBeyond && a.extensionOffset == b.extensionOffset &&
                          a.textGap == b.textGap && a.measureScale == b.measureScale &&
                          a.textTemplate == b.textTemplate && a.roundingStep == b.roundingStep &&
                          a.overallScale == b.overallScale && a.textVertical == b.textVertical &&
                          a.textHorizontal == b.textHorizontal && a.textHeight == b.textHeight &&
                          a.linearFormat == b.linearFormat && a.linearFlags == b.linearFlags &&
                          a.arrow1 == b.arrow1 && a.arrow2 == b.arrow2 && a.leaderArrow == b.leaderArrow;
        if (!same)
            return true;
    }
    return false;
}

// ---- preview ----

// The sample of the kept kind drawn with a copy of the edited style; the box to show follows its extents.
void RebuildPreview(HWND dialog) {
    State& s = g_state;
    if (!s.preview || !s.previewStyle || !s.edited)
        return;
    {
        // Changes to the preview drawing are made with a Quiet in scope, here and where its style
        // is added. The scope ends before the repaint is requested.
        VzDialogPreview::Quiet quiet;
        // The copy comes before the sample is built, because the sample is drawn with it. Copying
        // anew at each call is what brings the latest edits into view; the edited style is only
        // read.
        s.previewStyle->CopyFrom(*s.edited);
        VzDbBlock* model = s.preview->Model();
        // If there is no model block or the sample cannot be built, the box of the previous sample
        // stays.
        if (model && BuildStylePreview(model, s.previewStyle, StyleDialogsKept().dimPreviewKind)) {
            s.box = VzDialogPreview::ExtentsOrSquare(model->extents, kEmptyBoxSide);
        }
    }
    if (dialog)
        InvalidateRect(GetDlgItem(dialog, kPreviewFrame), nullptr, false);
}

void PaintPreview(const VzDrawItem& item) {
    State& s = g_state;
    if (!s.preview)
        return;
    // The box is captured by value, so the callback does not depend on the shared state. It is the
    // one found by the last RebuildPreview; painting measures nothing itself.
    const CGeLine box = s.box;
    s.preview->Paint(item, [box](VzWindow& view) { VzDialogPreview::ShowBox(view, box, kPreviewZoomOut); });
}

// ---- list and labels ----

void UpdateLabels(HWND dialog) {
    State& s = g_state;
    const VzDbTableRecord* current = Table().GetCurrent();
    SetDlgItemText(dialog, kCurrentName, current ? current->GetDisplayName() : std::u16string());
    // With no edited style both buttons are disabled as well. Delete stays enabled for a current
    // or used style; DeleteStyle makes those further tests itself.
    const bool standard = !s.edited || (s.edited->flags & kVzRecFlagDefault) != 0;
    EnableWindow(GetDlgItem(dialog, kDelete), !standard);
    EnableWindow(GetDlgItem(dialog, kRename), !standard);
}

// The edited style becomes that of the selected line.
void TakeSelectedLine(HWND dialog) {
    State& s = g_state;
    const intptr_t line = SendDlgItemMessage(dialog, kStyleList, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives -1 when nothing is selected; the edited style then stays as it was, as it
    // does for an unknown serial.
    if (line < 0)
        return;
    const auto serial = static_cast<uint64_t>(SendDlgItemMessage(dialog, kStyleList, LB_GETITEMDATA, static_cast<uintptr_t>(line), 0));
    if (VzDbDimStyle* style = StyleBySerial(serial))
        s.edited = style;
}

// Lists the styles not marked deleted, by order value and name, and selects `select` (the current style
// when null or not listed; the first line when that is not listed either).
void FillList(HWND dialog, const VzDbTableRecord* select) {
    State& s = g_state;
    s.updating = true;
    SendDlgItemMessage(dialog, kStyleList, LB_RESETCONTENT, 0, 0);
    const VzDbTableRecord* current = Table().GetCurrent();
    intptr_t selected = -1, currentLine = -1;
    for (VzDbTableRecord* r : Table().SortedIndex()) {
        // Styles marked deleted stay in the table until OK purges them, so they have to be left
        // out here.
        if (r->IsDeleted())
            continue;
        // The text is a mere placeholder. What counts is the serial set as item data, from which
        // DrawStyleLine finds the record.
        const intptr_t line = SendDlgItemMessage(dialog, kStyleList, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(u"!"));
        SendDlgItemMessage(dialog, kStyleList, LB_SETITEMDATA, static_cast<uintptr_t>(line), static_cast<intptr_t>(r->Serial()));
        if (r == select)
            selected = line;
        if (r == current)
            currentLine = line;
    }
    if (selected < 0)
        selected = currentLine >= 0 ? currentLine : 0;
    SendDlgItemMessage(dialog, kStyleList, LB_SETCURSEL, static_cast<uintptr_t>(selected), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the edited style is taken explicitly. This also
    // moves it off a style just deleted, and must precede UpdateLabels, which reads it.
    TakeSelectedLine(dialog);
    s.updating = false;
    UpdateLabels(dialog);
    InvalidateRect(GetDlgItem(dialog, kStyleList), nullptr, false);
}

void DrawStyleLine(const VzDrawItem& item) {
    // A change of focus alone repaints nothing.
    if (!(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    VzDC& dc = *item.dc;
    PaintListLineBackground(item);
    const VzDbDimStyle* style = StyleBySerial(static_cast<uint64_t>(item.itemData));
    if (!style || item.rect.Width() <= 5)
        return;
    VzRect count{item.rect.left, item.rect.top + 2, item.rect.right - 1, item.rect.bottom};
    const std::u16string uses = FormatDialogText(u" %d", {static_cast<int>(style->useCount)});
    dc.DrawText(uses, count, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    // The name is cut where the count begins.
    VzRect measured{0, 0, 0, 0};
    // DT_CALCRECT measures without drawing. On a line from 0 to 200 with a count 20 wide, the name
    // gets 1 to 179 and is cut with an ellipsis; the blank in " %d" is part of the width and keeps
    // the two apart.
    dc.DrawText(uses, measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    VzRect name{item.rect.left + 1, item.rect.top + 2, item.rect.right - 1 - measured.Width(), item.rect.bottom};
    dc.DrawText(style->GetDisplayName(), name, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// ---- actions ----

void NewStyle(HWND dialog) {
    if (Locked())
        return;
    // Nothing is asked: the style is added under an empty name argument and can be renamed
    // afterwards. If the table returns null, list and selection stay as they are.
    VzDbDimStyle* style = Table().Add(u"");
    if (!style)
        return;
    g_state.edited = style;
    FillList(dialog, style);
    RebuildPreview(dialog);
}

// The standard style, the current one, a protected one and one in use stay; so does one that an erased
// dimension still refers to (an undo brings the dimension back with its style).
void DeleteStyle(HWND dialog) {
    State& s = g_state;
    VzDbDimStyle* style = s.edited;
    // The tests are repeated here because the button's state covers only the standard style.
    if (Locked() || !style || (style->flags & (kVzRecFlagDefault | kProtectedFlag)) != 0 ||
        style == Table().GetCurrent() || style->useCount != 0 || style->RefCount() != 0)
        return;
    // Only a mark: OK purges the record. Refilling with null then selects the current style, which
    // can't be the deleted one since that was refused above.
    style->SetDeleted(true);
    FillList(dialog, nullptr);
    RebuildPreview(dialog);
}

void SetCurrentStyle(HWND dialog) {
    if (Locked() || !g_state.edited)
        return;
    // Takes effect in the drawing at once; Cancel goes back to savedCurrent. The lines don't show
    // which style is current, so only the label is refreshed.
    Table().SetCurrent(g_state.edited);
    UpdateLabels(dialog);
}

void RenameStyle(HWND dialog) {
    State& s = g_state;
    VzDbDimStyle* style = s.edited;
    if (Locked() || !style || (style->flags & kVzRecFlagDefault) != 0)
        return;
    // The prompt starts from the present name and hands its answer back in the same string. An
    // empty answer leaves the style as it is. The protected mark bars deletion but not renaming.
    std::u16string name = style->GetName();
    if (AskUnusedRecordName(dialog, Table(), DialogText(u"DG_DS_RENAME"), DialogText(u"DG_DS_NEWNAME"),
                            DialogText(u"DG_DS_DUPNAME"), name, kNameSize) &&
        !name.empty())
        Table().Rename(style, name);
    // Lines are painted from the records, so a repaint shows the new name. The list is not
    // refilled, so the line keeps its place until the next FillList.
    InvalidateRect(GetDlgItem(dialog, kStyleList), nullptr, false);
    UpdateLabels(dialog);
}

void RunPage(HWND dialog, int id) {
    State& s = g_state;
    if (!s.edited)
        return;
    // The pages work directly on the edited style in the drawing, so what they store is undone
    // only by this dialog's Cancel.
    bool stored = false;
    if (id == kGeometryPage)
        stored = RunDimGeometryPage(dialog, *s.edited, Locked());
    else if (id == kTextPage)
        stored = RunDimTextPage(dialog, *s.edited, Locked());
    else
        stored = RunDimUnitsPage(dialog, *s.edited, Locked());
    // The pages' lists store at once: the preview follows whatever the page ended with.
    (void)stored;
    RebuildPreview(dialog);
}

void Open(HWND dialog) {
    State& s = g_state;
    s.updating = true;
    // Added in the order of the kinds, so that a line's number is its kind. Both the selection
    // below and the CBN_SELCHANGE case rely on this.
    for (int kind = 0; kind < kVzDimPreviewKindCount; ++kind) {
        const std::u16string text = DialogText(kPreviewKindKeys[kind]);
        SendDlgItemMessage(dialog, kPreviewKindList, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text.c_str()));
    }
    SendDlgItemMessage(dialog, kPreviewKindList, CB_SETCURSEL, static_cast<uintptr_t>(StyleDialogsKept().dimPreviewKind), 0);
    // Selects the current style and also clears the updating flag set above; without that,
    // WM_COMMAND would go on being ignored.
    FillList(dialog, nullptr);
    RebuildPreview(dialog);
    HideHelpWithoutHost(dialog, {IDOK, IDCANCEL});
}

intptr_t DimStylesProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    State& s = g_state;
    const VzDialogFrame frame{&StyleDialogsKept().dimStylesPlace, kTexts, s.view, kDimStylesHelpNumber, IDCANCEL, IDCANCEL};
    // The frame sees each message first, and what it handles never reaches the switch. The switch
    // has no case for IDCANCEL, which is passed to the frame instead.
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        Open(dialog);
        return 1;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const VzDrawItem*>(lParam);
        if (!item || !item->dc)
            return 0;
        if (item->ctlId == kStyleList)
            DrawStyleLine(*item);
        else if (item->ctlId == kPreviewFrame)
            PaintPreview(*item);
        return 1;
    }
    case WM_COMMAND: {
        if (s.updating)
            return 1;
        const int id = LOWORD(wParam);
        switch (id) {
        case kStyleList:
            if (HIWORD(wParam) == LBN_SELCHANGE) {
                TakeSelectedLine(dialog);
                UpdateLabels(dialog);
                RebuildPreview(dialog);
            }
            return 1;
        case kPreviewKindList:
            if (HIWORD(wParam) == CBN_SELCHANGE && !Locked()) {
                const intptr_t line = SendDlgItemMessage(dialog, kPreviewKindList, CB_GETCURSEL, 0, 0);
                // Keeps the kept kind within 0 to kVzDimPreviewKindCount - 1; the -1 for no
                // selection fails the test and the former kind stays.
                if (line >= 0 && line < kVzDimPreviewKindCount)
                    StyleDialogsKept().dimPreviewKind = static_cast<int32_t>(line);
                RebuildPreview(dialog);
            }
            return 1;
        case kNew: NewStyle(dialog); return 1;
        case kDelete: DeleteStyle(dialog); return 1;
        case kSetCurrent: SetCurrentStyle(dialog); return 1;
        case kRename: RenameStyle(dialog); return 1;
        case kGeometryPage:
        case kTextPage:
        case kUnitsPage: RunPage(dialog, id); return 1;
        case IDOK: EndDialog(dialog, IDOK); return 1;
        default: return 0;
        }
    }
    default:
        return 0;
    }
}

}  // namespace dim_styles_dlg
}  // namespace

bool RunDimStylesDialog(const VzDialogView* view, VzDrawing& drawing) {
    using namespace dim_styles_dlg;
    State& s = g_state;
    const intptr_t result = RunStyleDialogSession(s, view, drawing, [&] {
        // The snapshot comes before the dialog opens, since its actions change the drawing's table
        // directly.
        SaveStyles();
        s.edited = static_cast<VzDbDimStyle*>(Table().GetCurrent());
        auto preview = std::make_unique<VzDialogPreview>();
        {
            VzDialogPreview::Quiet quiet;
            s.previewStyle = preview->Drawing().DimStyles().Add(u"Preview");
        }
        s.preview = preview.get();
        const intptr_t ended = DialogBoxParam(kDimStylesDialogId, DialogViewWindow(view), DimStylesProc, 0);
        // Any result other than IDOK is treated as Cancel, including a dialog that could not be
        // opened.
        if (ended == IDOK) {
            // The styles marked deleted leave the table now; the drawing has changes to save.
            if (StylesChanged())
                drawing.changed = 1;
            Table().PurgeDeleted();
        } else {
            RestoreStyles();
        }
        // Cleared before the unique_ptr destroys the preview at the end of this body, so the state
        // keeps no pointer into it.
        s.previewStyle = nullptr;
        s.preview = nullptr;
        return ended;
    });
    return result == IDOK;
}
