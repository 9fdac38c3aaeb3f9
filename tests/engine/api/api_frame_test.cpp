// The API frame: error texts, the pending loader message, the engine string list, the shared text buffer
// and the polar helpers.

#include <cmath>
#include <numbers>
#include <string>

#include "api_fixture.h"

namespace {

using ApiFrameTest = ApiTest;

// The code is the index into the table. Codes 0 and 10 lie on either side of the named errors and
// give an empty text, and each text must also land in the shared buffer.
TEST_F(ApiFrameTest, ErrorTextsFollowTheCode) {
    const std::u16string texts[] = {u"",
                                    u"Wrong type of object",
                                    u"String tag is not found",
                                    u"User cancelled operation",
                                    u"Wrong filename",
                                    u"Load error",
                                    u"Save error",
                                    u"Unresolved block reference",
                                    u"Unresolved view reference",
                                    u"Unresolved hatch assoc",
                                    u""};
    for (uint32_t code = 0; code <= 10; ++code) {
        SetErrorCode(code);
        EXPECT_EQ(vzGetErrorCode(), static_cast<int>(code));
        EXPECT_EQ(Text(vzGetErrorStr()), texts[code]) << code;
        EXPECT_EQ(Text(SharedTextAddress()), texts[code]) << code;
        EXPECT_EQ(vzGetErrorCode(), static_cast<int>(code));  // reading does not reset it
    }
    // The largest unsigned code must not be used as an index; it gives an empty text like other
    // codes outside the table.
    SetErrorCode(0xFFFFFFFFu);
    EXPECT_EQ(Text(vzGetErrorStr()), u"");
}

TEST_F(ApiFrameTest, PendingLoaderMessageWinsAndIsCut) {
    SetErrorCode(kVzErrWrongObject);
    SetLoaderMessage(u"File is damaged");
    EXPECT_EQ(Text(vzGetErrorStr()), u"File is damaged");
    // Two limits apply in turn: 400 characters are stored as 319, and the error text hands out 254
    // of those.
    SetLoaderMessage(std::u16string(400, u'm'));
    EXPECT_EQ(LoaderMessage().size(), 319u);
    EXPECT_EQ(Text(vzGetErrorStr()).size(), 254u);
    ClearLoaderMessage();
    // The error code was kept beneath the message, so its own text shows again once the message is
    // cleared.
    EXPECT_EQ(Text(vzGetErrorStr()), u"Wrong type of object");
}

// Argument 0 goes to the first string and 1 to the next one; both return 0 and leave "?" when
// there is none. Argument -1 empties the list and returns 1 even if it was empty already.
TEST_F(ApiFrameTest, StringListWalk) {
    EXPECT_EQ(vzGetStr(-1), 1);
    EXPECT_EQ(vzGetStr(0), 0);
    EXPECT_EQ(Text(SharedTextAddress()), u"?");
    EXPECT_EQ(vzGetStr(1), 0);
    EXPECT_EQ(Text(SharedTextAddress()), u"?");
    EXPECT_EQ(vzGetStr(2), 0);
    EXPECT_EQ(Text(SharedTextAddress()), u"");

    // Filling the list directly does not place the cursor, so a walk has to begin with 0.
    ApiFrameState().stringList = {u"first", u"second"};
    EXPECT_EQ(vzGetStr(1), 0);  // from a null cursor the walk stays null
    EXPECT_EQ(vzGetStr(0), 1);
    EXPECT_EQ(Text(SharedTextAddress()), u"first");
    EXPECT_EQ(vzGetStr(1), 1);
    EXPECT_EQ(Text(SharedTextAddress()), u"second");
    EXPECT_EQ(vzGetStr(1), 0);
    EXPECT_EQ(Text(SharedTextAddress()), u"?");
    EXPECT_EQ(vzGetStr(-1), 1);
    // The two strings are gone after the -1 call; otherwise this would return 1 as it did above.
    EXPECT_EQ(vzGetStr(0), 0);
}

TEST_F(ApiFrameTest, SharedTextIsCutAt8000Characters) {
    const char16_t* p = ReturnSharedText(std::u16string(9000, u'z'));
    EXPECT_EQ(p, SharedTextAddress());
    EXPECT_EQ(Text(p).size(), kVzSharedTextChars);
    // A character above U+FFFF straddling the limit is not cut in half.
    std::u16string text(7999, u'a');
    // This character takes two UTF-16 units, making 8001 in all. A cut at 8000 would leave half of
    // the pair, so the whole pair is dropped and 7999 units remain.
    text += u"\U0001F600";
    EXPECT_EQ(Text(ReturnSharedText(text)).size(), 7999u);
    EXPECT_EQ(HostText(nullptr), u"");
    // The text ends at the first zero character even when the given length goes further.
    EXPECT_EQ(HostText(u"abc\0def", 10), u"abc");
    EXPECT_EQ(HostText(u"abcdef", 2), u"ab");
}

TEST_F(ApiFrameTest, DescriptionCacheReadsWithNullHandle) {
    const uint8_t bytes[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    SetDescriptionCache(bytes, 10);
    // Property 3003 with a null handle reads the shared text and not the byte cache, so the
    // description has to be the last text returned before the read.
    ReturnSharedText(u"A description");
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 3003)), u"A description");
    EXPECT_EQ(vzPropGetInt(nullptr, 3251), 10);
    const auto* copy = static_cast<const uint8_t*>(vzPropGetHandle(nullptr, 3252));
    ASSERT_NE(copy, nullptr);
    // The cache holds its own copy, so the caller's array need not outlive the call.
    EXPECT_NE(copy, bytes);
    EXPECT_EQ(copy[0], 9);
    EXPECT_EQ(copy[9], 0);
    // The same read after another text-returning call gives what that call left.
    vzGetErrorStr();
    EXPECT_EQ(Text(vzPropGetStr(nullptr, 3003)), u"");
    ClearDescriptionCache();
    EXPECT_EQ(vzPropGetInt(nullptr, 3251), 0);
    EXPECT_EQ(vzPropGetHandle(nullptr, 3252), nullptr);
}

// Angles run from 0 up to but not including a full turn, and coinciding points give angle 0 and
// distance 0. The 3e200 case would fail with plain squaring, as 9e400 is beyond the range of a
// double.
TEST_F(ApiFrameTest, PolarParameters) {
    constexpr double pi = std::numbers::pi;
    struct Case {
        double x1, y1, angle, dist;
    };
    const Case cases[] = {
        {0.0, -1.0, 3.0 * pi / 2.0, 1.0}, {-1.0, 0.0, pi, 1.0},          {0.0, 0.0, 0.0, 0.0},
        {1.0, 1.0, pi / 4.0, std::sqrt(2.0)}, {-1.0, -1.0, 5.0 * pi / 4.0, std::sqrt(2.0)},
        {1.0, -1.0, 7.0 * pi / 4.0, std::sqrt(2.0)}, {0.0, 2.0, pi / 2.0, 2.0}, {3.0, 0.0, 0.0, 3.0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an output that is left unwritten fails the comparison.
        double angle = -1.0;
        double dist = -1.0;
        EXPECT_DOUBLE_EQ(vzGetPolarPrm(0.0, 0.0, c.x1, c.y1, &angle, &dist), c.dist);
        EXPECT_DOUBLE_EQ(dist, c.dist);
        EXPECT_NEAR(angle, c.angle, 1e-15) << c.x1 << ", " << c.y1;
    }
    EXPECT_DOUBLE_EQ(vzGetPolarPrm(0.0, 0.0, 3.0, 4.0, nullptr, nullptr), 5.0);
    // Large coordinates do not overflow.
    EXPECT_DOUBLE_EQ(vzGetPolarPrm(0.0, 0.0, 3e200, 4e200, nullptr, nullptr), 5e200);
    // A direction a hair below the x axis stays below a full turn.
    double angle = 0.0;
    // Adding a full turn to an angle of about -1e-300 rounds to exactly 2 pi, so wrapping negative
    // angles alone would not keep the result below the limit.
    vzGetPolarPrm(0.0, 0.0, 1.0, -1e-300, &angle, nullptr);
    EXPECT_LT(angle, 2.0 * pi);
    EXPECT_GE(angle, 0.0);
}

TEST_F(ApiFrameTest, PolarPoint) {
    double x = 0.0;
    double y = 0.0;
    // With distance 0 the base point must come back exactly, whatever the angle.
    vzGetPolarPoint(1.0, 2.0, 123.0, 0.0, &x, &y);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 2.0);
    vzGetPolarPoint(1.0, 2.0, std::numbers::pi / 2.0, 3.0, &x, &y);
    EXPECT_NEAR(x, 1.0, 1e-15);
    EXPECT_NEAR(y, 5.0, 1e-15);
    vzGetPolarPoint(1.0, 2.0, 0.0, 1.0, nullptr, nullptr);  // no outputs: nothing written
}

TEST_F(ApiFrameTest, GuardTurnsExceptionsIntoFailureValues) {
    EXPECT_EQ(ApiGuard(-1, []() -> int { throw std::bad_alloc(); }), -1);
    EXPECT_EQ(ApiGuard(0, [] { return 4; }), 4);
    bool ran = false;
    ApiGuardVoid([&] {
        ran = true;
        // An int is not a std::exception, so the guard has to catch every type.
        throw 1;
    });
    EXPECT_TRUE(ran);
}

}  // namespace
