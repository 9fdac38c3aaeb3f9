// Illustrator files written by pstoedit, an independent converter, from PostScript written here: in its
// own Illustrator writer (through GNU libplot) and through Ghostscript's ps2ai. The paths, their points
// and colours must be those the PostScript draws.

#include <gtest/gtest.h>

#include <unistd.h>

#include "ai_reader.h"
#include "raster_compare.h"
#include "real_files.h"
#include "recording_sink.h"

namespace ai_pstoedit_test {

using namespace vector_test;

constexpr double kPt = 0.352777778;

constexpr const char* kPostScript = R"(%!PS
1 0 0 setrgbcolor 2 setlinewidth
100 100 moveto 300 100 lineto 300 200 lineto 100 200 lineto closepath stroke
0 0 1 setrgbcolor
50 400 moveto 150 500 250 300 350 400 curveto stroke
0 0.5 0 setrgbcolor
400 100 moveto 500 100 lineto 450 180 lineto closepath fill
0 setgray
100 300 moveto 200 300 lineto 200 350 lineto stroke
showpage
)";

void ExpectPoints(const Entity& e, const std::vector<VecPoint>& points) {
    ASSERT_EQ(e.points.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(Near(e.points[i], {points[i].x * kPt, points[i].y * kPt}, 1e-3)) << i;
}

TEST(AiPstoeditTest, FilesWrittenByPstoeditGiveThePathsThePostScriptDraws) {
    if (!RunQuietly("command -v pstoedit"))
        GTEST_FAIL() << "pstoedit is not installed (tools/install-deps.sh installs it)";
    const fs::path folder = fs::temp_directory_path();
    const std::string tag = std::to_string(::getpid());
    const fs::path ps = folder / ("vz_pstoedit_" + tag + ".ps");
    std::ofstream(ps, std::ios::binary) << kPostScript;
    for (const char* format : {"plot-ai", "ps2ai"}) {
        SCOPED_TRACE(format);
        const fs::path ai = folder / ("vz_pstoedit_" + tag + "_" + format + ".ai");
        ASSERT_TRUE(RunQuietly("pstoedit -f " + std::string(format) + " '" + ps.string() + "' '" + ai.string() + "'"));
        RecordingSink sink;
        ReadAiPaths(ReadFileBytes(ai), sink);
        std::remove(ai.c_str());
        ASSERT_EQ(sink.entities.size(), 4u);
        const Entity& rectangle = sink.entities[0];
        EXPECT_EQ(rectangle.kind, Entity::kPolyline);
        EXPECT_TRUE(rectangle.closed);
        ExpectPoints(rectangle, {{100, 100}, {300, 100}, {300, 200}, {100, 200}});
        EXPECT_EQ(rectangle.color, 0x0000FFu);  // red
        const Entity& curve = sink.entities[1];
        EXPECT_EQ(curve.kind, Entity::kBezier);
        ExpectPoints(curve, {{50, 400}, {150, 500}, {250, 300}, {350, 400}});
        EXPECT_EQ(curve.color, 0xFF0000u);  // blue
        const Entity& triangle = sink.entities[2];
        EXPECT_TRUE(triangle.closed);
        ExpectPoints(triangle, {{400, 100}, {500, 100}, {450, 180}});
        EXPECT_EQ(triangle.color, 0x008000u);  // dark green
        const Entity& open = sink.entities[3];
        EXPECT_FALSE(open.closed);
        ExpectPoints(open, {{100, 300}, {200, 300}, {200, 350}});
        EXPECT_EQ(open.color, 0x000000u);
    }
    std::remove(ps.c_str());
}

}  // namespace ai_pstoedit_test

namespace ai_ghostscript_test {

using namespace vector_test;

// The edges of ghostscript's picture of a file (in grey, at 50 dots an inch, cut to its drawing's box):
// where filled areas meet and strokes lie, as the reader's outlines do.
Bitmap GhostscriptPicture(const fs::path& file) {
    const fs::path picture = fs::temp_directory_path() / ("vz_gs_" + std::to_string(::getpid()) + ".pgm");
    RunQuietly("gs -q -dSAFER -dNOPAUSE -dBATCH -dEPSCrop -sDEVICE=pgmraw -r50 -sOutputFile='" + picture.string() +
               "' '" + file.string() + "'");
    Bitmap b = ReadPbm(picture.string());
    std::remove(picture.c_str());
    return b;
}

// The real files ghostscript renders, compared with its pictures of them.
TEST(AiGhostscriptTest, RealFilesLieOnGhostscriptsPicture) {
    if (!RunQuietly("command -v gs"))
        GTEST_FAIL() << "ghostscript is not installed (tools/install-deps.sh installs it)";
    const fs::path folder = SharedData("ai-real");
    const std::vector<ManifestRow> rows = ReadManifest(folder);
    if (rows.empty())
        GTEST_SKIP() << "the real files are not beside the checkout: " << folder;
    for (const ManifestRow& row : rows) {
        const std::string name = row.at("file");
        if (row.at("gs_renders") != "yes")
            continue;
        SCOPED_TRACE(name);
        const Bitmap theirs = GhostscriptPicture(folder / name);
        ASSERT_GT(theirs.width, 0);
        RecordingSink sink;
        ReadAiPaths(ReadFileBytes(folder / name), sink);
        const Bitmap mine = Rasterize(Segments(sink.entities), theirs, InkBox(theirs));
        // Every edge ghostscript draws lies on an outline the reader made; of the outlines, those hidden under
        // later fills or drawn on a background of their own colour show no edge.
        EXPECT_GE(Coverage(theirs, mine, 2), 0.9);
        EXPECT_GE(Coverage(mine, theirs, 2), 0.55);
    }
}

}  // namespace ai_ghostscript_test
