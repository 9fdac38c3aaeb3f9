#include "dxf_hatch_pattern.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace dxf_hatch_pattern {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Dashes the engine reads of a pattern text line, and lines of a pattern text.
constexpr size_t kTextDashes = 6;
constexpr size_t kTextLines = 300;

void AppendNumber(std::u16string& out, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// One family in the engine's terms; false when a value is not finite.
bool AppendLine(std::u16string& out, double angle, double x0, double y0, double dx, double dy,
                const std::vector<double>& dashes) {
    if (!std::isfinite(angle) || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(dx) ||
        !std::isfinite(dy))
        return false;
    for (const double d : dashes)
        if (!std::isfinite(d))
            return false;
    if (!out.empty())
        out += u'\n';
    AppendNumber(out, angle);
    for (const double v : {x0, y0, dx, dy}) {
        out += u',';
        AppendNumber(out, v);
    }
    for (const double d : dashes) {
        out += u',';
        AppendNumber(out, d);
    }
    return true;
}

}  // namespace dxf_hatch_pattern

std::u16string DxfHatchPatternText(const std::vector<DxfHatchPatternLine>& lines, double scale, double angle) {
    using namespace dxf_hatch_pattern;
    std::u16string text;
    if (!(scale > 0.0) || !std::isfinite(scale) || !std::isfinite(angle))
        return text;
    const double ca = std::cos(-angle), sa = std::sin(-angle);
    size_t count = 0;
    std::vector<double> part;
    for (const DxfHatchPatternLine& line : lines) {
        // The line's direction and the offset split into its part along the line and across it (to the
        // left), as pattern files give them.
        const double a = line.m_angle * kRadiansPerDegree;
        const double ux = std::cos(a), uy = std::sin(a);
        const double along = line.m_offset[0] * ux + line.m_offset[1] * uy;
        const double across = line.m_offset[1] * ux - line.m_offset[0] * uy;
        double period = 0.0;
        for (const double d : line.m_dashes)
            period += std::fabs(d);
        // The dash sequence in parts the engine takes, each shifted along the line to where it starts.
        const size_t n = line.m_dashes.size();
        const size_t step = n <= kTextDashes ? kTextDashes : kTextDashes - 1;
        double start = 0.0;
        size_t first = 0;
        do {
            const size_t end = std::min(n, first + step);
            part.assign(line.m_dashes.begin() + static_cast<std::ptrdiff_t>(first),
                        line.m_dashes.begin() + static_cast<std::ptrdiff_t>(end));
            double length = 0.0;
            for (const double d : part)
                length += std::fabs(d);
            if (end - first < n && period - length > 0.0)
                part.push_back(-(period - length));
            for (double& d : part)
                d /= scale;
            const double bx = line.m_base[0] + start * ux, by = line.m_base[1] + start * uy;
            if (count == kTextLines)
                return text;
            if (AppendLine(text, line.m_angle - angle / kRadiansPerDegree, (bx * ca - by * sa) / scale,
                           (bx * sa + by * ca) / scale, along / scale, across / scale, part))
                ++count;
            start += length;
            first = end;
        } while (first < n);
    }
    return text;
}
