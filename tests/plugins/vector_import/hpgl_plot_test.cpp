// The HP-GL/2 reader on plots written here: strokes, pens, encoded polylines, arcs, labels, scaling and
// the print-job wrappings around them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hpgl_import.h"
#include "hpgl_pe.h"
#include "recording_sink.h"

namespace hpgl_plot_test {

using namespace vector_test;

constexpr double kPi = 3.14159265358979323846;

RecordingSink Plot(const std::string& bytes) {
    RecordingSink sink;
    ReadHpglPlot(bytes, sink);
    return sink;
}

std::string Esc(const std::string& s) { return "\x1B" + s; }

// A number as an encoded polyline writes it: the sign in the low bit (unless `sign` is false), base 64 or
// 32 digits, the last one shifted into the terminating range.
std::string PeNumber(long value, bool sign, int base, int terminators) {
    unsigned long v = !sign ? static_cast<unsigned long>(value)
                            : value >= 0 ? 2ul * static_cast<unsigned long>(value)
                                         : 2ul * static_cast<unsigned long>(-value) + 1;
    std::string out;
    while (v >= static_cast<unsigned long>(base)) {
        out += static_cast<char>(63 + v % base);
        v /= base;
    }
    out += static_cast<char>(terminators + v);
    return out;
}
std::string Pe8(long value, bool sign = true) { return PeNumber(value, sign, 64, 191); }
std::string Pe7(long value, bool sign = true) { return PeNumber(value, sign, 32, 95); }

TEST(HpglPlotTest, StrokesBecomePointsLinesAndPolylinesInThePenColour) {
    const RecordingSink s = Plot("IN;SP1;PU0,0;PD4000,0,4000,4000;PU;");
    ASSERT_EQ(s.entities.size(), 1u);
    const Entity& e = s.entities[0];
    EXPECT_EQ(e.kind, Entity::kPolyline);
    EXPECT_FALSE(e.closed);
    ASSERT_EQ(e.points.size(), 3u);
    EXPECT_TRUE(Near(e.points[0], {0, 0}));
    EXPECT_TRUE(Near(e.points[1], {100, 0}));
    EXPECT_TRUE(Near(e.points[2], {100, 100}));
    EXPECT_EQ(e.color, 0x000000u);

    const RecordingSink line = Plot("PU100,100;PD200,200;PU;");
    ASSERT_EQ(line.entities.size(), 1u);
    EXPECT_EQ(line.entities[0].kind, Entity::kLine);
    EXPECT_TRUE(Near(line.entities[0].points[0], {2.5, 2.5}));
    EXPECT_TRUE(Near(line.entities[0].points[1], {5, 5}));

    EXPECT_TRUE(Plot("PU100,100;PD;PU;").entities.empty());
    const RecordingSink dot = Plot("PU100,100;PD100,100;PU;");
    ASSERT_EQ(dot.entities.size(), 1u);
    EXPECT_EQ(dot.entities[0].kind, Entity::kPoint);
    EXPECT_TRUE(Near(dot.entities[0].points[0], {2.5, 2.5}));
}

TEST(HpglPlotTest, ParametersEndAtTheNextCommandAndSeparatorsAreCommasOrBlanks) {
    const RecordingSink s = Plot("PD10,10PU");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_EQ(s.entities[0].kind, Entity::kLine);
    // Blanks separate like commas, whatever their mix: "1 ,2" is the pair (1, 2).
    const RecordingSink blanks = Plot("PU1 ,2;PD 41 , 2;PU;PUPA-5434 -3657.5;PD-5434 -3557.5;PU;");
    ASSERT_EQ(blanks.entities.size(), 2u);
    EXPECT_TRUE(Near(blanks.entities[0].points[0], {0.025, 0.05}));
    EXPECT_TRUE(Near(blanks.entities[0].points[1], {1.025, 0.05}));
    EXPECT_TRUE(Near(blanks.entities[1].points[0], {-135.85, -91.4375}));
    EXPECT_TRUE(Near(blanks.entities[1].points[1], {-135.85, -88.9375}));
    // Lower-case commands are commands.
    EXPECT_EQ(Plot("pu0,0;pd40,0;pu;").entities.size(), 1u);
}

TEST(HpglPlotTest, ACoordinateListAfterTheTerminatorGoesOnDrawingWhileThePenIsDown) {
    const RecordingSink s = Plot("PD0,0,40,0;40,40,0,40;PU;");
    ASSERT_EQ(s.entities.size(), 1u);
    const std::vector<VecPoint> expected = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ASSERT_EQ(s.entities[0].points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(Near(s.entities[0].points[i], expected[i])) << i;
    // Long lists and decimals are kept whole.
    std::string list;
    for (int i = 1; i <= 30; ++i)
        list += std::to_string(i * 40) + ".5," + std::to_string(i % 2 * 40) + (i < 30 ? "," : ";");
    const RecordingSink longList = Plot("PD0,0,1,1;" + list + "PU;");
    ASSERT_EQ(longList.entities.size(), 1u);
    EXPECT_EQ(longList.entities[0].points.size(), 2u + 30u);
    EXPECT_TRUE(Near(longList.entities[0].points.back(), {30.0125, 0}));
    // With the pen up such a list moves nothing.
    EXPECT_TRUE(Plot("PU0,0;40,40;PU;").entities.empty());
}

// Plot files that give their coordinates in PA or PR after a bare PD (the pen is down: they draw), and
// that draw with relative PD after PR.
TEST(HpglPlotTest, AbsoluteAndRelativeCoordinatesDrawAfterABarePenDown) {
    const RecordingSink pa = Plot("SP1;PA0,0;PD;PA400,0,400,400;PU;PA800,800;");
    ASSERT_EQ(pa.entities.size(), 1u);
    ASSERT_EQ(pa.entities[0].points.size(), 3u);
    EXPECT_TRUE(Near(pa.entities[0].points[2], {10, 10}));

    const RecordingSink pr = Plot("PA400,400;PR;PD400,0,0,400;PU;PR-400,0;PD0,-400;PU;");
    ASSERT_EQ(pr.entities.size(), 2u);
    EXPECT_TRUE(Near(pr.entities[0].points[0], {10, 10}));
    EXPECT_TRUE(Near(pr.entities[0].points[1], {20, 10}));
    EXPECT_TRUE(Near(pr.entities[0].points[2], {20, 20}));
    EXPECT_EQ(pr.entities[1].kind, Entity::kLine);
    EXPECT_TRUE(Near(pr.entities[1].points[0], {10, 20}));
    EXPECT_TRUE(Near(pr.entities[1].points[1], {10, 10}));
    // PR with the pen down draws too.
    const RecordingSink prDown = Plot("PD;PR400,0;PU;");
    ASSERT_EQ(prDown.entities.size(), 1u);
    EXPECT_TRUE(Near(prDown.entities[0].points[1], {10, 0}));
}

TEST(HpglPlotTest, PensAndTheirColours) {
    struct Case {
        const char* plot;
        uint32_t color;
    };
    const Case cases[] = {
        {"SP9;PD40,0;PU;", 0x808080},       {"SP8;PD40,0;PU;", 0x000000},
        {"SP2;SP256;PD40,0;PU;", 0x0000FF}, {"PC3,255,0,0;PC3;SP3;PD40,0;PU;", 0x00FF00},
        {"PC3,255,0,0;SP3;PD40,0;PU;", 0x0000FF}, {"PC3,300,0,0;SP3;PD40,0;PU;", 0x00FF00},
        {"PC3,255;SP3;PD40,0;PU;", 0x00FF00}, {"PC20,1,2,3;SP20;PD40,0;PU;", 0x030201},
    };
    for (const Case& c : cases) {
        const RecordingSink s = Plot(c.plot);
        ASSERT_EQ(s.entities.size(), 1u) << c.plot;
        EXPECT_EQ(s.entities[0].color, c.color) << c.plot;
    }
    // A pen change inside a stroke ends it: each part keeps its own colour.
    const RecordingSink s = Plot("SP1;PD40,0;SP2;PD80,0;PU;");
    ASSERT_EQ(s.entities.size(), 2u);
    EXPECT_EQ(s.entities[0].color, 0x000000u);
    EXPECT_EQ(s.entities[1].color, 0x0000FFu);
    EXPECT_TRUE(Near(s.entities[1].points[0], {1, 0}));
}

TEST(HpglPlotTest, StrokesOfAnyLengthAndAStrokeLeftOpenAtTheEnd) {
    std::string plot = "PU0,0;PD";
    for (int i = 1; i <= 20000; ++i)
        plot += std::to_string(i) + "," + std::to_string(i % 7) + (i < 20000 ? "," : ";");
    const RecordingSink s = Plot(plot);  // no PU at the end: the stroke still counts
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_EQ(s.entities[0].points.size(), 20001u);
}

TEST(HpglPlotTest, EncodedPolylines) {
    // Seven-bit: 95 is a terminating 0, 97 a terminating 2 (+1): the relative pair (0, +1).
    RecordingSink s = Plot("PU0,0;PE7\x5F\x61;");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_TRUE(Near(s.entities[0].points[1], {0, 0.025}));
    // Eight-bit: 63 (digit 0) then 192 (terminating 1) is 64, +32 plotter units.
    size_t pos = 0;
    const std::string eight = "\x3F\xC0";
    EXPECT_EQ(DecodePeNumber(eight, pos, false), 64);
    EXPECT_EQ(PeSignedValue(64), 32);
    EXPECT_EQ(PeSignedValue(65), -32);
    // Flags: ":" selects pen 2, "<" a pen-up move, "=" an absolute point.
    s = Plot("SP1;PU0,0;PE:" + Pe8(4, false) + "<=" + Pe8(40) + Pe8(0) + Pe8(40) + Pe8(0) + ";");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_EQ(s.entities[0].kind, Entity::kLine);
    EXPECT_EQ(s.entities[0].color, 0x0000FFu);
    EXPECT_TRUE(Near(s.entities[0].points[0], {1, 0}));
    EXPECT_TRUE(Near(s.entities[0].points[1], {2, 0}));
    // Seven-bit numbers of several digits, and fractional bits (">" 2: quarter units).
    s = Plot("PU0,0;PE7>" + Pe7(4, false) + Pe7(-4000) + Pe7(8) + ";");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_TRUE(Near(s.entities[0].points[1], {-25, 0.05}, 1e-12));
    // A stroke begun by PD before an encoded polyline is kept.
    s = Plot("PD40,0,40,40;PE" + Pe8(40) + Pe8(0) + ";");
    EXPECT_EQ(s.Count(Entity::kPolyline), 1u);
    EXPECT_EQ(s.Count(Entity::kLine), 1u);
}

TEST(HpglPlotTest, ArcsCirclesAndRectangles) {
    // A quarter arc around the origin from (400, 0): its chord ends lie on the circle of 10 mm.
    RecordingSink s = Plot("PU400,0;PD;AA0,0,90;PU;");
    ASSERT_EQ(s.entities.size(), 1u);
    const Entity& arc = s.entities[0];
    EXPECT_EQ(arc.points.size(), 1u + 18u);
    for (const VecPoint& p : arc.points)
        EXPECT_NEAR(std::hypot(p.x, p.y), 10.0, 1e-9);
    EXPECT_TRUE(Near(arc.points.back(), {0, 10}, 1e-9));
    // Relative centre, negative sweep, own chord angle.
    s = Plot("PU400,0;PD;AR-400,0,-180,45;PU;");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_EQ(s.entities[0].points.size(), 5u);
    EXPECT_TRUE(Near(s.entities[0].points[2], {0, -10}, 1e-9));
    // With the pen up the arc only moves.
    s = Plot("PU400,0;AA0,0,90;PD0,800;PU;");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_TRUE(Near(s.entities[0].points[0], {0, 10}, 1e-9));
    // A circle around the pen, which stays where it was.
    s = Plot("SP2;PU400,400;CI200;PD800,400;PU;");
    ASSERT_EQ(s.entities.size(), 2u);
    EXPECT_EQ(s.entities[0].kind, Entity::kCircle);
    EXPECT_TRUE(Near(s.entities[0].points[0], {10, 10}));
    EXPECT_DOUBLE_EQ(s.entities[0].size, 5.0);
    EXPECT_EQ(s.entities[0].color, 0x0000FFu);
    EXPECT_TRUE(Near(s.entities[1].points[0], {10, 10}));
    s = Plot("PU0,0;EA400,200;ER-400,-200;");
    ASSERT_EQ(s.entities.size(), 2u);
    EXPECT_TRUE(s.entities[0].closed);
    EXPECT_TRUE(Near(s.entities[0].points[2], {10, 5}));
    EXPECT_TRUE(Near(s.entities[1].points[2], {-10, -5}));
}

TEST(HpglPlotTest, LabelsTheirSizeDirectionTerminatorAndLines) {
    RecordingSink s = Plot("SP1;PU400,400;SI0.2,0.3;LBHello\x03PD800,400;PU;");
    ASSERT_EQ(s.entities.size(), 2u);
    const Entity& t = s.entities[0];
    EXPECT_EQ(t.kind, Entity::kText);
    EXPECT_EQ(t.text, u"Hello");
    EXPECT_TRUE(Near(t.points[0], {10, 10}));
    EXPECT_DOUBLE_EQ(t.size, 3.0);
    // Four cells of 1.5 character widths, then the last character's 2 mm.
    EXPECT_DOUBLE_EQ(t.width, 4 * 1.5 * 2.0 + 2.0);
    EXPECT_DOUBLE_EQ(t.angle, 0.0);
    // The pen is left at the end of the label: 5 cells of 1.5 character widths.
    EXPECT_TRUE(Near(s.entities[1].points[0], {10 + 5 * 1.5 * 2.0, 10}, 1e-9));
    // Own terminator, direction, several lines, Latin-1 characters.
    s = Plot("DT*;DI0,1;PU0,0;LBab\r\nc\xE9*");
    ASSERT_EQ(s.entities.size(), 2u);
    EXPECT_EQ(s.entities[0].text, u"ab");
    EXPECT_EQ(s.entities[1].text, u"c\u00E9");
    EXPECT_DOUBLE_EQ(s.entities[0].angle, kPi / 2);
    EXPECT_GT(s.entities[1].points[0].x, 0.0);  // the next line is below the first, which runs upwards
    // A label without terminator runs to the end of the file.
    s = Plot("LBend");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_EQ(s.entities[0].text, u"end");
}

// Scaling points and sizes that leave no room: P1 and P2 on one line or one point, sizes and factors at the
// ends of the numbers. Every label keeps a size above zero and a finite place and direction, and every
// point a finite place.
TEST(HpglPlotTest, DegenerateScalingGivesLabelsASizeAndAPlace) {
    // Numbers are plain decimals (no exponents): the largest and the smallest written out.
    const std::string huge = "1" + std::string(308, '0'), tiny = "0." + std::string(320, '0') + "1";
    const std::string nearMax = "17" + std::string(307, '0');
    const std::string plots[] = {
        "IN;IP0,1,0,1;SR9,1;LBN\x03",
        "IN;IP5,5,5,9;SR9,1;PU40,40;LBN\x03",
        "IN;IP0,0,0,0;DR1,1;SR;LBN\x03",
        "IN;IP" + huge + ",0,-" + huge + ",1;SR9,1;DR1,1;LBN\x03",
        "IN;IP0,0," + tiny + "," + tiny + ";SR" + tiny + "," + tiny + ";LBN\x03",
        "IN;SI" + tiny + "," + tiny + ";LBN\x03",
        "IN;SI9999,9999;CP" + huge + "," + huge + ";LBN\x03",
        "IN;IP0,0,0,0;SC0,100,0,100;PU50,50;PD60,60;LBN\x03",
        "IN;SC0," + tiny + ",0," + tiny + ";PU1,1;PD2,2;LBN\x03",
        "IN;SC0," + huge + ",0," + huge + ",2;PU1,1;PD2,2;LBN\x03",
        "IN;PU" + huge + "," + huge + ";PR" + huge + "," + huge + ";LBN\x03",
        "IN;PU" + nearMax + ",0;SI9999,9999;LBNNNNNNNN\x03LBN\x03",
        "IN;RO90;PU0," + nearMax + ";DI-1,0;SI9999,9999;LBNNNNNNNN\x03LBN\x03",
    };
    for (const std::string& plot : plots) {
        SCOPED_TRACE(plot.substr(0, 80));
        const RecordingSink s = Plot(plot);
        ASSERT_GE(s.Count(Entity::kText), 1u);
        for (const Entity& e : s.entities) {
            for (const VecPoint& p : e.points)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            if (e.kind != Entity::kText)
                continue;
            EXPECT_TRUE(std::isfinite(e.size) && e.size > 0.0) << e.size;
            EXPECT_TRUE(std::isfinite(e.width) && e.width > 0.0) << e.width;
            EXPECT_TRUE(std::isfinite(e.angle)) << e.angle;
        }
    }
    // P1 and P2 at one point: as on a plotter, P2 lies one plotter unit beyond P1 on each axis, so that a
    // relative size (SR) is a share of one unit.
    const RecordingSink s = Plot("IN;IP0,1,0,1;SR9,1;LBN\x03");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_DOUBLE_EQ(s.entities[0].size, 0.01 * 0.025);
    EXPECT_DOUBLE_EQ(s.entities[0].width, 0.09 * 0.025);
    // User units on that unit: the point 50, 50 of 0..100 lies half a unit from P1.
    const RecordingSink scaled = Plot("IN;IP0,0,0,0;SC0,100,0,100;PU0,0;PD100,100;PU;");
    ASSERT_EQ(scaled.entities.size(), 1u);
    EXPECT_TRUE(Near(scaled.entities[0].points[1], {0.025, 0.025}));
}

TEST(HpglPlotTest, ScaledUserUnits) {
    // P1..P2 = (0,0)..(4000,4000) mapped to the user range 0..100: one user unit is 40 plotter units.
    RecordingSink s = Plot("IP0,0,4000,4000;SC0,100,0,100;PU0,0;PD100,100;PR-50,0;PU;");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_TRUE(Near(s.entities[0].points[1], {100, 100}, 1e-9));
    EXPECT_TRUE(Near(s.entities[0].points[2], {50, 100}, 1e-9));
    // Point-factor scaling, then scaling off again.
    s = Plot("IP0,0,4000,4000;SC10,2,10,4,2;PU10,10;PD20,20;SC;PD400,0;PU;");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_TRUE(Near(s.entities[0].points[1], {0.5, 1.0}, 1e-9));
    EXPECT_TRUE(Near(s.entities[0].points[2], {10, 0}, 1e-9));
    // Moving P1 and P2 after SC moves the user units with them.
    s = Plot("IP0,0,4000,4000;SC0,100,0,100;IP4000,4000;PU0,0;PD100,100;PU;");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_TRUE(Near(s.entities[0].points[0], {100, 100}, 1e-9));
    EXPECT_TRUE(Near(s.entities[0].points[1], {200, 200}, 1e-9));
}

TEST(HpglPlotTest, RotatedPlotsAreTurnedAsOnTheSheet) {
    RecordingSink s = Plot("RO90;PU0,0;PD400,0;PU;LBA\x03RO;PU0,0;PD0,400;PU;");
    ASSERT_EQ(s.entities.size(), 3u);
    EXPECT_TRUE(Near(s.entities[0].points[1], {0, 10}, 1e-9));
    EXPECT_DOUBLE_EQ(s.entities[1].angle, kPi / 2);
    // RO without a value turns the plot back.
    EXPECT_TRUE(Near(s.entities[2].points[1], {0, 10}, 1e-9));
    s = Plot("RO180;PU0,0;PD400,400;PU;RO45;PD800,400;PU;");
    ASSERT_EQ(s.entities.size(), 2u);
    EXPECT_TRUE(Near(s.entities[0].points[1], {-10, -10}, 1e-9));
    EXPECT_TRUE(Near(s.entities[1].points[1], {20, 10}, 1e-9));  // only quarter turns
}

TEST(HpglPlotTest, PrintJobWrappings) {
    const std::string drawing = "IN;SP1;PU0,0;PD400,0,400,400;PU;";
    const std::string uel = Esc("%-12345X");
    // A PJL job whose ENTER LANGUAGE line ends with CR LF.
    RecordingSink s = Plot(uel + "@PJL JOB NAME=\"x\"\r\n@PJL ENTER LANGUAGE=HPGL2\r\n" + drawing + uel);
    EXPECT_EQ(s.Count(Entity::kPolyline), 1u);
    s = Plot(uel + "@PJL ENTER LANGUAGE = hpgl2\n" + drawing);
    EXPECT_EQ(s.Count(Entity::kPolyline), 1u);
    // A PCL job that enters HP-GL/2 through its escape sequence, with PCL text and a raster row (whose
    // data holds an ESC and letters) before it.
    const std::string raster = Esc("*b6W") + "\x1B%0BPD";
    s = Plot(uel + "@PJL ENTER LANGUAGE=PCL\r\n" + Esc("E") + "PD4000,4000 text" + raster + Esc("%1B") + drawing +
             Esc("%0A") + "PD0,0,4000,4000;" + Esc("%0B") + "PU0,0;PD0,400;PU;" + uel);
    ASSERT_EQ(s.entities.size(), 2u);
    EXPECT_EQ(s.entities[0].kind, Entity::kPolyline);
    EXPECT_TRUE(Near(s.entities[1].points[1], {0, 10}));
    // A printer reset leaves the language as it was: a plain plot that starts with one is read.
    s = Plot(Esc("E") + "IN;SP1;PU0,0;PD1000,0,1000,1000;");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_EQ(s.entities[0].kind, Entity::kPolyline);
    EXPECT_TRUE(Near(s.entities[0].points[2], {25, 25}));
    s = Plot(Esc("E") + "\r\n" + drawing + Esc("E") + "PU0,0;PD0,400;PU;" + Esc("E"));
    EXPECT_EQ(s.entities.size(), 2u);
    // A PCL job without a job header: the reset followed by PCL commands starts PCL, whose text is not
    // read, until the job enters HP-GL/2; a reset at the end of a page, then PCL again.
    s = Plot(Esc("E") + Esc("&l1O") + Esc("*p0X") + "PD4000,4000 text" + Esc("%1B") + drawing + Esc("%1A") +
             "PD0,0,4000,4000;" + Esc("E") + Esc("&l0O") + "PU0,0;PD0,4000;PU;" + Esc("%0B") + "PU0,0;PD0,400;PU;");
    ASSERT_EQ(s.entities.size(), 2u);
    EXPECT_EQ(s.entities[0].kind, Entity::kPolyline);
    EXPECT_TRUE(Near(s.entities[1].points[1], {0, 10}));
    // A job header's PCL is not left by a reset.
    s = Plot(uel + "@PJL ENTER LANGUAGE=PCL\r\n" + Esc("E") + "PU0,0;PD0,400;PU;" + uel);
    EXPECT_TRUE(s.entities.empty());
    // Another language's job is skipped whole.
    s = Plot(uel + "@PJL ENTER LANGUAGE=POSTSCRIPT\n0 0 moveto PD400,400;PU;\n" + uel);
    EXPECT_TRUE(s.entities.empty());
    // Serial device-control escapes before the plot.
    s = Plot(Esc(".(") + Esc(".I81;;17:") + Esc(".N;19:") + drawing);
    EXPECT_EQ(s.Count(Entity::kPolyline), 1u);
    // Comments and titles in quotes hide their letters.
    s = Plot("CO\"PD400,400 PU\";BP1,\"PD\";" + drawing);
    EXPECT_EQ(s.entities.size(), 1u);
}

}  // namespace hpgl_plot_test
