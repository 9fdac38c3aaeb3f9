#pragma once

// Point chains of the geometry library: an outline tested for containing a point, points inserted on its
// edges, boolean operations on two closed outlines (common part, union, the edges they do not share), and
// the link to engine polylines. The chain's list may hold null entries, each separating two chains; edge i
// joins points i and i + 1 when neither is null. A closed outline repeats its first point at the end.
//
// The polyline owns every point of its list, as a gNodes does: the chains that Assemble builds are copies
// of the segment list's points, so clearing either frees each point once.

#include "rectify/geometry_nodes.h"

class gPolyline : public gNodes {
public:
    // Reads an engine polyline: one point per vertex, Closed from its closed flag; the point count, or 0
    // (nothing added) when hEnt is not a polyline.
    int NewEnt(HANDLE hEnt);
    // Makes engine polylines in block hBloc from the chains (a null entry ends one; fit type 0, open, not
    // filled; each vertex's z set). The last polyline made, or null when there are fewer than 2 points.
    HANDLE CreerEnt(HANDLE hBloc);
    // Frees the points and clears the working segments.
    void ClearAll();
    // Even-odd test of (px, py) against the chain: 1 inside, 0 outside, 2 on a vertex met before any edge
    // was counted. An edge counts when it passes below the point within [its lower x, its upper x): a point
    // straight above or below a vertex is counted once, not twice or never. 0 for fewer than 3 points, a null first point or values that are not finite. In unused.
    int PointIn(double px, double py, int In = 0) const;
    // Inserts a new point (x, y, z) inside the first edge on which PointSurSegment places (x, y): 1, or 0
    // when no edge qualifies or the point is one of that edge's ends (no edge of zero length is made).
    int InsertPointAligne(double x, double y, double z);
    // Every crossing of an edge of Poly1 with an edge of Poly2 inside both (InterDroites code 3) becomes a
    // vertex of both chains; the number of crossings inserted.
    static int Intersection(gPolyline& Poly1, gPolyline& Poly2);
    // Joins the segments end to end into chains (separated by null entries) and removes them from Segs;
    // Mode 0 empties the chain first, another Mode is the list position where the next chain begins. The
    // point count, or 0 when nothing was assembled (fewer than 3 segments).
    int Assemble(gSeg& Segs, int Mode);
    // This polyline becomes the common part, the union, or the edges not shared of two closed outlines (which
    // gain their crossings as vertices); its point count.
    int Inter(gPolyline& Poly1, gPolyline& Poly2);
    int Union(gPolyline& Poly1, gPolyline& Poly2);
    int NonCommun(gPolyline& Poly1, gPolyline& Poly2);

    int Closed = 0;
    gSeg Segs;

private:
    // Collects Poly's edges (of non-zero length) into Segs: all of them (Want < 0) or those whose midpoint
    // has PointIn == Want against Other.
    void CollectEdges(const gPolyline& Poly, const gPolyline* Other, int Want);
};
