// The keypad's minus and plus typed into a running command: the sign reaches the typed value (a relative
// point, an angle) and the view zooms as well; Ctrl+A still types nothing. Real key events on the view;
// the results read back through the exports.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "sel_edit_fixture.h"

namespace keypad_signs_test {

constexpr int32_t kLine = 202;

class KeypadSignsTest : public sel_edit_fixture::SelEditTest {
protected:
    // Types `text` on the numeric keypad where it has the key (digits, point, signs), else on the main
    // keyboard, without Enter.
    void TypeKeypad(std::u16string_view text) {
        for (char16_t c : text) {
            int vk = 0;
            if (c >= u'0' && c <= u'9')
                vk = VK_NUMPAD0 + (c - u'0');
            else if (c == u'-')
                vk = VK_SUBTRACT;
            else if (c == u'+')
                vk = VK_ADD;
            else if (c == u'.')
                vk = VK_DECIMAL;
            if (vk)
                TestKey(Wnd(), vk, c, 0);
            else
                TestKey(Wnd(), VkOf(c), c, IsShifted(c) ? MK_SHIFT : 0);
        }
    }
    void Enter() { TestKey(Wnd(), VK_RETURN, u'\r'); }
    // The end points of a line through the exports.
    static void ExpectLineAt(HANDLE line, double x1, double y1, double x2, double y2, const char* what) {
        ASSERT_NE(line, nullptr) << what;
        EXPECT_NEAR(vzPropGetFloat(line, vzapi::VZ_PROP_LINE_XSTA), x1, 1e-9) << what;
        EXPECT_NEAR(vzPropGetFloat(line, vzapi::VZ_PROP_LINE_YSTA), y1, 1e-9) << what;
        EXPECT_NEAR(vzPropGetFloat(line, vzapi::VZ_PROP_LINE_XEND), x2, 1e-9) << what;
        EXPECT_NEAR(vzPropGetFloat(line, vzapi::VZ_PROP_LINE_YEND), y2, 1e-9) << what;
    }
};

TEST_F(KeypadSignsTest, KeypadSignsReachTypedRelativePoints) {
    ASSERT_TRUE(vzPropPutBool(h_, 360, 0));  // no object snap
    struct Case {
        const char* name;
        const char16_t* second;  // typed after "@" for the end point, from 20,50
        double x2, y2;
    } const cases[] = {
        {"keypad minus in x", u"-20,0", 0, 50},
        {"keypad minus in both", u"-12.5,-30", 7.5, 20},
        {"keypad plus", u"+30,-5", 50, 45},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(RunCommand(kLine, [&] {
            TypeKeypad(u"20,50");
            Enter();
            TypeKeypad(u"@");
            TypeKeypad(c.second);
            Enter();
            Escape();
        })) << c.name;
        HANDLE line = vzBlockGetLastEnt(ms_);
        ExpectLineAt(line, 20, 50, c.x2, c.y2, c.name);
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        EXPECT_TRUE(view_->TypedText().empty()) << c.name;
    }
}

TEST_F(KeypadSignsTest, NegativeAngleTypedOnTheKeypadTurnsClockwise) {
    ASSERT_TRUE(vzPropPutBool(h_, 360, 0));
    EngineSelSettings().enableGrips = false;
    VzDbEntity* line = ms_->AddLine(CGePoint{60, 40}, CGePoint{80, 40});
    ASSERT_NE(line, nullptr);
    ms_->Update();
    ms_->selection.Select(line, true);
    view_->UpdateFromBlock();
    EXPECT_TRUE(RunCommand(kRotate, [&] {
        Click(60, 40);
        TypeKeypad(u"-90");
        Enter();
    }, 1));
    ExpectLineAt(line, 60, 40, 60, 20, "rotated by -90");
}

// Ctrl+A selects everything and types no "A"; the keypad's signs type as any character does, and zoom
// the view (minus out, plus in) as well.
TEST_F(KeypadSignsTest, CtrlATypesNothingWhileKeypadSignsTypeAndZoom) {
    ASSERT_NE(ms_->AddLine(CGePoint{10, 10}, CGePoint{30, 10}), nullptr);
    ms_->Update();
    TypeKeypad(u"1");
    TestKey(Wnd(), 'A', 0, MK_CONTROL);
    EXPECT_EQ(ms_->selection.Count(), 1u);
    const double scale = view_->UnitsPerPixel();
    TypeKeypad(u"-");
    EXPECT_GT(view_->UnitsPerPixel(), scale * 1.01);
    TypeKeypad(u"+");
    EXPECT_NEAR(view_->UnitsPerPixel(), scale, scale * 0.01);
    TypeKeypad(u"2");
    EXPECT_EQ(view_->TypedText(), u"1-+2");
}

}  // namespace keypad_signs_test
