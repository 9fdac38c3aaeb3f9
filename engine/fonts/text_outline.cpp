/*
 * Turns glyph contours into points and delivers them as polylines or as runs of a draw buffer.
 * Flattening happens in glyph units and the placement is applied afterwards; polygons and buffer
 * runs are both built on that pair, while TextToPolylines maps the stored points directly. A false
 * answer for a contour index is what ends a walk over the contours. The segment count steers it
 * all: TextCurveDetail derives it from the height on the device, and 0 switches to the placeholder
 * box.
 */
#include "fonts/text_outline.h"

#include <algorithm>
#include <cmath>

#include "fonts/qy_glyph.h"
#include "fonts/text_place.h"
#include "foundation/geometry/curve_fit.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/polyline.h"

namespace {

// Interior points QuadSplineToArray writes in one call at most; longer runs of control points are handed
// to it in chunks that end at an implied on-curve point, which gives the same curve.
constexpr size_t kSplineInteriorLimit = 139;

// The placeholder box of a glyph: (0, 0), (0, 1), (w, 1), (w, 0), w the right edge or 0.01 for none.
void PlaceholderBox(const CQyGlyph& glyph, std::vector<CGePoint>& out) {
    // A zero width would collapse the box into a line.
    const double w = glyph.right != 0.0 ? glyph.right : 0.01;
    out.assign({{0.0, 0.0}, {0.0, 1.0}, {w, 1.0}, {w, 0.0}});
}

// Appends the flattened quadratic B-spline start, c[0..m-1], end without its end point.
void AppendSplinePiece(const CGePoint& start, const CGePoint* controls, size_t m, const CGePoint& end, int segments,
                       std::vector<CGePoint>& out, std::vector<CGePoint>& chunk) {
    if (segments == 1) {
        // The start and the implied on-curve points only.
        out.push_back(start);
        // The curve passes through the midpoint of two neighbouring control points, so 3 controls
        // give the start and 2 midpoints.
        for (size_t j = 0; j + 1 < m; ++j)
            out.push_back(Midpoint(controls[j], controls[j + 1]));
        return;
    }
    // Segments is at least 2 here, so the divisor is not zero. At 10 segments a chunk takes 139 /
    // 9 = 15 controls, and 20 controls are split into 15 and 5, joined at the midpoint of controls
    // 14 and 15.
    const size_t perChunk = std::max<size_t>(1, kSplineInteriorLimit / static_cast<size_t>(segments - 1));
    CGePoint chunkStart = start;
    for (size_t first = 0; first < m; first += perChunk) {
        const size_t count = std::min(perChunk, m - first);
        const bool last = first + count == m;
        const CGePoint chunkEnd = last ? end : Midpoint(controls[first + count - 1], controls[first + count]);
        chunk.clear();
        chunk.push_back(chunkStart);
        chunk.insert(chunk.end(), controls + first, controls + first + count);
        chunk.push_back(chunkEnd);

        const size_t before = out.size();
        // The count spans need count * segments + 1 points; this reserves more, and the surplus is
        // cut off once the end position is known.
        out.resize(before + (count + 1) * static_cast<size_t>(segments) + 2);
        size_t pos = before;
        // When the call fails, the reserved room is given back so that no unwritten points stay in
        // the output.
        if (QuadSplineToArray(chunk.data(), chunk.size(), segments, out.data(), pos, out.size()) && pos > before)
            out.resize(pos - 1);  // the chunk's end starts the next piece
        else
            out.resize(before);
        chunkStart = chunkEnd;
    }
}

}  // namespace

bool FlattenGlyphContour(const CQyGlyph& glyph, uint32_t contour, int segments, std::vector<CGePoint>& out) {
    out.clear();
    if (segments <= 0) {
        if (contour != 0)
            return false;
        PlaceholderBox(glyph, out);
        return true;
    }
    if (contour >= glyph.ContourCount())
        return false;
    const size_t start = glyph.ContourStart(contour);
    const size_t size = glyph.contourSizes[contour];
    // Testing start first keeps the subtraction from wrapping below zero.
    if (start > glyph.points.size() || size > glyph.points.size() - start)
        return false;  // sizes that do not match the points: nothing to draw
    const CGePoint* pts = glyph.points.data() + start;
    // Flags that do not reach the end of this contour are ignored and its points are taken as
    // straight strokes.
    if (!glyph.HasFlags() || glyph.pointFlags.size() < start + size) {
        out.assign(pts, pts + size);
        return true;
    }
    if (size == 0)
        return true;
    segments = std::min(segments, kMaxGlyphSegments);
    const uint8_t* flags = glyph.pointFlags.data() + start;

    std::vector<CGePoint> chunk;  // scratch of the spline pieces
    // Pieces run from one on-curve point to the next; the first point starts the first piece and the last
    // point ends the last piece whatever their flags.
    size_t pieceStart = 0;
    for (size_t i = 1; i < size; ++i) {
        // Control points only lengthen the current piece. With flags 1, 0, 0, 1 the loop passes
        // over indices 1 and 2 and closes one piece with 2 controls at index 3.
        if (flags[i] == kGlyphControlPoint && i + 1 < size)
            continue;
        const size_t controls = i - pieceStart - 1;
        // Each piece leaves out its end point, because the next piece begins with it; the very
        // last one is handled after the loop.
        if (controls == 0)
            out.push_back(pts[pieceStart]);
        else
            AppendSplinePiece(pts[pieceStart], pts + pieceStart + 1, controls, pts[i], segments, out, chunk);
        pieceStart = i;
    }
    const CGePoint& lastPoint = pts[size - 1];
    // A contour that returns to its start would otherwise hold that point twice. The empty test
    // covers a contour of a single point, for which the loop never runs.
    if (out.empty() || std::fabs(lastPoint.x - out.front().x) > 1e-4 || std::fabs(lastPoint.y - out.front().y) > 1e-4)
        out.push_back(lastPoint);
    return true;
}

bool TextLayoutGlyphs(const CQyGlyph& glyph, const VzTextPlace& place, uint32_t contour, std::vector<CGePoint>& out,
                      int segments) {
    if (!FlattenGlyphContour(glyph, contour, segments, out))
        return false;
    place.MapPoints(out.data(), out.size());
    return true;
}

bool TextToPolygons(const CQyGlyph& glyph, const VzTextPlace& place, uint32_t contour, CGePolyline& out,
                    int segments) {
    out.Clear();
    std::vector<CGePoint> pts;
    if (!TextLayoutGlyphs(glyph, place, contour, pts, segments))
        return false;
    for (const CGePoint& p : pts)
        out.AddVertex(p);
    if (segments <= 0) {
        out.AppendFirstVertex();
    } else if (glyph.HasFlags() && pts.size() > 2) {
        out.closed = 1;
    }
    return true;
}

bool TextToPolylines(const CQyGlyph& glyph, const VzTextPlace& place, uint32_t contour, CGePolyline& out) {
    out.Clear();
    if (contour >= glyph.ContourCount())
        return false;
    const size_t start = glyph.ContourStart(contour);
    const size_t size = glyph.contourSizes[contour];
    if (start > glyph.points.size() || size > glyph.points.size() - start)
        return false;
    const bool flagged = glyph.HasFlags() && glyph.pointFlags.size() >= start + size;
    // The mapping works in place, so it runs on a copy and the glyph keeps its own units.
    std::vector<CGePoint> mapped(glyph.points.begin() + start, glyph.points.begin() + start + size);
    place.MapPoints(mapped.data(), mapped.size());
    for (size_t i = 0; i < size; ++i)
        out.AddVertex(mapped[i], flagged ? glyph.pointFlags[start + i] : 1);
    out.closed = 1;
    return true;
}

int TextDrawOutlines(const CQyGlyph& glyph, const VzTextPlace& place, VzDrawBuffer& buffer, uint32_t drawFlags,
                     int segments) {
    std::vector<std::vector<CGePoint>> runs;
    std::vector<uint8_t> runFlags;
    std::vector<CGePoint> pts;
    if (segments <= 0) {
        // Contour 0 cannot fail in box mode, so the result needs no check.
        TextLayoutGlyphs(glyph, place, 0, pts, 0);
        runs.push_back(pts);
        runFlags.push_back(kRunClosed);
    } else {
        const bool group = (drawFlags & (0x10 | 2 | 4)) != 0;
        // The walk ends at the first index that is refused, normally the one after the last
        // contour.
        for (uint32_t c = 0; TextLayoutGlyphs(glyph, place, c, pts, segments); ++c) {
            uint8_t flag;
            // Draw flags of 2 with three contours give the runs 3, 3 and 5; with bit 0 set as well
            // they give 3, 1 and 5.
            if (c == 0)
                flag = group ? 3 : static_cast<uint8_t>(drawFlags & 1);
            else
                flag = (drawFlags & 1) ? 1 : runFlags.front();
            runs.push_back(pts);
            runFlags.push_back(flag);
        }
        if (group && !runFlags.empty()) {
            uint8_t& last = runFlags.back();
            last = static_cast<uint8_t>((glyph.ContourCount() == 1 ? 7 : 5) | (drawFlags & 8));
            // For a single contour and draw flags 0x18 the last run goes from 7 to 15 and ends as
            // 0x17.
            if (drawFlags & 0x10)
                last = static_cast<uint8_t>((last & ~8u) | 0x10);
        }
    }
    int added = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        std::vector<CGePoint>& run = runs[r];
        if (run.empty())
            continue;
        // This comes after the placement's mapping, and the turn has to precede the shift, or the
        // shift would be turned as well. The other functions here do not apply it.
        if (place.extraTransform) {
            RotatePoints(run.data(), run.size(), place.extraCentre, place.extraAngle);
            TranslatePoints(run.data(), run.size(), place.extraShiftX, place.extraShiftY);
        }
        if (buffer.AddPoints(run.data(), run.size(), runFlags[r]))
            ++added;
    }
    return added;
}

// A single instance is created on the first call, and callers share it through the reference, so a
// change shows in later reads everywhere.
VzTextDisplay& EngineTextDisplay() {
    static VzTextDisplay display;
    return display;
}

int TextCurveDetail(const VzDrawBuffer& buffer, double height, bool outlineFont, int resolution, uint64_t minSteps) {
    if (buffer.coarse)
        return 0;
    if (buffer.segmentCount > 0)
        return buffer.segmentCount;
    // Only a negative request goes on to the choice by size. The negated comparison also catches a
    // scale that is not a number.
    if (buffer.segmentCount == 0 || !(buffer.scale > 0.0))
        return resolution;
    const uint64_t steps = LengthToDeviceSteps(height, buffer.chain, buffer.scale);
    // Tested before the font kind, so stroke fonts turn into boxes too when they are too small.
    if (steps < minSteps)
        return 0;
    if (!outlineFont || steps <= 20)
        return 1;
    constexpr struct {
        uint64_t upTo;
        int detail;
    } kSteps[] = {{50, 2}, {150, 3}, {450, 4}, {1000, 5}, {1500, 6}};
    // The first limit that covers the height wins, so the rows must stay in ascending order: 120
    // steps give 3, and 1501 fall through to 7.
    for (const auto& s : kSteps)
        if (steps <= s.upTo)
            return s.detail;
    return 7;
}
