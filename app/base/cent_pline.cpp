// The polyline wrapper: building a polyline vertex by vertex, editing its vertices by index, closing it,
// transforming it into another polyline and drawing its outline.

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <vector>

#include "base/cent_entity.h"

#include "api/vizenta.h"
#include "api/vizenta_ids.h"

// The program uses the engine's ids by their plain names (the ids header may already have been read
// without importing them).
using namespace vzapi;

double cPline::GetSurface() { return vzPropGetFloat(hEnt, VZ_PROP_PLINE_AREA); }
double cPline::GetLongueur() { return vzPropGetFloat(hEnt, VZ_PROP_PLINE_LENGTH); }

int cPline::GetNVers() { return vzPropGetInt(hEnt, VZ_PROP_PLINE_NVERS); }
BOOL cPline::GetClosed() { return vzPropGetBool(hEnt, VZ_PROP_PLINE_CLOSED); }
void cPline::SetClosed(BOOL closed) { vzPropPutBool(hEnt, VZ_PROP_PLINE_CLOSED, closed); }
void cPline::SetWidth(double width) { vzPropPutFloat(hEnt, VZ_PROP_PLINE_W, width); }

// A vertex index outside the list names no vertex: the getters give 0.0 and the setters change nothing
// (a null vertex is never passed on, since a null handle addresses the engine's global properties).
double cPline::GetX(int i) {
    HANDLE v = GetVer(i);
    return v ? vzPropGetFloat(v, VZ_PROP_VER_X) : 0.0;
}
void cPline::SetX(int i, double x) {
    if (HANDLE v = GetVer(i))
        vzPropPutFloat(v, VZ_PROP_VER_X, x);
}
double cPline::GetY(int i) {
    HANDLE v = GetVer(i);
    return v ? vzPropGetFloat(v, VZ_PROP_VER_Y) : 0.0;
}
void cPline::SetY(int i, double y) {
    if (HANDLE v = GetVer(i))
        vzPropPutFloat(v, VZ_PROP_VER_Y, y);
}
double cPline::GetZ(int i) {
    HANDLE v = GetVer(i);
    return v ? vzPropGetFloat(v, VZ_PROP_VER_Z) : 0.0;
}
void cPline::SetZ(int i, double z) {
    if (HANDLE v = GetVer(i))
        vzPropPutFloat(v, VZ_PROP_VER_Z, z);
}

HANDLE cPline::Add(HANDLE block, int fitType, BOOL closed, BOOL filled) {
    hEnt = vzBlockAddPolyline(block, fitType, closed, filled);
    Update();
    return hEnt;
}

HANDLE cPline::GetVer(int i) {
    iVer.hEnt = vzPlineGetVer(hEnt, i);
    return iVer.hEnt;
}

HANDLE cPline::AddVertex(HANDLE after, double x, double y, double z) {
    // The engine puts a new vertex before the vertex it is given: after `after` is before the vertex that
    // follows it, or at the end when it is the last one. A handle that is no vertex of this polyline has
    // neither and is refused, as the engine refuses it.
    HANDLE before = nullptr;
    bool refused = false;
    if (after != nullptr) {
        before = vzPlineGetNextVer(hEnt, after);
        refused = before == nullptr && after != vzPlineGetLastVer(hEnt);
    }
    iVer.hEnt = refused ? nullptr : vzPlineAddVer(hEnt, before, x, y);
    // A refused vertex leaves iVer null, and a null handle would address the engine's global properties.
    if (iVer.hEnt != nullptr)
        iVer.SetZ(z);
    Update();
    return iVer.hEnt;
}

BOOL cPline::End() { return vzPlineEnd(hEnt); }

BOOL cPline::DeleteVer(int i) {
    HANDLE v = GetVer(i);
    if (v == nullptr)
        return 0;
    return vzPlineDeleteVer(hEnt, v);
}

// The engine keeps the last vertex of a polyline when it is the polyline's current one; what the walk
// leaves behind is removed by the engine's delete-all form, so the polyline ends with no vertex.
int cPline::Clear() {
    for (int i = GetNVers(); i >= 0; --i)
        DeleteVer(i);
    if (GetNVers() > 0)
        vzPlineDeleteVer(hEnt, nullptr);
    Update();
    return 0;
}

void cPline::SetBulge(int i, double bulge) {
    if (GetVer(i) != nullptr)
        iVer.SetBulge(bulge);
}

void cPline::Fermer() {
    if (!GetClosed())
        return;
    const int last = GetNVers() - 1;
    const double x0 = GetX(0), y0 = GetY(0);
    if (x0 == GetX(last) && y0 == GetY(last))
        return;
    AddVertex(nullptr, x0, y0, GetZ(0));
    SetClosed(1);
    Update();
}

// The source vertices are read before the target is cleared, so a target that wraps this very polyline
// gets the transformed vertices instead of an emptied polyline.
int cPline::Transforme(TTransformFunc transform, cPline target) {
    if (transform == nullptr)
        return 0;
    struct Point {
        double x, y, z;
    };
    std::vector<Point> points;
    const int count = GetNVers();
    points.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int i = 0; i < count; ++i) {
        Point p{};
        if (transform(GetX(i), GetY(i), GetZ(i), &p.x, &p.y, &p.z, 0))
            points.push_back(p);
    }
    target.Clear();
    for (const Point& p : points)
        target.AddVertex(nullptr, p.x, p.y, p.z);
    target.Update();
    return static_cast<int>(points.size());
}

// Each point list the engine records for the outline is one stroke, begun with a move to its first point.
// Points the view cannot map (a null or closed view) end the current stroke.
void cPline::Draw(HANDLE view, QPainter* painter, int colour, int penWidth) {
    if (painter == nullptr)
        return;
    const QColor penColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    QPainterPath path;
    // The engine's export of the drawn outlines (flag 1), the whole entity (no character selected), in
    // drawing coordinates.
    constexpr int kExportOutlines = 1;
    vzExpEntity(hEnt, -1, kExportOutlines, 0);
    while (vzExpGetPline(0.0)) {
        bool stroke = false;
        double x = 0.0, y = 0.0;
        while (vzExpGetVertex(&x, &y)) {
            int px = 0, py = 0;
            if (!vzWndCoordFromDrw(view, x, y, &px, &py)) {
                stroke = false;
                continue;
            }
            if (stroke)
                path.lineTo(px, py);
            else
                path.moveTo(px, py);
            stroke = true;
        }
    }
    if (path.isEmpty())
        return;
    painter->save();
    painter->setPen(QPen(penColour, penWidth, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->restore();
}
