// The barcode's recompute (sizing and encoding the symbol), drawing with its human-readable text, picking
// and exploding.
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "entities/barcode/barcode_entity.h"
#include "entities/linear/polyline.h"
#include "entities/text/glyph_draw.h"
#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "foundation/barcode/barcode_text_layout.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"

namespace {

// Turns the placement into a drawable symbol and serves it to drawing, picking and exploding.
// Update gives the encoder its size, rotation and origin, encodes the polygons, then sets the
// extents and the text anchors. Draw and HitTest read those polygons and build the human-readable
// text afresh from the anchors, while Explode copies only the polygons into polylines. After a
// change Update has to run first: HitTest sees to that itself, Draw and Explode use what the last
// encoding left.
constexpr double kHalfPi = 1.5707963267948966;

bool IsEan(int64_t code) { return code == kBarcodeEan13 || code == kBarcodeEan8; }

// One character of the human-readable text: its outlines at the origin, its advance and the right end of
// its outlines.
struct BarcodeGlyph {
    std::vector<std::vector<CGePoint>> contours;
    double advance = 0.0;
    double right = 0.0;
};

}  // namespace

// ---- Update ----

double VzDbBarcode::TextBandDepth() const {
    if (typeCode >= 21 || textHidden_)
        return 0.0;
    // With height 10 and ratio 0.2 the text is 2 high, giving 1 + 0.3 = 1.3.
    const double l = geom_.height * textHeight_;
    return l / 2.0 + 0.15 * l;
}

void VzDbBarcode::Update() {
    flags &= ~kEntChanged;
    const double w = geom_.width, h = geom_.height;
    // The qualified calls reach the encoder's setters. The entity's own SetWidth and SetHeight
    // hide them and would mark the entity changed and report an edit in the middle of a recompute.
    if (w > 1e-4)
        CGeBarcode::SetWidth(w);
    CGeBarcode::SetRotation(geom_.rotation);
    if (typeCode < 21) {
        if (textHidden_) {
            SetOrigin(GetLowerLeft());
            if (h > 1e-4)
                CGeBarcode::SetHeight(h);
            textBandHeight = 0.0;
        } else {
            // The bars stand above the text and a gap of 15% of its height. With height 10 and
            // ratio 0.2, l is 2 and m is 0.3, so the origin rises 2.3 and the bars get 7.7.
            const double l = h * textHeight_, m = 0.15 * l;
            const CGePoint p = GetLowerLeft();
            // Up means at right angles to the baseline, so the bars clear the text at any
            // rotation.
            const double up = geom_.rotation + kHalfPi;
            SetOrigin({p.x + (l + m) * std::cos(up), p.y + (l + m) * std::sin(up)});
            if (h - l - m > 1e-4)
                CGeBarcode::SetHeight(h - l - m);
            textBandHeight = TextBandDepth();
        }
    } else {
        if (typeCode != kBarcodeDataMatrixRect) {
            geom_.height = geom_.width;
            if (w > 1e-4)
                CGeBarcode::SetHeight(w);
        } else if (CGeBarcode::Encode(kBarcodeDataMatrixRect, nullptr, kBarcodeSizeMode) && height > kMinSize) {
            // The encoder's height is valid only after the size-mode pass in the condition; if
            // that pass fails, the stored height is used instead.
            geom_.height = height;
        } else if (h > 1e-4) {
            CGeBarcode::SetHeight(h);
        }
        // Has to follow the height change above, because the corner is measured from the centre. A
        // square symbol 30 wide, stored with height 10, has its unrotated corner 15 below the
        // centre, not 5.
        SetOrigin(GetLowerLeft());
        textBandHeight = 0.0;
    }
    CGeBarcode::Encode(typeCode, nullptr, kBarcodeFullMode);

    CGePoint corners[8];
    GetOutlinePoints(corners);
    CGeLine box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const CGePoint& c : corners) {
        box.x1 = std::min(box.x1, c.x);
        box.y1 = std::min(box.y1, c.y);
        box.x2 = std::max(box.x2, c.x);
        box.y2 = std::max(box.y2, c.y);
    }
    // The extents are axis-parallel around the rotated rectangle: a 4 by 2 barcode at a quarter
    // turn gets a box 2 wide and 4 high.
    SetExtents(box);

    const CGePoint p = GetLowerLeft();
    double offsets[5];
    if (GetEanTextAnchors(offsets)) {
        for (int i = 0; i < 5; ++i)
            anchors_[i] = Along(p, offsets[i]);
    } else {
        // Other symbols use only two anchors, the ends of the bottom edge inside the quiet zones:
        // for width 50 and zone 5 they lie 5 and 45 from the corner. The remaining three keep
        // their old values.
        anchors_[0] = Along(p, quietZone);
        anchors_[1] = Along(p, geom_.width - quietZone);
    }
}

// ---- the human-readable text ----

void VzDbBarcode::BuildTextPolygons(PolygonList& out, const VzDrawBuffer& buffer) const {
    CQyFont* font = Font();
    if (!font || text.empty())
        return;
    const double u = textHeight_ * geom_.height;
    if (!(u > 0.0))
        return;
    const bool ean = IsEan(typeCode);
    // EAN text ignores the width factor, though the character spacing still applies.
    const double k = ean ? 1.0 : textWidth_;
    const VzDrawing* drawing = GetDrawing();
    const int resolution = drawing ? drawing->units.textCurveResolution : 1;
    const int detail = std::max(1, TextCurveDetail(buffer, u, IsOutlineFont(font), resolution, 0));

    // One entry per character, even for a missing glyph, which keeps zero advance and no outlines.
    // The indices of text, glyphs and places therefore stay in step.
    std::vector<BarcodeGlyph> glyphs(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const CQyGlyph* glyph = font->GetGlyph(text[i], true);
        if (!glyph)
            continue;
        BarcodeGlyph& g = glyphs[i];
        g.advance = k * u * (glyph->advance + charSpacing_);
        if (text[i] == u' ')
            continue;
        // Outlines are laid out upright at the origin, since the layout needs their advances and
        // right ends before it can place them.
        VzTextPlace place;
        place.Set(CGePoint{0.0, 0.0}, u, k, 0.0, 0.0, false, false, 0.0);
        std::vector<CGePoint> points;
        for (uint32_t contour = 0; TextLayoutGlyphs(*glyph, place, contour, points, detail); ++contour) {
            if (points.size() < 2)
                continue;
            for (const CGePoint& q : points)
                g.right = std::max(g.right, q.x);
            g.contours.push_back(points);
        }
    }
    std::vector<double> advances, rights;
    for (const BarcodeGlyph& g : glyphs) {
        advances.push_back(g.advance);
        rights.push_back(g.right);
    }
    std::vector<VzBarcodeGlyphPlace> places;
    if (!LayoutBarcodeText(typeCode, anchors_, geom_.rotation, textAlign_, advances, rights, places))
        return;
    const double c = std::cos(geom_.rotation), s = std::sin(geom_.rotation);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const VzBarcodeGlyphPlace& at = places[i];
        for (const std::vector<CGePoint>& contour : glyphs[i].contours) {
            std::vector<CGePoint> placed;
            placed.reserve(contour.size());
            // The horizontal scale comes before the rotation, so glyphs stretch along the
            // baseline. At a quarter turn with scaleX 0.5, the point (1, 0) lands 0.5 above the
            // glyph's origin.
            for (const CGePoint& q : contour)
                placed.push_back({at.origin.x + q.x * at.scaleX * c - q.y * s,
                                  at.origin.y + q.x * at.scaleX * s + q.y * c});
            AddPointsPolygon(out, placed.data(), placed.size(), true, 0);
        }
    }
}

// ---- Draw ----

void VzDbBarcode::Draw(VzDrawBuffer& buffer) {
    const VzDrawing* drawing = GetDrawing();
    uint32_t runFlags = kRunClosed;
    if (drawing && drawing->solidBarcodes)
        runFlags = 17;
    else if (flags & kEntFilled)
        runFlags = lineWeight != 0 ? 15 : 7;
    if (polygons.IsEmpty())
        return;
    // Marks where this barcode's points begin, so the chain below does not transform points
    // already in the buffer again.
    const uint64_t firstPoint = buffer.pointCount;
    AddToDrawBuffer(buffer, runFlags);
    if (typeCode < 21 && !textHidden_) {
        PolygonList textPolygons;
        BuildTextPolygons(textPolygons, buffer);
        buffer.AddPolygons(textPolygons, IsOutlineFont(Font()) ? runFlags : 0u);
    }
    if (buffer.chain) {
        for (uint64_t i = firstPoint; i < buffer.pointCount && i < buffer.points.size(); ++i)
            buffer.points[i].TransformByChain(buffer.chain);
    }
}

// ---- HitTest ----

bool VzDbBarcode::HitTest(const CGeLine& pick, int crossing, int pickMode) {
    UpdateIfChanged();
    const CGeLine& box = extents;
    if (pick.x1 <= box.x1 && box.x2 <= pick.x2 && pick.y1 <= box.y1 && box.y2 <= pick.y2)
        return true;
    // A pick that is not crossing ends here, as only full containment counts for it. The box test
    // spares the walk over the polygons.
    if (!crossing || !box.BoxOverlaps(pick) || polygons.IsEmpty())
        return false;
    std::vector<CGePoint> points;
    auto crosses = [&](const CQyList& list) {
        for (CQyObject* item = list.GetFirst(); item; item = list.GetNext(item)) {
            if (item->tag != kPolygonItemTag)
                continue;
            const auto* p = static_cast<const CItemPline*>(item);
            points.clear();
            for (const CGeVertex* v = p->First(); v; v = v->Next())
                points.push_back({v->x, v->y});
            if (BoxCrossesPointChain(pick, points.data(), points.size(), true))
                return true;
        }
        return false;
    };
    if (crosses(polygons))
        return true;
    // A click inside a dark part of the symbol picks it too (the bars are wide on the screen).
    if (pickMode) {
        const CGePoint centre{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
        // Each polygon containing the point flips the result, so a point in a hole, inside both
        // the outer and the inner contour, counts as outside.
        bool inside = false;
        for (CQyObject* item = polygons.GetFirst(); item; item = polygons.GetNext(item)) {
            const auto* p = static_cast<const CItemPline*>(item);
            if (item->tag == kPolygonItemTag && PolylineContainsPoint(*p, centre) == 1)
                inside = !inside;
        }
        if (inside)
            return true;
    }
    if (typeCode < 21 && !textHidden_) {
        PolygonList textPolygons;
        // Picking has no drawing buffer at hand, so a default one supplies the curve detail.
        static const VzDrawBuffer kNoDevice;
        BuildTextPolygons(textPolygons, kNoDevice);
        return crosses(textPolygons);
    }
    return false;
}

// ---- Explode ----

bool VzDbBarcode::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (!owner || polygons.IsEmpty())
        return false;
    // Collected so that the polylines are announced only after the quiet scope has closed.
    std::vector<VzDbPolyline*> made;
    {
        // Building each polyline is part of its creation: no events, no undo records of its own.
        VzQuietSetterScope quiet(owner);
        for (CQyObject* item = polygons.GetFirst(); item; item = polygons.GetNext(item)) {
            if (item->tag != kPolygonItemTag)
                continue;
            const auto* p = static_cast<const CItemPline*>(item);
            auto* pline = new VzDbPolyline(owner);
            // A polyline the block refuses is still owned here and is deleted. Those added before
            // it stay and are returned.
            if (!owner->AddEntity(pline)) {
                delete pline;
                break;
            }
            // The common values first: the barcode's flags say "not a closed shape", the polyline's own
            // closing below says otherwise.
            PassCommonTo(*pline);
            // The common values bring the barcode's selection marks and its thinnest-pen flag
            // along, which the new polylines must not inherit.
            pline->flags &= ~(kEntSelected | kEntPickMark | kEntDimOwn);
            pline->SetClosed(true);
            for (const CGeVertex* v = p->First(); v; v = v->Next())
                pline->AddVertex(CGePoint{v->x, v->y}, 0.0);
            pline->Update();
            made.push_back(pline);
        }
    }
    VzDrawing* drawing = GetDrawing();
    for (VzDbPolyline* pline : made)
        NotifyEntityAdded(drawing, pline, false);
    count = static_cast<int>(made.size());
    first = made.empty() ? nullptr : made.front();
    return !made.empty();
}
