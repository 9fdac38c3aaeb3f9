// Line patterns: building a pattern from a linetype record, and walking it along polyline segments.

#include "view/line_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "database/linetype.h"

// ---- VzLinePieceCollector ------------------------------------------------------------------------------

void VzLinePieceCollector::DrawDot(const CGePoint& point) {
    pieces.push_back(Piece{kVzPatternDot, point, point, {}});
}

void VzLinePieceCollector::DrawDash(const CGePoint& from, const CGePoint& to) {
    pieces.push_back(Piece{kVzPatternDash, from, to, {}});
}

void VzLinePieceCollector::DrawShape(const CGePoint& origin, const CGePoint& direction,
                                     std::span<const CGePoint> points) {
    pieces.push_back(Piece{kVzPatternShape, origin, direction, std::vector<CGePoint>(points.begin(), points.end())});
}

// ---- building ------------------------------------------------------------------------------------------

void VzLinePattern::Clear() {
    for (VzLinePatternElement& e : elements_)
        e = VzLinePatternElement{};
    count_ = 0;
    currentShape_ = nullptr;
}

VzLinePatternElement* VzLinePattern::Add(int32_t kind, double length) {
    currentShape_ = nullptr;
    if (count_ >= kMaxElements)
        return nullptr;
    VzLinePatternElement& e = elements_[static_cast<size_t>(count_++)];
    e = VzLinePatternElement{};
    e.Kind = kind;
    // A length that is not a number would stall or run away the walk: it counts as none.
    e.Length = std::isfinite(length) ? std::fabs(length) : 0.0;
    return &e;
}

bool VzLinePattern::AddDash(double length) { return Add(kVzPatternDash, length) != nullptr; }
bool VzLinePattern::AddGap(double length) { return Add(kVzPatternGap, length) != nullptr; }
bool VzLinePattern::AddDot() { return Add(kVzPatternDot, 0.0) != nullptr; }

bool VzLinePattern::AddShape(int32_t pointCount) {
    VzLinePatternElement* e = Add(kVzPatternShape, 0.0);
    if (!e)
        return false;
    if (pointCount >= 2)
        e->Shape.assign(static_cast<size_t>(pointCount), CGePoint{});
    currentShape_ = e;
    return true;
}

void VzLinePattern::Prepare(const VzDbLinetype& linetype) {
    Clear();
    const double f = linetype.scale;
    for (int32_t i = 0; i < linetype.ElementCount(); ++i) {
        const VzLtElement& lt = linetype.Element(i);
        if (lt.length < 0.0)
            AddGap(lt.length * f);
        else if (lt.length > 0.0)
            AddDash(lt.length * f);
        else
            AddDot();
        if (!lt.IsComplex())
            continue;
        // The record keeps its texts and shapes rendered once (placed, sized and turned, relative to the
        // element's start); a text whose style or a shape whose file is missing has no outline and shows
        // as a dot.
        if (lt.contourCount <= 0) {
            AddDot();
            continue;
        }
        int32_t first = 0;
        for (int32_t c = 0; c < lt.contourCount && c < VzLtElement::kMaxContours; ++c) {
            const int32_t size = lt.contourPoints[static_cast<size_t>(c)];
            if (size < 0 || static_cast<size_t>(first + size) > lt.points.size())
                break;
            const bool closed = lt.contourClosed[static_cast<size_t>(c)] != 0 && size >= 2;
            if (!AddShape(size + (closed ? 1 : 0)))
                return;  // the pattern is full
            VzLinePatternElement* shape = CurrentShape();
            shape->Upright = lt.absRotation != 0;
            for (size_t k = 0; k < shape->Shape.size(); ++k) {
                const CGePoint& p = lt.points[static_cast<size_t>(first) + (k < static_cast<size_t>(size) ? k : 0)];
                shape->Shape[k] = CGePoint{p.x * f, p.y * f};
            }
            first += size;
        }
    }
    currentShape_ = nullptr;
}

double VzLinePattern::Period() const {
    double total = 0.0;
    for (int32_t i = 0; i < count_; ++i)
        total += elements_[static_cast<size_t>(i)].Length;
    return total;
}

// ---- walking -------------------------------------------------------------------------------------------

void VzLinePattern::Start(const CGePoint& first, double scale) {
    position_ = first;
    scale_ = scale;
    index_ = 0;
    remaining_ = 0.0;
    // The walk advances only through elements of positive length; without one (no elements, only dots and
    // shapes, a scale of 0 or one that is not a number) it would cycle on the spot forever.
    period_ = 0.0;
    if (count_ > 0 && std::isfinite(scale) && scale > 0.0) {
        const double period = scale * Period();
        if (std::isfinite(period) && period > 0.0)
            period_ = period;
        remaining_ = scale * elements_[0].Length;
    }
}

void VzLinePattern::NextElement() {
    index_ = index_ + 1 < count_ ? index_ + 1 : 0;
    remaining_ = scale_ * elements_[static_cast<size_t>(index_)].Length;
}

void VzLinePattern::Walk(VzLinePiecePainter* painter, const CGePoint& next, bool closing) {
    const double dx = next.x - position_.x, dy = next.y - position_.y;
    const double d = std::hypot(dx, dy);
    if (!(d >= kShortestSegment) || !std::isfinite(d))
        return;  // too short, or a point that is not a number: the walk stays where it is
    if (period_ <= 0.0 || d > kMostRepeatsPerSegment * period_) {
        if (painter)
            painter->DrawDash(position_, next);
        position_ = next;
        return;
    }
    const CGePoint u{dx / d, dy / d};
    // Pieces are measured by their distance from the segment's start, so that the end of the segment is
    // found exactly whatever its direction.
    // An element that ends within rounding of the segment's end ends exactly there, so that no sliver of
    // it is left to draw at the start of the next segment.
    const double snap = 1e-9 * std::max(d, period_);
    double at = 0.0;
    CGePoint s = position_;
    for (;;) {
        bool reached = false;
        double endAt = at;
        CGePoint e = s;
        if (remaining_ > 0.0) {
            endAt = at + remaining_;
            if (at >= d) {
                reached = true;  // the element starts where the segment ends: all of it runs on
            } else if (endAt > d + snap) {
                reached = true;
                remaining_ = endAt - d;  // the part of the element that runs on into the next segment
            }
            if (endAt >= d - snap) {
                endAt = d;
                e = next;
            } else {
                e = CGePoint{position_.x + u.x * endAt, position_.y + u.y * endAt};
            }
        }
        // A piece that starts at the segment's end has nothing on this segment: the next one draws it.
        const bool empty = reached && at >= d;
        const VzLinePatternElement& element = elements_[static_cast<size_t>(index_)];
        if (painter) {
            switch (element.Kind) {
            case kVzPatternDot:
                painter->DrawDot(s);
                break;
            case kVzPatternDash:
                if (!empty)
                    painter->DrawDash(s, e);
                break;
            case kVzPatternShape:
                if (!element.Shape.empty()) {
                    const CGePoint turn = element.Upright ? CGePoint{1.0, 0.0} : u;
                    placed_.resize(element.Shape.size());
                    for (size_t k = 0; k < element.Shape.size(); ++k) {
                        const CGePoint& p = element.Shape[k];
                        placed_[k] = CGePoint{s.x + scale_ * (p.x * turn.x - p.y * turn.y),
                                              s.y + scale_ * (p.x * turn.y + p.y * turn.x)};
                    }
                    painter->DrawShape(s, turn, placed_);
                }
                break;
            default:  // a gap; the one that runs into the closing point takes the first element's look
                if (reached && closing && !empty) {
                    const int32_t firstKind = elements_[0].Kind;
                    if (firstKind == kVzPatternDash)
                        painter->DrawDash(s, e);
                    else if (firstKind == kVzPatternDot)
                        painter->DrawDot(e);
                }
                break;
            }
        }
        if (reached)
            break;
        NextElement();
        at = endAt;
        s = e;
    }
    position_ = next;
}

void VzLinePattern::WalkPolyline(VzLinePiecePainter* painter, std::span<const CGePoint> points, bool closed,
                                 double scale, const CGeLine* box) {
    if (points.empty())
        return;
    Start(points.front(), scale);
    const auto step = [&](const CGePoint& next, bool closing) {
        if (box)
            WalkWithin(painter, next, closing, *box);
        else
            Walk(painter, next, closing);
    };
    for (size_t i = 1; i < points.size(); ++i)
        step(points[i], false);
    if (closed && points.size() > 1)
        step(points.front(), true);
}

void VzLinePattern::Advance(double distance) {
    if (!(period_ > 0.0) || !(distance > 0.0) || !std::isfinite(distance))
        return;
    double left = std::fmod(distance, period_);
    // Less than one repeat is left: at most every element once, and once more for rounding.
    for (int32_t guard = 0; guard <= 2 * count_ && left >= remaining_; ++guard) {
        left -= remaining_;
        NextElement();
    }
    remaining_ = std::max(remaining_ - left, 0.0);
}

void VzLinePattern::WalkWithin(VzLinePiecePainter* painter, const CGePoint& next, bool closing,
                               const CGeLine& box) {
    const CGePoint from = position_;
    const double dx = next.x - from.x, dy = next.y - from.y;
    const double d = std::hypot(dx, dy);
    if (!(d >= kShortestSegment) || !std::isfinite(d) || !(period_ > 0.0)) {
        Walk(painter, next, closing);
        return;
    }
    // The segment's parameter range inside the box (Liang-Barsky).
    double t0 = 0.0, t1 = 1.0;
    const auto clip = [&](double p, double q) {
        if (p == 0.0)
            return q >= 0.0;
        const double r = q / p;
        if (p < 0.0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    const bool meets = clip(-dx, from.x - box.x1) && clip(dx, box.x2 - from.x) && clip(-dy, from.y - box.y1) &&
                       clip(dy, box.y2 - from.y) && t0 <= t1;
    if (meets && t0 <= 0.0 && t1 >= 1.0) {
        Walk(painter, next, closing);
        return;
    }
    if (meets) {
        Advance(t0 * d);
        position_ = CGePoint{from.x + dx * t0, from.y + dy * t0};
        const bool reachesEnd = t1 >= 1.0;
        const CGePoint exit = reachesEnd ? next : CGePoint{from.x + dx * t1, from.y + dy * t1};
        Walk(painter, exit, closing && reachesEnd);
        if (!reachesEnd)
            Advance((1.0 - t1) * d);
    } else {
        Advance(d);
    }
    position_ = next;
}
