/*
 * Point chains are read from and written to engine polylines, tested for containing a point, and
 * combined as outlines. A boolean operation runs in a fixed order: Intersection splits both
 * outlines at their crossings, CollectEdges gathers the wanted edges into Segs, and Assemble joins
 * these end to end into this polyline's list. The split has to come first because an edge is then
 * judged by its midpoint alone. The operands keep the vertices they gained.
 */
#include "rectify/geometry_polyline.h"

#include <map>

#include "api/vizenta_ids.h"
#include "rectify/geometry_circle.h"

// ---- Engine polylines ----

int gPolyline::NewEnt(HANDLE hEnt) {
    if (hEnt == nullptr || vzPropGetInt(hEnt, vzapi::VZ_PROP_ENT_TYPE) != vzapi::VZ_ENT_POLYLINE)
        return 0;
    // Vertices are appended to the points already held; a caller that wants just this entity
    // empties the chain first.
    for (HANDLE ver = vzPlineGetFirstVer(hEnt); ver != nullptr; ver = vzPlineGetNextVer(hEnt, ver))
        Add(vzPropGetFloat(ver, vzapi::VZ_PROP_VER_X), vzPropGetFloat(ver, vzapi::VZ_PROP_VER_Y),
            vzPropGetFloat(ver, vzapi::VZ_PROP_VER_Z));
    Closed = vzPropGetBool(hEnt, vzapi::VZ_PROP_PLINE_CLOSED) ? 1 : 0;
    return GetCount();
}

HANDLE gPolyline::CreerEnt(HANDLE hBloc) {
    if (GetCount() < 2)
        return nullptr;
    HANDLE pline = vzBlockAddPolyline(hBloc, 0, 0, 0);
    HANDLE made = nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        const gPoint* p = Points[static_cast<size_t>(i)];
        // With six entries and a null at position 3, the polyline so far is finished and another
        // begins, as positions 4 and 5 follow. With the null at 4 a single point is left, so none
        // is begun and that point is skipped.
        if (p == nullptr) {
            if (pline) {
                vzPlineEnd(pline);
                vzEntUpdate(pline);
                made = pline;
            }
            // A new polyline only when at least two positions follow.
            pline = i < GetCount() - 2 ? vzBlockAddPolyline(hBloc, 0, 0, 0) : nullptr;
            continue;
        }
        if (pline == nullptr)
            continue;
        // A null position appends after the last vertex (a vertex given is the one to insert before).
        if (HANDLE ver = vzPlineAddVer(pline, nullptr, p->x, p->y))
            vzPropPutFloat(ver, vzapi::VZ_PROP_VER_Z, p->z);  // never with a null vertex: the engine's globals
    }
    if (pline) {
        vzPlineEnd(pline);
        vzEntUpdate(pline);
        made = pline;
    }
    // Polylines finished earlier stay in the block, though only the last handle is returned.
    return made;
}

void gPolyline::ClearAll() {
    // The inherited Clear empties the point list and its indexes but leaves Segs alone, hence the
    // second call.
    Clear();
    Segs.Clear();
}

// ---- Outline tests ----

int gPolyline::PointIn(double px, double py, int /*In*/) const {
    if (GetCount() < 3 || Points[0] == nullptr || !geometry_detail::Finite({px, py}))
        return 0;
    // Counts the edges passing below the point; an odd count means inside. For the square from (0,
    // 0) to (4, 4), the point (2, 1) has only the bottom edge below it, count 1, while (2, 5) has
    // the bottom and the top, count 2, so outside. The comparison of the two x sides also keeps
    // the division from meeting a zero width.
    int count = 0;
    const gPoint* p1 = Points[0];
    for (int j = 1; j < GetCount(); ++j) {
        const gPoint* p2 = Points[static_cast<size_t>(j)];
        if (p2 == nullptr)
            continue;
        if (p2->Egal(px, py) && count == 0)
            return 2;
        // Half-open in x: of two edges meeting at a vertex straight below or above the point exactly one
        // counts, and a vertical edge never does.
        if ((p1->x > px) != (p2->x > px) && py > p1->y + (p2->y - p1->y) / (p2->x - p1->x) * (px - p1->x))
            ++count;
        p1 = p2;
    }
    return count % 2;
}

int gPolyline::InsertPointAligne(double x, double y, double z) {
    if (!geometry_detail::Finite({x, y, z}))
        return 0;
    for (int i = 0; i + 1 < GetCount(); ++i) {
        const gPoint* a = Points[static_cast<size_t>(i)];
        const gPoint* b = Points[static_cast<size_t>(i + 1)];
        if (a == nullptr || b == nullptr || !PointSurSegment(x, y, a->x, a->y, b->x, b->y))
            continue;
        if (a->Egal(x, y) || b->Egal(x, y))
            return 0;
        // Insert places the point before position i + 1, so edge i becomes two edges. It cannot
        // refuse here: the position exists, the coordinates were checked and the object is new.
        return Insert(i + 1, new gPoint(x, y, z)) ? 1 : 0;
    }
    return 0;
}

int gPolyline::Intersection(gPolyline& Poly1, gPolyline& Poly2) {
    int inserted = 0;
    // The counts are read again at every step: each crossing splits an edge of both chains.
    for (int i = 0; i + 1 < Poly1.GetCount(); ++i) {
        for (int j = 0; j + 1 < Poly2.GetCount(); ++j) {
            // The ends are fetched again for each pair because an insertion changes where edge i
            // or j ends. The part cut off becomes the next edge and is tested in a later step.
            const gPoint* a = Poly1.Points[static_cast<size_t>(i)];
            const gPoint* b = Poly1.Points[static_cast<size_t>(i + 1)];
            const gPoint* c = Poly2.Points[static_cast<size_t>(j)];
            const gPoint* d = Poly2.Points[static_cast<size_t>(j + 1)];
            if (!a || !b || !c || !d)
                continue;
            double x, y;
            if (InterDroites(a->x, a->y, b->x, b->y, c->x, c->y, d->x, d->y, x, y) != kInterBoth)
                continue;
            // Both chains receive identical x and y values, which matters later: the segment list
            // joins end points only when their coordinates are exactly equal.
            const int first = Poly1.InsertPointAligne(x, y, 0.0);
            const int second = Poly2.InsertPointAligne(x, y, 0.0);
            if (first || second)
                ++inserted;
        }
    }
    return inserted;
}

// ---- Assembly and boolean operations ----

int gPolyline::Assemble(gSeg& Segs, int Mode) {
    // This empties the points only. The segments about to be joined may be this polyline's own
    // Segs and must survive.
    if (Mode == 0)
        Clear();
    // The chain holds copies of the segment list's points, one copy per place in the chain.
    auto append = [this](const gPoint* p) { Add(new gPoint(*p)); };
    auto prepend = [this](const gPoint* p, int at) {
        auto* copy = new gPoint(*p);
        if (!Insert(at, copy))
            delete copy;
    };
    bool assembled = false;
    for (;;) {
        // A chain is begun only while at least three segments remain, the fewest that can close an
        // outline; one or two left over stay in Segs.
        if (Segs.GetCount() < 3 || Segs.GetItem(0) == nullptr)
            break;
        const int start = Mode == 0 ? 0 : Mode;
        gUnSeg* first = Segs.GetItem(0);
        const gPoint* head = first->p1;
        const gPoint* tail = first->p2;
        append(head);
        append(tail);
        // Deleting a segment leaves its end points in the list's point set, so head and tail
        // remain valid and can be matched by address against the segments still to come.
        Segs.Delete(0);
        assembled = true;
        bool attached = true;
        while (attached) {
            attached = false;
            for (int k = 0; k < Segs.GetCount(); ++k) {
                gUnSeg* s = Segs.GetItem(k);
                // Either end of a segment may match, so its direction does not matter. The closing
                // segment fits the tail and adds the starting point again: A-B, B-C, C-A gives A,
                // B, C, A.
                if (s->p1 == tail) {
                    tail = s->p2;
                    append(tail);
                } else if (s->p2 == head) {
                    head = s->p1;
                    prepend(head, start);
                } else if (s->p2 == tail) {
                    tail = s->p1;
                    append(tail);
                } else if (s->p1 == head) {
                    head = s->p2;
                    prepend(head, start);
                } else {
                    continue;
                }
                // The scan restarts from the first segment after each attachment, since one passed
                // over before may fit the new head or tail.
                Segs.Delete(k);
                attached = true;
                break;
            }
        }
        if (Segs.GetCount() == 0 || GetCount() == 0)
            break;
        Points.push_back(nullptr);
        // The next chain's head belongs just behind the separator: after five points and a null at
        // position 5 it is 6, and later points put in front go there, not before the first chain.
        Mode = GetCount();
    }
    return assembled ? GetCount() : 0;
}

void gPolyline::CollectEdges(const gPolyline& Poly, const gPolyline* Other, int Want) {
    for (int i = 0; i + 1 < Poly.GetCount(); ++i) {
        const gPoint* a = Poly.Points[static_cast<size_t>(i)];
        const gPoint* b = Poly.Points[static_cast<size_t>(i + 1)];
        if (!a || !b || (a->x == b->x && a->y == b->y))
            continue;
        // After the split at the crossings an edge does not pass from inside to outside midway, so
        // its midpoint speaks for all of it.
        if (Other && Other->PointIn((a->x + b->x) / 2.0, (a->y + b->y) / 2.0) != Want)
            continue;
        Segs.AddUnique(a->x, a->y, a->z, b->x, b->y, b->z);
    }
}

int gPolyline::Inter(gPolyline& Poly1, gPolyline& Poly2) {
    Segs.Clear();
    Intersection(Poly1, Poly2);
    // Squares from (0, 0) to (4, 4) and from (2, 2) to (6, 6) cross at (4, 2) and (2, 4). Each
    // gives the two edges lying inside the other, and the four segments join into a chain of five
    // points.
    CollectEdges(Poly1, &Poly2, 1);
    CollectEdges(Poly2, &Poly1, 1);
    const int closed = Poly2.Closed;
    const int count = Assemble(Segs, 0);
    Closed = count > 0 && closed ? 1 : 0;
    return count;
}

int gPolyline::Union(gPolyline& Poly1, gPolyline& Poly2) {
    Segs.Clear();
    Intersection(Poly1, Poly2);
    // For the same two squares each outline keeps its four outer edges, and the eight segments
    // give nine points.
    CollectEdges(Poly1, &Poly2, 0);
    CollectEdges(Poly2, &Poly1, 0);
    const int closed = Poly2.Closed;
    // The operands' edges have been copied into Segs by now, so this polyline may itself be one of
    // the operands even though its points are cleared here.
    const int count = Assemble(Segs, 0);
    Closed = closed;
    return count;
}

int gPolyline::NonCommun(gPolyline& Poly1, gPolyline& Poly2) {
    Segs.Clear();
    Intersection(Poly1, Poly2);
    CollectEdges(Poly1, nullptr, -1);
    CollectEdges(Poly2, nullptr, -1);
    // An edge present in both outlines was merged into one segment with Nb 2 and is dropped here.
    // Two squares sharing a full side give eight edges, seven segments, and six after this call.
    // It has to precede Assemble, which does not look at Nb.
    Segs.DeleteDoublons();
    const int closed = Poly2.Closed;
    const int count = Assemble(Segs, 0);
    Closed = closed;
    return count;
}
