// The viewport's life cycle, copying, geometry record, paper/model mapping, layer list, transforms and grips.
#include "entities/layout/viewport.h"

#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/entity_create.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/selection.h"
#include "foundation/geometry/polyline.h"

// Takes a snapshot of the layer's states, so later changes to the layer do not reach the override.
// The linetype is kept by id, with 0 for none, which avoids holding a pointer to a record that may
// go away. The weight is narrowed to 16 bits.
VzVpLayer::VzVpLayer(const VzDbLayer& layer)
    : layerId(layer.GetId()),
      on(layer.IsOn()),
      color(layer.color),
      fillColor(layer.fillColor),
      linetypeId(layer.GetLinetype() ? layer.GetLinetype()->GetId() : 0),
      lineWeight(static_cast<int16_t>(layer.lineWeight)) {}

VzDbViewport::VzDbViewport(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeViewport) {}

VzDbViewport* VzDbViewport::Create(VzDbBlock* ownerBlock) { return new VzDbViewport(ownerBlock); }

// ---- copying ----

VzDbEntity* VzDbViewport::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    // The values are written straight into the new entity before PlaceEntityCopy receives it.
    // Layer overrides and the active flag are not carried over here.
    VzDbViewport* copy = Create(block);
    copy->left_ = left_;
    copy->bottom_ = bottom_;
    copy->right_ = right_;
    copy->top_ = top_;
    copy->viewCenter_ = viewCenter_;
    copy->viewScale_ = viewScale_;
    copy->viewAngle_ = viewAngle_;
    copy->border_ = border_;
    return PlaceEntityCopy(block, copy);
}

// ---- geometry record ----

bool VzDbViewport::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(Geom(), out, size); }

bool VzDbViewport::SetGeom(const void* record, size_t size) {
    // Reading into a local record first leaves the viewport unchanged when the copy fails.
    GeomRecord g{};
    if (!CopyGeomRecordIn(g, record, size))
        return false;
    // The sides are stored as given, without sorting, so left may exceed right; code that needs a
    // positive size takes the absolute value.
    left_ = g.left;
    bottom_ = g.bottom;
    right_ = g.right;
    top_ = g.top;
    return true;
}

// ---- paper and model ----

CGePoint VzDbViewport::PaperToModel(const CGePoint& paper) const {
    // The offset from the paper centre is scaled, turned by minus the view angle and added to the
    // view centre. At scale 2 and angle pi/2, a point 10 to the right on paper lies 20 below the
    // view centre.
    const CGePoint m = PaperCenter();
    const double c = std::cos(viewAngle_), s = std::sin(viewAngle_);
    const double dx = (paper.x - m.x) * viewScale_, dy = (paper.y - m.y) * viewScale_;
    // R(-a): (c, s; -s, c).
    return CGePoint{viewCenter_.x + c * dx + s * dy, viewCenter_.y - s * dx + c * dy};
}

CGePoint VzDbViewport::ModelToPaper(const CGePoint& model) const {
    const CGePoint m = PaperCenter();
    const double c = std::cos(viewAngle_), s = std::sin(viewAngle_);
    // The inverse of PaperToModel: it divides by the scale and turns by plus the angle, so the
    // scale must not be zero. A model point 20 below the view centre, at scale 2 and angle pi/2,
    // comes back as 10 to the right on paper.
    const double dx = (model.x - viewCenter_.x) / viewScale_, dy = (model.y - viewCenter_.y) / viewScale_;
    return CGePoint{m.x + c * dx - s * dy, m.y + s * dx + c * dy};
}

void VzDbViewport::GetModelFramePolygon(CGePoint (&out)[4]) const {
    out[0] = PaperToModel(CGePoint{left_, bottom_});
    out[1] = PaperToModel(CGePoint{left_, top_});
    out[2] = PaperToModel(CGePoint{right_, top_});
    out[3] = PaperToModel(CGePoint{right_, bottom_});
}

void VzDbViewport::GetModelFrame(CGeLine& box) const {
    CGePoint corners[4];
    GetModelFramePolygon(corners);
    // The corners go through the polyline's repeat rule, so that a frame too small to tell its corners
    // apart gives the box of the points that remain, as every other outline of the engine does.
    CGePolyline frame;
    for (const CGePoint& c : corners)
        frame.AddVertex(c);
    frame.GetExtents(box);
}

void VzDbViewport::GetFramePoints(CGePoint (&out)[8]) const {
    const CGePoint m = PaperCenter();
    out[0] = CGePoint{left_, bottom_};
    out[1] = CGePoint{left_, m.y};
    out[2] = CGePoint{left_, top_};
    out[3] = CGePoint{m.x, top_};
    out[4] = CGePoint{right_, top_};
    out[5] = CGePoint{right_, m.y};
    out[6] = CGePoint{right_, bottom_};
    out[7] = CGePoint{m.x, bottom_};
}

// ---- layer overrides ----

VzVpLayer* VzDbViewport::FindLayerEntry(uint64_t layerId) {
    // The pointer leads into the vector's storage, so adding or removing an override can leave it
    // stale; look the entry up again afterwards.
    const auto it = std::find_if(layers_.begin(), layers_.end(),
                                 [&](const VzVpLayer& e) { return e.layerId == layerId; });
    return it == layers_.end() ? nullptr : &*it;
}

VzVpLayer* VzDbViewport::AddLayer(const VzDbLayer& layer) {
    // Keeps one override per layer: a second request gets null, not the existing entry.
    if (FindLayerEntry(layer.GetId()))
        return nullptr;
    layers_.emplace_back(layer);
    return &layers_.back();
}

bool VzDbViewport::RemoveLayer(const VzDbLayer& layer) {
    const auto it = std::find_if(layers_.begin(), layers_.end(),
                                 [&](const VzVpLayer& e) { return e.layerId == layer.GetId(); });
    if (it == layers_.end())
        return false;
    layers_.erase(it);
    return true;
}

// ---- transforms ----

void VzDbViewport::Move(const CGePoint& v) {
    // A zero shift is dropped before ApplyRect, and a non-finite one would spoil all four sides.
    if ((v.x == 0.0 && v.y == 0.0) || !std::isfinite(v.x) || !std::isfinite(v.y))
        return;
    ApplyRect(left_ + v.x, bottom_ + v.y, right_ + v.x, top_ + v.y);
}

void VzDbViewport::Scale(const CGePoint& base, double fx, double fy) {
    if ((fx == 1.0 && fy == 1.0) || !std::isfinite(fx) || !std::isfinite(fy))
        return;
    // The centre is scaled about the base and the half sizes by the factors. With base 0 and
    // factor 2, sides at 10 and 20 have centre 15 and half size 5, which become 30 and 10, giving
    // 20 and 40.
    const CGePoint m = PaperCenter();
    const CGePoint c{base.x + (m.x - base.x) * fx, base.y + (m.y - base.y) * fy};
    const double hw = Width() / 2.0 * fx, hh = Height() / 2.0 * fy;
    ApplyRect(c.x - hw, c.y - hh, c.x + hw, c.y + hh);
}

void VzDbViewport::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0 || !std::isfinite(angle))
        return;
    // The rectangle is stored as four upright sides and cannot hold a tilt, so only its centre
    // travels around the base; width and height stay the same.
    CGePoint c = PaperCenter();
    c.RotateAbout(base, angle);
    const double hw = Width() / 2.0, hh = Height() / 2.0;
    ApplyRect(c.x - hw, c.y - hh, c.x + hw, c.y + hh);
}

// ---- grips ----

bool VzDbViewport::GetGrip(int index, VzGrip& out) const {
    // The grip holds a non-const entity pointer, while reading a grip leaves the viewport
    // unchanged.
    out.entity = const_cast<VzDbViewport*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    switch (index) {
    case 0: out.point = PaperCenter(); break;
    case 1: out.point = CGePoint{left_, bottom_}; break;
    case 2: out.point = CGePoint{left_, top_}; break;
    case 3: out.point = CGePoint{right_, top_}; break;
    case 4: out.point = CGePoint{right_, bottom_}; break;
    // The other fields are already filled in by now, so on false the grip's contents must not be
    // used.
    default: return false;
    }
    out.basePoint = out.point;
    return true;
}

bool VzDbViewport::MoveGrip(int index, const CGePoint& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || index < 0 || index > 4)
        return false;
    if (index == 0) {
        const CGePoint m = PaperCenter();
        // The centre grip shifts the whole rectangle. The answer is true even when the offset is
        // zero and Move does nothing.
        Move(CGePoint{p.x - m.x, p.y - m.y});
        return true;
    }
    // The corner opposite the dragged one stays.
    const bool leftSide = index == 1 || index == 2;
    const bool bottomSide = index == 1 || index == 4;
    const double fixedX = leftSide ? right_ : left_;
    const double fixedY = bottomSide ? top_ : bottom_;
    // Sorting lets the corner be dragged past the fixed one. For sides 0 to 10 and 0 to 5, moving
    // grip 1 to (12, 2) keeps (10, 5) fixed and gives 10 to 12 and 2 to 5.
    ApplyRect(std::min(p.x, fixedX), std::min(p.y, fixedY), std::max(p.x, fixedX), std::max(p.y, fixedY));
    return true;
}
