#pragma once

// FILLET: two entities are picked (or both at once by a click where exactly two cross), the radius is
// asked in the Input box, and the fillet arc joins them; the command goes on with the next pair until Esc.
// A radius typed at the command's prompt is taken instead: the fillets that follow in the run are made with
// it without the box. The radius is kept for the next fillet and the next run in the same view.

#include <cstdint>
#include <string>

#include "commands/cmd_edit_pick.h"

class CCmd_FILLET : public CEditPickCmd {
public:
    using CEditPickCmd::CEditPickCmd;

    bool Start(int32_t param) override;
    void Finish() override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    // A typed number not below 0 becomes the radius of the run; other text is ignored.
    void OnText(std::u16string_view text) override;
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
    // The radius was typed during this run: the box does not ask for it.
    bool RadiusTyped = false;

private:
    // A click where exactly two entities cross: both become the pair with the click as both pick points.
    // False when the click did not hit exactly two.
    bool PickIntersection(const VzDPoint& point);
    // Asks the radius (unless it was typed), then makes the fillet of First and Second.
    void AskRadiusAndFillet();
    // The Input box: true when it gave a radius (kept in Radius).
    bool AskRadius();
    // The fillet inside one undo group; a fillet that fails leaves the drawing as it was. True when made.
    bool MakeFillet();
    // Back to step 1 with nothing selected.
    void ResetPair();
};
