// Damaged files: cut short anywhere, or with bytes overwritten, both readers read what they can and make
// only whole entities (finite points, polylines of two points or more, Bezier polygons of 1 + 3k points).

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ai_reader.h"
#include "hpgl_import.h"
#include "real_files.h"
#include "recording_sink.h"

namespace vector_damaged_test {

using namespace vector_test;

void ExpectWhole(const RecordingSink& sink) {
    ASSERT_EQ(sink.outOfOrder, 0u);
    ASSERT_FALSE(sink.polylineOpen);
    for (const Entity& e : sink.entities) {
        for (const VecPoint& p : e.points)
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        if (e.kind == Entity::kPolyline)
            ASSERT_GE(e.points.size(), 2u);
        if (e.kind == Entity::kBezier)
            ASSERT_EQ((e.points.size() - 1) % 3, 0u);
    }
}

// The file cut at a hundred places and damaged at a hundred more, each read in full.
template <typename Read>
void ReadDamaged(const std::string& bytes, Read read) {
    std::mt19937 random(7);
    const size_t step = std::max<size_t>(1, bytes.size() / 100);
    for (size_t cut = 0; cut < bytes.size(); cut += step) {
        RecordingSink sink;
        read(bytes.substr(0, cut), sink);
        ExpectWhole(sink);
    }
    for (int i = 0; i < 100; ++i) {
        std::string damaged = bytes;
        for (int k = 0; k < 8 && !damaged.empty(); ++k)
            damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        RecordingSink sink;
        read(damaged, sink);
        ExpectWhole(sink);
    }
}

TEST(VectorDamagedTest, DamagedPlotsAndIllustratorFilesAreReadSafely) {
    const fs::path seeds = fs::path(kVzTestSourceDir) / "fuzz";
    for (const auto& entry : fs::directory_iterator(seeds / "hpgl_corpus"))
        ReadDamaged(ReadFileBytes(entry.path()), [](const std::string& b, RecordingSink& s) { ReadHpglPlot(b, s); });
    for (const auto& entry : fs::directory_iterator(seeds / "ai_corpus"))
        ReadDamaged(ReadFileBytes(entry.path()), [](const std::string& b, RecordingSink& s) { ReadAiPaths(b, s); });
    // Bytes that are no plot at all, and a plot that never ends its command.
    RecordingSink sink;
    ReadHpglPlot(std::string(100000, '\xFF'), sink);
    ReadHpglPlot("PE" + std::string(100000, '\xC0'), sink);
    ReadHpglPlot("PD" + std::string(100000, '1'), sink);
    ReadAiPaths(std::string(100000, '\0'), sink);
    ExpectWhole(sink);
}

}  // namespace vector_damaged_test
