// The fillet's entry: checks the two entities and hands them, by their kinds, to the pair operation.
#include "database/block.h"
#include "database/entity.h"
#include "editing/fillet_steps.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"

namespace {

// The two kinds of a pair as one value for the dispatch.
constexpr int32_t FilletKindPair(int16_t a, int16_t b) {
    // Goes through uint16_t first so that a negative kind cannot sign-extend: a second kind of -1
    // would otherwise fill the upper half and wipe out the first. The order counts: kinds 2 and 3
    // give 0x00020003, kinds 3 and 2 give 0x00030002, so a pair and its mirror need separate case
    // labels.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(a)) << 16 | static_cast<uint16_t>(b));
}

}  // namespace

// Returns what the chosen pair operation returns; `out` may be null when the caller does not want
// the resulting entity.
bool VzDbBlock::FilletEntities(VzDbEntity* first, VzDbEntity* second, const CGePoint& pick1, const CGePoint& pick2,
                               double radius, VzDbEntity** out) {
    // Cleared before the checks, so a refused call leaves null here and not the caller's old
    // pointer.
    if (out)
        *out = nullptr;
    // The null tests must stay first, since the later operands read `type` through both pointers.
    // An entity cannot be filleted with itself.
    if (!first || !second || first == second || !FilletEntityUsable(*this, first, first->type) ||
        !FilletEntityUsable(*this, second, second->type))
        return false;
    // Mirrored pairs pass the entities the other way round; the pick points keep their order (every use of
    // them treats the two alike).
    const auto line = [](VzDbEntity* e) { return static_cast<VzDbLine*>(e); };
    // These casts check nothing at run time; each is valid only under a case label that has
    // already matched that entity's type.
    const auto pline = [](VzDbEntity* e) { return static_cast<VzDbPolyline*>(e); };
    const auto circle = [](VzDbEntity* e) { return static_cast<VzDbCircle*>(e); };
    const auto arc = [](VzDbEntity* e) { return static_cast<VzDbArc*>(e); };
    VzDbEntity* const a = first;
    VzDbEntity* const b = second;
    switch (FilletKindPair(first->type, second->type)) {
    case FilletKindPair(kEntTypeLine, kEntTypeLine):
        return FilletLineLine(line(a), line(b), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypeLine, kEntTypePolyline):
        return FilletLinePline(line(a), pline(b), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypeLine, kEntTypeCircle):
        return FilletLineCircle(line(a), circle(b), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypeLine, kEntTypeArc):
        return FilletLineArc(line(a), arc(b), pick1, pick2, radius, out);
    // The line goes first whichever entity was picked first, so here `pick1` still belongs to the
    // polyline although the line leads the arguments.
    case FilletKindPair(kEntTypePolyline, kEntTypeLine):
        return FilletLinePline(line(b), pline(a), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypePolyline, kEntTypePolyline):
        return FilletPlinePline(pline(a), pline(b), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypePolyline, kEntTypeCircle):
        return FilletPlineCircle(pline(a), circle(b), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypePolyline, kEntTypeArc):
        return FilletPlineArc(pline(a), arc(b), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypeCircle, kEntTypeLine):
        return FilletLineCircle(line(b), circle(a), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypeCircle, kEntTypePolyline):
        return FilletPlineCircle(pline(b), circle(a), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypeCircle, kEntTypeCircle):
        return FilletCircleCircle(circle(a), circle(b), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypeCircle, kEntTypeArc):
        // FilletCircleArc takes the arc before the circle, despite its name, so this order is the
        // one that swaps.
        return FilletCircleArc(arc(b), circle(a), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypeArc, kEntTypeLine):
        return FilletLineArc(line(b), arc(a), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypeArc, kEntTypePolyline):
        return FilletPlineArc(pline(b), arc(a), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypeArc, kEntTypeCircle):
        return FilletCircleArc(arc(a), circle(b), pick1, pick2, radius, out);
    case FilletKindPair(kEntTypeArc, kEntTypeArc):
        return FilletArcArc(arc(a), arc(b), pick1, pick2, radius, out);
    // Any pair with a kind outside these four ends here, with `*out` still null.
    default:
        return false;
    }
}
