// The dimension style dialog's sample drawing, built with the block's creators like any other drawing
// content: each new entity takes the drawing's current layer and styles and is announced as its creator
// announces it; the sample colour and the edited style are then set with events and change recording off.
#include "entities/block_ops/dim_style_preview.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "entities/annotation/dim.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_ang.h"
#include "entities/annotation/dim_lin.h"
#include "entities/annotation/dim_ord.h"
#include "entities/annotation/dim_radial.h"
#include "entities/annotation/leader.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "foundation/live_registry.h"

// A namespace of its own: the point arithmetic below must not meet helpers of the same names that other
// sources keep in their unnamed namespaces when sources are compiled together.
namespace dim_preview {

constexpr double kPi = std::numbers::pi;

bool StyleOfBlockDrawing(const VzDbBlock* block, VzDbDimStyle* style) {
    const VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    return drawing && drawing->DimStyles().IsMember(style);
}

// The scale of the mix, linear, angular and radius samples: 1 at the default text height 2.5 and overall
// scale 1. A height or scale that is not a number collapses the sample onto the origin like a height of 0
// rather than making points that are not numbers.
double SampleScale(const VzDbDimStyle& style) {
    const double s = style.settings.textHeight * style.settings.overallScale / 2.5;
    return std::isfinite(s) ? s : 0.0;
}

CGePoint operator+(const CGePoint& a, const CGePoint& b) { return CGePoint{a.x + b.x, a.y + b.y}; }
CGePoint operator-(const CGePoint& a, const CGePoint& b) { return CGePoint{a.x - b.x, a.y - b.y}; }
CGePoint operator*(double k, const CGePoint& a) { return CGePoint{k * a.x, k * a.y}; }
CGePoint Polar(double angle) { return CGePoint{std::cos(angle), std::sin(angle)}; }

// The unit vector from a to b; (0, 0) when they coincide (a collapsed sample).
CGePoint Unit(const CGePoint& a, const CGePoint& b) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    return length > 0.0 ? (1.0 / length) * (b - a) : CGePoint{};
}

// The point `distance` from the corner on the bisector of the angle between the unit directions u and v
// (less than a straight angle): an arc point that picks that angle.
CGePoint OnBisector(const CGePoint& corner, const CGePoint& u, const CGePoint& v, double distance) {
    const CGePoint sum = u + v;
    const double length = std::hypot(sum.x, sum.y);
    return length > 0.0 ? corner + (distance / length) * sum : corner;
}

// Adds the entities of one sample to a block. The host hears each addition and may free what it hears
// about, even the block: every step goes on only while the block lives, and touches a new entity only
// while it lives.
class SampleBuilder {
public:
    SampleBuilder(VzDbBlock* block, VzDbDimStyle* style) : block_(block, VzLiveKind::Block), style_(style) {}

    VzDbBlock* Block() const { return block_.Get(); }

    // Plain geometry in the sample colour.
    void Geometry(VzDbEntity* entity) {
        if (!Alive(entity))
            return;
        VzQuietSetterScope quiet(Block());
        entity->SetColor(kVzDimPreviewColor);
    }

    // A dimension or leader drawn with the edited style; null when it was not made or did not outlive its
    // announcement.
    template <class Dim>
    Dim* Styled(Dim* dim) {
        if (!Alive(dim))
            return nullptr;
        VzQuietSetterScope quiet(Block());
        dim->SetDimStyle(style_);
        return dim;
    }

    // A polyline through the vertices (point and bulge), closed, announced once it is complete.
    void ClosedPolyline(std::initializer_list<std::pair<CGePoint, double>> vertices) {
        VzDbBlock* block = Block();
        VzDbPolyline* pl = block ? block->AddPolyline(kFitBulge, true, nullptr) : nullptr;
        if (!pl)
            return;
        {
            VzQuietSetterScope quiet(block);
            for (const auto& [point, bulge] : vertices)
                pl->AddVertex(point, bulge);
            pl->SetColor(kVzDimPreviewColor);
            pl->SetPendingAdd(false);
        }
        block->AnnounceEntity(pl);
    }

    void Circle(const CGePoint& centre, double radius) {
        // The creator makes no circle without a radius: a collapsed sample leaves it out. Its setters report
        // as the caller leaves them, so they run quietly here.
        VzDbBlock* block = Block();
        if (!block || !(radius > 0.0))
            return;
        VzDbCircle* circle = nullptr;
        {
            VzQuietSetterScope quiet(block);
            circle = block->AddCircle(centre, radius);
        }
        Geometry(circle);
    }

    void Line(const CGePoint& start, const CGePoint& end) {
        if (VzDbBlock* block = Block())
            Geometry(block->AddLine(start, end));
    }

    void Arc3P(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3) {
        if (VzDbBlock* block = Block())
            Geometry(block->AddArc3P(p1, p2, p3));
    }

    void DimLin(const CGePoint& p1, const CGePoint& p2, const CGePoint& linePoint, double angle) {
        if (VzDbBlock* block = Block())
            Styled(block->AddDimLin(p1, p2, linePoint, angle));
    }

    void DimAli(const CGePoint& p1, const CGePoint& p2, double offset) {
        if (VzDbBlock* block = Block())
            Styled(block->AddDimAli2(p1, p2, offset));
    }

    VzDbDimAng* DimAngLines(const CGePoint& start1, const CGePoint& end1, const CGePoint& start2,
                            const CGePoint& end2, const CGePoint& arcPoint, double textPos) {
        VzDbBlock* block = Block();
        return block ? Styled(block->AddDimAng2(start1, end1, start2, end2, arcPoint, textPos)) : nullptr;
    }

    VzDbDimAng* DimAngPoints(const CGePoint& centre, const CGePoint& p1, const CGePoint& p2,
                             const CGePoint& arcPoint, double textPos) {
        VzDbBlock* block = Block();
        return block ? Styled(block->AddDimAng(centre, p1, p2, arcPoint, textPos)) : nullptr;
    }

    void DimDia(const CGePoint& centre, const CGePoint& radiusPoint, const CGePoint& textPoint) {
        if (VzDbBlock* block = Block())
            Styled(block->AddDimDia(centre, radiusPoint, textPoint, {}));
    }

    void DimRad(const CGePoint& centre, const CGePoint& radiusPoint, const CGePoint& textPoint) {
        if (VzDbBlock* block = Block())
            Styled(block->AddDimRad(centre, radiusPoint, textPoint, {}));
    }

    // An ordinate dimension whose leader ends exactly at the point given. The creator snaps the leader end
    // onto the measured coordinate within half the text height of the drawing's current style; the sample
    // keeps its fixed coordinates whatever style it shows, so the end is placed again without a snap.
    void DimOrd(const CGePoint& defPoint, const CGePoint& leaderEnd, bool xDatum) {
        VzDbBlock* block = Block();
        VzDbDimOrd* dim = block ? Styled(block->AddDimOrd(defPoint, leaderEnd, xDatum)) : nullptr;
        if (!dim)
            return;
        VzQuietSetterScope quiet(block);
        dim->SetTextPos(leaderEnd, 0.0);
    }

    void Leader(std::u16string_view text, const CGePoint& textPoint, double landing, const CGePoint& arrowPoint) {
        if (VzDbBlock* block = Block())
            Styled(block->AddLeader(text, textPoint, landing, arrowPoint));
    }

private:
    bool Alive(const VzDbEntity* entity) const {
        return entity && Block() && LiveObjects().IsLive(entity, VzLiveKind::Entity);
    }

    VzLiveWatch<VzDbBlock> block_;
    VzDbDimStyle* style_;
};

// Shows the chosen extension lines of an angular dimension.
void ShowExtLine(VzDbBlock* block, VzDbDimAng* dim, bool first, bool second) {
    if (!dim || !block)
        return;
    VzQuietSetterScope quiet(block);
    if (first)
        dim->SetExtLine1(true);
    if (second)
        dim->SetExtLine2(true);
}

// The corners of the right triangle that the linear and angular samples dimension, which they add as a
// closed polyline first.
struct Triangle {
    CGePoint origin, top, right;
};

Triangle AddTriangle(SampleBuilder& b, double s) {
    const Triangle t{CGePoint{0, 0}, CGePoint{0, 15.31427 * s}, CGePoint{23.17425 * s, 0}};
    b.ClosedPolyline({{t.origin, 0.0}, {t.top, 0.0}, {t.right, 0.0}});
    return t;
}

void Mix(SampleBuilder& b, double s) {
    const auto P = [s](double x, double y) { return CGePoint{x * s, y * s}; };

    b.ClosedPolyline({{P(11.17425, 0), 0.0},
                      {P(40, 0), 0.0},
                      {P(25.961813, 24.302758), 0.0},
                      {P(14.10972, 24.302758), 0.0},
                      {P(14.10972, 27.77842), 0.0},
                      {P(0, 27.77842), 0.0},
                      {P(0, 11.17425), 0.4}});
    const CGePoint centre = P(11.17425, 11.17425);
    const double radius = 6.1 * s;
    b.Circle(centre, radius);

    b.DimLin(P(0, 27.77842), P(14.10972, 27.77842), P(7.05486, 27.77842 + 5.95), 0.0);
    b.DimLin(P(0, 11.17425), P(0, 27.77842), P(-5.95, (11.17425 + 27.77842) / 2.0), kPi / 2.0);
    // The slanted edge, its text 7 to the right of the way from its bottom to its top.
    const CGePoint corner = P(40, 0), top = P(25.961813, 24.302758);
    b.DimAli(corner, top, -7.0 * s);

    // The corner's angle between the bottom edge and the slanted edge, both lines 0.7 of the slanted edge
    // long and ending at the corner. The arc point on the bisector at that distance picks the inner angle
    // and lets the arc end where the lines start, so no extension line runs back along the edges.
    const double slanted = std::hypot(top.x - corner.x, top.y - corner.y);
    const CGePoint left{-1.0, 0.0}, up = Unit(corner, top);
    const CGePoint bottomStart = corner + (0.7 * slanted) * left;
    const CGePoint slantedStart = corner + (0.7 * slanted) * up;
    b.DimAngLines(bottomStart, corner, slantedStart, corner, OnBisector(corner, left, up, 0.7 * slanted), 0.5);

    const CGePoint out = Polar(5.0 * kPi / 4.0);
    b.DimDia(centre, centre + radius * out, centre + (radius + 11.17425 * s) * out);
}

void Linear(SampleBuilder& b, double s) {
    const auto [origin, top, right] = AddTriangle(b, s);
    const auto P = [s](double x, double y) { return CGePoint{x * s, y * s}; };
    b.DimLin(origin, top, P(-4.3, 7.657135), kPi / 2.0);
    b.DimLin(origin, right, P(11.587125, -4.5), 0.0);
    // From the top to the right corner the side's left is away from the triangle.
    b.DimAli(top, right, 4.5 * s);
}

void Angular(SampleBuilder& b, double s) {
    const auto [origin, top, right] = AddTriangle(b, s);
    const double slanted = std::hypot(right.x - top.x, right.y - top.y);
    const CGePoint down = Unit(top, origin), along = Unit(top, right);
    const CGePoint back = -1.0 * along;

    // The first two meet at the top corner (the second line of each lies on the slanted side) and measure
    // its inner angle. The first line starts a quarter of the slanted side beyond the corner; its arc has
    // that quarter as radius.
    const CGePoint beyond = top + (0.25 * slanted) * back;
    b.DimAngLines(top, origin, beyond, right, OnBisector(top, down, along, 0.25 * slanted), 0.5);

    // The second from a short piece of the slanted side near the right corner; its arc passes below the
    // left side's end, so an extension line runs out to it, and its text stands off the arc's start.
    const CGePoint nearRight = right + (0.33 * slanted) * back;
    VzDbDimAng* second = b.DimAngLines(top, origin, nearRight, right, OnBisector(top, down, along, 0.6 * slanted), -1.5);
    ShowExtLine(b.Block(), second, true, true);

    // The third measures the right corner from points close to it on each side; its arc lies beyond them,
    // so short extension lines run out to it.
    const CGePoint toOrigin = Unit(right, origin), toTop = Unit(right, top);
    VzDbDimAng* third = b.DimAngPoints(right, right + (0.15 * slanted) * toOrigin, right + (0.15 * slanted) * toTop,
                                       OnBisector(right, toOrigin, toTop, 0.3 * slanted), 0.5);
    ShowExtLine(b.Block(), third, false, true);
}

void Radius(SampleBuilder& b, double s) {
    const double r = 7.12345 * s;
    const auto R = [r](double x, double y) { return CGePoint{x * r, y * r}; };

    b.Circle(R(0, 0), r);
    b.Line(R(-1.2, 2), R(2, 2));
    b.Line(R(4, 0), R(4, -2));
    // The quarter arc about (2r, 0) from its top to its right, clockwise, through its middle: it joins the
    // two lines, so its radius is 2r.
    const CGePoint arcCentre = R(2, 0);
    const double arcRadius = 2.0 * r;
    const CGePoint diagonal = Polar(kPi / 4.0);
    b.Arc3P(R(2, 2), arcCentre + arcRadius * diagonal, R(4, 0));

    const CGePoint out = Polar(330.0 * kPi / 180.0);
    b.DimDia(R(0, 0), r * out, (2.7 * r) * out);
    b.DimRad(arcCentre, arcCentre + arcRadius * diagonal, arcCentre + (0.5 * arcRadius) * diagonal);
}

void Ordinate(SampleBuilder& b, double) {
    const CGePoint centre{34.56789, 98.7654321};
    b.Circle(centre, 2.125);
    b.DimOrd(centre, CGePoint{36.69289, 81.7654321}, true);
    b.DimOrd(centre, CGePoint{51.56789, 100.8904321}, false);
}

void Leader(SampleBuilder& b, double) {
    b.Line(CGePoint{-5, 0}, CGePoint{5, 0});
    b.Leader(u"The Line", CGePoint{20, 10}, 5.0, CGePoint{0, 0});
}

// Builds one sample into the block with the style, or refuses both.
bool Build(VzDbBlock* block, VzDbDimStyle* style, void (*sample)(SampleBuilder&, double)) {
    if (!StyleOfBlockDrawing(block, style))
        return false;
    SampleBuilder b(block, style);
    sample(b, SampleScale(*style));
    return true;
}

}  // namespace dim_preview

bool BuildPreviewMix(VzDbBlock* block, VzDbDimStyle* style) {
    return dim_preview::Build(block, style, &dim_preview::Mix);
}
bool BuildPreviewLinear(VzDbBlock* block, VzDbDimStyle* style) {
    return dim_preview::Build(block, style, &dim_preview::Linear);
}
bool BuildPreviewAngular(VzDbBlock* block, VzDbDimStyle* style) {
    return dim_preview::Build(block, style, &dim_preview::Angular);
}
bool BuildPreviewRadius(VzDbBlock* block, VzDbDimStyle* style) {
    return dim_preview::Build(block, style, &dim_preview::Radius);
}
bool BuildPreviewOrdinate(VzDbBlock* block, VzDbDimStyle* style) {
    return dim_preview::Build(block, style, &dim_preview::Ordinate);
}
bool BuildPreviewLeader(VzDbBlock* block, VzDbDimStyle* style) {
    return dim_preview::Build(block, style, &dim_preview::Leader);
}

bool BuildStylePreview(VzDbBlock* block, VzDbDimStyle* style, int32_t kind) {
    if (!dim_preview::StyleOfBlockDrawing(block, style))
        return false;
    // Clear unselects everything (the marks, the selection and its grips), deletes every entity and
    // recomputes the now empty extents.
    block->Clear(nullptr);
    void (*const sample)(dim_preview::SampleBuilder&, double) = [kind] {
        switch (kind) {
        case kVzDimPreviewLinear: return &dim_preview::Linear;
        case kVzDimPreviewAngular: return &dim_preview::Angular;
        case kVzDimPreviewRadius: return &dim_preview::Radius;
        case kVzDimPreviewOrdinate: return &dim_preview::Ordinate;
        case kVzDimPreviewLeader: return &dim_preview::Leader;
        default: return &dim_preview::Mix;
        }
    }();
    const VzLiveWatch<VzDbBlock> watch(block, VzLiveKind::Block);
    dim_preview::Build(block, style, sample);
    if (VzDbBlock* live = watch.Get())
        live->Update();
    return true;
}
