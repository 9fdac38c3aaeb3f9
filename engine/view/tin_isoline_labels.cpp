// Label places of the isolines of a triangulated surface.
#include "view/tin_isoline_labels.h"

#include <cmath>
#include <numbers>

#include "foundation/geometry/angles.h"
#include "foundation/geometry/polyline.h"

namespace {

// The angle turned half a turn when the text would read upside down; `turned` tells whether it was.
double ReadableAngle(double a, bool& turned) {
    turned = a > std::numbers::pi / 2 && a < 3 * std::numbers::pi / 2;
    return turned ? NormalizeAngle(a + std::numbers::pi) : a;
}

TinLabelPlace MiddlePlace(const CGePolyline& line) {
    const uint64_t k = line.Count() / 2 - 1;
    const CGeVertex* a = line.VertexAt(k);
    const CGeVertex* b = line.VertexAt(k + 1);
    bool turned = false;
    const double angle = ReadableAngle(a->Point().AngleTo(b->Point()), turned);
    return TinLabelPlace{CGePoint{(a->x + b->x) / 2, (a->y + b->y) / 2}, angle, 1};
}

}  // namespace

int TinIsolineLabelPlaces(const CGePolyline& line, TinLabelPlace (&out)[3]) {
    const CGeVertex* first = line.First();
    const CGeVertex* last = line.Last();
    if (!first)
        return 0;
    const uint64_t n = line.Count();
    int count = 0;
    bool turned = false;
    if (line.IsClosed()) {
        // The closing segment: from the last vertex, or the one before it when the last repeats the first.
        const CGeVertex* t = last;
        if (n > 1 && std::fabs(last->x - first->x) <= 1e-7 && std::fabs(last->y - first->y) <= 1e-7)
            t = last->Prev();
        const double angle = ReadableAngle(t->Point().AngleTo(first->Point()), turned);
        out[count++] = TinLabelPlace{CGePoint{(t->x + first->x) / 2, (t->y + first->y) / 2}, angle, 1};
        if (n >= 8)
            out[count++] = MiddlePlace(line);
        return count;
    }
    // A single vertex has no direction: its label lies level.
    const CGeVertex* second = first->Next() ? first->Next() : first;
    const CGeVertex* beforeLast = last->Prev() ? last->Prev() : last;
    double angle = ReadableAngle(first->Point().AngleTo(second->Point()), turned);
    out[count++] = TinLabelPlace{first->Point(), angle, turned ? 0 : 2};
    angle = ReadableAngle(beforeLast->Point().AngleTo(last->Point()), turned);
    out[count++] = TinLabelPlace{last->Point(), angle, turned ? 2 : 0};
    if (n >= 6)
        out[count++] = MiddlePlace(line);
    return count;
}
