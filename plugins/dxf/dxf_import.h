#pragma once

// The import of a DXF file into an engine drawing: the reader loads and parses the file, then the drawing is emptied
// and the reader's records become engine objects, tables first (linetypes, layers, text styles, blocks), then the
// entities of every block. Every record's DXF handle becomes its engine id, so that an imported entity keeps its handle
// when the drawing is written out again.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dxf_entities.h"
#include "dxf_options.h"
#include "engine_calls.h"

class CDxfReader;
class DxfImportReport;

// What an import takes besides the file: the host's progress procedure (null: nothing is sent), the IMP_PLINECIRCLE
// option, and the report that counts what the drawing keeps only in part (null: nothing is counted).
struct DxfImportSettings {
    DxfProgressProc progress = nullptr;
    bool plineCircle = true;
    DxfImportReport* report = nullptr;
};

// Reads the file into the drawing: 1 when it was read, else 0 with the drawing exactly as it was.
int ImportDxfFile(const VzEngineCalls& engine, void* drawing, const std::u16string& fileName,
                  const DxfImportSettings& settings);

// Converts the records of a reader that has loaded a file into the drawing, which the caller has emptied: header
// settings, linetypes, layers, text styles, blocks and entities, in that order. The entity records are freed as
// they are converted (the reader's table records stay).
void ConvertReader(const VzEngineCalls& engine, void* drawing, CDxfReader& reader,
                   const DxfImportSettings& settings);

// Sends the reader's load progress on to the host: phase 0 (groups stored) as event 2, phase 1 (group reached) as event
// 4, nothing for other phases. Values beyond the range of int are sent as its largest.
void RelayReaderProgress(DxfProgressProc progress, void* drawing, int phase, uint64_t value);

// ---- geometry of the conversions (no engine involved) ----

// The object coordinate axes of the extrusion direction n (the DXF arbitrary axis rule); n is taken as it stands.
void ArbitraryAxes(const DxfPoint& n, DxfPoint& ax, DxfPoint& ay);
// The drawing point of (x, y, z) given in the object coordinates of n.
DxfPoint ObjectToDrawing(const DxfPoint& n, const DxfPoint& p);
// Whether an entity is seen from below (extrusion (0, 0, -1)): its object coordinates are the drawing's
// mirrored in x.
bool MirroredExtrusion(const CDxfEntity& r);

// The engine text alignment of a DXF horizontal and vertical justification; -1 when none is set.
int DxfTextAlignment(int hAlign, int vAlign);

// The engine's MTEXT alignment of a DXF attachment point.
int DxfMTextAlignment(int attach);

// The polar angle (0 to 2 pi) of the ellipse point of parameter t, for the ratio a / b of its radii.
double EllipseAngle(double t, double aOverB);

// Whether a LWPOLYLINE forms one full circle (in its object coordinates): then its centre and radius.
bool IsCircularPolyline(const CDxfEntLWPolyline& record, double& cx, double& cy, double& radius);

// The forms a SPLINE of degree 3 takes: a cubic B-spline, or a chain of Bezier segments, curved or straight.
enum class DxfSplineForm { kBSpline, kBezier, kStraight };

// Decides the form of a spline; for a chain of Bezier segments `points` (when given) receives the points the conversion
// uses: for a straight chain the first control point and every segment's last one, otherwise all control points but the
// first of every segment after the first.
DxfSplineForm BezierSplinePoints(const CDxfEntSpline& record, std::vector<DxfPoint>* points);

// The form of a chain of cubic Bezier segments given as four points each, the last of a segment the first of the
// next, and its points as BezierSplinePoints gives them; a cubic B-spline (no chain) when there is no segment.
DxfSplineForm BezierChainPoints(const std::vector<DxfPoint>& segments, std::vector<DxfPoint>* points);

// Whether a spline's knots are those of a chain of cubic Bezier segments, one for every four control points:
// clamped ends and every inner knot four times over, the four equal within the file's knot tolerance and each
// four apart from the next by more than it. Only then are the control points the chain's own.
bool HasBezierChainKnots(const CDxfEntSpline& record);

// The chain of cubic Bezier segments, four points each, that is the curve of a spline of degree 3 that is not
// rational: the curve of its knots or, when they do not fit its control points, of the clamped evenly spaced
// ones. Segments that do not meet are joined by a straight one. Empty for another degree or fewer than four
// control points.
std::vector<DxfPoint> SplineBezierSegments(const CDxfEntSpline& record);

// Whether a spline's weights make it rational: its rational flag is set and some weight differs from 1.
bool HasWeights(const CDxfEntSpline& record);

// The curve a SPLINE defines, as points along it (each with its z; each span followed within a share of its own
// size, however many spans there are), and whether it closes on itself. Knots that
// do not fit the control points give way to evenly spaced ones, clamped at the ends; a degree the control
// points cannot carry is brought down to one they can; a spline of one control point is that point.
struct DxfSplineCurve {
    std::vector<DxfPoint> points;  // a closed curve without its first point again at its end
    bool closed = false;
};
DxfSplineCurve SplineCurve(const CDxfEntSpline& record);

// Appends the points that stand for the arc of a bulged segment from (x1, y1) to (x2, y2) between its ends
// (neither end itself), at most 5 degrees apart; nothing for a bulge of 0 or a segment of no length. A bulge
// of floating-point noise gives points on the chord, as near it as the arc is.
void AppendBulgePoints(double x1, double y1, double x2, double y2, double bulge,
                       std::vector<std::array<double, 2>>& out);

// Where an attribute of a block reference lies in the block's own coordinates, before the reference's scale and
// rotation, and the text values that follow from the reference's scales. A scale of 0 counts as 1.
struct DxfAttribPlacement {
    double x = 0.0, y = 0.0,
           z = 0.0;  // the reference point: insertion or alignment point
    double adX = 0.0,
           adY = 0.0;  // the second point of an aligned or fitted attribute
    int align = -1;    // engine alignment, -1 none
    double widthFactor = 1.0;
    double height = 0.0;
    double rotation = 0.0;
};
DxfAttribPlacement PlaceAttrib(const CDxfEntAttrib& attrib, const CDxfEntInsert& insert);
