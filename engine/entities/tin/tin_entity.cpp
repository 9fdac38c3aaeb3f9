// The TIN entity: construction, its record in the drawing file, copying, extents, picking and the
// transforms, which move every point and isoline vertex and recompute the triangles' planes.
#include "entities/tin/tin_entity.h"

#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/entity_create.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/item_list.h"
#include "foundation/object_id.h"
#include "foundation/path_text.h"
#include "foundation/referenced_path.h"
#include "foundation/vz_stream.h"

VzDbTIN* BlockCurrentTin(VzDbBlock* block) {
    if (!block)
        return nullptr;
    VzDbEntity* e = block->currentTin;
    if (!e || e->type != kEntTypeTin || e->IsErased() || !block->IsMember(e))
        return nullptr;
    return static_cast<VzDbTIN*>(e);
}

VzDbTIN::VzDbTIN(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeTin) {
    // A surface bounds no area to fill.
    flags &= ~kEntClosed;
}

namespace {

// The record of the surface as it stands: the point counts of the types, which points added since the
// last count do not update, are counted first (the reader counts them too). The writer also reports its
// progress through the surface; it changes nothing else.
bool WriteTinRecord(const VzDbTIN& entity, VzStream& s) {
    auto& tin = const_cast<VzDbTIN&>(entity);
    tin.CountPointsPerType();
    return tin.WriteStream(s);
}


}  // namespace

bool VzDbTIN::WriteRecordBytes(std::vector<uint8_t>& out) const {
    VzStream counter;
    if (!StreamOpenMemory(counter, nullptr, UINT64_MAX) || !WriteTinRecord(*this, counter) || counter.error)
        return false;
    // A memory block takes one byte more than the data written into it.
    out.assign(counter.count + 1, 0);
    VzStream s;
    if (!StreamOpenMemory(s, out.data(), out.size()) || !WriteTinRecord(*this, s) || s.error)
        return false;
    out.resize(s.count);
    return true;
}

bool VzDbTIN::ReadRecordBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.empty())
        return false;
    VzStream s;
    if (!StreamOpenMemory(s, const_cast<uint8_t*>(bytes.data()), bytes.size()))
        return false;
    const bool read = ReadStream(s) && !s.error;
    UpdateTriangles();
    RefreshCounts();
    return read;
}

bool VzDbTIN::GetBriFileName(const VzStream& s, std::u16string& out) const {
    out.clear();
    // Only a stream on a file has a folder to put the raster in.
    if (s.memStart || s.memSize || s.name.empty() || (!s.file && s.name == u"Memory"))
        return false;
    out = GetFileFolder(s.name, true) + GetFileTitle(s.name, false) + u"_TIN" + UInt64ToText(GetId()) + u".bri";
    return true;
}

void VzDbTIN::DropFillRaster() {
    // The raster's pixels stand on the old axes: the colour fill must be made again (and its file goes
    // with the next save).
    if (HasFillRaster()) {
        fillRaster.Clear();
        fillRasterChanged = true;
    }
}

void VzDbTIN::ClearFillRaster() {
    fillRaster.Clear();
    fillRasterChanged = true;
    show[kTinShowFill] = false;
}

bool VzDbTIN::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    if (!WriteTinRecord(*this, s)) {
        s.error = true;
        return false;
    }
    // The raster goes to its own file: rewritten after a fill (or its removal), written when the file is
    // missing and there is a raster to keep. A raster that cannot be written does not fail the drawing.
    std::u16string bri;
    if (GetBriFileName(s, bri)) {
        if (fillRasterChanged || (HasFillRaster() && !IsExistingFile(bri))) {
            auto& raster = const_cast<CQyBri&>(fillRaster);
            raster.SetBuildCallback(nullptr, 0);
            raster.SetFileCallback(nullptr, 0, 0);
            raster.Save(bri);
        }
    }
    return !s.error;
}

bool VzDbTIN::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    if (!ReadStream(s))
        s.error = true;
    UpdateTriangles();
    RefreshCounts();
    std::u16string bri;
    if (!s.error && GetBriFileName(s, bri) && IsExistingFile(bri)) {
        fillRaster.SetBuildCallback(nullptr, 0);
        fillRaster.SetFileCallback(nullptr, 0, 0);
        if (fillRaster.Load(bri)) {
            UpdateExtents();
            if (fillRaster.ownerValue > 0.0)
                SetZStep(fillRaster.ownerValue);
            SetFillCellSize(fillRaster.pixelSize);
        }
    }
    return !s.error;
}

VzDbEntity* VzDbTIN::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    // Through the record, so that the copy keeps the name, settings, boundary and isolines too.
    std::vector<uint8_t> bytes;
    if (!WriteRecordBytes(bytes))
        return nullptr;
    auto* copy = new VzDbTIN(block);
    copy->ReadRecordBytes(bytes);
    copy->fileName = fileName;
    copy->fillRasterChanged = fillRasterChanged;
    return PlaceEntityCopy(block, copy);
}

void VzDbTIN::RefreshCounts() {
    cachedPoints_ = static_cast<int64_t>(points.Count());
    cachedTriangles_ = static_cast<int64_t>(triangles.Count());
}

void VzDbTIN::Update() {
    flags &= ~kEntChanged;
    UpdateExtents();
    RefreshCounts();
    SetExtents(CGeLine{xmin, ymin, xmax, ymax});
}

bool VzDbTIN::HitTest(const CGeLine& pick, int crossing, int pickMode) {
    (void)crossing;
    if (!pickMode)
        return false;
    if (triangles.IsEmpty()) {
        for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
            auto* p = static_cast<CTinPoint*>(o);
            if (p->x > pick.x1 && p->x < pick.x2 && p->y > pick.y1 && p->y < pick.y2)
                return true;
        }
        if (!HasBoundary())
            return false;
        for (uint64_t i = 0; i < boundaryCount; ++i) {
            const CTinPoint* a = boundary[i];
            const CTinPoint* b = boundary[(i + 1) % boundaryCount];
            if (a && b && BoxCrossesSegment(pick, CGeLine{a->x, a->y, b->x, b->y}))
                return true;
        }
        return false;
    }
    return FindTriangle((pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0) != nullptr;
}

std::vector<uint8_t> VzDbTIN::TakeGeometrySnapshot() const {
    std::vector<uint8_t> bytes;
    if (!WriteRecordBytes(bytes))
        bytes.clear();
    return bytes;
}

bool VzDbTIN::PutGeometrySnapshot(const std::vector<uint8_t>& bytes) {
    if (!ReadRecordBytes(bytes))
        return false;
    flags |= kEntChanged;
    return true;
}

template <class F>
void VzDbTIN::TransformAll(F f) {
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        CGePoint q{p->x, p->y};
        f(q);
        p->x = q.x;
        p->y = q.y;
    }
    for (auto* o = isolines.GetFirst(); o; o = o->GetNextItem())
        for (CGeVertex* v = static_cast<CItemPline*>(o)->First(); v; v = v->Next()) {
            CGePoint q{v->x, v->y};
            f(q);
            v->x = q.x;
            v->y = q.y;
        }
    // The planes and boxes follow the points; the grid index and colour bands no longer fit.
    UpdateTriangles();
    DropGrid();
    flags |= kEntChanged;
}

void VzDbTIN::Move(const CGePoint& v) {
    if (v.x == 0.0 && v.y == 0.0)
        return;
    TransformAll([&](CGePoint& p) { p.x += v.x, p.y += v.y; });
    // The raster follows; its file is written again with the drawing.
    if (HasFillRaster()) {
        fillRaster.Move(v.x, v.y);
        fillRasterChanged = true;
    }
}

void VzDbTIN::Scale(const CGePoint& base, double fx, double fy) {
    if ((fx == 1.0 && fy == 1.0) || fx == 0.0 || fy == 0.0)
        return;
    TransformAll([&](CGePoint& p) { p.x = base.x + (p.x - base.x) * fx, p.y = base.y + (p.y - base.y) * fy; });
    DropFillRaster();
}

void VzDbTIN::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    TransformAll([&](CGePoint& p) { p.RotateAbout(base, angle); });
    DropFillRaster();
}

void VzDbTIN::Mirror(double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2)
        return;
    const CGeLine line{x1, y1, x2, y2};
    TransformAll([&](CGePoint& p) { MirrorPointAboutLine(p, line); });
    DropFillRaster();
}

size_t VzDbTIN::AddPointsXy(const std::vector<CGePoint>& xy) {
    size_t added = 0;
    for (const CGePoint& p : xy)
        if (AddPoint(p.x, p.y, 0.0))
            ++added;
    RefreshCounts();
    return added;
}

bool VzDbTIN::SetZStep(double step) {
    const double range = zmax - zmin;
    if (step == 0.0)
        step = range / 256.0;
    if (!(step > 0.0) || !(step <= range / 2.0))
        return false;
    fillZStep = step;
    return true;
}

bool VzDbTIN::SetFillCellSize(double size) {
    const double side = std::min(xmax - xmin, ymax - ymin);
    if (!(size > 0.0) || !(size <= side / 100.0))
        return false;
    fillCellSize = size;
    return true;
}
