// The entity kinds whose conversion is a mapping of values: points, lines, circles, arcs, ellipses, texts, attribute
// definitions, MTEXT, SOLID and TRACE, construction lines and rays, 3D faces, wipeouts and hatches.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "dxf_hatch_islands.h"
#include "dxf_hatch_pieces.h"
#include "dxf_import_convert.h"
#include "dxf_import_report.h"

namespace dxf_import_entities {

using namespace vzapi;

constexpr double kEntPi = 3.14159265358979323846;
constexpr double kEntTwoPi = 2.0 * kEntPi;
constexpr double kRadiansPerDegree = kEntPi / 180.0;

// The angle of a direction, from 0 to 2 pi; 0 for the null direction.
double DirectionAngle(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    double a = std::atan2(dy, dx);
    if (a < 0.0)
        a += kEntTwoPi;
    return a;
}

double Reduced(double angle) {
    double a = std::fmod(angle, kEntTwoPi);
    if (a < 0.0)
        a += kEntTwoPi;
    return a;
}

// The sweep from a start to an end angle, counter-clockwise: 2 pi is added to an end not above the start.
double Sweep(double start, double end) {
    if (end <= start)
        end += kEntTwoPi;
    return end - start;
}

// The point of an ellipse at polar angle p: a or b not positive counts as 1.
void EllipsePoint(double cx, double cy, double a, double b, double rotation, double p, double& x, double& y) {
    if (!(a > 0.0))
        a = 1.0;
    if (!(b > 0.0))
        b = 1.0;
    const double c = std::cos(p);
    const double r = std::sqrt(b * b / (1.0 - (1.0 - b * b / (a * a)) * c * c));
    x = cx + r * std::cos(p + rotation);
    y = cy + r * std::sin(p + rotation);
}

}  // namespace dxf_import_entities

using namespace vzapi;
using namespace dxf_import_entities;

void DxfImporter::ConvertPoint(const CDxfEntPoint& r, Handle block) {
    Handle e = vz_.blockAddPoint(block, r.m_pos[0], r.m_pos[1]);
    if (!e)
        return;
    SetZ(e, r.m_pos[2]);
    ApplyEntityProperties(e, r);
}

void DxfImporter::ConvertLine(const CDxfEntLine& r, Handle block) {
    Handle e = vz_.blockAddLine(block, r.m_start[0], r.m_start[1], r.m_end[0], r.m_end[1]);
    if (!e)
        return;
    SetZ(e, r.m_start[2]);
    vz_.propPutFloat(e, VZ_PROP_LINE_ZSTA, r.m_start[2]);
    vz_.propPutFloat(e, VZ_PROP_LINE_ZEND, r.m_end[2]);
    ApplyEntityProperties(e, r);
}

void DxfImporter::ConvertCircle(const CDxfEntCircle& r, Handle block) {
    // A circle seen from below (extrusion (0, 0, -1)) has its centre mirrored in x, as an arc has.
    const double x = MirroredExtrusion(r) ? -r.m_center[0] : r.m_center[0];
    Handle e = vz_.blockAddCircle(block, x, r.m_center[1], r.m_radius, 0);
    if (!e)
        return;
    SetZ(e, r.m_center[2]);
    ApplyEntityProperties(e, r);
}

void DxfImporter::ConvertArc(const CDxfEntArc& r, Handle block) {
    if (!(r.m_radius > 0.0))
        return;
    const double cx = r.m_center[0], cy = r.m_center[1], radius = r.m_radius;
    Handle e = nullptr;
    if (r.m_startAngle == r.m_endAngle) {
        e = vz_.blockAddCircle(block, MirroredExtrusion(r) ? -cx : cx, cy, radius, 0);
    } else {
        const double sweep = Sweep(r.m_startAngle, r.m_endAngle);
        if (sweep < 0.01) {
            // Too short to be drawn as an arc: the line between its end points (in object coordinates).
            double x1 = cx + radius * std::cos(r.m_startAngle), y1 = cy + radius * std::sin(r.m_startAngle);
            double x2 = cx + radius * std::cos(r.m_endAngle), y2 = cy + radius * std::sin(r.m_endAngle);
            if (MirroredExtrusion(r)) {
                x1 = -x1;
                x2 = -x2;
            }
            e = vz_.blockAddLine(block, x1, y1, x2, y2);
            if (e)
                ApplyEntityProperties(e, r);
            return;
        }
        if (MirroredExtrusion(r))
            e = vz_.blockAddArc(block, -cx, cy, radius, Reduced(kEntPi - r.m_startAngle), -sweep);
        else
            e = vz_.blockAddArc(block, cx, cy, radius, r.m_startAngle, sweep);
    }
    if (!e)
        return;
    SetZ(e, r.m_center[2]);
    ApplyEntityProperties(e, r);
}

void DxfImporter::ConvertEllipse(const CDxfEntEllipse& r, Handle block) {
    const double a = std::hypot(r.m_majorAxis[0], r.m_majorAxis[1]);
    const double b = a * r.m_ratio;
    const double rotation = DirectionAngle(r.m_majorAxis[0], r.m_majorAxis[1]);
    // Seen from below, the parameters run clockwise: the same points lie at the negated parameters.
    double startParam = r.m_startParam, endParam = r.m_endParam;
    if (r.m_extrusion[2] < 0.0) {
        startParam = -r.m_endParam;
        endParam = -r.m_startParam;
    }
    const double start = EllipseAngle(startParam, a / b);
    const double end = EllipseAngle(endParam, a / b);
    const double sweep = Sweep(start, end);
    Handle e = nullptr;
    if (sweep >= 0.001) {
        e = vz_.blockAddEllipse(block, r.m_center[0], r.m_center[1], a, b, rotation, start, sweep);
    } else {
        double x1, y1, x2, y2;
        EllipsePoint(r.m_center[0], r.m_center[1], a, b, rotation, start, x1, y1);
        EllipsePoint(r.m_center[0], r.m_center[1], a, b, rotation, end, x2, y2);
        e = vz_.blockAddLine(block, x1, y1, x2, y2);
    }
    if (!e)
        return;
    SetZ(e, r.m_center[2]);
    ApplyEntityProperties(e, r);
}

namespace dxf_import_entities {

// TEXT and ATTDEF share their placement; the property ids differ.
struct TextProps {
    int style, backward, upDown, posX, posY, adX, adY, rotation, align;
};
constexpr TextProps kTextProps{VZ_PROP_TEXT_TEXTSTYLE, VZ_PROP_TEXT_BACKWARD, VZ_PROP_TEXT_UPDOWN,
                               VZ_PROP_TEXT_POSX,      VZ_PROP_TEXT_POSY,     VZ_PROP_TEXT_ADX,
                               VZ_PROP_TEXT_ADY,       VZ_PROP_TEXT_ROTATION, VZ_PROP_TEXT_ALIGN};
constexpr TextProps kAttdefProps{VZ_PROP_ATTDEF_TEXTSTYLE, VZ_PROP_ATTDEF_BACKWARD, VZ_PROP_ATTDEF_UPDOWN,
                                 VZ_PROP_ATTDEF_POSX,      VZ_PROP_ATTDEF_POSY,     VZ_PROP_ATTDEF_ADX,
                                 VZ_PROP_ATTDEF_ADY,       VZ_PROP_ATTDEF_ROTATION, VZ_PROP_ATTDEF_ALIGN};

// The two points of a text in drawing coordinates and its engine alignment (-1 none).
struct TextPlacement {
    DxfPoint p1, p2;
    int align;

    // The elevation: the second point's when the text is placed by it, else the insertion point's (a text without a
    // second point would otherwise lose its elevation).
    double Z() const { return align < 0 ? p1[2] : p2[2]; }
};

TextPlacement PlaceText(const CDxfEntity& r, const DxfPoint& pos, const DxfPoint& alignPos, int h, int v) {
    return {ObjectToDrawing(r.m_extrusion, pos), ObjectToDrawing(r.m_extrusion, alignPos), DxfTextAlignment(h, v)};
}

// Sets the position, alignment offset, rotation and alignment that the text's justification asks for.
void ApplyTextAlignment(const VzEngineCalls& vz, void* e, const TextProps& p, const TextPlacement& at) {
    if (at.align < 0)
        return;
    if (at.align == 11 || at.align == 12) {
        vz.propPutFloat(e, p.posX, at.p1[0]);
        vz.propPutFloat(e, p.posY, at.p1[1]);
        vz.propPutFloat(e, p.adX, at.p2[0]);
        vz.propPutFloat(e, p.adY, at.p2[1]);
        if (std::fabs(at.p2[0] - at.p1[0]) > 1e-7 || std::fabs(at.p2[1] - at.p1[1]) > 1e-7)
            vz.propPutFloat(e, p.rotation, DirectionAngle(at.p2[0] - at.p1[0], at.p2[1] - at.p1[1]));
    } else {
        vz.propPutFloat(e, p.posX, at.p2[0]);
        vz.propPutFloat(e, p.posY, at.p2[1]);
    }
    vz.propPutInt(e, p.align, at.align);
}

}  // namespace dxf_import_entities

void DxfImporter::ConvertText(const CDxfEntText& r, Handle block) {
    if (r.m_text.empty())
        return;
    const TextPlacement at = PlaceText(r, r.m_pos, r.m_alignPos, r.m_hAlign, r.m_vAlign);
    Handle e = vz_.blockAddText2(block, r.m_text.c_str(), at.p1[0], at.p1[1], 0, r.m_height, r.m_widthFactor,
                                 r.m_rotation, r.m_oblique);
    if (!e)
        return;
    SetZ(e, at.Z());
    ApplyEntityProperties(e, r);
    vz_.propPutHandle(e, kTextProps.style, StyleOrStandard(r.m_style));
    vz_.propPutBool(e, kTextProps.backward, r.m_backward);
    vz_.propPutBool(e, kTextProps.upDown, r.m_upsideDown);
    ApplyTextAlignment(vz_, e, kTextProps, at);
}

void DxfImporter::ConvertAttdef(const CDxfEntAttdef& r, Handle block) {
    const TextPlacement at = PlaceText(r, r.m_pos, r.m_alignPos, r.m_hAlign, r.m_vAlign);
    Handle e = vz_.blockAddAttDef(block, r.m_flags, r.m_tag.c_str(), r.m_prompt.c_str(), r.m_value.c_str(), at.p1[0],
                                  at.p1[1], 0, r.m_height, r.m_widthFactor, r.m_rotation, r.m_oblique);
    if (!e)
        return;
    SetZ(e, at.Z());
    ApplyEntityProperties(e, r);
    vz_.propPutHandle(e, kAttdefProps.style, StyleOrStandard(r.m_style));
    vz_.propPutBool(e, kAttdefProps.backward, r.m_backward);
    vz_.propPutBool(e, kAttdefProps.upDown, r.m_upsideDown);
    ApplyTextAlignment(vz_, e, kAttdefProps, at);
}

void DxfImporter::ConvertMText(const CDxfEntMText& r, Handle block) {
    if (r.m_text.empty())
        return;
    Handle e = vz_.blockAddMText(block, r.m_text.c_str(), r.m_pos[0], r.m_pos[1], r.m_refWidth, 0, r.m_rotation,
                                 r.m_height, 1.0);
    if (!e)
        return;
    // The engine keeps the start of a text longer than its multi-line texts hold (and drops the characters
    // below a blank): a text of fewer characters than the file's printable ones was cut.
    if (settings_.report) {
        size_t printable = 0;
        for (const char16_t c : r.m_text)
            printable += c >= u' ' ? 1 : 0;
        if (static_cast<size_t>(std::max(vz_.propGetInt(e, VZ_PROP_MTEXT_NCHARS), 0)) < printable)
            settings_.report->AddCutMText();
    }
    SetZ(e, r.m_pos[2]);
    ApplyEntityProperties(e, r);
    vz_.propPutHandle(e, VZ_PROP_MTEXT_TEXTSTYLE, StyleOrStandard(r.m_style));
    vz_.propPutInt(e, VZ_PROP_MTEXT_ALIGN, DxfMTextAlignment(r.m_attach));
}

void DxfImporter::ConvertSolid(const CDxfEntSolid& r, Handle block) {
    // SOLID and TRACE store their corners crosswise: the outline runs 1, 2, 4, 3 (a TRACE taken in file order
    // would be drawn as a bow tie); a fourth corner equal to the third makes a triangle.
    const DxfPoint* c = r.m_corners;
    Handle e = vz_.blockAddPolyline(block, 0, 1, 1);
    if (!e)
        return;
    const bool triangle = c[3] == c[2];
    const int order[4] = {0, 1, 3, 2};
    const double sx = MirroredExtrusion(r) ? -1.0 : 1.0;
    for (int i = 0; i < (triangle ? 3 : 4); ++i) {
        const DxfPoint& p = c[triangle ? i : order[i]];
        vz_.plineAddVer(e, nullptr, sx * p[0], p[1]);
    }
    if (r.m_kind == kDxfSolid)
        vz_.propPutBool(e, VZ_PROP_ENT_FILLED, 1);
    // The polyline is announced and brought up to date once its vertices are in.
    vz_.plineEnd(e);
    ApplyEntityProperties(e, r);
}

void DxfImporter::ConvertXline(const CDxfEntRay& r, Handle block, bool ray) {
    Handle e = vz_.blockAddXline(block, r.m_base[0], r.m_base[1], DirectionAngle(r.m_dir[0], r.m_dir[1]), ray ? 1 : 0);
    if (!e)
        return;
    SetZ(e, r.m_base[2]);
    ApplyEntityProperties(e, r);
}

void DxfImporter::Convert3dFace(const CDxfEnt3dFace& r, Handle block) {
    const DxfPoint* c = r.m_corners;
    // A fourth corner that differs from the third makes a four-corner face from the start: a three-corner
    // face refuses a fourth corner afterwards.
    Handle e = c[3] != c[2]
                   ? vz_.blockAddFace4(block, r.m_edgeFlags, c[0][0], c[0][1], c[0][2], c[1][0], c[1][1], c[1][2],
                                       c[2][0], c[2][1], c[2][2], c[3][0], c[3][1], c[3][2])
                   : vz_.blockAddFace(block, r.m_edgeFlags, c[0][0], c[0][1], c[0][2], c[1][0], c[1][1], c[1][2],
                                      c[2][0], c[2][1], c[2][2]);
    if (!e)
        return;
    ApplyEntityProperties(e, r);
}

void DxfImporter::ConvertWipeout(const CDxfEntWipeout& r, Handle block) {
    if (r.m_clipCount < 3 || r.m_clipVertices.size() < 3)
        return;
    Handle e = vz_.blockAddPolyline(block, 0, 1, 1);
    if (!e)
        return;
    ApplyEntityProperties(e, r);
    // The outline takes the background colour; the filling keeps the entity's colour.
    Handle drawing = vz_.propGetHandle(block, VZ_PROP_TREC_DRW);
    if (drawing)
        vz_.propPutInt(e, VZ_PROP_ENT_COLORT, vz_.propGetInt(drawing, VZ_PROP_DRW_COLORBACKM));
    const DxfPoint& i = r.m_insPoint;
    for (const CVertex& v : r.m_clipVertices) {
        const double x = v.m_pos[0], y = v.m_pos[1];
        vz_.plineAddVer(e, nullptr, i[0] + r.m_uVector[0] * (x + 0.5), i[1] + r.m_vVector[1] * (0.5 - y));
    }
    vz_.plineEnd(e);
}

DxfImporter::Handle DxfImporter::NewHatch(const CDxfEntHatch& r, Handle block) {
    Handle e = vz_.blockAddHatch(block, u"", u"", 1.0, 0.0);
    if (!e)
        return nullptr;
    vz_.propPutFloat(e, VZ_PROP_HATCH_ANGLE, r.m_patternAngle * kRadiansPerDegree);
    vz_.propPutFloat(e, VZ_PROP_HATCH_SCALE, r.m_patternScale);
    vz_.propPutStr(e, VZ_PROP_HATCH_NAME, r.m_pattern.c_str());
    if (r.m_solid)
        vz_.propPutBool(e, VZ_PROP_HATCH_SOLID, 1);
    else
        GiveHatchPattern(e, r);
    vz_.propPutBool(e, VZ_PROP_HATCH_ASSOC, 0);
    return e;
}

void DxfImporter::ConvertHatch(const CDxfEntHatch& r, Handle block) {
    // A bulged boundary segment is an arc: points along it keep the boundary's shape (a circle's boundary is
    // two points with bulges). The loop's elliptic arc and spline edges are drawn as points now.
    std::vector<std::vector<CGePoint>> outlines;
    outlines.reserve(r.m_loops.size());
    std::vector<std::array<double, 2>> arc;
    for (const DxfHatchLoop& loop : r.m_loops) {
        const std::vector<DxfHatchLoop::Point> points = loop.Outline();
        std::vector<CGePoint>& outline = outlines.emplace_back();
        outline.reserve(points.size());
        const size_t n = points.size();
        for (size_t i = 0; i < n; ++i) {
            const DxfHatchLoop::Point& p = points[i];
            outline.push_back({p.x, p.y});
            if (p.bulge == 0.0 || n < 2)
                continue;
            const DxfHatchLoop::Point& q = points[(i + 1) % n];
            arc.clear();
            AppendBulgePoints(p.x, p.y, q.x, q.y, p.bulge, arc);
            for (const auto& a : arc)
                outline.push_back({a[0], a[1]});
        }
    }
    // The engine fills by the even-odd rule: a loop inside an area the hatch's island style leaves empty
    // (inside an island for the outer style, inside the outermost loop for the ignore style) is not given.
    const std::vector<bool> kept = DxfHatchKeptLoops(outlines, r.m_hatchStyle);
    std::vector<DxfHatchLoopPoints> given;
    given.reserve(outlines.size());
    for (size_t i = 0; i < outlines.size(); ++i)
        if (kept[i])
            given.push_back(std::move(outlines[i]));
    // More loops or points than one engine hatch holds come in as several hatches of the same pattern, which
    // together fill what the file's hatch fills. The first takes the file's handle; the others get ids of
    // their own once every entity of the file has its own.
    const std::vector<std::vector<DxfHatchLoopPoints>> pieces = DxfHatchPieces(std::move(given), {});
    for (size_t k = 0; k < pieces.size(); ++k) {
        Handle e = NewHatch(r, block);
        if (!e)
            return;
        vz_.hatchBoundStart(e);
        for (const DxfHatchLoopPoints& loop : pieces[k]) {
            for (const CGePoint& p : loop)
                vz_.hatchBoundPoint(e, p.x, p.y);
            vz_.hatchBoundEndLoop(e);
        }
        vz_.hatchBoundEnd(e);
        ApplyEntityProperties(e, r);
        if (k > 0)
            hatchPieces_.push_back(e);
    }
}
