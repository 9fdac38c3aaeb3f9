// Colour fill of the surface: height bands, the colour ramp, the band outlines and the raster callbacks.

#include "tin/tin_color_fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/geometry/item_list.h"
#include "tin/qy_tin.h"

namespace {

// The ramp's shape through its telling entries; the entries between follow straight lines.
struct RampKnot {
    int index;
    int value;
};
constexpr RampKnot kRedKnots[] = {{0, 0}, {81, 0}, {96, 5}, {128, 43}, {160, 129}, {192, 213}, {224, 250}, {255, 255}};
constexpr RampKnot kGreenKnots[] = {{0, 0},     {32, 76},   {64, 151}, {96, 220}, {128, 254},
                                    {160, 218}, {192, 149}, {224, 74}, {255, 0}};
constexpr RampKnot kBlueKnots[] = {{0, 255}, {32, 250}, {64, 211}, {96, 126}, {128, 41}, {160, 5}, {174, 0}, {255, 0}};

template <size_t N>
uint8_t RampValueAt(const RampKnot (&knots)[N], int i) {
    for (size_t k = 1; k < N; ++k)
        if (i <= knots[k].index) {
            const RampKnot& a = knots[k - 1];
            const RampKnot& b = knots[k];
            const double f = static_cast<double>(i - a.index) / (b.index - a.index);
            return static_cast<uint8_t>(std::lround(a.value + f * (b.value - a.value)));
        }
    return static_cast<uint8_t>(knots[N - 1].value);
}

// A corner of a triangle piece: position and height.
struct FillCorner {
    double x, y, z;
};

// Keeps the part of the polygon on one side of the height: above it (keepAbove) or below it.
void ClipFillPieceAtHeight(std::vector<FillCorner>& poly, double h, bool keepAbove) {
    std::vector<FillCorner> out;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const FillCorner& a = poly[i];
        const FillCorner& b = poly[(i + 1) % n];
        const bool aIn = keepAbove ? a.z >= h : a.z <= h;
        const bool bIn = keepAbove ? b.z >= h : b.z <= h;
        if (aIn) out.push_back(a);
        if (aIn != bIn) {
            const double f = (h - a.z) / (b.z - a.z);
            out.push_back({a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), h});
        }
    }
    poly.swap(out);
}

double FillPieceArea(const std::vector<FillCorner>& poly) {
    double sum = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        const FillCorner& a = poly[i];
        const FillCorner& b = poly[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum) / 2;
}

// The bands of a surface in a vector, for the lookups by height.
std::vector<const CFillRange*> FillBandsOf(const CQyTIN& tin) {
    std::vector<const CFillRange*> bands;
    bands.reserve(tin.fillBands.Count());
    for (auto* o = tin.fillBands.GetFirst(); o; o = o->GetNextItem()) bands.push_back(static_cast<const CFillRange*>(o));
    return bands;
}

// The first band with from <= z < to; else the last one when z does not pass its upper bound; else -1.
// The bands follow each other in ascending heights, so the search halves.
long FillBandIndexOf(const std::vector<const CFillRange*>& bands, double z) {
    if (bands.empty()) return -1;
    auto it = std::upper_bound(bands.begin(), bands.end(), z, [](double v, const CFillRange* b) { return v < b->zTo; });
    if (it != bands.end() && (*it)->zFrom <= z) return static_cast<long>(it - bands.begin());
    return z <= bands.back()->zTo && z >= bands.front()->zFrom ? static_cast<long>(bands.size() - 1) : -1;
}

// Whether (x, y) lies in the closed triangle: its edges and corners count.
bool ClosedTriangleHolds(const CTinTrian& t, double x, double y) {
    if (!t.BoxHolds(x, y)) return false;
    auto side = [x, y](const CTinPoint* a, const CTinPoint* b) { return (b->x - a->x) * (y - a->y) - (b->y - a->y) * (x - a->x); };
    const double s1 = side(t.p1, t.p2), s2 = side(t.p2, t.p3), s3 = side(t.p3, t.p1);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// The triangle under a pixel centre. The search proper takes points strictly inside; a centre lying exactly
// on an edge (as the pixels along a diagonal do) would stay unpainted, so the closed triangles are asked then.
const CTinTrian* FillTriangleAt(const CQyTIN& tin, double x, double y) {
    if (const CTinTrian* t = tin.FindTriangle(x, y)) return t;
    if (tin.grid.count == 0) {
        for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem())
            if (ClosedTriangleHolds(*static_cast<const CTinTrian*>(o), x, y)) return static_cast<const CTinTrian*>(o);
        return nullptr;
    }
    const TinGridCell* cell = tin.GridCellAt(x, y);
    if (!cell) return nullptr;
    for (const CTinTrian* t : cell->triangles)
        if (ClosedTriangleHolds(*t, x, y)) return t;
    return nullptr;
}

// The current fill: its surface, bands and colour table.
struct TinFillState {
    CQyTIN* tin = nullptr;
    std::vector<const CFillRange*> bands;
    uint8_t table[256][4] = {};
};
TinFillState& FillState() {
    static TinFillState state;
    return state;
}

}  // namespace

std::array<std::array<uint8_t, 3>, 256> TinDefaultColourRamp() {
    std::array<std::array<uint8_t, 3>, 256> ramp{};
    for (int i = 0; i < 256; ++i)
        ramp[static_cast<size_t>(i)] = {RampValueAt(kRedKnots, i), RampValueAt(kGreenKnots, i), RampValueAt(kBlueKnots, i)};
    return ramp;
}

bool CQyTIN::GetPaletteColour(uint32_t index, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    if (index > 255) return false;
    red = colourRamp[index][0];
    green = colourRamp[index][1];
    blue = colourRamp[index][2];
    return true;
}

// Written at the same index it is read from.
bool CQyTIN::SetPaletteColour(uint32_t index, uint8_t red, uint8_t green, uint8_t blue) {
    if (index > 255) return false;
    colourRamp[index] = {red, green, blue};
    return true;
}

bool CQyTIN::SetZStep(double step) {
    const double range = zmax - zmin;
    if (step == 0) step = range / 256;
    if (!(step > 0 && step <= range / 2)) return false;
    fillZStep = step;
    return true;
}

bool CQyTIN::SetFillCellSize(double size) {
    if (!(size > 0 && size <= std::min(xmax - xmin, ymax - ymin) / 100)) return false;
    fillCellSize = size;
    return true;
}

size_t CQyTIN::BuildFillRanges() {
    fillBands.Clear();
    const double s = fillZStep;
    if (!(zmin < zmax) || !(s > 0)) return 0;
    const double range = zmax - zmin;
    double t = std::floor(zmin / s) * s, u = zmin;
    // A step tiny against the range would make bands without end: refused.
    if (!((zmax - t) / s < static_cast<double>(kMaxFillBands))) return 0;
    while (t < zmax) {
        if (t > zmin) {
            fillBands.Append(new CFillRange(u, t, zmin, range));
            u = t;
        }
        const double next = t + s;
        if (next == t) {
            fillBands.Clear();
            return 0;
        }
        t = next;
    }
    fillBands.Append(new CFillRange(u, zmax, zmin, range));
    return fillBands.Count();
}

size_t CQyTIN::BuildFillOutlines() {
    fillOutlines.Clear();
    if (fillBands.IsEmpty()) BuildFillRanges();
    const std::vector<const CFillRange*> bands = FillBandsOf(*this);
    if (bands.empty()) return 0;
    std::vector<FillCorner> piece;
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<const CTinTrian*>(o);
        const FillCorner corners[3] = {{t->p1->x, t->p1->y, t->p1->z}, {t->p2->x, t->p2->y, t->p2->z}, {t->p3->x, t->p3->y, t->p3->z}};
        const double lo = std::min({corners[0].z, corners[1].z, corners[2].z});
        const double hi = std::max({corners[0].z, corners[1].z, corners[2].z});
        const double whole = FillPieceArea({corners[0], corners[1], corners[2]});
        long first = FillBandIndexOf(bands, lo), last = FillBandIndexOf(bands, hi);
        if (first < 0 || last < 0) continue;
        // A flat triangle lies in one band, the one its height looks up, never on both sides of a bound.
        if (lo == hi) last = first;
        for (long b = first; b <= last; ++b) {
            piece.assign(corners, corners + 3);
            if (lo != hi) {
                ClipFillPieceAtHeight(piece, bands[static_cast<size_t>(b)]->zFrom, true);
                ClipFillPieceAtHeight(piece, bands[static_cast<size_t>(b)]->zTo, false);
            }
            // A band that only touches the triangle along a line or at a corner leaves a piece of no area.
            if (piece.size() < 3 || !(FillPieceArea(piece) > 1e-9 * whole)) continue;
            auto* outline = new CItemPline(static_cast<uint64_t>(b));
            for (const FillCorner& c : piece) outline->AddVertexXY(c.x, c.y);
            outline->closed = 1;
            outline->carriedValue = bands[static_cast<size_t>(b)]->zFrom;
            if (outline->Count() >= 3) fillOutlines.Append(outline);
            else delete outline;
        }
    }
    return fillOutlines.Count();
}

// ---- the raster's callbacks ----------------------------------------------------------------------------

bool TinFillBegin(CQyTIN* tin) {
    TinFillState& state = FillState();
    state.tin = tin;
    state.bands.clear();
    if (!tin) return false;
    tin->BuildFillRanges();
    state.bands = FillBandsOf(*tin);
    TinPaletteToTable();
    return !state.bands.empty();
}

void TinFillEnd() {
    TinFillState& state = FillState();
    state.tin = nullptr;
    state.bands.clear();
}

void TinPaletteToTable() {
    TinFillState& state = FillState();
    if (!state.tin) return;
    for (size_t i = 0; i < 256; ++i) {
        const auto& c = state.tin->colourRamp[i];
        state.table[i][0] = c[2];
        state.table[i][1] = c[1];
        state.table[i][2] = c[0];
        state.table[i][3] = 0;
    }
}

bool TinFillBandPositionAt(double z, double& relative) {
    const TinFillState& state = FillState();
    const long b = FillBandIndexOf(state.bands, z);
    if (b < 0) return false;
    relative = state.bands[static_cast<size_t>(b)]->relative;
    return true;
}

bool TinFillColourAt(double x, double y, uint8_t* red, uint8_t* green, uint8_t* blue, void*) {
    const TinFillState& state = FillState();
    *red = *green = *blue = 0;
    if (!state.tin) return false;
    const CTinTrian* t = FillTriangleAt(*state.tin, x, y);
    double relative = 0;
    if (!t || !TinFillBandPositionAt(t->ZAt(x, y), relative)) return false;
    const auto index = static_cast<size_t>(std::clamp(relative * 255, 0.0, 255.0));
    *blue = state.table[index][0];
    *green = state.table[index][1];
    *red = state.table[index][2];
    return true;
}

bool TinFillTileHasTriangle(int, int64_t, const CGeLine* rect, void*) {
    const TinFillState& state = FillState();
    if (!state.tin || !rect) return false;
    for (auto* o = state.tin->triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<const CTinTrian*>(o);
        if (t->xmin <= rect->x2 && t->xmax >= rect->x1 && t->ymax >= rect->y1 && t->ymin <= rect->y2) return true;
    }
    return false;
}
