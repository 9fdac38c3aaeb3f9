#include "entity_samples.h"

#include <cstring>
#include <functional>
#include <memory>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "database/image_table.h"
#include "database/layer.h"
#include "database/qy_dib.h"
#include "database/layer_states.h"
#include "database/xref_entity.h"
#include "entities/custom/custom.h"
#include "entities/layout/viewport.h"
#include "entities/annotation/arrow.h"
#include "entities/barcode/barcode_entity.h"
#include "entities/annotation/dim_ang.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_lin.h"
#include "entities/annotation/dim_ord.h"
#include "entities/annotation/dim_radial.h"
#include "entities/annotation/leader.h"
#include "entities/hatch/hatch.h"
#include "entities/linear/arc.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/bezier.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/face.h"
#include "entities/linear/clip_rect.h"
#include "entities/raster/big_raster.h"
#include "entities/linear/line.h"
#include "entities/linear/mline.h"
#include "entities/linear/point.h"
#include "entities/linear/polyline.h"
#include "entities/linear/pt_array.h"
#include "entities/linear/rect.h"
#include "entities/linear/road_plan.h"
#include "entities/linear/shape.h"
#include "entities/linear/spiral.h"
#include "entities/linear/xline.h"
#include "entities/raster/camera_view.h"
#include "entities/raster/ecw_image_create.h"
#include "entities/raster/ecw_image.h"
#include "foundation/geometry/item_list.h"
#include "foundation/vz_stream.h"
#include "entities/raster/image_ref.h"
#include "entities/text/attdef.h"
#include "entities/text/arc_text.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "entities/text/text_win.h"
#include "entities/tin/tin_entity.h"

namespace {

// Names of the sample records, looked up by the common values of the entity samples.
constexpr char16_t kSampleLayer[] = u"Walls";
constexpr char16_t kSampleLinetype[] = u"Dashed";
constexpr char16_t kSampleFilling[] = u"Cross";

VzDbEntity* MakeLine(VzDbBlock& block) {
    VzDbLine* line = block.AddLine(CGePoint{1.25, -2.5}, CGePoint{1e6 / 3.0, 7.0 / 3.0});
    if (line)
        SetSampleCommonValues(*line);
    return line;
}

VzDbEntity* MakePolyline(VzDbBlock& block) {
    VzDbPolyline* p = AddPolylineToBlock(&block, 0, false, nullptr);
    if (!p)
        return nullptr;
    p->AddVertex(CGePoint{0.0, 0.0}, 0.5, 0.1, 0.2);
    p->AddVertex(CGePoint{10.0, 1.0 / 3.0}, 0.0, 0.3, 0.0);
    p->AddVertex(CGePoint{-4.5, 8.25}, -0.25);
    p->SetClosed(true);
    SetSampleCommonValues(*p);
    return p;
}

VzDbEntity* MakeText(VzDbBlock& block) {
    // Fit alignment (its alignment point is written), a slant, a spacing, both flags and a character from
    // beyond the Basic Multilingual Plane.
    VzDbText* t = block.AddText(u"Wall %%d \\U+00E9 \U0001F600", CGePoint{2.5, -1.0 / 3.0}, 0.35, 0.5);
    if (!t)
        return nullptr;
    t->align = VzDbText::kAlignFit;
    t->alignPoint = CGePoint{6.0, 1.0};
    t->oblique = 0.25;
    t->charSpacing = 0.125;
    t->widthFactor = 0.75;
    t->textFlags = VzDbText::kFlagBackward | VzDbText::kFlagUpsideDown;
    t->Update();
    SetSampleCommonValues(*t);
    return t;
}

VzDbEntity* MakeAttdef(VzDbBlock& block) {
    // Fit alignment (its alignment point is written), every attribute flag, a slant, both text flags and
    // texts with a character from beyond the Basic Multilingual Plane.
    VzDbAttdef* a = block.AddAttdef(0x31, u"room no", u"Room number \U0001F6AA?", u"R-1.0\u00e9",
                                    CGePoint{-3.5, 1.0 / 7.0}, VzDbAttdef::kAlignFit, 0.4, 0.9, 0.0, -0.2);
    if (!a)
        return nullptr;
    a->SetAlignPoint(CGePoint{4.0, 2.5});
    a->SetBackward(true);
    a->SetUpsideDown(true);
    a->Update();
    SetSampleCommonValues(*a);
    return a;
}

VzDbEntity* MakeTextWin(VzDbBlock& block) {
    // A system-font text in a face that is not installed under its name (it is measured with the face put
    // in its place and keeps the name), turned, centred, narrowed, with a character beyond the Basic
    // Multilingual Plane.
    VzDrawing* d = block.GetDrawing();
    VzDbTextStyle* style = d ? d->TextStyles().FindStyle(u"Plate") : nullptr;
    if (d && !style && (style = d->TextStyles().Add(u"Plate", u"Arial", true)) != nullptr)
        style->SetFont(u"Arial", true);
    VzDbTextWin* t = block.NewTextWin(true);
    if (!t)
        return nullptr;
    t->SetStyle(style);
    t->SetText(u"Fa\u00e7ade %%d \U0001F3E0");
    t->SetPosition(CGePoint{-3.25, 1.0 / 7.0});
    t->SetHeight(0.4);
    t->SetWidthFactor(0.8);
    t->SetRotation(0.75);
    t->SetAlign(4);
    t->Update();
    SetSampleCommonValues(*t);
    return t;
}

VzDbEntity* MakeViewport(VzDbBlock& block) {
    // A turned, scaled view without its border, with one layer override of the sample layer.
    auto* vp = static_cast<VzDbViewport*>(NewEntityOfType(&block, kEntTypeViewport));
    if (!vp)
        return nullptr;
    vp->SetRect(CGePoint{-2.5, 1.0 / 3.0}, CGePoint{9.75, 6.125});
    vp->SetView(CGePoint{-40.0 / 7.0, 12.5}, 0.375, 1.25);
    vp->SetBorder(false);
    vp->SetFixedScale(true);
    SetSampleCommonValues(*vp);
    if (VzDrawing* d = vp->GetDrawing())
        if (auto* layer = d->Layers().FindLayer(kSampleLayer))
            if (VzVpLayer* e = vp->AddLayer(*layer)) {
                e->on = false;
                e->color = 0x80000003u;
                e->fillColor = 0x00336699u;
                e->lineWeight = 50;
            }
    return vp;
}

VzDbEntity* MakeMText(VzDbBlock& block) {
    // Every field away from its default, format codes of each kind, a stacked fraction and a character from
    // beyond the Basic Multilingual Plane.
    VzDbMText* m = block.AddMText(u"{\\H1.5x;\\C3;Plan} \\S1/2; %%d\\P\\Fcomplex;Fen\\U+00EAtre \U0001F600",
                                  CGePoint{-1.5, 2.0 / 3.0}, 12.5, 7, 0.75, 0.4, 0.9);
    if (!m)
        return nullptr;
    m->SetOblique(-0.125);
    m->SetLineSpacing(1.5);
    m->SetCharSpacing(0.25);
    m->SetMirror(true);
    m->Update();
    SetSampleCommonValues(*m);
    return m;
}

VzDbEntity* MakeCircle(VzDbBlock& block) {
    VzDbCircle* c = block.AddCircle(CGePoint{-7.5, 1.0 / 3.0}, 2.0 / 7.0);
    if (!c)
        return nullptr;
    c->SetStartAngle(1.25);
    c->SetClockwise(true);
    SetSampleCommonValues(*c);
    c->SetFilledFlag(true);
    return c;
}

// A clockwise elliptic sector, turned, whose second radius is the larger.
VzDbEntity* MakeEllipse(VzDbBlock& block) {
    VzDbEllipse* e = block.AddEllipse(CGePoint{2.0 / 3.0, -5.5}, 1.75, 10.0 / 3.0, 0.3, 5.5, -2.0);
    if (!e)
        return nullptr;
    e->SetSector(true);
    SetSampleCommonValues(*e);
    e->SetFilledFlag(true);
    return e;
}

VzDbEntity* MakeFace(VzDbBlock& block) {
    // Four corners in space with two edges hidden.
    auto* f = static_cast<VzDbFace*>(NewEntityOfType(&block, kEntTypeFace));
    const VzFaceCorner corners[4] = {{0.1, 0.2, 1.0 / 3.0}, {4.5, 0.25, 0.0}, {5.0 / 3.0, 3.75, -2.0}, {-1.0, 2.5, 7.0}};
    if (!f || !f->SetCorners(corners, 4))
        return nullptr;
    f->SetHiddenEdges(6);
    SetSampleCommonValues(*f);
    return f;
}

VzDbEntity* MakeArcText(VzDbBlock& block) {
    // Counter-clockwise, right-aligned, with a spacing, a width factor by style and a character from beyond
    // the Basic Multilingual Plane.
    VzDbArcText* t = block.AddArcText(u"Site %%d \\U+00E9 \U0001F600", CGePoint{-1.5, 2.0 / 3.0},
                                      7.0 / 3.0, 0.75, false, 0.4, 0.0, VzDbArcText::kAlignRight);
    if (!t)
        return nullptr;
    t->SetCharSpacing(0.125);
    t->Update();
    SetSampleCommonValues(*t);
    return t;
}

VzDbEntity* MakeArc(VzDbBlock& block) {
    // A clockwise filled sector with both end elevations, whose record is the longest an arc writes.
    VzDbArc* a = block.AddArc(CGePoint{2.0 / 3.0, -4.25}, 5.0 / 7.0, 2.5, -1.75);
    if (!a)
        return nullptr;
    a->SetSector(true);
    a->SetStartElevation(0.5);
    a->SetEndElevation(-1.25);
    SetSampleCommonValues(*a);
    a->SetFilledFlag(true);
    return a;
}

VzDbEntity* MakeHatch(VzDbBlock& block) {
    // A plain patterned hatch: an outline with a hole, two line families (one dashed with a dot), a name,
    // a turned and scaled pattern.
    auto* h = static_cast<VzDbHatch*>(block.AddEntity(VzDbHatch::Create(&block)));
    if (!h)
        return nullptr;
    h->StartBoundary();
    for (CGePoint p : {CGePoint{-2.5, -1.0 / 3.0}, CGePoint{6.0, -1.0 / 3.0}, CGePoint{6.0, 5.25}, CGePoint{-2.5, 5.25}})
        h->AddBoundaryPoint(p);
    h->EndBoundaryLoop();
    for (CGePoint p : {CGePoint{0.0, 1.0}, CGePoint{1.0 / 7.0, 3.0}, CGePoint{2.0, 2.0}})
        h->AddBoundaryPoint(p);
    h->EndBoundaryLoop();
    h->EndBoundary();
    VzHatchPatternLine a;
    a.angle = 0.25;
    a.dy = 0.125;
    VzHatchPatternLine b;
    b.angle = 1.75;
    b.x0 = 1.0 / 3.0;
    b.y0 = -0.5;
    b.dx = 0.0625;
    b.dy = 0.25;
    b.patternLength = 0.5;
    b.dashCount = 3;
    b.dashes[0] = 0.375;
    b.dashes[1] = -0.125;
    b.dashes[2] = 0.0;
    h->SetPatternLines({a, b});
    h->SetPatternName(u"Sample grid");
    h->SetScale(1.5);
    h->SetAngle(0.5);
    SetSampleCommonValues(*h);
    h->SetColor(0x00123456);  // a hatch's colour and fill colour are one value: the common colour wins
    h->Update();
    return h;
}

VzDbEntity* MakeBlockRef(VzDbBlock& block) {
    // A block of its own with a line and an attribute definition, placed mirrored, turned and as an array,
    // with an attribute value of its own: every field of the record away from its default.
    VzDrawing* d = block.GetDrawing();
    if (!d)
        return nullptr;
    VzDbBlock* placed = d->Blocks().FindOrAdd(u"Sample placed", nullptr);
    if (!placed || placed == &block)
        return nullptr;
    if (!placed->FirstEntity()) {
        placed->SetBasePoint(CGePoint{0.5, -0.25});
        placed->AddLine(CGePoint{0.0, 0.0}, CGePoint{3.0, 1.0 / 3.0});
        placed->AddAttdef(0, u"Mark", u"Mark?", u"M-1", CGePoint{1.0, 1.0}, 0, 0.5, 1.0, 0.0, 0.0);
        placed->Update();
    }
    VzDbBlockRef* r = VzDbBlockRef::Create(&block);
    if (!block.AddEntity(r))
        return nullptr;
    r->SetBlock(placed);
    r->SetPos(CGePoint{-7.0 / 3.0, 12.5});
    r->SetScale(1.5, -2.0 / 3.0);
    r->SetAngle(0.3);
    r->SetArrayRows(2);
    r->SetArrayColumns(3);
    r->SetArrayRowSpacing(-4.5);
    r->SetArrayColumnSpacing(5.0 / 7.0);
    r->SetArrayAngle(1.25);
    if (VzAttrib* a = r->FindAttrib(u"MARK"))
        a->SetValue(u"M-\u00e9 7");
    SetSampleCommonValues(*r);
    return r;
}

VzDbEntity* MakeArrow(VzDbBlock& block) {
    // A filled sharp arrow with every ratio and the value away from the defaults.
    VzDbArrow* a = block.AddArrow(CGePoint{-1.0 / 3.0, 2.5}, CGePoint{7.25, -2.0 / 7.0});
    if (!a)
        return nullptr;
    a->SetWidth(0.125);
    a->SetSpikeWidth(0.375);
    a->SetSpikeLength(0.25);
    a->SetValue(17);
    a->SetSharp(true);
    SetSampleCommonValues(*a);
    a->SetFilledFlag(true);
    return a;
}

VzDbEntity* MakeDimAng(VzDbBlock& block) {
    // Two lines meeting off the origin, the angle beside the second line, text beyond the arc's end with an
    // override, the first extension line hidden.
    VzDbDimAng* d = block.AddDimAng2(CGePoint{3.5, 1.25}, CGePoint{13.5, 1.25}, CGePoint{3.5, 11.0 / 3.0},
                                     CGePoint{-2.0 / 7.0, 20.0}, CGePoint{-6.0, 9.0});
    if (!d)
        return nullptr;
    d->SetTextPos(1.375);
    d->SetExtLine1(false);
    d->SetTextOverride(u"\u2220 <>");
    SetSampleCommonValues(*d);
    d->Update();
    return d;
}

VzDbEntity* MakeDimOrd(VzDbBlock& block) {
    // An x-datum whose leader end is snapped to its point, with an override holding the value and a
    // character beyond the Basic Multilingual Plane.
    VzDbDimOrd* d = block.AddDimOrd(CGePoint{12.5, -1.0 / 3.0}, CGePoint{12.75, 40.0 / 7.0}, true);
    if (!d)
        return nullptr;
    d->SetTextOverride(u"%%c<> \U0001F600");
    SetSampleCommonValues(*d);
    d->Update();
    return d;
}

VzDbEntity* MakeLeader(VzDbBlock& block) {
    // Right-justified two-line text with a code and a character beyond the Basic Multilingual Plane, a vertical
    // landing at the corner, in the drawing's current dimension style.
    VzDbLeader* l = block.AddLeader(u"Beam {\\H0.5x;B2} \\P%%c 300 \U0001F600", CGePoint{12.5, -1.0 / 3.0}, 2.0 / 7.0,
                                    CGePoint{-4.25, 6.0});
    if (!l)
        return nullptr;
    l->SetAlign(2);
    l->SetLandingDir(true);
    l->SetLandingAttach(true);
    l->Update();
    SetSampleCommonValues(*l);
    return l;
}

VzDbEntity* MakeDimDia(VzDbBlock& block) {
    // Text outside the circle, off the axes, with an override that holds the value and a diameter sign.
    VzDbDimDia* d = block.AddDimDia(CGePoint{1.25, -2.0 / 3.0}, CGePoint{4.5, 3.0 / 7.0}, CGePoint{9.75, 2.5},
                                    u"%%c<> \u00b1 0.1");
    if (!d)
        return nullptr;
    SetSampleCommonValues(*d);
    return d;
}

VzDbEntity* MakeDimRad(VzDbBlock& block) {
    // Text inside the circle (dimension flag 0x4), no override.
    VzDbDimRad* d = block.AddDimRad(CGePoint{-3.5, 1.0 / 3.0}, CGePoint{-3.5, 6.125}, CGePoint{-3.0, 2.0}, u"");
    if (!d)
        return nullptr;
    SetSampleCommonValues(*d);
    return d;
}

VzDbEntity* MakeDimLin(VzDbBlock& block) {
    // A rotated dimension with its text off the middle, beyond the second point, and an override.
    VzDbDimLin* d = block.AddDimLin(CGePoint{1.5, -2.0 / 3.0}, CGePoint{9.25, 4.0}, CGePoint{14.0, 7.0 / 3.0},
                                    0.4, u"Span \U0001F600");
    if (!d)
        return nullptr;
    SetSampleCommonValues(*d);
    return d;
}

VzDbEntity* MakeDimAli(VzDbBlock& block) {
    // An aligned dimension with its text centred on the line.
    VzDbDimAli* d = block.AddDimAli2(CGePoint{-3.0, 1.0 / 3.0}, CGePoint{5.5, 6.25}, 2.5, u"");
    if (!d)
        return nullptr;
    SetSampleCommonValues(*d);
    return d;
}

VzDbEntity* MakeBarcode(VzDbBlock& block) {
    VzDbBarcode* b = block.AddBarcode(CGePoint{-4.25, 2.0 / 3.0}, 9.5, 3.125, 0.3, 6, u"Fa\u00e7ade 12");
    if (!b)
        return nullptr;
    b->SetCode(u"Mesure 2026-A");
    b->SetQuietZone(0.4);
    b->SetOffset(0.01);
    b->SetTextHeight(0.25);
    b->SetTextWidthFactor(1.5);
    b->SetTextCharSpacing(0.125);
    b->SetTextAlign(2);
    b->SetEcLevel(2);
    SetSampleCommonValues(*b);
    return b;
}

VzDbEntity* MakeRect(VzDbBlock& block) {
    VzDbRect* r = block.AddRect(CGePoint{3.5, -1.0 / 3.0}, 7.25, 2.0 / 3.0, 0.75, 0.125, 1);
    if (!r)
        return nullptr;
    r->SetGridOn(true);
    r->SetGridColumns(5);
    r->SetGridRows(4);
    r->SetClockwise(false);
    r->SetStartCorner(2);
    SetSampleCommonValues(*r);
    r->SetFilledFlag(true);
    return r;
}

VzDbEntity* MakeXref(VzDbBlock& block) {
    VzDbXref* x = VzDbXref::Create(&block);
    if (!x)
        return nullptr;
    if (!block.AddEntity(x)) {
        delete x;
        return nullptr;
    }
    x->SetFileName(u"C:\\Plans\\Site plan.vzd");
    x->SetPos(CGePoint{12.5, -3.0});
    x->SetScale(2.0, 0.5);
    x->SetAngle(0.75);
    SetSampleCommonValues(*x);
    return x;
}

// A shape of a line and a polyline (the members keep their own common values).
VzDbEntity* MakeShape(VzDbBlock& block) {
    VzDbShape* shape = block.NewShape();
    if (!shape)
        return nullptr;
    // Members are copies: the sources are made in the block (stamped with its current values), copied
    // and deleted again.
    VzDbLine* line = block.AddLine(CGePoint{-3.0, 1.5}, CGePoint{2.0 / 3.0, 4.0});
    VzDbPolyline* pl = AddPolylineToBlock(&block, 0, false, nullptr);
    if (!line || !pl)
        return shape;
    line->SetColor(0x00ABCDEF);
    pl->AddVertex(CGePoint{2.0 / 3.0, 4.0}, 0.25, 0.5, 0.5);
    pl->AddVertex(CGePoint{9.0, -1.0 / 7.0});
    shape->AddEntity(line);
    shape->AddEntity(pl);
    block.DestroyEntity(line);
    block.DestroyEntity(pl);
    SetSampleCommonValues(*shape);
    shape->Update();
    shape->ResetBasePoint();
    shape->Rotate(shape->BasePoint(), 0.3);
    return shape;
}

// A point of the drawing's current point style with a label, its angles and offset away from the defaults.
VzDbEntity* MakePoint(VzDbBlock& block) {
    VzDbPoint* p = block.AddPoint(CGePoint{-2.0 / 3.0, 1e5 + 0.125});
    if (!p)
        return nullptr;
    p->SetBlockAngle(0.5);
    p->SetTextOffset(-1.5, 2.0 / 7.0);
    p->SetTextAngle(5.5);
    p->SetText(u"P\u00e917 \u2116");
    SetSampleCommonValues(*p);
    return p;
}

// A ray at an angle away from the axes.
VzDbEntity* MakeXline(VzDbBlock& block) {
    VzDbXline* x = block.AddXline(CGePoint{3.0 / 7.0, -12.5}, 2.0 / 3.0, true);
    if (x)
        SetSampleCommonValues(*x);
    return x;
}

// A named, numbered, turned clip rectangle (made by the model space's creator where it can be).
// The drawing's embedded sample picture (a 6 x 4 colour ramp kept inside the file), made on first use.
VzDbImage* SampleEmbeddedImage(VzDrawing& d) {
    if (auto* found = d.Images().FindImage(u"Embedded photo"))
        return found;
    auto picture = std::make_unique<CQyDib>();
    if (!picture->Create(6, 4, 24, nullptr, false))
        return nullptr;
    for (uint32_t i = 0; i < picture->ImageSize(); ++i)
        picture->Bits()[i] = static_cast<uint8_t>(i * 7);
    VzDbImage* image = d.Images().AddOwnedPicture(u"Embedded photo", std::move(picture));
    if (image)
        image->SetEmbed(true);
    return image;
}

VzDbEntity* MakeImageRef(VzDbBlock& block) {
    VzDrawing* d = block.GetDrawing();
    VzDbImage* image = d ? SampleEmbeddedImage(*d) : nullptr;
    VzDbImageRef* e = AddImageRefToBlock(&block, image, CGePoint{-3.5, 12.25}, 30.0, 20.0, false);
    if (!e)
        return nullptr;
    e->SetAngle(0.4);
    e->SetTransparent(2);
    e->SetAlpha(77);
    e->SetTransparentColor(0x00102030);
    e->SetGrey(true);
    e->SetFlipHorizontal(true);
    e->Resize(12, 8, 1, 0.0, 0.0);
    SetSampleCommonValues(*e);
    return e;
}

VzDbEntity* MakeClipRect(VzDbBlock& block) {
    VzDbClipRect* r = block.NewClipRect();
    if (!r) {
        r = VzDbClipRect::Create(&block);
        if (!block.AddEntity(r)) {
            delete r;
            return nullptr;
        }
    }
    r->SetRect(CGePoint{-250.5, 1e4 / 3.0}, 420.0, 2.0 / 7.0 * 1000.0, 0.6);
    r->SetName(u"Sheet \u00e9 12");
    r->SetNumber(-17);
    SetSampleCommonValues(*r);
    return r;
}

// bezier: a closed, filled curve with a cubic, a quadratic and a straight segment.
VzDbEntity* MakeBezier(VzDbBlock& block) {
    VzDbBezier* b = block.NewBezier();
    if (!b)
        return nullptr;
    b->AddVertex(CGePoint{-5.0, 1.0 / 3.0}, 0.0, 0.0, 2.5, 0.4);
    b->AddVertex(CGePoint{4.0, 2.0 / 7.0}, 1.75, 2.9, 0.0, 0.0);
    b->AddVertex(CGePoint{6.5, -3.25}, 0.0, 0.0, 0.0, 0.0);
    b->AddVertex(CGePoint{-1.0 / 3.0, -4.0}, 0.0, 0.0, 1.25, 3.5);
    b->SetClosed(true);
    SetSampleCommonValues(*b);
    b->SetFilledFlag(true);
    return b;
}

// road: an alignment of four vertices, two curves with clothoid transitions, markers off.
VzDbEntity* MakeRoadPlan(VzDbBlock& block) {
    VzDbRPlan* r = block.NewRPlan();
    if (!r)
        return nullptr;
    r->AddVertex(CGePoint{0.0, 1.0 / 3.0});
    VzRPlanRec* bend = r->AddVertex(CGePoint{400.0, 2.0 / 7.0});
    VzRPlanRec* back = r->AddVertex(CGePoint{650.0, 300.0});
    r->AddVertex(CGePoint{1000.0, 1000.0 / 3.0});
    if (!r->SetCurve(bend, 150.0, 40.0, 30.0) || !r->SetCurve(back, 120.0, 25.0, 12.5))
        return nullptr;
    r->SetCurrentVertex(1);
    r->SetMarkArcs(false);
    r->SetMarkSize(7.25);
    r->rplanFlags = 0x5;
    SetSampleCommonValues(*r);
    return r;
}

// A clockwise spiral without outer circle, squeezed, turned and with a fractional number of turns.
VzDbEntity* MakeSpiral(VzDbBlock& block) {
    VzDbSpiral* sp = block.AddSpiral(CGePoint{-1.0 / 3.0, 25.5}, 7.0 / 3.0, 4.25, true, 0.625, 0.4);
    if (!sp)
        return nullptr;
    sp->SetClosed(false);
    SetSampleCommonValues(*sp);
    return sp;
}

// mline: a closed multiline of the sample style with an arc, turned justification, a scale and odd flags.
VzDbEntity* MakeMline(VzDbBlock& block) {
    VzDbMline* m = block.AddMline(0, false);
    if (!m)
        return nullptr;
    m->AddVertex(CGePoint{-3.0, 1.0 / 3.0}, 0.0);
    m->AddVertex(CGePoint{8.5, 2.0 / 7.0}, 0.375);
    m->AddVertex(CGePoint{6.0, -4.25}, 0.0)->z = 1.5;
    m->AddVertex(CGePoint{-1.0 / 3.0, -5.0}, -0.25);
    m->SetClosed(true);
    m->mlineFlags |= 0x100;  // a bit the multiline keeps without using it
    m->SetScale(0.75);
    m->SetJustification(0);
    m->reserved = 2.5;
    SetSampleCommonValues(*m);
    return m;
}

// Gives an entity the record a drawing would give it: the sample common values, then its own part as
// `writeOwn` writes it, read back through the entity's Load. The entity on success, else null.
VzDbEntity* ReadSampleRecord(VzDbEntity* e, const std::function<void(VzStream&)>& writeOwn) {
    if (!e)
        return nullptr;
    SetSampleCommonValues(*e);
    std::vector<uint8_t> bytes(4096);
    VzStream out;
    if (!StreamOpenMemory(out, bytes.data(), bytes.size()) || !e->SaveBase(out))
        return nullptr;
    writeOwn(out);
    VzStream in;
    if (out.error || !StreamOpenMemory(in, bytes.data(), out.count) || !e->Load(in))
        return nullptr;
    return e;
}

// Gives an entity placed by a file that is not there (an ECW or a big raster image, which have no setters
// of their place) the record a drawing would give it: its common part, the file name, four doubles of its
// place and the border byte.
VzDbEntity* ReadPlacedFileRecord(VzDbEntity* e, std::u16string_view name, const double (&place)[4],
                                 uint8_t border) {
    return ReadSampleRecord(e, [&](VzStream& out) {
        StreamWriteString(out, name);
        StreamWrite(out, place, sizeof place);
        StreamWrite(out, &border, 1);
    });
}

// An ECW image whose file is not there (no reader library in the tests).
VzDbEntity* MakeEcw(VzDbBlock& block) {
    return ReadPlacedFileRecord(NewEntityOfType(&block, kEntTypeEcw), u"/maps/\u00e9t\u00e9 1/site.ecw",
                                {-1.0 / 3.0, 6000.25, 512.5, 1e-3}, 0);
}

// A big raster image whose file is not there, with its frame (xmin, ymin, xmax, ymax) and border.
VzDbEntity* MakeBri(VzDbBlock& block) {
    return ReadPlacedFileRecord(block.NewBri(), u"/rasters/\u00e9t\u00e9/site.bri", {-100.5, 2.0 / 3.0, 4000.25, 9e3},
                                1);
}

// A points array whose points file is not there: its path, display settings and last extents as a drawing
// gives them (mode 35, size -6 pixels, the three view limits).
VzDbEntity* MakePtArray(VzDbBlock& block) {
    return ReadSampleRecord(NewEntityOfType(&block, kEntTypePtArray), [](VzStream& out) {
        StreamWriteString(out, u"/relev\u00e9s/chantier 3/points.txt");
        const double size = -6.0;
        const int16_t mode = 35;
        const double rest[7] = {0.25, 1.5, 12.0 / 7.0, -250.125, 1.0 / 3.0, 4096.5, 8000.0};
        StreamWrite(out, &size, sizeof size);
        StreamWrite(out, &mode, sizeof mode);
        StreamWrite(out, rest, sizeof rest);
    });
}

// A small triangulated surface: named, commented, with a second point type, a named point, its
// triangles, a boundary, one isoline and display settings off their defaults.
VzDbEntity* MakeTin(VzDbBlock& block) {
    auto* t = static_cast<VzDbTIN*>(NewEntityOfType(&block, kEntTypeTin));
    if (!t)
        return nullptr;
    SetSampleCommonValues(*t);
    t->SetPropText(kPropTinName, u"Terrain \u00e9t\u00e9");
    t->SetPropText(kPropTinDescr, u"Relev\u00e9 du 3 mai\nparcelle B");
    t->GetDefaultPtype();
    const double pts[][3] = {{0, 0, 10.25}, {40, 0, 12.5}, {40, 30, 17.0}, {0, 30, 11.0}, {18.5, 14.0, 20.0 / 3.0},
                             {28, 9, 13.75}};
    for (const auto& p : pts)
        t->AddPoint(p[0], p[1], p[2]);
    if (CTinPtype* kerb = t->AddPtype(u"Bordure")) {
        kerb->colour = 0x00C08040;
        kerb->MakeCurrent();
        if (CTinPoint* p = t->AddPoint(9.5, 24.0, 11.5))
            p->SetName(u"B\u00e9ton 7");
    }
    t->Triangulate(nullptr, nullptr, nullptr, nullptr);
    std::vector<CTinPoint*> corners;
    for (auto* o = t->points.GetFirst(); o && corners.size() < 4; o = o->GetNextItem())
        corners.push_back(static_cast<CTinPoint*>(o));
    t->SetBoundary(corners);
    auto* iso = new CItemPline(0.0, 5.0, 40.0, 12.0);
    iso->carriedValue = 12.0;
    iso->carriedFlag = 1;
    t->isolines.Append(iso);
    t->show[kTinShowFlow] = true;
    t->colours[kTinColIsoline] = 0x00112233;
    t->isoStep = 0.5;
    t->SetHeaderText(kTinPrjName, u"Chantier \u00e9cole");
    t->Update();
    return t;
}

// A camera view of odd size.
VzDbEntity* MakeCamera(VzDbBlock& block) {
    VzDbCamera* c = AddCameraView(&block, -2.5, 1.0 / 3.0, 640.125, 0.2);
    if (c)
        SetSampleCommonValues(*c);
    return c;
}

// A record of a kind no class builds, as a newer program may write it, kept by a custom entity: its data
// block holds a zero, a 0xFF and what looks like a count beyond the record.
VzDbEntity* MakeCustom(VzDbBlock& block) {
    VzDbEntity* e = VzDbCustom::Create(&block, 999);
    if (!block.AddEntity(e)) {
        delete e;
        return nullptr;
    }
    return ReadSampleRecord(e, [](VzStream& out) {
        const uint8_t data[] = {0x00, 0xFF, 0x10, 0xFF, 0xFF, 0xFF, 0x7F, 0x41};
        const uint32_t length = sizeof data;
        StreamWrite(out, &length, sizeof length);
        StreamWrite(out, data, sizeof data);
    });
}

}  // namespace

const std::map<int16_t, EntitySampleMaker>& EntitySampleMakers() {
    static const std::map<int16_t, EntitySampleMaker> makers = {
        {kEntTypeLine, MakeLine},
        {kEntTypeMline, MakeMline},
        {kEntTypeRPlan, MakeRoadPlan},
        {kEntTypePolyline, MakePolyline},
        {kEntTypeRect, MakeRect},
        {kEntTypeBarcode, MakeBarcode},
        {kEntTypeCircle, MakeCircle},
        {kEntTypeEllipse, MakeEllipse},
        {kEntTypeFace, MakeFace},
        {kEntTypeArc, MakeArc},
        {kEntTypeHatch, MakeHatch},
        {kEntTypeBlockRef, MakeBlockRef},
        {kEntTypeXref, MakeXref},
        {kEntTypeShape, MakeShape},
        {kEntTypePoint, MakePoint},
        {kEntTypeXline, MakeXline},
        {kEntTypeClipRect, MakeClipRect},
        {kEntTypeImageRef, MakeImageRef},
        {kEntTypeSpiral, MakeSpiral},
        {kEntTypeBezier, MakeBezier},
        {kEntTypeBri, MakeBri},
        {kEntTypeEcw, MakeEcw},
        {kEntTypeCamera, MakeCamera},
        {kEntTypePtArray, MakePtArray},
        {kEntTypeTin, MakeTin},
        {kEntTypeText, MakeText},
        {kEntTypeCustom, MakeCustom},
        {kEntTypeAttdef, MakeAttdef},
        {kEntTypeArcText, MakeArcText},
        {kEntTypeTextWin, MakeTextWin},
        {kEntTypeArrow, MakeArrow},
        {kEntTypeLeader, MakeLeader},
        {kEntTypeDimAng, MakeDimAng},
        {kEntTypeDimLin, MakeDimLin},
        {kEntTypeDimAli, MakeDimAli},
        {kEntTypeDimOrd, MakeDimOrd},
        {kEntTypeDimDia, MakeDimDia},
        {kEntTypeDimRad, MakeDimRad},
        {kEntTypeMText, MakeMText},
        {kEntTypeViewport, MakeViewport},
    };
    return makers;
}

std::vector<int16_t> ConstructibleEntityTypes() {
    // A scratch drawing: construction alone adds nothing to its block.
    VzDrawing scratch;
    scratch.ResetToDefaults();
    std::vector<int16_t> types;
    for (int32_t t = 1; t <= INT16_MAX; ++t) {
        std::unique_ptr<VzDbEntity> e(ConstructEntity(scratch.ModelSpace(), static_cast<int16_t>(t)));
        if (e)
            types.push_back(static_cast<int16_t>(t));
    }
    return types;
}

void SetSampleCommonValues(VzDbEntity& e) {
    if (VzDrawing* d = e.GetDrawing()) {
        if (auto* layer = d->Layers().FindLayer(kSampleLayer))
            e.SetLayer(layer);
        if (auto* lt = static_cast<VzDbLinetype*>(d->Linetypes().FindByName(kSampleLinetype)))
            e.SetLinetype(lt);
        if (auto* f = static_cast<VzDbFilling*>(d->Fillings().FindByName(kSampleFilling)))
            e.SetFilling(f);
    }
    e.SetColor(0x00123456);
    e.SetFillColor(0x80000005);
    e.SetFillAlpha(128);
    e.SetLtScale(2.5);
    e.lineWeight = 35;
    e.SetZ(-1.5);
    e.SetKey(4242);
    e.SetXDataText(u"sample extended data");
}

void AddSampleRecords(VzDrawing& d) {
    VzDbLinetype* lt = d.Linetypes().Add(kSampleLinetype, u"A,0.5,-0.25,0,-0.25", u"Dashes and dots");
    if (lt) {
        lt->SetXDataText(u"linetype data");
        d.Linetypes().SetCurrent(lt);
    }

    if (VzDbLayer* layer = d.Layers().Add(kSampleLayer, 0x80000003, lt, 50)) {
        layer->SetDescription(u"Outer walls");
        layer->fillColor = 0x0000FF00;
        layer->real1 = 0.125;
        layer->real2 = -7.5;
        layer->extraInts = {1, 2, 3, 4, 5};
        layer->extraDoubles = {0.5, 1.5, 2.5, 3.5, 4.5};
        d.Layers().SetCurrent(layer);
        if (VzLayStates* state = d.Layers().AddState()) {
            state->SetName(u"Plan view");
            state->SetCount(1, &d);
            state->SetLayer(0, layer);
        }
    }

    if (VzDbTextStyle* ts = d.TextStyles().Add(u"Titles", u"complex", false)) {
        ts->SetDescription(u"Title blocks");
        ts->LoadFont();  // as every style of a drawing in use has its font open
        d.TextStyles().SetCurrent(ts);
    }
    if (VzDbPntStyle* ps = static_cast<VzDbPntStyle*>(d.PointStyles().AppendNew(new VzDbPntStyle(&d)))) {
        ps->SetName(u"Survey");
        ps->SetMode(34);
        ps->SetSize(0.75);
        ps->SetBlockScale(2.0);
        d.PointStyles().SetCurrent(ps);
    }
    if (VzDbDimStyle* ds = d.DimStyles().Add(u"Architectural")) {
        ds->SetDescription(u"Dimensions of the plans");
        d.DimStyles().SetCurrent(ds);
    }
    if (VzDbMlineStyle* ms = d.MlineStyles().Add(u"Double wall")) {
        ms->AddLine(0.5, 0x80000001, lt);
        ms->AddLine(-0.5, 0x00FF0000, nullptr);
        ms->SortLines();
        d.MlineStyles().SetCurrent(ms);
    }
    if (auto* image = static_cast<VzDbImage*>(d.Images().AppendNew(new VzDbImage(&d)))) {
        image->SetName(u"Photo 1");
        image->SetDescription(u"Facade");
        image->extraInts[0] = 77;
    }
    if (VzDbFilling* f = d.Fillings().Add(kSampleFilling, 0)) {
        f->SetDescription(u"Crossed lines");
        d.Fillings().SetCurrent(f);
    }
    if (VzDbBlock* b = d.Blocks().FindOrAdd(u"Door", nullptr)) {
        b->SetBasePoint(CGePoint{1.0, 2.0});
        b->SetUnits(4);
        b->SetDescription(u"A door");
        if (VzDbLine* line = b->AddLine(CGePoint{0, 0}, CGePoint{0.9, 0}))
            SetSampleCommonValues(*line);
    }
}

std::pair<VzDbBlock*, VzDbBlock*> AddSampleLayouts(VzDrawing& d) {
    VzDbBlock* sheet = d.Blocks().AddLayout(u"Sheet A3");
    if (sheet && sheet->page) {
        sheet->SetPaperSize(4, 1, 0.0, 0.0);
        VzLayoutPage& page = *sheet->page;
        page.SetUnits(VzLayoutPage::kUnitInches);
        page.originX = -12.5;
        page.originY = 1.0 / 3.0;
        page.tabOrder = 7;
        page.print.window = CGeLine{-1.0, 2.0, 300.0, 1.0e4 / 3.0};
        page.print.offsetX = 2.5;
        page.print.offsetY = -4.0;
        page.print.scale = 0.125;
        page.print.options = {1, 0, 1, 0};
        page.print.option5 = 1;
        page.print.option6 = 1;
        page.print.count = 3;
        if (VzDbLine* line = sheet->AddLine(CGePoint{1.0, 1.0}, CGePoint{10.5, 7.25}))
            SetSampleCommonValues(*line);
        d.activeLayout = sheet;
    }
    VzDbBlock* detail = d.Blocks().AddLayout(u"Detail");
    if (detail && detail->page) {
        detail->SetPaperSize(0, 0, 333.3, 123.4);
        detail->page->originX = 5.0;
        detail->SetViewRect(CGeLine{-20.0, -10.0, 400.0, 150.0});
    }
    return {sheet, detail};
}

void SetSampleHeader(VzDrawing& d) {
    d.SetDescription(u"Sample drawing");
    for (int32_t i = 0; i < VzDrawing::kUserValueCount; ++i) {
        d.userInts[static_cast<size_t>(i)] = -1000 * i - 7;
        d.userDoubles[static_cast<size_t>(i)] = i / 7.0;
        if (i % 3 != 1)
            d.SetUserText(i, std::u16string(u"user text ") + static_cast<char16_t>(u'A' + i));
    }
    if (d.SetXDataSize(37))
        for (int32_t i = 0; i < 37; ++i)
            d.XData()[i] = static_cast<uint8_t>(i * 7 + 1);

    VzUnitsRecord& u = d.units;
    u.modelCursorColor = 0x010203;
    u.modelForeColor = 0x040506;
    u.modelBackColor = 0x070809;
    u.paperCursorColor = 0x0A0B0C;
    u.paperForeColor = 0x0D0E0F;
    u.paperSheetColor = 0x101112;
    u.paperBackColor = 0x131415;
    u.paperShadowColor = 0x161718;
    u.clipRectColor = 0x191A1B;
    u.displayValue = 0.375;
    u.pointDisplayMode = 35;
    u.pointDisplaySize = 2.5;
    u.angularUnits = 3;
    u.angleBase = 1.25;
    u.anglesClockwise = 1;
    u.angularPrecision = 5;
    u.drawingUnits = 6;
    u.linearUnits = 4;
    u.linearPrecision = 7;
    u.layoutWindowForAll = 1;
    u.mlineJustification = 2;
    u.mlineScale = 12.5;
    u.textCurveResolution = 7;
    u.circleResolution = 256;
    u.splineResolution = 33;
    u.explodeArcs = 0;
    u.explodeBulgePlines = 0;
    u.explodeSimplePlines = 1;
    u.explodeTextToSplines = 1;

    d.color = 0x80000004;
    d.fillColor = 0x00ABCDEF;
    d.lineWeight = 70;
    d.defaultLineWeight = 180;
    d.lwScale = 0.55;
    d.lwDisplay = 1;
    d.ltScale = 0.25;
    d.barcodeType = 21;
    d.solidBarcodes = 0;

    d.grid.show = 1;
    d.grid.snap = 1;
    d.grid.originX = -3.5;
    d.grid.originY = 4.25;
    d.grid.stepX = 0.5;
    d.grid.stepY = 2.0;
    d.grid.boldStepX = 6;
    d.grid.boldStepY = 20;
    d.grid.lineColor = 0x112233;
    d.grid.boldColor = 0x445566;
    d.grid.lineDotted = 1;
    d.grid.boldDotted = 1;
    d.osnap.modes = kVzOsnapEnd | kVzOsnapMid | kVzOsnapQuad;
    d.osnap.on = 1;
    d.ptrack.on = 1;
    d.ptrack.SetIncrement(0.5235987755982988);
    d.ptrack.relative = 1;
    d.ptrack.distanceOn = 1;
    d.ptrack.distanceStep = 0.25;
    d.ptrack.extraOn = 1;
    d.ptrack.AddAngle(0.1);
    d.ptrack.AddAngle(2.9);
    d.rectSnap.show = 1;
    d.rectSnap.edgeSnap = 1;
    d.rectSnap.left = -10.0;
    d.rectSnap.bottom = -5.0;
    d.rectSnap.right = 30.0;
    d.rectSnap.top = 15.0;
    d.rectSnap.modelColor = 0x303030;
    d.rectSnap.layoutColor = 0xC0C0C0;

    d.minPixelSize = 0.002;
    d.limits = {-100.0, -50.0, 400.0, 250.0};
    d.limitsOn = 1;
    d.blockRefGrips = 2;
    d.extentsWithOffLayers = 0;
    d.fillStylesShown = 1;
}
