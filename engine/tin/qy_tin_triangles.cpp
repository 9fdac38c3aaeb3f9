/*
 * Keeps the triangle list of the surface: it creates and deletes triangles, numbers them,
 * refreshes their derived data and flips the edge between two of them. Bulk deletions first set
 * the delete mark in the keys during one walk and then remove everything marked in a single call.
 * Deletions also drop the grid index, whose cells point straight at the triangles. Code that
 * changes corners has to call Update on the triangle afterwards, as its box and plane are stored.
 */
#include <cmath>

#include "tin/qy_tin.h"

// Null corners are refused either way; `check` adds only the refusal of repeated corners.
CTinTrian* CQyTIN::AddTriangle(CTinPoint* a, CTinPoint* b, CTinPoint* c, bool check) {
    if (check && (!a || !b || !c || a == b || b == c || a == c)) return nullptr;
    if (!a || !b || !c) return nullptr;  // a triangle always has its three points
    auto* t = new CTinTrian(a, b, c);
    // The counter does not go back when single triangles are deleted, so numbers can have gaps
    // until RenumberTriangles.
    t->number = static_cast<int32_t>(nextTriangleNumber++);
    t->Update();
    triangles.Append(t);
    return t;
}

// One pass finds all three corners, the first point winning where numbers repeat. A number not
// found leaves a null corner, which AddTriangle refuses.
CTinTrian* CQyTIN::AddTriangleByNumbers(uint64_t na, uint64_t nb, uint64_t nc, bool check) {
    CTinPoint *a = nullptr, *b = nullptr, *c = nullptr;
    for (auto* o = points.GetFirst(); o && !(a && b && c); o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        if (!a && p->number == na) a = p;
        if (!b && p->number == nb) b = p;
        if (!c && p->number == nc) c = p;
    }
    return AddTriangle(a, b, c, check);
}

size_t CQyTIN::DeleteTrianglesOfPoint(const CTinPoint* point) {
    size_t n = 0;
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        if (t->HasPoint(point)) {
            t->key = kTinDeleteMark;
            ++n;
        }
    }
    if (n) {
        triangles.RemoveById(kTinDeleteMark);
        DropGrid();
    }
    return n;
}

// The caller marks the points beforehand and must keep them alive until this returns, because
// their keys are read through the triangles. Many points then cost one walk instead of one each.
size_t CQyTIN::DeleteTrianglesOfMarkedPoints() {
    size_t n = 0;
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        if (t->p1->key == kTinDeleteMark || t->p2->key == kTinDeleteMark || t->p3->key == kTinDeleteMark) {
            t->key = kTinDeleteMark;
            ++n;
        }
    }
    if (n) {
        triangles.RemoveById(kTinDeleteMark);
        DropGrid();
    }
    return n;
}

bool CQyTIN::DeleteTriangle(CTinTrian* triangle) {
    if (!triangle || !triangles.Remove(triangle)) return false;
    DropGrid();
    return true;
}

size_t CQyTIN::DeleteSelectedTriangles() {
    size_t n = 0;
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        if (t->IsSelected()) {
            t->key = kTinDeleteMark;
            ++n;
        }
    }
    if (n) triangles.RemoveById(kTinDeleteMark);
    DropGrid();
    return n;
}

void CQyTIN::ClearTriangleSelection() {
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) static_cast<CTinTrian*>(o)->SetSelected(false);
}

void CQyTIN::DeleteAllTriangles() {
    triangles.Clear();
    nextTriangleNumber = 0;
    // The contour lines were cut from these triangles, so they go too.
    isolines.Clear();
    DropGrid();
}

// Closes gaps in list order, starting at 0: numbers 0, 3 and 7 become 0, 1 and 2, and the next new
// triangle gets 3.
void CQyTIN::RenumberTriangles() {
    uint64_t n = 0;
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) static_cast<CTinTrian*>(o)->number = static_cast<int32_t>(n++);
    nextTriangleNumber = n;
}

// A null point means every triangle, and only then are the fill bands emptied.
size_t CQyTIN::UpdateTrianglesOfPoint(const CTinPoint* point) {
    size_t n = 0;
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        if (!point || t->HasPoint(point)) {
            t->Update();
            ++n;
        }
    }
    if (!point) fillBands.Clear();
    if (n) UpdateExtents();
    return n;
}

// True with a null neighbour means the edge is valid but no other triangle has it; false means
// there was no triangle or no such edge.
bool CQyTIN::TriangleNeighbour(const CTinTrian* t, int edge, CTinPoint*& a, CTinPoint*& b, CTinTrian*& neighbour) const {
    neighbour = nullptr;
    if (!t || !t->GetEdge(edge, a, b)) return false;
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* other = static_cast<CTinTrian*>(o);
        if (other != t && other->HasPoint(a) && other->HasPoint(b)) {
            neighbour = other;
            break;
        }
    }
    return true;
}

// Turns A = (u, v, a) and B = (v, u, b) into (u, b, a) and (v, a, b) by overwriting one corner in
// each, so both objects keep their identity and number.
bool CQyTIN::SwapTriangles(CTinTrian* ta, CTinTrian* tb) {
    if (!ta || !tb || ta == tb) return false;
    CTinPoint** va[3] = {&ta->p1, &ta->p2, &ta->p3};
    CTinPoint** vb[3] = {&tb->p1, &tb->p2, &tb->p3};
    // The shared edge runs u -> v in A and v -> u in B.
    int ia = -1, ib = -1;
    // The edge must run in opposite directions in the two triangles, so a pair wound differently
    // is refused.
    for (int i = 0; i < 3 && ia < 0; ++i)
        for (int j = 0; j < 3; ++j)
            if (*va[i] == *vb[(j + 1) % 3] && *va[(i + 1) % 3] == *vb[j]) {
                ia = i;
                ib = j;
                break;
            }
    if (ia < 0) return false;
    CTinPoint* u = *va[ia];
    CTinPoint* v = *va[(ia + 1) % 3];
    CTinPoint* a = *va[(ia + 2) % 3];
    CTinPoint* b = *vb[(ib + 2) % 3];
    // The new diagonal a-b must cross the old one u-v well inside both.
    const double dx1 = b->x - a->x, dy1 = b->y - a->y;
    const double dx2 = v->x - u->x, dy2 = v->y - u->y;
    const double d = dx1 * dy2 - dy1 * dx2;
    if (std::fabs(d) <= 1e-7) return false;
    const double wx = u->x - a->x, wy = u->y - a->y;
    const double s = (wx * dy2 - wy * dx2) / d;  // along a-b
    const double t = (wx * dy1 - wy * dx1) / d;  // along u-v
    // A crossing outside 0 to 1 means the four corners form no convex quadrilateral, and flipping
    // would make the triangles overlap. The 0.08 margin also refuses near-degenerate results; in a
    // unit square both values are 0.5.
    if (!(s > 0.08 && s < 0.92 && t > 0.08 && t < 0.92)) return false;
    *va[(ia + 1) % 3] = b;  // v in A
    *vb[(ib + 1) % 3] = a;  // u in B
    ta->Update();
    tb->Update();
    return true;
}
