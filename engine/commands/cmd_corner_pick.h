#pragma once

// A command whose dialog can hand over to the view for a rectangle picked with two clicks: from step 1
// the cursor asks for the first corner, then for the opposite one while the rubber rectangle follows it.
// The second click gives the rectangle, corners in any order, to CornersPicked, and the command starts
// again (the dialog comes back); a start that ends nothing more ends the command.

#include "commands/cmd_base.h"

class CCornerPickCmd : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;

    VzDPoint FirstCorner{};  // the corner of the first click

protected:
    // The picked rectangle, x0 <= x1 and y0 <= y1.
    virtual void CornersPicked(const VzDRect& picked) = 0;
};
