#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fonts/qy_font.h"
#include "fonts/system_fonts.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"
#include "foundation/text_case.h"
#include "foundation/utf_convert.h"

// System faces come from the fonts installed with the program (fonts-liberation, fonts-dejavu-core).
// Numbers that depend on a font's design are checked within stated tolerances only.

namespace {

double Top(const CQyGlyph& g) {
    double top = -1e300;
    for (const CGePoint& p : g.points)
        top = std::max(top, p.y);
    return top;
}

}  // namespace

TEST(TrueType, InstalledFacesAreListed) {
    const std::vector<SystemFontFace> faces = ListSystemFonts();
    ASSERT_FALSE(faces.empty());
    bool liberation = false;
    bool dejavu = false;
    for (const SystemFontFace& f : faces) {
        EXPECT_FALSE(f.path.empty());
        liberation |= f.family == u"Liberation Sans";
        dejavu |= f.family == u"DejaVu Sans";
    }
    EXPECT_TRUE(liberation);
    EXPECT_TRUE(dejavu);
}

TEST(TrueType, WindowsFaceNamesResolveToInstalledFaces) {
    SystemFontFace face;
    ASSERT_TRUE(MatchSystemFont(u"Arial", false, false, face));
    EXPECT_EQ(face.family, u"Liberation Sans");  // the metric-compatible face
    ASSERT_TRUE(MatchSystemFont(u"Arial", true, false, face));
    EXPECT_TRUE(face.bold);
    for (const char16_t* name : {u"Tahoma", u"MS Shell Dlg", u"Times New Roman", u"No Such Face"}) {
        CQyFont font;
        ASSERT_TRUE(font.OpenTT(name, {})) << ToUtf8(name);
        EXPECT_EQ(font.name, name);
        EXPECT_FALSE(font.FaceFamily().empty());
        EXPECT_NE(font.GetGlyph(u'A', false), nullptr);
    }
}

TEST(TrueType, GlyphsAreQuadraticOutlinesInCapHeightUnits) {
    for (const char16_t* name : {u"Liberation Sans", u"DejaVu Sans"}) {
        SCOPED_TRACE(ToUtf8(name));
        CQyFont font;
        ASSERT_TRUE(font.OpenTT(name, {}));
        EXPECT_TRUE(font.IsTrueType());
        EXPECT_TRUE(font.IsOpen());
        EXPECT_EQ(font.filled, 1);
        EXPECT_EQ(font.ascent + font.descent, 10000);
        // Text styles measure faces by these: average width and cap height against the cell height.
        EXPECT_GT(font.averageCharWidth, 3000);
        EXPECT_LT(font.averageCharWidth, 7000);
        EXPECT_GT(font.scale, 5000.0);
        EXPECT_LT(font.scale, 9000.0);
        // I is one unit high by construction; H and other capitals within 2 %.
        const CQyGlyph* i = font.GetGlyph(u'I', false);
        ASSERT_NE(i, nullptr);
        EXPECT_NEAR(Top(*i), 1.0, 1e-9);
        const CQyGlyph* h = font.GetGlyph(u'H', false);
        ASSERT_NE(h, nullptr);
        EXPECT_NEAR(Top(*h), 1.0, 0.02);

        const CQyGlyph* a = font.GetGlyph(u'A', false);
        ASSERT_NE(a, nullptr);
        EXPECT_GE(a->ContourCount(), 2u);  // the outline and the counter
        ASSERT_TRUE(a->HasFlags());
        EXPECT_EQ(a->pointFlags.size(), a->points.size());
        EXPECT_GT(a->advance, 0.5);
        EXPECT_LT(a->advance, 1.2);
        EXPECT_GT(a->right, 0.5);
        EXPECT_LE(a->right, a->advance + 0.1);
        // Round letters have control points; each contour starts on the curve.
        const CQyGlyph* o = font.GetGlyph(u'O', false);
        ASSERT_NE(o, nullptr);
        EXPECT_NE(std::count(o->pointFlags.begin(), o->pointFlags.end(), 0), 0);
        for (uint32_t c = 0; c < o->ContourCount(); ++c)
            EXPECT_EQ(o->pointFlags[o->ContourStart(c)], 1);
        // The same glyph object on the next request.
        EXPECT_EQ(font.GetGlyph(u'O', false), o);

        // Flattened and placed at height 10, the contours span about the letter's height.
        VzTextPlace place;
        place.Set({0, 0}, 10.0, 1.0, 0.0, 0.0, false, false, 0.0);
        std::vector<CGePoint> pts;
        double top = -1e300, bottom = 1e300;
        uint32_t contours = 0;
        for (; TextLayoutGlyphs(*o, place, contours, pts, 8); ++contours) {
            for (const CGePoint& p : pts) {
                top = std::max(top, p.y);
                bottom = std::min(bottom, p.y);
            }
        }
        EXPECT_EQ(contours, o->ContourCount());
        EXPECT_NEAR(top - bottom, 10.0, 0.6);

        // A space has no contour but an advance.
        const CQyGlyph* space = font.GetGlyph(u' ', false);
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->ContourCount(), 0u);
        EXPECT_GT(space->advance, 0.1);
    }
}

TEST(TrueType, MissingCharactersAndTheEmptySetSign) {
    CQyFont font;
    ASSERT_TRUE(font.OpenTT(u"Liberation Sans", {}));
    // A private-use code: the framed box when asked for, else nothing.
    EXPECT_FALSE(font.HasChar(0xE123));
    EXPECT_EQ(font.GetGlyph(0xE123, false), nullptr);
    const CQyGlyph* box = font.GetGlyph(0xE123, true);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->TotalPoints(), 10u);
    EXPECT_EQ(font.GetGlyph(0x1F600, false), nullptr);

    if (!font.HasChar(0x2205)) {
        const CQyGlyph* empty = font.GetGlyph(0x2205, false);
        const CQyGlyph* slashed = font.GetGlyph(0xD8, false);
        ASSERT_NE(empty, nullptr);
        ASSERT_NE(slashed, nullptr);
        EXPECT_EQ(empty->points.size(), slashed->points.size());
        EXPECT_EQ(empty->advance, slashed->advance);
    }
}

TEST(TrueType, BoldAndItalicFaces) {
    CQyFont regular;
    ASSERT_TRUE(regular.OpenTT(u"Liberation Sans", {}));
    CQyFont bold;
    bold.bold = 1;
    ASSERT_TRUE(bold.OpenTT(u"Liberation Sans", {}));
    EXPECT_NE(ToLowerText(bold.FaceStyle()).find(u"bold"), std::u16string::npos);
    // Bold strokes are wider: the letter l is wider in ink.
    auto inkWidth = [](const CQyGlyph* g) {
        double lo = 1e300, hi = -1e300;
        for (const CGePoint& p : g->points) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        return hi - lo;
    };
    EXPECT_GT(inkWidth(bold.GetGlyph(u'l', false)), inkWidth(regular.GetGlyph(u'l', false)));

    CQyFont italic;
    italic.italic = 1;
    ASSERT_TRUE(italic.OpenTT(u"DejaVu Sans", {}));
    EXPECT_NE(italic.GetGlyph(u'l', false), nullptr);
}

TEST(TrueType, ClosedFontAnswersWithThePlaceholder) {
    CQyFont font;
    ASSERT_TRUE(font.OpenTT(u"DejaVu Sans", {}));
    font.Close();
    EXPECT_FALSE(font.IsOpen());
    EXPECT_EQ(font.GetGlyph(u'A', false), nullptr);
    EXPECT_NE(font.GetGlyph(u'A', true), nullptr);
    // A face is not copied into a vector font object.
    CQyFont face;
    ASSERT_TRUE(face.OpenTT(u"DejaVu Sans", {}));
    CQyFont copy;
    EXPECT_FALSE(copy.CopyFrom(face));
    // Taking a face over keeps it usable.
    copy.TakeFrom(face);
    EXPECT_FALSE(face.IsOpen());
    EXPECT_NE(copy.GetGlyph(u'B', false), nullptr);
}

// A font object reopened on another face reads exactly as a new object opened on it: nothing of the face
// it held before (its cap-height scale among them) carries over.
TEST(TrueType, AReopenedFontReadsAsANewOne) {
    const char16_t* const names[] = {u"Liberation Sans", u"DejaVu Sans", u"Liberation Serif"};
    for (const char16_t* before : names) {
        for (const char16_t* face : names) {
            SCOPED_TRACE(ToUtf8(face) + " after " + ToUtf8(before));
            CQyFont fresh;
            ASSERT_TRUE(fresh.OpenTT(face, {}));
            CQyFont reopened;
            ASSERT_TRUE(reopened.OpenTT(before, {}));
            ASSERT_NE(reopened.GetGlyph(u'A', false), nullptr);
            ASSERT_TRUE(reopened.OpenTT(face, {}));
            EXPECT_EQ(reopened.scale, fresh.scale);
            for (char16_t c : std::u16string_view(u"AIgx")) {
                const CQyGlyph* a = fresh.GetGlyph(c, false);
                const CQyGlyph* b = reopened.GetGlyph(c, false);
                ASSERT_TRUE(a && b);
                EXPECT_EQ(a->advance, b->advance);
                bool same = a->points.size() == b->points.size();
                for (size_t i = 0; same && i < a->points.size(); ++i)
                    same = a->points[i].x == b->points[i].x && a->points[i].y == b->points[i].y;
                EXPECT_TRUE(same) << "outline of " << char(c);
            }
        }
    }
}
