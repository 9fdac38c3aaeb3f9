// The entity kinds the engine builds: the constructor by type the drawing reader and the block's creators
// use, handed to the database at start-up, and the block's line creators.
#include "entities/block_ops/entity_kinds.h"

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "database/events.h"
#include "entities/annotation/arrow.h"
#include "entities/barcode/barcode_entity.h"
#include "entities/annotation/dim_ang.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_lin.h"
#include "entities/annotation/dim_ord.h"
#include "entities/annotation/dim_radial.h"
#include "entities/annotation/leader.h"
#include "entities/blockref/block_ref.h"
#include "entities/custom/custom.h"
#include "entities/hatch/hatch.h"
#include "entities/layout/layer_prop_viewport.h"
#include "entities/layout/viewport.h"
#include "entities/linear/arc.h"
#include "entities/linear/bezier.h"
#include "entities/linear/circle.h"
#include "entities/linear/clip_rect.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/face.h"
#include "entities/linear/line.h"
#include "entities/linear/mline.h"
#include "entities/linear/point.h"
#include "entities/linear/pt_array.h"
#include "entities/linear/xline.h"
#include "entities/raster/image_ref.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "entities/linear/road_plan.h"
#include "entities/linear/shape.h"
#include "entities/linear/spiral.h"
#include "entities/raster/big_raster.h"
#include "entities/raster/camera_view.h"
#include "entities/raster/ecw_image.h"
#include "entities/text/attdef.h"
#include "entities/text/arc_text.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "entities/text/text_win.h"
#include "entities/tin/tin_entity.h"
#include "database/xref_entity.h"

namespace {

// A new, empty entity of the kind `type` owned by `block`; null for a kind no class here builds.
VzDbEntity* ConstructEntityOfKind(VzDbBlock* block, int16_t type) {
    // Each case must return the class its constant stands for, because callers such as NewLine
    // cast the result by the type they asked for without checking it again. A new kind needs a
    // case here as well as its class; without one a request for it falls to the default and gives
    // null.
    switch (type) {
    // Xref, line, polyline and rect are made with their constructors directly, while the other
    // kinds go through their class's static Create. Both ways take the block as owner, so the
    // caller need not know which one was used.
    case kEntTypeXref:
        return new VzDbXref(block);
    case kEntTypePoint:
        return VzDbPoint::Create(block);
    case kEntTypeXline:
        return VzDbXline::Create(block);
    case kEntTypeLine:
        return new VzDbLine(block);
    case kEntTypePolyline:
        return new VzDbPolyline(block);
    case kEntTypeRect:
        return new VzDbRect(block);
    case kEntTypeBarcode:
        return VzDbBarcode::Create(block);
    case kEntTypeShape:
        return VzDbShape::Create(block);
    case kEntTypeCircle:
        return VzDbCircle::Create(block);
    case kEntTypeArc:
        return VzDbArc::Create(block);
    case kEntTypeHatch:
        return VzDbHatch::Create(block);
    case kEntTypeBlockRef:
        return VzDbBlockRef::Create(block);
    case kEntTypeClipRect:
        return VzDbClipRect::Create(block);
    case kEntTypeEllipse:
        return VzDbEllipse::Create(block);
    case kEntTypeFace:
        return VzDbFace::Create(block);
    case kEntTypeBezier:
        return VzDbBezier::Create(block);
    case kEntTypePtArray:
        return VzDbPtArray::Create(block);
    case kEntTypeTin:
        return VzDbTIN::Create(block);
    case kEntTypeRPlan:
        return VzDbRPlan::Create(block);
    case kEntTypeSpiral:
        return VzDbSpiral::Create(block);
    case kEntTypeMline:
        return VzDbMline::Create(block);
    case kEntTypeBri:
        return VzDbBRI::Create(block);
    case kEntTypeEcw:
        return VzDbEcw::Create(block);
    case kEntTypeCamera:
        return VzDbCamera::Create(block);
    case kEntTypeImageRef:
        return VzDbImageRef::Create(block);
    case kEntTypeText:
        return VzDbText::Create(block);
    case kEntTypeAttdef:
        return VzDbAttdef::Create(block);
    case kEntTypeArcText:
        return VzDbArcText::Create(block);
    case kEntTypeTextWin:
        return VzDbTextWin::Create(block);
    case kEntTypeArrow:
        return VzDbArrow::Create(block);
    case kEntTypeLeader:
        return VzDbLeader::Create(block);
    case kEntTypeDimAng:
        return VzDbDimAng::Create(block);
    case kEntTypeDimLin:
        return VzDbDimLin::Create(block);
    case kEntTypeDimAli:
        return VzDbDimAli::Create(block);
    case kEntTypeDimOrd:
        return VzDbDimOrd::Create(block);
    case kEntTypeDimDia:
        return VzDbDimDia::Create(block);
    case kEntTypeDimRad:
        return VzDbDimRad::Create(block);
    case kEntTypeMText:
        return VzDbMText::Create(block);
    case kEntTypeViewport:
        return VzDbViewport::Create(block);
    default:
        return nullptr;
    }
}

}  // namespace

// Has to run before entities are made by type. ConstructEntityOfKind sits in the unnamed
// namespace, so other sources can reach it only through the pointer handed over here.
void RegisterEntityKinds() {
    SetEntityKindConstructor(ConstructEntityOfKind);
    SetUnknownKindConstructor(VzDbCustom::Create);
    RegisterLayerPropRedirect();
}

// The downcast is sound because the kEntTypeLine case constructs exactly a VzDbLine; if that case
// returned another class, the cast would still compile and give a wrong pointer. A null result
// stays null through the cast.
VzDbLine* VzDbBlock::NewLine() { return static_cast<VzDbLine*>(NewEntityOfType(this, kEntTypeLine)); }

// The ends are taken as given, with no test for zero length. A dimension preview sample at scale
// 0, for instance, passes the origin for both ends and still asks for a line, whereas its circle
// is left out.
VzDbLine* VzDbBlock::AddLine(const CGePoint& start, const CGePoint& end) {
    VzDbLine* line = NewLine();
    // NewLine may give null, which is passed on to the caller. ExplodeModel and the preview's
    // Geometry both test for it before they touch the line.
    if (line)
        line->SetPoints(start, end);
    return line;
}
