#pragma once

// COPY: places copies of the selection in one of six modes: displaced, rotated, scaled, mirrored (each
// further click of the last step places one more set), as a rectangular array or as a circular array (the
// array dialogs edit the parameters; their pick buttons take a value from the view and open the dialog
// again). The selection itself stays as it is and stays selected.

#include <cstdint>
#include <string_view>

#include "commands/cmd_base.h"
#include "commands/cmd_sel_edit.h"
#include "database/sel_edit.h"
#include "dialogs/array_dialogs.h"

struct VzDialogView;

// ---- the array parameters: what the picks set and what the block's arrays are given ----
// The full-circle limit: a fill angle above it is a whole turn.
inline constexpr double kCopyFullCircle = 2.0 * 3.14159265358979323846 - 0.01;
// Completes the circular parameters of the chosen method: the angle between items (method 0), the fill
// angle (method 1) or the number of items (method 2).
void CompleteCircArray(VzArrayPrm& prm);
// The column and row distances of a click at `p`: its distances from the lines through the array's base
// point across and along the array angle (signed: ahead of the angle, left of it).
void PickRectSpacings(VzArrayPrm& prm, const CGePoint& p);
// The angle swept from the object point's direction round the centre to the point's direction, in the
// array's turning direction (a magnitude); 1.0 when there is none (the object point on the centre, or a
// sweep of 1e-4 radians or less).
double PickArraySweep(const VzArrayPrm& prm, const CGePoint& p);
// The block's array records of the parameters (a circular record as CompleteCircArray leaves it).
VzSelArrayRectParams RectArrayParams(const VzArrayPrm& prm);
VzSelArrayPolarParams PolarArrayParams(const VzArrayPrm& prm);

class CCmd_COPY : public CBaseCmd {
public:
    enum Mode : int32_t { kMove = 0, kRotate = 1, kScale = 2, kMirror = 3, kArrayRect = 4, kArrayCirc = 5 };
    // Start's parameter of the return from an array pick.
    static constexpr int32_t kArrayReentry = 1001;
    // The popup's items: the modes are 1 + Mode.
    static constexpr int32_t kMenuExit = 100;

    using CBaseCmd::CBaseCmd;

    bool Start(int32_t param) override;
    void Finish() override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnText(std::u16string_view text) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;

    int32_t Mode = kMove;
    SelEditPoints Points;  // the base point, the reference point and its distance of the mode's steps
    // The selection's box at Start: (xmin, ymin), (xmin, ymax), (xmax, ymax), (xmax, ymin), centre.
    CGePoint SelFrame[5];
    VzArrayPrm Array;

private:
    // Places one set of copies (the command stays in its step).
    void PlaceCopies(const VzPreviewXform& transform);
    // The array modes' Start: the dialog and what its end code asks for.
    bool RunArrayMode();
    // A pick step's value stored; the dialog opens again.
    void ArrayPicked(const CGePoint& p);
    void PreviewArray(VzDC& dc, const VzDPoint& cursor, COLORREF color);
};
