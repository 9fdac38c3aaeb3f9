#pragma once

// Large plots and Illustrator files written here, of the shapes that weigh most on an import: one stroke or
// one path of very many points (read and drawn whole before it ends), for the memory test and the
// benchmark.

#include <cstdint>
#include <string>

namespace vector_test {

// A plot of one pen-down stroke of `points` points in plain coordinates, zigzagging over the sheet.
inline std::string LongStrokePlot(int64_t points) {
    std::string text = "IN;SP1;PU0,0;PD";
    for (int64_t i = 1; i <= points; ++i) {
        text += std::to_string(i * 37 % 40000) + "," + std::to_string(i * 53 % 30000);
        text += i < points ? "," : ";PU;";
    }
    return text;
}

// An Illustrator file of one path of `curves` Bezier curves, stroked.
inline std::string LongCurvePath(int64_t curves) {
    std::string text = "%!PS-Adobe-3.0\n%%EndProlog\n0 0 m\n";
    for (int64_t i = 0; i < curves; ++i) {
        const int64_t x = i * 7 % 500, y = i * 11 % 700;
        text += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 3) + " " +
                std::to_string(y + 5) + " " + std::to_string((x + 13) % 500) + " " + std::to_string((y + 17) % 700) +
                " c\n";
    }
    return text + "S\n";
}

}  // namespace vector_test
