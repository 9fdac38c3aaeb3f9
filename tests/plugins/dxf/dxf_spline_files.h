#pragma once

// DXF files of one long spline, for the tests and benchmarks of the import's cost in the number of control
// points.

#include <cstdint>
#include <string>

#include "dxf_block_files.h"

namespace dxf_spline_files {

// The text of a release 2000 drawing holding one cubic SPLINE of `controls` control points (at least 4),
// clamped with evenly spaced knots, like a digitised contour: x steps by 1, y wanders between 0 and 12. It has
// controls - 3 Bezier segments. Its flags (group 70) are `flags`: planar by default.
inline std::string LongSplineText(int64_t controls, int flags = 8) {
    using dxf_block_files::detail::Decimal;
    using dxf_block_files::detail::Group;
    std::string out;
    out.reserve(static_cast<size_t>(controls) * 60 + 1024);
    dxf_block_files::detail::Header(out, "AC1015");
    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    Group(out, 0, "SPLINE");
    Group(out, 5, "100");
    Group(out, 100, "AcDbEntity");
    Group(out, 8, "0");
    Group(out, 100, "AcDbSpline");
    Group(out, 70, Decimal(flags));
    Group(out, 71, "3");
    Group(out, 72, Decimal(controls + 4));
    Group(out, 73, Decimal(controls));
    Group(out, 74, "0");
    const int64_t spans = controls - 3;
    for (int64_t i = 0; i < controls + 4; ++i)
        Group(out, 40, Decimal(i < 4 ? 0 : (i > controls ? spans : i - 3)));
    for (int64_t i = 0; i < controls; ++i) {
        Group(out, 10, Decimal(i));
        Group(out, 20, Decimal((i * 7) % 13));
        Group(out, 30, "0");
    }
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

}  // namespace dxf_spline_files
