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
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polygon_list.h"

namespace {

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
    const double l = geom_.height * textHeight_;
    return l / 2.0 + 0.15 * l;
}

void VzDbBarcode::Update() {
    flags &= ~kEntChanged;
    const double w = geom_.width, h = geom_.height;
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
            const double l = h * textHeight_, m = 0.15 * l;
            const CGePoint p = GetLowerLeft();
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
            geom_.height = height;
        } else if (h > 1e-4) {
            CGeBarcode::SetHeight(h);
        }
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
    SetExtents(box);

    const CGePoint p = GetLowerLeft();
    double offsets[5];
    if (GetEanTextAnchors(offsets)) {
        for (int i = 0; i < 5; ++i)
            anchors_[i] = Along(p, offsets[i]);
    } else {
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
    if (ean && text.size() != (typeCode == kBarcodeEan13 ? 13u : 8u))
        return;  // the digit layouts need the whole completed text
    const double k = ean ? 1.0 : textWidth_;
    const VzDrawing* drawing = GetDrawing();
    const int resolution = drawing ? drawing->units.textCurveResolution : 1;
    const int detail = std::max(1, TextCurveDetail(buffer, u, IsOutlineFont(font), resolution, 0));

    std::vector<BarcodeGlyph> glyphs(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const CQyGlyph* glyph = font->GetGlyph(text[i], true);
        if (!glyph)
            continue;
        BarcodeGlyph& g = glyphs[i];
        g.advance = k * u * (glyph->advance + charSpacing_);
        if (text[i] == u' ')
            continue;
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
    double total = 0.0;
    for (size_t i = 0; i + 1 < glyphs.size(); ++i)
        total += glyphs[i].advance;
    total += glyphs.back().right;
    if (!(total > 0.0))
        return;

    const double c = std::cos(geom_.rotation), s = std::sin(geom_.rotation);
    // Places a glyph: x scaled by sx, turned by the rotation, its origin at `at`.
    auto place = [&](const BarcodeGlyph& g, const CGePoint& at, double sx) {
        for (const std::vector<CGePoint>& contour : g.contours) {
            std::vector<CGePoint> placed;
            placed.reserve(contour.size());
            for (const CGePoint& q : contour)
                placed.push_back({at.x + q.x * sx * c - q.y * s, at.y + q.x * sx * s + q.y * c});
            AddPointsPolygon(out, placed.data(), placed.size(), true, 0);
        }
    };
    if (ean) {
        const int groups = typeCode == kBarcodeEan13 ? 6 : 4;
        const double dx = anchors_[2].x - anchors_[1].x, dy = anchors_[2].y - anchors_[1].y;
        const double cell = std::hypot(dx, dy) / groups;
        const double sx = cell * (typeCode == kBarcodeEan13 ? 13.0 : 8.0) / total;
        size_t next = 0;
        if (typeCode == kBarcodeEan13) {
            place(glyphs[0], Along(anchors_[0], -glyphs[0].right * sx), sx);
            next = 1;
        }
        for (int group = 0; group < 2; ++group) {
            const CGePoint& from = anchors_[group == 0 ? 1 : 3];
            for (int i = 0; i < groups; ++i, ++next) {
                const double middle = (i + 0.5) * cell;
                place(glyphs[next], Along(from, middle - glyphs[next].right * sx / 2.0), sx);
            }
        }
        return;
    }
    CGePoint pen = anchors_[0];
    if (textAlign_ == 1)
        pen = Along({(anchors_[0].x + anchors_[1].x) / 2.0, (anchors_[0].y + anchors_[1].y) / 2.0}, -total / 2.0);
    else if (textAlign_ == 2)
        pen = Along(anchors_[1], -total);
    for (const BarcodeGlyph& g : glyphs) {
        place(g, pen, 1.0);
        pen = Along(pen, g.advance);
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
        bool inside = false;
        for (CQyObject* item = polygons.GetFirst(); item; item = polygons.GetNext(item)) {
            if (item->tag == kPolygonItemTag && PolylineContainsPoint(*static_cast<const CItemPline*>(item), centre) == 1)
                inside = !inside;
        }
        if (inside)
            return true;
    }
    if (typeCode < 21 && !textHidden_) {
        PolygonList textPolygons;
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
    std::vector<VzDbPolyline*> made;
    {
        // Building each polyline is part of its creation: no events, no undo records of its own.
        VzQuietSetterScope quiet(owner);
        for (CQyObject* item = polygons.GetFirst(); item; item = polygons.GetNext(item)) {
            if (item->tag != kPolygonItemTag)
                continue;
            const auto* p = static_cast<const CItemPline*>(item);
            auto* pline = new VzDbPolyline(owner);
            if (!owner->AddEntity(pline)) {
                delete pline;
                break;
            }
            pline->SetClosed(true);
            PassCommonTo(*pline);
            pline->flags &= ~(kEntSelected | kEntPickMark | kEntDimOwn);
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
