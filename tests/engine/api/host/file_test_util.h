#pragma once

// Small helpers of the drawing file tests: paths as the engine takes them, whole files as bytes, and a
// drawing filled with a few things that a load must bring back.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host_fixture.h"

namespace file_test {

inline std::u16string U16(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    std::u16string out;
    for (char8_t c : s)
        out += static_cast<char16_t>(c);  // the test folders are ASCII
    return out;
}

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A description, a user value, two lines and a circle in the model space.
inline void FillDrawing(HANDLE drawing, HANDLE model) {
    vzPropPutStr(drawing, VZ_PROP_DRW_DESCR, u"Plan \u00e9t\u00e9 \u03a9");
    vzPropPutInt(drawing, VZ_PROP_DRW_USERINT3, 4242);
    vzBlockAddLine(model, 0, 0, 10, 5);
    vzBlockAddLine(model, -1, 2, 3, 4);
    vzBlockAddCircle(model, 5, 5, 2.5, 0);
}

// Whether the drawing holds what FillDrawing put in.
inline void ExpectFilled(HANDLE drawing) {
    HANDLE model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(std::u16string(vzPropGetStr(drawing, VZ_PROP_DRW_DESCR)), u"Plan \u00e9t\u00e9 \u03a9");
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_DRW_USERINT3), 4242);
    EXPECT_EQ(vzPropGetInt(model, VZ_PROP_BLOCK_NENTS), 3);
    HANDLE first = vzBlockGetFirstEnt(model);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(vzPropGetInt(first, VZ_PROP_ENT_TYPE), 101);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(first, VZ_PROP_LINE_XEND), 10.0);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(first, VZ_PROP_LINE_YEND), 5.0);
}

// Whether the drawing is empty at its defaults.
inline void ExpectEmptyDefault(HANDLE drawing) {
    HANDLE model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(vzPropGetInt(model, VZ_PROP_BLOCK_NENTS), 0);
    EXPECT_EQ(vzPropGetInt(drawing, VZ_PROP_DRW_USERINT3), 0);
}

}  // namespace file_test
