// Many entities: coordinates of every size come back from ezdxf as the drawing holds them, and a drawing of
// 100,000 lines is written in a time a user waits for without noticing (bench/dxf_write_bench.cpp measures
// it; the bound here only catches a gross slowdown, in processor time, which other work of a busy machine
// does not lengthen).

#include <array>
#include <cmath>
#include <random>

#include "dxf_fixture.h"
#include "support/cpu_time.h"

namespace dxf_volume_test {

using namespace dxf_test;

class DxfVolumeTest : public DxfTest {};

TEST_F(DxfVolumeTest, CoordinatesOfEverySizeComeBack) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-3, 9);
    std::vector<std::array<double, 4>> expected;
    for (int i = 0; i < 400; ++i) {
        std::array<double, 4> p;
        for (double& v : p) {
            const double m = mantissa(rng);
            v = m * std::pow(10.0, exponent(rng));
        }
        ASSERT_NE(vzBlockAddLine(model, p[0], p[1], p[2], p[3]), nullptr);
        expected.push_back(p);
    }
    const std::vector<Row> lines = RowsOf(SaveAndRead(), "ENT", "*MODEL");
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(lines[i].size(), kOwn + 6u);
        const double got[4] = {Num(lines[i][kOwn]), Num(lines[i][kOwn + 1]), Num(lines[i][kOwn + 3]),
                               Num(lines[i][kOwn + 4])};
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got[k], expected[i][k], 1e-9 * std::max(1.0, std::fabs(expected[i][k])));
    }
}

TEST_F(DxfVolumeTest, HundredThousandLinesAreWrittenQuickly) {
    constexpr int kCount = 100000;
    for (int i = 0; i < kCount; ++i)
        vzBlockAddLine(model, i % 1000, i / 1000, i % 1000 + 0.5, i / 1000 + 0.25);
    fs::path path;
    const double seconds = cpu_time::SecondsOf([&] { path = Save(); });
    ASSERT_EQ(saved, 1);
    EXPECT_LT(seconds, 10.0);
    // Every line is in the file.
    const std::string bytes = ReadBytes(path);
    size_t count = 0;
    for (size_t at = bytes.find("\r\nLINE\r\n"); at != std::string::npos; at = bytes.find("\r\nLINE\r\n", at + 1))
        ++count;
    EXPECT_EQ(count, static_cast<size_t>(kCount));
    EXPECT_EQ(bytes.substr(bytes.size() - 5), "EOF\r\n");
}

}  // namespace dxf_volume_test
