// "Linear Filling Styles": the list of a drawing's fill styles, the two line families of the selected one,
// Add, Delete, Rename, and a preview: a square of the dialog's own drawing filled with a copy of the
// selected style.

#include "dialogs/filling_styles_dialog.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/filling.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_preview.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/dim_styles_dialog.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/kept_records.h"
#include "dialogs/record_name_prompt.h"
#include "dialogs/style_dialog_session.h"
#include "entities/linear/rect.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_globals.h"
#include "view/view_window.h"

namespace {
namespace filling_styles_dlg {

using namespace filling_styles_ids;

// Names are asked with at most 255 characters; edit fields are read up to their first 12 characters.
constexpr int kNameSize = 256;
constexpr int kFieldSize = 13;
// The preview square's side in spacings of the widest family, and the zoom out after fitting it.
constexpr double kSquareSpacings = 12.0;
constexpr double kPreviewZoomOut = 0.9;

// The list box is owner-drawn and has neither LBS_HASSTRINGS nor LBS_SORT: it keeps no texts and
// no order of its own. Lines stay in the order FillList adds them, and DrawStyleLine looks each
// name up. The labels numbered 104 to 108 and 123 to 127 are named again in kTexts and kFamilies,
// so a changed number has to change in all three.
const VzDialogTemplate kTemplate{
    kFillingStylesDialogId, 300, 223, u"Hatch Styles",
    {
        {VzControlKind::ListBox, kStyleList, 7, 7, 130, 150,
         u"", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED},
        {VzControlKind::PushButton, kAdd, 7, 161, 42, 14, u"Add", WS_TABSTOP},
        {VzControlKind::PushButton, kDelete, 51, 161, 43, 14, u"Delete", WS_TABSTOP},
        {VzControlKind::PushButton, kRename, 96, 161, 41, 14, u"Rename", WS_TABSTOP},
        {VzControlKind::Label, kReferences, 7, 180, 130, 9, u"References:", 0},
        {VzControlKind::GroupBox, kFamily1Group, 144, 7, 149, 60, u"Line 1", 0},
        {VzControlKind::CheckBox, kFamily1On, 151, 18, 130, 10, u"Enable", WS_TABSTOP},
        {VzControlKind::Label, 104, 151, 32, 64, 9, u"Distance :", 0},
        {VzControlKind::Edit, kFamily1Distance, 218, 30, 68, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, 106, 151, 44, 64, 9, u"Angle :", 0},
        {VzControlKind::Edit, kFamily1Angle, 218, 42, 68, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, 108, 151, 56, 64, 9, u"Border Gap :", 0},
        {VzControlKind::Edit, kFamily1Gap, 218, 54, 68, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kFamily2Group, 144, 70, 149, 60, u"Line 2", 0},
        {VzControlKind::CheckBox, kFamily2On, 151, 81, 130, 10, u"Enable", WS_TABSTOP},
        {VzControlKind::Label, 123, 151, 95, 64, 9, u"Distance :", 0},
        {VzControlKind::Edit, kFamily2Distance, 218, 93, 68, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, 125, 151, 107, 64, 9, u"Angle :", 0},
        {VzControlKind::Edit, kFamily2Angle, 218, 105, 68, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, 127, 151, 119, 64, 9, u"Border Gap :", 0},
        {VzControlKind::Edit, kFamily2Gap, 218, 117, 68, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, kRelativeAngle, 144, 134, 149, 10, u"Relative Angle", WS_TABSTOP},
        {VzControlKind::Frame, -1, 144, 147, 149, 48, u"", SS_SUNKEN},
        {VzControlKind::OwnerDraw, kPreviewFrame, 145, 148, 147, 46, u"", 0},
        {VzControlKind::CheckBox, kShowInProperties, 7, 193, 130, 10, u"Display in Properties", WS_TABSTOP},
        {VzControlKind::DefPushButton, kOk, 133, 203, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 188, 203, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 243, 203, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegister(&kTemplate);

constexpr VzKeyedText kTexts[] = {
    {0, u"DG_HATSYLES"},
    {kFamily1On, u"DG_HAT_ENABLE"},       {104, u"DG_HAT_DIST"}, {106, u"DG_HAT_ANG"}, {108, u"DG_HAT_BEAM"},
    {kFamily2On, u"DG_HAT_ENABLE"},       {123, u"DG_HAT_DIST"}, {125, u"DG_HAT_ANG"}, {127, u"DG_HAT_BEAM"},
    {kFamily1Group, u"DG_HAT_LINE1"},     {kFamily2Group, u"DG_HAT_LINE2"},
    {kRelativeAngle, u"DG_HAT_RELANG"},   {kShowInProperties, u"DG_HAT_PROPWND"},
    {kAdd, u"DG_HAT_ADD"},                {kDelete, u"DG_HAT_DELETE"}, {kRename, u"DG_HAT_RENAME"},
    {kOk, u"DG_OK"},                      {IDCANCEL, u"DG_CANCEL"},    {kIdHelp, u"DG_HELP"},
};

// The controls of one family: its switch, then its labels and edits (enabled with the switch).
struct FamilyIds {
    int group, on, distance, angle, gap;
    int labels[3];
};
// The row index is the family index in the style's own arrays (familyOn, spacing, angle, offset),
// so the order of the rows matters.
constexpr FamilyIds kFamilies[VzDbFilling::kFamilies] = {
    {kFamily1Group, kFamily1On, kFamily1Distance, kFamily1Angle, kFamily1Gap, {104, 106, 108}},
    {kFamily2Group, kFamily2On, kFamily2Distance, kFamily2Angle, kFamily2Gap, {123, 125, 127}},
};

// A style as the dialog found it, put back by Cancel.
struct SavedFilling {
    // Not owned. It stays usable while the dialog runs because DeleteStyle only marks a style; the
    // table is purged after the box has ended.
    VzDbFilling* style = nullptr;
    VzKeptRecordHead head;
    VzDbFilling::Lines lines;
};

// One instance shared by the dialog procedure and its helpers. The session supplies the drawing,
// and RunFillingStylesDialog sets up the snapshot, the selection and the preview before the box
// opens. Edits go straight into the drawing's styles; `saved` and `savedCurrent` are what Cancel
// goes back to.
struct State {
    bool running = false;
    bool filling = false;  // set while the controls are filled: their notifications are ignored
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    VzDbFilling* selected = nullptr;
    bool showInProperties = false;  // the drawing's switch, stored on OK
    std::vector<SavedFilling> saved;
    VzDbTableRecord* savedCurrent = nullptr;
    // Borrowed: the preview object belongs to RunFillingStylesDialog, which clears this pointer
    // and the two below before the object goes.
    VzDialogPreview* preview = nullptr;
    VzDbFilling* previewStyle = nullptr;  // the preview drawing's copy of the selected style
    VzDbRect* previewShape = nullptr;
    // The area the preview shows, in the preview drawing's units; RebuildPreview sets it to the
    // square's bounds and PaintPreview fits the view to it.
    CGeLine box{0.0, 0.0, 1.0, 1.0};
    // The texts the edit fields show of the selected style: a field the user left alone keeps the stored
    // value (the fields show it at the drawing's precision only).
    std::array<std::u16string, 6> shown;
};
State g_state;

VzDbFillingTable& Table() { return g_state.drawing->Fillings(); }
bool Locked() { return g_state.drawing->locked != 0; }

VzDbFilling::Lines LinesOf(const VzDbFilling& f) {
    return VzDbFilling::Lines{f.familyOn, f.spacing, f.angle, f.offset, f.rotateWithEntity};
}
// Exact comparison of the doubles is enough: the snapshot holds plain copies, and StoreFields does
// not write back a field whose text was left alone, so untouched values stay identical.
bool SameLines(const VzDbFilling::Lines& a, const VzDbFilling::Lines& b) {
    return a.familyOn == b.familyOn && a.spacing == b.spacing && a.angle == b.angle && a.offset == b.offset &&
           a.rotateWithEntity == b.rotateWithEntity;
}

// ---- snapshot ----

void SaveFillings() {
    State& s = g_state;
    for (VzDbFilling* f = Table().FirstFilling(); f; f = Table().NextFilling(f))
        s.saved.push_back(SavedFilling{f, VzKeptRecordHead::Of(*f), LinesOf(*f)});
    s.savedCurrent = Table().GetCurrent();
}

// Compares by pointer, so a renamed or edited style still counts as saved. RemoveRecordsAddedSince
// uses it to tell the styles added in this session from the others.
bool WasSaved(const VzDbTableRecord* record) {
    return std::any_of(g_state.saved.begin(), g_state.saved.end(),
                       [record](const SavedFilling& saved) { return saved.style == record; });
}

// The added styles go first, then the saved ones get their values back, and the current style is
// set last, because AddStyle and DeleteStyle may have moved it.
void RestoreFillings() {
    State& s = g_state;
    RemoveRecordsAddedSince(Table(), WasSaved);
    for (const SavedFilling& saved : s.saved) {
        // A style that has left the table is skipped before its pointer is followed.
        if (!Table().IsMember(saved.style))
            continue;
        VzDbFilling& f = *saved.style;
        saved.head.GiveBack(f);
        f.SetLines(saved.lines);
    }
    if (Table().IsMember(s.savedCurrent))
        Table().SetCurrent(s.savedCurrent);
}

// Tells whether OK has to mark the drawing as changed. Has to run before PurgeDeleted, since it
// follows every saved pointer. Picking another line and pressing OK is a change too, because
// Confirm makes the selected style the current one.
bool FillingsChanged() {
    const State& s = g_state;
    if (Table().Count() != s.saved.size() || Table().GetCurrent() != s.savedCurrent)
        return true;
    return std::any_of(s.saved.begin(), s.saved.end(), [](const SavedFilling& saved) {
        const VzDbFilling& f = *saved.style;
        return !saved.head.Same(f) || !SameLines(LinesOf(f), saved.lines);
    });
}

// ---- preview ----

void RebuildPreview(HWND dialog) {
    State& s = g_state;
    // The shape is null when the preview drawing gave no model block; there is then nothing to
    // fill.
    if (!s.preview || !s.previewStyle || !s.previewShape)
        return;
    {
        VzDialogPreview::Quiet quiet;
        // The square is filled with a copy that lives in its own drawing, so it never refers to a
        // style of the edited drawing.
        if (s.selected)
            s.previewStyle->CopyFrom(*s.selected);
        // The square spans a dozen lines of the widest family that draws.
        double widest = 0.0;
        // Only a family that is switched on and has a positive spacing counts. With spacings 2 and
        // 5 both on, the widest is 5 and the side 60; with the second off, the side is 24. When no
        // family draws, the side is 1, so the square never shrinks to nothing.
        for (int i = 0; i < VzDbFilling::kFamilies; ++i)
            if (s.previewStyle->familyOn[i] && s.previewStyle->spacing[i] > 0.0)
                widest = std::max(widest, s.previewStyle->spacing[i]);
        const double side = widest > 0.0 ? widest * kSquareSpacings : 1.0;
        VzDbRect* square = s.previewShape;
        square->SetShape(CGePoint{0.0, 0.0}, side, side, 0.0, 0.0, false, false);
        square->SetFilling(s.previewStyle);
        square->MarkChanged();
        square->Update();
        // The square is centred on the origin, so a side of 24 gives a box from -12 to 12 both
        // ways.
        s.box = CGeLine{-side / 2, -side / 2, side / 2, side / 2};
    }
    // Nothing is painted here: the invalidated control asks for its drawing through WM_DRAWITEM,
    // which ends in PaintPreview.
    if (dialog)
        InvalidateRect(GetDlgItem(dialog, kPreviewFrame), nullptr, false);
}

void PaintPreview(const VzDrawItem& item) {
    State& s = g_state;
    if (!s.preview)
        return;
    // The lambda holds its own copy of the box and so does not depend on the shared state when
    // Paint calls it.
    const CGeLine box = s.box;
    s.preview->Paint(item, [box](VzWindow& view) { VzDialogPreview::ShowBox(view, box, kPreviewZoomOut); });
}

// ---- showing and storing the selected style ----

void EnableControls(HWND dialog) {
    const VzDbFilling* f = g_state.selected;
    // The "none" style has nothing to edit, so all its line controls are off. The test also covers
    // a missing selection, which keeps `f` from being followed in the loop below.
    const bool editable = f && !f->IsNone();
    for (int i = 0; i < VzDbFilling::kFamilies; ++i) {
        const FamilyIds& ids = kFamilies[i];
        EnableWindow(GetDlgItem(dialog, ids.group), editable);
        EnableWindow(GetDlgItem(dialog, ids.on), editable);
        const bool on = editable && f->familyOn[i] != 0;
        for (int id : {ids.distance, ids.angle, ids.gap, ids.labels[0], ids.labels[1], ids.labels[2]})
            EnableWindow(GetDlgItem(dialog, id), on);
    }
    EnableWindow(GetDlgItem(dialog, kRelativeAngle), editable);
    // Narrower than `editable`: the default style may have its lines changed but can be neither
    // deleted nor renamed. A style in use keeps its Delete button, and DeleteStyle then explains
    // the refusal.
    const bool user = f && f->styleKind != kVzFillNone && f->styleKind != kVzFillDefault;
    EnableWindow(GetDlgItem(dialog, kDelete), user);
    EnableWindow(GetDlgItem(dialog, kRename), user);
}

void ShowSelected(HWND dialog) {
    State& s = g_state;
    const VzDbFilling* f = s.selected;
    if (!f)
        return;
    // Setting texts and checks from here can send notifications back to the dialog procedure,
    // which drops every WM_COMMAND while this flag is up.
    s.filling = true;
    for (int i = 0; i < VzDbFilling::kFamilies; ++i) {
        const FamilyIds& ids = kFamilies[i];
        CheckDialogItem(dialog, ids.on, f->familyOn[i] != 0);
        SetDlgItemText(dialog, ids.distance, s.drawing->FormatLength(f->spacing[i]));
        SetDlgItemText(dialog, ids.angle, s.drawing->FormatAngle(f->angle[i]));
        SetDlgItemText(dialog, ids.gap, s.drawing->FormatLength(f->offset[i]));
        // Three texts a family, in the order distance, angle, gap: family 0 uses entries 0 to 2
        // and family 1 entries 3 to 5. StoreFields relies on the same layout.
        const size_t k = static_cast<size_t>(i) * 3;
        // Read back from the control instead of keeping the formatted text, so StoreFields later
        // compares two texts obtained the same way.
        s.shown[k] = GetDlgItemText(dialog, ids.distance);
        s.shown[k + 1] = GetDlgItemText(dialog, ids.angle);
        s.shown[k + 2] = GetDlgItemText(dialog, ids.gap);
    }
    CheckDialogItem(dialog, kRelativeAngle, f->rotateWithEntity != 0);
    CheckDialogItem(dialog, kShowInProperties, s.showInProperties);
    SetDlgItemTextFormat(dialog, kReferences, u"%s  %d", {DialogText(u"DG_HAT_REFS"), static_cast<int>(f->useCount)});
    EnableControls(dialog);
    s.filling = false;
    RebuildPreview(dialog);
}

// The edit fields into the selected style: a distance only above 0, a border gap only 0 or more (others
// keep the stored value); angles in the drawing's angle format.
void StoreFields(HWND dialog) {
    State& s = g_state;
    VzDbFilling* f = s.selected;
    // Nothing is written for the "none" style, in a locked drawing, or into a style that is no
    // longer in the table.
    if (!f || f->IsNone() || Locked() || !Table().IsMember(f))
        return;
    for (int i = 0; i < VzDbFilling::kFamilies; ++i) {
        const FamilyIds& ids = kFamilies[i];
        const size_t k = static_cast<size_t>(i) * 3;
        const double distance = ReadNumberField(dialog, ids.distance, kFieldSize);
        // An unchanged text means the user left the field alone. A stored 2.34567 shown as "2.35"
        // therefore keeps all its digits instead of becoming 2.35.
        if (GetDlgItemText(dialog, ids.distance) != s.shown[k] && distance > 0.0)
            f->SetSpacing(distance, i);
        if (GetDlgItemText(dialog, ids.angle) != s.shown[k + 1]) {
            double angle = 0.0;
            char16_t text[kFieldSize] = {};
            GetDlgItemText(dialog, ids.angle, text, kFieldSize);
            s.drawing->ParseAngle(text, angle);
            f->SetAngle(angle, i);
        }
        const double gap = ReadNumberField(dialog, ids.gap, kFieldSize);
        if (GetDlgItemText(dialog, ids.gap) != s.shown[k + 2] && gap >= 0.0)
            f->SetOffset(gap, i);
    }
}

// ---- the list ----

VzDbFilling* StyleOfLine(HWND dialog, intptr_t line) {
    // The line carries the record's id, not a pointer, so a line whose style is gone gives null
    // from the table instead of a dangling pointer.
    const auto id = static_cast<uint64_t>(SendDlgItemMessage(dialog, kStyleList, LB_GETITEMDATA, static_cast<uintptr_t>(line), 0));
    return static_cast<VzDbFilling*>(Table().FindRecordById(id));
}

// Lists the styles not marked deleted by order value and name, selects the selected style (the first
// listed when there is none) and shows it.
void FillList(HWND dialog) {
    State& s = g_state;
    s.filling = true;
    SendDlgItemMessage(dialog, kStyleList, LB_RESETCONTENT, 0, 0);
    // Stays -1 when the selected style is not listed, for example because it is marked deleted.
    // LB_SETCURSEL then clears the selection and the fields are left as they are.
    intptr_t selectedLine = -1;
    for (VzDbTableRecord* r : Table().SortedIndex()) {
        if (r->IsDeleted())
            continue;
        const std::u16string name = r->GetName();
        const intptr_t line = SendDlgItemMessage(dialog, kStyleList, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(name.c_str()));
        // Replaces the item data at once: a list box without strings keeps the pointer passed to
        // LB_ADDSTRING as its data, and that pointer dies with `name` at the end of this pass.
        SendDlgItemMessage(dialog, kStyleList, LB_SETITEMDATA, static_cast<uintptr_t>(line), static_cast<intptr_t>(r->GetId()));
        if (!s.selected)
            s.selected = static_cast<VzDbFilling*>(r);
        if (r == s.selected)
            selectedLine = line;
    }
    SendDlgItemMessage(dialog, kStyleList, LB_SETCURSEL, static_cast<uintptr_t>(selectedLine), 0);
    // Lowered before ShowSelected, which raises and lowers the same flag; it is a plain bool, not
    // a counter, so the two guarded stretches must not be nested.
    s.filling = false;
    if (selectedLine >= 0) {
        s.selected = StyleOfLine(dialog, selectedLine);
        ShowSelected(dialog);
    }
    InvalidateRect(GetDlgItem(dialog, kStyleList), nullptr, false);
}

void DrawStyleLine(const VzDrawItem& item) {
    PaintListLineBackground(item);
    // Painted before the lookup, so an item without a style still gets its background.
    const VzDbTableRecord* style = Table().FindRecordById(static_cast<uint64_t>(item.itemData));
    if (!style)
        return;
    item.dc->TextOut(item.rect.left + 1, item.rect.top + 2, style->GetName());
}

// ---- actions ----

void LineChosen(HWND dialog) {
    State& s = g_state;
    const intptr_t line = SendDlgItemMessage(dialog, kStyleList, LB_GETCURSEL, 0, 0);
    if (line < 0)
        return;
    // Must come before the selection changes: the fields and `shown` still belong to the former
    // style, and afterwards its typed values would go into the newly chosen one.
    StoreFields(dialog);
    if (VzDbFilling* f = StyleOfLine(dialog, line))
        s.selected = f;
    ShowSelected(dialog);
}

// Turns the stored switch over instead of reading the check box, then brings the box, the family's
// fields and the preview in line with the style.
void FamilySwitched(HWND dialog, int family) {
    VzDbFilling* f = g_state.selected;
    if (f && !f->IsNone() && !Locked())
        f->familyOn[static_cast<size_t>(family)] = f->familyOn[static_cast<size_t>(family)] ? 0 : 1;
    // The box shows the stored switch (a locked drawing keeps it).
    CheckDialogItem(dialog, kFamilies[family].on, f && f->familyOn[static_cast<size_t>(family)]);
    EnableControls(dialog);
    RebuildPreview(dialog);
}

// Works like FamilySwitched: the style's own value is turned over and the box set from it, so in a
// locked drawing, or for the "none" style, the click changes nothing.
void RelativeAngleSwitched(HWND dialog) {
    VzDbFilling* f = g_state.selected;
    if (f && !f->IsNone() && !Locked())
        f->SetRotateWithEntity(f->rotateWithEntity == 0);
    CheckDialogItem(dialog, kRelativeAngle, f && f->rotateWithEntity);
}

void AddStyle(HWND dialog) {
    State& s = g_state;
    if (Locked())
        return;
    // Saves what was typed for the former style before the new one takes over the fields.
    StoreFields(dialog);
    VzDbFilling* f = Table().Add(u"", kVzFillUser);
    if (!f)
        return;
    s.selected = f;
    // The new style becomes the drawing's current one at once; Cancel puts the former one back
    // through `savedCurrent`.
    Table().SetCurrent(f);
    FillList(dialog);
}

// The built-in styles stay; a style in use is refused with a message. A deleted style is marked and leaves
// the table on OK; the current style moves to the first one not marked.
void DeleteStyle(HWND dialog) {
    State& s = g_state;
    VzDbFilling* f = s.selected;
    // The button is disabled for these styles as well, but that does not cover a locked drawing,
    // so the conditions are tested again here.
    if (Locked() || !f || f->styleKind == kVzFillNone || f->styleKind == kVzFillDefault)
        return;
    // Entities that were erased but may come back through undo still refer to the style.
    if (f->useCount > 0 || f->RefCount() != 0) {
        VzMessageBox(dialog, DialogText(u"DG_HAT_NODEL"), EngineGlobals().messageCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // Marked before the search below, which passes over marked styles and so cannot pick this one
    // again. The record stays in the table, because the snapshot still points to it.
    f->SetDeleted(true);
    if (Table().GetCurrent() == f || !Table().GetCurrent()) {
        for (VzDbFilling* other = Table().FirstFilling(); other; other = Table().NextFilling(other))
            if (!other->IsDeleted()) {
                Table().SetCurrent(other);
                break;
            }
    }
    // The selection goes to the current style whether or not the deleted one was current.
    s.selected = static_cast<VzDbFilling*>(Table().GetCurrent());
    FillList(dialog);
}

void RenameStyle(HWND dialog) {
    State& s = g_state;
    VzDbFilling* f = s.selected;
    if (Locked() || !f || f->styleKind == kVzFillNone || f->styleKind == kVzFillDefault)
        return;
    std::u16string name = f->GetName();
    // The prompt starts with the present name; when it ends without a usable new one, the style
    // and the list stay as they are.
    if (!AskUnusedRecordName(dialog, Table(), DialogText(u"DG_HAT_RENAMEDG"), DialogText(u"DG_HAT_NEWNAME"),
                             DialogText(u"DG_HAT_DUPNAME"), name, kNameSize))
        return;
    Table().SetRecordName(f, name);
    // The list is ordered by order value and name, so a renamed style may belong on another line;
    // it is filled again and the style stays selected.
    FillList(dialog);
}

// The last typed values are stored while the controls still exist, then the selected style becomes
// the current one. The kOk result tells RunFillingStylesDialog to keep the edits.
void Confirm(HWND dialog) {
    State& s = g_state;
    StoreFields(dialog);
    if (!Locked() && s.selected && Table().IsMember(s.selected))
        Table().SetCurrent(s.selected);
    EndDialog(dialog, kOk);
}

intptr_t FillingStylesProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    State& s = g_state;
    const VzDialogFrame frame{&StyleDialogsKept().fillingStylesPlace, kTexts, s.view, kFillingStylesHelpNumber, IDCANCEL, 0};
    // The shared frame code sees each message first; what it answers does not reach the switch
    // below.
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        // Needs the selection and the preview that RunFillingStylesDialog sets up before it opens
        // the box.
        FillList(dialog);
        HideHelpWithoutHost(dialog, {kOk, IDCANCEL});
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
        if (s.filling)
            return 1;
        const int id = LOWORD(wParam);
        switch (id) {
        case kStyleList:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                LineChosen(dialog);
            return 1;
        case kFamily1On: FamilySwitched(dialog, 0); return 1;
        case kFamily2On: FamilySwitched(dialog, 1); return 1;
        case kRelativeAngle: RelativeAngleSwitched(dialog); return 1;
        case kShowInProperties:
            // In a locked drawing the switch keeps its value, and the line below sets the box back
            // to it.
            if (!Locked())
                s.showInProperties = !s.showInProperties;
            CheckDialogItem(dialog, kShowInProperties, s.showInProperties);
            return 1;
        case kAdd: AddStyle(dialog); return 1;
        case kDelete: DeleteStyle(dialog); return 1;
        case kRename: RenameStyle(dialog); return 1;
        // Either id ends in Confirm, which closes with kOk, so the caller has a single result to
        // test.
        case IDOK:
        case kOk: Confirm(dialog); return 1;
        default: return 0;
        }
    }
    default:
        return 0;
    }
}

}  // namespace filling_styles_dlg
}  // namespace

// Runs the dialog on the live drawing: takes the snapshot, builds the preview, opens the box, then
// keeps the edits for kOk and puts the snapshot back for any other result. True only for kOk.
bool RunFillingStylesDialog(const VzDialogView* view, VzDrawing& drawing) {
    using namespace filling_styles_dlg;
    State& s = g_state;
    const intptr_t result = RunStyleDialogSession(s, view, drawing, [&] {
        // Taken before the box can change anything; it reads the table through the drawing in the
        // shared state.
        SaveFillings();
        s.selected = static_cast<VzDbFilling*>(Table().GetCurrent());
        if (!s.selected)
            s.selected = Table().FirstFilling();
        s.showInProperties = drawing.fillStylesShown != 0;
        // Lives until the lambda returns, thus longer than the box; the shared state only borrows
        // it.
        auto preview = std::make_unique<VzDialogPreview>();
        {
            VzDialogPreview::Quiet quiet;
            s.previewStyle = preview->Drawing().Fillings().Add(u"Preview", kVzFillUser);
            if (VzDbBlock* model = preview->Model())
                s.previewShape = model->AddRect(CGePoint{0.0, 0.0}, 1.0, 1.0, 0.0, 0.0, 0);
        }
        s.preview = preview.get();
        const intptr_t ended = DialogBoxParam(kFillingStylesDialogId, DialogViewWindow(view), FillingStylesProc, 0);
        if (ended == kOk) {
            if (!drawing.locked) {
                const uint8_t shown = s.showInProperties ? 1 : 0;
                // Compared before the purge below, while all the saved pointers can still be
                // followed, and before the drawing's own switch is overwritten.
                if (FillingsChanged() || drawing.fillStylesShown != shown)
                    drawing.changed = 1;
                drawing.fillStylesShown = shown;
            }
            // Here the styles marked by DeleteStyle really leave the table; from now on the
            // snapshot may hold dangling pointers and must not be used.
            Table().PurgeDeleted();
        } else {
            RestoreFillings();
        }
        // The square lets go of its style while both still exist, and the borrowed pointers are
        // cleared before the preview is destroyed at the end of the lambda.
        if (s.previewShape)
            s.previewShape->SetFilling(nullptr);
        s.previewShape = nullptr;
        s.previewStyle = nullptr;
        s.preview = nullptr;
        return ended;
    });
    return result == kOk;
}
