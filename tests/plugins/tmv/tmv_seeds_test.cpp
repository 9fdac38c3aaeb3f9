// The seed files of the Tolmar import's fuzz target (fuzz/tmv_corpus), made by the tests' writers: one
// drawing of every table and entity kind for a few versions of each generation. With VZ_TMV_WRITE_SEEDS
// set to a folder the test writes them there; otherwise it checks that the committed seeds are still what
// the writers make.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "test_paths.h"
#include "tmv5_test_writer.h"
#include "tmv_test_writer.h"

namespace tmv_test {
namespace {

// Builds five sample drawings in memory, then either writes them to a folder or compares them byte
// for byte with the files on disk. Seed6 and Seed5 fill a drawing structure and hand it to the
// writer of their generation; Seeds pairs the results with file names, and the single test walks
// that map. The version goes both into the drawing and into the entity calls, and the two must
// agree, because an entity is already laid out as bytes before the drawing around it is written.
std::string Seed6(int v) {
    Drawing6 d;
    d.version = v;
    d.pages = {Page6{}, MakePage(2, "A3", 0)};
    d.layers = {MakeLayer(1, "0", 0x80), MakeLayer(2, "Murs", 0, 3, 25, 21)};
    d.layers[0].entities = EveryKind6(v, 10, 1);
    Ent6 member;
    member.id = 500;
    member.flags = 2;
    Insert6 ins;
    ins.blockId = 7;
    d.layers[1].entities = {Line6(v, member, 0, {}, {1, 1, 0}), Insert6Record(v, Ent6{}, ins)};
    LtElement6 text = Dash(1.0);
    text.text = u"GAZ";
    d.linetypes = {MakeLinetype(21, "Gaz", "gaz", 1, 0, {Dash(0.5), text})};
    d.textStyles = {MakeTextStyle(31, "Standard", 0x80)};
    // Flag 0x80 makes the writer put out a path in place of the member list, so these two blocks
    // cover both layouts.
    d.blocks = {MakeBlock(7, "B", 0, 0, 0, "", {500}), MakeBlock(8, "X", 0x80, 0, 0, "voisin.tmv")};
    d.extra1 = "extra";
    return WriteDrawing6(d);
}

std::string Seed5(int v) {
    Drawing5 d;
    d.version = v;
    d.layouts = {Layout5{}, Layout5{5, "A4", 9, 1, 210, 297}};
    d.layers = {Layer5{}, Layer5{2, "Murs", 0xFF, 0, 0.5f, 0x28}};
    d.linetypes = {Linetype5{4, "Tirets", {{1, 1.0f}, {2, 7.0f}, {1, -0.5f}}}};
    d.textStyles = {TextStyle5{1, "Titre", "romans.shx", 0.8f}};
    d.dimStyles = {DimStyle5{}};
    // The member id 900 refers to the last point in the entity list below.
    d.blocks = {Block5{1, "Porte", 1, 2, {900}}};
    Ent5 h;
    Ent5 member;
    member.id = 900;
    member.flags = 0x10;
    d.entities = {Point5(v, h, 1, 2), Line5(v, h, 0, 0, 1, 1, 1, 255),
                  Polyline5(v, h, 8, {{0, 0}, {1, 0}, {1, 1}}, {0.1, 0.2, 0.3}), Circle5(v, h, 0, 0, 1),
                  Arc5(v, h, 2, 0, 0, 2, 1, 0, 1), Text5(v, h, u"A\nB", 1, 1), BlockRef5(v, h, 1, 5, 5, 1, 2),
                  Skipped31(v, h), Rect5(v, h, 0, 0, 2, 1, 0.2f), Skipped35(v, h, true), Point5(v, member, 3, 3)};
    return WriteDrawing5(d);
}

// 613 and 650 are the outer 6.x versions and 531 and 537 the outer 5.x ones; 630 still takes the
// older hatch and linetype layouts.
std::map<std::string, std::string> Seeds() {
    return {{"v613_every_kind.tmv", Seed6(613)}, {"v630_every_kind.tmv", Seed6(630)},
            {"v650_every_kind.tmv", Seed6(650)}, {"v531_every_kind.tmv", Seed5(531)},
            {"v537_every_kind.tmv", Seed5(537)}};
}

TEST(TmvSeedsTest, CommittedSeedsAreTheWritersFiles) {
    namespace fs = std::filesystem;
    // With the variable set nothing is compared. The folder must already exist, since an output
    // stream creates files but no folders.
    if (const char* out = std::getenv("VZ_TMV_WRITE_SEEDS")) {
        for (const auto& [name, bytes] : Seeds()) {
            std::ofstream f(fs::path(out) / name, std::ios::binary | std::ios::trunc);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        return;
    }
    const fs::path folder = fs::path(kVzTestSourceDir) / "fuzz" / "tmv_corpus";
    for (const auto& [name, bytes] : Seeds()) {
        // A file that cannot be opened reads as an empty string and so fails the comparison.
        // Binary mode keeps line ends untranslated.
        std::ifstream f(folder / name, std::ios::binary);
        const std::string committed((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(committed, bytes) << name;
    }
}

}  // namespace
}  // namespace tmv_test
