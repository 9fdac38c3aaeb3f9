// "Coordinate Grid", "Object Snap" and "Polar Tracking": the dialogs of a view's drawing aids. Each runs on
// a copy of the view's record; what the copy holds reaches the record only on OK.

#include "dialogs/drawing_aid_dialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "database/events.h"
#include "database/snap_request.h"
#include "database/units_record.h"
#include "database/value_text.h"
#include "dialogs/colour_swatch.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_on_copy.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/input_dialogs.h"
#include "foundation/geometry/angles.h"
#include "foundation/number_text.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "view/snap_marker.h"
#include "view/view_settings.h"

namespace {
namespace aid_dlg {

// The repaint is only queued: the owner-drawn control gets its WM_DRAWITEM with the next paint and
// then draws whatever value is stored at that time. No background erase is asked for.
void RepaintItem(HWND dialog, int id) { InvalidateRect(GetDlgItem(dialog, id), nullptr, false); }

void SetCheck(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
// Only BST_CHECKED counts as on, so a box in the indeterminate state reads as off.
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// An integer field of at most `chars` characters; 0 when it does not begin with a number.
int32_t ReadIntegerField(HWND dialog, int id, int chars) {
    // The size is tested before the cast because converting a double that does not fit into
    // int32_t is undefined; 2.0e9 lies just under the largest value, 2147483647. A NaN fails the
    // comparison as well and gives 0. The cast cuts toward zero, so 2.9 becomes 2.
    const double value = ReadNumberField(dialog, id, chars + 1);
    return std::fabs(value) < 2.0e9 ? static_cast<int32_t>(value) : 0;
}

// ---- "Coordinate Grid" ------------------------------------------------------------------------------------

using namespace grid_dialog_ids;

// Limits the two step fields as well as the two origin fields.
constexpr int kGridOriginChars = 13;
constexpr int kGridBoldChars = 5;

// The two swatches are owner-drawn and have no text of their own; GridProc paints them when their
// WM_DRAWITEM arrives. The X and Y labels carry the id -1 because no code looks them up.
const VzDialogTemplate kGridTemplate{
    kGridDialogId, 246, 196, u"Coordinate Grid",
    {
        {VzControlKind::GroupBox, kStepGroup, 7, 7, 113, 45, u"Grid and Snap step", 0},
        {VzControlKind::Label, -1, 14, 21, 16, 9, u"X :", 0},
        {VzControlKind::Edit, kStepX, 32, 19, 80, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::Label, -1, 14, 35, 16, 9, u"Y :", 0},
        {VzControlKind::Edit, kStepY, 32, 33, 80, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::GroupBox, kBoldGroup, 126, 7, 113, 45, u"Grid bold step", 0},
        {VzControlKind::Label, -1, 133, 21, 16, 9, u"X :", 0},
        {VzControlKind::Edit, kBoldX, 151, 19, 80, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::Label, -1, 133, 35, 16, 9, u"Y :", 0},
        {VzControlKind::Edit, kBoldY, 151, 33, 80, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::GroupBox, kOriginGroup, 7, 56, 113, 45, u"Grid Origin", 0},
        {VzControlKind::Label, -1, 14, 70, 16, 9, u"X :", 0},
        {VzControlKind::Edit, kOriginX, 32, 68, 80, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::Label, -1, 14, 84, 16, 9, u"Y :", 0},
        {VzControlKind::Edit, kOriginY, 32, 82, 80, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::GroupBox, kLineGroup, 7, 105, 113, 45, u"Lines", 0},
        {VzControlKind::OwnerDraw, kLineSwatch, 14, 118, 28, 12, u"", 0},
        {VzControlKind::PushButton, kLineColorButton, 44, 118, 14, 12, u"<", WS_TABSTOP},
        {VzControlKind::Label, kLineColorLabel, 62, 120, 54, 9, u"Color", 0},
        {VzControlKind::CheckBox, kLineDotted, 14, 134, 100, 10, u"Dotted", WS_TABSTOP},
        {VzControlKind::GroupBox, kBoldLineGroup, 126, 105, 113, 45, u"Bold Lines", 0},
        {VzControlKind::OwnerDraw, kBoldSwatch, 133, 118, 28, 12, u"", 0},
        {VzControlKind::PushButton, kBoldColorButton, 163, 118, 14, 12, u"<", WS_TABSTOP},
        {VzControlKind::Label, kBoldColorLabel, 181, 120, 54, 9, u"Color", 0},
        {VzControlKind::CheckBox, kBoldDotted, 133, 134, 100, 10, u"Dotted", WS_TABSTOP},
        {VzControlKind::CheckBox, kShowCheck, 7, 157, 113, 10, u"Grid On (F7)", WS_TABSTOP},
        {VzControlKind::CheckBox, kSnapCheck, 126, 157, 113, 10, u"Snap On (F9)", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 79, 175, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 134, 175, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 189, 175, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterGrid(&kGridTemplate);

// Each text is tied to its control by id, not by position. The two colour labels share one key,
// and so do the two Dotted boxes, so a changed text for either key shows in both groups.
constexpr VzKeyedText kGridTexts[] = {
    {0, u"DG_GRID"},
    {kStepGroup, u"DG_GRID_STEP"},
    {kBoldGroup, u"DG_GRID_STEPBOLD"},
    {kOriginGroup, u"DG_GRID_ORIGIN"},
    {kLineGroup, u"DG_GRID_LINE"},
    {kLineColorLabel, u"DG_GRID_COLOR"},
    {kLineDotted, u"DG_GRID_DOTTED"},
    {kBoldLineGroup, u"DG_GRID_LINE2"},
    {kBoldColorLabel, u"DG_GRID_COLOR"},
    {kBoldDotted, u"DG_GRID_DOTTED"},
    {kShowCheck, u"DG_GRID_SHOW"},
    {kSnapCheck, u"DG_GRID_SNAP"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

using GridState = VzDialogCopyState<VzGridPrm>;
// A dialog procedure is a plain function without an object, so GridProc, FillGrid and ReadGrid
// meet in this one state. It therefore serves one running grid dialog at a time. The colour
// buttons write into its copy at once, the other controls only at OK.
GridState g_grid;

// The two colours are not set here: the swatches read them from the copy each time they are
// painted.
void FillGrid(HWND dialog) {
    const VzGridPrm& g = g_grid.copy;
    SetDlgItemText(dialog, kStepX, FormatDecimal(g.stepX, 5, false));
    SetDlgItemText(dialog, kStepY, FormatDecimal(g.stepY, 5, false));
    SetDlgItemText(dialog, kOriginX, FormatDecimal(g.originX, 5, false));
    SetDlgItemText(dialog, kOriginY, FormatDecimal(g.originY, 5, false));
    // The bold steps are whole numbers, unlike the steps and the origin, so they are written
    // without decimals.
    SetDlgItemInt(dialog, kBoldX, g.boldStepX);
    SetDlgItemInt(dialog, kBoldY, g.boldStepY);
    SetCheck(dialog, kShowCheck, g.show != 0);
    SetCheck(dialog, kSnapCheck, g.snap != 0);
    SetCheck(dialog, kLineDotted, g.lineDotted != 0);
    SetCheck(dialog, kBoldDotted, g.boldDotted != 0);
}

// OK: the fields into the copy; a refused value keeps the copy's.
void ReadGrid(HWND dialog) {
    // The colours are missing here because the colour buttons have already put them into the copy.
    VzGridPrm& g = g_grid.copy;
    g.show = Checked(dialog, kShowCheck) ? 1 : 0;
    g.snap = Checked(dialog, kSnapCheck) ? 1 : 0;
    g.lineDotted = Checked(dialog, kLineDotted) ? 1 : 0;
    g.boldDotted = Checked(dialog, kBoldDotted) ? 1 : 0;
    // An origin may be zero or negative, so both coordinates are taken without the test that the
    // steps need.
    g.originX = ReadNumberField(dialog, kOriginX, kGridOriginChars + 1);
    g.originY = ReadNumberField(dialog, kOriginY, kGridOriginChars + 1);
    // A step has to be greater than zero. With 10 in the copy, typing 2.5 stores 2.5, while typing
    // 0 or -5 leaves 10 in place.
    if (const double x = ReadNumberField(dialog, kStepX, kGridOriginChars + 1); x > 0.0)
        g.stepX = x;
    if (const double y = ReadNumberField(dialog, kStepY, kGridOriginChars + 1); y > 0.0)
        g.stepY = y;
    // Each control is paired with a pointer to its member in the copy, so both bold steps pass the
    // same range test. The limits themselves are valid values, and a number outside them leaves
    // that member as it was without touching the other one.
    for (const auto& [id, field] : {std::pair{kBoldX, &g.boldStepX}, std::pair{kBoldY, &g.boldStepY}}) {
        const int32_t n = ReadIntegerField(dialog, id, kGridBoldChars);
        if (n >= VzGridPrm::kMinBoldStep && n <= VzGridPrm::kMaxBoldStep)
            *field = n;
    }
}

intptr_t GridProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    GridState& s = g_grid;
    // Built anew for each message, so it picks up the view that the state holds at that moment.
    const VzDialogFrame frame{nullptr, kGridTexts, s.view, kGridHelpNumber, IDCANCEL, IDCANCEL};
    // The shared frame code sees every message first, and what it answers never reaches the
    // switch. Cancel and Help have no case of their own below, so a new case for a message must
    // allow for the frame having taken it already.
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        HideHelpWithoutHost(dialog, {IDOK, IDCANCEL});
        FillGrid(dialog);
        // A nonzero answer to WM_INITDIALOG lets the system put the focus on the first control
        // that can take it.
        return 1;
    case WM_DRAWITEM:
        // The pointer is null when the message concerns another control, which is why the swatches
        // can simply be tried in turn.
        if (const VzDrawItem* item = DrawItemOf(lParam, kLineSwatch)) {
            PaintColourSwatch(*item, s.copy.lineColor);
            return 1;
        }
        if (const VzDrawItem* item = DrawItemOf(lParam, kBoldSwatch)) {
            PaintColourSwatch(*item, s.copy.boldColor);
            return 1;
        }
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            // The fields have to be read before the dialog ends, since the code that stores the
            // result sees only the copy and not the controls.
            ReadGrid(dialog);
            EndDialog(dialog, IDOK);
            return 1;
        case kLineColorButton:
            // The chosen colour goes straight into the copy, so it is stored on OK or dropped with
            // the rest of the copy. The swatch is repainted only when the chooser reports a
            // choice.
            if (ChooseSwatchColour(dialog, s.copy.lineColor))
                RepaintItem(dialog, kLineSwatch);
            return 1;
        case kBoldColorButton:
            if (ChooseSwatchColour(dialog, s.copy.boldColor))
                RepaintItem(dialog, kBoldSwatch);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// ---- "Object Snap" -----------------------------------------------------------------------------------------

namespace od = osnap_dialog_ids;

// Both track bars, aperture and marker size, use this range.
constexpr int kTrackMin = 1, kTrackMax = 15;

// Ties a check box to its bit in the modes value. Filling the boxes, painting the pictures beside
// them and handling clicks all go through the same table.
struct ModeBox {
    int id;
    int32_t bit;
};
// A further mode needs a row here as well as its check box and picture in the template; without
// the row its box would be neither filled nor answered.
constexpr ModeBox kModeBoxes[] = {
    {od::kEndCheck, kVzOsnapEnd},     {od::kMidCheck, kVzOsnapMid},   {od::kCenterCheck, kVzOsnapCenter},
    {od::kNodeCheck, kVzOsnapNode},   {od::kQuadCheck, kVzOsnapQuad}, {od::kInterCheck, kVzOsnapInter},
    {od::kInsCheck, kVzOsnapIns},     {od::kPerpCheck, kVzOsnapPerp}, {od::kTangCheck, kVzOsnapTang},
    {od::kNearCheck, kVzOsnapNear},
};

constexpr uint32_t kCheckStyle = WS_TABSTOP;

// The picture beside each mode box has the id of that box plus kMarkerOffset, and the painting
// code finds it by that sum. A changed or added box id must keep box id plus offset clear of the
// other ids in this dialog.
const VzDialogTemplate kOsnapTemplate{
    kOsnapDialogId, 330, 178, u"Object Snap",
    {
        {VzControlKind::CheckBox, od::kOnCheck, 7, 7, 200, 10, u"Object Snap On (F3)", WS_TABSTOP | WS_GROUP},
        {VzControlKind::GroupBox, od::kModesGroup, 7, 21, 200, 133, u"Object Snap Modes", 0},
        {VzControlKind::OwnerDraw, od::kEndCheck + od::kMarkerOffset, 14, 33, 13, 13, u"", 0},
        {VzControlKind::CheckBox, od::kEndCheck, 30, 35, 72, 10, u"Endpoint", kCheckStyle},
        {VzControlKind::OwnerDraw, od::kMidCheck + od::kMarkerOffset, 14, 51, 13, 13, u"", 0},
        {VzControlKind::CheckBox, od::kMidCheck, 30, 53, 72, 10, u"Midpoint", kCheckStyle},
        {VzControlKind::OwnerDraw, od::kCenterCheck + od::kMarkerOffset, 14, 69, 13, 13, u"", 0},
        {VzControlKind::CheckBox, od::kCenterCheck, 30, 71, 72, 10, u"Center", kCheckStyle},
        {VzControlKind::OwnerDraw, od::kNodeCheck + od::kMarkerOffset, 14, 87, 13, 13, u"", 0},
        {VzControlKind::CheckBox, od::kNodeCheck, 30, 89, 72, 10, u"Node (point)", kCheckStyle},
        {VzControlKind::OwnerDraw, od::kQuadCheck + od::kMarkerOffset, 14, 105, 13, 13, u"", 0},
        {VzControlKind::CheckBox, od::kQuadCheck, 30, 107, 72, 10, u"Quadrant", kCheckStyle},
        {VzControlKind::OwnerDraw, od::kInterCheck + od::kMarkerOffset, 108, 33, 13, 13, u"", 0},
        {VzControlKind::CheckBox, od::kInterCheck, 124, 35, 78, 10, u"Intersection", kCheckStyle},
        {VzControlKind::OwnerDraw, od::kInsCheck + od::kMarkerOffset, 108, 51, 13, 13, u"", 0},
        {VzControlKind::CheckBox, od::kInsCheck, 124, 53, 78, 10, u"Insertion", kCheckStyle},
        {VzControlKind::OwnerDraw, od::kPerpCheck + od::kMarkerOffset, 108, 69, 13, 13, u"", 0},
        {VzControlKind::CheckBox, od::kPerpCheck, 124, 71, 78, 10, u"Perpendicular", kCheckStyle},
        {VzControlKind::OwnerDraw, od::kTangCheck + od::kMarkerOffset, 108, 87, 13, 13, u"", 0},
        {VzControlKind::CheckBox, od::kTangCheck, 124, 89, 78, 10, u"Tangent", kCheckStyle},
        {VzControlKind::OwnerDraw, od::kNearCheck + od::kMarkerOffset, 108, 105, 13, 13, u"", 0},
        {VzControlKind::CheckBox, od::kNearCheck, 124, 107, 78, 10, u"Nearest", kCheckStyle},
        {VzControlKind::PushButton, od::kSelectAll, 14, 132, 90, 14, u"Select All", WS_TABSTOP},
        {VzControlKind::PushButton, od::kClearAll, 110, 132, 90, 14, u"Clear All", WS_TABSTOP},
        {VzControlKind::GroupBox, od::kApertureGroup, 213, 21, 110, 42, u"Aperture size", 0},
        {VzControlKind::OwnerDraw, od::kAperturePreview, 220, 32, 24, 24, u"", 0},
        {VzControlKind::TrackBar, od::kApertureBar, 248, 36, 70, 16, u"", WS_TABSTOP},
        {VzControlKind::GroupBox, od::kMarkerSizeGroup, 213, 67, 110, 42, u"Marker size", 0},
        {VzControlKind::OwnerDraw, od::kMarkerPreview, 220, 78, 24, 24, u"", 0},
        {VzControlKind::TrackBar, od::kMarkerSizeBar, 248, 82, 70, 16, u"", WS_TABSTOP},
        {VzControlKind::Label, od::kMarkerColorLabel, 213, 116, 110, 9, u"Marker color", 0},
        {VzControlKind::OwnerDraw, od::kMarkerColorSwatch, 213, 128, 40, 12, u"", 0},
        {VzControlKind::PushButton, od::kMarkerColorButton, 256, 128, 14, 12, u"<", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 163, 158, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 218, 158, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 273, 158, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterOsnap(&kOsnapTemplate);

constexpr VzKeyedText kOsnapTexts[] = {
    {0, u"DG_OSNAP"},
    {od::kOnCheck, u"DG_OSNAP_ON"},
    {od::kModesGroup, u"DG_OSNAP_MODES"},
    {od::kNodeCheck, u"DG_OSNAP_NODE"},
    {od::kEndCheck, u"DG_OSNAP_END"},
    {od::kMidCheck, u"DG_OSNAP_MID"},
    {od::kCenterCheck, u"DG_OSNAP_CENTER"},
    {od::kNearCheck, u"DG_OSNAP_NEAR"},
    {od::kInterCheck, u"DG_OSNAP_INTER"},
    {od::kPerpCheck, u"DG_OSNAP_PERP"},
    {od::kTangCheck, u"DG_OSNAP_TANG"},
    {od::kQuadCheck, u"DG_OSNAP_QUAD"},
    {od::kInsCheck, u"DG_OSNAP_INS"},
    {od::kSelectAll, u"DG_OSNAP_SELALL"},
    {od::kClearAll, u"DG_OSNAP_CLEAR"},
    {od::kApertureGroup, u"DG_OSNAP_APERSIZE"},
    {od::kMarkerSizeGroup, u"DG_OSNAP_MARKSIZE"},
    {od::kMarkerColorLabel, u"DG_OSNAP_MARKCOL"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

using OsnapState = VzDialogCopyState<VzOsnapPrm>;
// The copy holds the on switch and the modes. Aperture, marker size and marker colour are not part
// of it: they belong to EngineViewGlobals, and the handlers write them there as soon as they
// change.
OsnapState g_osnap;

// Kept apart from FillOsnap so that Select All and Clear All can refresh the boxes without
// touching the track bars. Setting a check from code sends no click message, so this does not flip
// the mode bits again.
void FillOsnapChecks(HWND dialog) {
    const VzOsnapPrm& o = g_osnap.copy;
    SetCheck(dialog, od::kOnCheck, o.on != 0);
    for (const ModeBox& m : kModeBoxes)
        SetCheck(dialog, m.id, (o.modes & m.bit) != 0);
}

void FillOsnap(HWND dialog) {
    const VzViewGlobals& g = EngineViewGlobals();
    FillOsnapChecks(dialog);
    // The range is set before the position because a track bar holds its position within its
    // range: with 1 to 15 in force, a stored 20 would show as 15. Setting the position this way
    // sends no WM_HSCROLL, so the stored value itself is not changed by opening the dialog.
    for (const auto& [bar, value] : {std::pair{od::kApertureBar, g.osnapAperture}, std::pair{od::kMarkerSizeBar, g.osnapMarkerSize}}) {
        SendDlgItemMessage(dialog, bar, TBM_SETRANGE, 1, MAKELPARAM(kTrackMin, kTrackMax));
        SendDlgItemMessage(dialog, bar, TBM_SETPOS, 1, value);
    }
}

VzPoint CentreOf(const VzRect& r) { return VzPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The mask keeps the three colour bytes and drops the top byte, which is not part of an RGB value.
void FillPreview(VzDC& dc, const VzRect& r, COLORREF color) { dc.FillRect(r, VzBrush{BS_SOLID, 0, color & 0xFFFFFF}); }

void PaintModeMarker(const VzDrawItem& item, int32_t bit) {
    FillPreview(*item.dc, item.rect, GetSysColor(COLOR_BTNFACE));
    // Leaves a margin of 3 pixels on either side: a control 26 pixels wide gives (26 - 6) / 2 = 10
    // for the half size. Only the width is used, so the control should be about square.
    const int half = (item.rect.Width() - 6) / 2;
    DrawSnapMarker(*item.dc, CentreOf(item.rect), bit, half, RGB(0, 0, 0), true);
}

void PaintMarkerPreview(const VzDrawItem& item) {
    const VzViewGlobals& g = EngineViewGlobals();
    // The preview uses the background of the view, so the marker colour is judged against what it
    // will be drawn on; with no view it falls back to black.
    const COLORREF background = g_osnap.view ? g_osnap.view->background : RGB(0, 0, 0);
    FillPreview(*item.dc, item.rect, background);
    VzDC& dc = *item.dc;
    const VzPoint c = CentreOf(item.rect);
    const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, COLORREF(g.osnapMarkerColor) & 0xFFFFFF});
    // The null brush makes Rectangle draw its outline alone, so the background just filled stays
    // visible inside the marker.
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_NULL, 0, 0});
    const int s = g.osnapMarkerSize;
    // A size of zero or less has no outline to draw and shows as a single pixel. Otherwise the 1
    // is added because Rectangle leaves out its right and bottom edges: with the centre at 20 and
    // a size of 5 the call gets 15 and 26, and pixels 15 to 25 are drawn, five on each side of the
    // centre.
    if (s <= 0)
        dc.SetPixel(c.x, c.y, COLORREF(g.osnapMarkerColor) & 0xFFFFFF);
    else
        dc.Rectangle(c.x - s, c.y - s, c.x + s + 1, c.y + s + 1);
    // The device context is handed in by the caller, so the former brush and pen are put back
    // before returning.
    dc.SelectBrush(oldBrush);
    dc.SelectPen(old);
}

void PaintAperturePreview(const VzDrawItem& item) {
    const VzDialogView* view = g_osnap.view;
    FillPreview(*item.dc, item.rect, view ? view->background : RGB(0, 0, 0));
    VzDC& dc = *item.dc;
    // Drawn in the foreground colour of the view, or in white over the black fallback background
    // when there is no view.
    const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, view ? view->foreground : RGB(255, 255, 255)});
    DrawApertureCorners(dc, CentreOf(item.rect), EngineViewGlobals().osnapAperture);
    dc.SelectPen(old);
}

// Clicks on the boxes change the copy as they arrive, so OK has no fields left to read and only
// ends the dialog.
intptr_t OsnapProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    OsnapState& s = g_osnap;
    const VzDialogFrame frame{nullptr, kOsnapTexts, s.view, kOsnapHelpNumber, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        FillOsnap(dialog);
        return 1;
    case WM_HSCROLL: {
        // Both track bars send this same message, and lParam carries the handle of the one that
        // moved. The position is asked from the bar because wParam holds it only while the thumb
        // is being dragged, not for key presses or clicks beside the thumb.
        const HWND bar = reinterpret_cast<HWND>(lParam);
        const int pos = static_cast<int>(SendMessage(bar, TBM_GETPOS, 0, 0));
        VzViewGlobals& g = EngineViewGlobals();
        if (bar == GetDlgItem(dialog, od::kApertureBar)) {
            g.SetOsnapAperture(pos);
            RepaintItem(dialog, od::kAperturePreview);
        } else if (bar == GetDlgItem(dialog, od::kMarkerSizeBar)) {
            g.SetOsnapMarkerSize(pos);
            RepaintItem(dialog, od::kMarkerPreview);
        }
        return 1;
    }
    case WM_DRAWITEM:
        // The mode pictures are tried first, each by the id of its box plus the offset; the
        // previews and the colour swatch follow.
        for (const ModeBox& m : kModeBoxes)
            if (const VzDrawItem* item = DrawItemOf(lParam, m.id + od::kMarkerOffset)) {
                PaintModeMarker(*item, m.bit);
                return 1;
            }
        if (const VzDrawItem* item = DrawItemOf(lParam, od::kMarkerPreview)) {
            PaintMarkerPreview(*item);
            return 1;
        }
        if (const VzDrawItem* item = DrawItemOf(lParam, od::kAperturePreview)) {
            PaintAperturePreview(*item);
            return 1;
        }
        if (const VzDrawItem* item = DrawItemOf(lParam, od::kMarkerColorSwatch)) {
            PaintColourSwatch(*item, COLORREF(EngineViewGlobals().osnapMarkerColor));
            return 1;
        }
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
            EndDialog(dialog, IDOK);
            return 1;
        case od::kOnCheck:
            s.copy.on = Checked(dialog, od::kOnCheck) ? 1 : 0;
            return 1;
        case od::kSelectAll:
        case od::kClearAll:
            // Replaces the whole value rather than setting single bits, so nothing of the former
            // choice remains.
            s.copy.modes = id == od::kSelectAll ? kVzOsnapAllModes : 0;
            // Only these two buttons clear override_; a click on a single mode box leaves it as it
            // is.
            s.copy.override_ = 0;
            FillOsnapChecks(dialog);
            return 1;
        case od::kMarkerColorButton: {
            // The chooser works on an unsigned colour while the global is signed, so a local value
            // stands between them and is written back only after a choice. The swatch and the
            // marker preview both show this colour and need a repaint; the mode pictures are drawn
            // in black and do not.
            uint32_t color = static_cast<uint32_t>(EngineViewGlobals().osnapMarkerColor) & 0xFFFFFF;
            if (ChooseSwatchColour(dialog, color)) {
                EngineViewGlobals().osnapMarkerColor = static_cast<int32_t>(color);
                RepaintItem(dialog, od::kMarkerColorSwatch);
                RepaintItem(dialog, od::kMarkerPreview);
            }
            return 1;
        }
        default:
            for (const ModeBox& m : kModeBoxes)
                if (id == m.id) {
                    // The click flips the box on the screen and this flips its bit. The two stay
                    // in step only because FillOsnapChecks set the boxes from the same value, so
                    // any other code that changes the modes must refill the boxes.
                    s.copy.modes ^= m.bit;
                    return 1;
                }
            return 0;
        }
    }
    default:
        return 0;
    }
}

// ---- "Polar Tracking" --------------------------------------------------------------------------------------

namespace pd = ptrack_dialog_ids;

constexpr int kPtrackFieldChars = 14;
constexpr int kNewAngleBuffer = 30;

// WS_GROUP on the Absolute button opens the radio group and WS_GROUP on the distance box closes
// it, so the arrow keys move between the two radio buttons alone. The list box has no LBS_SORT on
// purpose of indexing: its line numbers must equal the indexes in extraAngles, which deleting
// relies on.
const VzDialogTemplate kPtrackTemplate{
    kPtrackDialogId, 236, 236, u"Polar Tracking",
    {
        {VzControlKind::CheckBox, pd::kOnCheck, 7, 7, 222, 10, u"Polar Tracking On (F8)", WS_TABSTOP},
        {VzControlKind::GroupBox, pd::kAnglesGroup, 7, 21, 222, 104, u"Polar Angle Settings", 0},
        {VzControlKind::Label, pd::kIncrementLabel, 14, 35, 110, 9, u"Increment angle :", 0},
        {VzControlKind::Edit, pd::kIncrementEdit, 128, 33, 64, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::CheckBox, pd::kExtraCheck, 14, 51, 208, 10, u"Additional angles", WS_TABSTOP},
        {VzControlKind::ListBox, pd::kExtraList, 14, 64, 120, 56, u"", WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY},
        {VzControlKind::PushButton, pd::kNewButton, 140, 64, 82, 14, u"New", WS_TABSTOP},
        {VzControlKind::PushButton, pd::kDeleteButton, 140, 82, 82, 14, u"Delete", WS_TABSTOP},
        {VzControlKind::GroupBox, pd::kMeasureGroup, 7, 129, 222, 40, u"Polar Angle measurement", 0},
        {VzControlKind::RadioButton, pd::kAbsoluteRadio, 14, 141, 208, 10, u"Absolute", WS_TABSTOP | WS_GROUP},
        {VzControlKind::RadioButton, pd::kRelativeRadio, 14, 154, 208, 10, u"Relative to last segment", 0},
        {VzControlKind::GroupBox, pd::kDistanceGroup, 7, 173, 222, 36, u"Polar distance step", WS_GROUP},
        {VzControlKind::Edit, pd::kDistanceEdit, 14, 188, 64, 12, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
        {VzControlKind::CheckBox, pd::kDistanceCheck, 84, 189, 140, 10, u"Enable distance step", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 69, 216, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 124, 216, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 179, 216, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterPtrack(&kPtrackTemplate);

constexpr VzKeyedText kPtrackTexts[] = {
    {0, u"DG_PSNAP"},
    {pd::kOnCheck, u"DG_PSNAP_ON"},
    {pd::kAnglesGroup, u"DG_PSNAP_SETS"},
    {pd::kIncrementLabel, u"DG_PSNAP_ANGLE"},
    {pd::kExtraCheck, u"DG_PSNAP_ADDANG"},
    {pd::kNewButton, u"DG_PSNAP_NEW"},
    {pd::kDeleteButton, u"DG_PSNAP_DELETE"},
    {pd::kMeasureGroup, u"DG_PSNAP_MEASURE"},
    {pd::kAbsoluteRadio, u"DG_PSNAP_ABS"},
    {pd::kRelativeRadio, u"DG_PSNAP_REL"},
    {pd::kDistanceGroup, u"DG_PSNAP_DIST"},
    {pd::kDistanceCheck, u"DG_PSNAP_DISTON"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

// Adds the units of the drawing to the copy. They are needed for converting and formatting the
// angles and must be in place before WM_INITDIALOG fills the controls.
struct PtrackState : VzDialogCopyState<VzPtrackPrm> {
    VzUnitsRecord units{};
};
PtrackState g_ptrack;
// Stored once the input box is confirmed, even if the angle is then refused, so the user can
// correct the text instead of typing it again.
std::u16string g_newAngleText;  // the New box's text, offered again at its next opening

// Angles are shown and typed in decimal degrees. The additional angles are directions and follow the
// drawing's convention (a stored angle s shows as s - base counter-clockwise, base - s clockwise); the
// increment is an amount of turn between the tracking directions and is shown and typed as it is, so that a
// drawing with a base angle or clockwise angles can still set it.
double ShownDirection(const VzUnitsRecord& u, double stored) {
    // With a base of 90 degrees, a stored 120 shows as 120 - 90 = 30 counter-clockwise; clockwise
    // it is 90 - 120 = -30 before normalising.
    const double a = u.anglesClockwise ? u.angleBase - stored : stored - u.angleBase;
    return NormalizeAngle(a) / kRadiansPerDegree;
}
// The inverse of ShownDirection, and the two must be changed together. With a base of 90 degrees,
// a typed 30 is stored as 120 counter-clockwise and as 60 clockwise, both in radians.
double StoredDirection(const VzUnitsRecord& u, double degrees) {
    const double t = degrees * kRadiansPerDegree;
    return NormalizeAngle(u.anglesClockwise ? u.angleBase - t : u.angleBase + t);
}
std::u16string DegreesText(double degrees) {
    // The precision comes from the drawing's record and is held to 0 to 8 before it is used for
    // formatting.
    return FormatDecimal(degrees, std::clamp(g_ptrack.units.angularPrecision, 0, 8), false);
}
std::u16string DirectionText(double stored) { return DegreesText(ShownDirection(g_ptrack.units, stored)); }

// Rebuilds the list from the copy, line by line in the order of the array. That order follows the
// stored angles, so with a base angle or clockwise angles the shown numbers need not ascend.
void FillExtraList(HWND dialog, int select) {
    const VzPtrackPrm& p = g_ptrack.copy;
    SendDlgItemMessage(dialog, pd::kExtraList, LB_RESETCONTENT, 0, 0);
    // The list box keeps its own copy of each string, so the temporary text has to live only until
    // the call returns.
    for (int32_t i = 0; i < p.extraCount; ++i)
        SendDlgItemMessage(dialog, pd::kExtraList, LB_ADDSTRING, 0,
                           reinterpret_cast<intptr_t>(DirectionText(p.extraAngles[static_cast<size_t>(i)]).c_str()));
    // A value outside the list, such as -1 or any line of an empty list, leaves nothing selected.
    if (select >= 0 && select < p.extraCount)
        SendDlgItemMessage(dialog, pd::kExtraList, LB_SETCURSEL, static_cast<uintptr_t>(select), 0);
}

// Reads the check boxes and not the copy, so the boxes must be set before this is called; that is
// why FillPtrack calls it last.
void EnablePtrackParts(HWND dialog) {
    const bool extra = Checked(dialog, pd::kExtraCheck), distance = Checked(dialog, pd::kDistanceCheck);
    for (const int id : {pd::kExtraList, pd::kNewButton, pd::kDeleteButton})
        EnableWindow(GetDlgItem(dialog, id), extra);
    EnableWindow(GetDlgItem(dialog, pd::kDistanceEdit), distance);
}

void FillPtrack(HWND dialog) {
    const VzPtrackPrm& p = g_ptrack.copy;
    SetCheck(dialog, pd::kOnCheck, p.on != 0);
    SetCheck(dialog, pd::kExtraCheck, p.extraOn != 0);
    SetCheck(dialog, pd::kDistanceCheck, p.distanceOn != 0);
    // Both radio buttons are set explicitly because setting one from code does not clear the
    // other.
    SetCheck(dialog, pd::kAbsoluteRadio, p.relative == 0);
    SetCheck(dialog, pd::kRelativeRadio, p.relative != 0);
    SetDlgItemText(dialog, pd::kIncrementEdit, DegreesText(p.increment / kRadiansPerDegree));
    SetDlgItemText(dialog, pd::kDistanceEdit,
                   FormatDecimal(p.distanceStep, std::clamp(g_ptrack.units.linearPrecision, 0, 8), false));
    FillExtraList(dialog, -1);
    EnablePtrackParts(dialog);
}

void AddExtraAngle(HWND dialog) {
    // Works on a local text so that cancelling the input box leaves the remembered text alone.
    std::u16string text = g_newAngleText;
    if (!RunInputDialog(dialog, VzPoint{0, 0}, DialogText(u"DG_PSNAP_NEWANG"), DialogText(u"DG_PSNAP_ENTER"), text,
                        kNewAngleBuffer))
        return;
    g_newAngleText = text;
    VzPtrackPrm& p = g_ptrack.copy;
    // The typed direction must lie in 0..360 degrees; it is stored normalised in the drawing's convention.
    const double typed = TextToDouble(text);
    // Converted before the tests because the search for a duplicate compares stored angles. That
    // comparison is exact, which works for a repeated entry since the same text goes through the
    // same conversion and gives the same number.
    const double stored = StoredDirection(g_ptrack.units, typed);
    const char16_t* refusal = nullptr;
    // Written as a negated range so that a NaN is refused too. The first reason that applies is
    // the one shown: a full list is reported even when the angle is also a duplicate. Both 0 and
    // 360 are accepted as typed values.
    if (!(typed >= 0.0 && typed <= 360.0))
        refusal = u"DG_PSNAP_ARANGE";
    else if (p.extraCount >= VzPtrackPrm::kMaxExtraAngles)
        refusal = u"DG_PSNAP_AFULL";
    else if (std::find(p.extraAngles.begin(), p.extraAngles.begin() + p.extraCount, stored) !=
             p.extraAngles.begin() + p.extraCount)
        refusal = u"DG_PSNAP_AEXIST";
    if (refusal) {
        ShowDialogWarning(dialog, DialogText(refusal));
        return;
    }
    p.AddAngle(stored);  // keeps the list ascending and rebuilds the angle table
    // Selects the first line, which holds the smallest stored angle and is not necessarily the one
    // just added.
    FillExtraList(dialog, 0);
}

void DeleteExtraAngle(HWND dialog) {
    // Without a selection the list box answers -1, which the next test turns into doing nothing.
    const intptr_t line = SendDlgItemMessage(dialog, pd::kExtraList, LB_GETCURSEL, 0, 0);
    if (line < 0 || !g_ptrack.copy.RemoveAngle(static_cast<int32_t>(line)))
        return;
    // Nothing is selected after a deletion, so pressing Delete again has no effect until another
    // line is picked.
    FillExtraList(dialog, -1);
}

// Takes over just the two text fields; the boxes, the radio buttons and the list have changed the
// copy already.
void ReadPtrack(HWND dialog) {
    VzPtrackPrm& p = g_ptrack.copy;
    const double distance = ReadNumberField(dialog, pd::kDistanceEdit, kPtrackFieldChars + 1);
    // A negative distance is ignored and the copy keeps its former step.
    if (distance >= 0.0)
        p.SetDistanceStep(distance);  // 0 also switches the distance step off
    const double degrees = ReadNumberField(dialog, pd::kIncrementEdit, kPtrackFieldChars + 1);
    // Typed in degrees and kept in radians, so 90 is passed on as about 1.5708. No range is tested
    // here, and the base angle plays no part.
    p.SetIncrement(degrees * kRadiansPerDegree);
}

// The last parameter is unnamed because this dialog has neither owner-drawn controls nor track
// bars that would need it.
intptr_t PtrackProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    PtrackState& s = g_ptrack;
    const VzDialogFrame frame{nullptr, kPtrackTexts, s.view, kPtrackHelpNumber, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        FillPtrack(dialog);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            ReadPtrack(dialog);
            EndDialog(dialog, IDOK);
            return 1;
        case pd::kOnCheck:
            s.copy.SetOn(Checked(dialog, pd::kOnCheck));  // fires the tracking event now
            // Switching tracking off also clears referenceSet in the copy; switching it on leaves
            // that member alone.
            if (!s.copy.on)
                s.copy.referenceSet = 0;
            return 1;
        case pd::kExtraCheck:
            s.copy.extraOn = Checked(dialog, pd::kExtraCheck) ? 1 : 0;
            // Follows the box at once, so the list and its two buttons can be used only while
            // additional angles are switched on.
            EnablePtrackParts(dialog);
            return 1;
        case pd::kDistanceCheck:
            s.copy.distanceOn = Checked(dialog, pd::kDistanceCheck) ? 1 : 0;
            EnablePtrackParts(dialog);
            return 1;
        case pd::kAbsoluteRadio:
        case pd::kRelativeRadio:
            // Either button leads here and only the Relative one is read, so the result is the
            // same whichever of the two sent the click.
            s.copy.relative = Checked(dialog, pd::kRelativeRadio) ? 1 : 0;
            return 1;
        case pd::kNewButton:
            AddExtraAngle(dialog);
            return 1;
        case pd::kDeleteButton:
            DeleteExtraAngle(dialog);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace aid_dlg
}  // namespace

bool RunGridDialog(const VzDialogView* view, VzGridPrm& grid) {
    using namespace aid_dlg;
    // Back through the setters: each changed value tells the host once.
    return RunDialogOnCopy(g_grid, view, grid, kGridDialogId, GridProc, true, [&grid](const VzGridPrm& c) {
        // Every member that the dialog edits needs its line in this list; a new one left out would
        // be changed in the copy and never reach the record.
        grid.SetShow(c.show != 0);
        grid.SetSnap(c.snap != 0);
        grid.SetOriginX(c.originX);
        grid.SetOriginY(c.originY);
        grid.SetStepX(c.stepX);
        grid.SetStepY(c.stepY);
        grid.SetBoldStepX(c.boldStepX);
        grid.SetBoldStepY(c.boldStepY);
        grid.SetLineColor(c.lineColor);
        grid.SetBoldColor(c.boldColor);
        grid.SetLineDotted(c.lineDotted != 0);
        grid.SetBoldDotted(c.boldDotted != 0);
    });
}

bool RunOsnapDialog(const VzDialogView* view, VzOsnapPrm& osnap) {
    using namespace aid_dlg;
    // The members are assigned directly and Notify comes once at the end, so whoever is told finds
    // the complete new set and not a half-changed one. Members not named here keep the value they
    // have in the record.
    return RunDialogOnCopy(g_osnap, view, osnap, kOsnapDialogId, OsnapProc, true, [&osnap](const VzOsnapPrm& c) {
        osnap.modes = c.modes;
        osnap.override_ = c.override_;
        osnap.on = c.on;
        osnap.optionSwitch = c.optionSwitch;
        osnap.optionValues = c.optionValues;
        osnap.Notify();
    });
}

bool RunPtrackDialog(const VzDialogView* view, VzPtrackPrm& ptrack) {
    using namespace aid_dlg;
    return RunDialogOnCopy(
        g_ptrack, view, ptrack, kPtrackDialogId, PtrackProc, false,
        [view](PtrackState& s) {
            // The units are copied from the drawing behind the view, so angles appear in its own
            // convention and precision. Without a drawing the record is reset instead, which keeps
            // units of an earlier run from being used.
            if (const VzDrawing* drawing = DialogViewDrawing(view))
                s.units = drawing->units;
            else
                ResetUnitsRecord(s.units);
        },
        [&ptrack](const VzPtrackPrm& c) {
            // The record is taken over as a whole, unlike in the other two dialogs. BuildAngles
            // has to come after the assignment, because it works on the values just copied.
            ptrack = c;
            ptrack.BuildAngles();
        });
}
