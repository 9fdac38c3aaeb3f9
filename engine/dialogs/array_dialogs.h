#pragma once

// The array parameters of the COPY command and the two dialogs that edit them: "Array copy" (rectangular)
// and "Circ Array" (circular). The record lives in the COPY command object of a view for as long as the view
// exists and keeps its values from one run to the next; the dialogs edit it in place.

#include <cstdint>
#include <numbers>

#include "foundation/geometry/ge_point.h"

struct VzDialogView;

struct VzArrayPrm {
    // Rectangular array.
    int32_t Columns = 2;          // more than 0
    int32_t Rows = 2;             // more than 0
    double ColumnDistance = 1.0;  // along the array angle
    double RowDistance = 1.0;     // across the array angle
    double Angle = 0.0;           // radians
    // Circular array.
    CGePoint BasePoint;           // the object point carried about the centre (the selection's centre)
    CGePoint Centre;
    int32_t Method = 0;           // 0 items and angle to fill, 1 items and angle between, 2 fill and between
    int32_t Items = 4;            // the selection included; more than 1
    double FillAngle = 2.0 * std::numbers::pi;
    double BetweenAngle = std::numbers::pi / 2.0;
    bool Clockwise = false;
    // Both.
    bool RotateItems = true;
    // Rectangular: 0 rows alternating direction, 1 rows, 2 columns alternating direction, 3 columns.
    int32_t Order = 0;
};

// End codes of the two dialogs besides IDOK (1), IDCANCEL (2) and 0 (closed by the close box). Before any
// code but IDCANCEL and 0 the typed values have been stored into the record.
inline constexpr int kArrayPickSpacings = 101;    // "Array copy": take the spacings from the screen
inline constexpr int kArrayPickAngle = 102;       // "Array copy": take the array angle from the screen
inline constexpr int kArrayPickObjectPoint = 103; // "Circ Array": the object point
inline constexpr int kArrayPickCentre = 104;      // "Circ Array": the centre
inline constexpr int kArrayPickFillAngle = 105;   // "Circ Array": the angle to fill
inline constexpr int kArrayPickBetweenAngle = 106;// "Circ Array": the angle between items

// Control ids of "Array copy" (a script fills and presses them as a user would).
namespace array_copy_ids {
inline constexpr int kDimsGroup = 101;
inline constexpr int kColumnsLabel = 102;
inline constexpr int kColumnsEdit = 103;
inline constexpr int kRowsLabel = 104;
inline constexpr int kRowsEdit = 105;
inline constexpr int kDistGroup = 106;
inline constexpr int kColumnDistLabel = 107;
inline constexpr int kColumnDistEdit = 108;
inline constexpr int kRowDistLabel = 109;
inline constexpr int kRowDistEdit = 110;
inline constexpr int kPickDistances = 111;
inline constexpr int kAngleLabel = 112;
inline constexpr int kAngleEdit = 113;
inline constexpr int kPickAngle = 114;
inline constexpr int kRotateCheck = 115;
inline constexpr int kOrderGroup = 120;
inline constexpr int kOrderRadios[4] = {121, 123, 125, 127};
inline constexpr int kOrderPictures[4] = {122, 124, 126, 128};
}  // namespace array_copy_ids

// Control ids of "Circ Array".
namespace circ_array_ids {
inline constexpr int kObjectLabel = 101;
inline constexpr int kObjectX = 103;
inline constexpr int kObjectY = 105;
inline constexpr int kPickObject = 106;
inline constexpr int kCentreLabel = 107;
inline constexpr int kCentreX = 109;
inline constexpr int kCentreY = 111;
inline constexpr int kPickCentre = 112;
inline constexpr int kMethodGroup = 121;
inline constexpr int kMethodList = 122;
inline constexpr int kItemsLabel = 123;
inline constexpr int kItemsEdit = 124;
inline constexpr int kFillLabel = 125;
inline constexpr int kFillEdit = 126;
inline constexpr int kPickFill = 127;
inline constexpr int kBetweenLabel = 128;
inline constexpr int kBetweenEdit = 129;
inline constexpr int kPickBetween = 130;
inline constexpr int kClockwiseCheck = 131;
inline constexpr int kCircRotateCheck = 132;
}  // namespace circ_array_ids

// Template ids.
inline constexpr int kArrayCopyDialogId = 0x7be;
inline constexpr int kCircArrayDialogId = 0x7bf;

// The dialogs, modal over the view (may be null); the array angle in the view's drawing's angle settings,
// the angles to fill and between items in its angle units. The record changes only when the dialog ends
// with IDOK or a pick code. -1 when the dialog cannot run (it is open already, no application).
int RunArrayCopyDialog(const VzDialogView* view, VzArrayPrm& prm);
int RunCircArrayDialog(const VzDialogView* view, VzArrayPrm& prm);
