// The aligned dimension's life cycle, copying and file record; everything else is the linear dimension's.
#include "entities/annotation/dim_ali.h"

#include "database/block.h"
#include "database/entity_create.h"
#include "foundation/geometry/angles.h"

// Specialises the linear dimension through two hooks, one giving the property ids and one deriving
// the angle from the points.
VzDbDimAli::VzDbDimAli(VzDbBlock* ownerBlock) : VzDbDimLin(ownerBlock, kEntTypeDimAli) {}

VzDbDimAli::~VzDbDimAli() = default;

VzDbDimAli* VzDbDimAli::Create(VzDbBlock* ownerBlock) { return new VzDbDimAli(ownerBlock); }

bool VzDbDimAli::Save(VzStream& s) const { return SaveRecord(s, false); }

// This flag must match the one in Save, or reading would expect an angle the record lacks.
bool VzDbDimAli::Load(VzStream& s) { return LoadRecord(s, false); }

VzDbEntity* VzDbDimAli::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbDimAli* copy = Create(block);
    CopyFieldsTo(*copy);
    return PlaceEntityCopy(block, copy);
}

VzDbDimLin::PropIds VzDbDimAli::GeomPropIds() const {
    // The final 0 fills the angle's place, as this type has no such property.
    return PropIds{VZ_PROP_DIMALI_DP1X, VZ_PROP_DIMALI_DP1Y, VZ_PROP_DIMALI_DP2X, VZ_PROP_DIMALI_DP2Y,
                   VZ_PROP_DIMALI_TPX,  VZ_PROP_DIMALI_TPY,  0};
}

double VzDbDimAli::AngleForPoints(const CGePoint& dp1, const CGePoint& dp2) const {
    // The comparison is exact, so even nearly coincident points give a direction: (0,0) to (0,5)
    // gives pi/2.
    return dp1.x == dp2.x && dp1.y == dp2.y ? 0.0 : NormalizeAngle(dp1.AngleTo(dp2));
}
