// Filled loops as trapezoids: a sweep from the lowest vertex to the highest that keeps the sides crossing
// the sweep line in their order from left to right. Only what changes at a height is visited: the sides
// that end or start there, their neighbours, and the pairs of sides that cross there, so the time grows
// with (sides + crossings) times the logarithm of the sides. Between two neighbours lies a trapezoid of
// the area when the left one has an even place in the order (even-odd rule); it grows upwards for as long
// as the same two sides are neighbours there.
#include "foundation/geometry/polygon_trapezoids.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <set>
#include <unordered_set>

#include "foundation/geometry/point_rounding.h"

namespace {

// A side of a loop, from its lower end (x0, y0) to its upper end (x1, y1).
struct Side {
    double x0, y0, x1, y1;
};

double XAt(const Side& s, double y) {
    if (y <= s.y0)
        return s.x0;
    if (y >= s.y1)
        return s.x1;
    return s.x0 + (y - s.y0) * (s.x1 - s.x0) / (s.y1 - s.y0);
}

// Two sides nearer than this (relative to the size of the coordinates, and never below `unit` of them) at a
// height are taken as meeting there.
double Tolerance(double a, double b, double unit) { return 1e-12 * std::max({unit, std::fabs(a), std::fabs(b)}); }

// The sweep multiplies differences of coordinates: below two to this power every such product is a finite
// number. Larger coordinates are worked on scaled down by a power of two, which keeps every digit of them,
// of their differences and products, and of the pieces scaled back up (only a coordinate hundreds of orders
// of magnitude below the largest loses digits, far below what the largest resolves).
constexpr int kLargestWorkingExponent = 500;

CGePoint Scaled(const CGePoint& p, int exponent) { return {std::ldexp(p.x, exponent), std::ldexp(p.y, exponent)}; }

constexpr uint32_t kNone = UINT32_MAX;

// Where two neighbours change places: above `y`, the left side `left` passes the right one.
struct Crossing {
    double y;
    uint32_t left, right;
    bool operator>(const Crossing& o) const { return y > o.y; }
};

class Sweep {
public:
    // `unit`: the size that counts as 1 in the sides' frame (the scale they were brought down by).
    Sweep(std::vector<Side> sides, size_t limit, double unit)
        : sides_(std::move(sides)),
          limit_(limit),
          unit_(unit),
          slots_(sides_.size()),
          places_(sides_.size()),
          order_(Before{this}),
          slotOf_(sides_.size(), kNone) {}

    bool TooMany() const { return tooMany_; }

    std::vector<CGeTrapezoid> Run() {
        std::vector<uint32_t> byBottom(sides_.size()), byTop(sides_.size());
        for (uint32_t i = 0; i < sides_.size(); ++i)
            byBottom[i] = byTop[i] = i;
        std::sort(byBottom.begin(), byBottom.end(), [&](uint32_t a, uint32_t b) { return sides_[a].y0 < sides_[b].y0; });
        std::sort(byTop.begin(), byTop.end(), [&](uint32_t a, uint32_t b) { return sides_[a].y1 < sides_[b].y1; });
        size_t nextStart = 0, nextEnd = 0;
        while (nextEnd < byTop.size() && !tooMany_) {
            // The next height where sides end or start; crossings below it (or at it) come first.
            double y = sides_[byTop[nextEnd]].y1;
            if (nextStart < byBottom.size())
                y = std::min(y, sides_[byBottom[nextStart]].y0);
            if (!crossings_.empty() && crossings_.top().y <= y) {
                const Crossing c = crossings_.top();
                crossings_.pop();
                Cross(c);
                continue;
            }
            y_ = y;
            for (; nextEnd < byTop.size() && sides_[byTop[nextEnd]].y1 <= y; ++nextEnd)
                Remove(byTop[nextEnd]);
            for (; nextStart < byBottom.size() && sides_[byBottom[nextStart]].y0 <= y; ++nextStart)
                Insert(byBottom[nextStart]);
            Settle();
        }
        if (tooMany_)
            return {};
        // Every side has ended: every trapezoid is closed. Those of no height or no width are dropped.
        std::erase_if(out_, [](const CGeTrapezoid& t) {
            return !(t.top > t.bottom) || !(t.bottomRight - t.bottomLeft + t.topRight - t.topLeft > 0.0);
        });
        return std::move(out_);
    }

private:
    // The place of a side in the order is a slot, made when the side starts (numbered as that side) and
    // dropped when the side it then holds ends; two sides that cross exchange their slots' sides, so that
    // the order held by the set never has to be searched again for them.
    struct Slot {
        uint32_t side = kNone;
        bool odd = false;            // an odd place in the order: no area to its right
        uint32_t trapezoid = kNone;  // the open trapezoid to its right
        uint32_t left = kNone, right = kNone;  // that trapezoid's sides
        uint64_t mark = 0;           // the step that last listed the slot
    };

    // The order of the slots at the sweep's height; sides meeting there in the order of their directions
    // above it.
    struct Before {
        const Sweep* sweep;
        bool operator()(uint32_t a, uint32_t b) const { return sweep->Less(a, b); }
    };
    using Order = std::set<uint32_t, Before>;

    bool Less(uint32_t slotA, uint32_t slotB) const {
        const uint32_t a = slots_[slotA].side, b = slots_[slotB].side;
        if (a == b)
            return false;
        const Side& sa = sides_[a];
        const Side& sb = sides_[b];
        const double xa = XAt(sa, y_), xb = XAt(sb, y_);
        if (std::fabs(xa - xb) > Tolerance(xa, xb, unit_))
            return xa < xb;
        // Meeting here: the one leaning further left above. Two different sides are never equivalent, even
        // should a value fail to compare: a set that took them as one would hold a place for only one of them.
        const double ta = (sa.x1 - sa.x0) * (sb.y1 - sb.y0);
        const double tb = (sb.x1 - sb.x0) * (sa.y1 - sa.y0);
        if (ta < tb)
            return true;
        if (tb < ta)
            return false;
        return a < b;
    }

    uint32_t Next(uint32_t slot) const {
        auto it = std::next(places_[slot]);
        return it == order_.end() ? kNone : *it;
    }
    uint32_t Previous(uint32_t slot) const {
        auto it = places_[slot];
        return it == order_.begin() ? kNone : *std::prev(it);
    }

    // The slot is looked at again once this height's changes are made.
    void List(uint32_t slot) {
        if (slot == kNone || slots_[slot].mark == step_)
            return;
        slots_[slot].mark = step_;
        listed_.push_back(slot);
    }

    void Remove(uint32_t side) {
        const uint32_t slot = slotOf_[side];
        if (slot == kNone)
            return;
        Close(slot);
        // The left neighbour gets another right neighbour; the places to the right change parity.
        List(Previous(slot));
        List(Next(slot));
        order_.erase(places_[slot]);
        slots_[slot].side = kNone;
        slotOf_[side] = kNone;
    }

    void Insert(uint32_t side) {
        const uint32_t slot = side;
        slots_[slot].side = side;
        slotOf_[side] = slot;
        places_[slot] = order_.insert(slot).first;
        List(slot);
        List(Previous(slot));
    }

    // After this height's changes: the places' parity made right again, left to right, from each slot
    // that changed (a side ending or starting changes the parity of every place to its right, up to the
    // next change); then the trapezoids of every slot whose neighbour or parity changed, and the crossings
    // of its new neighbours.
    void Settle() {
        std::vector<uint32_t>& starts = starts_;
        starts.swap(listed_);
        // Slots listed before their side ended are gone.
        std::erase_if(starts, [&](uint32_t slot) { return slots_[slot].side == kNone; });
        std::sort(starts.begin(), starts.end(), [&](uint32_t a, uint32_t b) { return Less(a, b); });
        for (uint32_t slot : starts) {
            listed_.push_back(slot);
            for (uint32_t s = slot; s != kNone;) {
                const uint32_t before = Previous(s);
                const bool odd = before != kNone && !slots_[before].odd;
                if (s != slot && slots_[s].odd == odd)
                    break;
                slots_[s].odd = odd;
                List(s);
                s = Next(s);
            }
        }
        for (uint32_t slot : listed_)
            Refresh(slot);
        for (uint32_t slot : listed_)
            Watch(slot);
        listed_.clear();
        starts.clear();
        ++step_;
    }

    // The trapezoid to the slot's right, closed at the sweep's height when its sides are no longer those
    // there, and a new one opened when the slot's place is even and a side lies to its right.
    void Refresh(uint32_t slot) {
        Slot& s = slots_[slot];
        const uint32_t next = Next(slot);
        const uint32_t right = !s.odd && next != kNone ? slots_[next].side : kNone;
        if (s.trapezoid != kNone && (s.left != s.side || s.right != right))
            Close(slot);
        if (s.trapezoid == kNone && right != kNone) {
            if (out_.size() >= limit_) {
                tooMany_ = true;
                return;
            }
            const double x0 = XAt(sides_[s.side], y_), x1 = XAt(sides_[right], y_);
            s.trapezoid = static_cast<uint32_t>(out_.size());
            s.left = s.side;
            s.right = right;
            out_.push_back({y_, y_, x0, std::max(x0, x1), x0, x0});
        }
    }

    void Close(uint32_t slot) {
        Slot& s = slots_[slot];
        if (s.trapezoid == kNone)
            return;
        CGeTrapezoid& t = out_[s.trapezoid];
        t.top = y_;
        t.topLeft = XAt(sides_[s.left], y_);
        t.topRight = std::max(t.topLeft, XAt(sides_[s.right], y_));
        s.trapezoid = kNone;
    }

    // Whether the slot's side and its right neighbour's cross above the sweep's height: then the crossing
    // waits its turn. Each pair crosses once at most, whatever the rounding says afterwards.
    void Watch(uint32_t slot) {
        const uint32_t next = Next(slot);
        if (next == kNone)
            return;
        const uint32_t a = slots_[slot].side, b = slots_[next].side;
        const Side& sa = sides_[a];
        const Side& sb = sides_[b];
        const double top = std::min(sa.y1, sb.y1);
        const double gapTop = XAt(sb, top) - XAt(sa, top);
        if (gapTop >= -Tolerance(XAt(sa, top), XAt(sb, top), unit_))
            return;
        if (crossed_.count(PairKey(a, b)))
            return;
        const double gapHere = XAt(sb, y_) - XAt(sa, y_);
        double y = y_;
        if (gapHere > 0.0)
            y = y_ + (top - y_) * (gapHere / (gapHere - gapTop));
        crossings_.push({std::clamp(y, y_, top), a, b});
    }

    static uint64_t PairKey(uint32_t a, uint32_t b) {
        return (uint64_t{std::min(a, b)} << 32) | std::max(a, b);
    }

    // Two neighbours exchange places (when they still are neighbours in that order).
    void Cross(const Crossing& c) {
        const uint32_t left = slotOf_[c.left], right = slotOf_[c.right];
        if (left == kNone || right == kNone || Next(left) != right || !crossed_.insert(PairKey(c.left, c.right)).second)
            return;
        y_ = std::max(y_, c.y);
        std::swap(slots_[left].side, slots_[right].side);
        slotOf_[c.left] = right;
        slotOf_[c.right] = left;
        List(Previous(left));
        List(left);
        List(right);
        // The places keep their parity: only the trapezoids beside the two sides change.
        for (uint32_t slot : listed_)
            Refresh(slot);
        for (uint32_t slot : listed_)
            Watch(slot);
        listed_.clear();
        ++step_;
    }

    std::vector<Side> sides_;
    size_t limit_;  // of the trapezoids opened
    double unit_;
    bool tooMany_ = false;
    double y_ = 0.0;  // the sweep's height
    std::vector<Slot> slots_;
    std::vector<Order::iterator> places_;  // of each slot in the order
    Order order_;
    std::vector<uint32_t> slotOf_;  // of each side, kNone when it is not crossing the sweep line
    std::vector<uint32_t> listed_;
    std::vector<uint32_t> starts_;  // the slots a step begins its parity walks from
    uint64_t step_ = 1;
    std::priority_queue<Crossing, std::vector<Crossing>, std::greater<Crossing>> crossings_;
    std::unordered_set<uint64_t> crossed_;
    std::vector<CGeTrapezoid> out_;
};

// Upright sides on one line, of any loops (squares nested at a shared corner, the lines a long loop was cut
// along to fit), as the even-odd rule sees them: a height lies inside when an odd number of them reach it.
// They are replaced by the stretches of the line so reached, which lie end to end at most: sides stacked on
// one another would otherwise stand side by side in the sweep's order, and every side of the stack ending or
// starting would change the places of all the others. Each stretch runs between two of the sides' own ends.
void MergeUprightSides(std::vector<Side>& sides) {
    std::vector<uint32_t> upright;
    for (uint32_t i = 0; i < sides.size(); ++i)
        if (sides[i].x0 == sides[i].x1)
            upright.push_back(i);
    if (upright.size() < 2)
        return;
    std::sort(upright.begin(), upright.end(), [&](uint32_t a, uint32_t b) { return sides[a].x0 < sides[b].x0; });
    std::vector<Side> merged;
    std::vector<double> ends;
    for (size_t first = 0; first < upright.size();) {
        const double x = sides[upright[first]].x0;
        size_t last = first;
        ends.clear();
        for (; last < upright.size() && sides[upright[last]].x0 == x; ++last) {
            ends.push_back(sides[upright[last]].y0);
            ends.push_back(sides[upright[last]].y1);
        }
        first = last;
        // Each side's ends change whether a height is reached an odd number of times; two ends at one height
        // change nothing.
        std::sort(ends.begin(), ends.end());
        size_t kept = 0;
        for (size_t i = 0; i < ends.size();) {
            if (i + 1 < ends.size() && ends[i] == ends[i + 1]) {
                i += 2;
                continue;
            }
            ends[kept++] = ends[i++];
        }
        for (size_t i = 0; i + 1 < kept; i += 2)
            merged.push_back(Side{x, ends[i], x, ends[i + 1]});
    }
    std::erase_if(sides, [](const Side& s) { return s.x0 == s.x1; });
    sides.insert(sides.end(), merged.begin(), merged.end());
}

}  // namespace

std::vector<CGeTrapezoid> EvenOddTrapezoids(std::span<const std::vector<CGePoint>> loops) {
    bool tooMany = false;
    return EvenOddTrapezoids(loops, SIZE_MAX, tooMany);
}

std::vector<CGeTrapezoid> EvenOddTrapezoids(std::span<const std::vector<CGePoint>> loops, size_t limit, bool& tooMany) {
    tooMany = false;
    double largest = 0.0;
    for (const std::vector<CGePoint>& loop : loops)
        for (const CGePoint& p : loop) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return {};
            largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
        }
    // Coordinates so large that their products overflow (a damaged number of a file, 1e308) are brought
    // down to where they do not.
    const int exponent = largest > 0.0 ? std::ilogb(largest) : 0;
    const int down = std::max(0, exponent - kLargestWorkingExponent);
    // Points that differ by rounding are one point: sides that a rounded file gives a hair apart, which would
    // cross each other over and over along their length, lie on each other as in the exact file.
    std::vector<std::vector<CGePoint>> snapped(loops.begin(), loops.end());
    GeSnapRounding(snapped);
    std::vector<Side> sides;
    for (const std::vector<CGePoint>& loop : snapped) {
        if (loop.size() < 3)
            continue;
        for (size_t i = 0; i < loop.size(); ++i) {
            const CGePoint p = Scaled(loop[i], -down);
            const CGePoint q = Scaled(loop[(i + 1) % loop.size()], -down);
            if (p.y == q.y)
                continue;
            sides.push_back(p.y < q.y ? Side{p.x, p.y, q.x, q.y} : Side{q.x, q.y, p.x, p.y});
        }
    }
    MergeUprightSides(sides);
    if (sides.size() < 2 || sides.size() >= UINT32_MAX)
        return {};
    Sweep sweep(std::move(sides), limit, std::ldexp(1.0, -down));
    std::vector<CGeTrapezoid> pieces = sweep.Run();
    tooMany = sweep.TooMany();
    if (down > 0)
        for (CGeTrapezoid& t : pieces)
            for (double* v : {&t.bottom, &t.top, &t.bottomLeft, &t.bottomRight, &t.topLeft, &t.topRight})
                *v = std::ldexp(*v, down);
    return pieces;
}
