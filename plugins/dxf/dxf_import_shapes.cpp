// The entity kinds that need more than a mapping of values: a LWPOLYLINE may be a circle, a POLYLINE a 3D polyline or a
// mesh, a SPLINE a chain of Bezier segments, and an INSERT carries attributes whose placement is expressed in the
// block's own coordinates.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "dxf_import_convert.h"

namespace dxf_import_shapes {

using namespace vzapi;

constexpr size_t kMaxTagLength = 255;
constexpr size_t kMaxValueLength = 4095;

// Seen from below (a negative z in the extrusion) the object coordinates are mirrored, and an arc that turns
// counter-clockwise there turns clockwise in the drawing: its bulge changes sign.
double BulgeSign(const DxfPoint& extrusion) { return extrusion[2] < 0.0 ? -1.0 : 1.0; }

// Whether the plane of the object coordinates is not the drawing's: seen from above, an arc drawn there is an
// elliptical one, which a bulge cannot hold.
bool TiltedPlane(const DxfPoint& extrusion) {
    constexpr double kTilt = 1e-9;
    return std::hypot(extrusion[0], extrusion[1]) > kTilt * std::fabs(extrusion[2]);
}

// The two control points of a cubic Bezier segment from p0 to p3 as the engine keeps them. The engine draws a
// segment with one control point on its vertex as a quadratic curve, the file's as a cubic one: that control
// point goes a millionth of the way toward the other one, which keeps the cubic and its shape. With both on
// their vertices the segment is straight either way.
std::array<DxfPoint, 2> EngineControls(const DxfPoint& p0, DxfPoint p1, DxfPoint p2, const DxfPoint& p3) {
    constexpr double kAlong = 1e-6;
    const bool onStart = p1[0] == p0[0] && p1[1] == p0[1];
    const bool onEnd = p2[0] == p3[0] && p2[1] == p3[1];
    if (onStart && !onEnd)
        for (size_t a = 0; a < 2; ++a)
            p1[a] = p0[a] + kAlong * (p2[a] - p0[a]);
    if (onEnd && !onStart)
        for (size_t a = 0; a < 2; ++a)
            p2[a] = p3[a] + kAlong * (p1[a] - p3[a]);
    return {p1, p2};
}

// Whether the polyline is drawn wider than a line: by its constant width or by a width of a vertex.
bool HasWidth(const CDxfEntLWPolyline& r) {
    return r.m_width != 0.0 || std::any_of(r.m_vertices.begin(), r.m_vertices.end(), [](const CVertex& v) {
               return v.m_startWidth != 0.0 || v.m_endWidth != 0.0;
           });
}

}  // namespace dxf_import_shapes

using namespace vzapi;
using namespace dxf_import_shapes;

void DxfImporter::AddVertex(Handle pline, const DxfPoint& p, const CVertex& v, double bulgeSign, double constantWidth) {
    // A polyline of one constant width gives it to every vertex that has no width of its own.
    const bool ownWidth = v.m_startWidth != 0.0 || v.m_endWidth != 0.0;
    // The bulge and the widths come with the vertex; a new vertex lies at z 0 until told otherwise.
    Handle vertex = vz_.plineAddVer2(pline, nullptr, p[0], p[1], bulgeSign * v.m_bulge,
                                     ownWidth ? v.m_startWidth : constantWidth, ownWidth ? v.m_endWidth : constantWidth);
    if (vertex && p[2] != 0.0)
        vz_.propPutFloat(vertex, VZ_PROP_VER_Z, p[2]);
}

void DxfImporter::AddPlaneVertices(Handle pline, const CDxfEntity& r, const std::vector<CVertex>& vertices,
                                   const PlaneVertices& plane) {
    const DxfPoint& n = r.m_extrusion;
    const bool tilted = TiltedPlane(n);
    const double sign = BulgeSign(n);
    auto kept = [&](const CVertex& v) { return !(plane.skipFitPoints && v.m_flagBits[2]); };
    std::vector<std::array<double, 2>> arc;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const CVertex& v = vertices[i];
        if (!kept(v))
            continue;
        const DxfPoint p = ObjectToDrawing(n, {v.m_pos[0], v.m_pos[1], plane.elevation});
        if (!tilted || v.m_bulge == 0.0) {
            AddVertex(pline, p, v, sign, plane.constantWidth);
            continue;
        }
        // In a tilted plane the arc goes in as points along it: the next vertex kept, or the first one
        // for the closing segment.
        size_t next = i + 1;
        while (next < vertices.size() && !kept(vertices[next]))
            ++next;
        if (next == vertices.size()) {
            next = 0;
            while (next < i && !kept(vertices[next]))
                ++next;
            if (!plane.closed || next == i) {
                AddVertex(pline, p, v, 0.0, plane.constantWidth);
                continue;
            }
        }
        const DxfPoint& q = vertices[next].m_pos;
        arc.clear();
        AppendBulgePoints(v.m_pos[0], v.m_pos[1], q[0], q[1], v.m_bulge, arc);
        // The segment's widths change along it as they did along the arc.
        const double steps = static_cast<double>(arc.size() + 1);
        const double from = v.m_startWidth, change = v.m_endWidth - v.m_startWidth;
        CVertex piece = v;
        for (size_t k = 0; k <= arc.size(); ++k) {
            piece.m_startWidth = from + change * static_cast<double>(k) / steps;
            piece.m_endWidth = from + change * static_cast<double>(k + 1) / steps;
            const DxfPoint at = k == 0 ? p : ObjectToDrawing(n, {arc[k - 1][0], arc[k - 1][1], plane.elevation});
            AddVertex(pline, at, piece, 0.0, plane.constantWidth);
        }
    }
}

void DxfImporter::ConvertLWPolyline(const CDxfEntLWPolyline& r, Handle block) {
    double cx = 0.0, cy = 0.0, radius = 0.0;
    // A circle in a tilted plane is an ellipse seen from above; a wide one is a filled band (a dot, a ring)
    // that a circle would leave hollow.
    if (settings_.plineCircle && !TiltedPlane(r.m_extrusion) && !HasWidth(r) && IsCircularPolyline(r, cx, cy, radius)) {
        const DxfPoint centre = ObjectToDrawing(r.m_extrusion, {cx, cy, r.m_elevation});
        Handle e = vz_.blockAddCircle(block, centre[0], centre[1], radius, 0);
        if (e)
            ApplyEntityProperties(e, r);
        return;
    }
    Handle e = vz_.blockAddPolyline(block, 0, 0, 0);
    if (!e)
        return;
    ApplyEntityProperties(e, r);
    vz_.propPutBool(e, VZ_PROP_PLINE_CLOSED, r.m_closed);
    SetZ(e, r.m_elevation);
    AddPlaneVertices(e, r, r.m_vertices, {r.m_elevation, r.m_width, r.m_closed, false});
    vz_.plineEnd(e);
}

void DxfImporter::ConvertPolyline(const CDxfEntPolyline& r, Handle block) {
    const int fit = r.m_smoothType == 5 || r.m_smoothType == 6 ? r.m_smoothType : 0;
    const bool closed = r.m_flagBits[0];
    const bool is3d = r.m_flagBits[3];
    if (!is3d && (r.m_flagBits[4] || r.m_flagBits[6]))
        return;  // polygon and polyface meshes
    Handle e = vz_.blockAddPolyline(block, fit, closed ? 1 : 0, 0);
    if (!e)
        return;
    ApplyEntityProperties(e, r);
    // A spline-fit polyline carries the points of its fitted curve beside its frame; the engine draws the curve
    // from the frame itself.
    if (is3d) {
        SetZ(e, r.m_elevation);
        for (const CVertex& v : r.m_vertices)
            if (fit == 0 || !v.m_flagBits[2])
                AddVertex(e, v.m_pos, v, 1.0, 0.0);
    } else {
        SetZ(e, r.m_elevation);
        AddPlaneVertices(e, r, r.m_vertices, {r.m_elevation, 0.0, closed, fit != 0});
    }
    vz_.plineEnd(e);
}

void DxfImporter::ConvertSpline(const CDxfEntSpline& r, Handle block) {
    if (r.m_ctrlPoints.empty())
        return;
    // A planar cubic spline that is not rational is a chain of cubic Bezier segments, as the file writes it
    // (the knots of a chain and its segments meeting) or as its knots make it: the engine's Bezier curve, which
    // stays editable as one, or a polyline when every segment is straight. Any other spline becomes the curve
    // it defines, drawn as points.
    std::vector<DxfPoint> points;
    DxfSplineForm form = DxfSplineForm::kBSpline;
    if (r.m_flagBits[3] && r.m_degree == 3 && !HasWeights(r)) {
        if (HasBezierChainKnots(r))
            form = BezierSplinePoints(r, &points);
        if (form == DxfSplineForm::kBSpline)
            form = BezierChainPoints(SplineBezierSegments(r), &points);
    }
    // The engine's Bezier curve is never closed: a closed spline whose curve ends where it starts keeps its
    // mark as the closed polyline along its curve. A chain of any length is the engine's own curve, which
    // draws, measures and exports whole.
    if (form == DxfSplineForm::kBezier && r.m_flagBits[0]) {
        const DxfSplineCurve curve = SplineCurve(r);
        if (curve.closed) {
            ConvertSplineCurve(r, curve, block);
            return;
        }
    }
    if (form == DxfSplineForm::kBSpline) {
        ConvertSplineCurve(r, SplineCurve(r), block);
        return;
    }
    if (form == DxfSplineForm::kBezier) {
        Handle e = vz_.blockAddBezier(block);
        if (!e)
            return;
        ApplyEntityProperties(e, r);
        // A curve in one horizontal plane lies at that height as a whole, so that what the engine draws of it
        // (and exports) is there too.
        const double z = points[0][2];
        if (z != 0.0 && std::all_of(points.begin(), points.end(), [z](const DxfPoint& p) { return p[2] == z; }))
            SetZ(e, z);
        Handle previous = vz_.bezierAddVer(e, nullptr, points[0][0], points[0][1]);
        for (size_t k = 1; k + 2 < points.size(); k += 3) {
            const DxfPoint& p3 = points[k + 2];
            const auto [p1, p2] = EngineControls(points[k - 1], points[k], points[k + 1], p3);
            Handle vertex = vz_.bezierAddVer(e, nullptr, p3[0], p3[1]);
            if (previous)
                vz_.bezierSetVerPrm(e, previous, 1, p1[0], p1[1]);
            if (vertex)
                vz_.bezierSetVerPrm(e, vertex, 0, p2[0], p2[1]);
            previous = vertex;
        }
        vz_.bezierEnd(e);
        return;
    }
    Handle e = vz_.blockAddPolyline(block, 0, r.m_flagBits[0] ? 1 : 0, 0);
    if (!e)
        return;
    ApplyEntityProperties(e, r);
    for (const DxfPoint& p : points) {
        Handle vertex = vz_.plineAddVer(e, nullptr, p[0], p[1]);
        if (vertex)
            vz_.propPutFloat(vertex, VZ_PROP_VER_Z, p[2]);
    }
    vz_.plineEnd(e);
}

void DxfImporter::ConvertSplineCurve(const CDxfEntSpline& r, const DxfSplineCurve& curve, Handle block) {
    Handle e = vz_.blockAddPolyline(block, 0, curve.closed ? 1 : 0, 0);
    if (!e)
        return;
    ApplyEntityProperties(e, r);
    for (const DxfPoint& p : curve.points) {
        Handle vertex = vz_.plineAddVer(e, nullptr, p[0], p[1]);
        if (vertex && p[2] != 0.0)
            vz_.propPutFloat(vertex, VZ_PROP_VER_Z, p[2]);
    }
    vz_.plineEnd(e);
}

void DxfImporter::ConvertInsert(const CDxfEntInsert& r, Handle block) {
    Handle definition = EngineRecord(r.m_block);
    if (!definition)
        return;
    // Seen from below, the block is placed mirrored in x: its insertion point's x, its rotation and its x
    // scale change sign (the attributes' placement in the block's coordinates stays as the file gives it).
    const double mirror = MirroredExtrusion(r) ? -1.0 : 1.0;
    Handle e = vz_.blockAddBlockRef(block, definition, mirror * r.m_pos[0], r.m_pos[1], 1.0, mirror * r.m_rotation);
    if (!e)
        return;
    SetZ(e, r.m_pos[2]);
    ApplyEntityProperties(e, r);
    vz_.propPutFloat(e, VZ_PROP_BLKREF_SCX, mirror * r.m_scale[0]);
    vz_.propPutFloat(e, VZ_PROP_BLKREF_SCY, r.m_scale[1]);
    // A reference to a block whose definitions are already converted comes with their attributes at their
    // defaults: the file's attribute of a tag takes the place of its default rather than joining it.
    std::vector<Handle> fromFile;
    for (const CDxfEntAttrib& a : r.m_attribs)
        if (Handle attribute = ConvertAttrib(a, r, e, fromFile))
            fromFile.push_back(attribute);
}

DxfImporter::Handle DxfImporter::ConvertAttrib(const CDxfEntAttrib& a, const CDxfEntInsert& insert, Handle reference,
                                               const std::vector<Handle>& fromFile) {
    const std::u16string tag = a.m_tag.substr(0, kMaxTagLength);
    const std::u16string value = a.m_value.substr(0, kMaxValueLength);
    Handle e = vz_.blkRefGetAtt(reference, tag.c_str());
    if (e && std::find(fromFile.begin(), fromFile.end(), e) == fromFile.end())
        vz_.propPutStr(e, VZ_PROP_ATTDEF_VALUE, value.c_str());
    else
        e = vz_.blkRefAddAtt(reference, tag.c_str(), value.c_str());
    if (!e)
        return nullptr;
    // The placement in the block's own coordinates; the engine's attribute record keeps what it holds of it.
    const DxfAttribPlacement at = PlaceAttrib(a, insert);
    vz_.propPutInt(e, VZ_PROP_ATTDEF_FLAGS, a.m_flags & 0x3F);
    vz_.propPutFloat(e, VZ_PROP_ATTDEF_W, at.widthFactor);
    vz_.propPutFloat(e, VZ_PROP_ATTDEF_HEIGHT, at.height);
    vz_.propPutFloat(e, VZ_PROP_ATTDEF_ROTATION, at.rotation);
    vz_.propPutFloat(e, VZ_PROP_ATTDEF_OBL, a.m_oblique);
    vz_.propPutHandle(e, VZ_PROP_ATTDEF_TEXTSTYLE, StyleOrStandard(a.m_style));
    vz_.propPutBool(e, VZ_PROP_ATTDEF_BACKWARD, a.m_backward);
    vz_.propPutBool(e, VZ_PROP_ATTDEF_UPDOWN, a.m_upsideDown);
    if (at.align == 11 || at.align == 12) {
        vz_.propPutFloat(e, VZ_PROP_ATTDEF_ADX, at.adX);
        vz_.propPutFloat(e, VZ_PROP_ATTDEF_ADY, at.adY);
    }
    vz_.propPutFloat(e, VZ_PROP_ATTDEF_POSX, at.x);
    vz_.propPutFloat(e, VZ_PROP_ATTDEF_POSY, at.y);
    SetZ(e, at.z);
    if (at.align >= 0)
        vz_.propPutInt(e, VZ_PROP_ATTDEF_ALIGN, at.align);
    return e;
}
