#pragma once

// The hatch's segments checked against shapely (the system python's): shapely groups the segments by scan
// line, cuts each whole scan line by the area (the first loop, the others cut in and out of it by symmetric
// difference: the even-odd rule) and answers the number of pieces, the pieces with no segment ending on
// both their ends, and the total length of the pieces. The segments must be one for each piece, end where
// the pieces end and have their total length. The cases of a test go to one python run: starting python
// and shapely costs more than checking a case.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// One filled area: `points` are the loops one after the other, `sizes` their point counts; `spacing` the
// scan lines' spacing (which tells the lines apart); `name` says which case a failure is about.
struct ShapelySpanCase {
    std::string name;
    std::vector<CGePoint> points;
    std::vector<size_t> sizes;
    std::vector<VzHatchDash> segments;
    double spacing = 1.0;
};

// Shapely's three answers for each case, in order; fewer when python could not answer.
inline std::vector<std::vector<double>> ShapelyCheckSpans(const std::vector<ShapelySpanCase>& cases) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("vz_hatch_fill_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    {
        std::ofstream f(file);
        for (const ShapelySpanCase& c : cases) {
            f << "C " << ShapelyNum(c.spacing) << "\n";
            size_t first = 0;
            for (const size_t n : c.sizes) {
                f << "L";
                for (size_t i = 0; i < n; ++i)
                    f << " " << ShapelyNum(c.points[first + i].x) << " " << ShapelyNum(c.points[first + i].y);
                f << "\n";
                first += n;
            }
            for (const VzHatchDash& d : c.segments)
                f << "S " << ShapelyNum(d.start.x) << " " << ShapelyNum(d.start.y) << " " << ShapelyNum(d.end.x)
                  << " " << ShapelyNum(d.end.y) << "\n";
        }
    }
    const std::string script =
        "import math\n"
        "from shapely.geometry import Polygon, LineString\n"
        "def check(spacing,loops,segs):\n"
        "  area=Polygon(list(zip(loops[0][0::2],loops[0][1::2])))\n"
        "  for l in loops[1:]:\n"
        "    area=area.symmetric_difference(Polygon(list(zip(l[0::2],l[1::2]))))\n"
        "  x0,y0,x1,y1=area.bounds\n  R=4*(abs(x0)+abs(y0)+abs(x1)+abs(y1)+1)\n"
        "  lines={}\n"
        "  for s in segs:\n"
        "    a=math.atan2(s[3]-s[1],s[2]-s[0])\n"
        "    if a<0: a+=math.pi\n"
        "    if a>=math.pi-1e-9: a-=math.pi\n"
        "    ux,uy=math.cos(a),math.sin(a)\n"
        "    off=-s[0]*uy+s[1]*ux\n"
        "    key=(round(a,6),round(off/spacing))\n"
        "    lines.setdefault(key,(ux,uy,off,[]))[3].append(s)\n"
        "  pieces=0;missing=0;total=0.0\n"
        "  for key,(ux,uy,off,ss) in lines.items():\n"
        "    cx,cy=-uy*off,ux*off\n"
        "    g=area.intersection(LineString([(cx-R*ux,cy-R*uy),(cx+R*ux,cy+R*uy)]))\n"
        "    parts=[p for p in getattr(g,'geoms',[g]) if p.geom_type=='LineString' and p.length>1e-9]\n"
        "    for p in parts:\n"
        "      pieces+=1;total+=p.length\n"
        "      (ax,ay),(bx,by)=p.coords[0],p.coords[-1]\n"
        "      ok=any(min(math.hypot(s[0]-ax,s[1]-ay),math.hypot(s[2]-ax,s[3]-ay))<1e-6 for s in ss) and "
        "any(min(math.hypot(s[0]-bx,s[1]-by),math.hypot(s[2]-bx,s[3]-by))<1e-6 for s in ss)\n"
        "      missing+=0 if ok else 1\n"
        "  print(pieces,missing,total)\n"
        "cases=[]\n"
        "for row in open('" + file.string() + "'):\n"
        "  v=row.split()\n"
        "  if v[0]=='C': cases.append((float(v[1]),[],[]))\n"
        "  else: (cases[-1][1] if v[0]=='L' else cases[-1][2]).append([float(x) for x in v[1:]])\n"
        "for c in cases: check(*c)\n";
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " -c \"" + script + "\"";
    std::vector<std::vector<double>> out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe) {
        char row[256];
        while (std::fgets(row, sizeof row, pipe)) {
            std::vector<double>& answers = out.emplace_back();
            const char* at = row;
            const char* end = row + std::strlen(row);
            while (at < end) {
                while (at < end && (*at == ' ' || *at == '\n' || *at == '\r'))
                    ++at;
                double v = 0.0;
                const auto [next, ec] = std::from_chars(at, end, v);
                if (ec != std::errc())
                    break;
                answers.push_back(v);
                at = next;
            }
        }
        ::pclose(pipe);
    }
    std::filesystem::remove(file);
    return out;
}

// Every case's segments against shapely's pieces.
inline void ExpectSpansMatchShapely(const std::vector<ShapelySpanCase>& cases) {
    const std::vector<std::vector<double>> checks = ShapelyCheckSpans(cases);
    ASSERT_EQ(checks.size(), cases.size()) << "python with shapely did not answer every case";
    for (size_t i = 0; i < cases.size(); ++i) {
        const ShapelySpanCase& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(checks[i].size(), 3u);
        EXPECT_EQ(checks[i][0], double(c.segments.size()));  // one segment for each piece shapely finds
        EXPECT_EQ(checks[i][1], 0.0);                        // every piece's ends found
        double total = 0.0;
        for (const VzHatchDash& d : c.segments)
            total += std::hypot(d.end.x - d.start.x, d.end.y - d.start.y);
        EXPECT_NEAR(total, checks[i][2], 1e-6 * checks[i][2]);
    }
}
