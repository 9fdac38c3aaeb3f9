#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/geometry/ge_point.h"

class VzDbLinetype;

// Dashed lines as the view draws them: each linetype of the drawing becomes a compact pattern of at most 15
// elements (dashes, gaps, dots and small shapes made of character outlines), built once before a rendering,
// and a polyline in that linetype is drawn by walking the pattern along its segments, handing only the
// visible pieces to a painter. The phase of the pattern carries over from one segment to the next, so a
// dash may turn a corner; every polyline starts the pattern afresh.

enum VzLinePatternKind : int32_t {
    kVzPatternDot = 0,
    kVzPatternGap = 1,
    kVzPatternDash = 2,
    kVzPatternShape = 3,
};

struct VzLinePatternElement {
    int32_t Kind = kVzPatternDot;
    // Length in linetype units, never negative; 0 for dots and shapes.
    double Length = 0.0;
    // A shape's outline in linetype units, relative to where it stands, as one polyline (a closed outline
    // repeats its first point at the end). Empty for other kinds and for outlines of fewer than 2 points.
    std::vector<CGePoint> Shape;
    // The shape keeps its own rotation instead of turning with the line (an absolute rotation).
    bool Upright = false;
};

// The three painters of the visible pieces of a walk. They draw in the caller's current pen; points are
// drawing points, mapped to pixels by the painter.
class VzLinePiecePainter {
public:
    virtual ~VzLinePiecePainter() = default;
    // The single pixel of the point.
    virtual void DrawDot(const CGePoint& point) = 0;
    // A line between the two points' pixels.
    virtual void DrawDash(const CGePoint& from, const CGePoint& to) = 0;
    // A shape standing at `origin` and turned to the unit vector `direction`; `points` are its outline
    // already placed (origin + scale × point turned by the direction), drawn as one polyline.
    virtual void DrawShape(const CGePoint& origin, const CGePoint& direction, std::span<const CGePoint> points) = 0;
};

// A painter that keeps the pieces instead of drawing them: for tests and for callers that want the geometry.
class VzLinePieceCollector : public VzLinePiecePainter {
public:
    struct Piece {
        int32_t kind = kVzPatternDot;  // dot, dash or shape
        CGePoint from{}, to{};         // a dot: from == to; a shape: its origin and direction
        std::vector<CGePoint> points;  // a shape's placed outline
    };
    std::vector<Piece> pieces;

    void DrawDot(const CGePoint& point) override;
    void DrawDash(const CGePoint& from, const CGePoint& to) override;
    void DrawShape(const CGePoint& origin, const CGePoint& direction, std::span<const CGePoint> points) override;
};

class VzLinePattern {
public:
    static constexpr int32_t kMaxElements = 15;
    // Segments shorter than this are skipped: the walk does not even move.
    static constexpr double kShortestSegment = 1e-6;
    // A segment holding more repeats of the pattern than this is drawn solid: the dashes would be far finer
    // than a pixel, and walking them one by one could take unbounded time.
    static constexpr double kMostRepeatsPerSegment = 10000.0;

    // --- building ---
    // Removes every element.
    void Clear();
    // Each adds one element and does nothing once the pattern holds 15; false then. Lengths are taken as
    // their absolute values.
    bool AddDash(double length);
    bool AddGap(double length);
    bool AddDot();
    // A shape of `pointCount` points, all zero, to be filled through CurrentShape() (below 2 points it keeps
    // no points). The shape stays current until the next element is added.
    bool AddShape(int32_t pointCount);
    VzLinePatternElement* CurrentShape() { return currentShape_; }
    // The pattern of a linetype record: its elements scaled by the linetype's own scale, a dot for a zero
    // element, and after an element that carries a text or a shape, one shape per outline of its rendered
    // characters (a dot when it has none: a missing text style or shape file).
    void Prepare(const VzDbLinetype& linetype);

    int32_t ElementCount() const { return count_; }
    const VzLinePatternElement& Element(int32_t index) const { return elements_[static_cast<size_t>(index)]; }
    // The length of one repeat in linetype units.
    double Period() const;

    // --- walking ---
    // Starts a walk at a polyline's first point with `scale` drawing units per linetype unit.
    void Start(const CGePoint& first, double scale);
    // Advances the walk to `next`, handing the visible pieces of the segment to the painter (none: only
    // advance). `closing` marks the segment back to the first point of a closed polyline: a gap that runs
    // into the closing point is then drawn as the pattern's first element, so the figure looks closed.
    // When the pattern cannot advance (no element of positive length at this scale) or would repeat more
    // than kMostRepeatsPerSegment times, the segment is drawn as one dash and the phase stays.
    void Walk(VzLinePiecePainter* painter, const CGePoint& next, bool closing);
    // Start at the first point, Walk to each next one, and for a closed polyline once more to the first.
    // With a box (drawing units, x1 <= x2, y1 <= y2) only the part of each segment inside it is walked
    // piece by piece; the pattern runs on over the rest without drawing, so that a segment crossing the
    // view from far outside keeps its dashes where it shows and costs only what shows.
    void WalkPolyline(VzLinePiecePainter* painter, std::span<const CGePoint> points, bool closed, double scale,
                      const CGeLine* box = nullptr);
    // Moves the walk `distance` along its segment's direction without drawing, in the pattern's phase
    // (whole repeats are skipped at once); the position is left to the caller.
    void Advance(double distance);

    // Walk state.
    const CGePoint& Position() const { return position_; }
    double Scale() const { return scale_; }
    int32_t Index() const { return index_; }
    double Remaining() const { return remaining_; }

private:
    VzLinePatternElement* Add(int32_t kind, double length);
    void NextElement();
    // Walk with only the part of the segment inside the box drawn.
    void WalkWithin(VzLinePiecePainter* painter, const CGePoint& next, bool closing, const CGeLine& box);

    std::array<VzLinePatternElement, kMaxElements> elements_{};
    int32_t count_ = 0;
    VzLinePatternElement* currentShape_ = nullptr;

    CGePoint position_{};
    double scale_ = 0.0;
    int32_t index_ = 0;
    double remaining_ = 0.0;
    double period_ = 0.0;  // drawing length of one repeat at the walk's scale; 0: the walk cannot advance
    std::vector<CGePoint> placed_;  // scratch of a shape's placed points
};
