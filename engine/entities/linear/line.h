#pragma once

#include <cstddef>
#include <cstdint>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

// The line entity (type 101): a segment from a start point to an end point. The class byte of the entity
// flags holds the line's solid flag.
class VzDbLine : public VzDbEntity {
public:
    // From (0, 0) to (1, 0), owned by `owner` (or the owner override), id 0 until it is added.
    explicit VzDbLine(VzDbBlock* owner);

    const char16_t* GetTypeName() const override { return u"Line"; }
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // Extents and their diagonal from the two points; clears the changed flag.
    void Update() override;
    bool HitTest(const CGeLine& pick, int mode1, int mode2) override;
    // The geometry record is the segment (x1, y1, x2, y2): 32 bytes.
    size_t GetGeomSize() const override { return sizeof(CGeLine); }
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    double GetLength() const override;
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // Coordinate setters (properties 5131, 5132, 5134, 5135): an equal value changes nothing; otherwise the
    // value is stored, reported unless the block is quiet, and the line is marked changed.
    bool SetStartX(double value);
    bool SetStartY(double value);
    bool SetEndX(double value);
    bool SetEndY(double value);

    // Stores both points directly (no notification) and marks the line changed.
    void SetPoints(const CGePoint& start, const CGePoint& end);
    CGePoint Start() const { return seg.Start(); }
    CGePoint End() const { return seg.End(); }

    CGeLine seg;  // start (x1, y1), end (x2, y2)
};
