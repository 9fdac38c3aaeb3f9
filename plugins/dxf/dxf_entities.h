#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dxf_hatch_curve.h"
#include "dxf_records.h"

// The entity records of one DXF import: one class per entity kind the reader keeps, filled by the entity
// readers and read by the import into the engine drawing. Plain data: copies are deep, texts and lists
// are owned; the pointers to table records and blocks point into the reader's lists and are never freed
// here.

enum DxfEntityKind : int {
    kDxfPoint = 1,
    kDxfLine = 2,
    kDxfLWPolyline = 3,
    kDxfPolyline = 4,
    kDxfCircle = 6,
    kDxfArc = 7,
    kDxfEllipse = 8,
    kDxfText = 9,
    kDxfMText = 10,
    kDxfInsert = 11,
    kDxfSolid = 12,
    kDxfXline = 13,
    kDxfRay = 14,
    kDxfTrace = 15,
    kDxf3dFace = 16,
    kDxfViewport = 17,
    kDxfWipeout = 18,
    kDxfDimension = 19,
    kDxfSpline = 20,
    kDxfHatch = 21,
    kDxfAttdef = 23,
    kDxfAttrib = 24,
};

class CDxfEntity {
public:
    explicit CDxfEntity(int kind) : m_kind(kind) {}
    virtual ~CDxfEntity() = default;

    // The whole values first, then the narrow ones together: no padding between them.
    uint64_t m_handle = 0;
    CDxfBlock* m_owner = nullptr;
    CDxfLayer* m_layer = nullptr;   // the reader's layer "0" until group 8
    CDxfLtype* m_ltype = nullptr;   // the reader's "ByLayer" until group 6
    double m_ltScale = 1.0;
    double m_thickness = 0.0;
    DxfPoint m_extrusion{0.0, 0.0, 1.0};
    int m_kind;
    int m_lineWeight = -1;
    int m_color = 256;
    int m_trueColor = -1;  // 0x00BBGGRR, -1 none
    bool m_invisible = false;
};

// A vertex of POLYLINE, LWPOLYLINE or WIPEOUT.
struct CVertex {
    DxfPoint m_pos{};
    double m_bulge = 0.0;
    double m_startWidth = 0.0;
    double m_endWidth = 0.0;
    double m_tangent = 0.0;
    int m_faceIndex[4] = {0, 0, 0, 0};
    int m_id = 0;
    bool m_flagBits[7] = {};  // 70: 1, 2, 8, 16, 32, 64, 128
};

class CDxfEntPoint : public CDxfEntity {
public:
    CDxfEntPoint() : CDxfEntity(kDxfPoint) {}
    DxfPoint m_pos{};
};

class CDxfEntLine : public CDxfEntity {
public:
    CDxfEntLine() : CDxfEntity(kDxfLine) {}
    DxfPoint m_start{};
    DxfPoint m_end{};
};

// RAY and XLINE share their fields.
class CDxfEntRay : public CDxfEntity {
public:
    CDxfEntRay() : CDxfEntity(kDxfRay) {}
    DxfPoint m_base{};
    DxfPoint m_dir{};

protected:
    explicit CDxfEntRay(int kind) : CDxfEntity(kind) {}
};

class CDxfEntXline : public CDxfEntRay {
public:
    CDxfEntXline() : CDxfEntRay(kDxfXline) {}
};

class CDxfEntCircle : public CDxfEntity {
public:
    CDxfEntCircle() : CDxfEntity(kDxfCircle) {}
    DxfPoint m_center{};
    double m_radius = 1.0;
};

class CDxfEntArc : public CDxfEntity {
public:
    CDxfEntArc() : CDxfEntity(kDxfArc) {}
    DxfPoint m_center{};
    double m_radius = 0.0;
    double m_startAngle = 0.0;  // radians
    double m_endAngle = 0.0;    // radians
};

class CDxfEntEllipse : public CDxfEntity {
public:
    CDxfEntEllipse() : CDxfEntity(kDxfEllipse) {}
    DxfPoint m_center{};
    DxfPoint m_majorAxis{};
    double m_ratio = 1.0;
    double m_startParam = 0.0;
    double m_endParam = 6.283185307179586;
};

// SOLID, TRACE and 3DFACE share their corners.
class CDxfEntSolid : public CDxfEntity {
public:
    CDxfEntSolid() : CDxfEntity(kDxfSolid) {}
    DxfPoint m_corners[4] = {};

protected:
    explicit CDxfEntSolid(int kind) : CDxfEntity(kind) {}
};

class CDxfEntTrace : public CDxfEntSolid {
public:
    CDxfEntTrace() : CDxfEntSolid(kDxfTrace) {}
};

class CDxfEnt3dFace : public CDxfEntSolid {
public:
    CDxfEnt3dFace() : CDxfEntSolid(kDxf3dFace) {}
    int m_edgeFlags = 0;
};

class CDxfEntViewport : public CDxfEntity {
public:
    CDxfEntViewport() : CDxfEntity(kDxfViewport) {}
    DxfPoint m_center{};
    double m_width = 0.0;
    double m_height = 0.0;
};

class CDxfEntText : public CDxfEntity {
public:
    CDxfEntText() : CDxfEntity(kDxfText) {}
    DxfPoint m_pos{};
    DxfPoint m_alignPos{};
    std::u16string m_text;
    CDxfStyle* m_style = nullptr;  // the reader's first style when the file names none it knows
    double m_height = 1.0;
    double m_widthFactor = 1.0;
    double m_rotation = 0.0;  // radians
    double m_oblique = 0.0;   // radians
    int m_hAlign = 0;
    int m_vAlign = 0;
    bool m_backward = false;
    bool m_upsideDown = false;
};

class CDxfEntAttrib : public CDxfEntity {
public:
    CDxfEntAttrib() : CDxfEntity(kDxfAttrib) {}
    DxfPoint m_pos{};
    DxfPoint m_alignPos{};
    std::u16string m_tag;
    std::u16string m_value;
    CDxfStyle* m_style = nullptr;
    double m_height = 1.0;
    double m_widthFactor = 1.0;
    double m_rotation = 0.0;
    double m_oblique = 0.0;
    int m_hAlign = 0;
    int m_vAlign = 0;  // group 74
    bool m_backward = false;
    bool m_upsideDown = false;
    int m_flags = 0;

protected:
    explicit CDxfEntAttrib(int kind) : CDxfEntity(kind) {}
};

class CDxfEntAttdef : public CDxfEntAttrib {
public:
    CDxfEntAttdef() : CDxfEntAttrib(kDxfAttdef) {}
    std::u16string m_prompt;
};

class CDxfEntMText : public CDxfEntity {
public:
    CDxfEntMText() : CDxfEntity(kDxfMText) {}
    std::u16string m_text;
    CDxfStyle* m_style = nullptr;  // null when the file names none the reader knows
    DxfPoint m_pos{};
    double m_height = 0.0;
    double m_refWidth = 0.0;
    int m_attach = 1;
    int m_direction = 1;
    double m_charWidth = 0.0;
    double m_boxHeight = 0.0;
    double m_rotation = 0.0;  // radians
    int m_spacingStyle = 1;
    double m_spacing = 1.0;
    int m_bgFill = 0;
    int m_bgColor = 0;
    double m_fillScale = 1.0;
    int m_columnType = 0;
    int m_columnCount = 0;
    int m_columnFlowReversed = 0;
    int m_columnAutoHeight = 0;
    double m_columnWidth = 0.0;
    double m_columnGutter = 0.0;
};

class CDxfEntInsert : public CDxfEntity {
public:
    CDxfEntInsert() : CDxfEntity(kDxfInsert) {}
    CDxfBlock* m_block = nullptr;  // linked after the parse
    std::u16string m_blockName;
    DxfPoint m_pos{};
    DxfPoint m_scale{1.0, 1.0, 1.0};
    double m_rotation = 0.0;  // radians
    int m_columns = 1;
    int m_rows = 1;
    double m_colSpacing = 0.0;
    double m_rowSpacing = 0.0;
    std::vector<CDxfEntAttrib> m_attribs;
};

class CDxfEntDim : public CDxfEntity {
public:
    CDxfEntDim() : CDxfEntity(kDxfDimension) {}
    CDxfBlock* m_block = nullptr;  // the picture block, linked after the parse
    std::u16string m_blockName;
    bool m_hasBlockName = false;   // false: no group 2 came
    int m_dimType = 0;             // 70: the kind in its low four bits, 64 an ordinate's x axis
    // The definition points: 10, 13, 14 and 15 in drawing coordinates, the text's middle (11) and an angle's
    // arc point (16) in the object coordinates of the extrusion.
    DxfPoint m_defPoint{};
    DxfPoint m_textPoint{};
    DxfPoint m_point13{};
    DxfPoint m_point14{};
    DxfPoint m_point15{};
    DxfPoint m_arcPoint{};
    double m_angle = 0.0;          // 50: the direction a rotated dimension measures along, radians
    std::u16string m_text;         // 1: the user's text ("<>" the measurement), empty for none
    std::u16string m_styleName;    // 3: its dimension style
    int m_attach = 1;
    int m_spacingStyle = 1;
};

// A boundary loop of a hatch: its points (x, y, bulge) in boundary order and whether it is closed. Its
// elliptic arc and spline edges are kept as read (m_curves), each with the place of its points among the
// others: Outline draws them when the hatch is made.
struct DxfHatchLoop {
    struct Point {
        double x = 0.0;
        double y = 0.0;
        double bulge = 0.0;
    };
    struct Curve {
        size_t m_at = 0;           // its points come before m_points[m_at] (after the last point: the size)
        double m_endBulge = 0.0;   // the bulge its last point takes (an arc edge starting there)
        DxfHatchCurve m_edge;
    };
    std::vector<Point> m_points;
    std::vector<Curve> m_curves;   // in boundary order
    bool m_closed = false;

    // The whole loop as points: m_points with the points of each curve in its place. A curve's point that
    // repeats the point before it is left out, as the reader leaves out such points of straight edges.
    std::vector<Point> Outline() const;
};

// A line family of a hatch pattern as the file carries it (groups 53, 43 to 46 and 49): already turned by the
// hatch's angle and multiplied by its scale, its offset from one line to the next given in drawing axes.
struct DxfHatchPatternLine {
    double m_angle = 0.0;             // degrees
    double m_base[2] = {0.0, 0.0};    // a point the first line passes through, where its dashes start
    double m_offset[2] = {0.0, 0.0};  // from one line to the next
    std::vector<double> m_dashes;     // drawn (> 0), gap (< 0), dot (0)
};

class CDxfEntHatch : public CDxfEntity {
public:
    CDxfEntHatch() : CDxfEntity(kDxfHatch) {}
    std::u16string m_pattern;  // at most 254 characters
    std::vector<DxfHatchLoop> m_loops;
    std::vector<DxfHatchPatternLine> m_patternDefs;
    bool m_solid = false;
    bool m_associative = false;
    int m_loopCount = 0;
    int m_hatchStyle = 0;
    int m_patternType = 0;
    double m_patternAngle = 0.0;  // degrees, as read
    double m_patternScale = 1.0;
    bool m_patternDouble = false;
    int m_patternLines = 0;
};

class CDxfEntLWPolyline : public CDxfEntity {
public:
    CDxfEntLWPolyline() : CDxfEntity(kDxfLWPolyline) {}
    std::vector<CVertex> m_vertices;
    uint64_t m_count = 0;  // group 90 as written
    bool m_closed = false;
    double m_elevation = 0.0;
    double m_width = 0.0;
    uint64_t m_bulgeCount = 0;
};

class CDxfEntPolyline : public CDxfEntity {
public:
    CDxfEntPolyline() : CDxfEntity(kDxfPolyline) {}
    std::vector<CVertex> m_vertices;
    double m_elevation = 0.0;
    double m_startWidth = 0.0;
    double m_endWidth = 0.0;
    int m_meshM = 0;
    int m_meshN = 0;
    int m_smoothM = 0;
    int m_smoothN = 0;
    bool m_flagBits[8] = {};  // 70: closed, curve-fit, spline-fit, 3D polyline, mesh, closed in N, polyface, continuous pattern
    int m_smoothType = 0;
};

class CDxfEntSpline : public CDxfEntity {
public:
    CDxfEntSpline() : CDxfEntity(kDxfSpline) {}
    std::vector<DxfPoint> m_ctrlPoints;  // m_ctrlCount points
    std::vector<DxfPoint> m_fitPoints;   // m_fitCount points
    std::vector<double> m_knots;         // m_knotCount values
    uint32_t m_knotCount = 0;
    uint32_t m_ctrlCount = 0;
    uint32_t m_fitCount = 0;
    int m_degree = 0;
    double m_weight = 0.0;               // the last weight
    std::vector<double> m_weights;       // every weight (41), one for each control point of a rational spline
    double m_knotTol = 1e-7;
    double m_ctrlTol = 1e-7;
    double m_fitTol = 1e-10;
    DxfPoint m_startTangent{};
    DxfPoint m_endTangent{};
    bool m_flagBits[5] = {};  // 70: closed, periodic, rational, planar, linear
};

class CDxfEntWipeout : public CDxfEntity {
public:
    CDxfEntWipeout() : CDxfEntity(kDxfWipeout) {}
    std::vector<CVertex> m_clipVertices;
    DxfPoint m_insPoint{};
    DxfPoint m_uVector{};
    DxfPoint m_vVector{};
    double m_imageSize[2] = {0.0, 0.0};
    int m_clipCount = 0;
    int m_clipType = 0;
    int m_clipping = 0;
    int m_brightness = 50;
    int m_contrast = 50;
    int m_fade = 0;
    bool m_displayBits[4] = {};
};
