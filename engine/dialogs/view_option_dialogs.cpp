// "Selection Options", "Move entities by keyboard", "Array of Lines" and "Magnifier Parameters": the option
// dialogs of a view. Each runs on a copy of what it edits; the copy goes back only on OK.

#include "dialogs/view_option_dialogs.h"

#include <string>

#include "database/selection_settings.h"
#include "database/value_text.h"
#include "dialogs/colour_swatch.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_on_copy.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "foundation/number_text.h"
#include "database/drawing.h"
#include "database/units_record.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/draw_helpers.h"
#include "platform/window.h"

namespace {
namespace view_opt_dlg {

// Used when a dialog is filled from its copy; BoxTicked is the way back.
void SetBox(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
// Compares with BST_CHECKED, so an indeterminate box would count as not ticked.
bool BoxTicked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
// Passes false so that the background isn't erased first. The two preview painters fill their
// whole rectangle themselves, and erasing before that would just make them flicker.
void Repaint(HWND dialog, int id) { InvalidateRect(GetDlgItem(dialog, id), nullptr, false); }

// An integer field of at most `chars` characters; 0 when it does not begin with a number.
int32_t ReadWholeNumber(HWND dialog, int id, int chars) {
    // One more than `chars`, because ReadNumberField counts the terminator in its size.
    const double value = ReadNumberField(dialog, id, chars + 1);
    // Converting a double outside the int32_t range is undefined, hence the test before the cast.
    // "12.9" gives 12 and "-3.7" gives -3, as the cast cuts towards zero, while "3000000000" gives
    // 0. A NaN fails both comparisons and also gives 0.
    return value > -2.0e9 && value < 2.0e9 ? static_cast<int32_t>(value) : 0;
}

// ---- "Selection Options" -----------------------------------------------------------------------------------

namespace so = selection_options_ids;

// Range of both sliders, pick box and grip alike.
constexpr int kSizeMin = 2, kSizeMax = 15;
constexpr int kGripLimitChars = 5;
// Bounds tested on OK. A number outside them leaves the previous limit in place.
constexpr int32_t kGripLimitMin = 1, kGripLimitMax = 50;
constexpr uint32_t kBox = WS_TABSTOP;

// The OwnerDraw entries carry no text, since SelectionProc paints them on WM_DRAWITEM. "Press and
// drag" and "Only filled polygons" are indented by 10 units to show that they depend on the box
// above them; EnableSelectionDependants keeps that dependence.
const VzDialogTemplate kSelectionTemplate{
    kSelectionOptionsDialogId, 380, 236, u"Selection Options",
    {
        {VzControlKind::GroupBox, so::kPickBoxGroup, 7, 7, 180, 44, u"Pickbox Size", 0},
        {VzControlKind::OwnerDraw, so::kPickBoxPreview, 14, 18, 28, 28, u"", 0},
        {VzControlKind::TrackBar, so::kPickBoxBar, 48, 24, 132, 16, u"", WS_TABSTOP},
        {VzControlKind::GroupBox, so::kGripSizeGroup, 193, 7, 180, 44, u"Grip Size", 0},
        {VzControlKind::OwnerDraw, so::kGripPreview, 200, 18, 28, 28, u"", 0},
        {VzControlKind::TrackBar, so::kGripSizeBar, 234, 24, 132, 16, u"", WS_TABSTOP},
        {VzControlKind::GroupBox, so::kModesGroup, 7, 55, 180, 100, u"Selection Modes", 0},
        {VzControlKind::CheckBox, so::kPickByRect, 14, 67, 168, 10, u"Implied windowing", kBox},
        {VzControlKind::CheckBox, so::kPickDrag, 24, 79, 158, 10, u"Press and drag", kBox},
        {VzControlKind::CheckBox, so::kShiftToAdd, 14, 91, 168, 10, u"Use <Shift> to add to selection", kBox},
        {VzControlKind::CheckBox, so::kCurrentLayer, 14, 103, 168, 10, u"Select only on active layer", kBox},
        {VzControlKind::CheckBox, so::kInPolygon, 14, 115, 168, 10, u"Select polygons by click on inner area", kBox},
        {VzControlKind::CheckBox, so::kInFilledPolygon, 24, 127, 158, 10, u"Only filled polygons", kBox},
        {VzControlKind::CheckBox, so::kInImage, 14, 139, 168, 10, u"Select images by click on inner area", kBox},
        {VzControlKind::GroupBox, so::kGripsGroup, 193, 55, 180, 100, u"Grips", 0},
        {VzControlKind::CheckBox, so::kGripsOn, 200, 67, 166, 10, u"Enable grips", kBox},
        {VzControlKind::Label, so::kGripColorLabel, 200, 84, 60, 9, u"Color :", 0},
        {VzControlKind::OwnerDraw, so::kGripFillSwatch, 262, 82, 30, 12, u"", 0},
        {VzControlKind::PushButton, so::kGripFillButton, 294, 82, 14, 12, u"<", WS_TABSTOP},
        {VzControlKind::OwnerDraw, so::kGripBorderSwatch, 314, 82, 30, 12, u"", 0},
        {VzControlKind::PushButton, so::kGripBorderButton, 346, 82, 14, 12, u"<", WS_TABSTOP},
        {VzControlKind::Label, so::kGripLimitLabel, 200, 102, 126, 18, u"Max. number of selected entities", 0},
        {VzControlKind::Edit, so::kGripLimitEdit, 330, 100, 36, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, so::kGripNumbers, 200, 127, 166, 10, u"Numbers for polyline grips", kBox},
        {VzControlKind::GroupBox, so::kEntitiesGroup, 7, 159, 366, 50, u"Selected entities", 0},
        {VzControlKind::Label, so::kLineColorLabel, 14, 173, 96, 9, u"Line Color :", 0},
        {VzControlKind::OwnerDraw, so::kLine1Swatch, 112, 171, 30, 12, u"", 0},
        {VzControlKind::PushButton, so::kLine1Button, 144, 171, 14, 12, u"<", WS_TABSTOP},
        {VzControlKind::OwnerDraw, so::kLine2Swatch, 162, 171, 30, 12, u"", 0},
        {VzControlKind::PushButton, so::kLine2Button, 194, 171, 14, 12, u"<", WS_TABSTOP},
        {VzControlKind::Label, so::kFillColorLabel, 14, 190, 96, 9, u"Fill Color :", 0},
        {VzControlKind::OwnerDraw, so::kFillSwatch, 112, 188, 30, 12, u"", 0},
        {VzControlKind::PushButton, so::kFillButton, 144, 188, 14, 12, u"<", WS_TABSTOP},
        {VzControlKind::CheckBox, so::kHatchFill, 216, 173, 150, 20, u"Draw a hatch for filled entities", kBox},
        {VzControlKind::DefPushButton, IDOK, 213, 216, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 268, 216, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 323, 216, 50, 14, u"Help", WS_TABSTOP},
    }};
// Holds the address of the template above, which must be constructed first and so must stay before
// this line.
const VzDialogTemplateRegistrar kRegisterSelection(&kSelectionTemplate);

// Matched by control id, not by position. The sliders, swatches, "<" buttons and the limit field
// have no entry because they show no words to translate.
constexpr VzKeyedText kSelectionTexts[] = {
    {0, u"DG_OPTSEL"},
    {so::kPickBoxGroup, u"DG_SEL_BOXSIZE"},
    {so::kGripSizeGroup, u"DG_SEL_GRIPSIZE"},
    {so::kModesGroup, u"DG_SEL_MODES"},
    {so::kPickByRect, u"DG_SEL_PICKAUTO"},
    {so::kPickDrag, u"DG_SEL_PICKDRAG"},
    {so::kShiftToAdd, u"DG_SEL_PICKADD"},
    {so::kCurrentLayer, u"DG_SEL_CURLAYER"},
    {so::kInPolygon, u"DG_SEL_INNER"},
    {so::kInFilledPolygon, u"DG_SEL_INNERF"},
    {so::kInImage, u"DG_SEL_IMGINNER"},
    {so::kGripsGroup, u"DG_SEL_GRIPS"},
    {so::kGripsOn, u"DG_SEL_SHOWGRIPS"},
    {so::kGripColorLabel, u"DG_SEL_GRIPCOLOR"},
    {so::kGripLimitLabel, u"DG_SEL_GRIPLIM"},
    {so::kGripNumbers, u"DG_SEL_GRIPNUM"},
    {so::kEntitiesGroup, u"DG_SEL_ENTS"},
    {so::kLineColorLabel, u"DG_SEL_COLORL"},
    {so::kFillColorLabel, u"DG_SEL_COLORF"},
    {so::kHatchFill, u"DG_SEL_HATFILL"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

using SelectionState = VzDialogCopyState<VzSelSettings>;
// Shared by the painters, the fill function and SelectionProc, which get no pointer to it.
// RunSelectionOptionsDialog hands it to RunDialogOnCopy together with the caller's settings.
SelectionState g_selection;

// The check boxes and the field of the copy they show.
struct SelectionBox {
    int id;
    // A pointer to member, so one table row serves both directions: FillSelection reads the field
    // through it and SelectionProc writes it.
    bool VzSelSettings::*field;
};
// "Use <Shift> to add to selection" is left out on purpose: its tick is the opposite of pickAdd,
// so it is handled by hand in FillSelection and SelectionProc. A new plain check box needs just a
// row here, besides its template and text entries.
constexpr SelectionBox kSelectionBoxes[] = {
    {so::kPickByRect, &VzSelSettings::pickByRect},      {so::kPickDrag, &VzSelSettings::pickDrag},
    {so::kCurrentLayer, &VzSelSettings::pickByLayer},   {so::kInPolygon, &VzSelSettings::pickInPolygon},
    {so::kInFilledPolygon, &VzSelSettings::pickInFilledPolygon}, {so::kInImage, &VzSelSettings::pickInImage},
    {so::kGripsOn, &VzSelSettings::enableGrips},        {so::kGripNumbers, &VzSelSettings::gripNumbers},
    {so::kHatchFill, &VzSelSettings::hatchFill},
};

// The colour buttons, the field each edits and the swatch it repaints.
struct SelectionColor {
    int button;
    int swatch;
    // Stored signed in the settings; it is cast to an unsigned type for painting and for the
    // colour chooser.
    int32_t VzSelSettings::*field;
};
// Read in two ways: WM_DRAWITEM looks a row up by its swatch, WM_COMMAND by its button.
constexpr SelectionColor kSelectionColors[] = {
    {so::kGripFillButton, so::kGripFillSwatch, &VzSelSettings::gripColorFill},
    {so::kGripBorderButton, so::kGripBorderSwatch, &VzSelSettings::gripColorBorder},
    {so::kLine1Button, so::kLine1Swatch, &VzSelSettings::colorLine1},
    {so::kLine2Button, so::kLine2Swatch, &VzSelSettings::colorLine2},
    {so::kFillButton, so::kFillSwatch, &VzSelSettings::colorFill},
};

// Greys a dependent box when its parent is off, judged by the copy and not by the controls, so the
// copy has to be updated before the call. The dependent value isn't cleared: with pickByRect off,
// pickDrag keeps its setting and shows it again once the parent is ticked.
void EnableSelectionDependants(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, so::kPickDrag), g_selection.copy.pickByRect);
    EnableWindow(GetDlgItem(dialog, so::kInFilledPolygon), g_selection.copy.pickInPolygon);
}

// Writes the copy into the controls once, at WM_INITDIALOG. The colours and previews need nothing
// here, as they are painted straight from the copy.
void FillSelection(HWND dialog) {
    const VzSelSettings& c = g_selection.copy;
    for (const SelectionBox& b : kSelectionBoxes)
        SetBox(dialog, b.id, c.*b.field);
    // Inverted: when pickAdd is true, picks add without Shift and the box is empty.
    SetBox(dialog, so::kShiftToAdd, !c.pickAdd);
    SetDlgItemInt(dialog, so::kGripLimitEdit, c.gripEntityLimit);
    // The range goes first because a track bar limits a position to the range it has at that
    // moment. The 1 passed with both messages asks for a redraw. A stored size of 20 would show at
    // 15, but the copy keeps 20 until the slider is moved.
    for (const auto& [bar, value] : {std::pair{so::kPickBoxBar, c.pickBoxSize}, std::pair{so::kGripSizeBar, c.gripSize}}) {
        SendDlgItemMessage(dialog, bar, TBM_SETRANGE, 1, MAKELPARAM(kSizeMin, kSizeMax));
        SendDlgItemMessage(dialog, bar, TBM_SETPOS, 1, value);
    }
    // Needs the copy alone, so it would give the same result before the boxes are set.
    EnableSelectionDependants(dialog);
}

// Whole-number division: edges 0 and 29 give 14.
VzPoint MiddleOf(const VzRect& r) { return VzPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Shows the pick box at its current size in the view's own colours. With no view it falls back to
// a white marker on black.
void PaintPickBoxPreview(const VzDrawItem& item) {
    const VzDialogView* view = g_selection.view;
    VzDC& dc = *item.dc;
    dc.FillRect(item.rect, VzBrush{BS_SOLID, 0, view ? view->background : RGB(0, 0, 0)});
    // The previous pen and brush are kept and selected again at the end, so the device context
    // goes back as it came.
    const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, view ? view->cursor : RGB(255, 255, 255)});
    // A null brush leaves the inside of the square unpainted, and the background shows through as
    // it would round a cursor.
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_NULL, 0, 0});
    const VzPoint c = MiddleOf(item.rect);
    DrawSquareMarker(dc, c.x, c.y, g_selection.copy.pickBoxSize, false);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(old);
}

// Unlike the pick box preview, this takes the marker's colours from the copy, so a newly chosen
// grip colour shows before OK. The view supplies just the background, black when there is no view.
void PaintGripPreview(const VzDrawItem& item) {
    const VzDialogView* view = g_selection.view;
    const VzSelSettings& c = g_selection.copy;
    VzDC& dc = *item.dc;
    dc.FillRect(item.rect, VzBrush{BS_SOLID, 0, view ? view->background : RGB(0, 0, 0)});
    // The mask keeps the low 24 bits, the red, green and blue of a COLORREF, and drops whatever
    // the stored integer has above them: 0x02FF8000 becomes 0xFF8000.
    const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, COLORREF(c.gripColorBorder) & 0xFFFFFF});
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_SOLID, 0, COLORREF(c.gripColorFill) & 0xFFFFFF});
    const VzPoint m = MiddleOf(item.rect);
    DrawSquareMarker(dc, m.x, m.y, c.gripSize, true);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(old);
}

// Sliders, boxes and colours change the copy as soon as they are used; the limit field waits until
// OK. A return of 1 means the message was dealt with, 0 that it was not.
intptr_t SelectionProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    SelectionState& s = g_selection;
    // Rebuilt for each message from the current state. This dialog passes a place kept in
    // EngineDialogsState, where the others in these files pass nullptr.
    const VzDialogFrame frame{&EngineDialogsState().selectionOptionsPlace, kSelectionTexts, s.view,
                              kSelectionOptionsHelpNumber, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        HideHelpWithoutHost(dialog, {IDOK, IDCANCEL});
        FillSelection(dialog);
        return 1;
    // Track bars report through WM_HSCROLL with their window handle in lParam, so one case serves
    // both and the handle tells them apart.
    case WM_HSCROLL: {
        const HWND bar = reinterpret_cast<HWND>(lParam);
        // Asked of the bar itself because wParam carries a position just for thumb movements, not
        // for arrow keys or clicks on the channel.
        const int pos = static_cast<int>(SendMessage(bar, TBM_GETPOS, 0, 0));
        if (bar == GetDlgItem(dialog, so::kPickBoxBar)) {
            s.copy.pickBoxSize = pos;
            Repaint(dialog, so::kPickBoxPreview);
        } else if (bar == GetDlgItem(dialog, so::kGripSizeBar)) {
            s.copy.gripSize = pos;
            Repaint(dialog, so::kGripPreview);
        }
        return 1;
    }
    case WM_DRAWITEM:
        // DrawItemOf gives null when the message concerns another control, so the tests simply
        // follow one another until one matches.
        if (const VzDrawItem* item = DrawItemOf(lParam, so::kPickBoxPreview)) {
            PaintPickBoxPreview(*item);
            return 1;
        }
        if (const VzDrawItem* item = DrawItemOf(lParam, so::kGripPreview)) {
            PaintGripPreview(*item);
            return 1;
        }
        // The swatches are found through the colour table; a new colour row is painted with no
        // change here.
        for (const SelectionColor& c : kSelectionColors)
            if (const VzDrawItem* item = DrawItemOf(lParam, c.swatch)) {
                PaintColourSwatch(*item, COLORREF(s.copy.*c.field));
                return 1;
            }
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDOK) {
            // An empty field reads as 0 and falls below the minimum. So "" and "60" both keep the
            // old limit while "12" replaces it, and the dialog closes without a message in each
            // case.
            const int32_t limit = ReadWholeNumber(dialog, so::kGripLimitEdit, kGripLimitChars);
            if (limit >= kGripLimitMin && limit <= kGripLimitMax)
                s.copy.gripEntityLimit = limit;
            EndDialog(dialog, IDOK);
            return 1;
        }
        // Stores the opposite of the tick, matching FillSelection. It stands apart from the table
        // loop, which would store the tick as it is.
        if (id == so::kShiftToAdd) {
            s.copy.pickAdd = !BoxTicked(dialog, so::kShiftToAdd);
            return 1;
        }
        for (const SelectionBox& b : kSelectionBoxes)
            if (id == b.id) {
                // Must precede the call below, which decides from the copy what to enable.
                s.copy.*b.field = BoxTicked(dialog, id);
                EnableSelectionDependants(dialog);
                return 1;
            }
        for (const SelectionColor& c : kSelectionColors)
            if (id == c.button) {
                // The chooser works on a local colour, so a choice that is given up leaves the
                // copy untouched.
                uint32_t color = static_cast<uint32_t>(s.copy.*c.field);
                if (ChooseSwatchColour(dialog, color)) {
                    s.copy.*c.field = static_cast<int32_t>(color);
                    Repaint(dialog, c.swatch);
                    // The fill and border colours of grips also appear in the grip preview, which
                    // therefore needs repainting along with the swatch. Line and fill colours of
                    // selected entities appear in no preview.
                    if (c.swatch == so::kGripFillSwatch || c.swatch == so::kGripBorderSwatch)
                        Repaint(dialog, so::kGripPreview);
                }
                return 1;
            }
        return 0;
    }
    default:
        return 0;
    }
}

// ---- "Move entities by keyboard" -----------------------------------------------------------------------------

namespace km = keyboard_move_ids;

// Characters taken from each of the three fields; 1 is added for the terminator where they are
// read.
constexpr int kKeyMoveChars = 15;

// The fields have no initial text; FillKeyboardMove supplies it in the units of the drawing.
const VzDialogTemplate kKeyboardMoveTemplate{
    kKeyboardMoveDialogId, 170, 112, u"Move entities by keyboard",
    {
        {VzControlKind::CheckBox, km::kEnable, 7, 7, 156, 10, u"Enable", WS_TABSTOP},
        {VzControlKind::GroupBox, km::kStepGroup, 7, 21, 156, 64, u"Increment", 0},
        {VzControlKind::Label, km::kDistanceLabel, 14, 35, 66, 9, u"Distance :", 0},
        {VzControlKind::Edit, km::kDistanceEdit, 84, 33, 72, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, km::kAngleLabel, 14, 51, 66, 9, u"Angle :", 0},
        {VzControlKind::Edit, km::kAngleEdit, 84, 49, 72, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, km::kScaleLabel, 14, 67, 66, 9, u"Scale :", 0},
        {VzControlKind::Edit, km::kScaleEdit, 84, 65, 72, 12, u"", kEditFieldStyle},
        {VzControlKind::DefPushButton, IDOK, 7, 92, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 60, 92, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 113, 92, 50, 14, u"Help", WS_TABSTOP},
    }};
// Has to follow the template it points to, since construction runs from top to bottom of the file.
const VzDialogTemplateRegistrar kRegisterKeyboardMove(&kKeyboardMoveTemplate);

// Keyed by control id. The three fields are missing because their text is a formatted number.
constexpr VzKeyedText kKeyboardMoveTexts[] = {
    {0, u"DG_KBMOVE"},
    {km::kEnable, u"DG_KBM_ENABLE"},
    {km::kStepGroup, u"DG_KBM_STEP"},
    {km::kDistanceLabel, u"DG_KBM_DIST"},
    {km::kAngleLabel, u"DG_KBM_ANGLE"},
    {km::kScaleLabel, u"DG_KBM_SCALE"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

using KeyboardMoveState = VzDialogCopyState<VzKeyMoveSteps>;
// Its `view` matters beyond placement: through it the procedure finds the drawing whose units
// format and parse the values.
KeyboardMoveState g_keyboardMove;

// Decimals for the distance and scale fields, kept within 0 to 8: a stored precision of -1 gives
// 0, and 12 gives 8. With no drawing the precision comes from a freshly reset units record.
int LinearDecimals(const VzDrawing* drawing) {
    VzUnitsRecord units{};
    if (drawing)
        units = drawing->units;
    else
        ResetUnitsRecord(units);
    return units.linearPrecision < 0 ? 0 : units.linearPrecision > 8 ? 8 : units.linearPrecision;
}

// Formats the steps with the drawing's precision. The angle takes a different path from the two
// plain numbers because its text depends on the angle unit.
void FillKeyboardMove(HWND dialog) {
    const KeyboardMoveState& s = g_keyboardMove;
    const VzDrawing* drawing = DialogViewDrawing(s.view);
    const int decimals = LinearDecimals(drawing);
    SetBox(dialog, km::kEnable, s.copy.on);
    SetDlgItemText(dialog, km::kDistanceEdit, FormatDecimal(s.copy.distance, decimals, false));
    // The step angle is an amount of turn: the drawing's angle unit and precision, no base angle or direction.
    SetDlgItemText(dialog, km::kAngleEdit, FormatAngleWith(AngleAmountUnits(drawing), s.copy.angle, -1, false));
    SetDlgItemText(dialog, km::kScaleEdit, FormatDecimal(s.copy.scale, decimals, false));
}

// Enable is stored when clicked, the three numbers on OK. Both go to the copy, so Cancel drops
// them together.
intptr_t KeyboardMoveProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    KeyboardMoveState& s = g_keyboardMove;
    const VzDialogFrame frame{nullptr, kKeyboardMoveTexts, s.view, kKeyboardMoveHelpNumber, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        // Centred on the view.
        ApplyDialogPlacement(dialog, PlacementAtPointOrCentred(DialogViewWindow(s.view), VzPoint{-1, -1}));
        if (!DialogHelpAvailable())
            ShiftDialogControls(dialog, {});
        FillKeyboardMove(dialog);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            // Fetched as text, not through ReadNumberField, because its meaning depends on the
            // drawing's angle unit. It is cut to the same length that the other two fields are
            // read with.
            const std::u16string angle(CutToBuffer(GetDlgItemText(dialog, km::kAngleEdit), kKeyMoveChars + 1));
            s.copy.distance = ReadNumberField(dialog, km::kDistanceEdit, kKeyMoveChars + 1);
            s.copy.scale = ReadNumberField(dialog, km::kScaleEdit, kKeyMoveChars + 1);
            // Uses the same units and the same -1 as FormatAngleWith in FillKeyboardMove. The two
            // calls have to change together, or a displayed angle would be read back as a
            // different one.
            s.copy.angle = ParseAngleWith(AngleAmountUnits(DialogViewDrawing(s.view)), angle, -1);
            EndDialog(dialog, IDOK);
            return 1;
        }
        case km::kEnable:
            s.copy.on = BoxTicked(dialog, km::kEnable);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// ---- "Array of Lines" ----------------------------------------------------------------------------------------

namespace mi = mesh_ids;

// These ids serve the template and, for some, the text table; no message handler looks at them.
constexpr int kMeshBasicGroup = 101, kMeshFirstLabel = 120, kMeshSecondLabel = 121, kMeshFirstYLabel = 122, kMeshSecondYLabel = 123, kMeshOffsetLeftLabel = 106,
              kMeshOffsetRightLabel = 108, kMeshArrayGroup = 110, kMeshCountLabel = 111, kMeshAngleLabel = 113,
              kMeshDistanceLabel = 115;

// The field ids come from mesh_ids, those of labels and groups from the constants above.
const VzDialogTemplate kMeshTemplate{
    kMeshDialogId, 220, 176, u"Array of Lines",
    {
        {VzControlKind::GroupBox, kMeshBasicGroup, 7, 7, 206, 78, u"Basic Line", 0},
        {VzControlKind::Label, kMeshFirstLabel, 14, 21, 18, 9, u"X1 :", 0},
        {VzControlKind::Edit, mi::kFirstX, 34, 19, 70, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kMeshFirstYLabel, 114, 21, 18, 9, u"Y1 :", 0},
        {VzControlKind::Edit, mi::kFirstY, 136, 19, 70, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kMeshSecondLabel, 14, 37, 18, 9, u"X2 :", 0},
        {VzControlKind::Edit, mi::kSecondX, 34, 35, 70, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kMeshSecondYLabel, 114, 37, 18, 9, u"Y2 :", 0},
        {VzControlKind::Edit, mi::kSecondY, 136, 35, 70, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kMeshOffsetLeftLabel, 14, 53, 118, 9, u"Offset Left :", 0},
        {VzControlKind::Edit, mi::kOffsetLeft, 136, 51, 70, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kMeshOffsetRightLabel, 14, 69, 118, 9, u"Offset Right :", 0},
        {VzControlKind::Edit, mi::kOffsetRight, 136, 67, 70, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kMeshArrayGroup, 7, 89, 206, 62, u"Array", 0},
        {VzControlKind::Label, kMeshCountLabel, 14, 103, 118, 9, u"Number of lines :", 0},
        {VzControlKind::Edit, mi::kLineCount, 136, 101, 70, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kMeshAngleLabel, 14, 119, 118, 9, u"Angle :", 0},
        {VzControlKind::Edit, mi::kAngle, 136, 117, 70, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, kMeshDistanceLabel, 14, 135, 118, 9, u"Distance :", 0},
        {VzControlKind::Edit, mi::kDistance, 136, 133, 70, 12, u"", kEditFieldStyle},
        {VzControlKind::DefPushButton, IDOK, 53, 157, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 108, 157, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 163, 157, 50, 14, u"Help", WS_TABSTOP},
    }};
// Must stay below the template whose address it takes.
const VzDialogTemplateRegistrar kRegisterMesh(&kMeshTemplate);

// The labels "X1 :", "Y1 :", "X2 :" and "Y2 :" have no key here, so no translated text is supplied
// for them.
constexpr VzKeyedText kMeshTexts[] = {
    {0, u"DG_LMESH"},
    {kMeshBasicGroup, u"DG_LMESH_BASIC"},
    {kMeshOffsetLeftLabel, u"DG_LMESH_OFFL"},
    {kMeshOffsetRightLabel, u"DG_LMESH_OFFR"},
    {kMeshArrayGroup, u"DG_LMESH_ARRAY"},
    {kMeshCountLabel, u"DG_LMESH_COUNT"},
    {kMeshAngleLabel, u"DG_LMESH_ANGLE"},
    {kMeshDistanceLabel, u"DG_LMESH_DIST"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

// Smaller than the states of the other dialogs: a guard against a second opening and the view,
// with no copy of values.
struct MeshState {
    bool running = false;
    const VzDialogView* view = nullptr;
};
MeshState g_mesh;

intptr_t MeshProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    // The view is read from the shared state, so RunMeshDialog has to set it before the dialog is
    // created; messages arrive during creation.
    const VzDialogFrame frame{nullptr, kMeshTexts, g_mesh.view, kMeshHelpNumber, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    if (message == WM_INITDIALOG) {
        OpenDialogFrame(dialog, frame);
        return 1;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, IDOK);
        return 1;
    }
    return 0;
}

// ---- "Magnifier Parameters" ---------------------------------------------------------------------------------

namespace mg = magnifier_ids;

// With ReadWholeNumber, a width or height is taken from at most 5 characters.
constexpr int kMagnifierChars = 5;
// Also the upper bound for the line that ReadMagnifier accepts, so it has to grow with the list of
// texts.
constexpr int kMagnifierLevels = 6;
// The position in this list is the stored level, so the order can't change without changing what
// saved levels mean. The factor shown is 4 + 2 * level: level 0 is "x 4" and level 3 is "x 10".
constexpr const char16_t* kZoomTexts[kMagnifierLevels] = {u"x 4", u"x 6", u"x 8", u"x 10", u"x 12", u"x 14"};

// The zoom list's height of 80 includes the part that drops down; the closed control is about one
// line high. Reducing it to the height of an edit field would leave no room for the choices.
const VzDialogTemplate kMagnifierTemplate{
    kMagnifierDialogId, 190, 110, u"Magnifier Parameters",
    {
        {VzControlKind::CheckBox, mg::kShown, 7, 7, 176, 10, u"Display magnifier window", WS_TABSTOP},
        {VzControlKind::Label, mg::kWidthLabel, 7, 25, 70, 9, u"Width :", 0},
        {VzControlKind::Edit, mg::kWidthEdit, 80, 23, 50, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, mg::kHeightLabel, 7, 41, 70, 9, u"Height :", 0},
        {VzControlKind::Edit, mg::kHeightEdit, 80, 39, 50, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, mg::kZoomLabel, 7, 57, 70, 9, u"Zoom value :", 0},
        {VzControlKind::ComboList, mg::kZoomList, 80, 55, 50, 80, u"", WS_TABSTOP | WS_VSCROLL},
        {VzControlKind::CheckBox, mg::kCentreMarker, 7, 73, 176, 10, u"Display center marker", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 78, 90, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 133, 90, 50, 14, u"Cancel", WS_TABSTOP},
    }};
// Registers the template above and so has to come after it.
const VzDialogTemplateRegistrar kRegisterMagnifier(&kMagnifierTemplate);

// No help entry, in line with the template, which has no Help button.
constexpr VzKeyedText kMagnifierTexts[] = {
    {0, u"DG_MAGPRM"},
    {mg::kShown, u"DG_MAG_SHOW"},
    {mg::kWidthLabel, u"DG_MAG_W"},
    {mg::kHeightLabel, u"DG_MAG_H"},
    {mg::kZoomLabel, u"DG_MAG_ZOOM"},
    {mg::kCentreMarker, u"DG_MAG_CENTER"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

using MagnifierState = VzDialogCopyState<VzMagnifierChoice>;
// Holds the copy that FillMagnifier shows and ReadMagnifier updates.
MagnifierState g_magnifier;

// The reverse of ReadMagnifier; a value added to one needs its counterpart in the other.
void FillMagnifier(HWND dialog) {
    const VzMagnifierChoice& c = g_magnifier.copy;
    SetBox(dialog, mg::kShown, c.shown);
    // The marker occupies the lowest bit of flags.
    SetBox(dialog, mg::kCentreMarker, (c.flags & 1) != 0);
    SetDlgItemInt(dialog, mg::kWidthEdit, c.width);
    SetDlgItemInt(dialog, mg::kHeightEdit, c.height);
    // The lines have to be in the list before one can be selected below.
    for (const char16_t* text : kZoomTexts)
        SendDlgItemMessage(dialog, mg::kZoomList, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text));
    // A level outside 0 to 5 selects no line. ReadMagnifier then finds none and keeps the stored
    // level.
    SendDlgItemMessage(dialog, mg::kZoomList, CB_SETCURSEL, static_cast<uintptr_t>(c.level), 0);
}

// Called on OK alone, so until then the copy holds the values the dialog was opened with.
void ReadMagnifier(HWND dialog) {
    VzMagnifierChoice& c = g_magnifier.copy;
    const intptr_t line = SendDlgItemMessage(dialog, mg::kZoomList, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers -1 when no line is selected; the level then stays as it was.
    if (line >= 0 && line < kMagnifierLevels)
        c.level = static_cast<int32_t>(line);
    c.shown = BoxTicked(dialog, mg::kShown);
    // Changes the lowest bit and leaves the rest of flags alone: 6 becomes 7 when ticked, and 7
    // becomes 6 when not.
    c.flags = BoxTicked(dialog, mg::kCentreMarker) ? (c.flags | 1) : (c.flags & ~1);
    // An empty field, or one that doesn't begin with a number, gives 0. No range is applied here,
    // so the caller receives the number as typed.
    c.width = ReadWholeNumber(dialog, mg::kWidthEdit, kMagnifierChars);
    c.height = ReadWholeNumber(dialog, mg::kHeightEdit, kMagnifierChars);
}

// Nothing is tracked while the user edits: clicks and typing stay in the controls until OK reads
// them in one go.
intptr_t MagnifierProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    const VzDialogFrame frame{nullptr, kMagnifierTexts, g_magnifier.view, 0, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    if (message == WM_INITDIALOG) {
        OpenDialogFrame(dialog, frame);
        FillMagnifier(dialog);
        return 1;
    }
    // The copy must be filled before EndDialog, because the controls are gone by the time the
    // caller gets the result.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        ReadMagnifier(dialog);
        EndDialog(dialog, IDOK);
        return 1;
    }
    return 0;
}

}  // namespace view_opt_dlg
}  // namespace

// The lambda writes the accepted copy back over the caller's settings. It holds them by reference,
// which is valid because the dialog is modal and the lambda is a temporary of this call.
bool RunSelectionOptionsDialog(const VzDialogView* view, VzSelSettings& settings) {
    using namespace view_opt_dlg;
    return RunDialogOnCopy(g_selection, view, settings, kSelectionOptionsDialogId, SelectionProc, false,
                           [&settings](const VzSelSettings& c) { settings = c; });
}

// On OK the new steps replace the caller's as a whole, including the on/off switch.
bool RunKeyboardMoveDialog(const VzDialogView* view, VzKeyMoveSteps& steps) {
    using namespace view_opt_dlg;
    return RunDialogOnCopy(g_keyboardMove, view, steps, kKeyboardMoveDialogId, KeyboardMoveProc, false,
                           [&steps](const VzKeyMoveSteps& c) { steps = c; });
}

// Does by hand the guarding and resetting that its neighbours leave to RunDialogOnCopy, since
// there is no value to copy in or out.
bool RunMeshDialog(const VzDialogView* view) {
    using namespace view_opt_dlg;
    MeshState& s = g_mesh;
    // Checked before the state is touched; clearing it first would take the view away from the
    // dialog already open.
    if (s.running)
        return false;
    // Starts as a value other than IDOK, so it can't be mistaken for a confirmation.
    intptr_t result = -1;
    {
        s = MeshState{};
        // Set up before `running` is raised, and tied to the inner block, so the state is released
        // before the focus goes back to the view.
        const VzDialogStateReset<MeshState> reset(s);
        s.running = true;
        s.view = view;
        result = DialogBoxParam(kMeshDialogId, DialogViewWindow(view), MeshProc, 0);
    }
    RestoreDialogViewFocus(view);
    return result == IDOK;
}

// Returns the choice through the same copy mechanism. The level, size and flags arrive together
// or, on Cancel, not at all.
bool RunMagnifierDialog(const VzDialogView* view, VzMagnifierChoice& choice) {
    using namespace view_opt_dlg;
    return RunDialogOnCopy(g_magnifier, view, choice, kMagnifierDialogId, MagnifierProc, false,
                           [&choice](const VzMagnifierChoice& c) { choice = c; });
}
