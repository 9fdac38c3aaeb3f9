// Damaged copies of DXF files: bits and digits flipped, lines and ranges of lines repeated, the end cut off,
// several at once. A copy is refused, or read with what it holds; it never reads as a drawing whose model
// space is empty where the original's holds entities, which the user would take for the drawing and could
// save over the file. The copies follow from fixed seeds. The real files live beside the checkout
// (../shared/data); their tests are skipped without them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dxf_damage.h"
#include "dxf_fixture.h"
#include "dxf_reader.h"
#include "test_paths.h"

namespace dxf_damaged_copies_test {

using namespace dxf_test;
using dxf_damage::Damage;

const fs::path kSharedData = fs::path(kVzTestSourceDir) / ".." / "shared" / "data";

// The DXF files of a folder of the shared data, in the order of their names; none without the folder.
std::vector<fs::path> SharedDxfFiles(const char* folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kSharedData / folder, ec))
        if (entry.path().extension() == ".dxf")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The DXF files of other programs beside the checkout, and the small files that each show one fault.
std::vector<fs::path> RealFiles() {
    std::vector<fs::path> files = SharedDxfFiles("dxf-real");
    const std::vector<fs::path> repro = SharedDxfFiles("dxf-repro");
    files.insert(files.end(), repro.begin(), repro.end());
    return files;
}

// The damaged copy number `copy` of one kind of a file's bytes: its seed follows from the file's name.
std::string DamagedCopy(const std::string& original, const fs::path& file, Damage damage, uint32_t copy) {
    uint32_t seed = 16 * static_cast<uint32_t>(damage) + copy;
    for (const unsigned char c : file.filename().string())
        seed = seed * 131 + c;
    std::mt19937 random(seed);
    std::string bytes = original;
    dxf_damage::ApplyDamage(bytes, damage, random);
    return bytes;
}

// The entity records the reader puts in the model space, -1 when it refuses the file.
long ModelRecordsRead(std::string bytes) {
    CDxfReader reader;
    if (!reader.LoadBytes(std::move(bytes)))
        return -1;
    return static_cast<long>(reader.m_modelSpace->m_entities.size());
}

TEST(DxfDamagedCopies, SmallFilesNeverReadAsAnEmptyModelWhereTheOriginalHasEntities) {
    // The files up to 200 kB, read by the reader alone: the sanitized build reads every copy too. Every file
    // goes through the whole import in the sweep of the optimised build (below).
    std::vector<fs::path> files = RealFiles();
    std::erase_if(files, [](const fs::path& f) { return fs::file_size(f) > 200'000; });
    if (files.empty())
        GTEST_SKIP() << "no real files beside the checkout";
    int loaded = 0, refused = 0;
    for (const fs::path& file : files) {
        const std::string original = ReadBytes(file);
        const long records = ModelRecordsRead(original);
        ASSERT_GE(records, 0) << file;
        for (const Damage damage : dxf_damage::kDamages)
            for (uint32_t copy = 0; copy < 2; ++copy) {
                const long kept = ModelRecordsRead(DamagedCopy(original, file, damage, copy));
                ++(kept < 0 ? refused : loaded);
                if (records > 0)
                    EXPECT_NE(kept, 0) << file.filename() << " (" << records << " entities), "
                                       << dxf_damage::NameOf(damage) << ", copy " << copy;
            }
    }
    // Damage that shifts no pair and cuts no section leaves a file that reads.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// Every file, the largest included, through the plug-in's import into a drawing, as the engine reads a file
// the user opens: about 500 copies, the optimised build only.
class DxfDamagedCopiesOfEveryFile : public DxfTest {};

TEST_F(DxfDamagedCopiesOfEveryFile, RefusedLeavingTheDrawingOrReadWithEntities) {
    const std::vector<fs::path> files = RealFiles();
    if (files.empty())
        GTEST_SKIP() << "no real files beside the checkout";
    const auto import = plugin.Entry<ImportFn>("VzPlug_Import");
    auto modelEntities = [&] {
        return vzPropGetInt(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL), VZ_PROP_BLOCK_NENTS);
    };
    const fs::path copyFile = TempDir() / "copy.dxf";
    char16_t error[256] = {};
    int loaded = 0, refused = 0;
    for (const fs::path& file : files) {
        ASSERT_EQ(import(0, drawing, U16(file).c_str(), nullptr, error), 1) << file;
        const int entities = modelEntities();
        const std::string original = ReadBytes(file);
        for (const Damage damage : dxf_damage::kDamages)
            for (uint32_t copy = 0; copy < 2; ++copy) {
                SCOPED_TRACE(file.filename().string() + ", " + dxf_damage::NameOf(damage) + ", copy " +
                             std::to_string(copy));
                WriteBytes(copyFile, DamagedCopy(original, file, damage, copy));
                const int before = modelEntities();  // the last file read
                if (import(0, drawing, U16(copyFile).c_str(), nullptr, error) == 1) {
                    ++loaded;
                    if (entities > 0)
                        EXPECT_GT(modelEntities(), 0) << entities << " entities in the original";
                } else {
                    ++refused;
                    EXPECT_EQ(modelEntities(), before);
                }
            }
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// The bytes with the lines of the given numbers (from 0, numbered in the original) each repeated once.
std::string WithLinesRepeated(std::string bytes, std::vector<size_t> lines) {
    std::sort(lines.rbegin(), lines.rend());  // from the end: the earlier lines keep their places
    for (const size_t line : lines) {
        size_t at = 0;
        for (size_t n = 0; n < line; ++n)
            at = bytes.find('\n', at) + 1;
        dxf_damage::RepeatLines(bytes, at, 1);
    }
    return bytes;
}

// A small drawing: a header, then ten lines in the model space (about 200 lines of text).
std::string TenLines() {
    std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  9\n$INSBASE\n 10\n0.0\n 20\n0.0\n"
                       " 30\n0.0\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < 10; ++i) {
        const std::string x = std::to_string(10 * i);
        text += "  0\nLINE\n  8\n0\n 10\n" + x + ".0\n 20\n0.0\n 30\n0.0\n 11\n" + x + ".0\n 21\n50.0\n 31\n0.0\n";
    }
    return text + "  0\nENDSEC\n  0\nEOF\n";
}

class DxfDamagedFilesTest : public DxfTest {};

TEST_F(DxfDamagedFilesTest, RepeatedLinesAreRefusedAsEzdxfRefusesThem) {
    // A repeated line shifts the pairs of code and value lines, a second one shifts them back: the entities
    // lie between, where values stand for codes.
    struct Case {
        const char* name;
        std::string original;
        std::vector<size_t> repeated;
    };
    std::vector<Case> cases = {{"ten_lines.dxf", TenLines(), {6, 180}}};
    ASSERT_EQ(std::count(cases[0].original.begin(), cases[0].original.end(), '\n'), 186);
    const fs::path real = kSharedData / "dxf-real";
    if (fs::exists(real / "dxfjson_a000217.dxf"))  // the entities from line 74,895 to 365,841
        cases.push_back({"dxfjson_a000217.dxf", ReadBytes(real / "dxfjson_a000217.dxf"), {100, 200, 300, 390000}});
    if (fs::exists(real / "sky_floorplan.dxf"))  // the entities from line 89,571 to 118,811
        cases.push_back({"sky_floorplan.dxf", ReadBytes(real / "sky_floorplan.dxf"), {500, 120000}});

    std::string files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = TempDir() / c.name;
        WriteBytes(file, WithLinesRepeated(c.original, c.repeated));
        files += " '" + file.string() + "'";
        // Refused as a file that cannot be read: no drawing, and none named after the file.
        EXPECT_FALSE(Open(file));
        EXPECT_EQ(vzGetErrorCode(), VZ_ERR_LOAD);
        HANDLE space = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        EXPECT_EQ(vzBlockGetFirstEnt(space), nullptr);
        EXPECT_NE(Text(vzPropGetStr(drawing, VZ_PROP_DRW_FILENAME)), U16(file));
    }
    // The small file undamaged is the drawing of its ten lines.
    const fs::path whole = TempDir() / "ten_lines_whole.dxf";
    WriteBytes(whole, TenLines());
    ASSERT_TRUE(Open(whole));
    EXPECT_EQ(EntitiesById(drawing).size(), 10u);

    // ezdxf refuses them too.
    const std::vector<Row> rows = RunScriptRows("dxf_strict_read.py", files);
    ASSERT_EQ(rows.size(), cases.size());
    for (const Row& row : rows) {
        ASSERT_EQ(row.size(), 4u);
        EXPECT_EQ(row[2], "REFUSED") << row[1];
    }
}

}  // namespace dxf_damaged_copies_test
