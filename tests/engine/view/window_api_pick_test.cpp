// The entities of the block a view shows, through the window exports: look-ups by key and id, picks under
// a pixel or a point, the result list of the list picks, and no host event while they pick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/view/window_api_fixture.h"

namespace {

int g_pickEvents = 0;
void CountPickEvent(void*) { ++g_pickEvents; }

std::vector<HANDLE> ResultList() {
    std::vector<HANDLE> out;
    for (int i = 0; HANDLE e = vzWndGetEntity(i); ++i)
        out.push_back(e);
    return out;
}

TEST_F(WindowApiTest, RectanglePicksFillTheListInBlockOrderUpToTheMaximum) {
    // Twelve horizontal lines from y = 5 to y = 60; the last is erased and never counts.
    std::vector<HANDLE> lines;
    for (int i = 1; i <= 13; ++i)
        lines.push_back(Line(10, 5.0 * i, 90, 5.0 * i));
    static_cast<VzDbEntity*>(lines.back())->SetErased(true);
    lines.pop_back();
    const std::vector<HANDLE> firstFive(lines.begin(), lines.begin() + 5);

    struct Case {
        const char* name;
        double x0, y0, x1, y1;
        int crossing, max;
        std::vector<HANDLE> expected;
    };
    const Case cases[] = {
        {"all inside, no limit", 0, 0, 100, 100, 0, -1, lines},
        {"all inside, corners swapped", 100, 100, 0, 0, 0, -7, lines},
        {"maximum 5 of 12", 0, 0, 100, 100, 0, 5, firstFive},
        {"maximum above the hits", 0, 0, 100, 100, 0, 50, lines},
        {"maximum 0", 0, 0, 100, 100, 0, 0, {}},
        {"crossing window without the crossing flag", 40, 0, 60, 100, 0, -1, {}},
        {"crossing window with the crossing flag", 40, 0, 60, 100, 1, -1, lines},
        {"crossing window, three lines", 40, 12, 60, 27, 1, -1, {lines[2], lines[3], lines[4]}},
        {"nothing there", 120, 0, 150, 100, 1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fill first, so that each case shows the list is replaced (or freed).
        ASSERT_EQ(vzWndGetEntsByRect(h_, 0, 0, 100, 100, 0, 1), 1);
        EXPECT_EQ(vzWndGetEntsByRect(h_, c.x0, c.y0, c.x1, c.y1, c.crossing, c.max), int(c.expected.size()));
        EXPECT_EQ(vzGetErrorCode(), 0);
        EXPECT_EQ(ResultList(), c.expected);
    }
    // The marks of the pick are cleared again.
    for (HANDLE e : lines)
        EXPECT_FALSE(static_cast<VzDbEntity*>(e)->flags & kEntPickMark);
}

TEST_F(WindowApiTest, GetEntityReadsTheListAndMinusOneFreesIt) {
    HANDLE a = Line(10, 10, 90, 10), b = Line(10, 20, 90, 20);
    ASSERT_EQ(vzWndGetEntsByRect(h_, 0, 0, 100, 100, 0, -1), 2);
    const std::pair<int, HANDLE> reads[] = {{0, a}, {1, b}, {2, nullptr}, {-2, nullptr}, {1000, nullptr}};
    for (const auto& [index, expected] : reads)
        EXPECT_EQ(vzWndGetEntity(index), expected) << index;
    EXPECT_EQ(vzWndGetEntity(-1), nullptr);
    EXPECT_EQ(vzWndGetEntity(0), nullptr);
    // A bad window frees the list too, before it is refused.
    ASSERT_EQ(vzWndGetEntsByRect(h_, 0, 0, 100, 100, 0, -1), 2);
    EXPECT_EQ(vzWndGetEntsByPoint(nullptr, 50, 50, -1), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzWndGetEntity(0), nullptr);
}

TEST_F(WindowApiTest, KeySkipsErasedEntitiesAndIdsFindThem) {
    VzDbLine* erased = Line(0, 0, 10, 0);
    VzDbLine* live = Line(0, 5, 10, 5);
    erased->SetKey(77);
    live->SetKey(77);
    erased->SetErased(true);
    EXPECT_EQ(vzWndGetEntByKey(h_, 77), live);
    EXPECT_EQ(vzWndGetEntByKey(h_, 78), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);

    EXPECT_EQ(vzWndGetEntByID(h_, int(erased->GetId())), erased);
    EXPECT_EQ(vzWndGetEntByID(h_, int(live->GetId())), live);
    const auto hex = [](uint64_t id) {
        const char* digits = "0123456789ABCDEF";
        std::u16string text;
        do {
            text.insert(text.begin(), char16_t(digits[id % 16]));
            id /= 16;
        } while (id);
        return text;
    };
    EXPECT_EQ(vzWndGetEntByIDH(h_, hex(erased->GetId()).c_str()), erased);
    EXPECT_EQ(vzWndGetEntByIDH(h_, hex(live->GetId()).c_str()), live);
    EXPECT_EQ(vzWndGetEntByIDH(h_, u""), nullptr);
    EXPECT_EQ(vzWndGetEntByIDH(h_, nullptr), nullptr);
    EXPECT_EQ(vzWndGetEntByIDH(h_, u"12345678901234567"), nullptr);  // 17 digits: no id
    // An id the block does not hold; -1 stands for the sign-extended all-ones id.
    EXPECT_EQ(vzWndGetEntByID(h_, -1), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

TEST_F(WindowApiTest, PointPicksTakeTheEntityOnTopWithoutTellingTheHost) {
    HANDLE under = Line(20, 50, 180, 50);
    HANDLE over = Line(20, 50, 180, 50);
    HANDLE other = Line(100, 10, 100, 90);
    ASSERT_NE(vzEventSetProc(VZ_EVENT_PICKENT, &CountPickEvent, 0, nullptr), nullptr);
    g_pickEvents = 0;

    const VzPixelPoint onLines = Pixel(60, 50), onCross = Pixel(100, 50), onNothing = Pixel(60, 80);
    EXPECT_EQ(vzWndGetEntByPoint(h_, onLines.x, onLines.y), over);
    EXPECT_EQ(vzWndGetEntByPoint(h_, onNothing.x, onNothing.y), nullptr);
    EXPECT_EQ(vzWndGetEntByPoint2(h_, 60, 51, 2), over);
    EXPECT_EQ(vzWndGetEntByPoint2(h_, 60, 53, 2), nullptr);
    EXPECT_EQ(vzWndGetEntByPoint2(h_, 60, 50, -2), nullptr);
    EXPECT_EQ(vzWndGetEntsByPoint(h_, onCross.x, onCross.y, -1), 3);
    EXPECT_EQ(ResultList(), (std::vector<HANDLE>{under, over, other}));
    EXPECT_EQ(vzWndGetEntsByPoint(h_, onCross.x, onCross.y, 1), 1);
    EXPECT_EQ(ResultList(), (std::vector<HANDLE>{under}));

    // Negative pixels pick where the mouse last was over the view.
    const VzPixelPoint onOther = Pixel(100, 20);
    SendMessage(Wnd(), WM_MOUSEMOVE, 0, MAKELPARAM(onOther.x, onOther.y));
    EXPECT_EQ(vzWndGetEntByPoint(h_, -1, -1), other);
    EXPECT_EQ(vzWndGetEntByPoint(h_, -1, 5), nullptr);  // one negative coordinate is a pixel

    EXPECT_EQ(g_pickEvents, 0);
    EXPECT_TRUE(EventsEnabled());
    EXPECT_EQ(ms_->pickWindow, nullptr);
    EXPECT_EQ(EntityState().hitPixelSize, 0.0);
}

TEST_F(WindowApiTest, AViewWithoutABlockFindsNothing) {
    HANDLE line = Line(10, 50, 90, 50);
    static_cast<VzDbEntity*>(line)->SetKey(5);
    View().SetBlock(nullptr, false);
    const VzPixelPoint p = Pixel(50, 50);
    EXPECT_EQ(vzWndGetEntByKey(h_, 5), nullptr);
    EXPECT_EQ(vzWndGetEntByID(h_, int(static_cast<VzDbEntity*>(line)->GetId())), nullptr);
    EXPECT_EQ(vzWndGetEntByPoint(h_, p.x, p.y), nullptr);
    EXPECT_EQ(vzWndGetEntByPoint2(h_, 50, 50, 1), nullptr);
    EXPECT_EQ(vzWndGetEntsByRect(h_, 0, 0, 100, 100, 1, -1), 0);
    EXPECT_EQ(vzWndGetEntsByPoint(h_, p.x, p.y, -1), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
}

}  // namespace
