// The Illustrator reader on files written here: path operators, closing, colours, patterns, the parts of
// a file that are not drawing, and damaged lines.

#include <gtest/gtest.h>

#include <string>

#include "ai_reader.h"
#include "recording_sink.h"

namespace ai_paths_test {

using namespace vector_test;

constexpr double kPt = 0.352777778;

RecordingSink Read(const std::string& text) {
    RecordingSink sink;
    ReadAiPaths(text, sink);
    return sink;
}

void ExpectPoints(const Entity& e, const std::vector<VecPoint>& points) {
    ASSERT_EQ(e.points.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(Near(e.points[i], {points[i].x * kPt, points[i].y * kPt}, 1e-9)) << i;
}

TEST(AiPathsTest, StraightPathsOpenAndClosed) {
    RecordingSink s = Read("0 0 m\n100 0 L\n100 100 L\n0 0 L\nf\n");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_EQ(s.entities[0].kind, Entity::kPolyline);
    EXPECT_TRUE(s.entities[0].closed);
    ExpectPoints(s.entities[0], {{0, 0}, {100, 0}, {100, 100}});

    s = Read("0 0 m\r\n10 0 L\r\nS\r\n");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_FALSE(s.entities[0].closed);
    ExpectPoints(s.entities[0], {{0, 0}, {10, 0}});
    EXPECT_TRUE(Read("0 0 m\nS\n").entities.empty());
    // A line to within 0.001 mm of the current point adds nothing.
    EXPECT_TRUE(Read("0 0 m\n0 0.002 L\nS\n").entities.empty());
    EXPECT_EQ(Read("0 0 m\n0 0.01 L\nS\n").entities.size(), 1u);
    // A new path drops the one not painted; the last line needs no line end.
    s = Read("0 0 m\n10 0 L\n5 5 m\n5 15 L\nS");
    ASSERT_EQ(s.entities.size(), 1u);
    ExpectPoints(s.entities[0], {{5, 5}, {5, 15}});
}

TEST(AiPathsTest, CurvesAndTheirShortForms) {
    RecordingSink s = Read("0 0 m\n10 0 L\n20 10 30 10 40 0 c\nS\n");
    ASSERT_EQ(s.entities.size(), 2u);
    EXPECT_EQ(s.entities[0].kind, Entity::kPolyline);
    ExpectPoints(s.entities[0], {{0, 0}, {10, 0}});
    EXPECT_EQ(s.entities[1].kind, Entity::kBezier);
    ExpectPoints(s.entities[1], {{10, 0}, {20, 10}, {30, 10}, {40, 0}});
    // v: the first control point is the current point; y: the second is the end point.
    s = Read("0 0 m\n5 5 10 0 v\n15 5 20 0 y\nS\n");
    ASSERT_EQ(s.entities.size(), 1u);
    ExpectPoints(s.entities[0], {{0, 0}, {0, 0}, {5, 5}, {10, 0}, {15, 5}, {20, 0}, {20, 0}});
}

// The closing painting operators (b f n s) close the path even when it does not come back to its start.
TEST(AiPathsTest, ClosingOperatorsCloseThePath) {
    RecordingSink s = Read("0 0 m\n100 0 L\n100 100 L\nf\n");
    ASSERT_EQ(s.entities.size(), 1u);
    EXPECT_TRUE(s.entities[0].closed);
    ExpectPoints(s.entities[0], {{0, 0}, {100, 0}, {100, 100}});
    // The same operators in capitals leave it open.
    s = Read("0 0 m\n100 0 L\n100 100 L\nS\n");
    EXPECT_FALSE(s.entities[0].closed);
    // A curved path is closed by a straight Bezier segment back to its start.
    s = Read("0 0 m\n0 50 50 50 50 0 c\ns\n");
    ASSERT_EQ(s.entities.size(), 1u);
    ExpectPoints(s.entities[0], {{0, 0}, {0, 50}, {50, 50}, {50, 0}, {50, 0}, {0, 0}, {0, 0}});
}

TEST(AiPathsTest, OperandsThatAreNoNumbers) {
    // A PostScript number with an exponent is read as it stands.
    RecordingSink s = Read("0 0 m\n1e3 0 L\nS\n");
    ASSERT_EQ(s.entities.size(), 1u);
    ExpectPoints(s.entities[0], {{0, 0}, {1000, 0}});
    // A word without any number aborts its operator and puts the current point at the origin.
    s = Read("10 10 m\n20 10 L\nx 0 L\n5 5 L\nS\n");
    ASSERT_EQ(s.entities.size(), 1u);
    ExpectPoints(s.entities[0], {{10, 10}, {20, 10}, {5, 5}});
    // A lone sign or point reads 0.
    s = Read("10 10 m\n- . L\nS\n");
    ASSERT_EQ(s.entities.size(), 1u);
    ExpectPoints(s.entities[0], {{10, 10}, {0, 0}});
    // Missing operands.
    EXPECT_TRUE(Read("0 0 m\n5 L\nS\n").entities.empty());
}

TEST(AiPathsTest, PaintColours) {
    const RecordingSink s = Read(
        "0 0 1 0 k\n0.5 G\n0 0 m\n10 0 L\nF\n0 0 m\n10 0 L\nS\n1 0 0 Xa\n0 0 m\n10 0 L\nf\n"
        "0.25 g\n0 0 m\n10 0 L\nF\n0 0 1 0 (Blue) 0 x\n0 0 m\n10 0 L\nF\n");
    ASSERT_EQ(s.entities.size(), 5u);
    EXPECT_EQ(s.entities[0].color, 0x00FFFFu);  // yellow fill
    EXPECT_EQ(s.entities[1].color, 0x808080u);  // grey stroke
    EXPECT_EQ(s.entities[2].color, 0x0000FFu);  // red fill (RGB)
    EXPECT_EQ(s.entities[3].color, 0x404040u);
    EXPECT_EQ(s.entities[4].color, 0x00FFFFu);  // custom colour by its CMYK values
}

TEST(AiPathsTest, PatternsBecomeBlocks) {
    RecordingSink s = Read(
        "%AI3_BeginPattern: (Dots) 0 0 10 10 [\n0 0 m\n10 0 L\nS\n%AI3_EndPattern\n0 0 m\n0 10 L\nS\n"
        "%AI3_BeginPattern: x) (Dots)\n0 0 m\n10 0 L\nS\n%AI5_BeginLayer\n0 0 m\n5 0 L\nS\n");
    ASSERT_EQ(s.blocks.size(), 2u);
    EXPECT_EQ(s.blocks[0], u"Dots");
    EXPECT_EQ(s.blocks[1], u"");
    ASSERT_EQ(s.entities.size(), 4u);
    EXPECT_EQ(s.entities[0].block, u"Dots");
    EXPECT_EQ(s.entities[1].block, u"");
    EXPECT_EQ(s.entities[2].block, u"");
    EXPECT_EQ(s.entities[3].block, u"");
    // No ")" from the name on: no block.
    EXPECT_TRUE(Read("%AI3_BeginPattern: (Dots\n").blocks.empty());
}

// Illustrator 8 files keep brushes, symbols and plug-in objects in their setup section; the prolog
// holds procedures. Neither is part of the drawing; patterns defined in the setup are blocks.
TEST(AiPathsTest, PrologAndSetupAreNotDrawn) {
    const RecordingSink s = Read(
        "%!PS-Adobe-3.0\n%%BeginProlog\n0 0 m\n10 0 L\nS\n%%EndProlog\n%%BeginSetup\n"
        "%AI8_BeginBrushPattern\n0 0 m\n20 0 L\nS\n%AI8_EndBrushPattern\n"
        "%AI3_BeginPattern: (Dots) 0 0 10 10 [\n0 0 m\n30 0 L\nS\n%AI3_EndPattern\n%%EndSetup\n"
        "0 0 m\n40 0 L\nS\n%%BeginData: 20\n0 0 m\n50 0 L\nS\n%%EndData\n");
    ASSERT_EQ(s.entities.size(), 2u);
    EXPECT_EQ(s.entities[0].block, u"Dots");
    ExpectPoints(s.entities[0], {{0, 0}, {30, 0}});
    EXPECT_EQ(s.entities[1].block, u"");
    ExpectPoints(s.entities[1], {{0, 0}, {40, 0}});
    // An Illustrator 1 file has only the end of its prolog: what comes before it is prolog.
    const RecordingSink old = Read("%!PS-Adobe-2.0 EPSF-1.2\n/m {moveto} def\n0 0 m\n9 0 L\nS\n%%EndProlog\n0 0 m\n8 0 L\nS\n");
    ASSERT_EQ(old.entities.size(), 1u);
    ExpectPoints(old.entities[0], {{0, 0}, {8, 0}});
}

TEST(AiPathsTest, LongLinesDoNotEndTheReading) {
    const std::string longComment = "%" + std::string(5000, 'A') + "\n";
    const std::string longOperands = std::string(3000, ' ') + "0 0 m\n";
    const RecordingSink s = Read(longComment + longOperands + "10 0 L\nS\n" + std::string(100000, '7') + " L\n");
    ASSERT_EQ(s.entities.size(), 1u);
    ExpectPoints(s.entities[0], {{0, 0}, {10, 0}});
}

}  // namespace ai_paths_test
