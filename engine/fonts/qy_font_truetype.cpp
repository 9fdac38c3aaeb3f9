// The TrueType/OpenType side of CQyFont: faces opened through FreeType, glyph outlines read in font units
// and brought to the engine's glyph units (the height of the letter I is 1), cubic outlines converted to
// quadratic ones.
#include <ft2build.h>
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "fonts/font_face_cache.h"
#include "fonts/outline_convert.h"
#include "fonts/qy_font.h"
#include "fonts/system_fonts.h"
#include "fonts/truetype_face.h"
#include "foundation/ansi_text.h"
#include "foundation/path_text.h"
#include "foundation/utf_convert.h"

namespace {
// Tolerance of the cubic conversion, in the units of a font whose cell is 10000 high.
constexpr double kCubicTolerance = 2.0;
// Shear of a synthesised italic, and stroke of a synthesised bold in parts of the em.
constexpr double kSynthItalicShear = 0.2;
constexpr double kSynthBoldPart = 1.0 / 36.0;

std::u16string FaceText(const char* text) {
    if (!text)
        return {};
    const std::string_view bytes(text);
    return IsValidUtf8(bytes) ? FromUtf8(bytes) : AnsiToWide(bytes);
}
}  // namespace


bool CQyFont::OpenTT(std::u16string_view faceName, std::u16string_view givenFile) {
    Close();
    trueType = 1;
    filled = 1;
    missingGlyph.MakeMissingGlyph(true);
    name.assign(faceName.substr(0, SurrogateSafeLength(faceName, kMaxName)));

    // The file given when it exists, else the face the system configuration picks for the name.
    std::string path;
    int faceIndex = 0;
    std::error_code ec;
    if (!givenFile.empty() && std::filesystem::is_regular_file(ToNativePath(givenFile), ec)) {
        path = ToNativePath(givenFile);
    } else {
        SystemFontFace match;
        if (!FindSystemFace(faceName, bold != 0, italic != 0, match))
            return false;
        path = match.path;
        faceIndex = match.index;
    }

    auto tt = std::make_unique<TrueTypeFace>();
    tt->shared = OpenSharedFontFace(path, faceIndex);
    if (!tt->shared)
        return false;
    std::unique_lock<std::mutex> use(tt->shared->use);
    FT_Face f = tt->shared->face;
    tt->synthBold = bold && !(f->style_flags & FT_STYLE_FLAG_BOLD);
    tt->synthItalic = italic && !(f->style_flags & FT_STYLE_FLAG_ITALIC);

    // Cell metrics as the system reports them for a font whose cell (ascent + descent) is 10000 high.
    double up = f->ascender;
    double down = -static_cast<double>(f->descender);
    double average = 0.0;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF) {
        average = os2->xAvgCharWidth;
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            up = os2->usWinAscent;
            down = os2->usWinDescent;
        }
    }
    if (up + down <= 0.0) {
        up = f->units_per_EM;
        down = 0.0;
    }
    tt->toCell = 10000.0 / (up + down);
    ascent = static_cast<int32_t>(std::lround(up * tt->toCell));
    descent = static_cast<int32_t>(std::lround(down * tt->toCell));
    internalLeading = ascent + descent - static_cast<int32_t>(std::lround(f->units_per_EM * tt->toCell));
    const double lineGap = f->height - (f->ascender - f->descender);
    externalLeading = static_cast<int32_t>(std::lround(std::max(0.0, lineGap) * tt->toCell));
    if (average <= 0.0 && FT_Load_Char(f, 'x', FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
        average = static_cast<double>(f->glyph->metrics.horiAdvance);
    averageCharWidth = static_cast<int32_t>(std::lround(average * tt->toCell));
    use.unlock();
    face = std::move(tt);

    // The height of I sets the glyph unit, measured from the default scale (not the one of a face this
    // object held before, whose rounding would carry over); the default stays when I has no outline.
    scale = 10000.0;
    if (auto i = BuildTrueTypeGlyph(u'I'); i && !i->points.empty()) {
        double top = 0.0;
        for (const CGePoint& p : i->points)
            top = std::max(top, p.y * scale);
        scale = top > 0.0 ? top : 10000.0;
    }
    ttAbsent.assign(65536 / 8, 0);
    if (!givenFile.empty())
        fileName.assign(givenFile.substr(0, kMaxFileName));
    else
        fileName = GetFileTitle(FromUtf8(path), true);
    return true;
}

std::unique_ptr<CQyGlyph> CQyFont::BuildTrueTypeGlyph(uint32_t code) {
    if (!face)
        return nullptr;
    const std::lock_guard<std::mutex> use(face->shared->use);
    FT_Face f = face->shared->face;
    // The empty-set sign of a face without it is drawn as the slashed O.
    if (code == 0x2205 && FT_Get_Char_Index(f, code) == 0)
        code = 0xD8;
    const FT_UInt glyphIndex = FT_Get_Char_Index(f, code);
    if (glyphIndex == 0)
        return nullptr;
    if (FT_Load_Glyph(f, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        f->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return nullptr;
    FT_Outline& outline = f->glyph->outline;
    double advance = std::fabs(static_cast<double>(f->glyph->metrics.horiAdvance));
    if (face->synthBold) {
        const FT_Pos strength = static_cast<FT_Pos>(std::lround(f->units_per_EM * kSynthBoldPart));
        FT_Outline_EmboldenXY(&outline, strength, 0);
        advance += static_cast<double>(strength);
    }
    if (face->synthItalic) {
        FT_Matrix shear{0x10000, static_cast<FT_Fixed>(kSynthItalicShear * 0x10000), 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }

    auto glyph = std::make_unique<CQyGlyph>();
    const double k = face->toCell;
    std::vector<OutlinePoint> contour;
    int first = 0;
    double inkRight = -1e300;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        if (last < first || last >= outline.n_points)
            break;  // a damaged outline: keep the contours read so far
        contour.clear();
        for (int i = first; i <= last; ++i) {
            OutlinePoint p;
            p.x = outline.points[i].x * k;
            p.y = outline.points[i].y * k;
            const int tag = FT_CURVE_TAG(outline.tags[i]);
            p.kind = tag == FT_CURVE_TAG_ON     ? OutlinePointKind::OnCurve
                     : tag == FT_CURVE_TAG_CUBIC ? OutlinePointKind::Cubic
                                                 : OutlinePointKind::Conic;
            inkRight = std::max(inkRight, p.x);
            contour.push_back(p);
        }
        const size_t added =
            ConvertOutlineContour(contour.data(), contour.size(), kCubicTolerance, glyph->points, glyph->pointFlags);
        if (added > 0)
            glyph->contourSizes.push_back(static_cast<uint32_t>(added));
        first = last + 1;
    }
    for (CGePoint& p : glyph->points) {
        p.x /= scale;
        p.y /= scale;
    }
    glyph->advance = advance * k / scale;
    glyph->right = glyph->points.empty() ? 0.0 : inkRight / scale;
    return glyph;
}

const CQyGlyph* CQyFont::GetTrueTypeGlyph(uint32_t code, bool placeholder) {
    const CQyGlyph* found = nullptr;
    if (face && code <= 0xFFFF) {
        if (ttGlyphs.empty())
            ttGlyphs.resize(256);
        auto& page = ttGlyphs[code >> 8];
        if (page && (*page)[code & 0xFF]) {
            found = (*page)[code & 0xFF].get();
        } else if (!(ttAbsent[code >> 3] & (1u << (code & 7)))) {
            if (auto glyph = BuildTrueTypeGlyph(code)) {
                if (!page)
                    page = std::make_unique<GlyphPage>();
                memoryUsed += glyph->MemorySize();
                ++loadedGlyphs;
                (*page)[code & 0xFF] = std::move(glyph);
                found = (*page)[code & 0xFF].get();
            } else {
                ttAbsent[code >> 3] = static_cast<uint8_t>(ttAbsent[code >> 3] | (1u << (code & 7)));
            }
        }
    }
    if (!found && placeholder)
        return &missingGlyph;
    return found;
}

double CQyFont::AdvanceOf(uint32_t code) {
    if (!trueType) {
        const CQyGlyph* glyph = GetGlyph(code, true);
        return glyph ? glyph->advance : 0.0;
    }
    if (!face)
        return 0.0;
    const std::lock_guard<std::mutex> use(face->shared->use);
    FT_Face f = face->shared->face;
    // Index 0 is the face's own missing-character glyph.
    const FT_UInt glyphIndex = FT_Get_Char_Index(f, code);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(f, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP, &advance) != 0)
        return 0.0;
    double units = std::fabs(static_cast<double>(advance));
    if (face->synthBold)
        units += static_cast<double>(std::lround(f->units_per_EM * kSynthBoldPart));
    return units * face->toCell / scale;
}

bool CQyFont::HasChar(uint32_t code) const {
    if (trueType) {
        if (!face)
            return false;
        const std::lock_guard<std::mutex> use(face->shared->use);
        return FT_Get_Char_Index(face->shared->face, code) != 0;
    }
    const auto it = std::lower_bound(index.begin(), index.end(), code,
                                     [](const IndexEntry& e, uint32_t c) { return e.code < c; });
    return it != index.end() && it->code == code;
}

// The names are set when the face opens and never change: no lock.
std::u16string CQyFont::FaceFamily() const {
    return face ? FaceText(face->shared->face->family_name) : std::u16string();
}

std::u16string CQyFont::FaceStyle() const {
    return face ? FaceText(face->shared->face->style_name) : std::u16string();
}
