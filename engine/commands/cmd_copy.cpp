// COPY: copies of the selection displaced, rotated, scaled or mirrored, one set per click of a mode's last
// step; the array modes are in cmd_copy_array.cpp.

#include "commands/cmd_copy.h"

#include <cmath>
#include <string>
#include <vector>

#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"

namespace copy_cmd {

// Indexed by Mode, so the order must follow the mode numbers; the right-button menu shows entry m
// under the id m + 1.
constexpr const char16_t* kModeKeys[] = {u"COPY_MOVE",   u"COPY_ROTATE",  u"COPY_SCALE",
                                         u"COPY_MIRROR", u"COPY_ARRRECT", u"COPY_ARRCIRC"};
// The first step of modes 0 to 3.
constexpr int32_t kFirstSteps[] = {1, 11, 21, 31};
// Where a typed mirror angle puts the second point of the mirror line.
constexpr double kMirrorAngleDistance = 100.0;

}  // namespace copy_cmd

// A param of 1 to 6 selects modes 0 to 5: 4 gives mode 3, the mirror, which begins at step 31. Any
// other value keeps the current Mode, which the right-button menu relies on when it calls this
// again with 0. Without a selection nothing starts and the result is false.
bool CCmd_COPY::Start(int32_t param) {
    if (param >= 1 && param <= 6)
        Mode = param - 1;
    if (Mode < kMove || Mode > kArrayCirc)
        Mode = kMove;
    if (!SelEditHasSelection(*this))
        return false;
    View().SetSwallowClick(false);
    Step = 1;
    const std::u16string prompt = ModePromptText(u"CMD_COPY", copy_cmd::kModeKeys[Mode]);
    SetPromptText(prompt.c_str());
    CGeLine box;
    Block()->GetSelBounds(box);
    // The corners run round the box, so elements 0 and 2 are opposite and their midpoint, element
    // 4, is its centre.
    SelFrame[0] = CGePoint{box.x1, box.y1};
    SelFrame[1] = CGePoint{box.x1, box.y2};
    SelFrame[2] = CGePoint{box.x2, box.y2};
    SelFrame[3] = CGePoint{box.x2, box.y1};
    SelFrame[4] = Midpoint(SelFrame[0], SelFrame[2]);
    // A re-entry keeps the base point the array already has; other starts reset it to the centre
    // of the selection.
    if (param != kArrayReentry)
        Array.BasePoint = SelFrame[4];
    if (Mode == kArrayRect || Mode == kArrayCirc)
        return RunArrayMode();
    Step = copy_cmd::kFirstSteps[Mode];
    return true;
}

// Ending in an array mode falls back to moving, so a later start that names no mode does not go
// straight into the array again.
void CCmd_COPY::Finish() {
    if (Mode == kArrayRect || Mode == kArrayCirc)
        Mode = kMove;
}

// Leaves Step and Points alone. That is why the last step of a mode repeats, each click placing
// another set from the same base point.
void CCmd_COPY::PlaceCopies(const VzPreviewXform& transform) { ApplySelEdit(*this, transform, true); }

// The tens of Step tell the mode and the units its stage: 1 to 2 moves, 11 to 13 rotates, 21 to 23
// scales, 31 to 32 mirrors, and 111 upwards belongs to the arrays. The first stage takes the base
// point, and stages that place copies do not advance.
void CCmd_COPY::OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) {
    const CGePoint p = ToGe(point);
    switch (Step) {
    case 1:
    case 11:
    case 21:
    case 31:
        SelEditTakeBase(*this, Points, point);
        ++Step;
        break;
    case 2: PlaceCopies(MoveXform(Points, p)); break;
    case 12:
        Points.second = p;
        Step = 13;
        break;
    case 13: PlaceCopies(RotateXform(Points, SelEditSweep(Points, p))); break;
    // A refused reference leaves the step at 22, so the user can pick again.
    case 22:
        if (SelEditTakeScaleReference(Points, p))
            Step = 23;
        break;
    case 23:
        // A factor of zero or less places nothing and the step waits for another point.
        if (const double f = SelEditScaleFactor(Points, p); f > 0.0)
            PlaceCopies(ScaleXform(Points, f));
        break;
    case 32:
        if (SelEditIsMirrorLine(Points, p))
            PlaceCopies(MirrorXform(Points, p));
        break;
    default:
        if (Step >= 111)
            ArrayPicked(p);
        break;
    }
}

void CCmd_COPY::OnText(std::u16string_view text) {
    VzDPoint p{};
    switch (Step) {
    case 1:
        if (!ParsePointInput(View(), text, p, false, false))
            return;
        if (SelEditTypedDisplacement(*this, text, Points)) {
            // The copies are placed at once and the step stays.
            PlaceCopies(MoveXform(Points, ToGe(p)));
            return;
        }
        ClickAt(p);
        return;
    // A typed angle needs no reference direction: it skips step 13, places the copies at once and
    // stays at 12, ready for another angle.
    case 12:
        PlaceCopies(RotateXform(Points, ParseAngleInput(View(), text)));
        return;
    // Likewise a typed factor replaces both the reference and the second pick; one that is not
    // positive is ignored.
    case 22:
        if (const double f = SelEditTypedFactor(text); f > 0.0)
            PlaceCopies(ScaleXform(Points, f));
        return;
    case 32:
        // A point, or else an angle: the mirror line's direction.
        if (!ParsePointInput(View(), text, p, true, false)) {
            CGePoint q;
            // Only the direction counts for a mirror line, so any distance clear of zero would
            // serve for the second point.
            PolarPoint(Points.base, q, ParseAngleInput(View(), text), copy_cmd::kMirrorAngleDistance);
            p = ToView(q);
        }
        ClickAt(p);
        return;
    default:
        ClickTypedPoint(*this, text, false);
        return;
    }
}

// Menu ids are the mode plus one because 0 means the popup was dismissed.
void CCmd_COPY::OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) {
    std::vector<VzMenuItem> items;
    for (int32_t m = kMove; m <= kArrayCirc; ++m) {
        if (m == kArrayRect)
            items.push_back(DrawMenuSeparator());
        items.push_back(DrawMenuItem(m + 1, copy_cmd::kModeKeys[m], m == Mode));
    }
    items.push_back(DrawMenuSeparator());
    items.push_back(DrawMenuItem(kMenuExit, u"CMD_MENU_EXIT"));
    const int32_t chosen = View().TrackCommandPopup(items, true);
    if (chosen == 0)
        return;  // dismissed: the press that closed the popup is not taken as a click
    if (chosen == kMenuExit) {
        Done();
        return;
    }
    // Another mode starts the command again in it; the current one changes nothing.
    if (chosen >= 1 && chosen <= 6 && chosen - 1 != Mode) {
        // Mode is set first because a param of 0 leaves it untouched. Start then measures the
        // selection again and returns to the new mode's first step; a false result ends the
        // command.
        Mode = chosen - 1;
        if (!Start(0))
            Done();
    }
}

// The cases follow the steps of OnLButtonDown and must be kept in line with them. Rotating and
// scaling share one preview while their reference is picked. Nothing here changes Step or Points.
void CCmd_COPY::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF color) {
    const SelEditPoints& pts = Points;
    switch (Step) {
    case 1: PreviewPickPoint(*this, point, nullptr); break;
    case 2: PreviewMove(*this, dc, pts, point); break;
    case 11: PreviewPickPoint(*this, point, u"C: "); break;
    case 21: PreviewPickPoint(*this, point, u"B: "); break;
    case 31: PreviewPickPoint(*this, point, u"1: "); break;
    case 12:
    case 22: PreviewReference(*this, dc, pts, point); break;
    case 13: PreviewRotateSweep(*this, dc, pts, point); break;
    case 23: PreviewScale(*this, dc, pts, point); break;
    case 32: PreviewMirror(*this, dc, pts, point); break;
    default:
        if (Step >= 111)
            PreviewArray(dc, point, color);
        break;
    }
}

CBaseCmd* NewCCmd_COPY(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_COPY(v, id, w, k);
}
