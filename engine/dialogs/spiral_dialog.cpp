// "Spiral Parameters": radius, radius on screen, number of turns, winding and outer circle of the spirals
// the SPIRAL command places, with a picture of the spiral the values give. The dialog edits a working copy;
// OK gives back what is usable of it, Cancel and the close box nothing. No value is refused with a message:
// a radius of 0 or less and turns outside 0 to 100 keep the old value.

#include "dialogs/spiral_dialog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "entities/linear/spiral.h"
#include "platform/dialog.h"
#include "platform/window.h"

SpiralParams DrawingSpiralParams(const VzDrawing& drawing) {
    SpiralParams p;
    p.radius = drawing.spiralRadius;
    p.radiusOnScreen = drawing.spiralRadiusOnScreen != 0;
    p.turns = drawing.units.spiralTurns;
    p.clockwise = drawing.units.spiralClockwise != 0;
    p.outerCircle = drawing.spiralOuterCircle != 0;
    return p;
}

void SetDrawingSpiralParams(VzDrawing& drawing, const SpiralParams& params) {
    drawing.spiralRadius = params.radius;
    drawing.spiralRadiusOnScreen = params.radiusOnScreen ? 1 : 0;
    drawing.units.spiralTurns = params.turns;
    drawing.units.spiralClockwise = params.clockwise ? 1 : 0;
    drawing.spiralOuterCircle = params.outerCircle ? 1 : 0;
}

namespace {
namespace spiral_dlg {

using namespace spiral_dialog_ids;

// Characters read from the two number fields, with the terminator.
constexpr int kNumberFieldSize = 13;
// Steps per turn of the picture.
constexpr int64_t kPreviewStepsPerTurn = 48;


const VzDialogTemplate kSpiralTemplate{
    kSpiralDialogId, 232, 122, u"Spiral Parameters",
    {
        {VzControlKind::Label, kRadiusLabel, 7, 9, 66, 9, u"Radius :", 0},
        {VzControlKind::Edit, kRadiusEdit, 75, 7, 60, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, kRadiusOnScreen, 7, 24, 128, 10, u"Specify radius on-screen", WS_TABSTOP},
        {VzControlKind::Label, kTurnsLabel, 7, 44, 66, 9, u"Number of turns :", 0},
        {VzControlKind::Edit, kTurnsEdit, 75, 42, 60, 12, u"", kEditFieldStyle},
        {VzControlKind::CheckBox, kClockwise, 7, 62, 128, 10, u"Clockwise", WS_TABSTOP},
        {VzControlKind::CheckBox, kOuterCircle, 7, 77, 128, 10, u"Outer circle", WS_TABSTOP},
        {VzControlKind::OwnerDraw, kPreview, 143, 7, 82, 82, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 119, 101, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 175, 101, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterSpiral(&kSpiralTemplate);

constexpr VzKeyedText kSpiralTexts[] = {
    {0, u"DG_SPIRALPRM"},
    {kRadiusLabel, u"DG_SPIR_R"},
    {kRadiusOnScreen, u"DG_SPIR_RSCR"},
    {kTurnsLabel, u"DG_SPIR_TURNS"},
    {kClockwise, u"DG_SPIR_DIRCW"},
    {kOuterCircle, u"DG_SPIR_CLOSED"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

struct SpiralDialogState {
    bool running = false;
    VzPoint topLeft;
    SpiralParams prm;  // the working copy
    // The picture's spiral: one of a drawing of the dialog's own, so that it is drawn by the spiral's own
    // geometry without touching the user's drawing.
    std::unique_ptr<VzDrawing> scratch;
    VzDbSpiral* shown = nullptr;
};
SpiralDialogState g_spiral;

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The number of turns the picture shows: the field's while it holds a usable one, else the working copy's.
double ShownTurns(HWND dialog) {
    const double typed = ReadNumberField(dialog, kTurnsEdit, kNumberFieldSize);
    return typed >= 0.0 && typed <= VzDbSpiral::kMaxTurns ? typed : g_spiral.prm.turns;
}

// The picture: the spiral of the values on white, fitted to the control (a ratio of 1 and no rotation; the
// radius sets the size only, so the picture does not depend on it).
void DrawSpiralPreview(HWND dialog, const VzDrawItem& item) {
    VzDC& dc = *item.dc;
    dc.FillSolidRect(item.rect, RGB(255, 255, 255));
    dc.FrameRect(item.rect, VzBrush{BS_SOLID, 0, RGB(128, 128, 128)});
    SpiralDialogState& s = g_spiral;
    if (!s.scratch) {
        s.scratch = std::make_unique<VzDrawing>();
        s.scratch->ResetToDefaults();
        VzDbBlock* block = s.scratch->ModelSpace();
        block->NoNotify = true;
        s.shown = block->NewSpiral();
    }
    if (!s.shown)
        return;
    s.shown->SetTurns(ShownTurns(dialog));
    s.shown->SetClockwise(s.prm.clockwise);
    s.shown->SetClosed(s.prm.outerCircle);
    const uint64_t count = s.shown->PathPointCount(kPreviewStepsPerTurn);
    if (count < 2 || count > VzDbSpiral::kMaxPathPoints)
        return;
    std::vector<CGePoint> path(count);
    path.resize(s.shown->ComputePath(path.data(), path.size(), kPreviewStepsPerTurn));
    // The spiral of radius 1 about (0, 0) onto the control, y upwards, a margin of 6 pixels.
    const double cx = (item.rect.left + item.rect.right) / 2.0;
    const double cy = (item.rect.top + item.rect.bottom) / 2.0;
    const double scale = std::max(1.0, std::min(item.rect.Width(), item.rect.Height()) / 2.0 - 6.0);
    std::vector<VzPoint> pixels;
    pixels.reserve(path.size());
    for (const CGePoint& p : path)
        pixels.push_back(VzPoint{static_cast<int>(std::lround(cx + p.x * scale)),
                                 static_cast<int>(std::lround(cy - p.y * scale))});
    const VzPen old = dc.SelectPen(VzPen{PS_SOLID, 1, RGB(0, 0, 160)});
    dc.Polyline(pixels.data(), static_cast<int>(pixels.size()));
    // The centre, where the spiral starts.
    dc.SelectPen(VzPen{PS_SOLID, 1, RGB(192, 0, 0)});
    const VzPoint c{static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy))};
    dc.MoveTo(c.x - 3, c.y);
    dc.LineTo(c.x + 4, c.y);
    dc.MoveTo(c.x, c.y - 3);
    dc.LineTo(c.x, c.y + 4);
    dc.SelectPen(old);
}

void RedrawPreview(HWND dialog) { InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, true); }

// The top-left corner at the point, moved in so that the dialog lies on the screen where it can.
void PlaceAtPoint(HWND dialog, VzPoint at) {
    VzRect r;
    GetWindowRect(dialog, &r);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (screenWidth > 0 && screenHeight > 0) {
        at.x = std::max(0, std::min(at.x, screenWidth - r.Width()));
        at.y = std::max(0, std::min(at.y, screenHeight - r.Height()));
    }
    VzDialogPlacement placement;
    placement.topLeft = at;
    ApplyDialogPlacement(dialog, placement);
}

void FillSpiral(HWND dialog) {
    const SpiralParams& prm = g_spiral.prm;
    WriteNumberField(dialog, kRadiusEdit, prm.radius);
    WriteNumberField(dialog, kTurnsEdit, prm.turns);
    CheckDlgButton(dialog, kRadiusOnScreen, prm.radiusOnScreen ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kClockwise, prm.clockwise ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kOuterCircle, prm.outerCircle ? BST_CHECKED : BST_UNCHECKED);
}

// OK: the usable typed values into the working copy.
void StoreSpiral(HWND dialog) {
    SpiralParams& prm = g_spiral.prm;
    const double radius = ReadNumberField(dialog, kRadiusEdit, kNumberFieldSize);
    if (radius > 0.0 && std::isfinite(radius))
        prm.radius = radius;
    const double turns = ReadNumberField(dialog, kTurnsEdit, kNumberFieldSize);
    if (turns >= 0.0 && turns <= VzDbSpiral::kMaxTurns)
        prm.turns = turns;
}

intptr_t SpiralProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    SpiralDialogState& s = g_spiral;
    // Placed at the caller's point rather than by the frame; no Help.
    const VzDialogFrame frame{nullptr, kSpiralTexts, nullptr, 0, IDCANCEL, IDCANCEL};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        PlaceAtPoint(dialog, s.topLeft);
        SetDialogIcons(dialog);
        ApplyDialogTexts(dialog, kSpiralTexts);
        FillSpiral(dialog);
        return 1;
    case WM_DRAWITEM:
        if (const VzDrawItem* item = DrawItemOf(lParam, kPreview)) {
            DrawSpiralPreview(dialog, *item);
            return 1;
        }
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
            StoreSpiral(dialog);
            EndDialog(dialog, IDOK);
            return 1;
        case kRadiusOnScreen:
            s.prm.radiusOnScreen = Checked(dialog, id);
            return 1;
        case kClockwise:
            s.prm.clockwise = Checked(dialog, id);
            RedrawPreview(dialog);
            return 1;
        case kOuterCircle:
            s.prm.outerCircle = Checked(dialog, id);
            RedrawPreview(dialog);
            return 1;
        case kTurnsEdit:
            if (HIWORD(wParam) == EN_CHANGE)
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

}  // namespace spiral_dlg
}  // namespace

int RunSpiralDialog(HWND parent, VzPoint screenPoint, SpiralParams& params) {
    using spiral_dlg::g_spiral;
    if (g_spiral.running)
        return -1;
    intptr_t result = -1;
    {
        g_spiral = spiral_dlg::SpiralDialogState{};
        g_spiral.running = true;
        g_spiral.topLeft = screenPoint;
        g_spiral.prm = params;
        const VzDialogStateReset<spiral_dlg::SpiralDialogState> reset(g_spiral);
        result = DialogBoxParam(kSpiralDialogId, parent, spiral_dlg::SpiralProc, 0);
        if (result == IDOK)
            params = g_spiral.prm;
    }
    return result == IDOK ? IDOK : result < 0 ? -1 : IDCANCEL;
}
