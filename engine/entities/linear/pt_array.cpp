// The points array: construction, copying, extents and picking through the grid of its point list.
#include "entities/linear/pt_array.h"

#include <algorithm>
#include <cmath>

#include "database/drawing.h"
#include "database/entity_create.h"
#include "foundation/path_text.h"
#include "foundation/referenced_path.h"

namespace {

bool StrictlyInsideSquare(const CItemPoint& p, const CGeLine& square) {
    return p.x > square.x1 && p.x < square.x2 && p.y > square.y1 && p.y < square.y2;
}

// The range of grid columns (or rows) whose cells meet [lo, hi], clamped to the grid; false when none.
bool CellRange(double lo, double hi, double origin, double size, uint64_t n, uint64_t& first, uint64_t& last) {
    const double a = std::floor((lo - origin) / size);
    const double b = std::floor((hi - origin) / size);
    if (!(b >= 0.0) || !(a < static_cast<double>(n)))
        return false;
    // Clamped as doubles first: a box far beyond the grid must not reach an integer conversion.
    const double top = static_cast<double>(n - 1);
    first = a <= 0.0 ? 0 : static_cast<uint64_t>(a);
    last = b >= top ? n - 1 : static_cast<uint64_t>(b);
    return first <= last;
}

}  // namespace

VzDbPtArray::VzDbPtArray(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypePtArray) {
    // Points bound no area: never a closed shape for filling.
    flags &= ~kEntClosed;
}

VzDbEntity* VzDbPtArray::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    auto* copy = new VzDbPtArray(block);
    copy->path_ = path_;
    copy->pointMode_ = pointMode_;
    copy->pointSize_ = pointSize_;
    return PlaceEntityCopy(block, copy);
}

void VzDbPtArray::Update() {
    flags &= ~kEntChanged;
    if (loaded_)
        SetExtents(CGeLine{points_.xmin, points_.ymin, points_.xmax, points_.ymax});
    else
        SetExtents(extents);  // the stored box; its diagonal recomputed
}

bool VzDbPtArray::HitTest(const CGeLine& pick, int crossing, int pickMode) {
    (void)pickMode;
    if (pick.x1 <= extents.x1 && extents.x2 <= pick.x2 && pick.y1 <= extents.y1 &&
        extents.y2 <= pick.y2)
        return true;
    if (!crossing || !loaded_)
        return false;
    // A square of the box's width about its centre.
    const double half = std::fabs(pick.x2 - pick.x1) / 2.0;
    const double cx = (pick.x1 + pick.x2) / 2.0, cy = (pick.y1 + pick.y2) / 2.0;
    const CGeLine square{cx - half, cy - half, cx + half, cy + half};
    if (!points_.cells) {
        for (const CQyObject* o = points_.GetFirst(); o; o = o->GetNextItem())
            if (StrictlyInsideSquare(*static_cast<const CItemPoint*>(o), square))
                return true;
        return false;
    }
    // Every cell the square meets is searched, so that a point near a cell's border is found from either
    // side of it.
    const double s = points_.cellSize;
    uint64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!CellRange(square.x1, square.x2, points_.gridBox.x1, s, points_.columns, c0, c1) ||
        !CellRange(square.y1, square.y2, points_.gridBox.y1, s, points_.rows, r0, r1))
        return false;
    for (uint64_t r = r0; r <= r1; ++r)
        for (uint64_t c = c0; c <= c1; ++c) {
            const PointGridCell& cell = points_.cells[r * points_.columns + c];
            for (const CQyObject* o = cell.GetFirst(); o; o = o->GetNextItem())
                if (StrictlyInsideSquare(*static_cast<const CItemPoint*>(o), square))
                    return true;
        }
    return false;
}

bool VzDbPtArray::StandsAfterLoad() {
    if (path_.empty())
        return true;
    // A path saved on another machine or with '\' separators is looked for beside the drawing too.
    const VzDrawing* drawing = GetDrawing();
    const std::u16string folder =
        drawing && !drawing->GetFileName().empty() ? GetFileFolder(drawing->GetFileName(), false) : u"";
    std::u16string found;
    if (!ResolveReferencedPath(path_, folder, found))
        return true;
    // The stored path stays what the drawing said, so that saving again writes what was read.
    const std::u16string stored = path_;
    LoadFile(found);
    path_ = stored;
    return true;
}

void VzDbPtArray::SetPointSize(double size) {
    if (std::isfinite(size))
        pointSize_ = size;
}

bool VzDbPtArray::SetTextViewLimit(double value) {
    if (!(value >= 0.0) || !std::isfinite(value))
        return false;
    textLimit_ = value;
    return true;
}

bool VzDbPtArray::SetViewLimit10(double value) {
    if (!(value >= 0.0) || !std::isfinite(value))
        return false;
    if (value > 0.0 && limit100_ > 0.0 && !(value < limit100_))
        return false;
    limit10_ = value;
    return true;
}

bool VzDbPtArray::SetViewLimit100(double value) {
    if (!(value >= 0.0) || !std::isfinite(value))
        return false;
    if (value > 0.0 && !(value > limit10_))
        return false;
    limit100_ = value;
    return true;
}
