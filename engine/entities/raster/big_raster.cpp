// The big raster image: its frame, extents, picking, grips and the loading of its tiled raster file.
#include "entities/raster/big_raster.h"

#include <algorithm>

#include "database/drawing.h"
#include "database/notify.h"
#include "entities/raster/ecw_frame.h"
#include "foundation/geometry/item_list.h"
#include "foundation/path_text.h"
#include "foundation/referenced_path.h"

// Ties a tiled raster file to an entity: LoadFile finds the file, reads it through the raster
// member and takes over its frame and name only on success. That frame then feeds extents,
// drawing, picking and grips. Erasing the entity frees the tiles, and restoring it loads them
// again by the stored name. The progress receiver is one static object shared by all loads.
VzBriLoadProgress& BriLoadProgress() {
    static VzBriLoadProgress state;
    return state;
}

VzDbBRI::VzDbBRI(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeBri) {}

VzDbBRI::~VzDbBRI() = default;

VzDbBRI* VzDbBRI::Create(VzDbBlock* block) { return new VzDbBRI(block); }

void VzDbBRI::Draw(VzDrawBuffer& buffer) { DrawFrame(buffer, frame_, 0); }

void VzDbBRI::Update() {
    SetExtents(frame_);
    flags &= ~kEntChanged;
}

bool VzDbBRI::HitTest(const CGeLine& pick, int crossing, int interior) {
    return HitFrame(frame_, extents, pick, crossing != 0, interior != 0);
}

bool VzDbBRI::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || index > 3)
        return false;
    SetPointGrip(out, this, index, FrameCorners(frame_)[static_cast<size_t>(index)]);
    return true;
}

void VzDbBRI::GetFramePolyline(CGePolyline& out) const { BoxToPolyline(frame_, out); }

void VzDbBRI::SetBorder(bool on) {
    if (border_ == on)
        return;
    border_ = on;
    // Equal values have already returned, so the value before the change must be !on.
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
    // When the search finds nothing, the name is tried as given and the raster's own Load decides.
    if (!ResolveReferencedPath(name, folder, found))
        found = std::u16string(name);
    const VzBriLoadProgress& progress = BriLoadProgress();
    raster_.SetFileCallback(progress.callback, progress.user, 0);
    const bool ok = raster_.Load(found);
    // Cleared before the result is looked at, so a failed load does not leave the receiver
    // attached either.
    raster_.SetFileCallback(nullptr, 0, 0);
    if (!ok)
        return false;
    raster_.GetExtents(frame_);
    // Reload passes a view into fileName_ itself, so name must not be read after this assignment.
    fileName_ = found;  // no longer than the raster's file-name field, which the record's reader accepts
    return true;
}

bool VzDbBRI::Reload() { return !fileName_.empty() && LoadFile(fileName_); }
