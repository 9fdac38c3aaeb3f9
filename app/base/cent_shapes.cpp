// The wrappers of vertices, points, lines, rectangles, circles, texts, image references and block
// references, and the conversion of lines, rectangles and circles into polylines.

#include <functional>
#include <vector>

#include "base/cent_entity.h"

#include "api/vizenta.h"
#include "api/vizenta_ids.h"

// The program uses the engine's ids by their plain names (the ids header may already have been read
// without importing them).
using namespace vzapi;

namespace cent_convert {

struct Vertex {
    double x, y, z;
};

// Builds a polyline of vertices in the block that owns source, lets shape finish its geometry, gives it
// source's common properties and erases source in its place. The polyline is finished like one the user
// drew, and its creation and the erasure form one undo step (part of the caller's group when one is open),
// so an undo brings back the entity and takes the polyline away. When the engine refuses the polyline
// (source has no block: a null or stale handle) nothing is erased and the result is null.
HANDLE ToPolyline(cEnt& source, BOOL closed, const std::vector<Vertex>& vertices,
                  const std::function<void(cPline&)>& shape) {
    const HANDLE block = source.GetBlock();
    if (block == nullptr)
        return nullptr;
    const HANDLE drawing = vzPropGetHandle(block, VZ_PROP_TREC_DRW);
    const BOOL grouped = vzDrwUndoRecord(drawing, 0);
    cPline pline;
    if (pline.Add(block, 0, closed, 0) != nullptr) {
        for (const Vertex& v : vertices)
            pline.AddVertex(nullptr, v.x, v.y, v.z);
        if (shape)
            shape(pline);
        pline.CopyBase(source.hEnt);
        pline.End();
        source.Erase(1);
    }
    if (grouped)
        vzDrwUndoRecord(drawing, 1);
    return pline.hEnt;
}

}  // namespace cent_convert

// ---- vertex ----

void cVer::SetZ(double z) { vzPropPutFloat(hEnt, VZ_PROP_VER_Z, z); }
void cVer::SetBulge(double bulge) { vzPropPutFloat(hEnt, VZ_PROP_VER_BULGE, bulge); }

// ---- point ----

HANDLE cPoint::Add(HANDLE block, double x, double y, double z) {
    hEnt = vzBlockAddPoint3d(block, x, y, z);
    Update();
    return hEnt;
}

double cPoint::GetX() { return vzPropGetFloat(hEnt, VZ_PROP_POINT_POSX); }
void cPoint::SetX(double x) { vzPropPutFloat(hEnt, VZ_PROP_POINT_POSX, x); }
double cPoint::GetY() { return vzPropGetFloat(hEnt, VZ_PROP_POINT_POSY); }
void cPoint::SetY(double y) { vzPropPutFloat(hEnt, VZ_PROP_POINT_POSY, y); }
void cPoint::SetSize(double size) { vzPropPutFloat(hEnt, VZ_PROP_POINT_SIZE, size); }
void cPoint::SetText(const QString& text) {
    vzPropPutStr(hEnt, VZ_PROP_POINT_TEXT, reinterpret_cast<const char16_t*>(text.utf16()));
}

int cPoint::Transforme(TTransformFunc transform, cPoint target) {
    if (transform == nullptr)
        return 0;
    double x = 0.0, y = 0.0, z = 0.0;
    if (!transform(GetX(), GetY(), GetZ(), &x, &y, &z, 0))
        return 0;
    target.SetX(x);
    target.SetY(y);
    target.SetZ(z);
    target.Update();
    return 1;
}

// ---- line ----

double cLine::GetLongueur() { return vzPropGetFloat(hEnt, VZ_PROP_LINE_LENGTH); }
double cLine::GetX0() { return vzPropGetFloat(hEnt, VZ_PROP_LINE_XSTA); }
double cLine::GetY0() { return vzPropGetFloat(hEnt, VZ_PROP_LINE_YSTA); }
double cLine::GetZ0() { return vzPropGetFloat(hEnt, VZ_PROP_LINE_ZSTA); }
double cLine::GetX1() { return vzPropGetFloat(hEnt, VZ_PROP_LINE_XEND); }
double cLine::GetY1() { return vzPropGetFloat(hEnt, VZ_PROP_LINE_YEND); }
double cLine::GetZ1() { return vzPropGetFloat(hEnt, VZ_PROP_LINE_ZEND); }

HANDLE cLine::TransPoly() {
    return cent_convert::ToPolyline(*this, 0, {{GetX0(), GetY0(), GetZ0()}, {GetX1(), GetY1(), GetZ1()}},
                                    nullptr);
}

// ---- rectangle ----

double cRect::GetSurface() { return vzPropGetFloat(hEnt, VZ_PROP_RECT_AREA); }
double cRect::GetLongueur() { return vzPropGetFloat(hEnt, VZ_PROP_RECT_PERIM); }
double cRect::GetXC() { return vzPropGetFloat(hEnt, VZ_PROP_RECT_XCEN); }
double cRect::GetYC() { return vzPropGetFloat(hEnt, VZ_PROP_RECT_YCEN); }
double cRect::GetW() { return vzPropGetFloat(hEnt, VZ_PROP_RECT_WIDTH); }
double cRect::GetH() { return vzPropGetFloat(hEnt, VZ_PROP_RECT_HEIGHT); }
double cRect::GetAngle() { return vzPropGetFloat(hEnt, VZ_PROP_RECT_ANGLE); }

// Traced from the lower-left corner up, right, then down (clockwise with y up), then turned by the
// rectangle's angle about its centre.
HANDLE cRect::TransPoly() {
    const double xc = GetXC(), yc = GetYC(), w2 = GetW() / 2, h2 = GetH() / 2, angle = GetAngle();
    return cent_convert::ToPolyline(
        *this, 1,
        {{xc - w2, yc - h2, 0.0}, {xc - w2, yc + h2, 0.0}, {xc + w2, yc + h2, 0.0}, {xc + w2, yc - h2, 0.0}},
        [&](cPline& pline) { pline.Rotate(xc, yc, angle); });
}

// ---- circle ----

double cCercle::GetSurface() { return vzPropGetFloat(hEnt, VZ_PROP_CIRCLE_AREA); }
double cCercle::GetLongueur() { return vzPropGetFloat(hEnt, VZ_PROP_CIRCLE_LENGTH); }
double cCercle::GetXC() { return vzPropGetFloat(hEnt, VZ_PROP_CIRCLE_XCEN); }
double cCercle::GetYC() { return vzPropGetFloat(hEnt, VZ_PROP_CIRCLE_YCEN); }
double cCercle::GetRayon() { return vzPropGetFloat(hEnt, VZ_PROP_CIRCLE_RADIUS); }

// Two vertices on the horizontal diameter joined by two clockwise half circles (bulge -1).
HANDLE cCercle::TransPoly() {
    const double xc = GetXC(), yc = GetYC(), r = GetRayon();
    return cent_convert::ToPolyline(*this, 1, {{xc - r, yc, 0.0}, {xc + r, yc, 0.0}}, [](cPline& pline) {
        pline.SetBulge(0, -1.0);
        pline.SetBulge(1, -1.0);
    });
}

// ---- texts ----

double cText::GetX() { return vzPropGetFloat(hEnt, VZ_PROP_TEXT_POSX); }
double cText::GetY() { return vzPropGetFloat(hEnt, VZ_PROP_TEXT_POSY); }
double cWText::GetX() { return vzPropGetFloat(hEnt, VZ_PROP_TEXTWIN_POSX); }
double cWText::GetY() { return vzPropGetFloat(hEnt, VZ_PROP_TEXTWIN_POSY); }

// ---- image reference ----

HANDLE cRaster::Add(HANDLE block, HANDLE image, double x, double y, double width, double height,
                    BOOL border) {
    hEnt = vzBlockAddImageRef(block, image, x, y, width, height, border);
    return hEnt;
}

// ---- block reference ----

double cBlockRef::GetX() { return vzPropGetFloat(hEnt, VZ_PROP_BLKREF_POSX); }
double cBlockRef::GetY() { return vzPropGetFloat(hEnt, VZ_PROP_BLKREF_POSY); }
