// The text on an arc: where its characters stand, its setters with their events and undo, its file record,
// extents, drawing, picking, grips, transforms, explode and properties.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "freetype_advances.h"
#include "../../database/event_log.h"
#include "../../foundation/text_test_python.h"
#include "../linear/record_test_bytes.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_outline.h"
#include "database/layer.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "database/text_style.h"
#include "database/value_text.h"
#include "foundation/lang_table.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "fonts/qy_glyph.h"
#include "fonts/text_place.h"
#include "entities/text/arc_text.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/utf_convert.h"
#include "test_paths.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Everything of an arc text that its setters, transforms and grips can change.
struct ArcTextState {
    // The order of these fields matters: Of fills them by position, so a field added or moved here
    // has to be added or moved there too.
    double cx, cy, radius, angle, height, width, spacing;
    bool clockwise;
    int32_t align;
    std::u16string text;
    VzDbTextStyle* style;

    static ArcTextState Of(const VzDbArcText& t) {
        return ArcTextState{t.centre.x, t.centre.y,  t.radius,    t.angle, t.height, t.widthFactor,
                            t.charSpacing, t.clockwise, t.align, t.Text(), t.Style()};
    }
    // Compares each field exactly, without tolerance, so undo has to put back the very same
    // numbers instead of computing them backwards. The style is compared by address.
    bool operator==(const ArcTextState&) const = default;
};

// One placed character as the arc text hands it out.
struct Placed {
    CGePoint origin;
    // Direction of the baseline in radians; the character's up direction is a quarter turn
    // further.
    double rotation;
    double width;    // height * width factor * ink width
    // The plain step of the glyph, before character spacing and before the stretch that text on
    // the outer circle gets.
    double advance;  // height * width factor * advance
    uint32_t code;
};

// Brings the difference into the range from -pi to pi, so angles on both sides of the wrap compare
// correctly: 0.1 against 2 pi - 0.1 gives 0.2, not nearly a full turn.
double AngleDiff(double a, double b) { return std::remainder(a - b, 2 * pi); }

// Fixture that gives each test a drawing with real stroke fonts and a log of property and add
// events. Make creates a text with an empty log behind it, PlacedOf collects where the characters
// stand, and PropEvents takes the property ids heard since the last call.
class ArcTextTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    ArcTextTest() {
        // These states are shared by the whole process, so they are reset before a test as well as
        // after it.
        ResetGeometryState();
        EnginePropExchange().Reset();
        EntityState().Reset();
        // The built-in vector fonts, so that characters have their strokes rather than the missing box.
        VzFontRegistry& reg = EngineFonts();
        // The folder belongs to the shared font registry, so it is remembered here and put back by
        // the destructor.
        savedFolder_ = reg.fontFolder;
        reg.fontFolder = FromUtf8(std::string(kVzTestSourceDir) + "/data/fonts");
        LoadBuiltinFonts(reg, reg.fontFolder);
        // The drawing is built by a base class before this body runs, when its styles could not
        // yet find these fonts, so they look for them again.
        drawing.TextStyles().ReloadFonts();
        // Listening starts last, so nothing from the setup is logged.
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    ~ArcTextTest() override {
        EnginePropExchange().Reset();
        EntityState().Reset();
        VzFontRegistry& reg = EngineFonts();
        // The registry is emptied first and the folder set afterwards, so the old folder stands
        // whatever the reset does to it.
        reg.Reset();
        reg.fontFolder = savedFolder_;
    }

    // The style's font has the glyph of the code (not the missing-character box).
    static bool HasGlyph(const VzDbArcText& t, uint32_t code) {
        // Evaluated from left to right: a text without a style, or a style without a font, gives
        // false and is not dereferenced.
        return t.Style() && t.Style()->Font() && t.Style()->Font()->HasChar(code);
    }

    // Adds a text of width factor 1 to model space and brings its extents up to date. The caller
    // gets null if the creator refuses.
    VzDbArcText* Make(std::u16string_view s, double cx, double cy, double r, double a, bool cw, double h,
                      int32_t align = 0, double spacing = 0.0) {
        VzDbArcText* t = model->AddArcText(s, CGePoint{cx, cy}, r, a, cw, h, 1.0, align);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_NE(t, nullptr);
        if (t) {
            // The creator has no parameter for the spacing, so it is set afterwards, and the
            // update then covers it.
            t->SetCharSpacing(spacing);
            t->Update();
        }
        // Creating the text and setting its spacing raise events too; clearing them lets a test
        // count only its own.
        log.events.clear();
        return t;
    }

    // Returns the property ids in the order they were heard and empties the log, so a second call
    // in a row gives an empty list.
    std::vector<int32_t> PropEvents() {
        std::vector<int32_t> ids;
        for (const LoggedEvent& e : log.events)
            if (e.id == VZ_EVENT_ENTPROP)
                ids.push_back(e.ints[0]);
        log.events.clear();
        return ids;
    }

    // Collects up to limit characters from the same walk the entity uses for placing. Spaces are
    // included, since they take a place although they draw nothing.
    static std::vector<Placed> PlacedOf(const VzDbArcText& t, size_t limit = VzDbArcText::kMaxChars) {
        std::vector<Placed> out;
        // Glyph measures are in units of the text height, so height times width factor turns them
        // into drawing units. The effective values count here, because a stored 0 means that the
        // style decides.
        const double hw = t.GetEffHeight() * t.GetEffWidthFactor();
        t.ForEachPlaced(limit, [&](const CQyGlyph& g, const VzTextPlace& p, uint32_t code, size_t) {
            out.push_back(Placed{CGePoint{p.x, p.y}, p.rotation, hw * g.right, hw * g.advance, code});
        });
        return out;
    }

    EventLog log;

private:
    std::u16string savedFolder_;
};

// ---- placement ----

TEST_F(ArcTextTest, EveryCharacterStandsOnItsCircleTangentAndUprightInReadingOrder) {
    // The cases combine both senses with the three alignments, and two of them add spacing, so the
    // sign of the direction and the alignment offset are tested together.
    struct Case {
        bool clockwise;
        int32_t align;
        double spacing;
    };
    const Case cases[] = {{true, 0, 0},   {true, 1, 0},   {true, 2, 0},    {false, 0, 0},
                          {false, 1, 0},  {false, 2, 0},  {true, 1, 0.5},  {false, 2, 0.25}};
    const double R = 10, H = 1.5, A = 1.0;
    const CGePoint C{3, -2};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cw " << c.clockwise << " align " << c.align << " s " << c.spacing);
        VzDbArcText* t = Make(u"WALL LINE", C.x, C.y, R, A, c.clockwise, H, c.align, c.spacing);
        // Makes sure the real letters are measured; the missing-character box would have other
        // widths.
        ASSERT_TRUE(HasGlyph(*t, u'W'));
        const std::vector<Placed> placed = PlacedOf(*t);
        // Nine, because the space between the words counts as a placed character.
        ASSERT_EQ(placed.size(), 9u);
        // Clockwise text stands on the inner circle with its tops outward; the other sense stands
        // on the outer circle, 10 + 1.5 = 11.5, with its tops inward. Both fill the same band
        // between the circles.
        const double Rt = c.clockwise ? R : R + H;
        // The sign with which the angle changes while reading: clockwise text runs towards smaller
        // angles.
        const double d = c.clockwise ? -1 : 1;
        double lastMid = 0;
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            const CGePoint dir{std::cos(p.rotation), std::sin(p.rotation)};
            const CGePoint up{-dir.y, dir.x};
            // The middle of the ink on the baseline, half a width from the origin. The character
            // touches its circle there and not at its origin.
            const CGePoint mid{p.origin.x + dir.x * p.width / 2, p.origin.y + dir.y * p.width / 2};
            const CGePoint radial{mid.x - C.x, mid.y - C.y};
            const double dist = std::hypot(radial.x, radial.y);
            // The middle of the baseline on the baseline circle, the baseline its tangent there.
            EXPECT_NEAR(dist, Rt, 1e-6) << i;
            EXPECT_NEAR((dir.x * radial.x + dir.y * radial.y) / dist, 0, 2e-4) << i;  // the chord aside
            // Tops outward for clockwise text, toward the centre otherwise: the band from R to R + H.
            EXPECT_NEAR((up.x * radial.x + up.y * radial.y) / dist, c.clockwise ? 1 : -1, 1e-6) << i;
            // Reading order: the angle runs with the sense of the text.
            const double midAngle = std::atan2(radial.y, radial.x);
            if (i > 0) {
                // The difference is wrapped first, so the check also holds where atan2 jumps from
                // pi to -pi.
                EXPECT_GT(d * AngleDiff(midAngle, lastMid), 0) << i;
            }
            lastMid = midAngle;
        }
        // The alignment: the first character begins, or the last ends, at the start angle; centred text
        // has its span's middle there (measured on the inner circle, where the text keeps its spacing).
        const double L = t->TextLength(VzDbArcText::kMaxChars);
        // The length is divided by the inner radius for both senses, even though counter-clockwise
        // text has its baseline on the outer circle.
        const double span = L / R;
        // For centred clockwise text at A = 1 the sense is -1, so the start is 1 + span / 2 and
        // the end, one span further in reading order, is 1 - span / 2.
        const double expectStart = c.align == 0 ? A : c.align == 1 ? A - d * span / 2 : A - d * span;
        EXPECT_NEAR(AngleDiff(t->GetStartAngle(), expectStart), 0, 1e-12);
        EXPECT_NEAR(AngleDiff(t->GetEndAngle(), expectStart + d * span), 0, 1e-12);
        const double firstOrigin = std::atan2(placed[0].origin.y - C.y, placed[0].origin.x - C.x);
        // The looser tolerance is needed because the first origin lies on the tangent and not on
        // the circle: its angle from the middle is the arctangent of w / 2Rt instead of w / 2Rt
        // itself.
        EXPECT_NEAR(AngleDiff(firstOrigin, expectStart), 0, 1e-3);
    }
}

TEST_F(ArcTextTest, GlyphOriginsMatchTheArcLengthOfTheAdvances) {
    // Equal characters: each middle lies one stretched advance further along the baseline circle. The
    // origin is the middle less half the width along the tangent (the chord's sagitta aside).
    struct Case {
        bool clockwise;
        int32_t align;
        double spacing;
    };
    const Case cases[] = {{true, 0, 0}, {true, 2, 0.5}, {false, 0, 0}, {false, 1, 0.25}};
    const double R = 4, H = 0.5, A = 2.5;
    const CGePoint C{-1, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cw " << c.clockwise << " align " << c.align);
        VzDbArcText* t = Make(u"HHHH", C.x, C.y, R, A, c.clockwise, H, c.align, c.spacing);
        const std::vector<Placed> placed = PlacedOf(*t);
        ASSERT_EQ(placed.size(), 4u);
        const double Rt = c.clockwise ? R : R + H;
        const double d = c.clockwise ? -1 : 1;
        // The stretch from the inner to the baseline circle: 4.5 / 4 = 1.125 for counter-clockwise
        // text and 1 for clockwise. It widens the steps but not the glyphs.
        const double k = Rt / R;
        // The characters are equal, so the first one's measures serve for the others too.
        const double w = placed[0].width, adv = placed[0].advance;
        // Three full steps and then the ink width of the last character, whose empty space on the
        // right does not count. Spacing multiplies the whole sum.
        const double L = (1 + c.spacing) * (3 * adv + w);
        // How far the text is pulled back along the baseline circle: not at all, by half or by its
        // whole length. The factor k converts the length from the inner circle.
        const double offset = c.align == 0 ? 0 : c.align == 1 ? k * L / 2 : k * L;
        for (size_t i = 0; i < 4; ++i) {
            // Distance of the middle of character i from the start angle along the baseline
            // circle. The half width is added without stretch or spacing, because the glyph keeps
            // its own size.
            const double along = i * k * adv * (1 + c.spacing) - offset + w / 2;
            const double phi = A + d * along / Rt;
            const CGePoint mid{C.x + Rt * std::cos(phi), C.y + Rt * std::sin(phi)};
            // The tangent in reading direction. At the top of the circle, phi = pi / 2, clockwise
            // text gets rotation 0 and stands upright; the other sense gets pi and stands on its
            // head.
            const double rot = phi + (c.clockwise ? -pi / 2 : pi / 2);
            const CGePoint origin{mid.x - w / 2 * std::cos(rot), mid.y - w / 2 * std::sin(rot)};
            // The origin sits on the chord: along the tangent it lies short of the arc by Rt (a - sin a),
            // a = w / 2Rt, about Rt a^3 / 6.
            const double a = w / (2 * Rt);
            // Twice the leading error term leaves room for the higher ones, and 1e-12 covers
            // rounding when the characters are very narrow.
            const double tol = 2 * Rt * a * a * a / 6 + 1e-12;
            EXPECT_NEAR(placed[i].origin.x, origin.x, tol) << i;
            EXPECT_NEAR(placed[i].origin.y, origin.y, tol) << i;
            EXPECT_NEAR(AngleDiff(placed[i].rotation, rot), 0, 1e-12) << i;
        }
    }
}

TEST_F(ArcTextTest, CentredClockwiseTextReadsOverTheTopAndMirroringKeepsItInTheBand) {
    // With the start angle at pi / 2 and centred alignment, the middle of the word sits at the top
    // of the circle, which makes left and right easy to check.
    VzDbArcText* t = Make(u"NORTH", 0, 0, 5, pi / 2, true, 1, VzDbArcText::kAlignCentre);
    std::vector<Placed> before = PlacedOf(*t);
    ASSERT_EQ(before.size(), 5u);
    // Left to right over the top, upright.
    for (size_t i = 1; i < before.size(); ++i)
        EXPECT_GT(before[i].origin.x, before[i - 1].origin.x);
    // The cosine is near 1 only when the baseline is nearly level and runs to the right; five
    // characters at the top tilt a little to either side.
    for (const Placed& p : before)
        EXPECT_NEAR(std::cos(p.rotation), 1, 0.2);
    // A copy, since the update after mirroring overwrites the text's own extents.
    const CGeLine box = t->extents;
    // The mirror axis is the vertical line through the centre. Angle a becomes pi - a, so pi / 2
    // maps to itself, and only the sense of the text turns over.
    t->Mirror(0, 0, 0, 1);
    EXPECT_FALSE(t->clockwise);
    EXPECT_NEAR(t->angle, pi / 2, 1e-12);
    // Mirroring changes the values; the extents compared below are recomputed by the update.
    t->Update();
    const std::vector<Placed> after = PlacedOf(*t);
    // Same band, characters turned upside down, following one another from right to left.
    for (size_t i = 1; i < after.size(); ++i)
        EXPECT_LT(after[i].origin.x, after[i - 1].origin.x);
    for (const Placed& p : after) {
        EXPECT_NEAR(std::cos(p.rotation), -1, 0.2);
        const double r = std::hypot(p.origin.x, p.origin.y);
        // The baseline now lies on the outer circle, 5 + 1 = 6. Origins sit on the tangent,
        // slightly outside that circle, hence an upper bound of 6.1.
        EXPECT_GT(r, 5.5);
        EXPECT_LT(r, 6.1);
    }
    // Only nearly equal: the characters now stand on the outer circle with a wider step, so their
    // corners reach slightly different heights.
    EXPECT_NEAR(t->extents.y1, box.y1, 0.05);
    EXPECT_NEAR(t->extents.y2, box.y2, 0.05);
}

TEST_F(ArcTextTest, EmptyOrBlankTextHasTheCircleAsExtentsAndNoSpan) {
    // Both an empty string and one of spaces draw nothing, and the extents must still give the
    // selection something to work with.
    for (std::u16string_view s : {u"", u"   "}) {
        VzDbArcText* t = Make(s, 2, 3, 4, 1, true, 1, VzDbArcText::kAlignCentre);
        EXPECT_EQ(t->IsBlank(), true);
        // The plain circle about (2, 3) with radius 4 spans -2 to 6 in x and -1 to 7 in y; the
        // text height is not added.
        EXPECT_EQ(t->extents.x1, -2);
        EXPECT_EQ(t->extents.y1, -1);
        EXPECT_EQ(t->extents.x2, 6);
        EXPECT_EQ(t->extents.y2, 7);
        VzDrawBuffer b;
        b.Allocate(1000, 100);
        t->Draw(b);
        EXPECT_EQ(b.runCount, 0u);
    }
    // The angles are asked only of the empty string. Without any length both ends stay at the
    // start angle, even for centred text.
    VzDbArcText* empty = Make(u"", 2, 3, 4, 1, true, 1, VzDbArcText::kAlignCentre);
    EXPECT_EQ(empty->GetStartAngle(), 1);
    EXPECT_EQ(empty->GetEndAngle(), 1);
}

TEST_F(ArcTextTest, DrawingStopsAt500CharactersWhileExtentsTakeThemAll) {
    // One character more than drawing takes. The radius of 1000 keeps the long text well short of
    // a full turn, so the last character is the farthest one.
    VzDbArcText* t = Make(std::u16string(501, u'I'), 0, 0, 1000, 0, false, 1);
    VzDrawBuffer b;
    b.Allocate(100000, 10000);
    b.coarse = true;  // the character cells only: one run each
    t->Draw(b);
    EXPECT_EQ(b.runCount, 500u);
    VzDrawBuffer fine;
    fine.Allocate(100000, 10000);
    // A character that is really drawn gives at least one run, so there are 500 or more, depending
    // on how many strokes each has.
    fine.segmentCount = 3;
    t->Draw(fine);
    EXPECT_GE(fine.runCount, 500u);
    // The 501st character lies within the extents but beyond every drawn point.
    const std::vector<Placed> placed = PlacedOf(*t);
    ASSERT_EQ(placed.size(), 501u);
    const CGePoint last = placed.back().origin;
    // From angle 0 the text runs counter-clockwise, up and to the left, so the last character has
    // the smallest x and the largest y of the origins.
    EXPECT_GE(last.x, t->extents.x1 - 1e-9);
    EXPECT_LE(last.y, t->extents.y2 + 1e-9);
    CGeLine drawn;
    b.GetExtents(drawn);
    // The drawn part is narrower than the extents, because the cut character still counts in them.
    EXPECT_LT(drawn.x2 - drawn.x1, t->extents.x2 - t->extents.x1);
    // Centred, the drawn characters stand where the whole text puts them.
    ASSERT_TRUE(t->SetAlign(VzDbArcText::kAlignCentre));
    t->Update();
    const std::vector<Placed> all = PlacedOf(*t), drawnOnly = PlacedOf(*t, VzDbArcText::kMaxDrawnChars);
    ASSERT_EQ(drawnOnly.size(), 500u);
    // Equal without tolerance: the alignment offset comes from the length of the whole text. If it
    // were computed from the 500 drawn characters, the first origin would shift by half a step.
    EXPECT_EQ(drawnOnly.front().origin.x, all.front().origin.x);
    EXPECT_EQ(drawnOnly.back().origin.y, all[499].origin.y);
}

TEST_F(ArcTextTest, CrossingPickFindsACharacterButNotTheEmptyCircle) {
    VzDbArcText* t = Make(u"ROOM", 0, 0, 10, pi / 2, true, 2, VzDbArcText::kAlignCentre);
    const CGeLine& e = t->extents;
    // Mode 0 wants the text wholly inside the window, so a window one unit larger on each side
    // finds it.
    EXPECT_TRUE(t->HitTest(CGeLine{e.x1 - 1, e.y1 - 1, e.x2 + 1, e.y2 + 1}, 0, 0));
    // Moving the left edge half a unit into the extents cuts the text, which is enough for this
    // mode to miss it.
    EXPECT_FALSE(t->HitTest(CGeLine{e.x1 + 0.5, e.y1 - 1, e.x2 + 1, e.y2 + 1}, 0, 0));
    // On a stroke of the first character: find one of its drawn points.
    const std::vector<Placed> placed = PlacedOf(*t);
    VzDrawBuffer b;
    b.Allocate(10000, 1000);
    b.segmentCount = 3;
    t->Draw(b);
    ASSERT_GT(b.pointCount, 0u);
    // Taking a point that was really drawn avoids guessing where the strokes of the first letter
    // run; the pick box around it is 0.1 wide.
    const CGePoint q = b.points[0];
    EXPECT_TRUE(t->HitTest(CGeLine{q.x - 0.05, q.y - 0.05, q.x + 0.05, q.y + 0.05}, 1, 0));
    // Inside the circle, below the text: the extents do not reach there.
    EXPECT_FALSE(t->HitTest(CGeLine{-0.1, 8, 0.1, 8.2}, 1, 0));
    // Between the band's tops: within the extents' box, yet no character there.
    EXPECT_FALSE(t->HitTest(CGeLine{e.x1 + 0.01, e.y1 + 0.01, e.x1 + 0.2, e.y1 + 0.2}, 1, 0));
}

TEST_F(ArcTextTest, ExportGivesEachCharacterOnItsOwn) {
    // Three characters with a space in the middle, so the index of a part can be told apart from
    // the index of a visible letter.
    VzDbArcText* t = Make(u"I O", 0, 0, 8, pi / 2, true, 2, 1);
    ASSERT_TRUE(HasGlyph(*t, u'O'));
    // Part -1 exports the whole text; 0, 1 and 2 ask for single characters.
    const size_t all = EntityToPolylines(t, -1, kExportOutlines, false);
    const size_t first = EntityToPolylines(t, 0, kExportOutlines, false);
    const size_t space = EntityToPolylines(t, 1, kExportOutlines, false);
    const size_t last = EntityToPolylines(t, 2, kExportOutlines, false);
    EXPECT_GT(first, 0u);
    EXPECT_EQ(space, 0u);  // the space takes its part but draws nothing
    EXPECT_GT(last, 0u);
    // The whole equals the sum of its parts, so no character is exported twice and none is left
    // out.
    EXPECT_EQ(all, first + last);
    // The export keeps state between calls, which is cleared so that it does not reach the next
    // test.
    ResetExportState();
}

// ---- setters, events, undo ----

TEST_F(ArcTextTest, SettersTakeTheirRangesAndRefuseTheRest) {
    // One text serves all cases and keeps each accepted value, so the state to compare with is
    // taken anew in every round.
    VzDbArcText* t = Make(u"A", 0, 0, 1, 0, true, 1);
    struct Case {
        const char* name;
        std::function<bool(VzDbArcText&)> set;
        bool accepted;
    };
    // The limits are tried from both sides: a width factor may be 0 or 0.05 to 20, so 0.04 and
    // 20.01 fail. A height may be 0 but not negative, and a radius must be larger than 1e-6.
    const Case cases[] = {
        {"width 0", [](VzDbArcText& a) { return a.SetWidthFactor(0); }, true},
        {"width 0.05", [](VzDbArcText& a) { return a.SetWidthFactor(0.05); }, true},
        {"width 20", [](VzDbArcText& a) { return a.SetWidthFactor(20); }, true},
        {"width 0.04", [](VzDbArcText& a) { return a.SetWidthFactor(0.04); }, false},
        {"width 20.01", [](VzDbArcText& a) { return a.SetWidthFactor(20.01); }, false},
        {"width NaN", [](VzDbArcText& a) { return a.SetWidthFactor(std::nan("")); }, false},
        {"height 0", [](VzDbArcText& a) { return a.SetHeight(0); }, true},
        {"height -0.1", [](VzDbArcText& a) { return a.SetHeight(-0.1); }, false},
        {"height inf", [](VzDbArcText& a) { return a.SetHeight(INFINITY); }, false},
        {"radius 1e-6", [](VzDbArcText& a) { return a.SetRadius(1e-6); }, false},
        {"radius 1.1e-6", [](VzDbArcText& a) { return a.SetRadius(1.1e-6); }, true},
        {"spacing 10", [](VzDbArcText& a) { return a.SetCharSpacing(10); }, true},
        {"spacing -0.1", [](VzDbArcText& a) { return a.SetCharSpacing(-0.1); }, false},
        {"align 3", [](VzDbArcText& a) { return a.SetAlign(3); }, false},
        {"align -1", [](VzDbArcText& a) { return a.SetAlign(-1); }, false},
        {"align 2", [](VzDbArcText& a) { return a.SetAlign(2); }, true},
    };
    for (const Case& c : cases) {
        const ArcTextState before = ArcTextState::Of(*t);
        EXPECT_EQ(c.set(*t), c.accepted) << c.name;
        if (!c.accepted) {
            // A refused value must leave the text as it was, not store a clamped one.
            EXPECT_EQ(ArcTextState::Of(*t), before) << c.name;
        }
    }
    EXPECT_TRUE(t->SetAngle(1));
    // Angles are brought into one turn: 2 pi is stored as 0 and, below, -pi / 2 as 1.5 pi.
    // Starting from 1 makes the step to 0 a real change.
    EXPECT_TRUE(t->SetAngle(2 * pi));
    EXPECT_EQ(t->angle, 0);
    EXPECT_TRUE(t->SetAngle(-pi / 2));
    EXPECT_DOUBLE_EQ(t->angle, 1.5 * pi);
}

TEST_F(ArcTextTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbArcText&)>;
    struct Case {
        const char* name;
        Op op;
        // The ids expected, in the order they are heard. An empty list marks a case in which
        // nothing may change.
        std::vector<int32_t> events;
    };
    // Each case starts from centre (1, 2), radius 3, angle 0.5, clockwise, height 1. So centre (1,
    // 7) changes y alone and reports only 5486, and the centre grip moved to (-4, 2) changes x
    // alone. The radius grip at (1, 6) is 4 from the centre. Scaling by 2 and 3 multiplies radius
    // and height by 2.
    const Case cases[] = {
        {"centre x", [](VzDbArcText& a) { a.SetCenterX(2); }, {5485}},
        {"centre", [](VzDbArcText& a) { a.SetCenter(CGePoint{3, 4}); }, {5485, 5486}},
        {"centre, one coordinate", [](VzDbArcText& a) { a.SetCenter(CGePoint{1, 7}); }, {5486}},
        {"radius", [](VzDbArcText& a) { a.SetRadius(2.5); }, {5487}},
        {"angle", [](VzDbArcText& a) { a.SetAngle(1); }, {5488}},
        {"clockwise", [](VzDbArcText& a) { a.SetClockwise(false); }, {5491}},
        {"height", [](VzDbArcText& a) { a.SetHeight(0); }, {5492}},
        {"width", [](VzDbArcText& a) { a.SetWidthFactor(2); }, {5493}},
        {"spacing", [](VzDbArcText& a) { a.SetCharSpacing(0.5); }, {5494}},
        {"align", [](VzDbArcText& a) { a.SetAlign(1); }, {5495}},
        {"text", [](VzDbArcText& a) { a.SetText(u"B\tC"); }, {5482}},
        {"move", [](VzDbArcText& a) { a.Move(CGePoint{1, -1}); }, {5485, 5486}},
        {"scale", [](VzDbArcText& a) { a.Scale(CGePoint{0, 0}, 2, 3); }, {5485, 5486, 5487, 5492}},
        {"scale turning", [](VzDbArcText& a) { a.Scale(CGePoint{0, 0}, -2, -2); }, {5485, 5486, 5487, 5488, 5492}},
        {"rotate", [](VzDbArcText& a) { a.Rotate(CGePoint{0, 0}, pi / 3); }, {5485, 5486, 5488}},
        {"mirror", [](VzDbArcText& a) { a.Mirror(0, 0, 0, 1); }, {5485, 5488, 5491}},
        {"centre grip", [](VzDbArcText& a) { a.MoveGrip(0, CGePoint{-4, 2}); }, {5485}},
        {"radius grip", [](VzDbArcText& a) { a.MoveGrip(1, CGePoint{1, 6}); }, {5487}},
        {"angle grip", [](VzDbArcText& a) { a.MoveGrip(2, CGePoint{1, 9}); }, {5488}},
        {"height grip", [](VzDbArcText& a) { a.MoveGrip(3, CGePoint{6, 2}); }, {5492}},
        {"height put by text id", [](VzDbArcText& a) {
             // The value travels through the shared exchange, so it is set before PutProp is
             // called. The id is one of the plain text's, yet the event carries the arc text's own
             // id for the height.
             EnginePropExchange().doubleValue = 0.25;
             EXPECT_TRUE(a.PutProp(5406, kVzPropDouble));
         }, {5492}},
        {"style put by name", [](VzDbArcText& a) {
             // The style is added as "Titles" below, so this case also shows that the name is
             // found without regard to case.
             EnginePropExchange().SetText(u"titles");
             EXPECT_TRUE(a.PutProp(kPropArcTextStyle, kVzPropText));
         }, {5481}},
        {"angle text", [](VzDbArcText& a) { a.SetPropText(kPropArcTextAngle, u"90"); }, {5488}},
        {"height by style text", [](VzDbArcText& a) { a.SetPropText(kPropArcTextHeight, u"By Style"); }, {5492}},
        // Nothing changes, nothing is heard.
        {"same centre", [](VzDbArcText& a) { EXPECT_FALSE(a.SetCenter(CGePoint{1, 2})); }, {}},
        {"same radius", [](VzDbArcText& a) { EXPECT_FALSE(a.SetRadius(3)); }, {}},
        {"same text", [](VzDbArcText& a) { a.SetText(u"A\nB"); }, {}},
        {"same align", [](VzDbArcText& a) { EXPECT_FALSE(a.SetAlign(0)); }, {}},
        {"move by nothing", [](VzDbArcText& a) { a.Move(CGePoint{0, 0}); }, {}},
        {"scale by 1", [](VzDbArcText& a) { a.Scale(CGePoint{5, 5}, 1, 1); }, {}},
        {"scale by 0", [](VzDbArcText& a) { a.Scale(CGePoint{5, 5}, 0, 2); }, {}},
        {"rotate by 0", [](VzDbArcText& a) { a.Rotate(CGePoint{5, 5}, 0); }, {}},
        {"no grip 4", [](VzDbArcText& a) { EXPECT_FALSE(a.MoveGrip(4, CGePoint{1, 1})); }, {}},
        {"unknown style", [](VzDbArcText& a) { EXPECT_FALSE(a.SetStyleByName(u"none such")); }, {}},
    };
    // Added once before the loop, because the case that puts a style by name needs something to
    // find.
    drawing.TextStyles().Add(u"Titles", u"complex", false);
    for (const Case& c : cases) {
        // Each case gets a fresh text, so the expected events do not depend on the cases before
        // it.
        VzDbArcText* t = Make(u"AB", 1, 2, 3, 0.5, true, 1);
        const ArcTextState before = ArcTextState::Of(*t);
        // The group joins the changes of one operation, such as the two coordinates and the angle
        // of a rotation, so that a single Undo takes them back together.
        drawing.undo.BeginGroup();
        c.op(*t);
        drawing.undo.EndGroup();
        const ArcTextState after = ArcTextState::Of(*t);
        EXPECT_EQ(PropEvents(), c.events) << c.name;
        // Make ends with an update, so a mark found here comes from the operation itself.
        EXPECT_EQ(t->IsChanged(), !c.events.empty()) << c.name;
        if (c.events.empty()) {
            EXPECT_EQ(after, before) << c.name;
            // The undo part needs a change to take back, so cases that change nothing end here.
            continue;
        }
        // Guards against an operation that raises events without changing anything, for which the
        // undo comparison would pass without proving a thing.
        EXPECT_FALSE(after == before) << c.name;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        EXPECT_EQ(ArcTextState::Of(*t), before) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        // Redo has to arrive at exactly the values of the first run, including those that were
        // computed, such as a rotated centre.
        EXPECT_EQ(ArcTextState::Of(*t), after) << c.name;
        // Undo and redo may raise events of their own, which must not count for the next case.
        log.events.clear();
    }
}

TEST_F(ArcTextTest, QuietBlockChangesSilently) {
    VzDbArcText* t = Make(u"AB", 1, 2, 3, 0.5, true, 1);
    t->Update();
    // The flag sits on the block and silences its entities; the changes themselves still have to
    // take effect.
    model->NoNotify = true;
    drawing.undo.BeginGroup();
    EXPECT_TRUE(t->SetCenterX(5));
    EXPECT_TRUE(t->SetRadius(4));
    EXPECT_TRUE(t->SetClockwise(false));
    EXPECT_TRUE(t->SetText(u"CD"));
    t->Move(CGePoint{1, 1});
    t->Rotate(CGePoint{0, 0}, 1);
    t->Mirror(0, 0, 1, 0);
    drawing.undo.EndGroup();
    // Turned off again before the checks, so the block is left as it was found.
    model->NoNotify = false;
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(t->Text(), u"CD");
    // Moving, rotating and mirroring leave the radius alone, so the value set above must still be
    // there.
    EXPECT_EQ(t->radius, 4);
}

TEST_F(ArcTextTest, TextDropsControlCharactersAndExpandsCodes) {
    // The tab is dropped when the text is stored, not merely hidden when it is drawn.
    VzDbArcText* t = Make(u"A\tB", 0, 0, 1, 0, true, 1);
    EXPECT_EQ(t->Text(), u"AB");
    struct Case {
        std::u16string in, display;
    };
    // The pair %%d is the degree sign, and three digits give a character by its decimal number, so
    // %%065 is A. Codes stop at 255: %%256 stays as typed, as does a bare %%.
    const Case cases[] = {{u"%%d", u"\u00B0"}, {u"%%", u"%%"}, {u"%%065", u"A"}, {u"%%256", u"%%256"}};
    for (const Case& c : cases) {
        t->SetText(c.in);
        // The display text is read after an update, because the stored text keeps the codes
        // unexpanded.
        t->Update();
        EXPECT_EQ(t->DisplayText(), c.display);
    }
    // One unit below the limit, so that the two units of the next character would end one past it.
    // Cutting at the limit would leave half of the pair; the whole character has to go instead.
    std::u16string longText(VzDbArcText::kMaxChars - 1, u'x');
    longText += u"\U0001F600";  // the pair would straddle the limit
    t->SetText(longText);
    EXPECT_EQ(t->Text().size(), VzDbArcText::kMaxChars - 1);
}

// ---- file record ----

TEST_F(ArcTextTest, RecordRoundTripsAndOlderVersionsReadTheSame) {
    // No value equals a default or its neighbour, so two fields swapped between writing and
    // reading would show.
    VzDbArcText* t = Make(u"Gate \U0001F600", 1.5, -2.25, 3.5, 0.75, false, 0.5, 2, 0.125);
    t->elevation = 4.5;
    const WrittenRecord w = WriteRecord(*t);
    // Centre, radius and angle take 32 bytes, the sense 1, the style key 8, height, width and
    // spacing 24, the alignment 1, the length 2, and the seven UTF-16 units of the text 14: 82 in
    // all. The emoji counts as two units.
    EXPECT_EQ(w.bytes.size() - w.baseSize, 4 * 8 + 1 + 8 + 3 * 8 + 1 + 2 + 7 * 2u);
    // Built on the stack with the block as owner but not added to it, so reading leaves the
    // block's entity list alone.
    VzDbArcText copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    // Writing the copy again and comparing bytes also covers the common part, which the state
    // struct leaves out.
    EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);
    EXPECT_EQ(ArcTextState::Of(copy), ArcTextState::Of(*t));

    // Version 50: the elevation after the centre; version 40: three unused doubles before the centre too
    // (and ids of two 32-bit values).
    for (int32_t version : {50, 40}) {
        SCOPED_TRACE(version);
        RecordBytes b;
        PutOldCommonPart(b, version, 900 + version, 0.0);
        // The fillers have odd values on purpose: a reader that did not skip them would take 91
        // and 92 for the centre.
        if (version < 41)
            b.Put<double>(91).Put<double>(92).Put<double>(93);
        // In these versions the elevation follows the centre inside the text's own part, so it is
        // written as the third number here.
        b.Put<double>(t->centre.x).Put<double>(t->centre.y).Put<double>(4.5);
        b.Put<double>(t->radius).Put<double>(t->angle).Put<uint8_t>(0);
        // Versions before 49 store the style key as two 32-bit halves with the low one first;
        // later ones use a single 64-bit value.
        if (version < 49)
            b.Put<int32_t>(static_cast<int32_t>(t->Style()->key)).Put<int32_t>(0);
        else
            b.Put<uint64_t>(t->Style()->key);
        b.Put<double>(t->height).Put<double>(t->widthFactor).Put<double>(t->charSpacing).Put<int8_t>(2);
        // The length counts UTF-16 units and not characters, just as the loop below writes them.
        b.Put<uint16_t>(static_cast<uint16_t>(t->Text().size()));
        for (char16_t c : t->Text())
            b.Put<uint16_t>(c);
        VzDbArcText read(model);
        ASSERT_TRUE(ReadRecord(read, b.data, version));
        EXPECT_EQ(ArcTextState::Of(read), ArcTextState::Of(*t));
        EXPECT_EQ(read.elevation, 4.5);
    }
}

TEST_F(ArcTextTest, RecordNamingNoStyleCutShortOrTooLongFails) {
    VzDbArcText* t = Make(u"Door", 0, 0, 1, 0, true, 1);
    const WrittenRecord w = WriteRecord(*t);
    std::vector<uint8_t> bytes = w.bytes;
    const uint64_t noStyle = 0x7FFFFFFF12345ULL;
    // The style key starts 33 bytes into the text's own part, after four doubles and the byte for
    // the sense.
    std::memcpy(bytes.data() + w.baseSize + 33, &noStyle, sizeof noStyle);
    VzDbArcText other(model);
    bool error = false;
    // A key that names no style of the drawing must fail the read and raise the error flag, not
    // fall back to another style.
    EXPECT_FALSE(ReadRecord(other, bytes, 0, &error));
    EXPECT_TRUE(error);
    // Cuts the record at each byte of the text's own part, so every field is once the one that is
    // incomplete.
    for (size_t cut = w.baseSize; cut < w.bytes.size(); ++cut) {
        VzDbArcText copy(model);
        // Cleared each time; otherwise the flag of an earlier round would satisfy the check.
        error = false;
        EXPECT_FALSE(ReadRecord(copy, std::vector<uint8_t>(w.bytes.begin(), w.bytes.begin() + long(cut)), 0, &error))
            << cut;
        EXPECT_TRUE(error) << cut;
    }
    // The longest text the entity holds is written and read back; one character more is refused.
    t->SetText(std::u16string(VzDbArcText::kMaxChars, u'q'));
    const WrittenRecord longest = WriteRecord(*t);
    VzDbArcText back(model);
    ASSERT_TRUE(ReadRecord(back, longest.bytes));
    EXPECT_EQ(back.Text().size(), VzDbArcText::kMaxChars);
    // Takes away the text together with its two-byte length, leaving the fields before them
    // intact.
    std::vector<uint8_t> tooLong(longest.bytes.begin(), longest.bytes.end() - long(2 * VzDbArcText::kMaxChars + 2));
    RecordBytes r;
    // The new length is one too large and is followed by that many characters, so the refusal must
    // come from the limit and not from missing data.
    r.Put(static_cast<uint16_t>(VzDbArcText::kMaxChars + 1));
    for (size_t i = 0; i <= VzDbArcText::kMaxChars; ++i)
        r.Put(static_cast<uint16_t>(u'q'));
    tooLong.insert(tooLong.end(), r.data.begin(), r.data.end());
    error = false;
    VzDbArcText refused(model);
    EXPECT_FALSE(ReadRecord(refused, tooLong, 0, &error));
    EXPECT_TRUE(error);
}

TEST_F(ArcTextTest, DamagedValuesPlaceNothingAndNeverCrash) {
    VzDbArcText* t = Make(u"Door", 0, 0, 1, 0, true, 1);
    // Zero, a negative radius, infinity and NaN each break the division by the radius in a
    // different way.
    for (double r : {0.0, -5.0, double(INFINITY), std::nan("")}) {
        // Written straight into the field, because SetRadius would refuse these values; a damaged
        // file could still bring them in.
        t->radius = r;
        t->Update();
        EXPECT_TRUE(PlacedOf(*t).empty()) << r;
        VzDrawBuffer b;
        b.Allocate(1000, 100);
        t->Draw(b);
        EXPECT_EQ(b.runCount, 0u);
        // A comparison with NaN is false, so this also shows that the extents are real numbers and
        // in order.
        EXPECT_LE(t->extents.x1, t->extents.x2);
        EXPECT_FALSE(t->HitTest(CGeLine{2, 2, 3, 3}, 1, 0));
    }
}

TEST_F(ArcTextTest, CopyCarriesEverythingAndTheRecordMatches) {
    // Each value differs from its default, so a field that CopyToBlock forgets would show in the
    // comparison below.
    VzDbArcText* t = Make(u"Stair %%d", 3, 4, 6, 1.25, false, 0.75, 1, 0.5);
    t->SetWidthFactor(0.8);
    t->Update();
    auto* copy = static_cast<VzDbArcText*>(t->CopyToBlock(model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type, kEntTypeArcText);
    copy->Update();
    const WrittenRecord a = WriteRecord(*t), b = WriteRecord(*copy);
    // Only the bytes after the common part are compared, the ones the arc text writes for itself.
    EXPECT_EQ(std::vector<uint8_t>(a.bytes.begin() + long(a.baseSize), a.bytes.end()),
              std::vector<uint8_t>(b.bytes.begin() + long(b.baseSize), b.bytes.end()));
    // Both extents come from the same numbers by the same computation, so they are compared
    // without tolerance.
    EXPECT_EQ(copy->extents.x1, t->extents.x1);
    EXPECT_EQ(copy->extents.y2, t->extents.y2);
    EXPECT_EQ(copy->DisplayText(), u"Stair \u00B0");
}

// ---- grips and transforms ----

TEST_F(ArcTextTest, GripsSitWhereTheyShouldAndMoveTheirValue) {
    // Angle 0 puts the radius and height grips on the horizontal line through the centre, so their
    // positions can be read off directly.
    VzDbArcText* t = Make(u"AB", 1, 1, 2, 0, true, 0.5);
    VzGrip g;
    ASSERT_TRUE(t->GetGrip(3, g));
    // The height grip stands at the top of the band: 1 + 2 + 0.5 = 3.5.
    EXPECT_NEAR(g.point.x, 3.5, 1e-12);
    ASSERT_TRUE(t->GetGrip(2, g));
    EXPECT_EQ(g.kind, 2);
    // The angle grip turns about the centre, so the centre is the base point it reports.
    EXPECT_EQ(g.basePoint.x, 1);
    EXPECT_EQ(g.basePoint.y, 1);
    EXPECT_FALSE(t->GetGrip(4, g));
    // Two units beyond the start point along the radius: height 2.
    EXPECT_TRUE(t->MoveGrip(3, CGePoint{5, 1}));
    EXPECT_NEAR(t->height, 2, 1e-12);
    EXPECT_TRUE(t->MoveGrip(1, CGePoint{1, 5}));
    // The point (1, 5) is 4 away from the centre (1, 1). Only the distance counts; the angle
    // stays.
    EXPECT_NEAR(t->radius, 4, 1e-12);
    EXPECT_TRUE(t->MoveGrip(2, CGePoint{1, -3}));
    // The point lies straight below the centre, at -pi / 2, which is stored as 1.5 pi.
    EXPECT_NEAR(t->angle, 1.5 * pi, 1e-12);
}

TEST_F(ArcTextTest, ScaleTakesTheSmallerFactorAndAStyleHeight) {
    VzDbArcText* t = Make(u"AB", 1, 1, 2, 0, true, 0.5);
    // The centre takes each factor on its own axis, from (1, 1) to (2, 3), but a circle can only
    // grow evenly, so radius and height use the smaller factor 2.
    t->Scale(CGePoint{0, 0}, 2, 3);
    EXPECT_EQ(t->radius, 4);
    EXPECT_EQ(t->height, 1);
    EXPECT_EQ(t->centre.x, 2);
    EXPECT_EQ(t->centre.y, 3);
    // A height of 0 is taken from the style and cannot be multiplied. Scaling therefore writes
    // twice the style's height into the text, which from then on has a height of its own.
    t->SetHeight(0);
    t->Scale(CGePoint{0, 0}, 2, 2);
    EXPECT_EQ(t->height, 2 * t->Style()->height);
}

TEST_F(ArcTextTest, NegativeScaleTurnsTheTextWithItsCircle) {
    // Scaling by -1 in both directions is a half turn about the base point: the characters must land where
    // the half turn puts them.
    VzDbArcText* a = Make(u"EXIT", 2, 1, 3, 0.4, true, 0.5, 1);
    VzDbArcText* b = Make(u"EXIT", 2, 1, 3, 0.4, true, 0.5, 1);
    // One text is scaled and its twin is turned by pi about the same point; the placed characters
    // are compared, not only the stored values.
    a->Scale(CGePoint{1, -1}, -1, -1);
    b->Rotate(CGePoint{1, -1}, pi);
    // Both are brought up to date before their characters are collected.
    a->Update(), b->Update();
    const std::vector<Placed> pa = PlacedOf(*a), pb = PlacedOf(*b);
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i) {
        EXPECT_NEAR(pa[i].origin.x, pb[i].origin.x, 1e-9);
        EXPECT_NEAR(pa[i].origin.y, pb[i].origin.y, 1e-9);
    }
    // One negative factor mirrors: the same as mirroring about the vertical line through the base point.
    VzDbArcText* c = Make(u"EXIT", 2, 1, 3, 0.4, true, 0.5, 1);
    VzDbArcText* d = Make(u"EXIT", 2, 1, 3, 0.4, true, 0.5, 1);
    c->Scale(CGePoint{1, -1}, -1, 1);
    // The two points give the vertical line x = 1, the one through the base point of the scaling.
    // The centre moves from x = 2 to x = 0 either way.
    d->Mirror(1, -1, 1, 5);
    EXPECT_EQ(ArcTextState::Of(*c).clockwise, ArcTextState::Of(*d).clockwise);
    EXPECT_NEAR(AngleDiff(c->angle, d->angle), 0, 1e-12);
    EXPECT_NEAR(c->centre.x, d->centre.x, 1e-12);
}

// ---- explode ----

TEST_F(ArcTextTest, ExplodeMakesOnePolylinePerStrokeAndRefusesLockedLayers) {
    // The space between the letters checks that a character without strokes adds no polyline.
    VzDbArcText* t = Make(u"T L", 0, 0, 5, pi / 2, true, 1, 1);
    ASSERT_TRUE(HasGlyph(*t, u'T'));
    size_t contours = 0;
    t->ForEachPlaced(VzDbArcText::kMaxChars, [&](const CQyGlyph& g, const VzTextPlace&, uint32_t code, size_t) {
        if (code != u' ')
            for (uint32_t c = 0; c < g.ContourCount(); ++c)
                contours += g.ContourSize(c) > 1;
    });
    ASSERT_GT(contours, 1u);
    const size_t before = model->EntityCount();
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(t->Explode(count, first));
    EXPECT_EQ(size_t(count), contours);
    // The pieces are added beside the text; the text itself stays in the block.
    EXPECT_EQ(model->EntityCount(), before + contours);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, kEntTypePolyline);
    // Every piece lies within the text's extents.
    for (VzDbEntity* e = first; e; e = model->NextEntity(e)) {
        // New polylines have no current extents until they are updated.
        e->Update();
        EXPECT_GE(e->extents.x1, t->extents.x1 - 1e-9);
        EXPECT_LE(e->extents.y2, t->extents.y2 + 1e-9);
    }
    t->GetLayer()->flags |= kVzLayerLocked;
    EXPECT_FALSE(t->Explode(count, first));
    // The count still held the result of the first call, so this shows that a refusal sets it back
    // to 0.
    EXPECT_EQ(count, 0);
    // The layer belongs to the drawing, so the lock is taken off again.
    t->GetLayer()->flags &= ~kVzLayerLocked;
}

TEST_F(ArcTextTest, TrueTypeTextIsFilledOutlinesAndIsNotExploded) {
    VzDbTextStyle* face = drawing.TextStyles().Add(u"Face", u"DejaVu Sans", true);
    ASSERT_NE(face, nullptr);
    // The font is loaded explicitly, because the checks below look at it before any text has used
    // the style.
    face->LoadFont();
    ASSERT_NE(face->Font(), nullptr);
    ASSERT_TRUE(face->Font()->IsTrueType());
    VzDbArcText* t = Make(u"Oa", 0, 0, 20, pi / 2, true, 2, 1);
    ASSERT_TRUE(t->SetStyle(face));
    struct Case {
        bool solid, filled;
        int16_t weight;
        // A value of 3 marks a filled run and 1 a run that is only stroked, as the cases below
        // show.
        uint8_t firstRun;  // the run flags of the first character's first contour
        bool outlineFlag;
    };
    // Filling comes either from the style's solid flag or from the text's own fill flag. Only a
    // style that is not solid leaves an outline to draw, so the outline flag is set in the last
    // three cases, whether filled or not.
    const Case cases[] = {{true, false, -1, 3, false}, {false, false, -1, 1, true}, {false, true, 0, 3, true},
                          {false, true, 5, 3, true}};
    for (const Case& c : cases) {
        face->solid = c.solid ? 1 : 0;
        t->SetFilledFlag(c.filled);
        t->lineWeight = c.weight;
        t->Update();
        // For this entity the bit named closed tells that the glyph outlines are stroked. It is
        // read after the update.
        EXPECT_EQ((t->flags & kEntClosed) != 0, c.outlineFlag);
        VzDrawBuffer b;
        b.Allocate(10000, 1000);
        b.segmentCount = 2;
        t->Draw(b);
        ASSERT_GT(b.runCount, 1u);
        EXPECT_EQ(b.runFlags[0], c.firstRun) << c.solid << c.filled << c.weight;
        // "O" has two contours: the last of its group closes the filled path.
        if (c.firstRun == 3) {
            // The second run is the inner ring of the "O". Filled contours belong to one path, so
            // that the ring cuts a hole, and bit 4 on the last of them ends the path.
            EXPECT_EQ(b.runFlags[1] & 4, 4);
        }
    }
    int count = 0;
    VzDbEntity* first = nullptr;
    const size_t before = model->EntityCount();
    EXPECT_FALSE(t->Explode(count, first));
    // A refused explode must not leave any pieces behind.
    EXPECT_EQ(model->EntityCount(), before);
}

// The characters of a system face step along the circle as FreeType says the face's glyphs advance: on a
// circle so large that the chord's offsets vanish, the angle from "H" to the next character over the angle
// from "H" to "H" is the ratio of their unscaled advances, read by Python through the system's FreeType
// library from the file fontconfig picks for the face.
TEST_F(ArcTextTest, OutlineAdvancesAlongTheCircleAgreeWithFreeType) {
    // A missing interpreter, face or library fails the test instead of skipping it, so a machine
    // without them does not pass unnoticed.
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system Python";
    VzDbTextStyle* face = drawing.TextStyles().Add(u"Face", u"DejaVu Sans", true);
    ASSERT_NE(face, nullptr);
    face->LoadFont();
    if (!face->Font() || !face->Font()->IsTrueType())
        GTEST_FAIL() << "no outline face installed";
    const std::u16string chars = kFreeTypeSampleChars;
    const auto out = FreeTypeAdvanceRatiosOfSample();
    if (!out)
        GTEST_FAIL() << "no FreeType library for Python";
    for (bool cw : {true, false}) {
        // At a radius of 100000 a character of height 2 covers about a fifty-thousandth of a
        // radian, so the curve hardly affects the steps.
        VzDbArcText* t = Make(u"HHH", 0, 0, 1e5, 0.3, cw, 2);
        ASSERT_TRUE(t->SetStyle(face));
        const auto originAngle = [](const Placed& p) { return std::atan2(p.origin.y, p.origin.x); };
        t->Update();
        std::vector<Placed> placed = PlacedOf(*t);
        ASSERT_EQ(placed.size(), 3u);
        // The step of one H in radians. It is negative for clockwise text, but the sign drops out
        // when two steps are divided.
        const double stepH = AngleDiff(originAngle(placed[1]), originAngle(placed[0]));
        // The ratios are read from the start for each sense, in the same order as the sample
        // characters.
        std::istringstream again(*out);
        for (char16_t c : chars) {
            double expected = 0.0;
            ASSERT_TRUE(again >> expected);
            t->SetText(std::u16string{u'H', c, u'H'});
            t->Update();
            placed = PlacedOf(*t);
            ASSERT_EQ(placed.size(), 3u);
            // From the middle character to the last H is the advance of the middle character
            // alone, which is the quantity the expected ratio describes.
            const double stepC = AngleDiff(originAngle(placed[2]), originAngle(placed[1]));
            EXPECT_NEAR(stepC / stepH, expected, 1e-6) << int(c) << " cw " << cw;
        }
    }
}

// ---- properties ----

TEST_F(ArcTextTest, RowsValuesAndTexts) {
    // The height is 0, so the height row has to show the wording for a value taken from the style.
    VzDbArcText* t = Make(u"Hall", 1, 2, 3, pi / 2, true, 0, 1);
    EXPECT_EQ(t->GetOwnPropRowCount(), 14);
    // The ids in the order the rows appear; the first row carries id 0 and stands for no property
    // of its own.
    const int32_t ids[] = {0, 5482, 5481, 5485, 5486, 5492, 5487, 5488, 5495, 5491, 5494, 5493, 5489, 5490};
    for (int i = 0; i < 14; ++i) {
        VzPropItem row;
        ASSERT_TRUE(t->GetPropRow(i, row));
        EXPECT_EQ(row.id, ids[i]) << i;
    }
    VzPropItem row;
    EXPECT_FALSE(t->GetPropRow(14, row));
    ASSERT_TRUE(t->GetPropRow(2, row));
    // Row 2 is the style, the row that offers a list to choose from.
    EXPECT_FALSE(row.choices.empty());
    std::u16string text;
    ASSERT_TRUE(t->GetPropText(kPropArcTextHeight, text));
    EXPECT_EQ(text, EngineLangTable().Lookup(u"PROP_BYSTYLE"));
    ASSERT_TRUE(t->GetPropText(kPropArcTextRadius, text));
    EXPECT_EQ(text, FormatLengthText(&drawing, 3));
    ASSERT_TRUE(t->GetPropText(kPropArcTextAlign, text));
    EXPECT_EQ(text, u"1");
    ASSERT_TRUE(t->GetPropText(kPropArcTextStyle, text));
    // The text a row shows must be accepted back by the same row, even though it changes nothing.
    EXPECT_TRUE(t->SetPropText(kPropArcTextStyle, text));
    EXPECT_FALSE(t->GetPropText(5483, text));
    // The text's ids answer with the same values.
    ASSERT_TRUE(t->GetProp(5402));
    EXPECT_EQ(EnginePropExchange().text, u"Hall");
    ASSERT_TRUE(t->GetProp(5404));
    // The plain text's id 5404 answers with the length, four for "Hall".
    EXPECT_EQ(EnginePropExchange().intValue, 4);
    ASSERT_TRUE(t->GetProp(kPropArcTextStartAngle));
    // With a tolerance of 0 this asks for exactly the same number.
    EXPECT_NEAR(EnginePropExchange().doubleValue, t->GetStartAngle(), 0);
    EXPECT_FALSE(t->GetProp(5499));
    // A number beyond 32 bits never wraps into an alignment.
    EXPECT_TRUE(t->SetPropText(kPropArcTextAlign, u"4294967296"));
    // The number is 2 to the power of 32, whose low 32 bits are 0. Cut down, it would pass as a
    // valid alignment and replace the 1; instead the value stays as it was.
    EXPECT_EQ(t->align, 1);
    // A handle that is no style of the drawing is refused.
    EnginePropExchange().handle = t;
    // The handle points at the text itself, so it must be looked up among the drawing's styles
    // before it is used as one.
    EXPECT_FALSE(t->PutProp(kPropArcTextStyle, kVzPropHandle));
}

// ---- creators ----

TEST_F(ArcTextTest, CreatorTakesTheCurrentStyleAndRefusesBadValues) {
    VzDbTextStyle* titles = drawing.TextStyles().Add(u"Titles", u"complex", false);
    ASSERT_NE(titles, nullptr);
    titles->SetHeight(0.7);
    // The creator takes no style argument, so the current style decides which one the new text
    // gets.
    drawing.TextStyles().SetCurrent(titles);
    // Called directly and not through Make, which would clear the log before the events are
    // counted. Height and width factor 0 leave both to the style.
    VzDbArcText* t = model->AddArcText(u"X", CGePoint{0, 0}, 2, 0, true, 0, 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Style(), titles);
    EXPECT_EQ(t->GetEffHeight(), 0.7);
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 1u);
    // Setting up a new text is not a change of it, so listeners hear of the addition alone.
    EXPECT_TRUE(log.Of(VZ_EVENT_ENTPROP).empty());
    const size_t count = model->EntityCount();
    // One value is wrong in each call: radius 0, height -1, width factor 30 where 20 is the most,
    // alignment 3, and a centre that is not a number.
    EXPECT_EQ(model->AddArcText(u"X", CGePoint{0, 0}, 0, 0, true, 1, 1, 0), nullptr);
    EXPECT_EQ(model->AddArcText(u"X", CGePoint{0, 0}, 1, 0, true, -1, 1, 0), nullptr);
    EXPECT_EQ(model->AddArcText(u"X", CGePoint{0, 0}, 1, 0, true, 1, 30, 0), nullptr);
    EXPECT_EQ(model->AddArcText(u"X", CGePoint{0, 0}, 1, 0, true, 1, 1, 3), nullptr);
    EXPECT_EQ(model->AddArcText(u"X", CGePoint{NAN, 0}, 1, 0, true, 1, 1, 0), nullptr);
    // A refusal happens before anything is added, so the block has as many entities as before.
    EXPECT_EQ(model->EntityCount(), count);
    // The style counts the arc text among its users.
    drawing.CountRecordUse();
    // One user, because the refused texts never reached the block and the drawing holds no other
    // text in this style.
    EXPECT_EQ(titles->useCount, 1);
}

TEST_F(ArcTextTest, AMissingFontDrawsWithTheFallbackAndKeepsItsName) {
    VzDbTextStyle* odd = drawing.TextStyles().Add(u"Odd", u"no_such_font_anywhere", false);
    ASSERT_NE(odd, nullptr);
    odd->LoadFont();
    // Made in the default style and switched afterwards, so the change of style must also bring in
    // the substitute font.
    VzDbArcText* t = Make(u"ABC", 0, 0, 5, 0, true, 1);
    ASSERT_TRUE(t->SetStyle(odd));
    t->Update();
    VzDrawBuffer b;
    b.Allocate(10000, 1000);
    b.segmentCount = 2;
    t->Draw(b);
    EXPECT_GT(b.runCount, 0u);
    const WrittenRecord w = WriteRecord(*t);
    VzDbArcText back(model);
    ASSERT_TRUE(ReadRecord(back, w.bytes));
    // The record names the style by its key, which leads back to the same style object.
    EXPECT_EQ(back.Style(), odd);
    // The substitute is used for drawing only. If its name replaced the stored one, the drawing
    // would lose the font it asks for.
    EXPECT_EQ(odd->fontName, u"no_such_font_anywhere");
}

}  // namespace
}  // namespace undo_test
