#pragma once

#include <cstdint>

#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

// How a point of a block's definition reaches the drawing through nested block references and other
// placements.

// One placement step. Links are chained through `next`, the first link being the innermost placement;
// a chain does not own its links.
struct TransformLink {
    double baseX = 0.0;    // base point of the placed definition
    double baseY = 0.0;
    double targetX = 0.0;  // where the base point lands
    double targetY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double angle = 0.0;    // rotation in radians, with its cosine and sine
    double cosA = 1.0;
    double sinA = 0.0;
    double further[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};  // kept for the link's owner; mapping ignores them
    TransformLink* next = nullptr;

    // A link placing base at target with the scales and the rotation (its cosine and sine computed).
    static TransformLink Placement(double baseX, double baseY, double targetX, double targetY, double scaleX,
                                   double scaleY, double angle);

    // Sets the angle with its cosine and sine.
    void SetAngle(double radians);

    // Maps one point through this link alone: scaled about the base, rotated, moved to the target.
    void Map(double& x, double& y) const;
};

// Maps a point through the chain that starts at `first`, from the first (innermost) link to the last.
// A null chain leaves the point as it is.
void MapThroughChain(const TransformLink* first, double& x, double& y);

// One item of an affine chain: (x, y) -> (a*x + c*y + e, b*x + d*y + f).
class CAffineLink : public CQyObject {
public:
    CAffineLink(double a, double b, double c, double d, double e, double f)
        : a(a), b(b), c(c), d(d), e(e), f(f) {}

    uint64_t reserved = 0;
    double a, b, c, d, e, f;
};

// The map of a whole affine chain, (x, y) -> x*D + y*C + E.
struct AffineMap {
    double dx = 1.0, dy = 0.0;  // D
    double cx = 0.0, cy = 1.0;  // C
    double ex = 0.0, ey = 0.0;  // E

    void Apply(double& x, double& y) const;
};

// Composes the affine chain into one map: the head link is applied last and the tail link first.
// A null or empty chain gives the identity; items that are not affine links are passed over.
AffineMap ComposeAffineChain(const CQyList* chain);

// Maps a point through an affine chain (see ComposeAffineChain). Callers that map many points through one
// chain compose it once and apply the map.
void TransformChainApply(const CQyList* chain, double& x, double& y);
