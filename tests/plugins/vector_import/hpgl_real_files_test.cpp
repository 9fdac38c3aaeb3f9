// The HP-GL/2 reader on the real plot files of ../shared/data/hpgl-real: every one is read, with the
// strokes, pens and labels its manifest counts.

#include <gtest/gtest.h>

#include <set>

#include "hpgl_import.h"
#include "real_files.h"
#include "recording_sink.h"

namespace hpgl_real_files_test {

using namespace vector_test;

// The manifest's "PA137 PU80 ..." column as counts per command.
std::map<std::string, long> CommandCounts(const std::string& text) {
    std::map<std::string, long> counts;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        if (end - start > 2)
            counts[text.substr(start, 2)] = std::stol(text.substr(start + 2, end - start - 2));
        start = end + 1;
    }
    return counts;
}

// Labels without text ("LB" followed at once by the terminator) give no text.
long EmptyLabels(const std::string& bytes) {
    long n = 0;
    for (size_t at = bytes.find("LB\x03"); at != std::string::npos; at = bytes.find("LB\x03", at + 1))
        ++n;
    return n;
}

TEST(HpglRealFilesTest, EveryFileGivesTheDrawingItsManifestCounts) {
    const fs::path folder = SharedData("hpgl-real");
    const std::vector<ManifestRow> rows = ReadManifest(folder);
    if (rows.empty())
        GTEST_SKIP() << "the real files are not beside the checkout: " << folder;
    EXPECT_EQ(rows.size(), 30u);
    ForEachRealFile(folder, rows, &ReadHpglPlot, [](const ManifestRow& row, const std::string& bytes,
                                                     const RecordingSink& sink) {
        const std::map<std::string, long> commands = CommandCounts(row.at("commands_by_count"));
        auto count = [&](const char* command) {
            const auto it = commands.find(command);
            return it == commands.end() ? 0L : it->second;
        };

        // Every pen-down coordinate pair (in PD, or in PA and PR while the pen is down) is a vertex; each
        // stroke adds at most its start point.
        const long penDownPairs = ManifestCount(row, "PD_pairs") + ManifestCount(row, "PA_PR_pairs_pen_down");
        EXPECT_GE(static_cast<long>(sink.StrokeVertices()), penDownPairs);
        const bool otherShapes = count("PE") + count("RR") + count("RA") + count("EA") + count("ER") + count("AA") +
                                     count("AR") + count("WG") + count("EW") > 0;
        if (!otherShapes)
            EXPECT_LE(static_cast<long>(sink.StrokeVertices()), penDownPairs + count("PD"));
        if (count("PE") > 0 || penDownPairs > 0)
            EXPECT_GT(sink.entities.size(), 0u);
        EXPECT_EQ(sink.Count(Entity::kCircle), static_cast<size_t>(count("CI")));

        // Every label with text gives at least one text (one a line).
        const long labels = ManifestCount(row, "LB");
        EXPECT_GE(static_cast<long>(sink.Count(Entity::kText)), labels - EmptyLabels(bytes));
        if (labels == 0)
            EXPECT_EQ(sink.Count(Entity::kText), 0u);

        // A file that never chooses a pen sets no colour; one that does has coloured entities (the pen
        // chosen may come only at the end, as a plotter's put-away).
        std::set<uint32_t> colors;
        for (const Entity& e : sink.entities)
            colors.insert(e.color);
        if (count("SP") == 0 && count("PE") == 0)
            EXPECT_EQ(colors, std::set<uint32_t>{0xFFFFFFFF});
    });
}

// Figures of a few files, checked by hand against their text.
TEST(HpglRealFilesTest, PenColoursAndScaledCoordinatesOfKnownFiles) {
    const fs::path folder = SharedData("hpgl-real");
    if (!fs::exists(folder / "hp2xx_mycolors.hp"))
        GTEST_SKIP() << "the real files are not beside the checkout: " << folder;
    // NP8 with PC pen definitions: seven strokes, each in the colour of its pen.
    RecordingSink colors;
    ReadHpglPlot(ReadFileBytes(folder / "hp2xx_mycolors.hp"), colors);
    std::set<uint32_t> used;
    for (const Entity& e : colors.entities)
        used.insert(e.color);
    EXPECT_EQ(colors.entities.size(), 7u);
    EXPECT_EQ(used.size(), 5u);
    // The same drawing as a PJL job in eight-bit PE and as a PCL job in seven-bit PE: the same strokes in
    // the same pens.
    RecordingSink job;
    ReadHpglPlot(ReadFileBytes(folder / "designjet_t610_acad_xanadu.plt"), job);
    RecordingSink palette;
    ReadHpglPlot(ReadFileBytes(folder / "designjet_acad_palette.plt"), palette);
    ASSERT_EQ(job.entities.size(), palette.entities.size());
    for (size_t i = 0; i < job.entities.size(); ++i) {
        EXPECT_EQ(job.entities[i].points.size(), palette.entities[i].points.size()) << i;
        EXPECT_EQ(job.entities[i].color, palette.entities[i].color) << i;
    }
}

}  // namespace hpgl_real_files_test
