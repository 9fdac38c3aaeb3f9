// The polyline's property setters (fit kind, closed, widths, tangents, round radius, elevation, the flag
// bits, masking) and the current vertex by index. Every setter announces what it changed once, through
// VzPlineChange, and refuses values that are not numbers.
#include <cmath>

#include "entities/linear/polyline.h"
#include "entities/linear/polyline_change.h"

namespace {

bool ClearsBulges(int32_t kind) {
    return kind == kFitBulge || kind == kFitSpline || kind == kFitRound || kind == kFitLinQuad;
}

void SetPlineBit(VzDbPolyline& pl, uint32_t bit, bool on) {
    pl.plineFlags = on ? (pl.plineFlags | bit) : (pl.plineFlags & ~bit);
}

// The closing rule of a fit spline: the closing vertex (bulge and widths 0, the first vertex's point and z)
// and the end tangent taken from the start tangent.
void CloseSpline(VzDbPolyline& pl, VzPlineChange& change) {
    const VzVertex* first = pl.FirstVertex();
    const VzVertex* last = pl.LastVertex();
    if (first && last &&
        !(std::fabs(last->x - first->x) <= VzDbPolyline::kCloseTolerance && std::fabs(last->y - first->y) <= VzDbPolyline::kCloseTolerance)) {
        auto* v = new VzVertex(&pl, first->Point(), 0.0, 0.0, 0.0);
        v->z = first->z;
        if (pl.LinkVertex(v))
            change.ClosingVertex(v->Point(), v->z);
        else
            delete v;
    }
    pl.endAngle = pl.startAngle;
}

// Opens or closes with the rules of the fit kind. The entity's closed bit is brought in line first; false
// when the polyline bit already had the value (nothing else then happens).
bool ApplyClosed(VzDbPolyline& pl, bool closed, VzPlineChange& change) {
    pl.SetClosedFlag(closed);
    if (pl.IsClosed() == closed)
        return false;
    SetPlineBit(pl, kPlineClosed, closed);
    if (closed && pl.fit == kFitSpline) {
        CloseSpline(pl, change);
    } else if (!closed && pl.fit == kFitBulge) {
        // An open polyline has no closing segment for the last bulge to describe.
        VzVertex* last = pl.LastVertex();
        if (last && last->bulge != 0.0) {
            change.Vertex(pl.vertexCount - 1, VzVertexField::Bulge, last->bulge, 0.0);
            last->bulge = 0.0;
        }
    }
    return true;
}

// Sets one value on every vertex, noting each that changes.
void SetEveryVertex(VzDbPolyline& pl, VzPlineChange& change, VzVertexField field, double value) {
    int64_t index = 0;
    for (VzVertex* v = pl.FirstVertex(); v; v = v->Next(), ++index) {
        double* slot = nullptr;
        switch (field) {
        case VzVertexField::Bulge: slot = &v->bulge; break;
        case VzVertexField::StartWidth: slot = &v->startWidth; break;
        case VzVertexField::EndWidth: slot = &v->endWidth; break;
        case VzVertexField::Z: slot = &v->z; break;
        }
        if (*slot != value) {
            change.Vertex(index, field, *slot, value);
            *slot = value;
        }
    }
}

}  // namespace

bool VzDbPolyline::SetFit(int32_t kind) {
    if (!IsKnownFitKind(kind) || kind == fit)
        return false;
    VzPlineChange change(*this);
    const int32_t old = fit;
    fit = kind;
    // The bulge field means something else to these kinds (corner radius, the fixed mark, nothing).
    if (ClearsBulges(kind))
        SetEveryVertex(*this, change, VzVertexField::Bulge, 0.0);
    if (kind == kFitSpline && IsClosed())
        CloseSpline(*this, change);
    return change.AnnounceInt(kPropPlineFit, old, kind);
}

bool VzDbPolyline::SetClosed(bool closed) {
    VzPlineChange change(*this);
    const bool old = IsClosed();
    if (!ApplyClosed(*this, closed, change))
        return false;
    return change.AnnounceBool(kPropPlineClosed, old, closed);
}

bool VzDbPolyline::SetWidth(double value) {
    if (!std::isfinite(value))
        return false;
    const double w = value > 0.0 ? value : 0.0;
    VzPlineChange change(*this);
    const double old = width;
    int64_t index = 0;
    for (VzVertex* v = FirstVertex(); v; v = v->Next(), ++index) {
        if (v->startWidth != w) {
            change.Vertex(index, VzVertexField::StartWidth, v->startWidth, w);
            v->startWidth = w;
        }
        if (v->endWidth != w) {
            change.Vertex(index, VzVertexField::EndWidth, v->endWidth, w);
            v->endWidth = w;
        }
    }
    width = w;
    SetPlineBit(*this, kPlineConstWidth | kPlineHasWidths, w != 0.0);
    return change.AnnounceDouble(kPropPlineWidth, old, w);
}

void VzDbPolyline::ReapplyWidth() { SetWidth(width); }

namespace {

bool SetOneVertexWidth(VzDbPolyline& pl, VzVertex* vertex, double value, bool start) {
    if (!vertex || vertex->Owner() != &pl || !std::isfinite(value))
        return false;
    const double w = value > 0.0 ? value : 0.0;
    double& slot = start ? vertex->startWidth : vertex->endWidth;
    if (slot == w)
        return false;
    const int64_t index = pl.IndexOfVertex(vertex);
    VzPlineChange change(pl);
    const double old = slot;
    change.Vertex(index, start ? VzVertexField::StartWidth : VzVertexField::EndWidth, old, w);
    slot = w;
    if (w > 0.0)
        pl.plineFlags |= kPlineHasWidths;
    if (w != pl.width)
        pl.plineFlags &= ~kPlineConstWidth;
    return change.AnnounceDouble(start ? kPropVertexStartWidth : kPropVertexEndWidth, old, w,
                                 static_cast<int32_t>(index));
}

}  // namespace

bool VzDbPolyline::SetVertexStartWidth(VzVertex* vertex, double value) {
    return SetOneVertexWidth(*this, vertex, value, true);
}

bool VzDbPolyline::SetVertexEndWidth(VzVertex* vertex, double value) {
    return SetOneVertexWidth(*this, vertex, value, false);
}

bool VzDbPolyline::SetStartAngle(double angle) {
    if (!std::isfinite(angle))
        return false;
    VzPlineChange change(*this);
    const double old = startAngle;
    startAngle = angle;
    if (fit == kFitSpline && IsClosed()) {
        // A closed spline has one tangent where it starts and ends.
        endAngle = angle;
        SetPlineBit(*this, kPlineHasEndAngle, (plineFlags & kPlineHasStartAngle) != 0);
    }
    return change.AnnounceDouble(kPropPlineStartAngle, old, angle);
}

bool VzDbPolyline::SetEndAngle(double angle) {
    if (!std::isfinite(angle))
        return false;
    VzPlineChange change(*this);
    const double old = endAngle;
    endAngle = angle;
    return change.AnnounceDouble(kPropPlineEndAngle, old, angle);
}

bool VzDbPolyline::SetRoundRadius(double radius) {
    if (fit != kFitRound || !std::isfinite(radius))
        return false;
    VzPlineChange change(*this);
    const double old = roundRadius;
    roundRadius = radius;
    SetEveryVertex(*this, change, VzVertexField::Bulge, radius);
    return change.AnnounceDouble(kPropPlineRoundRadius, old, radius);
}

void VzDbPolyline::SetZ(double z) {
    if (!std::isfinite(z))
        return;
    VzPlineChange change(*this);
    const double old = elevation;
    SetEveryVertex(*this, change, VzVertexField::Z, z);
    elevation = z;
    change.AnnounceDouble(kPropPlineElevation, old, z);
}

bool VzDbPolyline::HasUniformZ() const {
    for (const VzVertex* v = FirstVertex(); v; v = v->Next())
        if (v->z != elevation)
            return false;
    return true;
}

namespace {

void SetAnnouncedBit(VzDbPolyline& pl, uint32_t bit, int32_t propId, bool on) {
    VzPlineChange change(pl);
    const bool old = (pl.plineFlags & bit) != 0;
    SetPlineBit(pl, bit, on);
    change.AnnounceBool(propId, old, on);
}

}  // namespace

void VzDbPolyline::SetChamfer(bool on) { SetAnnouncedBit(*this, kPlineChamfer, kPropPlineChamfer, on); }

// The constant-radius bit is announced as the boolean form of the round radius property.
void VzDbPolyline::SetConstRadius(bool on) { SetAnnouncedBit(*this, kPlineConstRadius, kPropPlineRoundRadius, on); }

void VzDbPolyline::SetHasStartAngle(bool on) {
    SetAnnouncedBit(*this, kPlineHasStartAngle, kPropPlineHasStartAngle, on);
}

void VzDbPolyline::SetHasEndAngle(bool on) { SetAnnouncedBit(*this, kPlineHasEndAngle, kPropPlineHasEndAngle, on); }

bool VzDbPolyline::IsMasking() const {
    return IsClosed() && (flags & kEntFilled) != 0 && fillColor == kColorBackground;
}

bool VzDbPolyline::SetMasking(bool on) {
    VzPlineChange change(*this);
    const bool old = IsMasking();
    if (on) {
        ApplyClosed(*this, true, change);
        SetFilledFlag(true);
        fillColor = kColorBackground;
    } else if (fillColor == kColorBackground) {
        fillColor = kColorForeground;
    }
    return change.AnnounceBool(kPropPlineMasking, old, IsMasking());
}

// ---- the current vertex by index ----

int64_t VzDbPolyline::CurrentIndex() const { return vertices.IndexOf(current); }

VzVertex* VzDbPolyline::VertexAt(int64_t index) const { return vertices.At(index); }

bool VzDbPolyline::SetCurrentIndex(int64_t index) {
    VzVertex* v = VertexAt(index);
    if (!v)
        return false;
    current = v;
    return true;
}
