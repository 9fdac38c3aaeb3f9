// The two import plug-ins as the engine uses them: the engine finds them beside itself, opens .plt and
// .ai files through them, and the drawing holds what the files draw.

#include <dlfcn.h>

#include <string>
#include <vector>

#include "engine/api/host/file_test_util.h"
#include "hpgl_import.h"
#include "raster_compare.h"
#include "test_paths.h"
#include "vector_plugins_fixture.h"
#include "vector_test_paths.h"

namespace vector_plugins_test {

using vector_test::EngineEntity;
using vector_test::U16;
using vector_test::VectorPluginsTest;
namespace fs = std::filesystem;

using CountFn = int (*)();
using TypeFn = int (*)(int);
using NameFn = void (*)(int, char*, char*, char*);
using ExtFn = void (*)(int, char*, char*);
using ImportFn = int (*)(int, void*, const char16_t*, void (*)(int, int, void*), char16_t*);

// Loads each library with dlopen and calls its exports by name, without the engine in between, so
// a wrong answer here is the plug-in's own and not a matter of how the engine finds or registers
// it.
TEST_F(VectorPluginsTest, EntryPointsTellTheHostTheirImport) {
    struct Case {
        const char* library;
        const char* name;
        const char* ext;
        const char* filter;
    };
    const Case cases[] = {{vector_test::kPlotrPlugin.c_str(), "Read HP-GL/2 file", "plt", "HP-GL/2 file (*.plt)|*.plt|"},
                          {vector_test::kIllusPlugin.c_str(), "Read AI file", "ai", "Adobe Illustrator file (*.ai)|*.ai|"}};
    for (const Case& c : cases) {
        // Both plug-ins export the same VzPlug_ names. RTLD_LOCAL keeps those names out of the
        // global scope, and each lookup goes through the library's own handle, so one plug-in's
        // functions are not taken for the other's. RTLD_NOW binds all undefined functions at load,
        // so a missing one fails at the check below and not in the middle of a later call.
        void* library = ::dlopen(c.library, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << c.library;
        auto entry = [&](const char* name) { return ::dlsym(library, name); };
        EXPECT_EQ(reinterpret_cast<CountFn>(entry("VzPlug_CountIfaces"))(), 1);
        EXPECT_EQ(reinterpret_cast<TypeFn>(entry("VzPlug_GetIType"))(0), 2);
        // The library counts one interface, so 0 is the only valid index; index 1 is the first
        // past the end and has to answer 0.
        EXPECT_EQ(reinterpret_cast<TypeFn>(entry("VzPlug_GetIType"))(1), 0);
        // The entry points are given no buffer sizes, so these arrays must have room for whatever
        // a plug-in writes. The longer filter is 35 characters and its terminator, within the 64
        // here.
        char name[64] = "", description[256] = "", author[64] = "", ext[16] = "", filter[64] = "";
        reinterpret_cast<NameFn>(entry("VzPlug_GetIName"))(0, name, description, author);
        reinterpret_cast<ExtFn>(entry("VzPlug_GetFileExt"))(0, ext, filter);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(ext, c.ext);
        EXPECT_STREQ(filter, c.filter);
        // Another interface: nothing written, nothing imported.
        char untouched[16] = "x";
        reinterpret_cast<ExtFn>(entry("VzPlug_GetFileExt"))(1, untouched, filter);
        EXPECT_STREQ(untouched, "x");
        // The file exists and can be read, so the 0 expected from the import comes from the
        // interface index 1 and not from a failure to open it.
        const fs::path file = Write("f.txt", "PD;");
        EXPECT_EQ(reinterpret_cast<ImportFn>(entry("VzPlug_Import"))(1, drawing, U16(file).c_str(), nullptr, nullptr), 0);
        // These are only looked up, not called: the test asks that the names be exported and says
        // nothing of what they do.
        for (const char* other : {"VzPlug_Export", "VzPlug_GetPreview", "VzPlug_SetOption", "VzPlug_GetOption",
                                  "VzPlug_DlgOptions", "VzPlug_LoadOptions"})
            EXPECT_NE(entry(other), nullptr) << other;
        ::dlclose(library);
    }
}

// One plotter unit is 0.025 mm, so 4000 units become 100 mm. The two coordinate pairs after PD
// continue one stroke from the pen-up position, which gives a single open polyline of three
// vertices, and the label is the second entity.
TEST_F(VectorPluginsTest, APlotOpensThroughTheEngine) {
    const fs::path file = Write("plan.plt", "IN;SP2;PU0,0;PD4000,0,4000,4000;PU;SP1;PU400,400;SI0.2,0.3;LBPlan\x03");
    ASSERT_EQ(vzDrwLoad(drawing, U16(file).c_str(), nullptr), 1);
    const std::vector<EngineEntity> entities = Entities();
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].type, VZ_ENT_POLYLINE);
    EXPECT_EQ(entities[0].fit, 0);
    EXPECT_FALSE(entities[0].closed);
    const std::vector<std::pair<double, double>> expected = {{0, 0}, {100, 0}, {100, 100}};
    EXPECT_EQ(entities[0].vertices, expected);
    // Colours hold red in the lowest byte, so pen 2 arrives as red; the Illustrator test below
    // shows the same order, with 1 0 0 giving 0x0000FF and 0 0 1 giving 0xFF0000.
    EXPECT_EQ(entities[0].color, 0x0000FF);
    EXPECT_EQ(entities[1].type, VZ_ENT_TEXT);
    EXPECT_EQ(entities[1].text, u"Plan");
    // Pen 1, black, is the drawing's foreground colour: seen on the dark model background.
    EXPECT_EQ(entities[1].colorIndex, 7);
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_DRW_COLORBACKM), 0x323232);
}

TEST_F(VectorPluginsTest, AnIllustratorFileOpensThroughTheEngine) {
    const fs::path file = Write("logo.ai",
                                "%!PS-Adobe-3.0\n%%EndProlog\n%AI3_BeginPattern: (Dots) 0 0 10 10 [\n0 0 m\n10 0 L\nS\n"
                                "%AI3_EndPattern\n1 0 0 Xa\n0 0 m\n100 0 L\n100 100 L\nf\n0 0 1 XA\n"
                                "0 0 m\n0 50 50 50 50 0 c\nS\n");
    ASSERT_EQ(vzDrwLoad(drawing, U16(file).c_str(), nullptr), 1);
    const std::vector<EngineEntity> entities = Entities();
    // The line inside the pattern is not counted here: it goes into the block named Dots, checked
    // at the end, and only the two paths after the pattern are in model space.
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].fit, 0);
    // The fill operator f closes its path, so the triangle is closed though it holds only the
    // three vertices written. Fill and stroke colours are set apart, by Xa and XA, and each path
    // takes the one its painting operator uses.
    EXPECT_TRUE(entities[0].closed);
    ASSERT_EQ(entities[0].vertices.size(), 3u);
    // Illustrator coordinates are points of 1/72 inch: 100 * 25.4 / 72 = 35.2777778 mm.
    EXPECT_NEAR(entities[0].vertices[1].first, 35.2777778, 1e-6);
    EXPECT_EQ(entities[0].color, 0x0000FF);
    EXPECT_EQ(entities[1].fit, 7);
    EXPECT_EQ(entities[1].color, 0xFF0000);
    HANDLE dots = vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"Dots");
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(Entities(dots).size(), 1u);
}

TEST_F(VectorPluginsTest, FilesThatCannotBeReadLeaveTheDrawingAsItWas) {
    // This line is the mark for the last check: the count must still be 1 after the four refused
    // calls to each library, so an import that cleared the drawing or left something behind on its
    // way out would show.
    vzBlockAddLine(model, 0, 0, 1, 1);
    for (const char* library : {vector_test::kPlotrPlugin.c_str(), vector_test::kIllusPlugin.c_str()}) {
        void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr);
        const auto import = reinterpret_cast<ImportFn>(::dlsym(handle, "VzPlug_Import"));
        EXPECT_EQ(import(0, drawing, U16(TempDir() / "missing.plt").c_str(), nullptr, nullptr), 0);
        EXPECT_EQ(import(0, drawing, U16(TempDir()).c_str(), nullptr, nullptr), 0);  // a folder
        EXPECT_EQ(import(0, drawing, u"", nullptr, nullptr), 0);
        EXPECT_EQ(import(0, drawing, nullptr, nullptr, nullptr), 0);
        ::dlclose(handle);
    }
    EXPECT_EQ(Entities().size(), 1u);
}

// A pipe, a device or a folder named .plt or .ai is refused at once (a pipe never holds the import),
// through the engine and through the plug-ins' own entry points.
TEST_F(VectorPluginsTest, PipesDevicesAndFoldersAreRefusedAtOnce) {
    for (const auto& [extension, library] : {std::pair{std::string(".plt"), vector_test::kPlotrPlugin},
                                             std::pair{std::string(".ai"), vector_test::kIllusPlugin}}) {
        SCOPED_TRACE(extension);
        const fs::path dir = TempDir() / ("not_files" + extension);
        const std::vector<std::string> names = file_test::MakeNotFiles(dir, extension);
        // The engine's refusal is checked first, then the same names go straight to the plug-in,
        // which has to refuse them without relying on the engine.
        file_test::ExpectNotFilesRefused(drawing, dir, names, false);
        void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr);
        const auto import = reinterpret_cast<ImportFn>(::dlsym(handle, "VzPlug_Import"));
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const std::u16string path = U16(dir / name);
            // Opening a pipe for reading blocks until something opens it for writing, so the
            // direct call runs under a deadline. The first name is handed over on every turn,
            // whichever name is being imported.
            EXPECT_EQ(not_a_file::WithinDeadline(dir / names[0], [&] { return import(0, drawing, path.c_str(), nullptr, nullptr); }),
                      0);
        }
        ::dlclose(handle);
    }
}

}  // namespace vector_plugins_test

namespace vector_plugins_render_test {

using namespace vector_test;

// A plot opened through the engine and drawn by the engine's own offscreen rendering, compared with
// hp2xx's picture of the same file: the engine draws the area of the plot's drawing at hp2xx's scale, and
// the two pictures must agree within two pixels (the engine draws the plot's pens 0.35 mm wide).
TEST_F(VectorPluginsTest, PlotsTheEngineDrawsLookAsHp2xxDrawsThem) {
    // A missing hp2xx fails the test and ends it here, rather than skipping it, so the comparison
    // cannot drop out unnoticed.
    if (!RunQuietly("command -v hp2xx"))
        GTEST_FAIL() << "hp2xx is not installed (tools/install-deps.sh installs it)";
    // Both plots reach from 0,0 to 8000,6000 units, 200 by 150 mm. The first has only straight
    // strokes; the second adds a circle, an absolute arc and a relative one.
    const char* plots[] = {
        "IN;SP1;PU0,0;PD8000,0,8000,6000,0,6000,0,0;PU;SP2;PU1000,1000;PD7000,5000;PU;SP3;PA1000,5000;PD;"
        "PA4000,3000,7000,1000;PU;",
        "IN;SP1;PU4000,3000;CI2000;PU6000,3000;PD;AA4000,3000,180;PU;PU0,0;PD;AR1500,0,-90;PU;PU8000,0;PD8000,6000;PU;",
    };
    for (const char* text : plots) {
        SCOPED_TRACE(text);
        const fs::path plot = Write("drawn.plt", text);
        ASSERT_EQ(vzDrwLoad(drawing, U16(plot).c_str(), nullptr), 1);
        const fs::path hp2xxPicture = TempDir() / "hp2xx.pbm";
        ASSERT_TRUE(RunQuietly("hp2xx -q -c 11111111 -m pbm -d 75 -f '" + hp2xxPicture.string() + "' '" +
                               plot.string() + "'"));
        const Bitmap theirs = ReadPbm(hp2xxPicture.string());
        ASSERT_GT(theirs.width, 0);
        const Box box = InkBox(theirs);
        // The drawing's box, from the plot's coordinates (millimetres).
        RecordingSink sink;
        // The reader runs once more outside the engine, only to learn the extent of the strokes in
        // millimetres.
        ReadHpglPlot(text, sink);
        Box ours;
        for (const auto& s : Segments(sink.entities))
            ours.Add(s.first.x, s.first.y), ours.Add(s.second.x, s.second.y);
        const int margin = 4;
        // Millimetres per pixel, taken from the ink measured in hp2xx's picture and not from the
        // resolution asked of it. If 200 mm of drawing covered 500 pixels, this would be 0.4, and
        // the margin of 4 pixels 1.6 mm.
        const double perPixel = ours.Width() / box.Width();
        const fs::path enginePicture = TempDir() / "engine.bmp";
        HANDLE modelBlock = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        // The margin is added to the area in millimetres and to the picture width in pixels alike,
        // so the scale stays that of hp2xx: in the same example, 203.2 mm over 508 pixels is still
        // 0.4.
        ASSERT_EQ(vzBlockRasterize(modelBlock, U16(enginePicture).c_str(), ours.x0 - margin * perPixel,
                                   ours.y0 - margin * perPixel, ours.x1 + margin * perPixel,
                                   ours.y1 + margin * perPixel, static_cast<int>(box.Width()) + 2 * margin, 0),
                  1);
        const Bitmap engine = ReadBmpInk(enginePicture.string(), 0x323232);
        ASSERT_GT(engine.width, 0);
        // The engine's picture set into hp2xx's at the place of its ink.
        Bitmap mine;
        mine.width = theirs.width;
        mine.height = theirs.height;
        mine.ink.assign(theirs.ink.size(), 0);
        for (int y = 0; y < engine.height; ++y)
            for (int x = 0; x < engine.width; ++x) {
                // Takes the engine's margin off and adds the corner of hp2xx's ink: with box.x0 at
                // 10, column 4 of the engine's picture lands on column 10. Margin pixels can fall
                // outside the picture, hence the bounds test before writing.
                const int tx = x + static_cast<int>(box.x0) - margin, ty = y + static_cast<int>(box.y0) - margin;
                if (engine.At(x, y) && tx >= 0 && ty >= 0 && tx < mine.width && ty < mine.height)
                    mine.ink[static_cast<size_t>(ty) * mine.width + tx] = 1;
            }
        // Coverage is asked in both directions, since one alone would let through either missing
        // strokes or extra ones.
        EXPECT_GE(Coverage(mine, theirs, 2), 0.95);
        EXPECT_GE(Coverage(theirs, mine, 2), 0.95);
        // The width was set by the call above, so the height is the independent measure: a picture
        // stretched or squeezed in one direction would fail here.
        EXPECT_NEAR(engine.height - 2 * margin, box.Height(), 3.0);
    }
}

}  // namespace vector_plugins_render_test
