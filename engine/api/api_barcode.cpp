// The host's barcodes: the barcode entity creator, a barcode's dark modules added to a multi-polygon, and the
// human-readable line of the last such barcode drawn during a paint.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/paint_context.h"
#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "entities/barcode/barcode_entity.h"
#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "foundation/barcode/barcode.h"
#include "foundation/barcode/barcode_text_layout.h"
#include "foundation/geometry/polygon_list.h"
#include "service/paint_settings.h"
#include "view/paint_text_layout.h"
#include "view/view_window.h"

namespace {

// What the last barcode added to a multi-polygon leaves for its human-readable line: its type code and five
// points along its base line (all zero until one is added; the points are cleared by every attempt).
struct PaintBarcodeLayout {
    // Replaced only after a successful encode; a failed attempt leaves the earlier code here
    // beside zeroed points.
    int64_t typeCode = 0;
    CGePoint anchors[5];
};

// One layout serves the whole process: vzPaint_MpgonAddBarcode fills it and vzPaint_DrawTextBC
// reads it, so the text follows whichever barcode was added last, on whatever polygon.
PaintBarcodeLayout& LastPaintBarcode() {
    static PaintBarcodeLayout layout;
    return layout;
}

}  // namespace

VZ_API HANDLE vzBlockAddBarcode(HANDLE hBlock, int Type, double X, double Y, double Width, double Height,
                                const char16_t* szText) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block || !CGeBarcode::IsTypeCode(Type) || !std::isfinite(X) || !std::isfinite(Y))
            return nullptr;
        // A size that is tiny, negative, infinite or not a number becomes 1.0 instead of failing
        // the call; a Width of -3 gives 1.0.
        const double w = Width > 1e-5 && std::isfinite(Width) ? Width : 1.0;
        const double h = Height > 1e-5 && std::isfinite(Height) ? Height : 1.0;
        VzDbBarcode* barcode = block->AddBarcode({X, Y}, w, h, 0.0, Type, HostText(szText));
        return FinishCreation(block, barcode, true, false);
    });
}

VZ_API BOOL vzPaint_MpgonAddBarcode(HANDLE hMpgon, int Type, double X, double Y, double Width, double Height,
                                    const char16_t* szText) {
    return ApiGuard<BOOL>(0, [&]() -> BOOL {
        CMpgon* mpgon = MpgonFromHandle(hMpgon);
        if (!mpgon || !std::isfinite(X) || !std::isfinite(Y))
            return 0;
        const VzPaintSettings& s = EnginePaintSettings();
        CGeBarcode code;
        code.SetText(HostText(szText));
        // Sizes at or below 1e-4 leave the barcode's own default in place. The centring and the
        // text band below therefore read code.width and code.height, not the arguments, and must
        // come after these setters.
        if (Width > 1e-4)
            code.SetWidth(Width);
        if (Height > 1e-4)
            code.SetHeight(Height);
        code.SetRotation(s.barcodeAngle);
        CGePoint origin{X, Y};
        // With centring on, X and Y name the middle, and the corner is found by stepping back half
        // the size and turning that point about the middle. Unrotated, a 40 by 20 barcode at (100,
        // 50) starts at (80, 40).
        if (s.barcodeCenter) {
            CGePoint corner{X - code.width / 2.0, Y - code.height / 2.0};
            corner.RotateAbout(origin, code.rotation);
            origin = corner;
        }
        code.SetOrigin(origin);
        // The setting is a share of the height: 0.2 of a height of 30 gives a band of 6.
        code.SetTextBandHeight(s.barcodeTextZone * code.height);
        code.SetQuietZone(s.barcodeQuietZone);
        code.SetCheckChar(s.barcodeOption);
        code.SetEcLevel(s.barcodeEcLevel);
        code.SetInvert(s.barcodeInvert);
        code.SetWideRatio(s.barcodeWideRatio);
        code.SetOffset(s.barcodeOffset);

        PaintBarcodeLayout& layout = LastPaintBarcode();
        for (CGePoint& p : layout.anchors)
            p = CGePoint{};
        const bool encoded = code.Encode(Type, &mpgon->polygons, kBarcodeFullMode);
        // Done before the result is tested, because Encode was handed the polygon list whether or
        // not it succeeded.
        mpgon->InvalidateExtents();
        if (!encoded)
            return 0;
        layout.typeCode = Type;
        const double c = std::cos(code.rotation), sn = std::sin(code.rotation);
        // Turns a distance along the base line into a point: with origin (10, 5) and no rotation,
        // 3 gives (13, 5).
        auto at = [&](double d) { return CGePoint{origin.x + d * c, origin.y + d * sn}; };
        double offsets[5];
        if (code.GetEanTextAnchors(offsets)) {
            for (int i = 0; i < 5; ++i)
                layout.anchors[i] = at(offsets[i]);
        } else {
            // Other types need only the two ends of the bars, inside the quiet zones: a width of
            // 50 with a quiet zone of 4 gives 4 and 46. The remaining three points stay zero.
            layout.anchors[0] = at(code.quietZone);
            layout.anchors[1] = at(code.width - code.quietZone);
        }
        return 1;
    });
}

// Builds each character's outlines unrotated at the origin, lets LayoutBarcodeText choose a place
// and a horizontal scale for each, then stretches, turns and moves the outlines there. It depends
// on an earlier vzPaint_MpgonAddBarcode for the base line; the polygon handle is not looked at.
// Bad numbers return 0, while having no font, no text or no layout returns 1 with nothing drawn.
VZ_API BOOL vzPaint_DrawTextBC(HANDLE hVzWnd, HANDLE /*hMpgon*/, double Offset, double Height, int Align,
                               const char16_t* szText) {
    return OnPaintingView(hVzWnd, [&](VzWindow& view, VzDC& dc) -> BOOL {
        // Written as a negated comparison so that a Height that is not a number is refused as
        // well.
        if (!(Height > 0.0) || !std::isfinite(Height) || !std::isfinite(Offset) || Align < 0 || Align > 2)
            return 0;
        CQyFont* font = view.PaintTextFont();
        const std::u16string_view text = HostText(szText);
        if (!font || text.empty())
            return 1;
        const PaintBarcodeLayout& layout = LastPaintBarcode();
        // A copy, so the changes below stay within this call and leave the engine's settings
        // alone.
        VzPaintSettings s = EnginePaintSettings();
        const int level = view.PaintTextLevel(Height);
        const bool fill = s.textFilled && font->filled && level > 0;
        const bool ean = layout.typeCode == kBarcodeEan13 || layout.typeCode == kBarcodeEan8;
        s.textHeight = Height;
        if (ean)
            s.textWidthScale = 1.0;
        // The right end measured below starts at 0 and only grows, so the outlines have to run the
        // ordinary way, towards positive x.
        s.textUpsideDown = false;
        s.textBackward = false;

        // Every character at the origin: its outlines, advance and right end.
        std::vector<std::unique_ptr<PolygonList>> glyphs;
        std::vector<double> advances, rights;
        // NextTextCode moves pos past one whole character, which may take two units; the slice
        // from the old to the new position is what gets drawn.
        for (size_t pos = 0; pos < text.size();) {
            const size_t from = pos;
            const uint32_t code = NextTextCode(text, pos);
            const CQyGlyph* glyph = font->GetGlyph(code, true);
            // A character without a glyph is left out of all three lists, which keeps them matched
            // index by index.
            if (!glyph)
                continue;
            glyphs.push_back(std::make_unique<PolygonList>());
            double right = 0.0;
            WalkPaintText(*font, s, CGePoint{}, 0.0, text.substr(from, pos - from), level, [&](PolygonList& p) {
                for (const CItemPline* item = FirstPolygonItem(p); item; item = NextPolygonItem(item)) {
                    for (const CGeVertex* v = item->First(); v; v = v->Next())
                        right = std::max(right, v->x);
                    AddItemCopy(*glyphs.back(), *item);
                }
            });
            // For a height of 10, a width scale of 1, a glyph advance of 0.6 and a spacing of 0.1
            // the advance is 7.
            advances.push_back(Height * s.textWidthScale * (glyph->advance + s.textSpacing));
            rights.push_back(right);
        }
        // The base line moved by (offset + 1) text heights to the right of the barcode's direction.
        const double angle = EnginePaintSettings().barcodeAngle;
        // An Offset of 0.5 with a Height of 10 gives 15; at angle 0 the anchors move down by 15.
        const double d = (Offset + 1.0) * Height;
        CGePoint anchors[5];
        for (int i = 0; i < 5; ++i)
            anchors[i] = {layout.anchors[i].x + d * std::sin(angle), layout.anchors[i].y - d * std::cos(angle)};
        std::vector<VzBarcodeGlyphPlace> places;
        if (!LayoutBarcodeText(layout.typeCode, anchors, angle, Align, advances, rights, places))
            return 1;
        const double c = std::cos(angle), sn = std::sin(angle);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            PolygonList placed;
            for (const CItemPline* item = FirstPolygonItem(*glyphs[i]); item; item = NextPolygonItem(item)) {
                std::vector<CGePoint> points;
                // The horizontal scale is applied before the rotation, so it stretches along the
                // text's own direction. At angle 0, vertex (2, 1) with scale 1.5 and place (10,
                // 20) lands on (13, 21).
                for (const CGeVertex* v = item->First(); v; v = v->Next())
                    points.push_back({places[i].origin.x + v->x * places[i].scaleX * c - v->y * sn,
                                      places[i].origin.y + v->x * places[i].scaleX * sn + v->y * c});
                AddPointsPolygon(placed, points.data(), points.size(), item->IsClosed(), 0);
            }
            if (!placed.IsEmpty())
                view.DrawPaintPolygons(dc, placed, fill, false);
        }
        return 1;
    });
}
