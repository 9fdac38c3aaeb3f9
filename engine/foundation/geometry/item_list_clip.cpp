#include <cstddef>
#include <cstdint>

#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"

// Clipping a polyline to a box into the library's clip buffer, and reading the pieces back.

namespace {

constexpr uint8_t kFlagPieceEnd = 0;
constexpr uint8_t kFlagBorder = 1;
constexpr uint8_t kFlagInside = 2;
constexpr uint8_t kFlagMoved = 100;

// Appends one entry; entries beyond the capacity are dropped.
void Put(GeClipBuffer& buffer, const CGePoint& p, uint8_t flag) {
    if (buffer.count >= GeClipBuffer::kCapacity)
        return;
    buffer.points[buffer.count] = p;
    buffer.flags[buffer.count] = flag;
    ++buffer.count;
}

void PutPieceEnd(GeClipBuffer& buffer) { Put(buffer, CGePoint{}, kFlagPieceEnd); }

bool StrictlyInside(const CGeLine& box, const CGePoint& p) {
    return p.x > box.x1 && p.x < box.x2 && p.y > box.y1 && p.y < box.y2;
}

// The piece through the first vertex of a closed polyline is split between the head of the buffer (from
// the first vertex to where it leaves the box) and its tail (from where it enters to the last vertex).
// The head run, up to and including its first border point, is copied after the tail and marked as moved
// where it was, so that the piece reads as one.
void WrapLeadingRun(GeClipBuffer& buffer) {
    const size_t tail = buffer.count;
    for (size_t i = 0; i < tail; ++i) {
        const uint8_t flag = buffer.flags[i];
        Put(buffer, buffer.points[i], flag);
        buffer.flags[i] = kFlagMoved;
        if (flag == kFlagBorder)
            break;
    }
}

}  // namespace

int ClipPolylineToBox(const CGeLine& box, const CGePolyline& polyline) {
    GeClipBuffer& buffer = GeState().ClipBuffer;
    buffer.count = 0;
    buffer.scanPosition = 0;
    const CGeVertex* first = polyline.First();
    if (!first)
        return kGeClipEmpty;
    if (!first->Next()) {
        if (!StrictlyInside(box, first->Point()))
            return kGeClipOutside;
        Put(buffer, first->Point(), kFlagInside);
        return kGeClipInside;
    }

    const bool closed = polyline.IsClosed();
    bool clipped = false;
    bool someOutside = false;
    bool firstStartsInside = false;
    for (const CGeVertex* v = first; v; v = v->Next()) {
        const CGeVertex* w = v->Next();
        if (!w) {
            if (!closed)
                break;
            w = first;  // the closing segment
        }
        const bool lastSegment = closed ? (w == first) : (w->Next() == nullptr);
        const CGePoint a = v->Point();
        const CGePoint b = w->Point();
        CGePoint ca;
        CGePoint cb;
        const int code = ClipSegmentToBox(box, a, b, ca, cb);
        if (v == first)
            firstStartsInside = code == 1 || code == 3;
        bool endInside = false;  // the segment's end lies inside and is this piece's to add
        switch (code) {
        case 1:
            Put(buffer, a, kFlagInside);
            endInside = true;
            break;
        case 2:
            Put(buffer, ca, kFlagBorder);
            endInside = true;
            clipped = true;
            break;
        case 3:
            Put(buffer, a, kFlagInside);
            Put(buffer, cb, kFlagBorder);
            PutPieceEnd(buffer);
            clipped = true;
            break;
        case 4:
            Put(buffer, ca, kFlagBorder);
            Put(buffer, cb, kFlagBorder);
            PutPieceEnd(buffer);
            clipped = true;
            break;
        default:
            someOutside = true;
            break;
        }
        if (lastSegment) {
            if (closed && firstStartsInside && clipped)
                WrapLeadingRun(buffer);
            else if (endInside)
                Put(buffer, b, kFlagInside);
            break;
        }
        if (buffer.count > GeClipBuffer::kWalkLimit)
            break;  // the rest of the polyline is dropped
    }
    if (clipped)
        return kGeClipClipped;
    return someOutside ? kGeClipOutside : kGeClipInside;
}

const CGePoint* NextClipPiece(bool restart, size_t& length) {
    GeClipBuffer& buffer = GeState().ClipBuffer;
    if (restart)
        buffer.scanPosition = 0;
    size_t i = buffer.scanPosition;
    while (i < buffer.count && buffer.flags[i] != kFlagBorder && buffer.flags[i] != kFlagInside)
        ++i;
    if (i >= buffer.count) {
        buffer.scanPosition = buffer.count;
        length = 0;
        return nullptr;
    }
    const size_t start = i;
    while (i < buffer.count && buffer.flags[i] != kFlagPieceEnd)
        ++i;
    length = i - start;
    buffer.scanPosition = i < buffer.count ? i + 1 : i;
    return &buffer.points[start];
}
