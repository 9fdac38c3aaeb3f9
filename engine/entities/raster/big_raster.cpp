// The big raster image: its frame, extents, picking, grips and the loading of its tiled raster file.
#include "entities/raster/big_raster.h"

#include <algorithm>

#include "database/drawing.h"
#include "database/notify.h"
#include "database/selection.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"
#include "foundation/path_text.h"
#include "foundation/referenced_path.h"

VzBriLoadProgress& BriLoadProgress() {
    static VzBriLoadProgress state;
    return state;
}

VzDbBRI::VzDbBRI(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeBri) {}

VzDbBRI::~VzDbBRI() = default;

VzDbBRI* VzDbBRI::Create(VzDbBlock* block) { return new VzDbBRI(block); }

void VzDbBRI::Draw(VzDrawBuffer& buffer) {
    const CGePoint corners[4] = {{frame_.x1, frame_.y1}, {frame_.x1, frame_.y2}, {frame_.x2, frame_.y2},
                                 {frame_.x2, frame_.y1}};
    const uint64_t firstPoint = buffer.pointCount;
    if (!buffer.AddPoints(corners, 4, 0))
        return;
    // Inside a block reference: into the reference's placement.
    if (buffer.chain) {
        for (uint64_t i = firstPoint; i < buffer.pointCount && i < buffer.points.size(); ++i)
            buffer.points[i].TransformByChain(buffer.chain);
    }
}

void VzDbBRI::Update() {
    SetExtents(frame_);
    flags &= ~kEntChanged;
}

bool VzDbBRI::HitTest(const CGeLine& pick, int crossing, int interior) {
    if (pick.x1 <= extents.x1 && extents.x2 <= pick.x2 && pick.y1 <= extents.y1 && extents.y2 <= pick.y2)
        return true;
    const CGePoint corners[4] = {{frame_.x1, frame_.y1}, {frame_.x1, frame_.y2}, {frame_.x2, frame_.y2},
                                 {frame_.x2, frame_.y1}};
    if (interior) {
        // A click on the frame, or inside it: the frame is an axis-aligned rectangle, so the even-odd ray
        // test is whether the click's centre lies inside the box.
        const CGePoint centre{(pick.x1 + pick.x2) / 2, (pick.y1 + pick.y2) / 2};
        CGeLine square;
        SquareBoxAround(square, centre, GeState().PointTolerance);
        if (BoxCrossesPointChain(square, corners, 4, true))
            return true;
        return PointStrictlyInsideBox(frame_, centre);
    }
    return crossing && extents.BoxOverlaps(pick) && BoxCrossesPointChain(pick, corners, 4, true);
}

bool VzDbBRI::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || index > 3)
        return false;
    const CGePoint corners[4] = {{frame_.x1, frame_.y1}, {frame_.x1, frame_.y2}, {frame_.x2, frame_.y2},
                                 {frame_.x2, frame_.y1}};
    out.entity = const_cast<VzDbBRI*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.point = corners[index];
    out.basePoint = corners[index];
    return true;
}

void VzDbBRI::GetFramePolyline(CGePolyline& out) const { BoxToPolyline(frame_, out); }

void VzDbBRI::SetBorder(bool on) {
    if (border_ == on)
        return;
    border_ = on;
    if (!NotificationsSuppressed())
        ReportChanges(VzPropChanges().Bool(VZ_PROP_BRI_BORDER, !on, on));
}

void VzDbBRI::ErasedChanged(bool erased) {
    if (erased)
        FreeTiles();
    else
        Reload();
}

bool VzDbBRI::LoadFile(std::u16string_view name) {
    if (name.empty())
        return false;
    // A name saved on another machine or with '\' separators is looked for beside the drawing too.
    const VzDrawing* drawing = GetDrawing();
    const std::u16string folder =
        drawing && !drawing->GetFileName().empty() ? GetFileFolder(drawing->GetFileName(), false) : u"";
    std::u16string found;
    if (!ResolveReferencedPath(name, folder, found))
        found = std::u16string(name);
    const VzBriLoadProgress& progress = BriLoadProgress();
    raster_.SetFileCallback(progress.callback, progress.user, 0);
    const bool ok = raster_.Load(found);
    raster_.SetFileCallback(nullptr, 0, 0);
    if (!ok)
        return false;
    raster_.GetExtents(frame_);
    fileName_ = found;  // no longer than the raster's file-name field, which the record's reader accepts
    return true;
}

bool VzDbBRI::Reload() { return !fileName_.empty() && LoadFile(fileName_); }
