// The text on the screen and in exports: detail by its size on the device, one part per character, the
// precise pick, snap, grips and their moves, the property rows and texts, and exploding into polylines.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "freetype_advances.h"
#include "../../database/event_log.h"
#include "../../foundation/text_test_python.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_outline.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "foundation/lang_table.h"
#include "fonts/text_outline.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_fit.h"
#include "entities/linear/vertex.h"
#include "entities/text/text.h"
#include "foundation/geometry/draw_buffer.h"

namespace undo_test {
namespace {

class TextDrawTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    TextDrawTest() {
        EnginePropExchange().Reset();
        ResetExportState();
        EngineTextDisplay() = VzTextDisplay{};
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~TextDrawTest() override {
        EnginePropExchange().Reset();
        ResetExportState();
        EngineTextDisplay() = VzTextDisplay{};
    }

    VzDbText* Text(std::u16string_view s, double h, uint8_t align = 0, VzDbTextStyle* style = nullptr) {
        VzDbText* t = model->AddText(s, CGePoint{0, 0}, h, 0.0);
        EXPECT_NE(t, nullptr);
        if (style)
            t->SetStyle(style);
        t->align = align;
        t->Update();
        log.events.clear();
        return t;
    }

    // A style in an installed outline face, or null (the test then skips).
    VzDbTextStyle* OutlineStyle() {
        VzDbTextStyle* s = drawing.TextStyles().Add(u"Outline", u"DejaVu Sans", true);
        if (s)
            s->LoadFont();
        return s && s->Font() && s->Font()->IsTrueType() ? s : nullptr;
    }

    static VzDrawBuffer Buffer() {
        VzDrawBuffer b;
        b.Allocate(20000, 2000);
        return b;
    }

    EventLog log;
};

TEST_F(TextDrawTest, DetailFollowsTheHeightOnTheDevice) {
    VzDbText* t = Text(u"OO", 2.0);
    drawing.units.textCurveResolution = 4;
    struct Case {
        const char* name;
        int32_t request;
        double pixels;  // the text's height on the device (0: no scale)
        int minPixels;
        bool boxes;     // drawn as the characters' boxes
    };
    const Case cases[] = {
        {"5 px below the minimum of 7", -1, 5, 7, true},
        {"5 px, minimum lowered to 3", -1, 5, 3, false},
        {"8 px", -1, 8, 7, false},
        {"no scale: the drawing's resolution", -1, 0, 7, false},
        {"explicit request", 2, 1, 7, false},
    };
    for (const Case& c : cases) {
        EngineTextDisplay().minPixels = c.minPixels;
        VzDrawBuffer b = Buffer();
        b.segmentCount = c.request;
        b.scale = c.pixels > 0 ? 2.0 / c.pixels : 0.0;
        t->Draw(b);
        ASSERT_EQ(b.runCount > 0, true) << c.name;
        // A character's box is one closed run of four points.
        bool allBoxes = true;
        for (uint64_t r = 0; r < b.runCount; ++r)
            allBoxes &= b.runLengths[r] == 4 && (b.runFlags[r] & kRunClosed);
        EXPECT_EQ(allBoxes, c.boxes) << c.name;
    }
    // Extents only: boxes too.
    VzDrawBuffer b = Buffer();
    b.coarse = true;
    t->Draw(b);
    EXPECT_EQ(b.runCount, 2u);
}

TEST_F(TextDrawTest, LabelAndEmptyTextDrawNothing) {
    for (VzDbText* t : {Text(u"Room", -12), Text(u"", 2), Text(u"   ", 2)}) {
        VzDrawBuffer b = Buffer();
        t->Draw(b);
        EXPECT_EQ(b.runCount, 0u);
        EXPECT_EQ(b.pointCount, 0u);
    }
}

TEST_F(TextDrawTest, ExportGivesOnePartPerCharacterAndOneCharacterOnRequest) {
    VzDbText* t = Text(u"L L\U0001F600T", 3.0);
    const size_t all = EntityToPolylines(t, -1, kExportOutlines, false);
    ASSERT_GT(all, 0u);
    // Characters 0, 2 and 4 (the pair of surrogates is one character, 3): L, L and T.
    const size_t l0 = EntityToPolylines(t, 0, kExportOutlines, false);
    const size_t space = EntityToPolylines(t, 1, kExportOutlines, false);
    const size_t l2 = EntityToPolylines(t, 2, kExportOutlines, false);
    const size_t pair = EntityToPolylines(t, 3, kExportOutlines, false);
    const size_t t4 = EntityToPolylines(t, 4, kExportOutlines, false);
    EXPECT_GT(l0, 0u);
    EXPECT_EQ(space, 0u);
    EXPECT_EQ(l2, l0);
    EXPECT_EQ(all, l0 + l2 + pair + t4);
    // The second L is the first one moved along the baseline.
    EntityToPolylines(t, 0, kExportOutlines, false);
    const double x0 = static_cast<CItemPline*>(ExportState().exportList.GetFirst())->First()->x;
    EntityToPolylines(t, 2, kExportOutlines, false);
    const double x2 = static_cast<CItemPline*>(ExportState().exportList.GetFirst())->First()->x;
    EXPECT_GT(x2, x0 + 3.0);
}

TEST_F(TextDrawTest, FilledOutlineTextIsOneFilledGroupPerGlyphUnlessTooSmall) {
    VzDbTextStyle* style = OutlineStyle();
    if (!style)
        GTEST_FAIL() << "no outline face installed";
    style->solid = 0;
    VzDbText* t = Text(u"O", 10.0, 0, style);
    EXPECT_TRUE(t->flags & kEntClosed);  // outline glyphs, not solid: a closed shape
    t->SetFilledFlag(true);
    struct Case {
        double pixels;
        bool filled;
    };
    for (const Case c : {Case{100, true}, Case{14, false}, Case{0, true}}) {
        VzDrawBuffer b = Buffer();
        b.scale = c.pixels > 0 ? 10.0 / c.pixels : 0.0;
        t->Draw(b);
        ASSERT_GE(b.runCount, 2u) << c.pixels;  // O: the outline and its counter
        EXPECT_EQ((b.runFlags[0] & kRunGroupFirst) != 0, c.filled) << c.pixels;
    }
    style->solid = 1;
    t->Update();
    EXPECT_FALSE(t->flags & kEntClosed);
}

TEST_F(TextDrawTest, PrecisePickTellsTheStrokeFromTheHoleOfALetter) {
    VzDbTextStyle* style = OutlineStyle();
    if (!style)
        GTEST_FAIL() << "no outline face installed";
    VzDbText* t = Text(u"O", 100.0, 0, style);
    const CGeLine& e = t->extents;
    const double cx = (e.x1 + e.x2) / 2, cy = (e.y1 + e.y2) / 2;
    auto box = [](double x, double y, double r) { return CGeLine{x - r, y - r, x + r, y + r}; };
    // The centre of the O lies in its counter: inside the cell, outside the glyph.
    EXPECT_FALSE(t->HitTest(box(cx, cy, 0.5), 1, 0));
    // Inside the stroke at the left: no edge crosses the small box, yet it is on the letter.
    double strokeX = e.x1;
    for (double x = e.x1; x < cx; x += 0.25) {
        if (t->HitTest(box(x, cy, 0.01), 1, 0)) {
            strokeX = x;
            break;
        }
    }
    EXPECT_GT(strokeX, e.x1);
    EXPECT_TRUE(t->HitTest(box(strokeX + 2.0, cy, 0.01), 1, 0));  // deeper inside the stroke
    // Without crossing only a box around the whole text picks it.
    EXPECT_FALSE(t->HitTest(box(strokeX + 2.0, cy, 0.01), 0, 0));
    EXPECT_TRUE(t->HitTest(CGeLine{e.x1 - 1, e.y1 - 1, e.x2 + 1, e.y2 + 1}, 0, 0));
}

TEST_F(TextDrawTest, SnapOffersTheInsertionPointOnly) {
    VzDbText* t = Text(u"Gate", 2.0, 4);
    VzSnapRequest r;
    r.cursor = CGePoint{3, 4};
    r.modes = kSnapEnd | kSnapNear;
    EXPECT_FALSE(t->Snap(r));
    r.modes |= kSnapInsertion;
    ASSERT_TRUE(t->Snap(r));
    EXPECT_EQ(r.kind, kSnapInsertion);
    EXPECT_EQ(r.point.x, t->position.x);
    EXPECT_EQ(r.point.y, t->position.y);
    EXPECT_EQ(r.distance, 5.0);
}

TEST_F(TextDrawTest, GripsFollowTheAlignmentAndTheBox) {
    VzDbText* t = Text(u"Gate", 2.0, 4);
    t->SetRotation(M_PI / 2);
    t->Update();
    VzGrip g;
    ASSERT_TRUE(t->GetGrip(1, g));
    EXPECT_EQ(g.kind, 1);
    EXPECT_EQ(g.angle, M_PI / 2);
    // Box points, turned by a quarter: p0 the origin, p1 the height to its left, p3 the width above it.
    const double w = t->textWidth;
    struct Case {
        int index;
        double dx, dy;  // from the origin
    };
    for (const Case c : {Case{2, 0, 0}, Case{3, -1, 0}, Case{4, -2, 0}, Case{5, -2, w / 2}, Case{6, -2, w},
                         Case{7, -1, w}, Case{8, 0, w}, Case{9, 0, w / 2}}) {
        ASSERT_TRUE(t->GetGrip(c.index, g)) << c.index;
        EXPECT_EQ(g.kind, 0);
        EXPECT_NEAR(g.point.x, t->origin.x + c.dx, 1e-9) << c.index;
        EXPECT_NEAR(g.point.y, t->origin.y + c.dy, 1e-9) << c.index;
    }
    EXPECT_FALSE(t->GetGrip(10, g));
    VzDbText* fit = Text(u"Gate", 2.0, VzDbText::kAlignFit);
    fit->SetAlignPoint(CGePoint{10, 0});
    fit->Update();
    ASSERT_TRUE(fit->GetGrip(1, g));
    EXPECT_EQ(g.kind, 0);
    EXPECT_EQ(g.point.x, 10);
    EXPECT_EQ(g.point.y, 0);
    EXPECT_FALSE(fit->GetGrip(2, g));
    VzDbText* label = Text(u"Gate", -12.0);
    EXPECT_TRUE(label->GetGrip(0, g));
    EXPECT_FALSE(label->GetGrip(1, g));
}

TEST_F(TextDrawTest, GripMovesStretchTheTextAndKeepItsWidthWhenTheHeightChanges) {
    VzDbText* t = Text(u"Gate", 2.0);
    const double w = t->textWidth;
    VzGrip g;
    // Right middle dragged to twice the width: the width factor doubles.
    ASSERT_TRUE(t->MoveGrip(7, CGePoint{2 * w, 1}));
    EXPECT_NEAR(t->widthFactor, 2.0, 1e-9);
    EXPECT_NEAR(t->textWidth, 2 * w, 1e-9);
    // Top middle to three times the height: the height triples, the text width stays.
    ASSERT_TRUE(t->MoveGrip(5, CGePoint{w, 6}));
    EXPECT_NEAR(t->height, 6.0, 1e-9);
    EXPECT_NEAR(t->textWidth, 2 * w, 1e-9);
    // A drag that would leave the width factor out of range changes nothing.
    EXPECT_FALSE(t->MoveGrip(5, CGePoint{w, 6 * 1000}));
    EXPECT_NEAR(t->height, 6.0, 1e-9);
    // The top right corner pulled up: the height follows the larger stretch.
    ASSERT_TRUE(t->GetGrip(6, g));
    ASSERT_TRUE(t->MoveGrip(6, CGePoint{g.point.x * 1.1, g.point.y * 1.5}));
    EXPECT_NEAR(t->height, 9.0, 1e-9);
    // Too close to the axis: refused.
    EXPECT_FALSE(t->MoveGrip(3, CGePoint{0.001, 3}));
}

TEST_F(TextDrawTest, PropertyRowsDependOnTheAlignment) {
    VzDbText* t = Text(u"Gate", 2.0);
    EXPECT_EQ(t->GetOwnPropRowCount(), 15);
    struct Case {
        uint8_t align;
        int row;
        int32_t id;
        bool readOnly, blank;
    };
    const Case cases[] = {
        {0, 6, 5419, true, true},  {11, 6, 5419, false, false}, {0, 8, 5406, false, false},
        {11, 8, 5406, true, false}, {12, 9, 5412, true, false},  {12, 10, 5413, true, false},
        {0, 13, 5422, false, false}, {12, 13, 5422, true, true},
    };
    for (const Case& c : cases) {
        t->align = c.align;
        VzPropItem row;
        row.Init();
        ASSERT_TRUE(t->GetPropRow(c.row, row));
        EXPECT_EQ(row.id, c.id);
        EXPECT_EQ(row.readOnly != 0, c.readOnly) << int(c.align) << " " << c.row;
        EXPECT_EQ(row.valueHidden != 0, c.blank) << int(c.align) << " " << c.row;
    }
    t->align = 0;
    VzPropItem row;
    row.Init();
    ASSERT_TRUE(t->GetPropRow(5, row));
    EXPECT_EQ(row.choices, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}));
    ASSERT_TRUE(t->GetPropRow(2, row));
    EXPECT_EQ(row.choices.size(), drawing.TextStyles().Count());
    EXPECT_FALSE(t->GetPropRow(15, row));
}

TEST_F(TextDrawTest, ValueTextsAndBack) {
    VzDbText* t = Text(u"Gate", 0.0);
    std::u16string s;
    ASSERT_TRUE(t->GetPropText(kPropTextHeight, s));
    EXPECT_EQ(s, EngineLangTable().Lookup(u"PROP_BYSTYLE"));
    ASSERT_TRUE(t->SetPropText(kPropTextOblique, u"12.5 degrees"));
    EXPECT_NEAR(t->oblique, 12.5 * M_PI / 180, 1e-15);
    ASSERT_TRUE(t->GetPropText(kPropTextOblique, s));
    EXPECT_EQ(s, u"12.5");
    ASSERT_TRUE(t->SetPropText(kPropTextHeight, u"abc"));  // no number: 0, by style
    EXPECT_EQ(t->height, 0.0);
    ASSERT_TRUE(t->SetPropText(kPropTextWidthFactor, u"21"));  // refused, still answered
    EXPECT_EQ(t->widthFactor, 1.0);
    ASSERT_TRUE(t->GetPropText(kPropTextAlignX, s));
    EXPECT_EQ(s, u"");
    ASSERT_TRUE(t->SetPropText(kPropTextBackward, u"7"));
    EXPECT_TRUE(t->textFlags & VzDbText::kFlagBackward);
    ASSERT_TRUE(t->GetPropText(kPropTextBackward, s));
    EXPECT_EQ(s, u"1");
    ASSERT_TRUE(t->SetPropText(kPropTextText, std::u16string(9000, u'x')));
    ASSERT_TRUE(t->GetPropText(kPropTextText, s));
    EXPECT_EQ(s.size(), VzDbText::kMaxChars);
    // Display text and length through the exchange.
    t->SetText(u"20%%d");
    t->Update();
    ASSERT_TRUE(t->GetProp(kPropTextDisplayText));
    EXPECT_EQ(EnginePropExchange().text, u"20\u00B0");
    ASSERT_TRUE(t->GetProp(kPropTextLength));
    EXPECT_EQ(EnginePropExchange().intValue, 5);
    EXPECT_FALSE(t->GetProp(5411));
    EXPECT_FALSE(t->PutProp(kPropTextWidth, kVzPropDouble));  // read-only
}

TEST_F(TextDrawTest, ExplodeMakesOnePolylinePerContourAndKeepsTheText) {
    VzDbText* t = Text(u"T O", 5.0);
    t->SetColor(0x00FF00);
    t->SetSelectedFlag(true);
    const size_t before = model->EntityCount();
    int count = 0;
    VzDbEntity* first = nullptr;
    drawing.units.textCurveResolution = 0;
    EXPECT_FALSE(t->Explode(count, first));
    EXPECT_EQ(model->EntityCount(), before);
    drawing.units.textCurveResolution = 2;
    drawing.undo.BeginGroup();
    ASSERT_TRUE(t->Explode(count, first));
    drawing.undo.EndGroup();
    EXPECT_GT(count, 1);
    EXPECT_EQ(model->EntityCount(), before + size_t(count));
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), size_t(count));
    EXPECT_FALSE(model->EditMark);  // the next creator is announced as usual
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->type, kEntTypePolyline);
    EXPECT_EQ(first->color, 0x00FF00u);
    EXPECT_FALSE(first->IsSelected());
    EXPECT_FALSE(t->IsErased());
    // The same contours as the export of the text's outlines.
    EXPECT_EQ(size_t(count), EntityToPolylines(t, -1, kExportOutlines, false));
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_TRUE(first->IsErased());
}

TEST_F(TextDrawTest, OutlineTextExplodesToMarkedCurvesWhenTheDrawingAsks) {
    VzDbTextStyle* style = OutlineStyle();
    if (!style)
        GTEST_FAIL() << "no outline face installed";
    VzDbText* t = Text(u"O", 10.0, 0, style);
    drawing.units.textCurveResolution = 3;
    drawing.units.explodeTextToSplines = 1;
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(t->Explode(count, first));
    EXPECT_EQ(count, 2);  // the outline and the counter
    auto* pl = static_cast<VzDbPolyline*>(first);
    EXPECT_EQ(pl->fit, kFitLinQuad);
    EXPECT_TRUE(pl->IsClosed());
    int controls = 0, on = 0;
    for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next())
        (v->bulge == 1.0 ? controls : on) += 1;
    EXPECT_GT(controls, 0);
    EXPECT_GT(on, 0);
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

std::vector<uint8_t> SaveImage(const VzDrawing& d) {
    const int64_t size = d.SaveToMemory(nullptr, 0);
    EXPECT_GT(size, 8);
    std::vector<uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
    EXPECT_EQ(d.SaveToMemory(bytes.data(), bytes.size()), size);
    return bytes;
}

TEST_F(TextDrawTest, AFontThatIsNotInstalledDrawsWithTheFallbackAndKeepsItsName) {
    VzDbTextStyle* vector = drawing.TextStyles().Add(u"Missing", u"no_such_font_zx", false);
    vector->solid = 1;  // as a style of a fillable font made where it is installed
    VzDbTextStyle* face = drawing.TextStyles().Add(u"MissingFace", u"No Such Face Zx", true);
    ASSERT_NE(vector, nullptr);
    ASSERT_NE(face, nullptr);
    Text(u"Lost font", 2.0, 0, vector);
    Text(u"Lost face", 2.0, 0, face);
    const std::vector<uint8_t> image = SaveImage(drawing);

    VzDrawing reread;
    ASSERT_TRUE(reread.LoadFromMemory(image.data(), image.size()));
    VzDbBlock* ms = reread.ModelSpace();
    int texts = 0;
    for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e)) {
        if (e->type != kEntTypeText)
            continue;
        auto* t = static_cast<VzDbText*>(e);
        ++texts;
        SCOPED_TRACE(std::string(t->Text().begin(), t->Text().end()));
        ASSERT_NE(t->Style(), nullptr);
        EXPECT_NE(t->Style()->Font(), nullptr);  // the fallback font
        EXPECT_GT(t->textWidth, 1.0);
        VzDrawBuffer b = Buffer();
        t->Draw(b);
        EXPECT_GT(b.runCount, 0u);
    }
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(reread.TextStyles().FindStyle(u"Missing")->fontName, u"no_such_font_zx");
    EXPECT_TRUE(reread.TextStyles().FindStyle(u"Missing")->fontMissing);
    EXPECT_EQ(reread.TextStyles().FindStyle(u"Missing")->solid, 1);
    EXPECT_EQ(reread.TextStyles().FindStyle(u"MissingFace")->fontName, u"No Such Face Zx");
    // Saved again unchanged: the same bytes.
    const std::vector<uint8_t> again = SaveImage(reread);
    ASSERT_EQ(again.size(), image.size());
    for (size_t i = 0; i < image.size(); ++i)
        if (again[i] != image[i]) {
            ADD_FAILURE() << "first difference at " << i << " of " << image.size();
            break;
        }
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

// The pen of a text in an outline face advances as FreeType says the face's glyphs do. The text width of
// "H c H" less that of "H" is (advance of H + advance of c) times the height, in the face's own units: its
// ratio to the advance of H is checked against FreeType's unscaled advances, read by Python through the
// system's FreeType library from the file fontconfig picks for the face.
TEST_F(TextDrawTest, OutlineAdvancesAgreeWithFreeType) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system Python";
    VzDbTextStyle* style = OutlineStyle();
    if (!style)
        GTEST_FAIL() << "no outline face installed";
    const std::u16string chars = kFreeTypeSampleChars;
    const auto out = FreeTypeAdvanceRatiosOfSample();
    if (!out)
        GTEST_FAIL() << "no FreeType library for Python";
    std::istringstream lines(*out);
    const double h = 7.0;
    const double single = Text(u"H", h, 0, style)->textWidth;
    const double twoH = Text(u"HHH", h, 0, style)->textWidth - single;  // 2 advances of H
    for (char16_t c : chars) {
        double expected = 0.0;
        ASSERT_TRUE(lines >> expected);
        const double withC = Text(std::u16string{u'H', c, u'H'}, h, 0, style)->textWidth - single;
        EXPECT_NEAR(2.0 * withC / twoH - 1.0, expected, 1e-9) << int(c);
    }
}

}  // namespace
}  // namespace undo_test

namespace undo_test {
namespace {

// Every exported point of one character of the text, in the text's own frame: u along the baseline from the
// origin, v across it.
std::vector<CGePoint> CharacterFrame(VzDbText* t, int64_t index) {
    std::vector<CGePoint> out;
    EntityToPolylines(t, index, kExportOutlines, false);
    const double c = std::cos(t->rotation), s = std::sin(t->rotation);
    for (const CItemPline* it = FirstPolygonItem(ExportState().exportList); it; it = NextPolygonItem(it))
        for (const CGeVertex* v = it->First(); v; v = v->Next()) {
            const double dx = v->x - t->origin.x, dy = v->y - t->origin.y;
            out.push_back(CGePoint{dx * c + dy * s, -dx * s + dy * c});
        }
    return out;
}

// Placement of turned, slanted, stretched, backward and upside-down texts: the letter I (a stroke, or the
// box of a missing character where no font is installed; both stand from the baseline to the height)
// stands where its frame says, and the second letter is the first moved by one advance along the baseline,
// backwards for a backward text.
TEST_F(TextDrawTest, GlyphsStandWhereRotationObliqueAndFlagsPutThem) {
    VzDbText* ref = Text(u"II", 1.0);
    const std::vector<CGePoint> r0 = CharacterFrame(ref, 0), r1 = CharacterFrame(ref, 1);
    ASSERT_FALSE(r0.empty());
    ASSERT_EQ(r0.size(), r1.size());
    const double advance = r1[0].x - r0[0].x;
    ASSERT_GT(advance, 0.1);
    struct Case {
        double rotation, oblique, width;
        uint8_t flags;
    };
    const uint8_t up = VzDbText::kFlagUpsideDown, back = VzDbText::kFlagBackward;
    const Case cases[] = {
        {0.0, 0.0, 1.0, 0},   {0.7, 0.0, 1.0, 0},     {3.5, 0.3, 1.0, 0},    {0.7, 0.0, 1.5, back},
        {5.0, 0.0, 0.5, up},  {2.0, -0.4, 2.0, up | back}, {1.2, 0.5, 1.0, back},
    };
    const double h = 3.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rotation) + " " + std::to_string(c.oblique) + " " + std::to_string(c.width) +
                     " " + std::to_string(c.flags));
        VzDbText* t = Text(u"II", h);
        t->SetRotation(c.rotation);
        t->SetOblique(c.oblique);
        t->SetWidthFactor(c.width);
        t->textFlags = c.flags;
        t->Update();
        const std::vector<CGePoint> p0 = CharacterFrame(t, 0), p1 = CharacterFrame(t, 1);
        ASSERT_EQ(p0.size(), r0.size());
        ASSERT_EQ(p1.size(), r0.size());
        // One advance apart along the baseline, never across it.
        const double step = (c.flags & back) ? -advance * h * c.width : advance * h * c.width;
        for (size_t i = 0; i < p0.size(); ++i) {
            EXPECT_NEAR(p1[i].x - p0[i].x, step, 1e-9);
            EXPECT_NEAR(p1[i].y - p0[i].y, 0.0, 1e-9);
        }
        // Upright from the baseline to the height, or hanging below it; the slant moves the top along the
        // baseline by the height times the tangent of the oblique angle.
        double low = 1e300, high = -1e300;
        for (const CGePoint& p : p0)
            low = std::min(low, p.y), high = std::max(high, p.y);
        const double top = (c.flags & up) ? low : high, foot = (c.flags & up) ? high : low;
        EXPECT_NEAR(foot, 0.0, 1e-9);
        EXPECT_NEAR(std::fabs(top), h, 1e-9);
        // The leftmost point at the top against the leftmost at the foot.
        double uTop = 1e300, uFoot = 1e300;
        for (const CGePoint& p : p0) {
            if (std::fabs(p.y - top) < 1e-9)
                uTop = std::min(uTop, p.x);
            if (std::fabs(p.y - foot) < 1e-9)
                uFoot = std::min(uFoot, p.x);
        }
        const double lean = uTop - uFoot;
        EXPECT_NEAR(std::fabs(lean), h * std::tan(std::fabs(c.oblique)), 1e-9);
    }
}

}  // namespace
}  // namespace undo_test
