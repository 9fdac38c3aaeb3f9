#pragma once

#include <cstdint>

#include "entities/annotation/dim_lin.h"

// Property ids of the aligned dimension (it has no angle of its own).
enum VzDimAliProp : int32_t {
    VZ_PROP_DIMALI_DP1X = 6051,
    VZ_PROP_DIMALI_DP1Y = 6052,
    VZ_PROP_DIMALI_DP2X = 6053,
    VZ_PROP_DIMALI_DP2Y = 6054,
    VZ_PROP_DIMALI_TPX = 6055,
    VZ_PROP_DIMALI_TPY = 6056,
};

// The aligned dimension (type 132): the true distance between two definition points, its dimension line
// parallel to the line between them through the text point. It is the linear dimension whose measuring
// angle is always the direction from DP1 to DP2 (0 for coincident points), recomputed whenever the points
// change and never stored in the file.
//
// Files: dim_ali.cpp (life cycle, copy, file record); the block's creators are in dim_lin_create.cpp, its
// rows in dim_lin_props.cpp.
class VzDbDimAli : public VzDbDimLin {
public:
    explicit VzDbDimAli(VzDbBlock* owner);
    ~VzDbDimAli() override;
    static VzDbDimAli* Create(VzDbBlock* owner);

    const char16_t* GetTypeName() const override { return u"Aligned Dimension"; }
    // The linear dimension's record without the angle.
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The linear dimension's rows without the angle (dim_lin_props.cpp).
    static constexpr int kOwnRowCount = 10;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;

    // The text placement of the linear dimension.
    bool SetTextPos(const CGePoint& p, double snap, bool freeText) { return SetLinePoint(p, snap, freeText); }

protected:
    PropIds GeomPropIds() const override;
    double AngleForPoints(const CGePoint& dp1, const CGePoint& dp2) const override;
};
