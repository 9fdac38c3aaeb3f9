// Measuring the system-font text and the box it takes.
//
// The text is measured in the face the style names, as the font configuration resolves it (a face such as
// "Arial" that is not installed under that name opens the metric-compatible face put in its place). The
// width is the sum of the characters' advance widths, scaled so that the style's height is the height of
// the capital I and stretched by the width factor: the box the view paints the text into. The advances are
// the face's own unhinted ones, so the box does not depend on a display's resolution.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "database/text_style.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "entities/text/text_style_ref.h"
#include "entities/text/text_win.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/text_case.h"

struct VzTextWinFaces {
    // The faces opened so far, by lower-case font name and weight; a font that opened no face is kept
    // closed, so that it is not looked for again.
    std::map<std::u16string, std::unique_ptr<CQyFont>> faces;
    // More names than this are not worth keeping: the table starts again.
    static constexpr size_t kMaxFaces = 64;
};

namespace {
// Made on first use and kept to the end of the process (the faces must not outlive the live-object
// registry they are entered in).
VzTextWinFaces* g_textWinFaces = nullptr;
}  // namespace

VzTextWinFaces& EngineTextWinFaces() {
    if (!g_textWinFaces)
        g_textWinFaces = new VzTextWinFaces();
    return *g_textWinFaces;
}

void ResetTextWinFaces() { EngineTextWinFaces().faces.clear(); }

namespace {

// The system face that stands for a font name: the one the font configuration picks for the name, else
// the registry's default face. Null when neither opens.
CQyFont* SubstituteFace(std::u16string_view fontName, bool bold) {
    VzTextWinFaces& table = EngineTextWinFaces();
    std::u16string key = ToLowerText(fontName);
    key.push_back(bold ? u'1' : u'0');
    if (auto found = table.faces.find(key); found != table.faces.end())
        return found->second->IsTrueType() ? found->second.get() : nullptr;
    if (table.faces.size() >= VzTextWinFaces::kMaxFaces)
        table.faces.clear();
    auto font = std::make_unique<CQyFont>();
    font->bold = bold ? 1 : 0;
    if (!font->OpenTT(fontName, {})) {
        const VzAvaFont* fallback = EngineFonts().defaultFace;
        if (!fallback || !font->OpenTT(fallback->name, fallback->path))
            font->Close();
    }
    CQyFont* answer = font->IsTrueType() ? font.get() : nullptr;
    table.faces.emplace(std::move(key), std::move(font));
    return answer;
}

}  // namespace

CQyFont* VzDbTextWin::MeasuringFont() const {
    // A text without a style is measured in the style its record names.
    const VzDbTextStyle* style = StyleForRecord(*this, style_);
    if (!style)
        return SubstituteFace(u"", false);
    if (CQyFont* own = style->Font(); own && own->IsTrueType() && own->IsOpen())
        return own;
    return SubstituteFace(style->fontName, (style->flags & kVzTextStyleBold) != 0);
}

bool VzDbTextWin::MeasureText(double& width) const {
    CQyFont* font = MeasuringFont();
    if (!font)
        return false;
    // Advances in glyph units, where the capital I is 1 high; a pair of surrogates is one character.
    double advance = 0.0;
    const size_t n = text_.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t code = text_[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < n && text_[i + 1] >= 0xDC00 && text_[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text_[i + 1] - 0xDC00);
            ++i;
        }
        advance += font->AdvanceOf(code);
    }
    width = advance * GetEffHeight() * GetEffWidthFactor();
    return std::isfinite(width);
}

void VzDbTextWin::ComputeCorners() {
    const double h = GetEffHeight();
    const double w = textWidth;
    // Left, centre and right columns; baseline, middle and top rows. Other codes count as 0.
    const int code = align <= kMaxAlign ? align : 0;
    const int column = code % 3, row = code / 3;
    const double left = column == 0 ? 0.0 : column == 1 ? w / 2.0 : w;
    const double below = row == 0 ? 0.0 : row == 1 ? h / 2.0 : h;
    const double c = std::cos(rotation), s = std::sin(rotation);
    const auto turned = [&](double dx, double dy) {
        return CGePoint{position.x + dx * c - dy * s, position.y + dx * s + dy * c};
    };
    corners_[0] = turned(-left, -below);
    corners_[1] = turned(w - left, -below);
    corners_[2] = turned(w - left, h - below);
    corners_[3] = turned(-left, h - below);
    anchor = corners_[0];
}

void VzDbTextWin::Update() {
    flags &= ~kEntChanged;
    if (IsLabel()) {
        // Its size is in pixels: the view places it; in the drawing it is a point.
        SetExtents(CGeLine{position.x, position.y, position.x, position.y});
        return;
    }
    // Without a face the last measured width stays; the box still follows the position.
    double width = 0.0;
    if (MeasureText(width))
        textWidth = width;
    ComputeCorners();
    CGeLine box;
    PointsExtents(corners_.data(), corners_.size(), box);
    SetExtents(box);
}
