// The system-font text: measuring through the system's faces (checked against the fonts' own metrics read
// by fontTools), the box by alignment and rotation, labels, picking, transforms, setters with their events
// and undo, the file record and the property values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "../../foundation/text_test_python.h"
#include "../linear/record_test_bytes.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "entities/text/text_win.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/polyline.h"
#include "foundation/lang_table.h"
#include "foundation/object_id.h"
#include "foundation/utf_convert.h"

namespace textwin_test {
namespace {

using undo_test::DrawingFixtureBase;
using undo_test::EventLog;

// Exercises the text drawn with a system font, from measuring to file records and property values.
// The fixture makes an Arial style current, and a helper builds texts through the setters and then
// calls Update, which works out the width, the anchor and the four corners. Setters and transforms
// change stored values, and the derived ones follow at the next Update, while moving a grip
// recomputes at once. Change tests listen for one event number, wrap a change in an undo group and
// compare written records before and after. Property tests pass values through the engine's shared
// exchange object, so a value must be placed there before a put and read after a get.
constexpr int32_t kEventEntityProp = 135;

// New texts take the drawing's current style, which is why tests can expect this style without
// setting it on the text.
class TextWinTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    // The face data and the property exchange live outside the fixture's drawing, so both are
    // reset here to keep one test's leftovers from reaching the next.
    void SetUp() override {
        ResetTextWinFaces();
        EnginePropExchange().Reset();
        sheet = drawing.TextStyles().Add(u"Sheet", u"Arial", true);
        ASSERT_NE(sheet, nullptr);
        sheet->SetFont(u"Arial", true);
        drawing.TextStyles().SetCurrent(sheet);
    }

    // Height 0 means the height of the style and a negative one a label in pixels. The setters are
    // checked for acceptance, so arguments must be in range. The final Update leaves the text
    // unchanged in the sense of IsChanged, with valid corners.
    VzDbTextWin* Text(std::u16string_view s, double x, double y, double h, int align = 0, double rotation = 0.0) {
        VzDbTextWin* t = model->NewTextWin(true);
        EXPECT_NE(t, nullptr);
        if (!t)
            return nullptr;
        t->SetText(s);
        t->SetPosition(CGePoint{x, y});
        EXPECT_TRUE(t->SetHeight(h));
        EXPECT_TRUE(t->SetAlign(align));
        EXPECT_TRUE(t->SetRotation(rotation));
        t->Update();
        return t;
    }

    VzDbTextStyle* sheet = nullptr;
};

// The text in what is printed on failure, which tells apart the rounds of the loops that call
// this.
void ExpectPoint(const CGePoint& p, double x, double y, const std::string& what, double tol = 1e-9) {
    EXPECT_NEAR(p.x, x, tol) << what;
    EXPECT_NEAR(p.y, y, tol) << what;
}

// ---- measuring ----

// The width of each text from the face's own tables, read by fontTools: the advance widths (hmtx) of the
// characters' glyphs (.notdef for a character the face lacks), over the height of the capital I (the top of
// its glyph), times the height and the width factor.
TEST_F(TextWinTest, WidthIsTheSumOfTheFaceAdvancesAtTheCapHeightAsFontToolsReadsThem) {
    // Fails instead of skipping, so a machine without the tools cannot pass for one where the
    // widths were compared.
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    struct Case {
        std::u16string face, text;
        double height, widthFactor;
    };
    const std::vector<Case> cases = {
        {u"Arial", u"Wall 12", 2.5, 1.0},
        {u"Arial", u"\u00C5ngstr\u00F6m \u00FF", 1.0, 0.5},
        {u"Arial", u"AB\U0001F600C", 3.0, 1.0},  // a pair beyond the plane: one character, the face lacks it
        {u"Tahoma", u"Quay 4.5 m", 0.75, 2.0},
        {u"MS Shell Dlg", u"%%d", 1.0, 1.0},     // measured as stored, not as displayed
        {u"Liberation Serif", u"Fa\u00E7ade", 10.0, 0.05},
    };
    // The cases are written out as a Python list of tuples, so both sides work from the same table
    // and the results come back in its order.
    std::string script =
        "import subprocess\n"
        "from fontTools.ttLib import TTFont\n"
        "cases = [\n";
    for (const Case& c : cases) {
        std::string codes;
        for (size_t i = 0; i < c.text.size(); ++i) {
            uint32_t code = c.text[i];
            // A high surrogate followed by another unit is joined into one character. For D83D
            // DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of i passes
            // over the second half, which would otherwise be counted as a character.
            if (code >= 0xD800 && code <= 0xDBFF && i + 1 < c.text.size()) {
                code = 0x10000 + ((code - 0xD800) << 10) + (c.text[i + 1] - 0xDC00);
                ++i;
            }
            codes += std::to_string(code) + ",";
        }
        // The face name goes between single quotes as it is, so a name with an apostrophe would
        // break the script. std::to_string writes six decimals, which is enough for the heights
        // and factors in the table.
        script += "  (" + std::string("'") + ToUtf8(c.face) + "', [" + codes + "], " + std::to_string(c.height) +
                  ", " + std::to_string(c.widthFactor) + "),\n";
    }
    // fc-match names the font file the system uses for the face, also when it puts another in its
    // place. With advances adding up to 3000 units and a capital I 1500 units high, height 2.5 and
    // factor 1 give 3000 / 1500 * 2.5 = 5. The glyf table must exist, so this works for TrueType
    // outlines. repr prints enough digits to read the same double back.
    script +=
        "]\n"
        "for face, codes, h, w in cases:\n"
        "    path = subprocess.run(['fc-match', '-f', '%{file}', face + ':style=Regular'], capture_output=True,\n"
        "                          text=True).stdout\n"
        "    f = TTFont(path, fontNumber=0)\n"
        "    cmap = f.getBestCmap()\n"
        "    hmtx = f['hmtx']\n"
        "    cap = f['glyf'][cmap[ord('I')]].yMax\n"
        "    total = sum(hmtx[cmap.get(c, '.notdef')][0] for c in codes)\n"
        "    print(repr(total / cap * h * w))\n";
    const auto out = RunSystemPython(script);
    // The order matters: the result is looked into only once it is known to exist.
    if (!out || out->find("No module named") != std::string::npos)
        GTEST_FAIL() << "no fontTools";
    std::vector<double> expected;
    size_t start = 0;
    // One number is taken from each line. When the last line has no line break, end is npos and
    // substr stops at the end of the text. Output that is not a number makes std::stod throw,
    // which fails the test.
    while (start < out->size()) {
        const size_t end = out->find('\n', start);
        expected.push_back(std::stod(out->substr(start, end - start)));
        start = end == std::string::npos ? out->size() : end + 1;
    }
    // Must stop the test on a mismatch, because the loop below indexes expected by the case
    // number.
    ASSERT_EQ(expected.size(), cases.size()) << *out;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        VzDbTextStyle* style = drawing.TextStyles().Add(u"", c.face, true);
        ASSERT_NE(style, nullptr);
        style->SetFont(c.face, true);
        VzDbTextWin* t = Text(c.text, 0, 0, c.height);
        // The helper measured with the current style, so the style and factor set here need the
        // second Update before the width counts.
        t->SetStyle(style);
        t->SetWidthFactor(c.widthFactor);
        t->Update();
        // The engine keeps the face's metrics in doubles: only rounding separates the two sums.
        EXPECT_NEAR(t->textWidth, expected[i], 1e-9 * expected[i]) << ToUtf8(c.face) << " " << ToUtf8(c.text);
    }
}

TEST_F(TextWinTest, AFontThatIsNotInstalledMeasuresWithTheFaceInItsPlaceAndKeepsItsName) {
    VzDbTextStyle* missing = drawing.TextStyles().Add(u"Old", u"Zorvix Missing Face", true);
    ASSERT_NE(missing, nullptr);
    missing->SetFont(u"Zorvix Missing Face", true);
    VzDbTextWin* t = Text(u"Plan", 0, 0, 1);
    t->SetStyle(missing);
    t->Update();
    // A loose bound, since the face that stands in depends on the machine; it shows that the text
    // was measured and not left without a width.
    EXPECT_GT(t->textWidth, 0.5);
    // The replacement serves for measuring and is not written back into the style, or saving the
    // drawing would lose the name.
    EXPECT_EQ(missing->fontName, u"Zorvix Missing Face");
    // A text whose style is a vector font is measured with the system face put in that font's place.
    VzDbTextStyle* vector = drawing.TextStyles().Add(u"Strokes", u"simplex", false);
    ASSERT_NE(vector, nullptr);
    t->SetStyle(vector);
    t->Update();
    EXPECT_GT(t->textWidth, 0.5);
}

TEST_F(TextWinTest, ADrawingNamingAMissingFaceLoadsMeasuresAndSavesTheNameItHad) {
    VzDbTextStyle* missing = drawing.TextStyles().Add(u"Old", u"Zorvix Missing Face", true);
    ASSERT_NE(missing, nullptr);
    missing->SetFont(u"Zorvix Missing Face", true);
    VzDbTextWin* t = Text(u"Survey 2019", 5, 6, 2.5, 4, 0.5);
    t->SetStyle(missing);
    drawing.UpdateAllBlocks();  // as a drawing in use is
    // With no buffer the call returns the size needed, and the second call fills a buffer of that
    // size.
    const int64_t size = drawing.SaveToMemory(nullptr, 0);
    // Also keeps the subtraction of 8 below from giving an empty image or, for a smaller size, a
    // huge unsigned length.
    ASSERT_GT(size, 8);
    std::vector<uint8_t> image(static_cast<size_t>(size));
    ASSERT_EQ(drawing.SaveToMemory(image.data(), image.size()), size);
    // The last 8 bytes are left out of what is loaded, and the second image is shortened in the
    // same way before the two are compared.
    image.resize(static_cast<size_t>(size - 8));

    VzDrawing read;
    read.ResetToDefaults();
    ASSERT_TRUE(read.LoadFromMemory(image.data(), image.size()));
    // Widths and corners are worked out from the loaded values here, before they are compared with
    // those of the first drawing.
    read.UpdateAllBlocks();
    VzDbEntity* e = read.ModelSpace()->LastEntity();
    ASSERT_NE(e, nullptr);
    // The cast that follows is valid only for this type, so a mismatch ends the test.
    ASSERT_EQ(e->type, kEntTypeTextWin);
    auto* back = static_cast<VzDbTextWin*>(e);
    EXPECT_EQ(back->Style()->fontName, u"Zorvix Missing Face");
    EXPECT_DOUBLE_EQ(back->textWidth, t->textWidth);
    for (size_t k = 0; k < 4; ++k)
        ExpectPoint(back->GetCorners()[k], t->GetCorners()[k].x, t->GetCorners()[k].y, "corner after reading");
    std::vector<uint8_t> again(static_cast<size_t>(size));
    ASSERT_EQ(read.SaveToMemory(again.data(), again.size()), size);
    again.resize(static_cast<size_t>(size - 8));
    EXPECT_TRUE(again == image) << "the second image differs";
}

// ---- the box ----

TEST_F(TextWinTest, AlignmentAndRotationPlaceTheCornersAboutThePosition) {
    const double h = 2.0, a = M_PI / 6;
    struct Case {
        int align;
        double left, below;  // of the box from the position, in widths and heights
    };
    const Case cases[] = {
        {0, 0, 0},     {1, 0.5, 0},   {2, 1, 0},   {3, 0, 0.5}, {4, 0.5, 0.5},
        {5, 1, 0.5},   {6, 0, 1},     {7, 0.5, 1}, {8, 1, 1},
    };
    for (const Case& c : cases) {
        VzDbTextWin* t = Text(u"Door 3", 10, 20, h, c.align, a);
        const double w = t->textWidth;
        ASSERT_GT(w, 0.0);
        // Turns an offset in the text's own directions by the angle a and adds it to the position
        // (10, 20).
        const auto at = [&](double dx, double dy) {
            return CGePoint{10 + dx * std::cos(a) - dy * std::sin(a), 20 + dx * std::sin(a) + dy * std::cos(a)};
        };
        const double l = c.left * w, d = c.below * h;
        // The corners run lower left, lower right, upper right, upper left as seen along the text.
        // For code 4 at height 2 the first is w / 2 back and 1 down from the position, before
        // turning.
        const CGePoint expected[4] = {at(-l, -d), at(w - l, -d), at(w - l, h - d), at(-l, h - d)};
        for (int k = 0; k < 4; ++k) {
            const std::string what = "align " + std::to_string(c.align) + " corner " + std::to_string(k);
            ExpectPoint(t->GetCorners()[size_t(k)], expected[k].x, expected[k].y, what);
        }
        // The anchor is the first corner, whatever the alignment.
        ExpectPoint(t->anchor, expected[0].x, expected[0].y, "anchor");
    }
    // An alignment outside the codes is refused; a damaged one from a file counts as baseline left.
    VzDbTextWin* t = Text(u"Door 3", 10, 20, h, 4);
    EXPECT_FALSE(t->SetAlign(9));
    EXPECT_EQ(t->align, 4);
    // The bounding box of a turned rectangle has the same centre as the rectangle, so its middle
    // can be compared with the position at this angle too.
    ExpectPoint(CGePoint{(t->extents.x1 + t->extents.x2) / 2, (t->extents.y1 + t->extents.y2) / 2}, 10, 20, "centred");
    // Written straight into the field, since SetAlign would refuse it; this is how a value from a
    // file gets past the range check.
    t->align = 200;
    t->Update();
    ExpectPoint(t->anchor, 10, 20, "unknown code");
}

TEST_F(TextWinTest, HeightZeroTakesTheStyleHeightAndLabelsArePoints) {
    // Set before the texts are made, because a text of height 0 takes it when it is measured.
    sheet->SetHeight(4.0);
    VzDbTextWin* own = Text(u"AB", 0, 0, 4.0);
    VzDbTextWin* byStyle = Text(u"AB", 0, 0, 0.0);
    EXPECT_DOUBLE_EQ(byStyle->textWidth, own->textWidth);
    EXPECT_DOUBLE_EQ(byStyle->GetCorners()[2].y, 4.0);

    EXPECT_TRUE(own->SetHeight(-50.0));
    // -50 is the lowest height taken, and a refused value leaves the height at the last good one.
    EXPECT_FALSE(own->SetHeight(-50.5));
    EXPECT_EQ(own->height, -50.0);
    VzDbTextWin* label = Text(u"Room", 4, 5, -10);
    EXPECT_TRUE(label->IsLabel());
    EXPECT_EQ(label->extents.x1, 4);
    EXPECT_EQ(label->extents.y1, 5);
    EXPECT_EQ(label->extents.x2, 4);
    EXPECT_EQ(label->extents.y2, 5);
    EXPECT_EQ(label->extentsSize, 0.0);
    // The label counts as its position, (4, 5): this window holds that point, while the next one
    // starts at x = 4.5 and misses it.
    EXPECT_TRUE(label->HitTest(CGeLine{3, 4, 5, 6}, 1, 1));
    EXPECT_FALSE(label->HitTest(CGeLine{4.5, 4, 6, 6}, 1, 1));
    // Its box in drawing units is not known: it draws nothing (no stale box at the origin).
    VzDrawBuffer buffer;
    buffer.Allocate(100, 10);
    label->Draw(buffer);
    EXPECT_EQ(buffer.runCount, 0u);
}

TEST_F(TextWinTest, PickingUsesTheTurnedBoxNotItsExtents) {
    VzDbTextWin* t = Text(u"Long label text", 0, 0, 1, 0, M_PI / 4);
    const auto& c = t->GetCorners();
    // Halfway between opposite corners is the middle of the box at any angle.
    const CGePoint mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    const auto around = [](const CGePoint& p, double r) { return CGeLine{p.x - r, p.y - r, p.x + r, p.y + r}; };
    // A click inside the box, and one on its edge.
    EXPECT_TRUE(t->HitTest(around(mid, 0.01), 0, 1));
    EXPECT_TRUE(t->HitTest(around(c[1], 0.01), 1, 0));
    // Inside the extents but beside the turned box: the lower-right corner of the extents.
    const CGePoint empty{t->extents.x2 - 0.5, t->extents.y1 + 0.5};
    EXPECT_FALSE(t->HitTest(around(empty, 0.1), 1, 1));
    // A window around everything.
    EXPECT_TRUE(t->HitTest(CGeLine{t->extents.x1 - 1, t->extents.y1 - 1, t->extents.x2 + 1, t->extents.y2 + 1}, 0, 0));
    // The draw buffer gets the box as one closed run of four points.
    VzDrawBuffer buffer;
    buffer.Allocate(100, 10);
    t->Draw(buffer);
    // Fatal, since the checks below read the first run.
    ASSERT_EQ(buffer.runCount, 1u);
    EXPECT_EQ(buffer.runLengths[0], 4u);
    EXPECT_EQ(buffer.runFlags[0], kRunClosed);
    for (size_t k = 0; k < 4; ++k)
        ExpectPoint(buffer.points[k], c[k].x, c[k].y, "drawn corner");
    CGePolyline outline;
    t->GetOutline(outline);
    EXPECT_TRUE(outline.IsClosed());
    size_t k = 0;
    for (const CGeVertex* v = outline.First(); v; v = v->Next(), ++k)
        ExpectPoint(v->Point(), c[k].x, c[k].y, "outline corner");
    EXPECT_EQ(k, 4u);
}

// ---- transforms, grips and snap ----

TEST_F(TextWinTest, TransformsTurnScaleAndMirrorThePlacement) {
    VzDbTextWin* t = Text(u"Axis", 2, 1, 1.5);
    // A copy, so that the Update after the turn cannot change the corners it is compared with.
    const auto before = t->GetCorners();
    // A quarter turn about (2, 1) takes the offset (dx, dy) to (-dy, dx), which is what the loop
    // below spells out.
    t->Rotate(CGePoint{2, 1}, M_PI / 2);
    t->Update();
    EXPECT_NEAR(t->rotation, M_PI / 2, 1e-12);
    for (size_t k = 0; k < 4; ++k)
        ExpectPoint(t->GetCorners()[k], 2 - (before[k].y - 1), 1 + (before[k].x - 2), "turned corner");
    // The height takes the size of the y factor; the width follows at the next measurement.
    const double width = t->textWidth;
    t->Scale(CGePoint{0, 0}, 1, 2);
    EXPECT_EQ(t->height, 3.0);
    EXPECT_DOUBLE_EQ(t->textWidth, width);
    t->Update();
    EXPECT_NEAR(t->textWidth, 2 * width, 1e-9);
    // The sign of the factor moves the position but does not reach the height, which would
    // otherwise turn negative and make the text a label.
    t->Scale(CGePoint{0, 0}, 1, -1);
    EXPECT_EQ(t->height, 3.0);
    // A label keeps its pixel size.
    VzDbTextWin* label = Text(u"P1", 0, 0, -12);
    label->Scale(CGePoint{0, 0}, 3, 3);
    EXPECT_EQ(label->height, -12.0);
    // Mirrored about the x axis the text runs the other way round, readable.
    VzDbTextWin* m = Text(u"Axis", 0, 2, 1, 0, M_PI / 6);
    m->Mirror(0, 0, 1, 0);
    ExpectPoint(m->position, 0, -2, "mirrored position");
    // The mirrored angle -M_PI / 6 is kept as the same direction with a full turn added.
    EXPECT_NEAR(m->rotation, 2 * M_PI - M_PI / 6, 1e-12);
    m->Move(CGePoint{1, 1});
    ExpectPoint(m->position, 1, -1, "moved");
}

TEST_F(TextWinTest, GripsMoveAndTurnAndTheInsertionSnapFindsThePosition) {
    VzDbTextWin* t = Text(u"Gate", 3, 4, 1, 0, 0.5);
    VzGrip g;
    // Grip 1 turns the text about its position and grip 0 moves it; other numbers are refused both
    // for reading and for moving.
    ASSERT_TRUE(t->GetGrip(1, g));
    EXPECT_EQ(g.kind, 1);
    EXPECT_EQ(g.angle, 0.5);
    ExpectPoint(g.basePoint, 3, 4, "turning grip base");
    EXPECT_FALSE(t->GetGrip(2, g));
    // The target (3, 9) lies straight above the position (3, 4), so the direction to it is a
    // quarter turn. The distance plays no part.
    EXPECT_TRUE(t->MoveGrip(1, CGePoint{3, 9}));
    EXPECT_NEAR(t->rotation, M_PI / 2, 1e-12);
    EXPECT_FALSE(t->IsChanged());  // recomputed at once
    EXPECT_TRUE(t->MoveGrip(0, CGePoint{-1, -1}));
    ExpectPoint(t->anchor, -1, -1, "anchor follows the grip");
    EXPECT_FALSE(t->MoveGrip(5, CGePoint{0, 0}));

    VzSnapRequest request;
    // Half a unit to the left of the position; the snap gives back the exact position and not the
    // cursor.
    request.cursor = CGePoint{-1.5, -1};
    request.modes = kSnapInsertion;
    EXPECT_TRUE(t->Snap(request));
    ExpectPoint(request.point, -1, -1, "snap");
    // A text offers its insertion point and no end point, so the same cursor finds nothing in this
    // mode.
    request.modes = kSnapEnd;
    EXPECT_FALSE(t->Snap(request));
}

// ---- setters ----

TEST_F(TextWinTest, SettersKeepTheirRangesAndTheTextLosesOnlyControlCharacters) {
    VzDbTextWin* t = Text(u"", 0, 0, 1);
    struct WidthCase {
        double value;
        bool ok;
    };
    // 0 is taken besides the range from 0.05 to 20. NAN compares false with everything, so a check
    // that merely looks for values outside the range would let it through.
    for (const WidthCase& c : {WidthCase{0, true}, {0.05, true}, {20, true}, {0.04, false}, {20.5, false},
                               {-1, false}, {NAN, false}}) {
        // Gives a refused value a known factor to leave in place, whatever the case before has
        // set.
        t->SetWidthFactor(1.0);
        EXPECT_EQ(t->SetWidthFactor(c.value), c.ok) << c.value;
        EXPECT_EQ(t->widthFactor, c.ok ? c.value : 1.0) << c.value;
    }
    for (int v : {-50, 0, 50})
        EXPECT_TRUE(t->SetLabelOffsetX(v) && t->SetLabelOffsetY(v)) << v;
    EXPECT_FALSE(t->SetLabelOffsetX(51));
    EXPECT_FALSE(t->SetLabelOffsetY(-51));
    // The loop above ended with 50, and the refused 51 must not replace it or be clamped to it
    // unnoticed, since the setter returned false.
    EXPECT_EQ(t->labelDx, 50);

    t->SetText(u"A\tB\r\n");
    EXPECT_EQ(t->Text(), u"AB");
    t->SetText(u"%%d");
    EXPECT_EQ(t->GetDisplayText(), u"\u00B0");
    EXPECT_EQ(t->Text(), u"%%d");
    // Cut at the limit, never inside a pair.
    std::u16string longText(VzDbTextWin::kMaxChars - 1, u'x');
    // The pair starts on the last unit allowed. Its second half would not fit, so the pair is
    // dropped with what follows it.
    longText += u"\U0001F600yz";
    t->SetText(longText);
    EXPECT_EQ(t->Text().size(), VzDbTextWin::kMaxChars - 1);
    // Here the pair takes exactly the last two units allowed, so it is kept whole and just the yz
    // is cut.
    longText = std::u16string(VzDbTextWin::kMaxChars - 2, u'x') + u"\U0001F600yz";
    t->SetText(longText);
    EXPECT_EQ(t->Text().size(), VzDbTextWin::kMaxChars);
    EXPECT_TRUE(IsSurrogatePairAt(t->Text(), VzDbTextWin::kMaxChars - 2));
    EXPECT_TRUE(t->IsBlank() == false);
}

TEST_F(TextWinTest, EachChangeReportsOnceAndUndoGivesItBack) {
    // The starting values differ from those set in the table below, because an equal value reports
    // nothing.
    VzDbTextWin* t = Text(u"Old", 1, 2, 1.5, 0, 0.25);
    EventLog log;
    log.Listen({kEventEntityProp});
    struct Case {
        const char* name;
        std::function<void()> change;
        int32_t prop;
    };
    // The functions hold t by reference and run later in the loop, so t must stay the same entity
    // through undo and redo.
    const std::vector<Case> cases = {
        {"height", [&] { t->SetHeight(3); }, VZ_PROP_TEXTWIN_HEIGHT},
        {"text", [&] { t->SetText(u"New"); }, VZ_PROP_TEXTWIN_TEXT},
        {"align", [&] { t->SetAlign(5); }, VZ_PROP_TEXTWIN_ALIGN},
        {"x", [&] { t->SetX(7); }, VZ_PROP_TEXTWIN_POSX},
        {"width", [&] { t->SetWidthFactor(0.5); }, VZ_PROP_TEXTWIN_W},
        {"rotation", [&] { t->SetRotation(-M_PI / 2); }, VZ_PROP_TEXTWIN_ROTATION},
    };
    for (const Case& c : cases) {
        // Clears the changed state left by the round before; without it the IsChanged check would
        // prove nothing about this change.
        t->Update();
        const WrittenRecord before = WriteRecord(*t);
        log.events.clear();
        // The group makes the change one step, so a single Undo takes all of it back.
        drawing.undo.BeginGroup();
        c.change();
        drawing.undo.EndGroup();
        // Fatal, because the next line reads the first event.
        ASSERT_EQ(log.Of(kEventEntityProp).size(), 1u) << c.name;
        EXPECT_EQ(log.events[0].ints[0], c.prop) << c.name;
        EXPECT_TRUE(t->IsChanged()) << c.name;
        const WrittenRecord after = WriteRecord(*t);
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        EXPECT_EQ(WriteRecord(*t).bytes, before.bytes) << c.name;
        // Leaves the change in place, so the rounds build on one another and a new row must fit
        // the state reached by then.
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        EXPECT_EQ(WriteRecord(*t).bytes, after.bytes) << c.name;
    }
    // An equal value, a refused one, the style and the pixel offsets report nothing.
    log.events.clear();
    t->SetHeight(t->height);
    t->SetHeight(-60);
    t->SetAlign(9);
    t->SetLabelOffsetX(3);
    t->SetStyle(drawing.TextStyles().FindDefaultStyle());
    EXPECT_TRUE(log.events.empty());
    // A quiet block stores without a report.
    model->NoNotify = true;
    t->SetText(u"Quiet");
    model->NoNotify = false;
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(t->Text(), u"Quiet");
}

TEST_F(TextWinTest, TransformsReportTheValuesTheyChangeAndUndoPutsThemBack) {
    VzDbTextWin* t = Text(u"Turn", 1, 2, 1.5, 0, 0.25);
    EventLog log;
    log.Listen({kEventEntityProp});
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<int32_t> props;
    };
    // The rows build on one another. The move takes (1, 2) to (2, 2), so y is not reported.
    // Turning by 0.5 gives about (0.80, 2.71) and scaling doubles it to about (1.59, 5.43). The
    // mirror is about the y axis and changes just the sign of x and the angle, so neither y nor
    // the height is reported.
    const std::vector<Case> cases = {
        {"move", [&] { t->Move(CGePoint{1, 0}); }, {VZ_PROP_TEXTWIN_POSX}},
        {"rotate", [&] { t->Rotate(CGePoint{0, 0}, 0.5); },
         {VZ_PROP_TEXTWIN_POSX, VZ_PROP_TEXTWIN_POSY, VZ_PROP_TEXTWIN_ROTATION}},
        {"scale", [&] { t->Scale(CGePoint{0, 0}, 2, 2); },
         {VZ_PROP_TEXTWIN_POSX, VZ_PROP_TEXTWIN_POSY, VZ_PROP_TEXTWIN_HEIGHT}},
        {"mirror", [&] { t->Mirror(0, 0, 0, 1); }, {VZ_PROP_TEXTWIN_POSX, VZ_PROP_TEXTWIN_ROTATION}},
        {"grip", [&] { t->MoveGrip(0, CGePoint{-4, -4}); }, {VZ_PROP_TEXTWIN_POSX, VZ_PROP_TEXTWIN_POSY}},
    };
    for (const Case& c : cases) {
        t->Update();
        const WrittenRecord before = WriteRecord(*t);
        log.events.clear();
        drawing.undo.BeginGroup();
        c.change();
        drawing.undo.EndGroup();
        std::vector<int32_t> reported;
        for (const auto& e : log.Of(kEventEntityProp))
            reported.push_back(e.ints[0]);
        // Compares whole lists, so the order of the reports counts and a repeated or extra one
        // fails.
        EXPECT_EQ(reported, c.props) << c.name;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        EXPECT_EQ(WriteRecord(*t).bytes, before.bytes) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
    }
}

// ---- file record ----

TEST_F(TextWinTest, RecordRoundTripsAndCarriesPixelOffsetsOnlyForLabels) {
    VzDbTextWin* plain = Text(u"Kitchen \u00E9 \U0001F600", 1.25, -2.5, 0.35, 7, 1.0);
    VzDbTextWin* label = Text(u"P", 1, 2, -12);
    label->SetLabelOffsetX(-7);
    label->SetLabelOffsetY(33);
    const WrittenRecord wp = WriteRecord(*plain), wl = WriteRecord(*label);
    // The count takes 2 bytes and a UTF-16 unit 2 more. The last character is a pair, so this text
    // has 12 units and takes 26 bytes.
    const size_t textBytes = 2 + 2 * plain->Text().size();
    EXPECT_EQ(wp.bytes.size() - wp.baseSize, 8u + 5 * 8 + 1 + textBytes);
    // The fixed part is 8 + 40 + 1 = 49 bytes. The label adds 4 for the offsets, 2 for the count
    // and 2 for its one letter, 57 in all.
    EXPECT_EQ(wl.bytes.size() - wl.baseSize, 8u + 5 * 8 + 1 + 4 + 2 + 2);
    for (VzDbTextWin* source : {plain, label}) {
        const WrittenRecord w = WriteRecord(*source);
        VzDbTextWin copy(model);
        ASSERT_TRUE(ReadRecord(copy, w.bytes));
        EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);
        EXPECT_EQ(copy.Text(), source->Text());
        EXPECT_EQ(copy.Style(), sheet);
        EXPECT_EQ(copy.labelDx, source->labelDx);
        EXPECT_EQ(copy.labelDy, source->labelDy);
    }
    // Version 139: a label's record ends with the text, no offsets; before 54 an elevation follows the
    // position.
    std::vector<uint8_t> old(wl.bytes.begin(), wl.bytes.begin() + long(wl.baseSize));
    std::vector<uint8_t> body(wl.bytes.begin() + long(wl.baseSize), wl.bytes.end());
    // Built from the current record by taking the first 49 bytes of the body, leaving out the 4
    // bytes of offsets and adding the last 4, which are the count and the letter.
    std::vector<uint8_t> v139 = old;
    v139.insert(v139.end(), body.begin(), body.begin() + 8 + 5 * 8 + 1);
    v139.insert(v139.end(), body.end() - 4, body.end());  // the text
    VzDbTextWin fromOld(model);
    ASSERT_TRUE(ReadRecord(fromOld, v139, 139));
    EXPECT_EQ(fromOld.labelDx, 0);
    EXPECT_EQ(fromOld.Text(), u"P");
    EXPECT_EQ(fromOld.height, -12.0);

    // Version 53: the elevation follows the position.
    uint64_t styleId = 0;
    // The id comes from a record just written, so it names a style that exists in this drawing; an
    // invented one would make the read fail.
    std::memcpy(&styleId, body.data(), sizeof styleId);
    RecordBytes v53;
    PutOldCommonPart(v53, 53);
    // The values must be put in the order the reader takes them: style, x, y, elevation, then
    // height, width factor, rotation and alignment, and last the counted text. They differ from
    // one another, so two fields read in the wrong order would show.
    v53.Put<uint64_t>(styleId).Put<double>(3.0).Put<double>(4.0).Put<double>(-2.5);
    v53.Put<double>(0.5).Put<double>(1.0).Put<double>(0.25).Put<uint8_t>(2);
    v53.Put<uint16_t>(2).Put<char16_t>(u'O').Put<char16_t>(u'K');
    VzDbTextWin from53(model);
    ASSERT_TRUE(ReadRecord(from53, v53.data, 53));
    EXPECT_EQ(from53.position.x, 3.0);
    EXPECT_EQ(from53.position.y, 4.0);
    EXPECT_EQ(from53.elevation, -2.5);
    EXPECT_EQ(from53.height, 0.5);
    EXPECT_EQ(from53.rotation, 0.25);
    EXPECT_EQ(from53.align, 2);
    EXPECT_EQ(from53.Text(), u"OK");
    EXPECT_EQ(from53.Style(), sheet);
}

TEST_F(TextWinTest, TheLongestTextReadsBackAndDamagedRecordsFail) {
    // Exactly at the limit, so the reader must accept this count and refuse the one above it
    // below.
    VzDbTextWin* t = Text(std::u16string(VzDbTextWin::kMaxChars, u'w'), 0, 0, 1);
    const WrittenRecord w = WriteRecord(*t);
    VzDbTextWin copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(copy.Text().size(), VzDbTextWin::kMaxChars);

    // A text count beyond what the writer writes.
    VzDbTextWin* small = Text(u"Hall", 0, 0, 1);
    WrittenRecord ws = WriteRecord(*small);
    std::vector<uint8_t> bytes = ws.bytes;
    const uint16_t tooLong = VzDbTextWin::kMaxChars + 1;
    // The text ends the record: four letters take 8 bytes, and the count is the 2 bytes before
    // them.
    std::memcpy(bytes.data() + bytes.size() - 2 - 8, &tooLong, 2);
    bool error = false;
    VzDbTextWin other(model);
    EXPECT_FALSE(ReadRecord(other, bytes, 0, &error));
    EXPECT_TRUE(error);
    // A style id that names no style, an endless position, every cut.
    bytes = ws.bytes;
    const uint64_t noStyle = 0x7FFFFFFF12345ULL;
    std::memcpy(bytes.data() + ws.baseSize, &noStyle, sizeof noStyle);
    EXPECT_FALSE(ReadRecord(other, bytes, 0, &error));
    bytes = ws.bytes;
    const double endless = INFINITY;
    // The x coordinate follows the 8 bytes of the style id. A position that is not finite must
    // fail the read and not enter the drawing.
    std::memcpy(bytes.data() + ws.baseSize + 8, &endless, sizeof endless);
    error = false;
    EXPECT_FALSE(ReadRecord(other, bytes, 0, &error));
    EXPECT_TRUE(error);
    for (size_t cut = ws.baseSize; cut < ws.bytes.size(); ++cut) {
        VzDbTextWin part(model);
        // Reset in every round, so that a true from an earlier cut cannot stand in for a missing
        // report.
        error = false;
        EXPECT_FALSE(ReadRecord(part, std::vector<uint8_t>(ws.bytes.begin(), ws.bytes.begin() + long(cut)), 0, &error))
            << cut;
        EXPECT_TRUE(error) << cut;
    }
}

TEST_F(TextWinTest, CopyCarriesEverythingAndTheRecordMatches) {
    // A negative height makes it a label, so the pixel offset set below is part of the records
    // compared.
    VzDbTextWin* t = Text(u"Stair %%d", 3, 4, -20, 5, 0.3);
    t->SetLabelOffsetX(-4);
    t->SetWidthFactor(0.8);
    auto* copy = static_cast<VzDbTextWin*>(t->CopyToBlock(model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type, kEntTypeTextWin);
    // The copy is measured on its own before the comparison, which shows that Update leaves the
    // stored values as they were.
    copy->Update();
    const WrittenRecord a = WriteRecord(*t), b = WriteRecord(*copy);
    EXPECT_EQ(std::vector<uint8_t>(a.bytes.begin() + long(a.baseSize), a.bytes.end()),
              std::vector<uint8_t>(b.bytes.begin() + long(b.baseSize), b.bytes.end()));
}

TEST_F(TextWinTest, ACopyIntoAnotherDrawingNamesThatDrawingsStyleOfTheSameName) {
    VzDbTextWin* t = Text(u"Level 2", 1, 1, 1.25);
    VzDrawing other;
    other.ResetToDefaults();
    VzDbEntity* copy = t->CopyToDrawing(other.ModelSpace());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->type, kEntTypeTextWin);
    auto* c = static_cast<VzDbTextWin*>(copy);
    ASSERT_NE(c->Style(), nullptr);
    // The copy must not point to a style of the source drawing, since the two drawings do not live
    // equally long.
    EXPECT_NE(c->Style(), sheet);
    EXPECT_EQ(c->Style(), other.TextStyles().FindStyle(u"Sheet"));
    EXPECT_EQ(c->Style()->fontName, u"Arial");
    c->Update();
    // The same face, height and factor give the same width, so the copied style measures like the
    // first one.
    EXPECT_DOUBLE_EQ(c->textWidth, t->textWidth);
}

// ---- properties ----

TEST_F(TextWinTest, PropertyValuesAndTexts) {
    sheet->SetHeight(2.0);
    // Height 0 makes the height row show the by-style caption, and the control code makes the
    // stored and the displayed text differ.
    VzDbTextWin* t = Text(u"N%%d 4", 1.5, -2, 0, 3, M_PI / 2);
    // A heading in row 0 and the eight properties listed below; row 9 is already past the end.
    EXPECT_EQ(t->GetOwnPropRowCount(), 9);
    VzPropItem row;
    row.Init();
    ASSERT_TRUE(t->GetPropRow(0, row));
    EXPECT_EQ(row.editKind, VZ_EDIT_HEADING);
    EXPECT_EQ(row.caption, EngineLangTable().Lookup(u"PROP_TEXTWIN"));
    const int32_t ids[] = {VZ_PROP_TEXTWIN_TEXT, VZ_PROP_TEXTWIN_TEXTSTYLE, VZ_PROP_TEXTWIN_POSX,
                           VZ_PROP_TEXTWIN_POSY, VZ_PROP_TEXTWIN_ALIGN,     VZ_PROP_TEXTWIN_HEIGHT,
                           VZ_PROP_TEXTWIN_ROTATION, VZ_PROP_TEXTWIN_W};
    for (int i = 1; i <= 8; ++i) {
        ASSERT_TRUE(t->GetPropRow(i, row));
        EXPECT_EQ(row.id, ids[i - 1]) << i;
    }
    ASSERT_TRUE(t->GetPropRow(5, row));
    EXPECT_EQ(row.choices, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(t->GetPropRow(2, row));
    EXPECT_EQ(row.choices.size(), drawing.TextStyles().Count());
    EXPECT_FALSE(t->GetPropRow(9, row));

    std::u16string text;
    ASSERT_TRUE(t->GetPropText(VZ_PROP_TEXTWIN_HEIGHT, text));
    EXPECT_EQ(text, EngineLangTable().Lookup(u"PROP_BYSTYLE"));
    t->SetHeight(-10);
    ASSERT_TRUE(t->GetPropText(VZ_PROP_TEXTWIN_HEIGHT, text));
    // Just the start is compared, because the shown height may carry more after the number.
    EXPECT_EQ(text.substr(0, 3), u"-10");
    ASSERT_TRUE(t->GetPropText(VZ_PROP_TEXTWIN_TEXTSTYLE, text));
    // The style row works with serials as text, while GetProp below gives the style's handle and
    // its name.
    EXPECT_EQ(text, UInt64ToText(sheet->Serial()));

    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(t->GetProp(VZ_PROP_TEXTWIN_DISPTEXT));
    EXPECT_EQ(x.text, u"N\u00B0 4");
    ASSERT_TRUE(t->GetProp(VZ_PROP_TEXTWIN_NCHARS));
    // Counts the stored characters: N, two percent signs, d, a space and 4 make 6, though the
    // displayed text has 4.
    EXPECT_EQ(x.intValue, 6);
    ASSERT_TRUE(t->GetProp(VZ_PROP_TEXTWIN_TEXTSTYLE));
    EXPECT_EQ(x.handle, sheet);
    EXPECT_EQ(x.text, u"Sheet");

    // Puts: a style by name or by handle of this drawing only; offsets and alignment by range.
    EXPECT_TRUE(t->SetPropText(VZ_PROP_TEXTWIN_ALIGN, u"4294967300"));
    EXPECT_EQ(t->align, 3);
    x.text = u"standard";
    EXPECT_TRUE(t->PutProp(VZ_PROP_TEXTWIN_TEXTSTYLE, kVzPropText));
    EXPECT_EQ(t->Style(), drawing.TextStyles().FindDefaultStyle());
    VzDrawing other;
    other.ResetToDefaults();
    // A style with a matching name exists here too, but a handle is accepted by the drawing it
    // belongs to, not by its name.
    x.handle = other.TextStyles().FindDefaultStyle();
    EXPECT_FALSE(t->PutProp(VZ_PROP_TEXTWIN_TEXTSTYLE, kVzPropHandle));
    x.handle = sheet;
    EXPECT_TRUE(t->PutProp(VZ_PROP_TEXTWIN_TEXTSTYLE, kVzPropHandle));
    EXPECT_EQ(t->Style(), sheet);
    x.intValue = 51;
    EXPECT_FALSE(t->PutProp(VZ_PROP_TEXTWIN_LBLDX, kVzPropInt));
    x.intValue = -50;
    EXPECT_TRUE(t->PutProp(VZ_PROP_TEXTWIN_LBLDY, kVzPropInt));
    EXPECT_EQ(t->labelDy, -50);
    // The unit after the number does not stop the value from being read.
    EXPECT_TRUE(t->SetPropText(VZ_PROP_TEXTWIN_POSX, u"12.5 m"));
    EXPECT_EQ(t->position.x, 12.5);
    EXPECT_TRUE(t->SetPropText(VZ_PROP_TEXTWIN_TEXT, u"A\tB"));
    EXPECT_EQ(t->Text(), u"AB");
    // The character count follows from the text, so it can be read but not put.
    EXPECT_FALSE(t->PutProp(VZ_PROP_TEXTWIN_NCHARS, kVzPropInt));
}

}  // namespace
}  // namespace textwin_test
