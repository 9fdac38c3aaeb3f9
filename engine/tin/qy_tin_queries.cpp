// Searches over points and edges, bounded deletes, sections of the surface and the staged points.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/geometry/ge_segment_intersect.h"
#include "tin/qy_tin.h"

namespace {

// Solves a + t*(b-a) = s1 + u*(s2-s1) with cross products; both ranges are closed, so touching at
// an end counts as meeting. The limit on d is an absolute one on the cross product, so parallel
// and overlapping segments, and extremely short ones, report no meeting. For the edge (0,0)-(4,0)
// and the segment (1,-1)-(1,1), d is 8, t is 0.25 and u is 0.5.
bool SegmentsMeetInTin(double ax, double ay, double bx, double by, const CGePoint& s1, const CGePoint& s2) {
    const double ex = bx - ax, ey = by - ay, sx = s2.x - s1.x, sy = s2.y - s1.y;
    const double d = ex * sy - ey * sx;
    if (std::fabs(d) <= 1e-7) return false;
    const double wx = s1.x - ax, wy = s1.y - ay;
    const double t = (wx * sy - wy * sx) / d, u = (wx * ey - wy * ex) / d;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

int CompareSectionDistance(const CQyObject* a, const CQyObject* b) {
    const double da = static_cast<const CInterPnt*>(a)->distance, db = static_cast<const CInterPnt*>(b)->distance;
    return da < db ? -1 : (da > db ? 1 : 0);
}

}  // namespace

// Edges are tried in GetEdge order and the first that meets the segment wins, even if another is
// nearer to s1. Without a hit, u and v keep what the caller had in them.
bool CTinTrian::CrossedEdge(const CGePoint& s1, const CGePoint& s2, CTinPoint*& u, CTinPoint*& v) const {
    for (int i = 0; i < 3; ++i) {
        CTinPoint *a, *b;
        GetEdge(i, a, b);
        if (SegmentsMeetInTin(a->x, a->y, b->x, b->y, s1, s2)) {
            u = a;
            v = b;
            return true;
        }
    }
    return false;
}

// Collects the points where the level passes through the edges and returns as soon as two distinct
// ones are known. With corner heights 0, 10 and 20 and level 5, the first edge gives f = 0.5, the
// second is skipped because it spans 10 to 20, and the third, running from 20 down to 0, gives f =
// 0.75.
bool CTinTrian::CutAtLevel(double z, CGeLine& out) const {
    bool haveStart = false;
    CGePoint start;
    for (int i = 0; i < 3; ++i) {
        CTinPoint *a, *b;
        GetEdge(i, a, b);
        if (!(std::min(a->z, b->z) <= z && z <= std::max(a->z, b->z))) continue;
        // Equal heights must be dealt with before the division below, whose divisor would be zero.
        if (a->z == b->z) {
            // The edge lies at the level: the whole edge, unless it has no length.
            if (std::fabs(a->x - b->x) <= 0.001 && std::fabs(a->y - b->y) <= 0.001) break;
            out = {a->x, a->y, b->x, b->y};
            return true;
        }
        const double f = (z - a->z) / (b->z - a->z);
        const CGePoint c{a->x + (b->x - a->x) * f, a->y + (b->y - a->y) * f};
        // A level through a corner yields that corner from both edges meeting there. The 0.001
        // test drops the repeat so that the remaining edge can supply the other end; a level that
        // only touches one corner ends with no line.
        if (!haveStart) {
            start = c;
            haveStart = true;
        } else if (std::fabs(c.x - start.x) > 0.001 || std::fabs(c.y - start.y) > 0.001) {
            out = {start.x, start.y, c.x, c.y};
            return true;
        }
    }
    out = {};
    return false;
}

bool CQyTIN::AddLoadedPoints(const std::vector<LoadedPoint>& staged) {
    size_t added = 0;
    for (const LoadedPoint& p : staged) {
        // Names are cut to 15 characters before the lookup, so longer names that agree in those
        // share one type.
        const std::u16string name = p.name.empty() ? u"Noname" : p.name.substr(0, 15);
        CTinPtype* type = AddPtype(name);
        if (!type) continue;
        // A draw text that the type already has is kept.
        if (type->drawText.empty()) type->SetDrawText(name);
        type->MakeCurrent();
        if (AddPoint(p.x, p.y, p.z)) ++added;
    }
    // Runs even when no point was accepted, since types may still have been added or made current.
    CountPointsPerType();
    UpdateExtents();
    return added > 0;
}

// The bounds are strict: a point on a side is not found, and corners given in reverse order find
// nothing. The first match in list order is returned.
CTinPoint* CQyTIN::FindPointInRect(double x0, double y0, double x1, double y1) const {
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        if (x0 < p->x && p->x < x1 && y0 < p->y && p->y < y1) return p;
    }
    return nullptr;
}

// The count is of filled slots, not of distinct points: for numbers 7, 7 and 9 a single point 7
// fills two slots. Slots left null show which numbers were not found, and among points with equal
// numbers the first in the list wins.
int CQyTIN::FindPointsByNumber(const uint64_t (&numbers)[3], CTinPoint* (&found)[3]) const {
    found[0] = found[1] = found[2] = nullptr;
    int count = 0;
    for (auto* o = points.GetFirst(); o && count < 3; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        for (int i = 0; i < 3; ++i)
            if (!found[i] && p->number == numbers[i]) {
                found[i] = p;
                ++count;
            }
    }
    return count;
}

CTinPoint* CQyTIN::GetThirdPoint(bool& isLast) const {
    isLast = false;
    if (points.Count() < 3) return nullptr;
    CQyObject* third = points.GetFirst()->GetNextItem()->GetNextItem();
    isLast = third->GetNextItem() == nullptr;
    return static_cast<CTinPoint*>(third);
}

size_t CQyTIN::DeleteTrianglesInRect(double x0, double y0, double x1, double y1, bool alsoCrossed) {
    const CGePoint corner[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    size_t n = 0;
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        bool hit = t->xmin >= x0 && t->xmax <= x1 && t->ymin >= y0 && t->ymax <= y1;
        // The sides are tested only when the box test failed, and the loop stops at the first
        // crossing. A triangle that surrounds the whole rectangle crosses no side and therefore
        // stays.
        for (int i = 0; !hit && alsoCrossed && i < 4; ++i) hit = t->CrossesSegment(corner[i], corner[(i + 1) % 4]);
        if (hit) {
            t->key = kTinDeleteMark;
            ++n;
        }
    }
    if (n) {
        // Removal waits until the walk is over, because the walk needs each item's link to the
        // next. The grid cells hold plain pointers to triangles, so the index is dropped with
        // them.
        triangles.RemoveById(kTinDeleteMark);
        DropGrid();
    }
    return n;
}

bool CQyTIN::PickEdge(const CGePoint& s1, const CGePoint& s2, CTinPoint*& a, CTinPoint*& b, CTinTrian*& triangle,
                      CTinTrian*& neighbour) const {
    const double x0 = std::min(s1.x, s2.x), x1 = std::max(s1.x, s2.x);
    const double y0 = std::min(s1.y, s2.y), y1 = std::max(s1.y, s2.y);
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        // Cheap rejection by the stored boxes before the edge tests; boxes that merely touch go on
        // to the exact test.
        if (t->xmax < x0 || t->xmin > x1 || t->ymax < y0 || t->ymin > y1) continue;
        if (!t->CrossedEdge(s1, s2, a, b)) continue;
        triangle = t;
        neighbour = nullptr;
        // A second pass over the list looks for the triangle across the edge; neighbour stays null
        // when there is none, as on the outer rim.
        for (auto* q = triangles.GetFirst(); q; q = q->GetNextItem())
            if (q != t && static_cast<CTinTrian*>(q)->HasEdge(a, b)) {
                neighbour = static_cast<CTinTrian*>(q);
                break;
            }
        return true;
    }
    return false;
}

bool CQyTIN::AddSectionPoint(const CGeLine& line, CTinPoint* a, CTinPoint* b) {
    CGePoint c;
    const CGeLine edge{a->x, a->y, b->x, b->y};
    // The ranges reach slightly past both ends, so that rounding does not lose a crossing at a
    // triangle corner. A line through a corner can thus give one point for each edge meeting
    // there, as repeats are judged by edge and not by position.
    if (IntersectSegments(line, edge, &c, -1e-5, 1.00001, -1e-5, 1.00001) != kGeMeetInRange) return false;
    // Each edge once, whichever way round.
    for (auto* o = sectionPoints.GetFirst(); o; o = o->GetNextItem()) {
        auto* s = static_cast<CInterPnt*>(o);
        if ((s->a == a && s->b == b) || (s->a == b && s->b == a)) return false;
    }
    const double length = std::hypot(b->x - a->x, b->y - a->y);
    // Height is interpolated by distance from a: with heights 10 and 20, an edge 8 long and a
    // crossing 2 from a, z is 12.5. An edge without length takes a's height.
    const double z = length > 0 ? a->z + (b->z - a->z) * std::hypot(c.x - a->x, c.y - a->y) / length : a->z;
    sectionPoints.Append(new CInterPnt(a, b, c.x, c.y, z, std::hypot(c.x - line.x1, c.y - line.y1)));
    ++sectionCount;
    return true;
}

// Replaces the previous section. An edge shared by two triangles is offered twice, and
// AddSectionPoint refuses the second offer.
size_t CQyTIN::SectionLine(double x0, double y0, double x1, double y1) {
    sectionPoints.Clear();
    sectionCount = 0;
    const CGeLine line{x0, y0, x1, y1};
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        for (int i = 0; i < 3; ++i) {
            CTinPoint *a, *b;
            t->GetEdge(i, a, b);
            AddSectionPoint(line, a, b);
        }
    }
    // GetSectionPoint counts along the list, so its index follows the distance from (x0, y0) only
    // after this sort.
    if (sectionCount) sectionPoints.Sort(CompareSectionDistance);
    return sectionCount;
}

// The index is zero-based and each call walks from the head of the list. On failure all three
// outputs are zero.
bool CQyTIN::GetSectionPoint(size_t index, double& x, double& y, double& z) const {
    x = y = z = 0;
    if (index >= sectionCount) return false;
    auto* o = sectionPoints.GetFirst();
    for (size_t i = 0; i < index && o; ++i) o = o->GetNextItem();
    if (!o) return false;
    auto* s = static_cast<const CInterPnt*>(o);
    x = s->x;
    y = s->y;
    z = s->z;
    return true;
}

uint8_t CQyTIN::SetExtraBlock(const uint8_t (&block)[255]) {
    // The area is larger than the block, so bytes 255 to 511 are left zero.
    std::memset(extraBlock, 0, sizeof extraBlock);
    std::memcpy(extraBlock, block, 255);
    return block[254];
}
