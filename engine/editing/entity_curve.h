#pragma once

#include <memory>
#include <vector>

#include "foundation/geometry/arc.h"
#include "foundation/geometry/circle.h"
#include "foundation/geometry/ellipse.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/intersect.h"
#include "foundation/geometry/polyline.h"

class VzDbEntity;

// An entity as the intersection operations see it: one curve primitive of the geometry library, or one or
// more point lists of straight segments.
//
// - a line: its segment;
// - a construction line or ray: itself (it stands for a 1e9-long segment, a ray from its base point);
// - a circle, an arc, an ellipse or elliptic arc: the primitive (an ellipse meets others on its 256-segment
//   approximation);
// - a polyline: one list, its points after fitting (bulge arcs and fitted curves as straight segments), a
//   closed one with its first point repeated at the end;
// - a rectangle: one list, its outline with rounded corners at 128 segments per turn, the first point
//   repeated at the end;
// - a Bezier curve, multiline or spiral: the runs it draws, one list each (a closed run with its first point
//   repeated); a road plan: its drawn alignment (its curve markers are annotation and take no part).
//
// Every list is open, so the closing side of a closed figure is an ordinary last segment.
struct EntityCurve {
    enum Kind { kNone, kSegment, kLists, kCircle, kArc, kXline, kEllipse };

    Kind kind = kNone;
    // The entity's extension bit acts on it: a line becomes its whole line, an arc its circle, a polyline or
    // rectangle has its first and last segments unbounded, an elliptic arc (against a line or construction
    // line) its first and last approximating segments. Circles, full ellipses, construction lines and the
    // drawn kinds are never extended.
    bool extendable = false;
    // A rectangle: its outline list meets a polyline's list with the polyline's segments walked first.
    bool isRect = false;
    CGeLine segment;
    CGeXline xline;
    CGeCircle circle;
    CGeArc arc;
    CGeEllipse ellipse;
    std::vector<std::unique_ptr<CGePolyline>> lists;
};

// The view of the entity; false (view empty) for kinds that take no part in intersections. A kind that
// takes part but has no points to show (a polyline without vertices) gets lists that meet nothing.
bool MakeEntityCurve(const VzDbEntity& entity, EntityCurve& out);
