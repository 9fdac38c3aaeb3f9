// What the import plug-ins hand the engine, read back through the engine's exports after the file is opened
// with vzDrwLoad: label directions (the engine keeps radians), heights and places, width factors, colours
// and coordinates. The readers' own output is what the tests of the readers check; here it must arrive in
// the drawing with the engine's units and meanings.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai_reader.h"
#include "foundation/utf_convert.h"
#include "hpgl_import.h"
#include "raster_compare.h"
#include "real_files.h"
#include "recording_sink.h"
#include "vector_plugins_fixture.h"

namespace vector_engine_values_test {

using namespace vector_test;

constexpr double kPi = 3.14159265358979323846;

std::vector<EngineEntity> Texts(const std::vector<EngineEntity>& entities) {
    std::vector<EngineEntity> texts;
    for (const EngineEntity& e : entities)
        if (e.type == VZ_ENT_TEXT)
            texts.push_back(e);
    return texts;
}

TEST_F(VectorPluginsTest, PlotLabelsReachTheEngineWithTheirDirectionSizeAndPlace) {
    // The default character is 1.9 mm wide and 2.7 mm high; P1 and P2 of a plot that sets none lie 10000 by
    // 7200 plotter units apart.
    struct Case {
        const char* plot;
        double rotation;  // radians
        double x, y;      // millimetres
        double height;    // millimetres
        double width;     // of the one character, millimetres
    };
    const Case cases[] = {
        {"IN;SP1;PU1000,1000;LBA\x03", 0.0, 25, 25, 2.7, 1.9},
        {"IN;SP1;DI1,1;PU1000,1000;LBA\x03", kPi / 4, 25, 25, 2.7, 1.9},
        {"IN;SP1;DI0,1;PU1000,1000;LBA\x03", kPi / 2, 25, 25, 2.7, 1.9},
        {"IN;SP1;DI-1,0;PU1000,1000;LBA\x03", kPi, 25, 25, 2.7, 1.9},
        {"IN;SP1;DI0,-3;PU1000,1000;LBA\x03", 3 * kPi / 2, 25, 25, 2.7, 1.9},
        {"IN;SP1;DI-1,-1;PU1000,1000;LBA\x03", 5 * kPi / 4, 25, 25, 2.7, 1.9},
        {"IN;SP1;DI1,1;DI;PU1000,1000;LBA\x03", 0.0, 25, 25, 2.7, 1.9},
        // The sheet turned: the label turns with it, its place too.
        {"IN;SP1;RO90;PU1000,400;LBA\x03", kPi / 2, -10, 25, 2.7, 1.9},
        {"IN;SP1;RO90;DI1,1;PU1000,1000;LBA\x03", 3 * kPi / 4, -25, 25, 2.7, 1.9},
        {"IN;SP1;RO270;DI0,1;PU1000,1000;LBA\x03", 0.0, 25, -25, 2.7, 1.9},
        {"IN;SP1;RO180;DI1,0;PU1000,1000;LBA\x03", kPi, -25, -25, 2.7, 1.9},
        // A relative direction is a run and a rise in hundredths of the distances from P1 to P2.
        {"IN;SP1;DR1,1;PU1000,1000;LBA\x03", std::atan2(72.0, 100.0), 25, 25, 2.7, 1.9},
        {"IN;SP1;IP0,0,1000,2000;DR1,1;PU1000,1000;LBA\x03", std::atan2(2.0, 1.0), 25, 25, 2.7, 1.9},
        // Sizes: absolute in centimetres, relative in hundredths of P1 to P2.
        {"IN;SP1;SI0.5,1;PU1000,1000;LBA\x03", 0.0, 25, 25, 10.0, 5.0},
        {"IN;SP1;IP0,0,1000,2000;SR2,3;PU1000,1000;LBA\x03", 0.0, 25, 25, 1.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plot);
        ASSERT_TRUE(Load(Write("label.plt", c.plot)));
        const std::vector<EngineEntity> texts = Texts(Entities());
        ASSERT_EQ(texts.size(), 1u);
        const EngineEntity& t = texts[0];
        EXPECT_EQ(t.text, u"A");
        EXPECT_NEAR(t.rotation, c.rotation, 1e-9);
        ASSERT_EQ(t.vertices.size(), 1u);
        EXPECT_NEAR(t.vertices[0].first, c.x, 1e-9);
        EXPECT_NEAR(t.vertices[0].second, c.y, 1e-9);
        EXPECT_NEAR(t.height, c.height, 1e-9);
        // The label's character cell is as wide as the plot sets it, whatever the engine's font.
        EXPECT_NEAR(t.textWidth, c.width, 1e-9);
        EXPECT_EQ(t.colorIndex, 7);  // pen 1, black: the drawing's foreground
    }
}

// A label sized on scaling points that coincide (a plot the fuzzing found): the engine holds it, with a
// height and a width above zero.
TEST_F(VectorPluginsTest, ALabelSizedOnCoincidentScalingPointsReachesTheEngine) {
    ASSERT_TRUE(Load(Write("degenerate.plt", "IN;IP0,1,0,1;SR9,1;LBN\x03")));
    const std::vector<EngineEntity> texts = Texts(Entities());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"N");
    EXPECT_NEAR(texts[0].height, 0.01 * 0.025, 1e-15);
    EXPECT_GT(texts[0].textWidth, 0.0);
    EXPECT_TRUE(std::isfinite(texts[0].vertices[0].first) && std::isfinite(texts[0].vertices[0].second));
}

// A plot that starts with a printer reset opens with its drawing.
TEST_F(VectorPluginsTest, APlotAfterAPrinterResetOpensWithItsDrawing) {
    ASSERT_TRUE(Load(Write("reset.plt", "\x1B" "EIN;SP1;PU0,0;PD1000,0,1000,1000;")));
    const std::vector<EngineEntity> entities = Entities();
    ASSERT_EQ(entities.size(), 1u);
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {25, 0}, {25, 25}};
    EXPECT_EQ(entities[0].vertices, expected);
}

// The real plots whose labels are turned: every label of hp2xx_win_1.hp runs upwards (DI0,1), and so does
// every label of hp2xx_spectrum.plt, drawn on a sheet turned by RO90 (the test below compares every other
// value of their texts with what the reader made).
TEST_F(VectorPluginsTest, TurnedLabelsOfRealPlotsReachTheEngineTurned) {
    const fs::path folder = SharedData("hpgl-real");
    if (!fs::exists(folder / "hp2xx_win_1.hp"))
        GTEST_SKIP() << "the real files are not beside the checkout: " << folder;
    struct Case {
        const char* file;
        size_t labels;
    };
    for (const Case& c : {Case{"hp2xx_win_1.hp", 18}, Case{"hp2xx_spectrum.plt", 60}}) {
        SCOPED_TRACE(c.file);
        // The engine picks the plug-in by the extension it claims: the file is opened under a .plt name.
        ASSERT_TRUE(Load(Write("real.plt", ReadFileBytes(folder / c.file))));
        const std::vector<EngineEntity> texts = Texts(Entities());
        EXPECT_GE(texts.size(), c.labels);
        for (const EngineEntity& t : texts) {
            EXPECT_NEAR(t.rotation, kPi / 2, 1e-9) << ToUtf8(t.text);
            EXPECT_GT(t.height, 0.0);
        }
    }
}

// Each entity the engine holds after a real file is opened, compared with what the reader made of the file:
// the kind, every coordinate, closing and curve kind, radii, texts with their height, width and direction,
// and the colour (the reader's RGB; black is the drawing's foreground colour, index 7).
void ExpectTheReadersEntities(const std::vector<Entity>& read, const std::vector<EngineEntity>& held) {
    ASSERT_EQ(held.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        const Entity& r = read[i];
        const EngineEntity& h = held[i];
        switch (r.kind) {
            case Entity::kPoint: EXPECT_EQ(h.type, VZ_ENT_POINT); break;
            case Entity::kLine: EXPECT_EQ(h.type, VZ_ENT_LINE); break;
            case Entity::kPolyline:
            case Entity::kBezier:
                EXPECT_EQ(h.type, VZ_ENT_POLYLINE);
                EXPECT_EQ(h.fit, r.kind == Entity::kBezier ? 7 : 0);
                EXPECT_EQ(h.closed, r.closed);
                break;
            case Entity::kCircle:
                EXPECT_EQ(h.type, VZ_ENT_CIRCLE);
                EXPECT_NEAR(h.radius, r.size, 1e-12);
                break;
            case Entity::kText:
                EXPECT_EQ(h.type, VZ_ENT_TEXT);
                EXPECT_EQ(h.text, r.text);
                EXPECT_NEAR(h.height, r.size, 1e-12);
                EXPECT_NEAR(h.textWidth, r.width, 1e-9 * r.width);
                EXPECT_NEAR(h.rotation, r.angle, 1e-12);
                break;
        }
        ASSERT_EQ(h.vertices.size(), r.points.size());
        for (size_t k = 0; k < r.points.size(); ++k) {
            EXPECT_EQ(h.vertices[k].first, r.points[k].x) << k;
            EXPECT_EQ(h.vertices[k].second, r.points[k].y) << k;
        }
        if (r.color == 0)
            EXPECT_EQ(h.colorIndex, 7);
        else if (r.color != 0xFFFFFFFF)
            EXPECT_EQ(static_cast<uint32_t>(h.color), r.color);
    }
}

// Real plots and Illustrator files of every kind of entity, label and colour the readers make.
TEST_F(VectorPluginsTest, RealFilesReachTheEngineAsTheReadersMakeThem) {
    struct Case {
        const char* folder;
        const char* file;
        void (*read)(std::string_view, VectorSink&);
        const char* extension;
    };
    const Case cases[] = {
        {"hpgl-real", "hp2xx_spectrum.plt", &ReadHpglPlot, ".plt"},
        {"hpgl-real", "hp2xx_win_1.hp", &ReadHpglPlot, ".plt"},
        {"hpgl-real", "hp8563e_capture.plt", &ReadHpglPlot, ".plt"},
        {"hpgl-real", "vk2bea_rs_analyzer.hpgl", &ReadHpglPlot, ".plt"},
        {"hpgl-real", "ghostpcl_origins.pcl", &ReadHpglPlot, ".plt"},
        {"hpgl-real", "hp2xx_mycolors.hp", &ReadHpglPlot, ".plt"},
        {"hpgl-real", "designjet_acad_palette.plt", &ReadHpglPlot, ".plt"},
        {"ai-real", "ai3_rect2_color.ai", &ReadAiPaths, ".ai"},
        {"ai-real", "ghostscript_golfer_ai1.eps", &ReadAiPaths, ".ai"},
        {"ai-real", "sk1_example.ai", &ReadAiPaths, ".ai"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = SharedData(c.folder) / c.file;
        if (!fs::exists(path))
            GTEST_SKIP() << "the real files are not beside the checkout: " << path;
        // The engine picks the plug-in by the extension it claims.
        const std::string bytes = ReadFileBytes(path);
        RecordingSink sink;
        c.read(bytes, sink);
        ASSERT_TRUE(Load(Write((std::string("real") + c.extension).c_str(), bytes)));
        std::vector<Entity> model;
        for (const Entity& e : sink.entities)
            if (e.block.empty())
                model.push_back(e);
        ExpectTheReadersEntities(model, Entities());
        for (const std::u16string& name : sink.blocks) {
            std::vector<Entity> members;
            for (const Entity& e : sink.entities)
                if (e.block == name)
                    members.push_back(e);
            HANDLE block = vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, name.c_str());
            ASSERT_NE(block, nullptr);
            ExpectTheReadersEntities(members, Entities(block));
        }
    }
}

// The difference between two directions of an axis (a line without its sense), in [0, pi/2].
double AxisDifference(double a, double b) {
    const double d = std::fabs(std::fmod(a - b, kPi));
    return std::min(d, kPi - d);
}

// Labels of every direction and character shape opened through the engine and drawn by its own rendering,
// compared with the pictures hp2xx draws of the same plots. The two programs draw in their own fonts, so a
// label's ink is compared by its shape, measured inside a frame both draw around the plot: its direction,
// its centre (which also tells the sense of the direction: the label starts in the middle of the sheet),
// its length along the baseline and its height across it.
TEST_F(VectorPluginsTest, PlotLabelsLieAsHp2xxDrawsThem) {
    if (!RunQuietly("command -v hp2xx"))
        GTEST_FAIL() << "hp2xx is not installed (tools/install-deps.sh installs it)";
    struct Case {
        const char* setup;  // direction and size
        bool turned;        // RO90: the frame lies turned on the drawing
    };
    const Case cases[] = {
        {"DI1,1;SI0.4,0.6", false},         {"DI-1,2;SI0.4,0.6", false}, {"DI1,-3;SI0.4,0.6", false},
        {"IP0,0,4000,8000;DR1,1;SI0.4,0.6", false}, {"DI1,0;SI0.8,0.4", false}, {"DI-2,1;SI0.15,0.8", false},
        {"RO90;SI0.4,0.6", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        const std::string text = std::string("IN;SP1;") + c.setup + ";PU0,0;PD8000,0,8000,6000,0,6000,0,0;PU;" +
                                 "PU3500,2500;LBHHHHHHHH\x03";
        const fs::path plot = Write("label.plt", text);
        const fs::path theirsFile = TempDir() / "hp2xx.pbm";
        ASSERT_TRUE(RunQuietly("hp2xx -q -c 11111111 -m pbm -d 75 -f '" + theirsFile.string() + "' '" +
                               plot.string() + "'"));
        const Bitmap theirs = ReadPbm(theirsFile.string());
        ASSERT_TRUE(Load(plot));
        ASSERT_EQ(Texts(Entities()).size(), 1u);
        // The frame of 8000 by 6000 plotter units in millimetres, where the drawing has it.
        const Box frame = c.turned ? Box{-150, 0, 0, 200} : Box{0, 0, 200, 150};
        // The engine's picture of the frame (and a margin) at hp2xx's scale.
        const Box inkBox = InkBox(theirs);
        const double margin = 4 * frame.Width() / inkBox.Width();
        const fs::path oursFile = TempDir() / "engine.bmp";
        ASSERT_EQ(vzBlockRasterize(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL), U16(oursFile).c_str(),
                                   frame.x0 - margin, frame.y0 - margin, frame.x1 + margin, frame.y1 + margin,
                                   static_cast<int>(inkBox.Width()) + 8, 0),
                  1);
        const Bitmap ours = ReadBmpInk(oursFile.string(), 0x323232);
        const InkShape a = InkInsideFrame(theirs, frame, 3), b = InkInsideFrame(ours, frame, 3);
        ASSERT_GT(a.pixels, 50u);
        ASSERT_GT(b.pixels, 50u);
        EXPECT_LT(AxisDifference(b.direction, a.direction), 2 * kPi / 180) << b.direction << " " << a.direction;
        // The fonts shape and place their strokes in their own ways: the centres agree within a quarter of
        // the characters' 6 mm (a label turned the wrong way would lie tens of millimetres off), the lengths
        // within 6 % (characters left at the font's own width would miss by a third or more), the heights
        // within a quarter.
        EXPECT_NEAR(b.centre.x, a.centre.x, 1.5);
        EXPECT_NEAR(b.centre.y, a.centre.y, 1.5);
        EXPECT_NEAR(b.length / a.length, 1.0, 0.06);
        EXPECT_NEAR(b.breadth / a.breadth, 1.0, 0.25);
    }
}

}  // namespace vector_engine_values_test
