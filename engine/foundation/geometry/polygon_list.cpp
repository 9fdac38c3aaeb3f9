/*
 * Builds, walks, copies, measures and transforms a list of polylines whose objects may be of mixed
 * kinds. Walks start with FirstPolygonItem and advance with NextPolygonItem, both of which skip
 * objects without the polygon tag, so the loops see polygon items alone. The adders build a new
 * item and append it, and the list then owns it until it is cleared. The list-wide operations hold
 * no state of their own: they add up or combine what the items report, or change the items in
 * place. An empty list gives zero totals, a zero box and false.
 */
#include "foundation/geometry/polygon_list.h"

#include <algorithm>

#include "foundation/geometry/geom_state.h"

// The polygon list and its list-wide operations.

namespace {
// Returns `o` itself when it already is a polygon item, so a caller that wants the next one must
// pass the following object, as NextPolygonItem does.
CItemPline* PolygonItemFrom(CQyObject* o) {
    while (o && !IsPolygonItem(o))
        o = o->GetNextItem();
    // The tag test in the loop is what makes this downcast valid; a null from the end of the list
    // passes through it as null.
    return static_cast<CItemPline*>(o);
}

// The returned pointer is borrowed: clearing or destroying the list deletes the item, and the
// caller must not.
CItemPline* AppendItem(PolygonList& list, CItemPline* item) {
    list.Append(item);
    return item;
}
}  // namespace

CItemPline* FirstPolygonItem(const PolygonList& list) { return PolygonItemFrom(list.GetFirst()); }

CItemPline* NextPolygonItem(const CItemPline* item) {
    return item ? PolygonItemFrom(item->GetNextItem()) : nullptr;
}

bool IsPolygonItem(const CQyObject* object) { return object && object->tag == kPolygonItemTag; }

// ---- the list ----

void PolygonListInit(PolygonList& list) {
    list.Clear();
    list.headerValue1 = 0;
    list.headerValue2 = 0;
    std::fill(std::begin(list.values), std::end(list.values), 0.0);
}

// Only the items go; the header values and the five doubles keep their contents, unlike in
// PolygonListInit.
void PolygonListClear(PolygonList& list) { list.Clear(); }

void PolygonListDestroy(PolygonList* list) { delete list; }

// ---- adding items ----

CItemPline* AddPolygonItem(PolygonList& list, uint64_t userValue) {
    return AppendItem(list, new CItemPline(userValue));
}

CItemPline* AddPointsPolygon(PolygonList& list, const CGePoint* points, size_t count, bool closedFlag,
                             uint64_t userValue) {
    return AppendItem(list, new CItemPline(points, count, closedFlag, userValue));
}

CItemPline* AddPolylinePolygon(PolygonList& list, const CGePolyline& polyline, uint64_t userValue) {
    return AppendItem(list, new CItemPline(polyline, userValue));
}

CItemPline* AddItemCopy(PolygonList& list, const CItemPline& item) {
    // The cast to the base picks the constructor that takes a polyline and a user value, rather
    // than the item's copy constructor, which CopyPolygonList uses to carry the second value too.
    return AppendItem(list, new CItemPline(static_cast<const CGePolyline&>(item), item.userValue));
}

CItemPline* AddSegmentPolygon(PolygonList& list, const CGeLine& segment) {
    return AppendItem(list, new CItemPline(segment.x1, segment.y1, segment.x2, segment.y2));
}

CItemPline* AddTwoPointPolygon(PolygonList& list, const CGePoint& p1, const CGePoint& p2) {
    return AppendItem(list, new CItemPline(p1.x, p1.y, p2.x, p2.y));
}

size_t CopyPolygonList(PolygonList& destination, const PolygonList& source, bool dropUserValues) {
    size_t copied = 0;
    // Must come before the Clear below, which would delete the source items before they could be
    // copied.
    if (&destination == &source) {
        for (CItemPline* item = FirstPolygonItem(destination); item; item = NextPolygonItem(item)) {
            if (dropUserValues) {
                item->userValue = 0;
                item->secondValue = 0;
            }
            ++copied;
        }
        return copied;
    }
    // Objects of other kinds in the destination go as well, and those in the source are not
    // copied. The destination's header values and doubles stay as they were.
    destination.Clear();
    for (const CItemPline* item = FirstPolygonItem(source); item; item = NextPolygonItem(item)) {
        if (dropUserValues)
            AppendItem(destination, new CItemPline(static_cast<const CGePolyline&>(*item), 0));
        else
            AppendItem(destination, new CItemPline(*item));
        ++copied;
    }
    return copied;
}

// ---- list-wide operations ----

void OpenPolygonList(PolygonList& list) {
    for (CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item))
        item->OpenExplicitly();
}

uint64_t PolygonListVertexCount(const PolygonList& list) {
    uint64_t total = 0;
    for (const CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item))
        total += item->Count();
    return total;
}

void PolygonListExtents(const PolygonList& list, CGeLine& box) {
    box = CGeLine{};
    bool any = false;
    for (const CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item)) {
        if (!item->First())
            continue;
        CGeLine b;
        item->GetExtents(b);
        // The first box is taken whole, since a union with the initial zero box would pull in the
        // origin: a lone box from (5,5) to (8,8) would come out as (0,0) to (8,8).
        if (!any) {
            box = b;
            any = true;
            continue;
        }
        box.x1 = std::min(box.x1, b.x1);
        box.y1 = std::min(box.y1, b.y1);
        box.x2 = std::max(box.x2, b.x2);
        box.y2 = std::max(box.y2, b.y2);
    }
}

double PolygonListLength(const PolygonList& list) {
    double total = 0.0;
    for (const CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item))
        total += item->Length();
    return total;
}

double PolygonListArea(const PolygonList& list) {
    double total = 0.0;
    for (const CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item)) {
        // Areas are added without sign, so a hole enlarges the total: an outline of 100 with a
        // separate inner loop of 20 gives 120.
        if (item->Count() >= 3)
            total += item->Area(true);
    }
    return total;
}

bool PolygonListCrossesBox(const PolygonList& list, const CGeLine& box) {
    for (const CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item)) {
        if (item->FirstSegmentInBox(box))
            return true;
    }
    return false;
}

size_t PolygonListToLineList(const PolygonList& list, CQyList& lines) {
    // `lines` must not be the list being read, as its items would be deleted here before the walk.
    lines.Clear();
    const double tolerance = GeState().PointTolerance;
    size_t added = 0;
    for (const CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item)) {
        const CGeVertex* first = item->First();
        for (const CGeVertex* v = first; v; v = v->Next()) {
            // The last vertex pairs with the first, so a triangle gives 3 lines and a two-vertex
            // item gives 2, there and back. A single vertex pairs with itself and gives none;
            // where the first vertex is repeated at the end, the closing edge has no length and is
            // skipped.
            const CGeVertex* w = v->Next() ? v->Next() : first;
            if (PointsSameWithin(v->Point(), w->Point(), tolerance))
                continue;
            AppendLineItem(lines, v->Point(), w->Point(), 0);
            ++added;
        }
    }
    return added;
}

void MovePolygonList(PolygonList& list, double dx, double dy) {
    for (CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item))
        item->Move(dx, dy);
}

void RotatePolygonList(PolygonList& list, const CGePoint& centre, double angle) {
    for (CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item))
        item->Rotate(centre, angle);
}

void RotateMovePolygonList(PolygonList& list, const CGePoint& centre, double angle, const CGePoint& vector) {
    for (CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item))
        item->RotateMove(centre, angle, vector);
}

void ScalePolygonList(PolygonList& list, const CGePoint& base, double sx, double sy) {
    for (CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item))
        item->Scale(base, sx, sy);
}

// Vertices keep their order, so a mirrored loop runs the opposite way round; PolygonListArea is
// unaffected, since it ignores direction.
void MirrorPolygonList(PolygonList& list, const CGeLine& line) {
    for (CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item)) {
        for (CGeVertex* v = item->First(); v; v = v->Next()) {
            CGePoint p = v->Point();
            MirrorPointAboutLine(p, line);
            v->x = p.x;
            v->y = p.y;
        }
    }
}

void SetPolygonListUserValues(PolygonList& list) {
    // Earlier user values are lost, while second values are left alone.
    for (CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item))
        item->userValue = 278;
}
