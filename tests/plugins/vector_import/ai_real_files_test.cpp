// The Illustrator reader on the real files of ../shared/data/ai-real: every one is read, with the paths
// its manifest counts.

#include <gtest/gtest.h>

#include <algorithm>

#include "ai_reader.h"
#include "real_files.h"
#include "recording_sink.h"

namespace ai_real_files_test {

using namespace vector_test;

TEST(AiRealFilesTest, EveryFileGivesThePathsItsManifestCounts) {
    const fs::path folder = SharedData("ai-real");
    const std::vector<ManifestRow> rows = ReadManifest(folder);
    if (rows.empty())
        GTEST_SKIP() << "the real files are not beside the checkout: " << folder;
    EXPECT_EQ(rows.size(), 11u);
    ForEachRealFile(folder, rows, &ReadAiPaths, [](const ManifestRow& row, const std::string&, const RecordingSink& sink) {
        long model = 0;
        for (const Entity& e : sink.entities)
            model += e.block.empty() ? 1 : 0;
        const long moves = ManifestCount(row, "m");
        const long paints = ManifestCount(row, "f_F_b_B") + ManifestCount(row, "s_S") + ManifestCount(row, "n_N");
        const long patterns = ManifestCount(row, "AI3_BeginPattern");
        // Each pattern definition is a block; paths are split where straight and curved segments meet, so
        // a path gives one entity, and two more at most per straight segment (a curve after it and before).
        EXPECT_EQ(static_cast<long>(sink.blocks.size()), patterns);
        EXPECT_LE(static_cast<long>(sink.entities.size()), paints + 2 * ManifestCount(row, "L_l"));
        if (patterns == 0) {
            // Every path begun and painted is drawn (a few painting operators paint images, not paths).
            EXPECT_GE(model, std::min(moves, paints) - ManifestCount(row, "n_N"));
        }
    });
}

// Files whose drawing lies beside paths that are not part of it: patterns and brushes defined in the
// setup section, procedures in the prolog.
TEST(AiRealFilesTest, SetupAndPrologHoldNoPartOfTheDrawing) {
    const fs::path folder = SharedData("ai-real");
    if (!fs::exists(folder / "ai8_sample.ai"))
        GTEST_SKIP() << "the real files are not beside the checkout: " << folder;
    struct Case {
        const char* file;
        long model;  // entities of the drawing itself
    };
    // ai8_sample's page is one raster image: none of its 239 setup paths is drawing. rect2_color has three
    // shapes beside its two patterns; form_2l3_7 three curved paths.
    const Case cases[] = {{"ai8_sample.ai", 0}, {"ai3_rect2_color.ai", 3}, {"ai8_form_2l3_7.ai", 3}};
    for (const Case& c : cases) {
        RecordingSink sink;
        ReadAiPaths(ReadFileBytes(folder / c.file), sink);
        long model = 0;
        for (const Entity& e : sink.entities)
            model += e.block.empty() ? 1 : 0;
        EXPECT_EQ(model, c.model) << c.file;
    }
}

}  // namespace ai_real_files_test
