#pragma once

// The hatch's segments checked against shapely (the system python's): shapely groups the segments by scan
// line, cuts each whole scan line by the area (the first loop, the others cut in and out of it by symmetric
// difference: the even-odd rule) and answers the number of pieces, the pieces with no segment ending on
// both their ends, and the total length of the pieces. Empty when python could not answer.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "entities/hatch/hatch_fill.h"
#include "entities/hatch/hatch_pattern.h"
#include "entities/hatch/hatch_pattern_file.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/utf_convert.h"
#include "test_paths.h"

// Patterns of the shipped pattern file the checks fill with: lines of every direction and a crosshatch.
inline constexpr const char16_t* kShapelyPatterns[] = {u"LINE", u"DIAG2", u"NET45", u"VLINE"};

// The lines of a pattern of the shipped data/hatches.pat; empty (with a test failure) when it cannot be read.
inline std::vector<VzHatchPatternLine> ShippedPatternLines(const char16_t* name) {
    const std::u16string file = FromUtf8(std::string(kVzTestSourceDir) + "/data/hatches.pat");
    std::u16string text;
    std::vector<VzHatchPatternLine> lines;
    EXPECT_TRUE(ReadHatchPatternFile(file, u"", name, text) && ParseHatchPatternText(text, lines)) << ToUtf8(name);
    return lines;
}

inline std::string ShapelyNum(double v) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// `points` are the loops one after the other, `sizes` their point counts; `spacing` the scan lines' spacing
// (which tells the lines apart).
template <class Size>
std::vector<double> ShapelyCheckSpans(std::span<const CGePoint> points, std::span<const Size> sizes,
                                      const std::vector<VzHatchDash>& segs, double spacing) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("vz_hatch_fill_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    {
        std::ofstream f(file);
        size_t first = 0;
        for (const Size n : sizes) {
            f << "L";
            for (size_t i = 0; i < static_cast<size_t>(n); ++i)
                f << " " << ShapelyNum(points[first + i].x) << " " << ShapelyNum(points[first + i].y);
            f << "\n";
            first += static_cast<size_t>(n);
        }
        for (const VzHatchDash& d : segs)
            f << "S " << ShapelyNum(d.start.x) << " " << ShapelyNum(d.start.y) << " " << ShapelyNum(d.end.x) << " "
              << ShapelyNum(d.end.y) << "\n";
    }
    const std::string script =
        "import math\n"
        "from shapely.geometry import Polygon, LineString\n"
        "loops=[];segs=[]\n"
        "for row in open('" + file.string() + "'):\n"
        "  v=row.split()\n"
        "  n=[float(x) for x in v[1:]]\n"
        "  (loops if v[0]=='L' else segs).append(n)\n"
        "area=Polygon(list(zip(loops[0][0::2],loops[0][1::2])))\n"
        "for l in loops[1:]:\n"
        "  area=area.symmetric_difference(Polygon(list(zip(l[0::2],l[1::2]))))\n"
        "x0,y0,x1,y1=area.bounds\nR=4*(abs(x0)+abs(y0)+abs(x1)+abs(y1)+1)\n"
        "lines={}\n"
        "for s in segs:\n"
        "  a=math.atan2(s[3]-s[1],s[2]-s[0])\n"
        "  if a<0: a+=math.pi\n"
        "  if a>=math.pi-1e-9: a-=math.pi\n"
        "  ux,uy=math.cos(a),math.sin(a)\n"
        "  off=-s[0]*uy+s[1]*ux\n"
        "  key=(round(a,6),round(off/" + ShapelyNum(spacing) + "))\n"
        "  lines.setdefault(key,(ux,uy,off,[]))[3].append(s)\n"
        "pieces=0;missing=0;total=0.0\n"
        "for key,(ux,uy,off,ss) in lines.items():\n"
        "  cx,cy=-uy*off,ux*off\n"
        "  g=area.intersection(LineString([(cx-R*ux,cy-R*uy),(cx+R*ux,cy+R*uy)]))\n"
        "  parts=[p for p in getattr(g,'geoms',[g]) if p.geom_type=='LineString' and p.length>1e-9]\n"
        "  for p in parts:\n"
        "    pieces+=1;total+=p.length\n"
        "    (ax,ay),(bx,by)=p.coords[0],p.coords[-1]\n"
        "    ok=any(min(math.hypot(s[0]-ax,s[1]-ay),math.hypot(s[2]-ax,s[3]-ay))<1e-6 for s in ss) and "
        "any(min(math.hypot(s[0]-bx,s[1]-by),math.hypot(s[2]-bx,s[3]-by))<1e-6 for s in ss)\n"
        "    missing+=0 if ok else 1\n"
        "print(pieces)\nprint(missing)\nprint(total)\n";
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " -c \"" + script + "\"";
    std::vector<double> out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe) {
        char row[256];
        while (std::fgets(row, sizeof row, pipe)) {
            double v = 0.0;
            std::string text(row);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (std::from_chars(text.data(), text.data() + text.size(), v).ec == std::errc()) out.push_back(v);
        }
        ::pclose(pipe);
    }
    std::filesystem::remove(file);
    return out;
}
