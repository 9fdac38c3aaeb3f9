#pragma once

// "Vertex Parameters": the position and the curve (radius and the two transition lengths) of one vertex of
// a road plan, opened from the view's context menu on the vertex.

struct VzDialogView;

// The values of a road-plan vertex the dialog edits.
struct VzRPlanVertexValues {
    double x = 0.0, y = 0.0;
    double radius = 0.0;   // of the circular curve; 0: none
    double length1 = 0.0;  // of the transition (clothoid) into the curve
    double length2 = 0.0;  // of the transition out of it
};

// Control ids of "Vertex Parameters".
namespace vertex_dialog_ids {
inline constexpr int kPositionGroup = 101;
inline constexpr int kXLabel = 102;
inline constexpr int kXEdit = 103;
inline constexpr int kYLabel = 104;
inline constexpr int kYEdit = 105;
inline constexpr int kCurveGroup = 106;
inline constexpr int kRadiusLabel = 107;
inline constexpr int kRadiusEdit = 108;
inline constexpr int kLength1Label = 109;
inline constexpr int kLength1Edit = 110;
inline constexpr int kLength2Label = 111;
inline constexpr int kLength2Edit = 112;
}  // namespace vertex_dialog_ids

inline constexpr int kVertexDialogId = 0x7c5;

// Shows "Vertex Parameters" centred on the screen with the values. True when confirmed with OK: the values
// then hold what was typed (a text that does not read as a number is 0). Cancel and the close box leave
// them as they were; false also when the dialog is open already. Applying them to the road plan is the
// caller's (VzDbRPlan::EditVertex).
bool RunVertexParamsDialog(const VzDialogView* view, VzRPlanVertexValues& values);
