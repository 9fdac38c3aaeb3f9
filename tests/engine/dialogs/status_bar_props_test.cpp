// The status bar's properties 501..507 through the property functions, and what the bar paints with them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "dialogs/status_bar.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"

namespace status_bar_props_test {

// Sets the status bar's properties through the general property functions, reads them back, and
// counts the colours in a picture of the painted bar. Each test gets a fresh bar in a fresh host
// window, so it starts from the default values. The bar is deleted before its host. The null
// checks in TearDown matter because it still runs when an assertion in SetUp has failed halfway.
class StatusBarPropsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        host_ = TestMakeHostWidget(400, 200);
        ASSERT_NE(host_, nullptr);
        bar_ = vzCreateStatbar(host_);
        ASSERT_NE(bar_, nullptr);
    }
    void TearDown() override {
        if (bar_)
            vzDeleteStatbar(bar_);
        if (host_)
            TestDestroyHostWidget(host_);
    }
    HWND host_ = nullptr;
    HANDLE bar_ = nullptr;
};

// One attempt to store a value: if accepted is false, the put must return 0 and the property must
// read as it did before.
struct IntCase {
    int id;
    int value;
    bool accepted;
};

TEST_F(StatusBarPropsTest, IntegerPropertiesKeepTheirRanges) {
    EXPECT_EQ(vzPropGetInt(bar_, vzapi::VZ_PROP_SBAR_HEIGHT), 23);
    EXPECT_EQ(vzPropGetInt(bar_, vzapi::VZ_PROP_SBAR_FONTH), 15);
    EXPECT_EQ(vzPropGetInt(bar_, vzapi::VZ_PROP_SBAR_TEXTY), 5);
    EXPECT_EQ(vzPropGetInt(bar_, vzapi::VZ_PROP_SBAR_TEXTCOLOR), 0);
    // The property comes back as a signed int, so it is cast to compare it with the unsigned
    // system colour.
    EXPECT_EQ(uint32_t(vzPropGetInt(bar_, vzapi::VZ_PROP_SBAR_BGCOLOR)), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(vzPropGetInt(bar_, vzapi::VZ_PROP_SBAR_FRAMECOLOR), 0xB48080);
    // The cases run in order on one bar, so each refusal is measured against the last accepted
    // value. The height starts at 23, refuses 5, takes 6, refuses -30 and still reads 6, then
    // takes 40. The font height takes 1 and 255 but refuses 0 and 256, while the text's y may be
    // negative.
    const std::vector<IntCase> cases = {
        {vzapi::VZ_PROP_SBAR_HEIGHT, 5, false},    {vzapi::VZ_PROP_SBAR_HEIGHT, 6, true},
        {vzapi::VZ_PROP_SBAR_HEIGHT, -30, false},  {vzapi::VZ_PROP_SBAR_HEIGHT, 40, true},
        {vzapi::VZ_PROP_SBAR_FONTH, 0, false},     {vzapi::VZ_PROP_SBAR_FONTH, -12, false},
        {vzapi::VZ_PROP_SBAR_FONTH, 1, true},      {vzapi::VZ_PROP_SBAR_FONTH, 255, true},
        {vzapi::VZ_PROP_SBAR_FONTH, 256, false},   {vzapi::VZ_PROP_SBAR_FONTH, 5, true},
        {vzapi::VZ_PROP_SBAR_TEXTY, -3, true},     {vzapi::VZ_PROP_SBAR_TEXTCOLOR, 0x0000FF, true},
        {vzapi::VZ_PROP_SBAR_BGCOLOR, 0x00FFFF, true}, {vzapi::VZ_PROP_SBAR_FRAMECOLOR, 0x123456, true},
        {508, 1, false},                    {519, 1, false},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " = " << c.value);
        const int before = vzPropGetInt(bar_, c.id);
        // A marker value: neither a refused nor an accepted put may change the error code, nor may
        // the read after it.
        SetErrorCode(4);
        EXPECT_EQ(vzPropPutInt(bar_, c.id, c.value) != 0, c.accepted);
        EXPECT_EQ(vzPropGetInt(bar_, c.id), c.accepted ? c.value : before);
        EXPECT_EQ(ErrorCode(), 4u);
    }
}

TEST_F(StatusBarPropsTest, FontNameKeeps31CharactersAndOtherHandlesAreRefused) {
    // 40 characters go in and the first 31 come back; the put still succeeds, so the cut is not
    // reported as a failure.
    const std::u16string longName(40, u'F');
    ASSERT_TRUE(vzPropPutStr(bar_, vzapi::VZ_PROP_SBAR_FONTNAME, longName.c_str()));
    EXPECT_EQ(std::u16string(vzPropGetStr(bar_, vzapi::VZ_PROP_SBAR_FONTNAME)), longName.substr(0, 31));
    ASSERT_TRUE(vzPropPutStr(bar_, vzapi::VZ_PROP_SBAR_FONTNAME, u""));
    EXPECT_EQ(vzPropGetStr2(bar_, vzapi::VZ_PROP_SBAR_FONTNAME), 0);

    // Something that is not a live bar: a plain value with the bar's tag, a deleted bar, another object.
    uint32_t tagOnly = VzStatusBar::kTag;
    HANDLE quad = vzQuadCreate();
    HANDLE gone = vzCreateStatbar(host_);
    ASSERT_TRUE(vzDeleteStatbar(gone));
    // The tag alone does not make a handle valid. For each of these the put returns 0, and the get
    // returns 0 rather than the default height of 23.
    for (HANDLE h : {HANDLE(&tagOnly), quad, gone}) {
        EXPECT_FALSE(vzPropPutInt(h, vzapi::VZ_PROP_SBAR_HEIGHT, 30));
        EXPECT_EQ(vzPropGetInt(h, vzapi::VZ_PROP_SBAR_HEIGHT), 0);
    }
    // The refused put must not have written into the memory behind the handle.
    EXPECT_EQ(tagOnly, VzStatusBar::kTag);
    vzQuadDelete(quad);
}

TEST_F(StatusBarPropsTest, BarPaintsWithItsProperties) {
    ASSERT_TRUE(vzStatbarResize(bar_, 0, 0, 300, 30));
    ASSERT_TRUE(vzStatbarCell(bar_, 1, 2));
    ASSERT_TRUE(vzStatbarCell(bar_, 2, 150));
    ASSERT_TRUE(vzStatbarText(bar_, 1, u"Ready"));
    ASSERT_TRUE(vzStatbarText(bar_, 2, u"X 12.50  Y 7.25"));
    // The three colours differ from each other, so each pixel counted below belongs to one part of
    // the bar.
    ASSERT_TRUE(vzPropPutInt(bar_, vzapi::VZ_PROP_SBAR_BGCOLOR, 0xE0F0FF));
    ASSERT_TRUE(vzPropPutInt(bar_, vzapi::VZ_PROP_SBAR_FRAMECOLOR, 0x0000C0));
    ASSERT_TRUE(vzPropPutInt(bar_, vzapi::VZ_PROP_SBAR_TEXTCOLOR, 0x800000));
    ASSERT_TRUE(vzPropPutStr(bar_, vzapi::VZ_PROP_SBAR_FONTNAME, u"DejaVu Sans"));
    ASSERT_TRUE(vzPropPutInt(bar_, vzapi::VZ_PROP_SBAR_FONTH, 16));
    ASSERT_TRUE(vzPropPutInt(bar_, vzapi::VZ_PROP_SBAR_TEXTY, 6));
    ASSERT_TRUE(vzStatbarRedraw(bar_));

    HWND window = VzStatusBar::FromHandle(bar_)->Window();
    // Marks the whole window for repainting, without erasing it first, so that the picture shows
    // the new properties.
    InvalidateRect(window, nullptr, false);
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(window, picture));
    SaveScreenshot(window, "status_bar_props");
    int background = 0, frame = 0, text = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // Just exact matches count; the blended pixels at the edges of smoothed letters fall
            // into none of the three sums.
            const COLORREF c = picture.PixelColor(x, y);
            background += c == 0xE0F0FF;
            frame += c == 0x0000C0;
            text += c == 0x800000;
        }
    // More than 4500 of the 9000 pixels must be background.
    EXPECT_GT(background, 300 * 30 / 2);
    // 580 pixels need both long edges: one edge of at most 300 and a few upright lines of at most
    // 30 would not reach it.
    EXPECT_GT(frame, 2 * 290);  // the long edges of the frame
    EXPECT_GT(text, 20);
}

}  // namespace status_bar_props_test
