#pragma once

// Printed PDF files read back with the poppler tools: a field of pdfinfo's answer, and a page rendered by
// pdftoppm in grey, with the look-ups the print tests make on it (where a dark line crosses a row or a
// column).

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/command_output.h"

namespace pdf_pages {

// Millimetres of a PDF point, and millimetres as pixels of a 72 dpi rendering.
inline constexpr double kMmPerPoint = 25.4 / 72.0;
inline double Px(double mm) { return mm / kMmPerPoint; }

// A grey picture read from a binary PGM file; 255 white, and white outside the picture.
struct GreyPage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    int At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height ? pixels[size_t(y) * width + x] : 255; }
};

inline bool ReadPgm(const std::filesystem::path& path, GreyPage& page) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    if (magic != "P5" || page.width <= 0 || page.height <= 0 || maxValue != 255)
        return false;
    in.get();
    page.pixels.resize(size_t(page.width) * page.height);
    in.read(reinterpret_cast<char*>(page.pixels.data()), std::streamsize(page.pixels.size()));
    return bool(in);
}

// The centre of the dark run nearest `expected` along a row (alongRow) or column of the page, in pixels;
// NaN when there is none within `reach` pixels.
inline double DarkRunCentre(const GreyPage& page, bool alongRow, int fixed, double expected, int reach = 12) {
    const int from = int(expected) - reach, to = int(expected) + reach;
    int first = -1, last = -1;
    for (int i = from; i <= to; ++i) {
        const int v = alongRow ? page.At(i, fixed) : page.At(fixed, i);
        if (v < 200) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return first < 0 ? std::nan("") : (first + last + 1) / 2.0;
}

// pdfinfo's answer for a field ("Pages", "Page size"...), empty when the tool failed.
inline std::string PdfInfo(const std::filesystem::path& pdf, const std::string& field) {
    const std::string out = CommandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const std::regex line("(^|\n)" + field + ":\\s*([^\n]*)");
    std::smatch m;
    return std::regex_search(out, m, line) ? m[2].str() : std::string();
}

// Page `n` of the file rendered by pdftoppm at `dpi` in grey into `<prefix>.pgm`; false when the tool or
// the reading failed.
inline bool RenderPdfPage(const std::filesystem::path& pdf, const std::filesystem::path& prefix, GreyPage& page,
                          int n = 1, int dpi = 72) {
    int status = -1;
    CommandOutput("pdftoppm -r " + std::to_string(dpi) + " -gray -singlefile -f " + std::to_string(n) + " -l " +
                      std::to_string(n) + " '" + pdf.string() + "' '" + prefix.string() + "' 2>/dev/null",
                  &status);
    return status == 0 && ReadPgm(prefix.string() + ".pgm", page);
}

}  // namespace pdf_pages
