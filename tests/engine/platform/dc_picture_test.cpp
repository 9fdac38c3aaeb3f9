// Pictures laid onto a surface through a placement (VzDC::DrawDibPlaced): every depth, both row orders,
// enlarged, reduced, mirrored, turned and sheared, inside a clip and with a viewport origin, compared pixel
// by pixel with a reference that maps each target pixel's centre back onto the picture on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "database/qy_dib.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/dib_rows.h"

namespace dc_picture_test {

constexpr int kTarget = 64;
constexpr uint32_t kBackground = 0xFF203040u;

// A picture of 13 x 9 pixels of the depth, its bytes and palette from a fixed pseudo-random sequence; 32-bit
// pixels opaque.
CQyDib Picture(uint32_t depth, bool topDown) {
    CQyDib p;
    if (depth == 16) {  // five bits a colour: not a depth Create makes
        VzBitmapInfoHeader info;
        info.size = 40, info.width = 13, info.height = topDown ? -9 : 9, info.planes = 1, info.bitCount = 16;
        EXPECT_TRUE(p.TakePixels(info, nullptr, 0, nullptr, 9, uint32_t(CQyDib::RowStride(13, 16))));
    } else {
        EXPECT_TRUE(p.Create(13, 9, depth, nullptr, topDown));
    }
    uint32_t seed = 2463534242u + depth;
    const auto next = [&seed] {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        return seed;
    };
    for (uint32_t r = 0; r < p.Rows(); ++r) {
        uint8_t* row = p.Row(r);
        for (uint32_t i = 0; i < p.Stride(); ++i)
            row[i] = uint8_t(next());
        if (depth == 32)
            for (int c = 0; c < p.Width(); ++c)
                row[4 * c + 3] = 255;
    }
    for (uint32_t i = 0; i < 256 && depth <= 8; ++i) {
        const uint8_t r = uint8_t(next()), g = uint8_t(next()), b = uint8_t(next());
        p.SetPaletteEntry(i, r, g, b);
    }
    return p;
}

// The picture pixel under each target pixel's centre, found by solving the placement for it in long
// double; `near` is set when that centre lies within a hair of a pixel border (either answer is right).
bool Expected(const CQyDib& p, const VzDibPlacement& at, VzPoint org, int x, int y, uint32_t& value, bool& near) {
    const long double px = x + 0.5L - (at.x + org.x), py = y + 0.5L - (at.y + org.y);
    const long double det = (long double)at.acrossX * at.downY - (long double)at.acrossY * at.downX;
    const long double u = (px * at.downY - py * at.downX) / det, v = (at.acrossX * py - at.acrossY * px) / det;
    const long double c = u * p.Width(), r = v * p.Rows();
    const auto border = [](long double t) { return std::fabs(t - std::nearbyint(t)) < 1e-6L; };
    near = border(c) || border(r);
    if (!(c >= 0 && c < p.Width() && r >= 0 && r < p.Rows()))
        return false;
    std::vector<uint32_t> row(size_t(p.Width()));
    ReadDibRow(p, int(r), row.data());
    value = row[size_t(c)] | 0xFF000000u;
    return true;
}

struct Placement {
    const char* what;
    VzDibPlacement at;
};

TEST(DcPictureTest, EveryDepthAndPlacementMatchesTheReference) {
    const double turn = 0.37, s = std::sin(turn), c = std::cos(turn);
    const Placement placements[] = {
        {"enlarged", {3.25, 5.5, 48.1, 0, 0, 33.3}},
        {"reduced", {10.5, 20.25, 6.1, 0, 0, 4.2}},
        {"mirrored both ways", {55.7, 50.2, -40.3, 0, 0, -30.9}},
        {"turned and enlarged", {20.3, 4.1, 13 * 3.1 * c, 13 * 3.1 * s, -9 * 3.1 * s, 9 * 3.1 * c}},
        {"turned and reduced", {30.3, 14.1, 13 * 0.7 * c, 13 * 0.7 * s, -9 * 0.7 * s, 9 * 0.7 * c}},
        {"sheared", {5.2, 8.9, 40.7, 10.3, 12.1, 30.2}},
        {"far larger than the target", {-300.4, -200.6, 900.1, 0, 0, 700.3}},
    };
    for (uint32_t depth : {1u, 4u, 8u, 16u, 24u, 32u})
        for (bool topDown : {false, true})
            for (const Placement& place : placements)
                for (bool clipped : {false, true}) {
                    SCOPED_TRACE(std::to_string(depth) + " bits, " + (topDown ? "top-down, " : "bottom-up, ") +
                                 place.what + (clipped ? ", clipped" : ""));
                    const CQyDib picture = Picture(depth, topDown);
                    VzBitmap target(kTarget, kTarget, kBackground);
                    VzDC dc(target);
                    VzPoint org{0, 0};
                    if (clipped) {
                        org = {3, -2};
                        dc.SetViewportOrg(org.x, org.y);
                        dc.IntersectClipRect(7, 9, 50, 41);
                    }
                    ASSERT_TRUE(dc.DrawDibPlaced(picture, place.at));
                    int wrong = 0, drawn = 0;
                    for (int y = 0; y < kTarget; ++y)
                        for (int x = 0; x < kTarget; ++x) {
                            uint32_t value = 0;
                            bool near = false;
                            const bool inClip = !clipped || (x >= 7 && x < 50 && y >= 9 && y < 41);
                            const bool on = Expected(picture, place.at, org, x, y, value, near) && inClip;
                            const uint32_t seen = target.Row(y)[x];
                            drawn += seen != kBackground;
                            if (!near && seen != (on ? value : kBackground))
                                ++wrong;
                        }
                    EXPECT_EQ(wrong, 0);
                    EXPECT_GT(drawn, 20);
                }
}

TEST(DcPictureTest, TransparentColourIsLeftOutAndAlphaBlends) {
    CQyDib p;
    ASSERT_TRUE(p.Create(2, 2, 24, nullptr, true));
    for (uint32_t r = 0; r < 2; ++r) {
        p.SetPixel24(0, r, 255, 0, 0);  // red: the transparent colour
        p.SetPixel24(1, r, 0, 0, 255);
    }
    VzDibPlacement at{0, 0, 20, 0, 0, 10};
    struct Case {
        uint32_t mode;
        uint32_t left, right;
    };
    const uint32_t back = VzBitmap::FromColor(0x000080);  // dark red as 0x00BBGGRR
    // Alpha 64: each channel (source x 64 + target x 191 + 127) / 255.
    const auto blend = [](uint32_t s, uint32_t d) {
        uint32_t r = 0xFF000000u;
        for (int k = 0; k < 24; k += 8)
            r |= ((((s >> k) & 255) * 64 + ((d >> k) & 255) * 191 + 127) / 255) << k;
        return r;
    };
    const Case cases[] = {
        {0, 0xFFFF0000u, 0xFF0000FFu},
        {1, back, 0xFF0000FFu},
        {2, blend(0xFFFF0000u, back), blend(0xFF0000FFu, back)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        VzBitmap target(20, 10, back);
        VzDC dc(target);
        at.mode = c.mode;
        at.transparent = RGB(255, 0, 0);
        at.alpha = 64;
        ASSERT_TRUE(dc.DrawDibPlaced(p, at));
        EXPECT_EQ(target.Row(5)[4], c.left);
        EXPECT_EQ(target.Row(5)[15], c.right);
    }
}

TEST(DcPictureTest, ThirtyTwoBitPicturesBlendByTheirOwnPremultipliedAlpha) {
    CQyDib p;
    // Half-transparent red (premultiplied: 128 of red at alpha 128), a clear pixel, opaque blue.
    const uint32_t pixels[4] = {0x80800000u, 0x00000000u, 0xFF0000FFu, 0xFF0000FFu};
    ASSERT_TRUE(p.Create(2, 2, 32, pixels, true));
    VzBitmap target(20, 20, 0xFF204060u);
    VzDC dc(target);
    ASSERT_TRUE(dc.DrawDibPlaced(p, VzDibPlacement{0, 0, 20, 0, 0, 20}));
    // Each channel: source + target x (255 - 128) / 255, rounded.
    const auto mix = [](uint32_t s, uint32_t d) { return (s * 255 + d * 127 + 127) / 255; };
    EXPECT_EQ(target.Row(5)[5], 0xFF000000u | (mix(0x80, 0x20) << 16) | (mix(0, 0x40) << 8) | mix(0, 0x60));
    EXPECT_EQ(target.Row(5)[15], 0xFF204060u);
    EXPECT_EQ(target.Row(15)[5], 0xFF0000FFu);
}

TEST(DcPictureTest, RefusedPlacementsDrawNothing) {
    const CQyDib picture = Picture(24, false);
    VzBitmap target(kTarget, kTarget, kBackground);
    VzDC dc(target);
    EXPECT_FALSE(dc.DrawDibPlaced(picture, VzDibPlacement{0, 0, 10, 0, 20, 0}));  // both edges along x
    EXPECT_FALSE(dc.DrawDibPlaced(picture, VzDibPlacement{NAN, 0, 10, 0, 0, 10}));
    EXPECT_FALSE(dc.DrawDibPlaced(picture, VzDibPlacement{0, 0, 1e308, 0, 0, 1e-308}));
    EXPECT_FALSE(dc.DrawDibPlaced(CQyDib{}, VzDibPlacement{0, 0, 10, 0, 0, 10}));
    EXPECT_TRUE(dc.DrawDibPlaced(picture, VzDibPlacement{1e12, -1e12, 10, 0, 0, 10}));  // far away: nothing
    for (int y = 0; y < kTarget; ++y)
        for (int x = 0; x < kTarget; ++x)
            ASSERT_EQ(target.Row(y)[x], kBackground);
}

}  // namespace dc_picture_test
