// The external reference entity: its record in the engine's list of external drawings, placement, file
// record, extents, grips and transforms.

#include "database/xref_entity.h"

#include <algorithm>
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/external_drawings.h"
#include "database/notify.h"
#include "database/record_io.h"
#include "database/selection.h"
#include "foundation/geometry/angles.h"
#include "foundation/path_text.h"
#include "foundation/utf_convert.h"
#include "foundation/vz_stream.h"

namespace {

constexpr double kMinScale = 1e-7;
constexpr double kMaxScale = 1e9;
// The sheet an external drawing with empty extents shows.
constexpr CGeLine kEmptyModelExtents{0.0, 0.0, 100.0, 100.0};

// The size alone is tested, so the negative scales that Mirror produces pass. Zero fails, and so
// does NaN, since both comparisons are false for it.
bool ScaleInRange(double s) {
    const double a = std::fabs(s);
    return a > kMinScale && a < kMaxScale;
}

// The folder of the drawing the entity belongs to: where a file name that is not found as it stands is
// looked for.
std::u16string DrawingFolder(const VzDrawing* d) {
    // Empty for an entity without a drawing and for a drawing that has no file name yet.
    return d && !d->GetFileName().empty() ? GetFileFolder(d->GetFileName(), false) : std::u16string();
}

}  // namespace

VzDbXref::VzDbXref(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeXref) {}

VzDbXref* VzDbXref::Create(VzDbBlock* ownerBlock) { return new VzDbXref(ownerBlock); }

// The entity's count on its external drawing record ends with the entity.
VzDbXref::~VzDbXref() { ReleaseXrefDrw(); }

// ---- the record --------------------------------------------------------------------------------------

VzXrefDrw* VzDbXref::GetXrefDrw() const { return FindXrefDrw(xrefKey); }

// The entity keeps the record's key, not a pointer, and takes one reference. A record held before
// is not released here, so callers must hold none: Load releases first, and the others start from
// a new entity or from one whose key finds nothing.
void VzDbXref::SetXrefDrw(VzXrefDrw* record) {
    xrefKey = record ? record->key : 0;
    if (record)
        record->AddRef();
}

void VzDbXref::ReleaseXrefDrw() {
    // Looked up by key, so a record that has left the list meanwhile is simply skipped. Clearing
    // the key afterwards keeps the reference from being given back twice.
    if (VzXrefDrw* r = GetXrefDrw())
        r->Release();
    xrefKey = 0;
}

// Acts only when an entity comes back from being erased, its key finds no record and it still has
// a file name: the record is then found or added again by that name.
void VzDbXref::ErasedChanged(bool erased) {
    if (erased || GetXrefDrw() || fileName.empty())
        return;
    VzXrefDrw* r = FindOrAddXrefDrw(fileName, DrawingFolder(GetDrawing()));
    if (!r)
        return;
    SetXrefDrw(r);
    // The count includes the reference just taken, so 1 means that no one else uses the record. It
    // is loaded only then, and only if it has no drawing yet; SetXrefDrw must therefore come
    // first.
    if (!r->GetDrawing() && r->RefCount() == 1)
        r->Load();
    MarkChanged();
}

// Null while there is no record or the record has no drawing; Update then falls back to an empty
// box.
VzDbBlock* VzDbXref::GetModelSpace() const {
    const VzXrefDrw* r = GetXrefDrw();
    const VzDrawing* d = r ? r->GetDrawing() : nullptr;
    return d ? d->Blocks().FirstBlock() : nullptr;
}

// Changes the name only. The entity stays attached to the record it has, and the next Update takes
// the name from that record again.
void VzDbXref::SetFileName(std::u16string_view name) { fileName = CutCText(name, VzDbXref::kMaxFileName); }

// ---- value setters -----------------------------------------------------------------------------------

void VzDbXref::StoreValue(double& slot, int32_t propId, double value) {
    // An equal value ends here, so setting the same value twice reports nothing the second time.
    if (slot == value)
        return;
    const double old = slot;
    slot = value;
    // While notifications are suppressed the value is still stored, but the entity is neither
    // marked nor reported.
    if (NotificationsSuppressed())
        return;
    MarkChanged();
    ReportChanges(VzPropChanges().Double(propId, old, value));
}

// Ends a change of several fields. The caller copies geom before the change and stores all new
// values before calling, because the report reads the new ones from geom.
void VzDbXref::FinishChange(const VzXrefGeom& before) {
    if (NotificationsSuppressed())
        return;
    MarkChanged();
    NotifyGeometryChange(before);
}

void VzDbXref::SetPos(const CGePoint& p) {
    if (p.x == geom.x && p.y == geom.y)
        return;
    // Both coordinates are stored before the host hears of either.
    const VzXrefGeom before = geom;
    geom.x = p.x;
    geom.y = p.y;
    FinishChange(before);
}

void VzDbXref::SetPosX(double x) { StoreValue(geom.x, VZ_PROP_XREF_POSX, x); }

void VzDbXref::SetPosY(double y) { StoreValue(geom.y, VZ_PROP_XREF_POSY, y); }

bool VzDbXref::SetScale(double sx, double sy) {
    // Both scales are checked before either is stored: 2 with 0 is refused and leaves the old pair
    // whole.
    if (!ScaleInRange(sx) || !ScaleInRange(sy))
        return false;
    if (sx == geom.scaleX && sy == geom.scaleY)
        return true;
    const VzXrefGeom before = geom;
    geom.scaleX = sx;
    geom.scaleY = sy;
    FinishChange(before);
    return true;
}

bool VzDbXref::SetScaleX(double sx) {
    if (!ScaleInRange(sx))
        return false;
    StoreValue(geom.scaleX, VZ_PROP_XREF_SCALEX, sx);
    return true;
}

bool VzDbXref::SetScaleY(double sy) {
    if (!ScaleInRange(sy))
        return false;
    StoreValue(geom.scaleY, VZ_PROP_XREF_SCALEY, sy);
    return true;
}

// Normalised before the comparison in StoreValue, so the stored angle keeps its range: 5 pi/2 is
// stored as pi/2.
void VzDbXref::SetAngle(double angle) { StoreValue(geom.angle, VZ_PROP_XREF_ANGLE, NormalizeAngle(angle)); }

void VzDbXref::NotifyGeometryChange(const VzXrefGeom& before) {
    // One report carries all five pairs, including those whose value did not change.
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_XREF_POSX, before.x, geom.x)
                      .Double(VZ_PROP_XREF_POSY, before.y, geom.y)
                      .Double(VZ_PROP_XREF_SCALEX, before.scaleX, geom.scaleX)
                      .Double(VZ_PROP_XREF_SCALEY, before.scaleY, geom.scaleY)
                      .Double(VZ_PROP_XREF_ANGLE, before.angle, geom.angle));
}

// ---- file record -------------------------------------------------------------------------------------

bool VzDbXref::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    StreamWriteString(s, fileName);
    // Load reads these back one by one in this order, after the base part and the name. A change
    // of the order or the number here has to be made there too.
    const double values[5] = {geom.x, geom.y, geom.scaleX, geom.scaleY, geom.angle};
    StreamWrite(s, values, sizeof values);
    return !s.error;
}

bool VzDbXref::Load(VzStream& s) {
    // The entity may already hold a record, and SetXrefDrw would not give it back. With the name
    // cleared as well, a read that fails early leaves neither.
    ReleaseXrefDrw();
    fileName.clear();
    if (!LoadBase(s))
        return false;
    std::u16string name;
    // Whatever length a writer wrote reads back; the field keeps its first 259 characters.
    if (!StreamReadString(s, name, 0xFFFF))
        return false;
    SetFileName(name);
    geom.x = StreamReadDouble(s);
    geom.y = StreamReadDouble(s);
    geom.scaleX = StreamReadDouble(s);
    geom.scaleY = StreamReadDouble(s);
    geom.angle = StreamReadDouble(s);
    // One check covers the five reads above and comes before the record is looked up, so a broken
    // stream takes no reference.
    if (s.error)
        return false;
    SetXrefDrw(FindOrAddXrefDrw(fileName, DrawingFolder(GetDrawing())));
    flags |= kEntChanged;
    return true;
}

// ---- copy, extents, picking --------------------------------------------------------------------------

VzDbEntity* VzDbXref::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    auto* copy = new VzDbXref(block);
    // The copy shares the record but takes its own reference, which its own destructor gives back.
    // The other fields are written directly, so no setter reports them.
    copy->SetXrefDrw(GetXrefDrw());
    copy->fileName = fileName;
    copy->geom = geom;
    return PlaceEntityCopy(block, copy);
}

void VzDbXref::Update() {
    flags &= ~kEntChanged;
    // A record, when there is one, has the last word on the name. Without one the stored name
    // stays, and ErasedChanged can still find the record by it.
    if (const VzXrefDrw* r = GetXrefDrw())
        SetFileName(r->FileName());
    // Stays zero when no model is available, so the extents shrink to the insertion point.
    CGeLine box{};
    if (const VzDbBlock* model = GetModelSpace()) {
        CGeLine ext = model->extents;
        if (ext.IsAllZero())
            ext = kEmptyModelExtents;
        const double c = std::cos(geom.angle);
        const double sn = std::sin(geom.angle);
        // All four corners have to be turned, since any of them can become the outermost. A model
        // of 100 by 50 with its base point at the origin, scales 1 and a quarter turn gives
        // corners (0,0), (0,100), (-50,100) and (-50,0), so the box runs from (-50,0) to (0,100).
        const CGePoint corners[4] = {{ext.x1, ext.y1}, {ext.x2, ext.y1}, {ext.x2, ext.y2}, {ext.x1, ext.y2}};
        for (int i = 0; i < 4; ++i) {
            // Base point first, then scale, then rotation: the scales apply along the model's own
            // axes, and the model's base point lands on the insertion point.
            const double x = (corners[i].x - model->basePoint.x) * geom.scaleX;
            const double y = (corners[i].y - model->basePoint.y) * geom.scaleY;
            const double rx = x * c - y * sn;
            const double ry = x * sn + y * c;
            // The first corner starts the box; starting from zeros would pull the insertion point
            // into it even when the model lies away from its base point.
            if (i == 0) {
                box = CGeLine{rx, ry, rx, ry};
            } else {
                box.x1 = std::min(box.x1, rx);
                box.y1 = std::min(box.y1, ry);
                box.x2 = std::max(box.x2, rx);
                box.y2 = std::max(box.y2, ry);
            }
        }
    }
    SetExtents(CGeLine{box.x1 + geom.x, box.y1 + geom.y, box.x2 + geom.x, box.y2 + geom.y});
}

bool VzDbXref::HitTest(const CGeLine& pick, int mode1, int mode2) {
    (void)mode1, (void)mode2;
    // Picked only when its extents lie wholly inside the pick box, touching edges included,
    // whatever the two modes are.
    return extents.x1 >= pick.x1 && extents.x2 <= pick.x2 && extents.y1 >= pick.y1 && extents.y2 <= pick.y2;
}

bool VzDbXref::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(geom, out, size); }

bool VzDbXref::SetGeom(const void* record, size_t size) { return CopyGeomRecordIn(geom, record, size); }

// ---- grips -------------------------------------------------------------------------------------------

namespace {

// The point of grip 2..9 on the box: the corners and side middles, from the lower-left corner up the left
// side, along the top, down the right side and back along the bottom.
CGePoint BoxGripPoint(const CGeLine& e, int index) {
    const double mx = (e.x1 + e.x2) / 2.0;
    const double my = (e.y1 + e.y2) / 2.0;
    switch (index) {
    case 2: return {e.x1, e.y1};
    case 3: return {e.x1, my};
    case 4: return {e.x1, e.y2};
    case 5: return {mx, e.y2};
    case 6: return {e.x2, e.y2};
    case 7: return {e.x2, my};
    case 8: return {e.x2, e.y1};
    default: return {mx, e.y1};  // 9
    }
}

// Grips 2..9 and the grip opposite each (the point that stays put while it is dragged).
int OppositeGrip(int index) { return index <= 5 ? index + 4 : index - 4; }

}  // namespace

bool VzDbXref::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || index > 9)
        return false;
    out.entity = const_cast<VzDbXref*>(this);
    out.index = index;
    out.kind = 0;
    out.angle = 0.0;
    out.value = 0.0;
    // Grips 0 and 1 share the insertion point and differ in kind and angle; the rest lie on the
    // extents, so they are only as current as the last Update.
    if (index <= 1) {
        out.point = GetPos();
        if (index == 1) {
            out.kind = 1;  // the rotation handle, drawn along the rotation
            out.angle = geom.angle;
            out.value = geom.angle;
        }
    } else {
        out.point = BoxGripPoint(extents, index);
    }
    out.basePoint = out.point;
    return true;
}

bool VzDbXref::MoveGrip(int index, const CGePoint& p) {
    if (index == 0) {
        SetPos(p);
        return true;
    }
    if (index == 1) {
        SetAngle(VectorAngle(p.x - geom.x, p.y - geom.y));
        return true;
    }
    if (index < 2 || index > 9)
        return false;
    const double w = extents.x2 - extents.x1;
    const double h = extents.y2 - extents.y1;
    // The opposite grip stays in place: dragging grip 6, the upper right corner, holds grip 2, the
    // lower left.
    const CGePoint fixed = BoxGripPoint(extents, OppositeGrip(index));
    // Even numbers from 2 to 8 are corners, 3 and 7 the middles of the left and right sides, 5 and
    // 9 those of the top and bottom.
    const bool corner = index % 2 == 0;
    const bool alongX = index == 3 || index == 7;
    double f = 0.0;
    if (corner) {
        if (w == 0.0 || h == 0.0)
            return false;
        // One factor serves both axes, so the proportions stay. With a box of 100 by 50 and the
        // pointer 150 and 60 away from the fixed corner, the ratios are 1.5 and 1.2, and 1.5 is
        // used. Distances are absolute, so dragging past the fixed point does not mirror.
        f = std::max(std::fabs(p.x - fixed.x) / w, std::fabs(p.y - fixed.y) / h);
    } else if (alongX) {
        if (w == 0.0)
            return false;
        f = std::fabs(p.x - fixed.x) / w;
    } else {
        if (h == 0.0)
            return false;
        f = std::fabs(p.y - fixed.y) / h;
    }
    // Scales the setter would refuse refuse the whole move, so that the point does not move alone.
    if (!std::isfinite(f) || !ScaleInRange(geom.scaleX * f) || !ScaleInRange(geom.scaleY * f))
        return false;
    // Position and scales as one change.
    const VzXrefGeom before = geom;
    // The insertion point moves with the box, as it need not lie at the fixed grip: with the fixed
    // x at 0, an x of 20 and a factor of 1.5 it goes to 30.
    geom.x = fixed.x + (geom.x - fixed.x) * f;
    geom.y = fixed.y + (geom.y - fixed.y) * f;
    geom.scaleX *= f;
    geom.scaleY *= f;
    FinishChange(before);
    return true;
}

// ---- transforms --------------------------------------------------------------------------------------

void VzDbXref::Move(const CGePoint& v) {
    const VzXrefGeom before = geom;
    geom.x += v.x;
    geom.y += v.y;
    NotifyGeometryChange(before);
}

void VzDbXref::Scale(const CGePoint& base, double fx, double fy) {
    // A zero factor would flatten the reference for good, as no later factor could bring the scale
    // back.
    if (fx == 0.0 || fy == 0.0)
        return;
    const VzXrefGeom before = geom;
    geom.scaleX *= fx;
    geom.scaleY *= fy;
    // The distance from the base point is scaled, not the coordinate: base 10, x 30 and factor 2
    // give 50.
    geom.x = base.x + (geom.x - base.x) * fx;
    geom.y = base.y + (geom.y - base.y) * fy;
    NotifyGeometryChange(before);
}

void VzDbXref::Rotate(const CGePoint& base, double angle) {
    const VzXrefGeom before = geom;
    CGePoint p = GetPos();
    // The insertion point turns about the base and the entity's own angle grows by the same
    // amount, so the picture turns as a whole.
    p.RotateAbout(base, angle);
    geom.x = p.x;
    geom.y = p.y;
    geom.angle = NormalizeAngle(geom.angle + angle);
    NotifyGeometryChange(before);
}

void VzDbXref::Mirror(double x1, double y1, double x2, double y2) {
    const VzXrefGeom before = geom;
    const CGeLine axis{x1, y1, x2, y2};
    CGePoint p = GetPos();
    // A second point one unit along the rotation; mirrored with the first, it yields the new
    // direction. It has to be computed before geom is overwritten.
    CGePoint dir{geom.x + std::cos(geom.angle), geom.y + std::sin(geom.angle)};
    MirrorPointAboutLine(p, axis);
    MirrorPointAboutLine(dir, axis);
    geom.x = p.x;
    geom.y = p.y;
    geom.angle = VectorAngle(dir.x - p.x, dir.y - p.y);
    // A rotation alone cannot express a reflection, so one scale changes sign. About a vertical
    // axis, angle 0 becomes pi and scaleY 1 becomes -1: together they reverse x and leave y as it
    // was.
    geom.scaleY = -geom.scaleY;
    NotifyGeometryChange(before);
}

// ---- creation ----------------------------------------------------------------------------------------

VzDbXref* VzDbBlock::NewXref() { return static_cast<VzDbXref*>(NewEntityOfType(this, kEntTypeXref)); }

VzDbXref* VzDbBlock::AddXref(std::u16string_view name, const CGePoint& pos, double scaleX, double scaleY,
                             double angle) {
    // Checked on the name as it would be stored, before anything is created, so a refusal leaves
    // the block untouched.
    if (CutCText(name, VzDbXref::kMaxFileName).empty())
        return nullptr;
    VzDbXref* xref = NewXref();
    if (!xref)
        return nullptr;
    {
        VzQuietSetterScope quiet(this);
        // The record is attached before Update runs, which takes the file name and the extents
        // from it.
        xref->SetXrefDrw(FindOrAddXrefDrw(name, DrawingFolder(GetDrawing())));
        xref->SetFileName(name);
        xref->SetPos(pos);
        // If either scale is out of range the pair is refused, and the new entity keeps the scales
        // it was created with.
        xref->SetScale(scaleX, scaleY);
        xref->SetAngle(angle);
        xref->Update();
    }
    // Announced after the quiet scope has closed and with the extents already computed, so a
    // listener meets the finished entity.
    AnnounceEntity(xref);
    return xref;
}
