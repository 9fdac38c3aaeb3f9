// The time the export takes to write the filled area of a solid hatch, against the length of its boundary,
// and the size of the file, when the boundary crosses itself over and over too.

#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "engine/foundation/geometry/crossing_star.h"
#include "support/cpu_time.h"

namespace dxf_fill_time_test {

using namespace dxf_test;

class DxfFillTimeTest : public DxfTest {
protected:
    // A solid hatch of one loop through `points` in an emptied drawing.
    void LoopHatch(const std::vector<CGePoint>& points) {
        ASSERT_EQ(vzDrwNew(drawing, nullptr, 0), 1);
        model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        HANDLE h = vzBlockAddHatch(model, nullptr, u"SOLID", 1, 0);
        ASSERT_NE(h, nullptr);
        vzHatchBoundStart(h);
        for (const CGePoint& p : points)
            ASSERT_TRUE(vzHatchBoundPoint(h, p.x, p.y));
        vzHatchBoundEndLoop(h);
        vzHatchBoundEnd(h);
    }
    // A solid hatch of a comb of `points` / 2 teeth, each tip at a height of its own: every tooth crosses the
    // heights of all the others, as the wiggles of a long curve do.
    void CombHatch(int points) {
        std::vector<CGePoint> comb;
        for (int i = 0; i + 1 < points; ++i)
            comb.push_back({static_cast<double>(i), i % 2 ? 100 + i * 1e-3 : 0.0});
        comb.push_back({static_cast<double>(points), -50.0});
        LoopHatch(comb);
    }
    // A solid hatch of a star of `corners` (odd) drawn by one line, every side crossing most of the others.
    void StarHatch(int corners) { LoopHatch(CrossingStar(corners, 0.0, 0.0, 100.0)); }
};

// Four times the boundary points take well under eight times the processor time, by the best of a few runs
// made side by side (about four times on a quiet machine; cutting the area slab by slab through every side took
// sixteen times as long, 20 s for 32,000 points). The file holds the area's pieces, in line with the points.
TEST_F(DxfFillTimeTest, LongSolidHatchBoundariesAreWrittenInLinearTime) {
    constexpr int kSmall = 8000;
    constexpr int kLarge = 4 * kSmall;
    size_t solids[2] = {0, 0};
    auto save = [&](int size) {
        CombHatch(size == 0 ? kSmall : kLarge);
        fs::path path;
        const double seconds = cpu_time::SecondsOf([&] { path = Save(); });
        EXPECT_EQ(saved, 1);
        const std::string text = ReadBytes(path);
        solids[size] = 0;
        for (size_t at = 0; (at = text.find("\r\nSOLID\r\n", at)) != std::string::npos; ++at)
            ++solids[size];
        return seconds;
    };
    const cpu_time::Turns t = cpu_time::InTurns([&] { return save(0); }, [&] { return save(1); });
    // One piece a tooth (points / 2 - 1 of them), and the comb's back.
    EXPECT_EQ(solids[0], size_t{kSmall / 2});
    EXPECT_EQ(solids[1], size_t{kLarge / 2});
    EXPECT_LT(t.Ratio(), 8.0) << t.small << " s for " << kSmall << " points, " << t.large << " s for " << kLarge;
}

// A star drawn by one line, whose even-odd area comes in pieces in the square of its corners (8 million, 1.88
// GB of SOLIDs in 24 s, for 4,001 corners), is written as its outline: four times the corners take well under
// eight times the processor time and make a file about four times the size, by the best of a few runs made
// side by side.
TEST_F(DxfFillTimeTest, TangledFillsAreWrittenInLinearTime) {
    constexpr int kSmall = 1001;
    constexpr int kLarge = 4 * kSmall - 3;
    uintmax_t bytes[2] = {0, 0};
    auto save = [&](int size) {
        StarHatch(size == 0 ? kSmall : kLarge);
        fs::path path;
        const double seconds = cpu_time::SecondsOf([&] { path = Save(); });
        EXPECT_EQ(saved, 1);
        bytes[size] = fs::file_size(path);
        return seconds;
    };
    const cpu_time::Turns t = cpu_time::InTurns([&] { return save(0); }, [&] { return save(1); }, 5);
    EXPECT_LT(bytes[0], 250'000u);
    EXPECT_LT(bytes[1], 5 * bytes[0]);
    EXPECT_LT(t.Ratio(), 8.0) << t.small << " s for " << kSmall << " corners, " << t.large << " s for " << kLarge;
}

}  // namespace dxf_fill_time_test
