/*
 * Points and segments sit in lists that own them, beside multimap indexes that borrow the same
 * pointers. A point enters through Add or Insert, which fill the list, the X index and the number
 * index; the Y and Z indexes stay as they were until TriY or TriZ rebuilds them. Searches and
 * walks share one cursor per index, so a search made during a walk changes where the walk goes on.
 * A gSeg keeps end points given by coordinates in its own gNodes, where equal x and y yield the
 * same object, so segments can be compared by the addresses of their ends.
 */
#include "rectify/geometry_nodes.h"

#include <algorithm>
#include <cmath>

namespace geometry_nodes_detail {

// Removes the entry holding p from an index: looked for under key first, then anywhere (the point's
// coordinate may have changed since it was entered). The cursor moves to the end when it stood on it.
template <typename Map, typename Key>
void Remove(Map& index, typename Map::iterator* cursor, const Key& key, const void* p) {
    auto it = index.end();
    auto range = index.equal_range(key);
    for (auto i = range.first; i != range.second; ++i)
        if (i->second == p) {
            it = i;
            break;
        }
    // The fallback is a linear scan of the whole index. It also runs, and finds nothing, for a
    // point that was never entered, such as one added after the last TriY.
    if (it == index.end())
        it = std::find_if(index.begin(), index.end(), [p](const auto& e) { return e.second == p; });
    if (it == index.end())
        return;
    // Erasing from a multimap invalidates iterators to the erased entry alone, so a cursor on
    // another entry can stay where it is. The test must come before the erase, while both
    // iterators are still valid.
    if (cursor && *cursor == it)
        *cursor = index.end();
    index.erase(it);
}

}  // namespace geometry_nodes_detail

// ---- Point set ----

gNodes::gNodes()
    : PointCourant(mPointX.end()), PointCourantY(mPointY.end()), PointCourantZ(mPointZ.end()),
      NCourant(mPointN.end()) {}

gNodes::~gNodes() { Clear(); }

void gNodes::Clear() {
    for (gPoint* p : Points)
        delete p;
    Points.clear();
    mPointX.clear();
    mPointY.clear();
    mPointZ.clear();
    mPointN.clear();
    // Clearing a map invalidates the iterators into its entries, so each cursor is put back on the
    // end of its own index.
    PointCourant = mPointX.end();
    PointCourantY = mPointY.end();
    PointCourantZ = mPointZ.end();
    NCourant = mPointN.end();
}

int gNodes::GetCount() const { return static_cast<int>(Points.size()); }

gPoint* gNodes::GetItem(int Value) const {
    if (Value < 0 || Value >= GetCount())
        return nullptr;
    return Points[static_cast<size_t>(Value)];
}

bool gNodes::Acceptable(const gPoint* p) { return p && geometry_detail::Finite({p->x, p->y, p->z}); }

void gNodes::Enter(gPoint* p) {
    mPointN.emplace(p->GetNo(), p);
    mPointX.emplace(p->x, p);  // after the equal keys already there: insertion order among them
}

gPoint* gNodes::Add(gPoint* p) {
    if (!Acceptable(p))
        return nullptr;
    // An entry's key is the x it had when entered, so comparing the pointers filed under p's x is
    // enough to recognise a held point without scanning the list.
    auto range = mPointX.equal_range(p->x);
    for (auto i = range.first; i != range.second; ++i)
        if (i->second == p)
            return p;  // held already: entering it twice would free it twice
    Points.push_back(p);
    Enter(p);
    return p;
}

gPoint* gNodes::Add(double x, double y, double z) {
    if (!geometry_detail::Finite({x, y, z}))
        return nullptr;
    return Add(new gPoint(x, y, z));
}

gPoint* gNodes::AddUnique(double x, double y, double z) {
    if (!geometry_detail::Finite({x, y, z}))
        return nullptr;
    // A hit keeps its own z: with (1, 2, 0) held, asking for (1, 2, 5) returns the point whose z
    // is 0.
    if (gPoint* found = Egal(x, y))
        return found;
    return Add(x, y, z);
}

gPoint* gNodes::AddUnique(gPoint* p) {
    if (!Acceptable(p))
        return nullptr;
    // The caller has to compare the result with p: a different pointer means that p was not taken
    // and is still the caller's to free.
    if (gPoint* found = Egal(p->x, p->y))
        return found;
    return Add(p);
}

gPoint* gNodes::Egal(double x, double y) { return Proche(x, y, 0.0); }

// Walks one index over the band key - Tol to key + Tol and measures the plane distance of each
// point met. With Tol 1 and x 5 it starts at the first key not below 4 and stops at the first
// point whose x exceeds 6. The cursor is left where the walk stopped, which is the returned point
// only after an exact hit, so XSuivant or YSuivant goes on from there. Refused arguments leave the
// cursor untouched.
gPoint* gNodes::Nearest(Index& index, Index::iterator& cursor, double x, double y, double Tol, bool byY) {
    if (index.empty() || !geometry_detail::Finite({x, y, Tol}) || Tol < 0.0)
        return nullptr;
    const double key = byY ? y : x;
    gPoint* best = nullptr;
    double d = Tol;
    for (cursor = index.lower_bound(key - Tol); cursor != index.end(); ++cursor) {
        gPoint* p = cursor->second;
        if ((byY ? p->y - y : p->x - x) > Tol)
            break;
        const double dist = Distance(p->x - x, p->y - y);
        // As d starts at Tol, a point exactly Tol away still qualifies. With Tol 0, as Egal passes
        // it, only a distance of 0 does, and the first such point ends the walk.
        if (dist <= d) {
            best = p;
            d = dist;
            if (dist == 0.0)
                break;
        }
    }
    return best;
}

gPoint* gNodes::Proche(double x, double y, double Tol) { return Nearest(mPointX, PointCourant, x, y, Tol, false); }

gPoint* gNodes::ProcheY(double x, double y, double Tol) {
    return Nearest(mPointY, PointCourantY, x, y, Tol, true);
}

gPoint* gNodes::Insert(int Index, gPoint* p) {
    if (Index < 0 || Index >= GetCount() || !Acceptable(p))
        return nullptr;
    // The whole list is searched, since a second entry of the same pointer would be freed twice by
    // Clear.
    if (std::find(Points.begin(), Points.end(), p) != Points.end())
        return nullptr;  // held already
    Points.insert(Points.begin() + Index, p);
    Enter(p);
    return p;
}

int gNodes::Delete(int Index) {
    gPoint* p = GetItem(Index);
    // A null from GetItem can be a separator as well as a bad position, so the range is tested on
    // its own. A separator is erased from the list and counts as a success.
    if (Index < 0 || Index >= GetCount())
        return 0;
    Points.erase(Points.begin() + Index);
    if (p) {
        // The indexes are cleaned before the point is freed because their keys are read from it.
        geometry_nodes_detail::Remove(mPointX, &PointCourant, p->x, p);
        geometry_nodes_detail::Remove(mPointY, &PointCourantY, p->y, p);
        geometry_nodes_detail::Remove(mPointZ, &PointCourantZ, p->z, p);
        geometry_nodes_detail::Remove(mPointN, &NCourant, p->GetNo(), p);
        delete p;
    }
    return 1;
}

gPoint* gNodes::ParNo(const QString& No) const {
    // The key is the number the point had when it was entered; a number changed afterwards does
    // not move the entry.
    auto it = mPointN.find(No);
    return it == mPointN.end() ? nullptr : it->second;
}

// Refreshes the keys after coordinates have been changed in place. Equal keys keep their list
// order because emplace puts each one behind those already there, and null separators are left
// out.
void gNodes::TriX() {
    mPointX.clear();
    for (gPoint* p : Points)
        if (p)
            mPointX.emplace(p->x, p);
    PointCourant = mPointX.end();
}

// The Y index is a snapshot: Add and Insert do not enter new points in it, so this has to run
// again before ProcheY or a Y walk is to see them.
void gNodes::TriY() {
    mPointY.clear();
    for (gPoint* p : Points)
        if (p)
            mPointY.emplace(p->y, p);
    PointCourantY = mPointY.end();
}

void gNodes::TriZ() {
    mPointZ.clear();
    for (gPoint* p : Points)
        if (p)
            mPointZ.emplace(p->z, p);
    PointCourantZ = mPointZ.end();
}

namespace geometry_nodes_detail {

gPoint* First(gNodes::Index& index, gNodes::Index::iterator& cursor) {
    cursor = index.begin();
    return cursor == index.end() ? nullptr : cursor->second;
}

gPoint* Next(gNodes::Index& index, gNodes::Index::iterator& cursor) {
    // A cursor already at the end stays there, so repeated calls keep returning null instead of
    // stepping past it.
    if (cursor == index.end())
        return nullptr;
    ++cursor;
    return cursor == index.end() ? nullptr : cursor->second;
}

gPoint* Previous(gNodes::Index& index, gNodes::Index::iterator& cursor) {
    // From the end position a step back gives the last point, so a walk that ran off the end can
    // be turned round. In an empty index begin and end coincide, which this test covers too.
    if (cursor == index.begin())
        return nullptr;
    --cursor;
    return cursor->second;
}

}  // namespace geometry_nodes_detail

gPoint* gNodes::XPremier() { return geometry_nodes_detail::First(mPointX, PointCourant); }
gPoint* gNodes::XSuivant() { return geometry_nodes_detail::Next(mPointX, PointCourant); }
gPoint* gNodes::XPrec() { return geometry_nodes_detail::Previous(mPointX, PointCourant); }
gPoint* gNodes::YPremier() { return geometry_nodes_detail::First(mPointY, PointCourantY); }
gPoint* gNodes::YSuivant() { return geometry_nodes_detail::Next(mPointY, PointCourantY); }
gPoint* gNodes::YPrec() { return geometry_nodes_detail::Previous(mPointY, PointCourantY); }
gPoint* gNodes::ZPremier() { return geometry_nodes_detail::First(mPointZ, PointCourantZ); }
gPoint* gNodes::ZSuivant() { return geometry_nodes_detail::Next(mPointZ, PointCourantZ); }

// ---- Segment list ----

gSeg::~gSeg() { Clear(); }

void gSeg::Clear() {
    // Segments only borrow their end points, so deleting them frees no point; the points go with
    // Nodes.Clear.
    for (gUnSeg* s : LSegs)
        delete s;
    LSegs.clear();
    mXSeg.clear();
    Nodes.Clear();
}

int gSeg::GetCount() const { return static_cast<int>(LSegs.size()); }

gUnSeg* gSeg::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount())
        return nullptr;
    return LSegs[static_cast<size_t>(Index)];
}

gUnSeg* gSeg::Add(gUnSeg* Seg) {
    if (!Seg || !Seg->p1 || !Seg->p2)
        return nullptr;
    LSegs.push_back(Seg);
    mXSeg.emplace(Seg->p1->x, Seg);
    return Seg;
}

gUnSeg* gSeg::Add(gPoint* p1, gPoint* p2) {
    if (!p1 || !p2)
        return nullptr;
    return Add(new gUnSeg(p1, p2));
}

gUnSeg* gSeg::Add(double x1, double y1, double z1, double x2, double y2, double z2) {
    if (!geometry_detail::Finite({x1, y1, z1, x2, y2, z2}))
        return nullptr;  // no end point entered for a segment that is refused
    // If both positions have the same x and y, the two calls return one object and the segment
    // gets p1 equal to p2.
    gPoint* a = Nodes.AddUnique(x1, y1, z1);
    gPoint* b = Nodes.AddUnique(x2, y2, z2);
    return Add(a, b);
}

gUnSeg* gSeg::AddUnique(double x1, double y1, double z1, double x2, double y2, double z2) {
    if (!geometry_detail::Finite({x1, y1, z1, x2, y2, z2}))
        return nullptr;  // no end point entered for a segment that is refused
    gPoint* a = Nodes.AddUnique(x1, y1, z1);
    gPoint* b = Nodes.AddUnique(x2, y2, z2);
    if (!a || !b)
        return nullptr;
    // Direction is ignored: adding A to B and then B to A leaves one segment, still running from A
    // to B, with Nb 2.
    if (gUnSeg* found = Egal(a, b)) {
        ++found->Nb;
        return found;
    }
    return Add(a, b);
}

gUnSeg* gSeg::AddUnique(gPoint* p1, gPoint* p2) {
    if (!p1 || !p2)
        return nullptr;
    // Only the coordinates are used, so the segment's ends are points of Nodes and not the objects
    // passed in. Those are freed even when the coordinates were refused and the result is null;
    // the caller must go on with the segment's p1 and p2.
    gUnSeg* s = AddUnique(p1->x, p1->y, p1->z, p2->x, p2->y, p2->z);
    // The points are the caller's copies; one that the list's own set holds is never freed here.
    auto held = [this](const gPoint* p) { return std::find(Nodes.Points.begin(), Nodes.Points.end(), p) != Nodes.Points.end(); };
    if (!held(p1))
        delete p1;
    if (p2 != p1 && !held(p2))
        delete p2;
    return s;
}

gUnSeg* gSeg::Egal(const gPoint* p1, const gPoint* p2) const {
    for (gUnSeg* s : LSegs)
        if ((s->p1 == p1 && s->p2 == p2) || (s->p1 == p2 && s->p2 == p1))
            return s;
    return nullptr;
}

int gSeg::Delete(int Index) {
    gUnSeg* s = GetItem(Index);
    if (!s)
        return 0;
    // The end points stay in Nodes, since other segments may share them and callers such as
    // Assemble still use them after the segment is gone.
    LSegs.erase(LSegs.begin() + Index);
    geometry_nodes_detail::Remove(mXSeg, nullptr, s->p1->x, s);
    delete s;
    // Removing the last segment also gives 0, so this result does not tell that case from a bad
    // index.
    return GetCount();
}

int gSeg::DeleteDoublons() {
    // The position advances only when nothing was deleted, because the next segment slides into
    // the freed place. A segment with Nb 2 goes entirely; it is not reduced to a single copy.
    for (int i = 0; i < GetCount();) {
        if (LSegs[static_cast<size_t>(i)]->Nb > 1)
            Delete(i);
        else
            ++i;
    }
    return GetCount();
}
