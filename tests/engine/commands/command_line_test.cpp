// The typed point, angle and distance syntax, read the same whatever the C locale, the "Value" box, and the
// reference point and cursor helpers every command shares.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <numbers>
#include <string>

#include "command_view_fixture.h"
#include "commands/cmd_base.h"
#include "commands/cmd_view.h"
#include "database/drawing.h"
#include "platform/test_responder.h"

namespace command_line_test {

// Feeds typed text straight to the parsers and compares the result with hand-worked coordinates,
// angles and distances. What a text means depends on state set beforehand: the view's base point,
// the cursor position and the unit settings of the drawing. The fixture builds a new view and
// drawing for each test, so such changes end with it, but the C locale belongs to the process and
// must be put back by hand. The box test goes through the modal dialogs instead, with its answers
// queued before the call.
class CommandLineTest : public CommandViewTest {
protected:
    void SetRef(double x, double y) { view_->SetBasePoint(true, x, y); }
    bool Parse(std::u16string_view text, VzDPoint& out, bool noDistance = false, bool angleOnly = false) {
        return ParsePointInput(*view_, text, out, noDistance, angleOnly);
    }
};

// For refused texts x and y are fillers, since the loop compares them only when parsing succeeds
// as expected.
struct PointCase {
    const char16_t* text;
    bool ok;
    double x, y;
};

TEST_F(CommandLineTest, PointSyntaxTable) {
    // A base point off the origin separates relative from absolute input: "@5<0" gives (10, 5),
    // while "5<0" gives (5, 0).
    SetRef(5, 5);
    const PointCase cases[] = {
        {u"100,50", true, 100, 50},   {u"@10,0", true, 15, 5},     {u"10,", false, 0, 0},
        {u",5", false, 0, 0},         {u"1,2,3", true, 1, 2},      {u"1,2,", false, 0, 0},
        {u"@5<0", true, 10, 5},       {u"5<0", true, 5, 0},        {u"10<90", true, 0, 10},
        {u"b", true, 5, 5},           {u"-2.5,1e2", true, -2.5, 100}, {u"@-1.5,-1.5", true, 3.5, 3.5},
        {u"0", false, 0, 0},
    };
    for (const PointCase& c : cases) {
        VzDPoint p{-1, -1};
        const bool ok = Parse(c.text, p);
        // Narrowing each UTF-16 unit to a char loses nothing here because the table's texts are
        // plain ASCII.
        EXPECT_EQ(ok, c.ok) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        if (ok && c.ok) {
            EXPECT_NEAR(p.x, c.x, 1e-9);
            EXPECT_NEAR(p.y, c.y, 1e-9);
        }
    }
    // "b" needs a reference point.
    view_->SetBasePoint(false, 0, 0);
    VzDPoint p{};
    EXPECT_FALSE(Parse(u"b", p));
}

TEST_F(CommandLineTest, AnglesFollowTheDrawingsUnitBaseAndDirection) {
    VzDPoint p{};
    drawing_->units.anglesClockwise = 1;
    // Counted clockwise, 90 degrees points down, so the y that was 10 in the table becomes -10.
    ASSERT_TRUE(Parse(u"10<90", p));
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, -10, 1e-9);
    drawing_->units.anglesClockwise = 0;
    drawing_->units.angularUnits = 1;  // degrees, minutes, seconds
    constexpr double kDeg = std::numbers::pi / 180.0;
    // 10 + 30/60 + 36/3600 = 10.51 degrees; missing trailing parts count as zero.
    EXPECT_NEAR(ParseAngleInput(*view_, u"10_30_36"), 10.51 * kDeg, 1e-12);
    EXPECT_NEAR(ParseAngleInput(*view_, u"10_30"), 10.5 * kDeg, 1e-12);
    EXPECT_NEAR(ParseAngleInput(*view_, u"10"), 10 * kDeg, 1e-12);
    drawing_->units.angularUnits = 2;  // grads
    EXPECT_NEAR(ParseAngleInput(*view_, u"100"), std::numbers::pi / 2, 1e-12);
    drawing_->units.angularUnits = 3;  // radians
    EXPECT_NEAR(ParseAngleInput(*view_, u"1.5"), 1.5, 1e-12);
    // With only an angle wanted, a number is the point 1000 units away at that angle.
    drawing_->units.angularUnits = 0;
    SetRef(1, 1);
    ASSERT_TRUE(Parse(u"0", p, false, true));
    // The distance is laid off from the reference point: 1 + 1000 at angle 0.
    EXPECT_NEAR(p.x, 1001, 1e-9);
    double d = 0;
    EXPECT_TRUE(ParseDistanceInput(u"12.5", d));
    EXPECT_DOUBLE_EQ(d, 12.5);
    for (const char16_t* bad : {u"1,2", u"3<4", u"@5"})
        EXPECT_FALSE(ParseDistanceInput(bad, d));
}

TEST_F(CommandLineTest, BareDistanceGoesTowardsTheCursor) {
    SetRef(50, 50);
    VzDPoint p{};
    MoveTo(52, 51);  // within 5 pixels: no direction
    EXPECT_FALSE(Parse(u"25", p));
    // The cursor now lies due right of (50, 50), so 25 units that way end at (75, 50).
    MoveTo(150, 50);
    ASSERT_TRUE(Parse(u"25", p));
    EXPECT_NEAR(p.x, 75, 1e-6);
    EXPECT_NEAR(p.y, 50, 1e-6);
    EXPECT_FALSE(Parse(u"25", p, true));  // no distances wanted
}

TEST_F(CommandLineTest, NumbersIgnoreTheCLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because the string setlocale returns may be overwritten by the next call.
    const std::string saved = old ? old : "C";
    // Fails instead of skipping, as under a decimal point the test would prove nothing.
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8") && !std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_FAIL() << "no locale with a decimal comma";
    VzDPoint p{};
    const bool ok = Parse(u"12.5,-0.25", p);
    double d = 0;
    const bool dist = ParseDistanceInput(u"3.75", d);
    const double a = ParseAngleInput(*view_, u"22.5");
    // Restored before the first ASSERT, which returns from the test on failure and would leave
    // later tests in the wrong locale.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(p.x, 12.5);
    EXPECT_DOUBLE_EQ(p.y, -0.25);
    EXPECT_TRUE(dist);
    EXPECT_DOUBLE_EQ(d, 3.75);
    EXPECT_NEAR(a, 22.5 * std::numbers::pi / 180.0, 1e-12);
}

TEST_F(CommandLineTest, MalformedTextsAreRefusedWithoutHarm) {
    VzDPoint p{};
    const std::u16string longText(4000, u'9');
    for (const std::u16string& text :
         {std::u16string(u""), std::u16string(u"@"), std::u16string(u"<"), std::u16string(u",,"),
          std::u16string(u"abc"), std::u16string(u"1e999,1"), longText + u"," + longText})
        (void)Parse(text, p);  // no crash; a result either way
    // 1e300 still fits a double, unlike 1e999 above, so it must be accepted and stay finite.
    ASSERT_TRUE(Parse(u"1e300,1", p));
    EXPECT_TRUE(std::isfinite(p.x));
}

TEST_F(CommandLineTest, ValueBoxStartsACommandByWordOrSaysItIsUnknown) {
    // Both answers are queued in the order the boxes appear, because vzWndInputStr returns only
    // after they close.
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.caption, u"Enter Command");
        for (char16_t c : std::u16string_view(u"nosuch"))
            TestKey(m.window, c - u'a' + 'A', c);
        TestKey(m.window, VK_RETURN);
        return 0;
    });
    VzTestResponder::Expect(VzModalKind::MessageBox, [](VzModal& m) -> intptr_t {
        EXPECT_NE(m.text.find(u"Unknown command \"nosuch\""), std::u16string::npos);
        return IDOK;
    });
    // True even though the command is unknown.
    EXPECT_TRUE(vzWndInputStr(h_));
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
}

// A command that only reads the shared helpers.
class HelperCommand : public CBaseCmd {
public:
    explicit HelperCommand(VzCmdView& v) : CBaseCmd(v, 30700, u"HELPER", nullptr) {}
    bool Start(int32_t) override { return false; }
};

TEST_F(CommandLineTest, CursorAndReferencePointHelpers) {
    auto* c = static_cast<HelperCommand*>(view_->AddCommand(new HelperCommand(*view_)));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(view_->CrossHairShown());
    c->HideCursor();
    // Hiding is not counted: one ShowCursor undoes both calls.
    c->HideCursor();
    EXPECT_FALSE(view_->CrossHairShown());
    c->ShowCursor();
    EXPECT_TRUE(view_->CrossHairShown());
    const VzDPoint a{1, 2}, b{3, 4};
    c->SetRefPoint(&a);
    // Setting a second point moves the first into the previous base, checked below.
    c->SetRefPoint(&b);
    VzDPoint out{};
    ASSERT_TRUE(c->GetRefPoint(out));
    EXPECT_EQ(out.x, 3);
    EXPECT_TRUE(view_->PreviousBaseValid());
    EXPECT_EQ(view_->PreviousBasePoint().x, 1);
    // Null clears the current and the previous point, and a failed GetRefPoint zeroes its output,
    // which held 3.
    c->SetRefPoint(nullptr);
    EXPECT_FALSE(c->GetRefPoint(out));
    EXPECT_FALSE(view_->PreviousBaseValid());
    EXPECT_EQ(out.x, 0);
    // A text key is replaced by its table entry; the plain text below is cut to 255 characters.
    c->SetCursorText(u"CMD_BYTAB");
    EXPECT_EQ(view_->CursorText(), u"Enter Command");
    c->SetCursorText(std::u16string(400, u'x'));
    EXPECT_EQ(view_->CursorText().size(), 255u);
}

}  // namespace command_line_test
