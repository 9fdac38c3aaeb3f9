#pragma once

// What the commands that edit the selection as a whole share (MOVE, COPY, ROTATE, SCALE, MIRROR, ERASE):
// the check for a selection, the transform applied in one undo step (on the selection or on copies of it),
// and the steps of picking a base point, a reference point and the deciding point with their previews and
// readouts. A transform is described by the view's preview record, so that what the rubber band shows and
// what the click does are one and the same.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/geometry/ge_point.h"
#include "view/view_window.h"

class CBaseCmd;
class VzDbBlock;
class VzDrawing;

// Half size in pixels of the plus marker drawn at a base point.
inline constexpr int kSelEditMarkerHalf = 2;

// The selection check of Start: with nothing selected in the displayed block, the "No selected entities"
// box (error icon, the command's name as caption), the focus back to the view, and false.
bool SelEditHasSelection(CBaseCmd& command);
// The Start of a command that picks points for an edit of the selection: the selection check above, then
// the first step and the prompt.
bool StartSelEdit(CBaseCmd& command, const char16_t* prompt);

// Runs an edit of the displayed block's selection inside one undo group of the drawing (joining a group
// someone else opened), then rebuilds the grips, brings the view up to date and redraws it. The edit's
// result; 0 without a displayed block.
int32_t EditSelection(CBaseCmd& command, const std::function<int32_t(VzDbBlock&)>& edit);

// Applies the transform to the selection, or with `copy` places transformed copies of it (the copies are
// not selected), inside one undo group; the grips are rebuilt and the view brought up to date and redrawn.
// Transforms that cannot be undone (a scale factor that is 0 or not finite) change nothing. The number of
// entities transformed or copied.
int32_t ApplySelEdit(CBaseCmd& command, const VzPreviewXform& transform, bool copy);

// Erases the selection in one undo group and brings the view up to date.
void EraseSelection(CBaseCmd& command);

// ---- transforms of the deciding point ----
// The points a transforming command keeps between its clicks.
struct SelEditPoints {
    CGePoint base;            // base point, centre of rotation, first point of the mirror line
    CGePoint second;          // reference point (rotation and scale)
    double refDistance = 0.0; // scale: distance from the base to the reference point
};

VzPreviewXform MoveXform(const SelEditPoints& pts, const CGePoint& p);
VzPreviewXform RotateXform(const SelEditPoints& pts, double angle);
VzPreviewXform ScaleXform(const SelEditPoints& pts, double factor);
VzPreviewXform MirrorXform(const SelEditPoints& pts, const CGePoint& p);
// The counter-clockwise turn from the reference direction to the point's, in [0, 2pi).
double SelEditSweep(const SelEditPoints& pts, const CGePoint& p);
// The factor of a scale click: distance of the point from the base over the reference distance; 0 when
// there is none (no reference distance, or the point on the base).
double SelEditScaleFactor(const SelEditPoints& pts, const CGePoint& p);
// A typed scale factor: a plain decimal number; 0 when the text is none or the number is not above 0.
double SelEditTypedFactor(std::u16string_view text);

// ---- the steps the transforming commands share (MOVE, COPY, ROTATE, SCALE, MIRROR) ----
// The base-point step: the point becomes the base (centre of a rotation, base of a scale, first point of a
// mirror line) and the reference point of typed relative points.
void SelEditTakeBase(CBaseCmd& command, SelEditPoints& pts, const VzDPoint& point);
// The reference step of a scale: the point and its distance from the base are kept. False, nothing kept,
// for a point on the base (possible when the base was typed): it would give no factor and is asked again.
bool SelEditTakeScaleReference(SelEditPoints& pts, const CGePoint& p);
// Whether the point makes a mirror line with the base: a second point on the first gives none.
bool SelEditIsMirrorLine(const SelEditPoints& pts, const CGePoint& p);
// A relative point typed at the first prompt of a move is the displacement itself, from the reference point
// when there is one, else from the origin: true when `text` is one, the base then set to that reference
// point (the move goes from it to `typed`, the point read from the text).
bool SelEditTypedDisplacement(CBaseCmd& command, std::u16string_view text, SelEditPoints& pts);
// The deciding click or typed value of a transforming command: the selection transformed and the command
// ended, or with `copies` transformed copies placed and the command left waiting for more.
void SelEditDecide(CBaseCmd& command, const VzPreviewXform& transform, bool copies);

// ---- previews and readouts (into the rubber band's device context; pen and brush in the command colour) ----
// (The coordinate readout of a first step is PreviewPickPoint of cmd_draw_common.h.)
// The reference step: marker at the base, line from it to the cursor, "1: x, y".
void PreviewReference(CBaseCmd& command, VzDC& dc, const SelEditPoints& pts, const VzDPoint& cursor);
// The deciding step of a move: line and marker, the selection displaced, "@ dx, dy [ L=...  A=... ]".
void PreviewMove(CBaseCmd& command, VzDC& dc, const SelEditPoints& pts, const VzDPoint& cursor);
// The deciding step of a rotation by two points: nothing while the turn is 0; else the lines from the centre
// to the reference point and to the cursor, the selection turned, "2: x, y [ A=turn ]".
void PreviewRotateSweep(CBaseCmd& command, VzDC& dc, const SelEditPoints& pts, const VzDPoint& cursor);
// The deciding step of a rotation by the cursor's direction: nothing while it is 0; else the line from the
// centre to the cursor, the selection turned, "A=turn".
void PreviewRotateDirection(CBaseCmd& command, VzDC& dc, const SelEditPoints& pts, const VzDPoint& cursor);
// The deciding step of a scale: the reference line and markers; while the cursor is off the base, the
// selection scaled, the line to the cursor and "2: x, y [ S=factor ]".
void PreviewScale(CBaseCmd& command, VzDC& dc, const SelEditPoints& pts, const VzDPoint& cursor);
// The deciding step of a mirror: the selection mirrored, the mirror line across the view, "2: x, y".
void PreviewMirror(CBaseCmd& command, VzDC& dc, const SelEditPoints& pts, const VzDPoint& cursor);

// An amount of angle (radians) in the drawing's angle unit and precision, without its base direction.
std::u16string ReadoutAngleAmount(const VzDrawing* drawing, double angle);
// A turn (radians, counter-clockwise) as a readout: brought into (-pi, pi] and shown signed in the
// drawing's angle unit and precision (a turn has no base direction).
std::u16string ReadoutTurn(const VzDrawing* drawing, double angle);
