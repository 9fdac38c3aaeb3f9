#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

class VzXrefDrw;

// Entity type of external references.
inline constexpr int16_t kEntTypeXref = 199;

// Properties of external references.
enum : int32_t {
    VZ_PROP_XREF_FULLNAME = 5841,  // the whole file name (get only, no row)
    VZ_PROP_XREF_FNAME = 5842,     // file name with extension (get, text)
    VZ_PROP_XREF_PATH = 5843,      // folder with its trailing separator (get, text)
    VZ_PROP_XREF_POSX = 5844,
    VZ_PROP_XREF_POSY = 5845,
    VZ_PROP_XREF_SCALEX = 5846,
    VZ_PROP_XREF_SCALEY = 5847,
    VZ_PROP_XREF_ANGLE = 5848,
};

// The geometry record of an external reference (slots 10-12): 40 bytes.
struct VzXrefGeom {
    double x = 0.0;
    double y = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double angle = 0.0;
};

// An external reference (entity type 199): shows the model space of another drawing file, loaded once into
// the engine's list of external drawings (external_drawings.h) and shared by every entity that names the
// same file. A point P of the external model space shows at
//   insertion point + R(rotation) * (scale x * (P.x - b.x), scale y * (P.y - b.y)),
// b being the base point of the external model space. The entity holds one reference on its record (by the
// record's key), given back when the entity is deleted.
class VzDbXref : public VzDbEntity {
public:
    static constexpr size_t kMaxFileName = 259;

    // Type 199, no record, empty file name, insertion (0, 0), scales 1, rotation 0.
    explicit VzDbXref(VzDbBlock* owner);
    // Constructs one owned by the block without adding it.
    static VzDbXref* Create(VzDbBlock* owner);
    // Gives the record's reference back (when the record is still listed).
    ~VzDbXref() override;

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"External Reference"; }
    // The common record, the file name, insertion x and y, scale x and y, rotation.
    bool Save(VzStream& s) const override;
    // Reads what Save writes (the file name cut to 259 characters, values as read) and takes the record of
    // the file (FindOrAddXrefDrw), with the folder of the drawing being read as its referring folder.
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The file name from the record; extents: the external model space's extents (0..100 when empty) placed
    // as above, or the insertion point alone while nothing is loaded.
    void Update() override;
    // True when the extents lie inside the pick rectangle (borders included).
    bool HitTest(const CGeLine& pick, int mode1, int mode2) override;
    size_t GetGeomSize() const override { return sizeof(VzXrefGeom); }
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    // 0 the insertion point; 1 the rotation handle at the insertion point (kind 1, carrying the rotation);
    // 2..9 the extents' lower-left corner, middle of the left side, upper-left corner, middle of the top,
    // upper-right corner, middle of the right side, lower-right corner, middle of the bottom. Moving 0
    // moves the reference, 1 turns it towards the point, 2..9 scale it about the opposite grip.
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    int GetOwnPropRowCount() const override { return 8; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    // Restored without a record (the references manager let go of it when it erased the entity): takes the
    // record of its file name again, loading the file when the record is new, so that undoing the erasure
    // gives the placement back with its drawing.
    void ErasedChanged(bool erased) override;

    // ---- the record ----
    // The record, or null (none, or no longer listed).
    VzXrefDrw* GetXrefDrw() const;
    // Takes the record (null: none) and increments its count; the old record is not given back.
    void SetXrefDrw(VzXrefDrw* record);
    // Gives the reference back (count decremented when the record is still listed) and lets go of it.
    void ReleaseXrefDrw();
    // The first block of the loaded external drawing (its model space), or null.
    VzDbBlock* GetModelSpace() const;

    // ---- values ----
    const std::u16string& GetFileName() const { return fileName; }
    // At most 259 characters.
    void SetFileName(std::u16string_view name);
    CGePoint GetPos() const { return CGePoint{geom.x, geom.y}; }
    double GetScaleX() const { return geom.scaleX; }
    double GetScaleY() const { return geom.scaleY; }
    double GetAngle() const { return geom.angle; }
    const VzXrefGeom& Geom() const { return geom; }

    // Setters that report (unless the block is quiet) each value that changed: 5844/5845 insertion point,
    // 5846/5847 scales, 5848 rotation.
    void SetPos(const CGePoint& p);
    void SetPosX(double x);
    void SetPosY(double y);
    // Refused (false, nothing changed) unless 1e-7 < |s| < 1e9 for each value given.
    bool SetScale(double sx, double sy);
    bool SetScaleX(double sx);
    bool SetScaleY(double sy);
    // Stored reduced to [0, 2 pi).
    void SetAngle(double angle);
    // Reports each of the five values that differs from the record before the change (unless the block is
    // quiet): the last step of a change.
    void NotifyGeometryChange(const VzXrefGeom& before);

private:
    // A value setter: stores and, unless the block is quiet, marks and reports when it differs.
    void StoreValue(double& slot, int32_t propId, double value);
    // After values were stored directly: unless the block is quiet, marks and reports the change.
    void FinishChange(const VzXrefGeom& before);

    uint64_t xrefKey = 0;  // key of the record in the engine's list; 0 for none
    std::u16string fileName;
    VzXrefGeom geom;
};
