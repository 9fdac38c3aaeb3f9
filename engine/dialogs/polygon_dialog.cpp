// "Draw Polygon": the number of sides, inscribed or circumscribed, and the centre, radius and rotation of
// the RPOLYGON command's regular polygons, each typed or left to be taken on screen. A picture beside the
// fields draws the polygon the typed values give. No value is refused with a message: a bad number of sides
// or radius keeps the old one, a centre coordinate that does not read is 0.

#include "foundation/geometry/angles.h"
#include "dialogs/polygon_dialog.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "database/value_text.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/window.h"

// The dialog's own names sit in a namespace of their own: other dialogs compiled in the same batch use the
// same short names for their controls.
namespace {
namespace polygon_dlg {

using namespace polygon_dialog_ids;

// The rotation is always shown and typed in degrees, whatever the drawing's angle units.

// Characters read from the fields, each with its terminator.
constexpr int kSidesFieldSize = 6;
constexpr int kNumberFieldSize = 13;


const VzDialogTemplate kPolygonTemplate{
    kPolygonDialogId, 360, 108, u"Regular Polygon",
    {
        {VzControlKind::Label, kSidesLabel, 7, 9, 74, 9, u"Number of vertices :", 0},
        {VzControlKind::Edit, kSidesEdit, 83, 7, 30, 12, u"", kEditFieldStyle},
        {VzControlKind::RadioButton, kInscribedRadio, 124, 5, 165, 10, u"Inscribed to circle", WS_TABSTOP | WS_GROUP},
        {VzControlKind::RadioButton, kCircumscribedRadio, 124, 17, 165, 10, u"Circumscribed about circle", 0},
        {VzControlKind::GroupBox, kCenterGroup, 7, 32, 96, 54, u"Center point", WS_GROUP},
        {VzControlKind::CheckBox, kCenterOnScreen, 13, 43, 86, 10, u"Specify on-screen", WS_TABSTOP},
        {VzControlKind::Label, IDC_STATIC, 13, 58, 10, 9, u"X:", 0},
        {VzControlKind::Edit, kCenterX, 25, 56, 72, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, IDC_STATIC, 13, 72, 10, 9, u"Y:", 0},
        {VzControlKind::Edit, kCenterY, 25, 70, 72, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kRadiusGroup, 107, 32, 90, 54, u"Radius", 0},
        {VzControlKind::CheckBox, kRadiusOnScreen, 113, 43, 80, 10, u"Specify on-screen", WS_TABSTOP},
        {VzControlKind::Label, kRadiusLabel, 113, 58, 30, 9, u"Radius :", 0},
        {VzControlKind::Edit, kRadiusEdit, 145, 56, 46, 12, u"", kEditFieldStyle},
        {VzControlKind::GroupBox, kRotationGroup, 201, 32, 88, 54, u"Rotation", 0},
        {VzControlKind::CheckBox, kAngleOnScreen, 207, 43, 78, 10, u"Specify on-screen", WS_TABSTOP},
        {VzControlKind::Label, kAngleLabel, 207, 58, 28, 9, u"Angle :", 0},
        {VzControlKind::Edit, kAngleEdit, 237, 56, 46, 12, u"", kEditFieldStyle},
        {VzControlKind::OwnerDraw, kPreview, 296, 7, 57, 79, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 193, 90, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 248, 90, 50, 14, u"Cancel", WS_TABSTOP},
        {VzControlKind::PushButton, kIdHelp, 303, 90, 50, 14, u"Help", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterPolygon(&kPolygonTemplate);

constexpr VzKeyedText kPolygonTexts[] = {
    {0, u"DG_POLYGON"},
    {kSidesLabel, u"DG_PGON_NVERS"},
    {kInscribedRadio, u"DG_PGON_IN"},
    {kCircumscribedRadio, u"DG_PGON_ABOUT"},
    {kCenterGroup, u"DG_PGON_CENTER"},
    {kCenterOnScreen, u"DG_PGON_ONSCR"},
    {kRadiusGroup, u"DG_PGON_RADIUSGR"},
    {kRadiusOnScreen, u"DG_PGON_ONSCR"},
    {kRadiusLabel, u"DG_PGON_RADIUS"},
    {kRotationGroup, u"DG_PGON_ROTATION"},
    {kAngleOnScreen, u"DG_PGON_ONSCR"},
    {kAngleLabel, u"DG_PGON_ANGLE"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
    {kIdHelp, u"DG_HELP"},
};

struct PolygonState {
    bool running = false;
    bool filling = false;  // the fields are being filled: their change notes are not the user's
    const VzDialogView* view = nullptr;
    VzPolygonParams params;  // the working copy
};
PolygonState g_polygon;
VzKeptPlace g_polygonPlace;

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

std::u16string FieldText(HWND dialog, int id, int size) {
    return std::u16string(CutToBuffer(GetDlgItemText(dialog, id), size));
}

// The fields typed by hand are off while their value is to be taken on screen.
void EnableFields(HWND dialog) {
    const VzPolygonParams& p = g_polygon.params;
    EnableWindow(GetDlgItem(dialog, kCenterX), !p.AskCenter);
    EnableWindow(GetDlgItem(dialog, kCenterY), !p.AskCenter);
    EnableWindow(GetDlgItem(dialog, kRadiusEdit), !p.AskRadius);
    EnableWindow(GetDlgItem(dialog, kAngleEdit), !p.AskAngle);
}

void FillPolygon(HWND dialog) {
    const VzPolygonParams& p = g_polygon.params;
    g_polygon.filling = true;
    SetDlgItemInt(dialog, kSidesEdit, p.Sides, true);
    SetDlgItemText(dialog, kCenterX, FormatDecimal(p.Center.x, 5, false));
    SetDlgItemText(dialog, kCenterY, FormatDecimal(p.Center.y, 5, false));
    SetDlgItemText(dialog, kRadiusEdit, FormatDecimal(p.Radius, 5, false));
    SetDlgItemText(dialog, kAngleEdit, FormatDecimal(p.Angle * kDegreesPerRadian, 5, false));
    CheckRadioButton(dialog, kInscribedRadio, kCircumscribedRadio,
                     p.Inscribed ? kInscribedRadio : kCircumscribedRadio);
    CheckDlgButton(dialog, kCenterOnScreen, p.AskCenter ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kRadiusOnScreen, p.AskRadius ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kAngleOnScreen, p.AskAngle ? BST_CHECKED : BST_UNCHECKED);
    EnableFields(dialog);
    g_polygon.filling = false;
}

// The typed values over `p`: the number of sides only within 3..60 and the radius only from 1e-4 on; the
// rotation typed in degrees.
void ReadFields(HWND dialog, VzPolygonParams& p) {
    const int64_t sides = TextToInt64(FieldText(dialog, kSidesEdit, kSidesFieldSize));
    if (sides >= VzPolygonParams::kMinSides && sides <= VzPolygonParams::kMaxSides)
        p.Sides = static_cast<int32_t>(sides);
    p.Center = CGePoint{ReadNumberField(dialog, kCenterX, kNumberFieldSize),
                        ReadNumberField(dialog, kCenterY, kNumberFieldSize)};
    const double radius = ReadNumberField(dialog, kRadiusEdit, kNumberFieldSize);
    if (radius >= VzPolygonParams::kMinRadius)
        p.Radius = radius;
    p.Angle = ReadNumberField(dialog, kAngleEdit, kNumberFieldSize) * kRadiansPerDegree;
}

// The picture: the polygon the fields give, with its circle dotted and a radius to its first corner, scaled
// to fit the control (the centre and the size do not change the picture, the shape and rotation do).
void DrawPreview(HWND dialog, const VzDrawItem& item) {
    VzDC& dc = *item.dc;
    const VzRect area = item.rect;
    dc.FillSolidRect(area, RGB(255, 255, 255));
    dc.FrameRect(area, VzBrush{BS_SOLID, 0, RGB(128, 128, 128)});
    VzPolygonParams p = g_polygon.params;
    ReadFields(dialog, p);
    const int n = p.Sides;
    const double half = std::numbers::pi / n;
    // Corners on the circle, or out beyond it so that the sides touch it.
    const double cornerRadius = p.Inscribed ? 1.0 : 1.0 / std::cos(half);
    const double first = p.Inscribed ? p.Angle : p.Angle + half;
    const double cx = (area.left + area.right) / 2.0, cy = (area.top + area.bottom) / 2.0;
    const double room = std::min(area.Width(), area.Height()) / 2.0 - 6.0;
    if (room < 4.0)
        return;
    const double circle = room / cornerRadius;  // the circle's radius in pixels
    const auto at = [&](double radius, double angle) {
        return VzPoint{static_cast<int>(std::lround(cx + radius * std::cos(angle))),
                       static_cast<int>(std::lround(cy - radius * std::sin(angle)))};
    };
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const VzBrush oldBrush = dc.SelectBrush(VzBrush{BS_NULL, 0, 0});
    VzPen old = dc.SelectPen(VzPen{PS_DOT, 1, RGB(0, 128, 0)});
    const int r = static_cast<int>(std::lround(circle));
    dc.Ellipse(static_cast<int>(std::lround(cx)) - r, static_cast<int>(std::lround(cy)) - r,
               static_cast<int>(std::lround(cx)) + r + 1, static_cast<int>(std::lround(cy)) + r + 1);
    std::vector<VzPoint> corners;
    for (int i = 0; i <= n; ++i)
        corners.push_back(at(room, first + 2.0 * std::numbers::pi * (i % n) / n));
    dc.SelectPen(VzPen{PS_SOLID, 2, RGB(0, 0, 160)});
    dc.Polyline(corners.data(), static_cast<int>(corners.size()));
    dc.SelectPen(VzPen{PS_SOLID, 1, RGB(192, 0, 0)});
    const VzPoint centre = at(0.0, 0.0);
    dc.MoveTo(centre.x, centre.y);
    dc.LineTo(corners[0].x, corners[0].y);
    dc.SelectPen(old);
    dc.SelectBrush(oldBrush);
    dc.SetBkMode(oldMode);
}

void RedrawPreview(HWND dialog) { InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, true); }

intptr_t PolygonProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    PolygonState& s = g_polygon;
    const VzDialogFrame frame{&g_polygonPlace, kPolygonTexts, s.view, kPolygonDialogHelpNumber, IDCANCEL, kPolygonDialogClosed};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        FillPolygon(dialog);
        return 1;
    case WM_DRAWITEM:
        if (const VzDrawItem* item = DrawItemOf(lParam, kPreview)) {
            DrawPreview(dialog, *item);
            return 1;
        }
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
            ReadFields(dialog, s.params);
            EndDialog(dialog, IDOK);
            return 1;
        case kInscribedRadio:
        case kCircumscribedRadio:
            if (Checked(dialog, id))
                s.params.Inscribed = id == kInscribedRadio;
            RedrawPreview(dialog);
            return 1;
        case kCenterOnScreen:
        case kRadiusOnScreen:
        case kAngleOnScreen: {
            bool& flag = id == kCenterOnScreen ? s.params.AskCenter
                         : id == kRadiusOnScreen ? s.params.AskRadius
                                                 : s.params.AskAngle;
            flag = Checked(dialog, id);
            EnableFields(dialog);
            return 1;
        }
        case kSidesEdit:
        case kRadiusEdit:
        case kAngleEdit:
            if (HIWORD(wParam) == EN_CHANGE && !s.filling)
                RedrawPreview(dialog);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

}  // namespace polygon_dlg
}  // namespace

VzKeptPlace& PolygonDialogPlace() { return polygon_dlg::g_polygonPlace; }

bool RunPolygonDialog(const VzDialogView* view, VzPolygonParams& params) {
    polygon_dlg::PolygonState& s = polygon_dlg::g_polygon;
    if (s.running)
        return false;
    intptr_t result = -1;
    {
        s = polygon_dlg::PolygonState{};
        s.running = true;
        s.view = view;
        s.params = params;
        // A record from elsewhere with values the dialog would never give shows the defaults for them.
        if (s.params.Sides < VzPolygonParams::kMinSides || s.params.Sides > VzPolygonParams::kMaxSides)
            s.params.Sides = VzPolygonParams{}.Sides;
        if (!(s.params.Radius >= VzPolygonParams::kMinRadius) || !std::isfinite(s.params.Radius))
            s.params.Radius = VzPolygonParams{}.Radius;
        const VzDialogStateReset<polygon_dlg::PolygonState> reset(s);
        result = DialogBoxParam(kPolygonDialogId, DialogViewWindow(view), polygon_dlg::PolygonProc, 0);
        if (result == IDOK)
            params = s.params;
    }
    RestoreDialogViewFocus(view);
    return result == IDOK;
}
