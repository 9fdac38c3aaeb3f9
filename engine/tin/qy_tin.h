#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/qy_list.h"

class VzStream;
class CGePolyline;
#include "tin/tin_items.h"

// One cell of the grid index over the triangles.
struct TinGridCell {
    std::vector<CTinTrian*> triangles;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// Square-cell index of the triangles, built above 1,000 triangles; cells row by row from (x0, y0).
struct TinGridIndex {
    double cell = 0;
    double x0 = 0, y0 = 0;
    uint64_t columns = 0, rows = 0, count = 0;
    std::vector<TinGridCell> cells;
};

// Progress of the triangulation: asked every so many points; a result of 0 cancels.
using TinTriProgressFn = int (*)(uint64_t done, uint64_t total, void* user);
// Progress of the record reader and writer: (code, value, user word 1, user word 2).
using TinRecordProgressFn = void (*)(int code, int value, uintptr_t user1, uintptr_t user2);
// Progress of the grid build and of the duplicate removal: (code or total, value, user data).
using TinProgressFn = void (*)(uint64_t a, uint64_t b, void* user);
// Progress of the automatic boundary: code 0 start, 1 a point added (with the new count), 2 the end; a result
// of 0 to code 1 stops the build, which then fails.
using TinBoundaryProgressFn = int (*)(int code, uint64_t count, void* user);
// Progress of the contour lines: the level about to be cut and the number of lines made so far.
class CQyTIN;
using TinIsolineProgressFn = void (*)(double level, uint64_t lines, CQyTIN* tin, void* user);

// Display switches, in the order of the stored record.
enum TinSwitch : int {
    kTinShowPoints, kTinShowPointNames, kTinShowSpare, kTinShowPointNumbers, kTinShowPointZ, kTinShowTriangles,
    kTinShowTriangleNumbers, kTinShowFill, kTinShowFlow, kTinShowIsolines, kTinShowIsolineZ, kTinShowBoundary,
    kTinShowBoundaryNumbers, kTinShowGridCells, kTinShowTrackZ, kTinSwitchCount
};
// Drawing colours, in the order of the stored record.
enum TinColour : int {
    kTinColTriangle, kTinColStepFill, kTinColTriangleNumber, kTinColFlow, kTinColIsoline, kTinColMajorIsoline,
    kTinColFillOutline, kTinColBoundary, kTinColBoundaryVertex, kTinColFront, kTinColFrontMark, kTinColourCount
};

// Texts of the project header written into LandXML, each of a fixed capacity (the last place is the
// terminator): project name, application name, description, manufacturer, version, URL, time stamp.
enum TinHeaderText : int { kTinPrjName, kTinAppName, kTinDescr, kTinManuf, kTinVer, kTinUrl, kTinTime, kTinHeaderCount };

// The default colour ramp of the fill: blue at index 0, green in the middle, red at 255.
std::array<std::array<uint8_t, 3>, 256> TinDefaultColourRamp();

// A triangulated irregular network: point types, survey points, triangles over them, the outer boundary
// and the grid index. Every item belongs to the lists of this object, which own them.
class CQyTIN {
public:
    static constexpr uint32_t kSignature = 0x2DCAC578;
    static constexpr size_t kBoundaryCapacity = 10003;

    CQyTIN();
    ~CQyTIN();
    CQyTIN(const CQyTIN&) = delete;
    CQyTIN& operator=(const CQyTIN&) = delete;

    bool IsValid() const { return signature == kSignature; }
    // Empties types, points, triangles and fill bands, resets counters, extents, boundary and grid index.
    void Clear();
    // Clear, then the default point type; the file name, name and comment go too.
    void Reset();
    void UpdateExtents();
    // Every triangle's box and plane, then the extents; the fill bands are emptied.
    void UpdateTriangles();

    // The binary record (version 21 written, 1 to 21 read) and the .tin file that holds it. A record that
    // fails to read leaves the surface empty but for its settings and the point type "Default".
    bool WriteStream(VzStream& s);
    bool ReadStream(VzStream& s);
    // With `insideOnly`, what lies inside the boundary; false without a boundary. The extension ".xml" saves
    // LandXML; ".tot" loads a triangle list, whose surface then takes the file name with ".tin".
    bool Save(const std::u16string& path, bool insideOnly);
    bool Load(const std::u16string& path);
    // Text formats. A .tot triangle list (points, then triangles on 1-based point numbers after a line that
    // begins with "TRIANGLE"); a points file of "type,x,y,z" or "x,y,z" lines (',' or ';'). A file that gives
    // no point, more than `maxPoints` points or (.tot) more than twice as many triangles is refused and
    // leaves the surface as it was.
    static constexpr size_t kMaxTextFilePoints = 6'000'000;
    bool LoadTot(const std::u16string& path, size_t maxPoints = kMaxTextFilePoints);
    bool LoadCsvPoints(const std::u16string& path, size_t maxPoints = kMaxTextFilePoints);
    // One "type,x,y,z" line per point, UTF-8; with `insideOnly`, what lies inside the boundary (false
    // without one).
    bool SavePoints(const std::u16string& path, bool insideOnly);
    // The points, triangles and isolines as a LandXML 1.1 document (UTF-8).
    bool SaveLandXml(const std::u16string& path);
    // Copies this surface into `target` (emptied first): mode 0 all of it, mode 1 the boundary vertices, the
    // points strictly inside the boundary and the triangles among them, mode 2 the boundary vertices alone,
    // triangulated. Modes 1 and 2 need a boundary of at least 3 points.
    bool CopyInsideBoundary(CQyTIN& target, int mode);

    // Point types.
    CTinPtype* AddPtype(const std::u16string& name);
    CTinPtype* GetDefaultPtype();
    CTinPtype* AddDefaultPtype();
    CTinPtype* CopyPtype(const CTinPtype& other);
    CTinPtype* FindPtypeByName(const std::u16string& name) const;
    CTinPtype* CurrentPtype() const { return static_cast<CTinPtype*>(ptypes.GetCursor()); }
    void CountPointsPerType();
    bool OwnsPtype(const CTinPtype* type) const;

    // Points. A point with a coordinate that is not a finite number is refused.
    CTinPoint* AddPoint(double x, double y, double z);
    CTinPoint* AddPointXyz(const double (&xyz)[3]) { return AddPoint(xyz[0], xyz[1], xyz[2]); }
    // Points staged by name: each name (empty: "Noname") selects or makes a point type whose draw text is
    // the name; false when nothing was added.
    struct LoadedPoint {
        std::u16string name;
        double x, y, z;
    };
    bool AddLoadedPoints(const std::vector<LoadedPoint>& staged);
    CTinPoint* FindPointNear(double x, double y, double tolerance) const;
    CTinPoint* FindPointInRect(double xmin, double ymin, double xmax, double ymax) const;
    // Up to three points by number in one pass; returns how many were found.
    int FindPointsByNumber(const uint64_t (&numbers)[3], CTinPoint* (&found)[3]) const;
    // The third point of the list; `isLast` tells whether the surface has exactly three.
    CTinPoint* GetThirdPoint(bool& isLast) const;
    CTinPoint* FindPointByNumber(uint64_t number) const;
    bool DeletePoint(CTinPoint* point);
    // Deletes the points strictly inside the rectangle, at most `limit` (0: no limit), with their triangles.
    size_t DeletePointsInRect(double xmin, double ymin, double xmax, double ymax, size_t limit);
    void RenumberPoints();

    // Triangles.
    CTinTrian* AddTriangle(CTinPoint* a, CTinPoint* b, CTinPoint* c, bool check);
    CTinTrian* AddTriangleByNumbers(uint64_t a, uint64_t b, uint64_t c, bool check);
    size_t DeleteTrianglesOfPoint(const CTinPoint* point);
    // Deletes, in one pass, the triangles of the points whose key is the delete mark.
    size_t DeleteTrianglesOfMarkedPoints();
    bool DeleteTriangle(CTinTrian* triangle);
    size_t DeleteSelectedTriangles();
    void ClearTriangleSelection();
    // Clears the triangles and their counter, the isolines and the grid index.
    void DeleteAllTriangles();
    bool SwapTriangles(CTinTrian* ta, CTinTrian* tb);
    bool HasTwoTriangles() const { return triangles.Count() >= 2; }
    // Deletes the triangles whose box lies in the rectangle (bounds included) and, when asked, those with
    // an edge crossing one of its sides.
    size_t DeleteTrianglesInRect(double xmin, double ymin, double xmax, double ymax, bool alsoCrossed);
    // The first triangle with an edge meeting the segment, that edge and the other triangle on it.
    bool PickEdge(const CGePoint& s1, const CGePoint& s2, CTinPoint*& a, CTinPoint*& b, CTinTrian*& triangle,
                  CTinTrian*& neighbour) const;
    // The first other triangle that has both ends of the edge (0: p1-p2, 1: p2-p3, 2: p3-p1).
    bool TriangleNeighbour(const CTinTrian* t, int edge, CTinPoint*& a, CTinPoint*& b, CTinTrian*& neighbour) const;
    void RenumberTriangles();

    // Triangulation: over the points inside the boundary, every segment of the boundary an edge and no
    // triangle outside it, Delaunay wherever the boundary allows (tin_constrained.h); over all points, to
    // their convex hull, when no boundary is defined.
    bool Triangulate(uint32_t* pointCount, uint32_t* triangleCount, TinTriProgressFn progress, void* user);
    // Step by step (the view shows the triangles as they come): the start takes the points and works out the
    // triangles, each step adds the next one to those shown, the finish keeps the triangles shown so far.
    // Editing points or clearing the surface ends the step mode without keeping any.
    bool TriangulateStepStart();
    bool TriangulateStep(CTinPoint** chosen);
    bool TriangulateStepFinish();
    bool InStepMode() const { return stepMode; }
    // The triangles of the running step mode, in the order of a front that advances from the boundary: each
    // one's first edge (corners 0 to 1) is on the front when its turn comes, corner 2 is the point it takes.
    // The first `stepNext` of them are shown.
    using TinFace = std::array<CTinPoint*, 3>;
    std::vector<TinFace> stepFaces;
    // Three per triangle: the position in stepFaces of the triangle beyond its edge from corner j to corner
    // j + 1, kTinNoEdge on the boundary.
    std::vector<uint32_t> stepNeighbours;
    size_t stepNext = 0;
    // The front: the outline of the part of the surface still to come, as edges with that part on their
    // right (the boundary at the start, nothing at the end). Its count, and its edges, the next triangle's
    // first edge first.
    size_t stepFrontCount = 0;
    void StepFront(std::vector<std::array<const CTinPoint*, 2>>& out) const;
    // Whether (x, y) lies inside the boundary polygon: the one test of the triangulation and bounded deletes.
    bool BoundaryContains(double x, double y) const { return BoundarySide(x, y) != kTinOutside; }
    enum BoundarySideKind { kTinOutside, kTinInside, kTinOnOutline };
    // Where (x, y) lies: on the outline when within the geometric tolerance of one of its edges.
    BoundarySideKind BoundarySide(double x, double y) const;
    bool HasBoundary() const { return boundaryDefined && boundaryCount >= 3; }
    // Sets the boundary from points of this surface (at most 10,000); false for a foreign point.
    bool SetBoundary(const std::vector<CTinPoint*>& points);
    void DropBoundary() { boundaryCount = 0; boundaryDefined = false; }

    // Boundary building and editing (tin_auto_boundary.cpp, tin_boundary_edit.cpp). The automatic boundary
    // walks clockwise round the points from the leftmost one, each step to the point that turns furthest
    // from the way back within the search distance (0: no limit), so that concave outlines are possible.
    bool MakeBoundary(TinBoundaryProgressFn progress, void* user);
    CTinPoint* NextBoundaryPoint(CTinPoint* prev, CTinPoint* cur, double distance, double retryDistance);
    // Whether the segment from the current boundary point s0 to the candidate s1 crosses the ring so far.
    bool CrossesBoundary(const CTinPoint* s0, const CTinPoint* s1) const;
    void AddBoundaryCandidate(CTinPoint* point, double distance, double angle);
    void PruneBoundaryCandidates(double low, double high);
    CTinPoint* NearestBoundaryCandidate() const;
    void ClearBoundaryCandidates() { boundaryCandidates.Clear(); }
    // The closed polygon of the boundary points (each vertex carries its point's number); false below 3.
    bool GetBoundaryPolygon(CGePolyline& out) const;
    int64_t FindBoundaryPoint(double x, double y, double tolerance) const;
    // A negative index gives the last point.
    CTinPoint* GetBoundaryPoint(int64_t index) const;
    bool IsBoundaryPoint(const CTinPoint* point) const;
    bool SetBoundaryPoint(uint64_t index, CTinPoint* point);
    bool InsertBoundaryPoint(uint64_t index, CTinPoint* point);
    bool RemoveBoundaryPoint(uint64_t index);
    // The points whose numbers the polygon's vertices carry, for a clockwise polygon of 3 to 9,999 vertices.
    bool SetBoundaryFromPolygon(const CGePolyline& polygon);
    bool SetBoundarySearchDistance(double distance);
    bool BoundaryTouchesBox(const CGeLine& box) const;
    // How far the turn at a boundary vertex is from a straight continuation, in radians.
    double BoundaryVertexDeviation(uint64_t index, const CTinPoint* point) const;
    // The points, and the triangles by their centroid, strictly inside the boundary (farther than the
    // geometric tolerance from its outline); returns how many were removed.
    size_t DeletePointsInsideBoundary();
    size_t DeleteTrianglesInsideBoundary();
    CQyList boundaryCandidates;

    // Contour lines (tin_contours.cpp): one polyline per connected piece at each level, every n-th level major.
    bool SetIsolineStep(double step);
    bool SetIsolineMajorEvery(uint32_t n);
    bool SetIsolineZRange(double from, double to);
    void SetIsolineSmoothing(bool on) { smoothIsolines = on; }
    void SetIsolineZBase(double z) { isoBase = z; }
    void ClearIsolines() { isolines.Clear(); }
    size_t MakeIsolines(TinIsolineProgressFn progress, void* user);
    // Levels above this count are refused: a step tiny against the height range would never end.
    static constexpr uint64_t kMaxIsolineLevels = 100000;
    // The most vertices one stored line holds; a longer line is kept as consecutive open pieces.
    static constexpr uint64_t kMaxIsolineVertices = 333000;

    // Colour fill (tin_color_fill.cpp): bands of heights and their colours on the ramp.
    bool SetZStep(double step);
    bool SetFillCellSize(double size);
    size_t BuildFillRanges();
    static constexpr uint64_t kMaxFillBands = 100000;
    bool GetPaletteColour(uint32_t index, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    bool SetPaletteColour(uint32_t index, uint8_t red, uint8_t green, uint8_t blue);
    // The area of each band as polygons: the pieces of every triangle between the band's two heights, one
    // closed outline per piece carrying the band's index as its value and the band's lower height.
    size_t BuildFillOutlines();

    // Grid index and searches.
    bool BuildTriangleGrid(TinProgressFn progress, void* user);
    void DropGrid() { grid = TinGridIndex(); }
    const TinGridCell* GetGridCell(uint64_t index) const { return index < grid.count ? &grid.cells[index] : nullptr; }
    // The grid cell under (x, y); none without a grid or outside it.
    const TinGridCell* GridCellAt(double x, double y) const;
    CTinTrian* FindTriangle(double x, double y) const;
    bool GetZAt(double x, double y, double& z) const;
    CTinPoint* NearestPointManhattan(double x, double y) const;
    // Removes every point lying within the tolerance (in x and in y) of an earlier kept point; returns how many.
    size_t DeleteDupPoints(double tolerance, TinProgressFn progress, void* user);
    size_t UpdateTrianglesOfPoint(const CTinPoint* point);
    // The crossings of the segment with the edges (each edge once), by distance from its start.
    size_t SectionLine(double x0, double y0, double x1, double y1);
    bool AddSectionPoint(const CGeLine& line, CTinPoint* a, CTinPoint* b);
    bool GetSectionPoint(size_t index, double& x, double& y, double& z) const;
    // Stores a 255-byte block in the block area; returns its last byte.
    uint8_t SetExtraBlock(const uint8_t (&block)[255]);

    TinRecordProgressFn progress = nullptr;
    uintptr_t progressUser1 = 0, progressUser2 = 0;

    uint32_t signature = kSignature;
    std::u16string fileName;
    std::u16string imagesFolder;
    uint32_t recordVersion = 0;
    TinText name;
    TinText comment;
    uint64_t nextPtypeId = 0;
    CQyList ptypes;
    CQyList points;
    CQyList triangles;
    CQyList fillBands;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0, zmin = 0, zmax = 0;
    uint64_t nextPointNumber = 0;
    uint64_t nextTriangleNumber = 0;
    double isoStep = 1.0;
    double isoBase = 0.0;
    uint32_t majorEvery = 5;
    double isoZFrom = 0, isoZTo = 0;
    bool smoothIsolines = false;
    CQyList isolines;
    double fillZStep = 1.0;
    double spareDouble = 0;
    double fillCellSize = 1.0;
    CQyList fillOutlines;
    TinGridIndex grid;
    uint64_t usedPointCount = 0;
    uint64_t faceCount = 0;
    std::vector<CTinPoint*> boundary;  // kBoundaryCapacity slots
    uint64_t boundaryCount = 0;
    bool boundaryDefined = false;
    double boundarySearchDistance = 0;
    double storedRect[4] = {0, 0, 0, 0};
    uint64_t countSetting = 10;
    double vectorScale = 30.0;
    std::array<bool, kTinSwitchCount> show{};
    std::array<uint32_t, kTinColourCount> colours{};
    std::array<std::array<uint8_t, 3>, 256> colourRamp = TinDefaultColourRamp();  // red, green, blue; blue at 0, green mid, red at 255
    CQyList sectionPoints;
    uint64_t sectionCount = 0;
    uint8_t extraBlock[512] = {};
    std::array<std::u16string, kTinHeaderCount> header = {u"PrjName", u"AppName", u"Descr", u"Manuf", u"Ver", u"URL", u"Time"};
    static constexpr size_t kHeaderCapacity[kTinHeaderCount] = {256, 256, 256, 256, 32, 128, 32};
    // Keeps at most the field's capacity less one characters.
    void SetHeaderText(TinHeaderText which, const std::u16string& text) {
        if (which >= 0 && which < kTinHeaderCount) header[which] = text.substr(0, kHeaderCapacity[which] - 1);
    }

private:
    bool stepMode = false;
    // While the automatic boundary is built with a search distance: the points filed in square cells, so
    // that each step looks only at the points within its reach.
    struct BoundaryPointCells;
    const BoundaryPointCells* boundaryCells = nullptr;
    bool WalkBoundary(TinBoundaryProgressFn progress, void* user);
    void EndStepMode();
    // The triangles over the points taken (inside the boundary, or all of them), after deleting those they
    // replace; false when none can be made or the progress cancelled. With `neighbours`, in the order of the
    // step mode's front, with their neighbours (stepNeighbours).
    bool BuildFaces(std::vector<TinFace>& faces, std::vector<uint32_t>* neighbours, uint32_t* pointCount,
                    TinTriProgressFn progress, void* user);
    void Progress(int code, int value) const;
    bool ReadRecord(VzStream& s);
};
