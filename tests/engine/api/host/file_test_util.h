#pragma once

// Small helpers of the drawing file tests: paths as the engine takes them, whole files as bytes, and a
// drawing filled with a few things that a load must bring back.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "support/not_a_file.h"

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

// Named like drawings of `extension` in `dir`: a named pipe, a link to it, a link to /dev/zero, a folder
// and, where the test may make one, a null device of its own. Their names; the pipe is "pipe" + extension.
inline std::vector<std::string> MakeNotFiles(const std::filesystem::path& dir, const std::string& extension) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    std::vector<std::string> names = {"pipe" + extension, "to_pipe" + extension, "zero" + extension,
                                      "folder" + extension};
    EXPECT_TRUE(not_a_file::MakePipe(dir / names[0]));
    fs::create_symlink(names[0], dir / names[1]);
    fs::create_symlink("/dev/zero", dir / names[2]);
    fs::create_directory(dir / names[3]);
    if (not_a_file::MakeNullDevice(dir / ("null" + extension)))
        names.push_back("null" + extension);
    return names;
}

// Each of MakeNotFiles' entries is refused by the engine's load at once (a pipe never holds it), with the
// load error, and leaves the drawing empty; a save to it is refused and leaves it as it was.
inline void ExpectNotFilesRefused(HANDLE drawing, const std::filesystem::path& dir,
                                  const std::vector<std::string>& names, bool save) {
    const std::filesystem::path pipe = dir / names[0];
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::u16string path = U16(dir / name);
        vzBlockAddLine(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL), 0, 0, 1, 1);
        EXPECT_EQ(not_a_file::WithinDeadline(pipe, [&] { return vzDrwLoad(drawing, path.c_str(), nullptr); }), 0);
        EXPECT_EQ(vzGetErrorCode(), 5);
        ExpectEmptyDefault(drawing);
        if (save && name.rfind("zero", 0) != 0) {
            vzBlockAddLine(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL), 0, 0, 1, 1);
            const not_a_file::Entry was = not_a_file::Look(dir / name);
            EXPECT_EQ(vzDrwSave(drawing, path.c_str(), 1, nullptr), 0);
            EXPECT_EQ(vzGetErrorCode(), 6);
            EXPECT_EQ(not_a_file::Look(dir / name), was);
        }
    }
    // Nothing else was made beside them (no temporary file, no backup copy).
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, names.size());
}

}  // namespace file_test
