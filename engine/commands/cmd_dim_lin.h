#pragma once

// The linear and aligned dimension commands: first point, second point, then the dimension line (linear)
// or the text position (aligned); the dimension follows the cursor in the last step and is added at the
// last click. One dimension per run.

#include <cstdint>
#include <string_view>
#include <vector>

#include "commands/cmd_dim_temp.h"
#include "platform/menu.h"

class CCmd_DIMLIN : public CTempEntityCmd {
public:
    // `aligned`: the aligned form (no measuring direction, the dimension lies along its two points).
    CCmd_DIMLIN(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key, bool aligned);

    bool Start(int32_t param) override;
    void Finish() override;
    void OnText(std::u16string_view text) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;

    // The measuring direction of the linear form (0 or pi/2), kept from run to run.
    double MeasureAngle = 0.0;
    VzDPoint Point1{};
    VzDPoint Point2{};

private:
    // The direction the cursor asks for in the last step; `current` when it does not decide.
    double DirectionFor(const VzDPoint& cursor, double current) const;
    // Places the dimension line (the text position of the aligned form) through the point.
    void PlaceLine(const VzDPoint& point);

    bool aligned_;
};

class CCmd_DIMORD : public CTempEntityCmd {
public:
    using CTempEntityCmd::CTempEntityCmd;

    bool Start(int32_t param) override;
    void Finish() override;
    void OnText(std::u16string_view text) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;

    // True while the dimension measures the x of its defining point; kept from run to run.
    bool XDatum = true;
    VzDPoint DefPoint{};
};

// Items of the option popup of the dimension and leader commands.
inline constexpr int32_t kCmdPopupExit = 1;
inline constexpr int32_t kCmdPopupResume = 2;
// The option popup of the dimension and leader commands: Resume (2) and Exit (1), with `extra` items after
// a separator; the chosen id, 0 when dismissed.
int32_t RunResumeExitPopup(VzCmdView& view, const std::vector<VzMenuItem>& extra = {});
