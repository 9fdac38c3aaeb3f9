// The block's angular dimension creators.
#include <cmath>
#include <initializer_list>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "entities/annotation/dim_ang.h"

namespace {

// Creates angular dimensions in the block in two forms, from a vertex with two points or from two
// lines. Both creators refuse non-finite points before anything is created, take a new entity with
// its form and style already set, fill it through its setters inside a quiet scope, and announce
// it once after that scope has closed.
bool AllFinite(std::initializer_list<CGePoint> points) {
    for (const CGePoint& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

}  // namespace

VzDbDimAng* VzDbBlock::NewDimAng(bool twoLines) {
    auto* dim = static_cast<VzDbDimAng*>(NewEntityOfType(this, kEntTypeDimAng));
    if (dim) {
        // The form has to be set before the points, because SetCenter refuses a two-lines
        // dimension.
        dim->SetTwoLinesForm(twoLines);
        dim->StoreCurrentDimStyle();
    }
    return dim;
}

VzDbDimAng* VzDbBlock::AddDimAng(const CGePoint& center, const CGePoint& point1, const CGePoint& point2,
                                 const CGePoint& arcPoint, double textPos) {
    if (!AllFinite({center, point1, point2, arcPoint}))
        return nullptr;
    VzDbDimAng* dim = nullptr;
    {
        VzQuietSetterScope quiet(this);
        dim = NewDimAng(false);
        if (!dim)
            return nullptr;
        dim->SetCenter(center);
        dim->SetPoint1(point1);
        dim->SetPoint2(point2);
        dim->SetArcPoint(arcPoint);
        // AllFinite does not cover this value: the setter itself refuses NaN or a position outside
        // its limits, and the dimension then keeps the one it had.
        dim->SetTextPos(textPos);
        dim->Update();
    }
    AnnounceEntity(dim);
    return dim;
}

VzDbDimAng* VzDbBlock::AddDimAng2(const CGePoint& line1Start, const CGePoint& line1End, const CGePoint& line2Start,
                                  const CGePoint& line2End, const CGePoint& arcPoint, double textPos) {
    if (!AllFinite({line1Start, line1End, line2Start, line2End, arcPoint}))
        return nullptr;
    VzDbDimAng* dim = nullptr;
    {
        VzQuietSetterScope quiet(this);
        dim = NewDimAng(true);
        if (!dim)
            return nullptr;
        dim->SetPoint1(line1Start);
        dim->SetLine1End(line1End);
        dim->SetPoint2(line2Start);
        dim->SetLine2End(line2End);
        dim->SetArcPoint(arcPoint);
        dim->SetTextPos(textPos);
        dim->Update();
    }
    AnnounceEntity(dim);
    return dim;
}
