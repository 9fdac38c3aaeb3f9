// Files written by ezdxf, an independent DXF library, in several versions: the reader's table records,
// blocks and header variables must say what ezdxf itself reads back from the same file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dxf_reader.h"
#include "dxf_script_rows.h"
#include "foundation/utf_convert.h"

namespace dxf_read_ezdxf_test {

namespace fs = std::filesystem;
using dxf_test::Row;

// Each test case hands a version name and a temporary path to a script, which writes a DXF file
// there and answers with rows of text, one per record. The reader then loads the same file, and
// the loop takes the rows in turn: the first field picks the kind of record, the second its name,
// and the others are the values to compare. Layers, linetypes, styles and blocks are counted on
// the way and checked against the reader's lists at the end, so a record that only one side knows
// fails the test. R12 needs exceptions for units, block handles and the model space.
constexpr double kPi = 3.14159265358979323846;

// Runs the script that writes the file and prints ezdxf's reading of it; no rows when it failed.
std::vector<Row> WriteWithEzdxf(const std::string& version, const fs::path& file) {
    return dxf_test::RunScriptRows("dxf_read_tables.py", version + " '" + file.string() + "'");
}

// The conversion ignores the locale and gives the nearest double, which is what lets the test
// compare most reals with plain equality. Text that is no number leaves 0.0.
double Num(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Reads the digits without a "0x" prefix: "2A" gives 42. Text that is no hexadecimal number leaves
// 0.
uint64_t Hex(const std::string& text) {
    uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

class DxfReadEzdxf : public ::testing::TestWithParam<const char*> {};

TEST_P(DxfReadEzdxf, RecordsMatchEzdxf) {
    const std::string version = GetParam();
    // The process id and the version keep test processes that run at the same time from writing
    // over each other's file.
    const fs::path file = fs::temp_directory_path() / ("dxf_read_ezdxf_" + std::to_string(::getpid()) + "_" + version + ".dxf");
    const std::vector<Row> rows = WriteWithEzdxf(version, file);
    ASSERT_FALSE(rows.empty()) << "ezdxf could not write or read the file";
    const bool r12 = version == "R12";

    CDxfReader reader;
    ASSERT_TRUE(reader.Load(FromUtf8(file.string())));
    size_t layers = 0, ltypes = 0, styles = 0, blocks = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row[0] + " " + (row.size() > 1 ? row[1] : ""));
        if (row[0] == "HEADER") {
            ASSERT_EQ(row.size(), 8u);
            // The first two characters are letters, so "AC1015" becomes 1015.
            EXPECT_EQ(reader.m_header.m_version, std::stoi(row[1].substr(2)));
            EXPECT_EQ(reader.m_decoder.version, std::stoi(row[1].substr(2)));
            if (!r12) {
                EXPECT_EQ(reader.m_header.m_insUnits, std::stoi(row[2]));
            }
            EXPECT_EQ(reader.m_header.m_ltScale, Num(row[3]));
            EXPECT_EQ(reader.m_header.m_textSize, Num(row[4]));
            EXPECT_EQ(reader.m_header.m_extMin, (DxfPoint{Num(row[5]), Num(row[6]), Num(row[7])}));
        } else if (row[0] == "LAYER") {
            // The row's size is asserted first because the checks below index up to row[7].
            ASSERT_EQ(row.size(), 8u);
            ++layers;
            const CDxfLayer* layer = reader.FindLayer(FromUtf8(row[1]));
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(layer->Name(), FromUtf8(row[1]));
            EXPECT_EQ(layer->m_handle, Hex(row[2]));
            EXPECT_EQ(layer->m_color, std::stoi(row[3]));
            EXPECT_EQ(layer->m_off, row[4] == "1");
            // A "-" stands for a layer without true colour, which the reader holds as -1.
            EXPECT_EQ(layer->m_trueColor, row[5] == "-" ? -1 : std::stoi(row[5]));
            EXPECT_TRUE(DxfSameName(layer->m_ltypeName, FromUtf8(row[6])));
            // The name alone is not enough: the layer must point at the very record that a look-up
            // of the name finds.
            EXPECT_EQ(layer->m_ltype, reader.FindLtype(FromUtf8(row[6])));
            EXPECT_EQ(layer->m_locked, row[7] == "1");
        } else if (row[0] == "LTYPE") {
            ++ltypes;
            const CDxfLtype* ltype = reader.FindLtype(FromUtf8(row[1]));
            ASSERT_NE(ltype, nullptr);
            EXPECT_EQ(ltype->m_handle, Hex(row[2]));
            // Must stop the test on a mismatch, as the loop uses the count to index both sides:
            // with 3 elements their lengths stand in row[4] to row[6].
            ASSERT_EQ(ltype->Count(), std::stoi(row[3]));
            for (int i = 0; i < ltype->Count(); ++i)
                EXPECT_EQ(ltype->m_elements[static_cast<size_t>(i)].m_length, Num(row[4 + static_cast<size_t>(i)]));
        } else if (row[0] == "STYLE") {
            ++styles;
            const CDxfStyle* style = reader.FindStyle(FromUtf8(row[1]));
            ASSERT_NE(style, nullptr);
            EXPECT_EQ(style->m_handle, Hex(row[2]));
            EXPECT_EQ(style->m_font, FromUtf8(row[3]));
            EXPECT_EQ(style->m_widthFactor, Num(row[4]));
            // The row holds degrees and the reader radians, so 15 becomes about 0.2618; the
            // conversion rounds, hence the tolerance.
            EXPECT_NEAR(style->m_oblique, Num(row[5]) * kPi / 180, 1e-12);
        } else if (row[0] == "BLOCK") {
            ++blocks;
            // R12 files name the model space block "$Model_Space": an ordinary block of the reader, while
            // the entities of the ENTITIES section go to the reader's own model space.
            std::u16string name = FromUtf8(row[1]);
            if (r12 && DxfSameName(name, u"*Model_Space"))
                name = u"$Model_Space";
            const CDxfBlock* block = reader.FindBlock(name);
            ASSERT_NE(block, nullptr);
            if (!r12) {
                EXPECT_EQ(block->m_handle, Hex(row[2]));
            }
            EXPECT_EQ(block->m_base[0], Num(row[3]));
            EXPECT_EQ(block->m_base[1], Num(row[4]));
        }
    }
    // The loop proved that each row has its record; equal counts prove that the reader holds no
    // record beyond the rows.
    EXPECT_EQ(layers, reader.m_layers.size());
    EXPECT_EQ(ltypes, reader.m_ltypes.size());
    EXPECT_EQ(styles, reader.m_styles.size());
    EXPECT_EQ(blocks + (r12 ? 1 : 0), reader.m_blocks.size());  // R12: the reader's own model space too
    // A floor, so that a script that prints hardly any rows cannot pass.
    EXPECT_GE(layers, 6u);
    fs::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfReadEzdxf, ::testing::Values("R12", "R2000", "R2007", "R2010"));

}  // namespace dxf_read_ezdxf_test
