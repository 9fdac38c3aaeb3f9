#pragma once

// The radial, diametric and angular dimension commands. DIMRAD and DIMDIA pick a circle or an arc, then
// place the text; DIMANG measures the angle at a centre between two points, or between two lines given by
// two points each, then places the arc. The dimension is the command's hidden entity from the start and is
// added as one undo step at the last click; one dimension per run.

#include <cstdint>
#include <string_view>

#include "commands/cmd_dim_temp.h"

// DIMRAD and DIMDIA: one class, the entity kind chosen at construction.
class CCmd_DIMRAD : public CTempEntityCmd {
public:
    // `diametric`: the diameter of the picked circle is measured (DIMDIA), else its radius (DIMRAD).
    CCmd_DIMRAD(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key, bool diametric);

    bool Start(int32_t param) override;
    void Finish() override;
    void OnText(std::u16string_view text) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;

    // The click that picked the circle or the arc.
    VzDPoint Point1{};

private:
    bool diametric_;
};

// Items of the DIMANG popup that choose the form.
inline constexpr int32_t kDimAngPopupCenter = 5;
inline constexpr int32_t kDimAngPopupTwoLines = 6;

// DIMANG. Steps of the centre form: 1 centre, 4 first point, 5 second point, 6 arc position; of the
// two-lines form: 2 first line's first point, 4 its second point, 3 second line's first point, 5 its second
// point, 6 arc position.
class CCmd_DIMANG : public CTempEntityCmd {
public:
    using CTempEntityCmd::CTempEntityCmd;

    // Starts in the form kept from the last run; run again while no point is given, it switches the same
    // pending dimension to the present form and starts its steps afresh.
    bool Start(int32_t param) override;
    void Finish() override;
    void OnText(std::u16string_view text) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;

    // True: centre and two points; false: two lines. Kept from run to run.
    bool CenterForm = true;
    VzDPoint Center{};
    VzDPoint Line1Start{};
    VzDPoint Line2Start{};
    VzDPoint Point1{};
    VzDPoint Point2{};
};
