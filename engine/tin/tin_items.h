#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/geometry/ge_point.h"
#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

class CQyTIN;

// Kind tag and type codes of the items of a triangulated surface; the property functions recognise an item
// handle by them.
enum : uint16_t { kTinItemTag = 2206 };
enum : int16_t { kTinPtypeType = 11350, kTinPointType = 11351, kTinTrianType = 11352 };
// Key given to items that one pass of CQyList::RemoveById then deletes.
constexpr uint64_t kTinDeleteMark = 1234554321u;

inline bool IsTinPtype(const CQyObject* o) { return o && o->tag == kTinItemTag && o->type == kTinPtypeType; }
inline bool IsTinPoint(const CQyObject* o) { return o && o->tag == kTinItemTag && o->type == kTinPointType; }
inline bool IsTinTrian(const CQyObject* o) { return o && o->tag == kTinItemTag && o->type == kTinTrianType; }

// An owned text that may be absent.
using TinText = std::unique_ptr<std::u16string>;

// A named kind of survey point. Its id is the item key.
class CTinPtype : public CQyObject {
public:
    CTinPtype(CQyTIN* tin, uint64_t id) : CQyObject(id, kTinPtypeType, kTinItemTag), tin(tin) {}

    const char16_t* ListName() const override { return name.c_str(); }

    // Refuses an empty name and a name that a type of the same surface has, this one included.
    bool SetName(const std::u16string& text);
    // Keeps at most 15 characters; returns how many.
    size_t SetDrawText(const std::u16string& text);
    void SetVisible(bool on) { visible = on; }
    void SetTriangulation(bool on) { triangulation = on; }
    bool IsCurrent() const;
    void MakeCurrent();
    // Without a request: clears the delete mark and allows. With one: refused while points use the type.
    bool MayDelete(bool request);
    void Assign(const CTinPtype& other);

    CQyTIN* tin;
    std::u16string name;
    std::u16string drawText;
    TinText description;
    uint32_t refs = 0;
    bool visible = true;
    bool triangulation = true;
    bool deleteMark = false;
    uint16_t spare1 = 0;
    uint16_t spare2 = 1;
    uint32_t colour = 0x0000FF;
};

// A survey point.
class CTinPoint : public CQyObject {
public:
    static constexpr int kNoteLines = 10;
    static constexpr int kNoteLineSize = 32;  // 31 characters and the terminator

    CTinPoint(CTinPtype* type, double x, double y, double z)
        : CQyObject(0, kTinPointType, kTinItemTag), ptype(type), x(x), y(y), z(z) {}

    // Keeps a name of 1..127 characters; any other clears the name.
    void SetName(const std::u16string& text);
    // Accepted only when the surface is valid and the type is one of its own.
    bool SetPtype(CTinPtype* type, const CQyTIN* tin);
    void SetExtraText(const std::u16string& text);
    void SetImageFile(const std::u16string& text);
    void SetNote(const std::u16string& text);
    // The note as ten lines of at most 31 characters each.
    bool GetNoteLine(int line, char16_t* buffer, size_t size) const;
    bool SetNoteLine(int line, const std::u16string& text);

    CGePoint Xy() const { return {x, y}; }

    CTinPtype* ptype;
    TinText name;
    TinText extraText;
    uint64_t number = 0;
    uint8_t mark = 0;  // working mark of the copy inside the boundary and of the automatic boundary
    TinText imageFile;
    TinText note;
    double x, y, z;
    uint32_t triMark = 0;  // 0 not taken, 1 boundary vertex, 2 inside the boundary
    uint8_t visibleInView = 0;
};

// A triangle of the surface with its plane z(x, y) = z0 + a * (y - y0) - b * (x - x0).
class CTinTrian : public CQyObject {
public:
    CTinTrian(CTinPoint* a, CTinPoint* b, CTinPoint* c)
        : CQyObject(0, kTinTrianType, kTinItemTag), p1(a), p2(b), p3(c) {}

    void UpdatePlane();
    void UpdateExtents();
    void Update() { UpdateExtents(); UpdatePlane(); }
    // Strictly inside, for either vertex order: a point on an edge or a vertex is outside.
    bool ContainsPoint(double x, double y) const;
    bool BoxHolds(double x, double y) const { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; }
    double ZAt(double x, double y) const { return z0 + a * (y - y0) - b * (x - x0); }
    bool CrossesSegment(const CGePoint& s1, const CGePoint& s2) const;
    bool CrossesAnySegment(const CGeLine* segments, size_t n) const {
        for (size_t i = 0; i < n; ++i)
            if (CrossesSegment({segments[i].x1, segments[i].y1}, {segments[i].x2, segments[i].y2})) return true;
        return false;
    }
    // The first edge (p1-p2, p2-p3, p3-p1) that meets the segment.
    bool CrossedEdge(const CGePoint& s1, const CGePoint& s2, CTinPoint*& u, CTinPoint*& v) const;
    // The piece of the triangle at height z; false when it does not reach two distinct points.
    bool CutAtLevel(double z, CGeLine& out) const;
    void GetVertices(CGePoint (&out)[3]) const { out[0] = p1->Xy(), out[1] = p2->Xy(), out[2] = p3->Xy(); }
    bool HasPoint(const CTinPoint* p) const { return p && (p1 == p || p2 == p || p3 == p); }
    bool HasEdge(const CTinPoint* u, const CTinPoint* v) const { return u != v && HasPoint(u) && HasPoint(v); }
    // 0: p1-p2, 1: p2-p3, 2: p3-p1.
    bool GetEdge(int n, CTinPoint*& u, CTinPoint*& v) const;
    bool IsSelected() const { return (flags & 1) != 0; }
    void SetSelected(bool on) { flags = on ? (flags | 1) : (flags & ~1); }
    // Direction of steepest descent in [0, 2pi); 0 for a flat triangle.
    double FlowDirection() const;

    double x0 = 0, y0 = 0, z0 = 0, a = 0, b = 0;
    double nx = 0, ny = 0, nz = 1;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    double zmin = 0, zmax = 0;
    double cx = 0, cy = 0, cz = 0;
    bool flat = true;
    int32_t number = 0;
    uint8_t flags = 0;
    CTinPoint* p1;
    CTinPoint* p2;
    CTinPoint* p3;
    uint8_t viewBits = 0;
    uint8_t visibleInView = 0;
};

// A colour-fill band between two heights, with its place in the surface's height range.
class CFillRange : public CQyObject {
public:
    CFillRange(double from, double to, double zmin, double zrange)
        : zFrom(from), zTo(to), relative(zrange != 0 ? ((from + to) / 2 - zmin) / zrange : 0) {}
    double zFrom, zTo, relative;
};

// A point considered as the next point of the automatic boundary: its distance from the current boundary
// point and its turn from the way back.
class CBandCand : public CQyObject {
public:
    CBandCand(CTinPoint* point, double distance, double angle) : point(point), distance(distance), angle(angle) {}
    CTinPoint* point;
    double distance, angle;
};

// A crossing of a section line with an edge of the surface.
class CInterPnt : public CQyObject {
public:
    CInterPnt(CTinPoint* a, CTinPoint* b, double x, double y, double z, double distance)
        : a(a), b(b), x(x), y(y), z(z), distance(distance) {}
    CTinPoint* a;
    CTinPoint* b;
    double x, y, z, distance;
};
