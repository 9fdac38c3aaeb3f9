// Rendering the texts and shapes of complex linetype elements into outline points, once, so that the
// views can stamp them along lines.

#include <algorithm>
#include <vector>

#include "database/drawing.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "foundation/path_text.h"

namespace {

// Segments per quadratic span of system-face glyphs: the element holds only 100 points.
constexpr int kRenderSegments = 2;
constexpr char16_t kShapeFontExtension[] = u"vzf";

// Appends the outline of one glyph placed by `place` to the element; false once the element is full.
bool AppendGlyph(VzLtElement& e, int32_t& used, const CQyGlyph& glyph, const VzTextPlace& place) {
    std::vector<CGePoint> points;
    for (uint32_t contour = 0; TextLayoutGlyphs(glyph, place, contour, points, kRenderSegments); ++contour) {
        if (points.empty())
            continue;
        if (e.contourCount >= VzLtElement::kMaxContours || used >= VzLtElement::kMaxPoints)
            return false;
        const int32_t room = VzLtElement::kMaxPoints - used;
        const int32_t take = std::min<int32_t>(room, static_cast<int32_t>(points.size()));
        e.points.insert(e.points.end(), points.begin(), points.begin() + take);
        // Outlines of quadratic glyphs are closed shapes (unless cut short); vector-font strokes stay open.
        const bool closed = glyph.HasFlags() && take > 2 && take == static_cast<int32_t>(points.size());
        e.contourClosed[static_cast<size_t>(e.contourCount)] = closed ? 1 : 0;
        e.contourPoints[static_cast<size_t>(e.contourCount++)] = take;
        used += take;
        if (take < static_cast<int32_t>(points.size()))
            return false;
    }
    return true;
}

// Renders a string of character codes with a font: each glyph scaled by the element scale and turned by its
// rotation at the running advance.
void RenderCodes(VzLtElement& e, CQyFont& font, const std::u16string& codes) {
    VzTextPlace place;
    place.Set(CGePoint{}, e.scale, 1.0, e.rotation, 0.0, false, false, 0.0);
    CGePoint pen{};
    int32_t used = 0;
    e.points.clear();
    e.points.reserve(VzLtElement::kMaxPoints);
    for (char16_t code : codes) {
        const CQyGlyph* glyph = font.GetGlyph(code, true);
        if (!glyph)
            continue;
        place.x = pen.x;
        place.y = pen.y;
        if (!AppendGlyph(e, used, *glyph, place))
            break;
        glyph->AdvancePen(pen, place);
    }
    e.extent = 0.0;
    for (int32_t i = 0; i < used; ++i) {
        CGePoint& p = e.points[static_cast<size_t>(i)];
        p.x += e.dx;
        p.y += e.dy;
        e.extent = std::max(e.extent, p.x);
    }
    e.points.shrink_to_fit();
    if (used == 0)
        e.contourCount = 0;
}

// The text style that serves a text element: by id, or by name when the id is 0.
VzDbTextStyle* StyleOf(const VzDrawing* drawing, const VzLtElement& e) {
    if (!drawing)
        return nullptr;
    VzDbTextStyleTable& styles = drawing->TextStyles();
    if (e.styleId != 0)
        return static_cast<VzDbTextStyle*>(styles.FindRecordById(e.styleId));
    return styles.FindStyle(e.style);
}

// Opens the shape font of a shape element: the font of the text style with the element's style id (the
// first style when none has it), else the element's file name; the file of that title in the fonts folder.
bool OpenShapeFont(const VzDrawing* drawing, const VzLtElement& e, CQyFont& font) {
    std::u16string title;
    if (e.styleId != 0 && drawing) {
        VzDbTextStyleTable& styles = drawing->TextStyles();
        auto* style = static_cast<VzDbTextStyle*>(styles.FindRecordById(e.styleId));
        if (!style)
            style = styles.FirstStyle();
        if (style)
            title = GetFileTitle(style->fontName, false);
    } else {
        title = GetFileTitle(e.style, false);
    }
    if (title.empty())
        return false;
    std::u16string path = EngineFonts().fontFolder;
    if (!path.empty() && path.back() != u'/')
        path += u'/';
    path += title;
    path += u'.';
    path += kShapeFontExtension;
    return font.Open(path, true);
}

// The code of a shape given by name: a name of digits only is the code; otherwise the glyph of that name
// (exact comparison) gives it; 0 when there is none.
uint16_t ShapeCodeOf(CQyFont& font, const std::u16string& name) {
    const bool digits = !name.empty() && std::all_of(name.begin(), name.end(), [](char16_t c) {
        return c >= u'0' && c <= u'9';
    });
    if (digits) {
        uint32_t code = 0;
        for (char16_t c : name)
            code = std::min<uint32_t>(code * 10 + (c - u'0'), 0xFFFF);
        return static_cast<uint16_t>(code);
    }
    for (const CQyFont::IndexEntry& entry : font.index) {
        const CQyGlyph* glyph = font.GetGlyph(entry.code, false);
        if (glyph && glyph->name == name)
            return entry.code;
    }
    return 0;
}

}  // namespace

void VzDbLinetype::RenderElements() {
    VzDrawing* drawing = GetDrawing();
    for (uint32_t i = 0; i < count; ++i) {
        VzLtElement& e = elements[i];
        if (!e.IsComplex())
            continue;
        ClearRender(static_cast<int32_t>(i));
        if (e.isText) {
            VzDbTextStyle* style = StyleOf(drawing, e);
            if (style && style->Font())
                RenderCodes(e, *style->Font(), e.text);
            continue;
        }
        CQyFont font;
        if (!OpenShapeFont(drawing, e, font))
            continue;  // kept without render data: the line is drawn without it
        if (!e.HasShapeCode())
            e.SetShapeCode(ShapeCodeOf(font, e.text));
        if (e.ShapeCode() != 0)
            RenderCodes(e, font, std::u16string(1, static_cast<char16_t>(e.ShapeCode())));
        font.Close();
    }
}
