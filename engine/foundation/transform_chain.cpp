/*
 * Carries points through nested placements in two ways: linked steps are applied to the point one
 * by one, while a list of affine links is first multiplied into a single map. The orders are
 * opposite, since the linked steps run from the first and the affine list acts from its tail.
 */
#include "foundation/transform_chain.h"

#include <cmath>

TransformLink TransformLink::Placement(double baseX, double baseY, double targetX, double targetY,
                                       double scaleX, double scaleY, double angle)
{
    TransformLink link;
    link.baseX = baseX;
    link.baseY = baseY;
    link.targetX = targetX;
    link.targetY = targetY;
    link.scaleX = scaleX;
    link.scaleY = scaleY;
    link.SetAngle(angle);
    return link;
}

// Map reads only the cosine and sine, so assigning the angle field directly would not turn
// anything.
void TransformLink::SetAngle(double radians)
{
    angle = radians;
    cosA = std::cos(radians);
    sinA = std::sin(radians);
}

void TransformLink::Map(double& x, double& y) const
{
    // Both offsets are taken before x is overwritten, as y needs the old x. With base (1, 0),
    // scales 2, a quarter turn and target (10, 10), the point (2, 0) gives u = 2, v = 0 and lands
    // at (10, 12).
    const double u = (x - baseX) * scaleX;
    const double v = (y - baseY) * scaleY;
    x = u * cosA - v * sinA + targetX;
    y = u * sinA + v * cosA + targetY;
}

void MapThroughChain(const TransformLink* first, double& x, double& y)
{
    for (const TransformLink* link = first; link != nullptr; link = link->next)
        link->Map(x, y);
}

void AffineMap::Apply(double& x, double& y) const
{
    const double px = x;
    const double py = y;
    x = px * dx + py * cx + ex;
    y = px * dy + py * cy + ey;
}

AffineMap ComposeAffineChain(const CQyList* chain)
{
    AffineMap m;
    if (chain == nullptr)
        return m;
    bool first = true;
    for (const CQyObject* item = chain->GetFirst(); item != nullptr; item = item->GetNextItem()) {
        const auto* link = dynamic_cast<const CAffineLink*>(item);
        if (link == nullptr)
            continue;
        if (first) {
            m.dx = link->a;
            m.dy = link->b;
            m.cx = link->c;
            m.cy = link->d;
            m.ex = link->e;
            m.ey = link->f;
            first = false;
            continue;
        }
        // The new link maps the point first; the map accumulated so far maps its result.
        const AffineMap prev = m;
        // With a head that shifts x by 5 and a next link that doubles, dx becomes 2 and ex stays
        // 5, so x = 3 maps to 11, not 16.
        m.dx = link->a * prev.dx + link->b * prev.cx;
        m.dy = link->a * prev.dy + link->b * prev.cy;
        m.cx = link->c * prev.dx + link->d * prev.cx;
        m.cy = link->c * prev.dy + link->d * prev.cy;
        // The new link's offset goes through the earlier map's linear part before that map's own
        // offset is added.
        m.ex = link->e * prev.dx + link->f * prev.cx + prev.ex;
        m.ey = link->e * prev.dy + link->f * prev.cy + prev.ey;
    }
    return m;
}

void TransformChainApply(const CQyList* chain, double& x, double& y)
{
    if (chain == nullptr || chain->IsEmpty())
        return;
    ComposeAffineChain(chain).Apply(x, y);
}
