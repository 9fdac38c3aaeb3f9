// The block's creators of placed images: each shapes the new entity silently, recomputes it and announces it.
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "entities/raster/image_ref.h"

namespace {

// Aspects this close count as the picture's own.
constexpr double kAspectTolerance = 0.001;

// A new placed image added to the block; null when the block refuses it or the record is not of its drawing.
VzDbImageRef* NewImageRef(VzDbBlock* block, VzDbImage* record) {
    if (!block)
        return nullptr;
    VzDrawing* d = block->GetDrawing();
    // A record of another drawing could be freed while this placement still points to it, so
    // membership is checked before an entity is created.
    if (record && (!d || !d->Images().IsMember(record)))
        return nullptr;
    auto* e = static_cast<VzDbImageRef*>(NewEntityOfType(block, kEntTypeImageRef));
    if (e && record) {
        VzQuietSetterScope quiet(block);
        e->SetImage(record);
    }
    return e;
}

VzDbImageRef* Finish(VzDbBlock* block, VzDbImageRef* e) {
    // Update comes first so that the extents and the working picture are ready when the block
    // announces the entity. Callers get here after their quiet scope has closed.
    e->Update();
    block->AnnounceEntity(e);
    return e;
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

VzDbImageRef* AddImageRefToBlock(VzDbBlock* block, VzDbImage* record, const CGePoint& corner, double w, double h,
                                 bool border) {
    // One side may be 0 and is then derived below. A NaN beside a positive side passes the
    // comparisons and is caught by Finite.
    if (!record || !(w > 0.0 || h > 0.0) || w < 0.0 || h < 0.0 || !Finite(w) || !Finite(h) || !IsFinitePoint(corner))
        return nullptr;
    VzDbImageRef* e = NewImageRef(block, record);
    if (!e)
        return nullptr;
    {
        VzQuietSetterScope quiet(block);
        const CQyDib* p = record->GetPicture();
        bool square = false;
        // With no valid picture there is no aspect to follow: a missing side copies the other, and
        // square pixels stay off.
        if (!p || !p->IsValid()) {
            if (w == 0.0)
                w = h;
            if (h == 0.0)
                h = w;
        } else {
            const double g = p->AspectRatio();
            if (w != 0.0 && h != 0.0) {
                // For an aspect of 2, a size of 10 x 5.001 gives 1.9996, counts as matching and
                // has its height set to 5. A size of 10 x 5.1 gives about 1.961 and is kept as
                // asked, without square pixels.
                square = std::fabs(w / h - g) <= kAspectTolerance;
                if (square)
                    h = w / g;
            } else if (w != 0.0) {
                h = w / g;
                square = true;
            } else {
                w = g * h;
                square = true;
            }
        }
        // A new placement starts with square pixels on, and SetSize is refused in that state. They
        // are switched off for the sizing and set to their final value afterwards.
        e->SetSquarePixels(false);
        e->SetSize(w, h);
        e->SetSquarePixels(square);
        e->SetBorder(border);
        // The position is the centre, so half of the final size is added to the corner. This has
        // to follow the aspect step, which may have changed w or h.
        e->SetPos(CGePoint{corner.x + w / 2.0, corner.y + h / 2.0});
    }
    return Finish(block, e);
}

VzDbImageRef* AddUnscaledImageRefToBlock(VzDbBlock* block, VzDbImage* record, const CGePoint& point, double scale,
                                         int32_t align, bool border) {
    if (!record || !IsFinitePoint(point))
        return nullptr;
    VzDbImageRef* e = NewImageRef(block, record);
    if (!e)
        return nullptr;
    {
        VzQuietSetterScope quiet(block);
        e->SetUnscaled(true);
        // NaN fails the comparison and infinity fails Finite, so both end up as 1.
        e->SetUnscaledScale(scale > 0.0 && Finite(scale) ? scale : 1.0);
        e->SetUnscaledAlign(align);  // refused outside 0..4: stays 0
        e->SetBorder(border);
        e->SetPos(point);
    }
    return Finish(block, e);
}

VzDbImageRef* AddImagePlaceToBlock(VzDbBlock* block, int32_t placeId, const CGePoint& corner, double w, double h,
                                   bool border) {
    // Both sides are required because a placeholder has no picture to derive one from. The negated
    // comparisons turn away NaN as well.
    if (placeId == 0 || !(w > 0.0) || !(h > 0.0) || !Finite(w) || !Finite(h) || !IsFinitePoint(corner))
        return nullptr;
    VzDbImageRef* e = NewImageRef(block, nullptr);
    if (!e)
        return nullptr;
    {
        VzQuietSetterScope quiet(block);
        e->SetPlace(placeId, CGePoint{corner.x + w / 2.0, corner.y + h / 2.0}, w, h);
        e->SetBorder(border);
    }
    return Finish(block, e);
}
