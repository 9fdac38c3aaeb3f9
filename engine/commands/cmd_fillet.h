#pragma once

// FILLET: two entities are picked (or both at once by a click where exactly two cross), the radius is
// asked in the Input box, and the fillet arc joins them; the command goes on with the next pair until Esc.
// The radius is kept for the next fillet and the next run in the same view.

#include <cstdint>
#include <string>

#include "commands/cmd_edit_pick.h"

class CCmd_FILLET : public CEditPickCmd {
public:
    using CEditPickCmd::CEditPickCmd;

    bool Start(int32_t param) override;
    void Finish() override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;

    // Whether the entity can take part: a line, a circle, an open polyline or an arc that is not a sector.
    static bool IsValidCandidate(const VzDbEntity* entity);
    // The radius as the Input box and the failure message show it: five decimals, trailing zeros trimmed
    // to one.
    static std::u16string RadiusText(double radius);

    VzDbEntity* First = nullptr;
    VzDbEntity* Second = nullptr;
    CGePoint FirstPoint{};
    CGePoint SecondPoint{};
    double Radius = 0.0;

private:
    // A click where exactly two entities cross: both become the pair with the click as both pick points.
    // False when the click did not hit exactly two.
    bool PickIntersection(const VzDPoint& point);
    // Asks the radius, then makes the fillet of First and Second.
    void AskRadiusAndFillet();
    // The fillet inside one undo group; a fillet that fails leaves the drawing as it was. True when made.
    bool MakeFillet();
    // Back to step 1 with nothing selected.
    void ResetPair();
};
