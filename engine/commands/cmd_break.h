#pragma once

// BREAK: the entities are picked (an existing selection counts), then the break points; the right button
// breaks every selected entity at the points that lie on it, as one undo step, and ends.

#include <cstddef>
#include <cstdint>

#include "commands/cmd_edit_pick.h"

class CCmd_BREAK : public CEditPickCmd {
public:
    static constexpr int32_t kMaxBreakPoints = 100;
    // The marks of the break points: point style 35 (a circle with a diagonal cross), 10 pixels across.
    static constexpr int32_t kPointStyle = 35;
    static constexpr double kPointPixels = 10.0;

    using CEditPickCmd::CEditPickCmd;

    bool Start(int32_t param) override;
    void Finish() override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;

    CGePoint BreakPoints[kMaxBreakPoints] = {};
    int32_t BreakCount = 0;

private:
    // Breaks every selected entity at the stored points inside one undo group (none when nothing broke);
    // true when one was broken.
    bool BreakSelection();
};
