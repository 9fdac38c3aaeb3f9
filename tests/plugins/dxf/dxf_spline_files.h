#pragma once

// DXF files of one long spline, for the tests and benchmarks of the import's cost in the number of control
// points.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "dxf_block_files.h"

namespace dxf_spline_files {

// The shapes of the long splines: a digitised contour (x steps by 1, y wanders between 0 and 12), a gentle
// wave (x steps by 1, y follows a sine of period about 630), a straight line (y = x / 2).
enum class SplineShape { kContour, kGentle, kStraight };

// The text of a release 2000 drawing holding one SPLINE of `degree` (cubic by default) of `controls` control
// points (more than the degree) of that shape, clamped with evenly spaced knots. It has controls - degree
// spans. Its flags (group 70) are `flags`: planar by default; with the rational flag (4) the weights go 1,
// (1 + heaviest) / 2, heaviest, 1, ...
inline std::string SplineText(int64_t controls, int flags, SplineShape shape, double heaviest = 2.0,
                              int64_t degree = 3) {
    using dxf_block_files::detail::Decimal;
    using dxf_block_files::detail::Group;
    // Numbers as the files of drawing programs give them: with a decimal point, "12.0" for 12.
    auto Real = [](double v) {
        char text[32];
        const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
        std::string number(text, r.ptr);
        if (number.find_first_of(".e") == std::string::npos)
            number += ".0";
        return number;
    };
    std::string out;
    out.reserve(static_cast<size_t>(controls) * 80 + 1024);
    dxf_block_files::detail::Header(out, "AC1015");
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    Group(out, 0, "SPLINE");
    Group(out, 5, "100");
    Group(out, 100, "AcDbEntity");
    Group(out, 8, "0");
    Group(out, 100, "AcDbSpline");
    Group(out, 70, Decimal(flags));
    Group(out, 71, Decimal(degree));
    Group(out, 72, Decimal(controls + degree + 1));
    Group(out, 73, Decimal(controls));
    Group(out, 74, "0");
    const int64_t spans = controls - degree;
    for (int64_t i = 0; i < controls + degree + 1; ++i)
        Group(out, 40, Real(static_cast<double>(i <= degree ? 0 : (i > controls ? spans : i - degree))));
    for (int64_t i = 0; i < controls; ++i) {
        Group(out, 10, Real(static_cast<double>(i)));
        switch (shape) {
        case SplineShape::kContour:
            Group(out, 20, Real(static_cast<double>((i * 7) % 13)));
            break;
        case SplineShape::kGentle:
            Group(out, 20, Real(100.0 * std::sin(static_cast<double>(i) / 100.0)));
            break;
        case SplineShape::kStraight:
            Group(out, 20, Real(static_cast<double>(i) / 2.0));
            break;
        }
        Group(out, 30, "0.0");
    }
    if (flags & 4)
        for (int64_t i = 0; i < controls; ++i)
            Group(out, 41, Real(i % 3 == 0 ? 1.0 : (i % 3 == 1 ? (1.0 + heaviest) / 2.0 : heaviest)));
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

// The contour of `controls` control points (SplineText), planar by default.
inline std::string LongSplineText(int64_t controls, int flags = 8) {
    return SplineText(controls, flags, SplineShape::kContour);
}

}  // namespace dxf_spline_files
