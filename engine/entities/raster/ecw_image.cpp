// The ECW image's life cycle, opening its file, drawing, extents, picking and grips.
#include "entities/raster/ecw_image.h"

#include <cmath>
#include <utility>

#include "database/notify.h"
#include "database/selection.h"
#include "entities/raster/ecw_frame.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/utf_convert.h"

VzDbEcw::VzDbEcw(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeEcw) {}

VzDbEcw::~VzDbEcw() { CloseEcwView(view_); }

bool VzDbEcw::Open(std::u16string_view fileName, void* view) {
    if (!view)
        view = OpenEcwView(fileName);
    if (!view)
        return false;
    if (view_ && view_ != view)
        CloseEcwView(view_);  // a view already held is not leaked when another replaces it
    view_ = view;
    VzEcwFileInfo info;
    if (!GetEcwFileInfo(view_, info))
        return false;
    info_ = std::move(info);
    fileName_.assign(CutText(UpToTerminator(fileName), kMaxFileName));

    // A positive increment runs from the origin; a negative one (an origin at the upper left, rows going
    // down) places the lower edge one extent below the origin.
    const double w = std::fabs(double(info_.width) * info_.cellIncrementX);
    const double h = std::fabs(double(info_.height) * info_.cellIncrementY);
    if (std::isfinite(w) && std::isfinite(h) && std::isfinite(info_.originX) && std::isfinite(info_.originY)) {
        width_ = w;
        height_ = h;
        x0_ = info_.cellIncrementX > 0.0 ? info_.originX : info_.originX - w;
        y0_ = info_.cellIncrementY > 0.0 ? info_.originY : info_.originY - h;
    }
    return true;
}

VzDbEntity* VzDbEcw::CopyToBlock(VzDbBlock* block) const {
    (void)block;
    return nullptr;  // the image belongs to its file's place; copies would share one file view
}

// ---- drawing and extents ----

void VzDbEcw::Draw(VzDrawBuffer& buffer) { DrawFrame(buffer, GetFrame(), 0); }

void VzDbEcw::Update() {
    CGeLine box = GetFrame();
    NormaliseBox(box);
    flags &= ~kEntChanged;
    SetExtents(box);
}

bool VzDbEcw::HitTest(const CGeLine& pick, int crossing, int interior) {
    return HitFrame(GetFrame(), extents, pick, crossing != 0, interior != 0);
}

// ---- grips ----

std::array<CGePoint, 8> VzDbEcw::GetOutlinePoints() const {
    const double x1 = x0_ + width_, y1 = y0_ + height_;
    const double xm = x0_ + width_ / 2.0, ym = y0_ + height_ / 2.0;
    return {CGePoint{x0_, y0_}, CGePoint{x0_, ym}, CGePoint{x0_, y1}, CGePoint{xm, y1},
            CGePoint{x1, y1},   CGePoint{x1, ym},  CGePoint{x1, y0_}, CGePoint{xm, y0_}};
}

bool VzDbEcw::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || index > 3)
        return false;
    const CGePoint p = FrameCorners(GetFrame())[static_cast<size_t>(index)];
    SetPointGrip(out, this, index, p);
    return true;
}

bool VzDbEcw::MoveGrip(int index, const CGePoint& p) {
    (void)index, (void)p;
    return false;
}

// ---- border ----

void VzDbEcw::SetBorder(bool on) {
    const bool old = border_;
    border_ = on;
    ReportChanges(VzPropChanges().Bool(VZ_PROP_ECW_BORDER, old, on));
}
