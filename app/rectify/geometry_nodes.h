#pragma once

// Point sets and segment lists of the geometry library. A gNodes owns its points and keeps them in list
// order and in ordered indexes (by X always, by number always, by Y and Z after TriY and TriZ); a gSeg owns
// its segments and, in its own point set, their end points. Neither can be copied (each point has exactly
// one owner). Points whose coordinates are not all finite numbers are refused (they could not be ordered).

#include <QString>

#include <map>
#include <vector>

#include "rectify/geometry.h"

class gNodes {
public:
    using Index = std::multimap<double, gPoint*>;
    using NumberIndex = std::multimap<QString, gPoint*>;

    gNodes();
    ~gNodes();
    gNodes(const gNodes&) = delete;
    gNodes& operator=(const gNodes&) = delete;

    // Frees every point and empties the list and the four indexes; the cursors are reset.
    void Clear();
    int GetCount() const;
    // The point at list position Value; null outside 0..count-1.
    gPoint* GetItem(int Value) const;

    // Appends p and enters it in the X and number indexes; the set owns p from then on. Null when p is null
    // or has a coordinate that is not finite (p is then not taken). A point the set holds already is
    // returned as it is, not entered twice.
    gPoint* Add(gPoint* p);
    // A new point (x, y, z) added; null for coordinates that are not finite.
    gPoint* Add(double x, double y, double z);
    // The point already at (x, y) (z not compared), else a new one added.
    gPoint* AddUnique(double x, double y, double z);
    // The point already at (p.x, p.y) (p is then neither stored nor freed: the caller keeps it), else p added.
    gPoint* AddUnique(gPoint* p);
    // A point at exactly (x, y), or null.
    gPoint* Egal(double x, double y);
    // The nearest point within Tol of (x, y) in the XY plane (of equally near ones the last in X order; an
    // exact hit ends the search at once), or null. Walks the X index with PointCourant.
    gPoint* Proche(double x, double y, double Tol);
    // The same search over the Y index (current after TriY), with PointCourantY.
    gPoint* ProcheY(double x, double y, double Tol);
    // Inserts p at list position Index (0..count-1) and enters it in the X and number indexes; otherwise
    // (or for a null or non-finite p) does nothing and returns null, p not taken.
    gPoint* Insert(int Index, gPoint* p);
    // Frees the point at list position Index and removes it from the list and every index: 1, or 0 when
    // Index is out of range. A cursor on the removed point is moved to its index's end.
    int Delete(int Index);
    // The first point (in insertion order) whose number (GetNo) is No, or null.
    gPoint* ParNo(const QString& No) const;

    // Rebuild one index from the list, in list order.
    void TriX();
    void TriY();
    void TriZ();

    // Walks over the indexes: the first point, the next one (null once past the end), the previous one
    // (null when the current one is the first, the cursor staying there).
    gPoint* XPremier();
    gPoint* XSuivant();
    gPoint* XPrec();
    gPoint* YPremier();
    gPoint* YSuivant();
    gPoint* YPrec();
    gPoint* ZPremier();
    gPoint* ZSuivant();

    Index mPointX;
    Index mPointY;
    Index mPointZ;
    Index::iterator PointCourant;
    Index::iterator PointCourantY;
    Index::iterator PointCourantZ;
    NumberIndex mPointN;
    NumberIndex::iterator NCourant;
    // The points in list order; the set owns them. A polyline may keep null entries here as separators.
    std::vector<gPoint*> Points;

private:
    static bool Acceptable(const gPoint* p);
    void Enter(gPoint* p);
    gPoint* Nearest(Index& index, Index::iterator& cursor, double x, double y, double Tol, bool byY);
};

// One segment between two points of a segment list's point set.
class gUnSeg {
public:
    gUnSeg(gPoint* P1, gPoint* P2) : p1(P1), p2(P2) {}

    int Flag = 0;
    int Nb = 1;  // how many times the segment was added
    gPoint* p1 = nullptr;
    gPoint* p2 = nullptr;
    HANDLE hEnt = nullptr;
};

class gSeg {
public:
    gSeg() = default;
    ~gSeg();
    gSeg(const gSeg&) = delete;
    gSeg& operator=(const gSeg&) = delete;

    // Frees every segment and every end point.
    void Clear();
    int GetCount() const;
    gUnSeg* GetItem(int Index) const;
    // Appends Seg (the list owns it) and enters it in the X index by p1's x. Null for a null segment or one
    // without both end points (not taken).
    gUnSeg* Add(gUnSeg* Seg);
    // A new segment between two points (which the caller keeps in Nodes); null when either is null.
    gUnSeg* Add(gPoint* p1, gPoint* p2);
    // A new segment between the points at those coordinates (shared with existing ones at the same x, y);
    // null for coordinates that are not finite.
    gUnSeg* Add(double x1, double y1, double z1, double x2, double y2, double z2);
    // The segment between those two points when there is one already (its Nb then grows by 1), else Add.
    gUnSeg* AddUnique(double x1, double y1, double z1, double x2, double y2, double z2);
    // The same with the coordinates of p1 and p2, which the list then frees (one free when p1 is p2); null
    // (nothing freed) when either is null.
    gUnSeg* AddUnique(gPoint* p1, gPoint* p2);
    // The first segment in list order between p1 and p2 (either way round, compared as objects), or null.
    gUnSeg* Egal(const gPoint* p1, const gPoint* p2) const;
    // Frees the segment at Index: the new count, or 0 when Index is out of range.
    int Delete(int Index);
    // Deletes every segment added more than once (Nb > 1); the remaining count.
    int DeleteDoublons();

    std::vector<gUnSeg*> LSegs;
    std::multimap<double, gUnSeg*> mXSeg;
    gNodes Nodes;
};
