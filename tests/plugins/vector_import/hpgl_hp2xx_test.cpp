// Plots read by the HP-GL/2 reader compared with the pictures hp2xx, an independent HP-GL renderer, draws
// of the same files: the rasterization of what the reader made must lie on hp2xx's ink, and hp2xx's ink on
// it, within two pixels (the pictures are brought to the box of their ink; text is left out, as each
// program draws it in its own font).

#include <gtest/gtest.h>

#include <unistd.h>

#include "hpgl_import.h"
#include "raster_compare.h"
#include "real_files.h"
#include "recording_sink.h"

namespace hpgl_hp2xx_test {

using namespace vector_test;

bool HaveHp2xx() { return RunQuietly("command -v hp2xx"); }

// hp2xx's picture of a plot file at 75 dots an inch, every pen black, fills left out (the reader draws
// outlines).
Bitmap Hp2xxPicture(const fs::path& plot, const fs::path& folder) {
    const fs::path picture = folder / ("hp2xx_" + std::to_string(::getpid()) + ".pbm");
    std::remove(picture.c_str());
    RunQuietly("hp2xx -q -n -c 11111111 -m pbm -d 75 -f '" + picture.string() + "' '" + plot.string() + "'");
    Bitmap b = ReadPbm(picture.string());
    std::remove(picture.c_str());
    return b;
}

struct Agreement {
    double oursOnTheirs = 0;
    double theirsOnOurs = 0;
    double aspectRatio = 0;  // of our drawing's box to their ink's box, in width / height
};

Agreement Compare(const std::vector<Entity>& entities, const Bitmap& theirs) {
    Agreement a;
    const Box box = InkBox(theirs);
    const auto segments = Segments(entities);
    Box ours;
    for (const auto& s : segments)
        ours.Add(s.first.x, s.first.y), ours.Add(s.second.x, s.second.y);
    if (box.Empty() || ours.Empty() || box.Height() <= 0 || ours.Height() <= 0)
        return a;
    const Bitmap mine = Rasterize(segments, theirs, box);
    a.oursOnTheirs = Coverage(mine, theirs, 2);
    a.theirsOnOurs = Coverage(theirs, mine, 2);
    a.aspectRatio = (ours.Width() / ours.Height()) / ((box.Width() + 1) / (box.Height() + 1));
    return a;
}

// The plot with its labels emptied ("LB" followed by its text up to the terminator, ETX).
std::string WithoutLabelTexts(const std::string& plot) {
    std::string out;
    size_t at = 0;
    for (size_t lb = plot.find("LB"); lb != std::string::npos; lb = plot.find("LB", at)) {
        const size_t end = plot.find('\x03', lb + 2);
        if (end == std::string::npos)
            break;
        out += plot.substr(at, lb + 2 - at);
        at = end;
    }
    return out + plot.substr(at);
}

TEST(HpglHp2xxTest, PlotsWrittenHereLookAsHp2xxDrawsThem) {
    if (!HaveHp2xx())
        GTEST_FAIL() << "hp2xx is not installed (tools/install-deps.sh installs it)";
    const fs::path folder = fs::temp_directory_path();
    struct Case {
        const char* name;
        const char* plot;
    };
    const Case cases[] = {
        {"pens and lines", "IN;SP1;PU0,0;PD8000,0,8000,6000,0,6000,0,0;PU;SP2;PU1000,1000;PD7000,5000;PU;"
                           "SP3;PA1000,5000;PD;PA4000,3000,7000,1000;PU;"},
        {"relative moves", "IN;SP1;PU500,500;PR;PD3000,0,0,3000,-3000,0,0,-3000;PU;PA;PU4000,4000;PR;PD2000,2000;PU;"},
        {"arcs and circles", "IN;SP1;PU4000,3000;CI2000;PU6000,3000;PD;AA4000,3000,180;PU;PU0,0;PD;AR1500,0,-90;PU;"
                             "PU8000,0;PD8000,6000;PU;"},
        {"encoded polylines", "IN;SP1;PU1000,1000;PE<=\xC0\xBF\xE7\xBF\xBF\xE7\xE8\xBF\xBF\xE8;PU;PU0,0;PD3000,3000;PU;"},
        {"scaled", "IN;IP0,0,8000,6000;SC0,100,0,50;SP1;PU0,0;PD100,0,100,50,0,50,0,0,50,25;PU;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path plot = folder / ("vz_hp2xx_case_" + std::to_string(::getpid()) + ".plt");
        std::ofstream(plot, std::ios::binary) << c.plot;
        const Bitmap theirs = Hp2xxPicture(plot, folder);
        std::remove(plot.c_str());
        ASSERT_GT(theirs.width, 0) << "hp2xx drew nothing";
        RecordingSink sink;
        ReadHpglPlot(c.plot, sink);
        const Agreement a = Compare(sink.entities, theirs);
        EXPECT_GE(a.oursOnTheirs, 0.97);
        EXPECT_GE(a.theirsOnOurs, 0.97);
        EXPECT_NEAR(a.aspectRatio, 1.0, 0.03);
    }
}

// Files of which hp2xx draws another picture than the drawing the reader makes, and why.
struct Hp2xxDifference {
    const char* file;
    bool shape;   // the shapes differ (else only the proportions)
    const char* reason;
};
const Hp2xxDifference kHp2xxDifferences[] = {
    {"hp2xx_fill.plt", true, "hp2xx clips to the IW window; the import keeps the whole drawing"},
    {"designjet_acad_model.plt", true, "hp2xx finds an encoded value faulty (it says so) and draws it otherwise"},
    {"designjet_acad_layout.plt", true, "hp2xx finds an encoded value faulty (it says so) and draws it otherwise"},
    {"hp2xx_286x192_qh.hpg", true, "hp2xx clips to the IW window; the import keeps the whole drawing"},
    {"hp2xx_mycolors.hp", true, "hp2xx draws the PW pen widths: its ink is wider than one pixel lines"},
    // User units of SC mapped onto the device's own P1 and P2: hp2xx takes an upright sheet, the import a
    // plotter's landscape sheet (the shapes agree, their proportions differ by the sheets').
    {"vk2bea_rs_analyzer.hpgl", false, "SC on the device's P1 and P2"},
    {"vk2bea_hp_logo.hpgl", false, "SC on the device's P1 and P2"},
    {"vk2bea_space_shuttle.hpgl", false, "SC on the device's P1 and P2"},
    {"vk2bea_tektronix.hpgl", false, "SC on the device's P1 and P2"},
};

TEST(HpglHp2xxTest, RealFilesLookAsHp2xxDrawsThem) {
    if (!HaveHp2xx())
        GTEST_FAIL() << "hp2xx is not installed (tools/install-deps.sh installs it)";
    const fs::path folder = SharedData("hpgl-real");
    const std::vector<ManifestRow> rows = ReadManifest(folder);
    if (rows.empty())
        GTEST_SKIP() << "the real files are not beside the checkout: " << folder;
    int compared = 0;
    for (const ManifestRow& row : rows) {
        const std::string name = row.at("file");
        if (row.at("hp2xx_renders").rfind("yes", 0) != 0)
            continue;
        SCOPED_TRACE(name);
        // Both read the file without the texts of its labels, which each draws in its own font and size.
        const std::string plot = WithoutLabelTexts(ReadFileBytes(folder / name));
        const fs::path copy = fs::temp_directory_path() / ("vz_hp2xx_real_" + std::to_string(::getpid()) + ".plt");
        std::ofstream(copy, std::ios::binary) << plot;
        const Bitmap theirs = Hp2xxPicture(copy, fs::temp_directory_path());
        std::remove(copy.c_str());
        ASSERT_GT(theirs.width, 0) << "hp2xx drew nothing";
        RecordingSink sink;
        ReadHpglPlot(plot, sink);
        const Agreement a = Compare(sink.entities, theirs);
        const Hp2xxDifference* difference = nullptr;
        for (const Hp2xxDifference& d : kHp2xxDifferences)
            if (name == d.file)
                difference = &d;
        if (difference && difference->shape)
            continue;
        EXPECT_GE(a.oursOnTheirs, 0.97);
        EXPECT_GE(a.theirsOnOurs, 0.95);
        if (!difference)
            EXPECT_NEAR(a.aspectRatio, 1.0, 0.03);
        ++compared;
    }
    EXPECT_GE(compared, 20);
}

}  // namespace hpgl_hp2xx_test
