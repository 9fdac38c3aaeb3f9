#include "entities/linear/line.h"

#include <cmath>
#include <cstring>

#include "database/block.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/vz_stream.h"

VzDbLine::VzDbLine(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeLine) {
    seg.x2 = 1.0;
}

bool VzDbLine::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    const double values[4] = {seg.x1, seg.y1, seg.x2, seg.y2};
    StreamWrite(s, values, sizeof values);
    return !s.error;
}

bool VzDbLine::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    seg.x1 = StreamReadDouble(s);
    seg.y1 = StreamReadDouble(s);
    seg.x2 = StreamReadDouble(s);
    seg.y2 = StreamReadDouble(s);
    flags |= kEntChanged;
    return !s.error;
}

VzDbEntity* VzDbLine::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    auto* copy = new VzDbLine(block);
    copy->seg = seg;
    if (CQyList* collect = EntityState().CopyTargetList) {
        collect->Append(copy);
        return copy;
    }
    if (!block->AddEntity(copy)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void VzDbLine::Update() {
    CGeLine box;
    NormalisedBox(seg, box);
    SetExtents(box);
    flags &= ~kEntChanged;
}

bool VzDbLine::HitTest(const CGeLine& pick, int mode1, int mode2) {
    (void)mode1, (void)mode2;
    const auto inside = [&pick](double x, double y) {
        return x >= pick.x1 && x <= pick.x2 && y >= pick.y1 && y <= pick.y2;
    };
    return inside(seg.x1, seg.y1) || inside(seg.x2, seg.y2) || SegmentCrossesBox(seg, pick);
}

bool VzDbLine::GetGeom(void* out, size_t size) const {
    if (!out || size < sizeof(CGeLine))
        return false;
    std::memcpy(out, &seg, sizeof(CGeLine));
    return true;
}

bool VzDbLine::SetGeom(const void* record, size_t size) {
    if (!record || size < sizeof(CGeLine))
        return false;
    std::memcpy(&seg, record, sizeof(CGeLine));
    flags |= kEntChanged;
    return true;
}

void VzDbLine::Move(const CGePoint& v) {
    seg.x1 += v.x;
    seg.y1 += v.y;
    seg.x2 += v.x;
    seg.y2 += v.y;
}

void VzDbLine::Scale(const CGePoint& base, double fx, double fy) {
    seg.x1 = base.x + (seg.x1 - base.x) * fx;
    seg.y1 = base.y + (seg.y1 - base.y) * fy;
    seg.x2 = base.x + (seg.x2 - base.x) * fx;
    seg.y2 = base.y + (seg.y2 - base.y) * fy;
}

void VzDbLine::Rotate(const CGePoint& base, double angle) {
    CGePoint a = seg.Start();
    CGePoint b = seg.End();
    a.RotateAbout(base, angle);
    b.RotateAbout(base, angle);
    seg = CGeLine{a.x, a.y, b.x, b.y};
}

void VzDbLine::Mirror(double x1, double y1, double x2, double y2) {
    const CGeLine axis{x1, y1, x2, y2};
    CGePoint a = seg.Start();
    CGePoint b = seg.End();
    MirrorPointAboutLine(a, axis);
    MirrorPointAboutLine(b, axis);
    seg = CGeLine{a.x, a.y, b.x, b.y};
}

double VzDbLine::GetLength() const { return seg.Length(); }

void VzDbLine::SetPoints(const CGePoint& start, const CGePoint& end) {
    seg = CGeLine{start.x, start.y, end.x, end.y};
    flags |= kEntChanged;
}
