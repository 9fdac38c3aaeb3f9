#pragma once

// What the vector readers (Illustrator paths, HP-GL/2 pen moves) make of a file, independent of where it
// goes: the plug-ins write it into an engine drawing, the tests and the fuzz targets record or count it.
// Coordinates are drawing units (millimetres).

#include <cstdint>
#include <string_view>
#include <vector>

struct VecPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const VecPoint&) const = default;
};

class VectorSink {
public:
    virtual ~VectorSink() = default;
    // The colour of the entities made from now on, 0x00BBGGRR.
    virtual void SetColor(uint32_t rgb) = 0;
    virtual void AddPoint(VecPoint p) = 0;
    virtual void AddLine(VecPoint a, VecPoint b) = 0;
    // A polyline given point by point, so that a reader never needs to keep a long one whole: BeginPolyline,
    // AddVertex for each of its points (two or more), EndPolyline; nothing else comes in between. With
    // `bezier` the points are a cubic Bezier control polygon: the start point, then three points per curve
    // segment.
    virtual void BeginPolyline(bool closed, bool bezier) = 0;
    virtual void AddVertex(VecPoint p) = 0;
    virtual void EndPolyline() = 0;
    // A polyline whose points are at hand; fewer than two make nothing.
    void AddPolyline(const std::vector<VecPoint>& points, bool closed, bool bezier) {
        if (points.size() < 2)
            return;
        BeginPolyline(closed, bezier);
        for (const VecPoint& p : points)
            AddVertex(p);
        EndPolyline();
    }
    virtual void AddCircle(VecPoint centre, double radius) = 0;
    // One line of text, its left bottom corner at `at`, its baseline turned by `angle` radians
    // counter-clockwise from +x (the engine's unit of angles). `width` is the length the line takes along
    // its baseline, from the left of its first character to the right of its last: the characters are
    // widened or narrowed to it; 0 leaves them as wide as the font has them.
    virtual void AddText(std::u16string_view text, VecPoint at, double height, double width, double angle) = 0;
    // Sends what follows into a new block of that name, until EndBlock; false when no block could be made
    // (what follows then stays where it went before).
    virtual bool BeginBlock(std::u16string_view name) = 0;
    virtual void EndBlock() = 0;
};
