#pragma once

// Pictures with a recognisable pattern at every depth, and a temp folder for picture files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "database/qy_dib.h"
#include "foundation/utf_convert.h"

namespace picture_test {

namespace fs = std::filesystem;

// Every pixel byte differs from its neighbours; 32-bit pixels get alpha 255 so they read back unchanged.
inline CQyDib PatternPicture(uint32_t width, uint32_t height, uint32_t bitCount, bool topDown = false) {
    CQyDib p;
    EXPECT_TRUE(p.Create(width, height, bitCount, nullptr, topDown));
    const size_t rowBytes = (size_t{width} * bitCount + 7) / 8;
    for (uint32_t r = 0; r < p.Rows(); ++r)
        for (size_t i = 0; i < rowBytes; ++i)
            p.Row(r)[i] = static_cast<uint8_t>(r * 31 + i * 7 + 3);
    if (bitCount == 32)
        for (uint32_t r = 0; r < p.Rows(); ++r)
            for (uint32_t x = 0; x < width; ++x)
                p.Row(r)[4 * x + 3] = 255;
    if (bitCount == 4 || bitCount == 8)
        p.SetPaletteEntry(1, 200, 10, 20);  // a colour palette, not only the grey ramp
    return p;
}

// The same size, depth, row order, palette entries of the depth and pixel bytes of each row's width.
inline ::testing::AssertionResult SamePicture(const CQyDib& a, const CQyDib& b) {
    if (a.Width() != b.Width() || a.Rows() != b.Rows() || a.BitCount() != b.BitCount())
        return ::testing::AssertionFailure() << "size or depth " << a.Width() << "x" << a.Rows() << "x"
                                             << a.BitCount() << " vs " << b.Width() << "x" << b.Rows() << "x"
                                             << b.BitCount();
    if (a.IsTopDown() != b.IsTopDown())
        return ::testing::AssertionFailure() << "row order";
    const size_t entries = CQyDib::PaletteEntriesOf(a.BitCount());
    if (std::memcmp(a.palette.data(), b.palette.data(), entries * 4) != 0)
        return ::testing::AssertionFailure() << "palette";
    // Whole bytes of the row, then the bits of its last byte that hold pixels.
    const size_t rowBits = size_t(a.Width()) * a.BitCount();
    const size_t wholeBytes = rowBits / 8;
    const uint8_t lastMask = static_cast<uint8_t>(0xFF00u >> (rowBits % 8));
    for (uint32_t r = 0; r < a.Rows(); ++r)
        if (std::memcmp(a.Row(r), b.Row(r), wholeBytes) != 0 ||
            (lastMask != 0 && ((a.Row(r)[wholeBytes] ^ b.Row(r)[wholeBytes]) & lastMask) != 0))
            return ::testing::AssertionFailure() << "row " << r;
    return ::testing::AssertionSuccess();
}

class PictureFolder {
public:
    PictureFolder() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() /
               ("vz_pictures_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~PictureFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::u16string File(const std::string& name) const { return FromUtf8((path / name).string()); }
    fs::path path;
};

}  // namespace picture_test
