// The warp of a quadrilateral of a picture onto a rectangle, checked against an independent computation
// with numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/qy_dib.h"
#include "engine/database/picture_fixture.h"

namespace {

using namespace picture_test;

TEST(PictureWarpTest, AxisAlignedCornersReproduceTheSource) {
    const CQyDib source = PatternPicture(17, 9, 24, true);
    CQyDib out;
    ASSERT_TRUE(out.CopyQuad(source, 17, 9, {0, 0}, {17, 0}, {17, 9}, {0, 9}));
    EXPECT_TRUE(out.IsTopDown());
    EXPECT_TRUE(SamePicture(out, source));
    // 32-bit sources lose their fourth byte.
    const CQyDib rgba = PatternPicture(6, 4, 32);
    ASSERT_TRUE(out.CopyQuad(rgba, 6, 4, {0, 0}, {6, 0}, {6, 4}, {0, 4}));
    EXPECT_EQ(out.BitCount(), 24u);
    EXPECT_EQ(std::memcmp(out.Row(3) + 15, rgba.Row(3) + 20, 3), 0);
    EXPECT_FALSE(out.CopyQuad(PatternPicture(6, 4, 8), 6, 4, {0, 0}, {6, 0}, {6, 4}, {0, 4}));
    EXPECT_FALSE(out.CopyQuad(source, 1, 4, {0, 0}, {6, 0}, {6, 4}, {0, 4}));
}

TEST(PictureWarpTest, SamplesJustOutsideTakeTheEdgeOrWhite) {
    const CQyDib source = PatternPicture(4, 4, 24);
    CQyDib out;
    // Target 2 x 1 over x from -1 to 1: the sample points lie at x = -0.5 and 0.5, both column 0.
    ASSERT_TRUE(out.CopyQuad(source, 2, 2, {-1, 0}, {1, 0}, {1, 2}, {-1, 2}));
    EXPECT_EQ(std::memcmp(out.Row(0), source.Row(0), 3), 0);
    EXPECT_EQ(std::memcmp(out.Row(0) + 3, source.Row(0), 3), 0);
    // From -3 to 1: samples at -2 and 0 ... the first white.
    ASSERT_TRUE(out.CopyQuad(source, 4, 2, {-3, 0}, {1, 0}, {1, 2}, {-3, 2}));
    EXPECT_EQ(out.Row(0)[0], 255);  // x = -2.5
    EXPECT_EQ(out.Row(0)[3], 255);  // x = -1.5
    EXPECT_EQ(std::memcmp(out.Row(0) + 6, source.Row(0), 3), 0);  // x = -0.5
}

TEST(PictureWarpTest, ClockwiseCornersMirrorAboutTheDiagonal) {
    // Given clockwise (B above A), the corners are taken with B and D exchanged: u runs from A towards the
    // given D, so the caller's picture comes out mirrored about its diagonal: the same as the
    // counter-clockwise corners give.
    const CQyDib source = PatternPicture(8, 8, 24);
    CQyDib ccw, cw;
    ASSERT_TRUE(ccw.CopyQuad(source, 8, 8, {0, 0}, {8, 0}, {8, 8}, {0, 8}));
    ASSERT_TRUE(cw.CopyQuad(source, 8, 8, {0, 0}, {0, 8}, {8, 8}, {8, 0}));
    EXPECT_TRUE(SamePicture(cw, ccw));
    EXPECT_TRUE(SamePicture(ccw, source));
}

TEST(PictureWarpTest, RefusedCornersWarpTheHundredSquare) {
    const CQyDib source = PatternPicture(120, 120, 24);
    CQyDib square, crossed;
    ASSERT_TRUE(square.CopyQuad(source, 10, 10, {0, 0}, {100, 0}, {100, 100}, {0, 100}));
    ASSERT_TRUE(crossed.CopyQuad(source, 10, 10, {0, 0}, {50, 50}, {0, 50}, {50, 0}));  // self-crossing
    EXPECT_TRUE(SamePicture(square, crossed));
}

// A rotated quadrilateral of a picture, against numpy's computation of the same nearest-pixel warp.
TEST(PictureWarpTest, RotatedQuadrilateralAgainstNumpy) {
    const uint32_t sw = 61, sh = 47, tw = 40, th = 30;
    CQyDib source;
    ASSERT_TRUE(source.Create(sw, sh, 24, nullptr, false));
    for (uint32_t r = 0; r < sh; ++r)
        for (uint32_t c = 0; c < sw; ++c)
            source.SetPixel24(c, r, static_cast<uint8_t>(c * 4), static_cast<uint8_t>(r * 5), static_cast<uint8_t>((c * r) % 251));
    // A rectangle turned by 0.4 radians about the picture's centre, counter-clockwise, reaching outside.
    const double angle = 0.4, cx = 30.0, cy = 23.0, hw = 26.0, hh = 19.0;
    auto corner = [&](double dx, double dy) {
        return CGePoint{cx + dx * std::cos(angle) - dy * std::sin(angle), cy + dx * std::sin(angle) + dy * std::cos(angle)};
    };
    const CGePoint a = corner(-hw, -hh), b = corner(hw, -hh), c = corner(hw, hh), d = corner(-hw, hh);
    CQyDib out;
    ASSERT_TRUE(out.CopyQuad(source, tw, th, a, b, c, d));

    PictureFolder folder;
    const std::string src = (folder.path / "src.raw").string(), expect = (folder.path / "expect.raw").string();
    {
        std::ofstream f(src, std::ios::binary);
        for (uint32_t r = 0; r < sh; ++r)
            f.write(reinterpret_cast<const char*>(source.Row(r)), sw * 3);
    }
    std::string script = "import numpy as np\n"
                         "s=np.fromfile('" + src + "',dtype=np.uint8).reshape(" + std::to_string(sh) + "," +
                         std::to_string(sw) + ",3)\n";
    char corners[256];
    std::snprintf(corners, sizeof corners, "A=np.array([%.17g,%.17g]);B=np.array([%.17g,%.17g]);C=np.array([%.17g,%.17g]);D=np.array([%.17g,%.17g])\n",
                  a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
    script += corners;
    script += "W=" + std::to_string(tw) + ";H=" + std::to_string(th) + "\n"
              "u=(np.arange(W)+0.5)/W; v=(np.arange(H)+0.5)/H\n"
              "U,V=np.meshgrid(u,v)\n"
              "P=((1-U)*(1-V))[...,None]*A+(U*(1-V))[...,None]*B+(U*V)[...,None]*C+((1-U)*V)[...,None]*D\n"
              "x=P[...,0]; y=P[...,1]\n"
              "ok=(x>-1)&(x<" + std::to_string(sw) + ")&(y>-1)&(y<" + std::to_string(sh) + ")\n"
              "xi=np.clip(np.trunc(x),0," + std::to_string(sw - 1) + ").astype(int); yi=np.clip(np.trunc(y),0," + std::to_string(sh - 1) + ").astype(int)\n"
              "o=np.where(ok[...,None],s[yi,xi],255).astype(np.uint8)\n"
              "o.tofile('" + expect + "')\n";
    const std::string scriptPath = (folder.path / "warp.py").string();
    std::ofstream(scriptPath) << script;
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " " + scriptPath + " 2>&1";
    if (std::system((std::string(VZ_TEST_SYSTEM_PYTHON) + " -c 'import numpy' 2>/dev/null").c_str()) != 0)
        GTEST_FAIL() << "numpy is not installed";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(expect, std::ios::binary);
    const std::vector<uint8_t> expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(expected.size(), size_t{tw} * th * 3);
    int white = 0;
    for (uint32_t r = 0; r < th; ++r) {
        EXPECT_EQ(std::memcmp(out.Row(r), expected.data() + size_t{r} * tw * 3, tw * 3), 0) << "row " << r;
        for (uint32_t x = 0; x < tw; ++x)
            white += out.Row(r)[3 * x] == 255 && out.Row(r)[3 * x + 1] == 255;
    }
    EXPECT_GT(white, 0);  // the turned rectangle reaches outside the picture
}

}  // namespace
