// SPLIT, JOIN and EXPLODE run from a view on its selection: the parts box, the join tolerance, the kinds of
// entity each one takes, the messages, and one exact undo step per run. Pieces are checked with shapely
// against their sources.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "api/vizenta.h"
#include "commands/cmd_split_join_explode.h"
#include "database/block_table.h"
#include "edit_commands_fixture.h"
#include "edit_outline_python.h"
#include "entities/annotation/dim_lin.h"
#include "entities/blockref/block_ref.h"
#include "entities/text/text.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "test_paths.h"

namespace split_join_explode_test {

using namespace edit_commands_fixture;
using draw_commands_fixture::kPi;

// Runs SPLIT, JOIN and EXPLODE on a selection in a real view and checks the entities left in model
// space. The usual course is to make the sources, call ForgetSetUp so that making them cannot be
// undone, select them, take the drawing's bytes, run the command and ask for one undo step between
// the two states. Boxes and messages are modal, so their answers are queued before the command
// runs. Curves are compared by writing outlines into a Python script and reading back the numbers
// it prints.
constexpr int32_t kExplodeId = 416;
constexpr int32_t kSplitId = 417;
constexpr int32_t kJoinId = 418;
// Curves are drawn with 4096 segments a turn in the checks: lengths and places agree well within this.
constexpr double kShapelyTolerance = 1e-3;

// Adds to the edit fixture what the three commands share: running by id, selecting several
// entities and listing the live ones.
class SelEditCommandTest : public EditCommandTest {
protected:
    // The view keeps one command object for the id, so Parts carries over from run to run. The
    // cast is unchecked and holds only while kSplitId names the SPLIT command.
    CCmd_SPLIT& Split() { return *static_cast<CCmd_SPLIT*>(view_->FindCommandById(kSplitId)); }
    // Runs a command that acts at once; it never enters its loop.
    bool Run(int32_t id) { return vzWndExeCommand(h_, id, 0) != 0; }
    // Adds to the selection without clearing it first, so a test can select further entities
    // before or after.
    void SelectAll(const std::vector<VzDbEntity*>& entities) {
        for (VzDbEntity* e : entities)
            ms_->SelectEntity(e, true);
    }
    // Counting from 0 takes in the whole entity list. Erased entities are left out and the drawing
    // order is kept, which lets tests find pieces by index.
    std::vector<VzDbEntity*> Live() const { return LiveAfter(0); }
};

// ---- SPLIT ----

TEST_F(SelEditCommandTest, SplitDividesLinesPolylinesCirclesAndArcsIntoEqualParts) {
    // GTEST_FAIL returns from the test, so a machine without Python reports a failure and not a
    // skip.
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    std::vector<VzDbEntity*> sources = {
        ms_->AddLine({20, 10}, {180, 90}),
        AddPolyline({{{20, 20, 0}, {80, 20, std::tan(kPi / 8)}, {110, 50, 0}, {110, 90, 0}}}, false),
        ms_->AddCircle({100, 50}, 30),
        ms_->AddArc({100, 20}, 40, 0.2, 2.5),
    };
    VzDbEntity* text = ms_->AddText(u"Mur", {20, 80}, 5, 0);
    // The outlines are written down before the command runs, because it erases the sources.
    std::vector<std::string> outlines;
    for (VzDbEntity* e : sources)
        outlines.push_back(PyOutline(e));
    ForgetSetUp();
    SelectAll(sources);
    ms_->SelectEntity(text, true);
    const auto before = Bytes();
    InputBoxSeen shown;
    AnswerInputBox(u"4", &shown);
    Run(kSplitId);
    EXPECT_EQ(shown.caption, u"Split");
    EXPECT_EQ(shown.proposed, u"3") << "three parts are proposed the first time";
    EXPECT_EQ(Split().Parts, 4);
    EXPECT_EQ(ms_->selection.Count(), 0u);
    const auto after = Bytes();

    // The pieces take their source's place in the drawing order; the text is left as it was.
    const std::vector<VzDbEntity*> live = Live();
    // Four sources of four pieces make 16, and the untouched text is the seventeenth.
    ASSERT_EQ(live.size(), 17u);
    // One expected type per source, in the same order. The polyline's pieces are polylines even
    // where they hold no corner: its length is 60 + 47.12 + 40 = 147.12, so the first piece ends
    // at 36.78, still on the first straight segment. A circle gives arcs.
    const int16_t pieceTypes[] = {kEntTypeLine, kEntTypePolyline, kEntTypeArc, kEntTypeArc};
    std::string script;
    for (size_t s = 0; s < sources.size(); ++s) {
        EXPECT_TRUE(sources[s]->IsErased());
        std::string pieces = "[";
        for (size_t k = 0; k < 4; ++k) {
            // Pieces stand in groups of four in source order, so the circle, source 2, owns places
            // 8 to 11.
            const VzDbEntity* piece = live[s * 4 + k];
            EXPECT_EQ(piece->type, pieceTypes[s]) << s << " " << k;
            pieces += "LineString(" + PyOutline(piece) + "),";
        }
        pieces += "]";
        // Equal parts that together lie on the source and cover it.
        script += "ps = " + pieces + "\nsrc = LineString(" + outlines[s] + ")\n";
        // Each source prints two numbers: the largest difference between a piece's length and a
        // quarter of the source, then the distance between the pieces' union and the source. Equal
        // lengths alone would not show that the pieces lie in the right place.
        script += "print('%.12f' % max(abs(p.length - src.length / 4) for p in ps))\n";
        script += "print('%.12f' % unary_union(ps).hausdorff_distance(src))\n";
    }
    // Comparing pointers shows that the text is the same entity and not a copy. It was added after
    // the sources, so it comes last.
    EXPECT_EQ(live[16], text);
    const std::vector<double> values = PythonNumbers(script);
    // Two numbers for each of four sources. Value i belongs to source i / 2, and an odd i is the
    // covering distance. A script that stopped early would give fewer and end the test here.
    ASSERT_EQ(values.size(), 8u);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_LT(values[i], kShapelyTolerance) << "source " << i / 2 << (i % 2 ? " covered" : " equal parts");

    ExpectOneExactUndoStep(before, after);
}

TEST_F(SelEditCommandTest, SplitAcceptsTwoToOneThousandPartsAndProposesTheLastCount) {
    VzDbEntity* line = ms_->AddLine({20, 50}, {180, 50});
    ForgetSetUp();
    const auto before = Bytes();
    struct Answer {
        // On a cancelled answer the typed text is not entered and serves only to label a failure.
        const char16_t* typed;
        bool cancel;
    };
    // 1 and 1001 lie just outside the accepted range of 2 to 1000. The last entry, 7, would be a
    // good count, so only the Cancel can refuse it.
    const Answer refused[] = {{u"1", false}, {u"1001", false}, {u"0", false}, {u"-3", false}, {u"2.5", false},
                              {u"abc", false}, {u"", false}, {u"7", true}};
    // Sets a known last count. Each refusal must leave it at 3, and the next box must propose it
    // again.
    Split().Parts = 3;
    for (const Answer& a : refused) {
        ms_->SelectEntity(line, true);
        InputBoxSeen shown;
        // A null answer presses Cancel in the box.
        AnswerInputBox(a.cancel ? nullptr : a.typed, &shown);
        Run(kSplitId);
        EXPECT_EQ(shown.proposed, u"3") << draw_commands_fixture::Narrow(a.typed);
        EXPECT_TRUE(Bytes() == before) << draw_commands_fixture::Narrow(a.typed);
        EXPECT_EQ(Split().Parts, 3);
        // The line is selected anew in each pass, so every answer meets the same selection.
        ms_->Unselect();
    }
    EXPECT_FALSE(drawing_->undo.Undo(ms_)) << "a refused count makes no undo step";

    // The first pass cuts the line into 1000, with blanks around the number allowed. The second
    // cuts each of those in two, which makes 2000.
    for (const char16_t* typed : {u" 1000 ", u"2"}) {
        ms_->Unselect();
        // The selection is rebuilt from the live entities, because the split erased the line that
        // was selected before.
        for (VzDbEntity* e : Live())
            ms_->SelectEntity(e, true);
        AnswerInputBox(typed);
        Run(kSplitId);
    }
    EXPECT_EQ(Split().Parts, 2);
    EXPECT_EQ(EntityCount(), 2000u) << "1000 parts, each split in two";
    InputBoxSeen shown;
    ms_->SelectEntity(Live()[0], true);
    // Cancelled, since only the proposed count is wanted here.
    AnswerInputBox(nullptr, &shown);
    Run(kSplitId);
    EXPECT_EQ(shown.proposed, u"2") << "the last count accepted is proposed";
}

// Blanks around the number and one leading plus are allowed; a sign alone, inner blanks, units and
// exponents are not. 99999999999 is all digits but does not fit an int32_t, so it must be refused
// and not wrapped.
TEST(SplitPartCount, OnlyPlainDigitsAreACount) {
    int32_t v = 0;
    EXPECT_TRUE(ParsePartCount(u"12", v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(ParsePartCount(u"  +7 ", v));
    EXPECT_EQ(v, 7);
    for (const char16_t* bad : {u"", u" ", u"+", u"1 2", u"3m", u"-1", u"1e3", u"99999999999"})
        EXPECT_FALSE(ParsePartCount(bad, v)) << draw_commands_fixture::Narrow(bad);
}

// ---- nothing selected ----

TEST_F(SelEditCommandTest, EachCommandRefusesAnEmptySelectionWithItsOwnCaption) {
    // The line is there but not selected, so the refusal comes from the empty selection and not
    // from an empty drawing.
    ms_->AddLine({20, 50}, {180, 50});
    ForgetSetUp();
    const auto before = Bytes();
    const std::pair<int32_t, const char16_t*> commands[] = {
        {kSplitId, u"Split"}, {kJoinId, u"Join entities"}, {kExplodeId, u"Explode"}};
    for (const auto& [id, caption] : commands) {
        // A fresh record in each pass, so a count of 1 means one message from this command.
        MessageSeen seen;
        WatchMessage(seen);
        Run(id);
        EXPECT_EQ(seen.count, 1);
        EXPECT_EQ(seen.text, u"No selected entities");
        EXPECT_EQ(seen.caption, caption);
        // The mask keeps only the icon bits, as the type also carries the choice of buttons.
        EXPECT_EQ(seen.type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONERROR));
    }
    EXPECT_TRUE(Bytes() == before);
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
}

// ---- JOIN ----

TEST_F(SelEditCommandTest, JoinChainsTouchingPiecesIntoOnePolylineAsShapelyMergesThem) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    // A chain given in no order and with mixed directions: a line, a quarter arc, a line drawn backwards,
    // and a last line; the ends meet within 0.05 (the tolerance is about 0.16 here).
    std::vector<VzDbEntity*> pieces = {
        ms_->AddLine({110.02, 50}, {110, 90}),
        ms_->AddArc({80, 50}, 30, -kPi / 2, kPi / 2),
        ms_->AddLine({80, 20.03}, {20, 20}),
        ms_->AddLine({110, 90.04}, {170, 90}),
    };
    // The outlines are taken before JOIN erases the pieces. The arc is given by its start and its
    // sweep: from -90 degrees through 90, it runs from (80, 20) to (110, 50). The gaps in the
    // chain are then 0.03, 0.02 and 0.04.
    std::string sources = "[";
    for (VzDbEntity* e : pieces)
        sources += "LineString(" + PyOutline(e) + "),";
    sources += "]";
    ForgetSetUp();
    SelectAll(pieces);
    const auto before = Bytes();
    Run(kJoinId);
    const auto after = Bytes();
    const auto live = Live();
    ASSERT_EQ(live.size(), 1u);
    ASSERT_EQ(live[0]->type, kEntTypePolyline);
    for (VzDbEntity* e : pieces)
        EXPECT_TRUE(e->IsErased());
    // u is the union of the separate pieces and j the joined polyline. The distance bound of 0.06
    // is just above the widest gap of 0.04, and the length bound of 0.2 leaves room for the three
    // gaps, 0.09 together.
    const std::vector<double> values = PythonNumbers(
        "u = unary_union(" + sources + ")\nj = LineString(" + PyOutline(live[0]) + ")\n"
        "print('%.12f' % j.hausdorff_distance(u))\nprint('%.12f' % abs(j.length - u.length))\n");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_LT(values[0], 0.06) << "the polyline runs along the pieces";
    EXPECT_LT(values[1], 0.2) << "and is as long as they are together";
    ExpectOneExactUndoStep(before, after);
}

TEST_F(SelEditCommandTest, JoinToleranceIsAThousandthOfTheSelectionDiagonal) {
    // Extents from (20, 50) to (180, 50): a diagonal of 160, a tolerance of 0.16.
    struct Gap {
        double gap;
        bool joins;
    };
    // The two gaps stand on either side of the 0.16 tolerance. The outer ends stay at 20 and 180,
    // so the diagonal, and with it the tolerance, is the same in both passes.
    for (const Gap g : {Gap{0.15, true}, Gap{0.17, false}}) {
        SCOPED_TRACE(g.gap);
        // The first pass leaves its polyline in model space, which would otherwise join the
        // extents and the count of the second.
        ms_->Clear(nullptr);
        VzDbEntity* a = ms_->AddLine({20, 50}, {100, 50});
        VzDbEntity* b = ms_->AddLine({100 + g.gap, 50}, {180, 50});
        ForgetSetUp();
        SelectAll({a, b});
        const auto before = Bytes();
        MessageSeen seen;
        // The message is awaited only in the pass that refuses. In the other one it would stay
        // queued with nothing to take it.
        if (!g.joins)
            WatchMessage(seen);
        Run(kJoinId);
        if (g.joins) {
            ASSERT_EQ(Live().size(), 1u);
            EXPECT_EQ(Live()[0]->type, kEntTypePolyline);
        } else {
            EXPECT_EQ(seen.count, 1);
            EXPECT_EQ(seen.text, u"Can not join objects");
            EXPECT_EQ(seen.caption, u"Join entities");
            // A warning, where an empty selection gives an error icon.
            EXPECT_EQ(seen.type & MB_ICONMASK, static_cast<uint32_t>(MB_ICONWARNING));
            EXPECT_TRUE(Bytes() == before) << "nothing joined, nothing changed";
        }
    }
}

// ---- EXPLODE ----

TEST_F(SelEditCommandTest, ExplodeTurnsABlockReferenceIntoItsPlacedEntities) {
    VzDbBlock* door = drawing_->Blocks().FindOrAdd(u"Porte", nullptr);
    ASSERT_NE(door, nullptr);
    door->AddLine({0, 0}, {10, 0});
    door->AddCircle({5, 5}, 3);
    // A point (x, y) of the block lands at (100 - 2y, 50 + 2x). The line's end (10, 0) goes to
    // (100, 70), the circle's centre (5, 5) to (90, 60), and the radius 3 becomes 6.
    VzDbEntity* ref = ms_->AddBlockRef(door, {100, 50}, 2, 2, kPi / 2);
    ASSERT_NE(ref, nullptr);
    ForgetSetUp();
    ms_->SelectEntity(ref, true);
    const auto before = Bytes();
    Run(kExplodeId);
    const auto after = Bytes();
    EXPECT_TRUE(ref->IsErased());
    const auto lines = Entities<VzDbLine>(kEntTypeLine);
    const auto circles = Entities<VzDbCircle>(kEntTypeCircle);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(circles.size(), 1u);
    // The erased reference is not counted, so the two placed entities are all that is left.
    EXPECT_EQ(EntityCount(), 2u);
    // Scaled by 2 and turned a quarter turn about the insertion point.
    EXPECT_NEAR(lines[0]->Start().x, 100, 1e-9);
    EXPECT_NEAR(lines[0]->Start().y, 50, 1e-9);
    EXPECT_NEAR(lines[0]->End().x, 100, 1e-9);
    EXPECT_NEAR(lines[0]->End().y, 70, 1e-9);
    EXPECT_NEAR(circles[0]->Center().x, 90, 1e-9);
    EXPECT_NEAR(circles[0]->Center().y, 60, 1e-9);
    EXPECT_NEAR(circles[0]->Radius(), 6, 1e-9);
    ExpectOneExactUndoStep(before, after);
}

TEST_F(SelEditCommandTest, ExplodeTurnsAPolylineIntoLinesAndArcsAndARectangleIntoAPolyline) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    // The bulge is the tangent of a quarter of the arc's angle, so tan(pi / 8) is a quarter turn.
    // The polyline is thus a line, an arc and a line, the three types expected below.
    VzDbPolyline* pl = AddPolyline({{{20, 20, 0}, {80, 20, std::tan(kPi / 8)}, {110, 50, 0}, {110, 90, 0}}}, false);
    VzDbEntity* rect = ms_->AddRect({150, 50}, 30, 20, 0.0, 0.0, 0.0);
    const std::string source = PyOutline(pl);
    const std::string rectOutline = PyOutline(rect);
    ForgetSetUp();
    SelectAll({pl, rect});
    const auto before = Bytes();
    Run(kExplodeId);
    const auto after = Bytes();
    const auto live = Live();
    ASSERT_GE(live.size(), 4u);
    ASSERT_EQ(live.size(), 4u) << "three pieces of the polyline, one closed polyline of the rectangle";
    std::string plPieces = "[";
    // The polyline comes before the rectangle in the drawing order, so its pieces take places 0 to
    // 2 and the rectangle's polyline place 3.
    for (size_t i = 0; i < 3; ++i)
        plPieces += "LineString(" + PyOutline(live[i]) + "),";
    EXPECT_EQ(live[0]->type, kEntTypeLine);
    EXPECT_EQ(live[1]->type, kEntTypeArc);
    EXPECT_EQ(live[2]->type, kEntTypeLine);
    ASSERT_EQ(live[3]->type, kEntTypePolyline);
    EXPECT_TRUE(static_cast<VzDbPolyline*>(live[3])->IsClosed());
    // linemerge strings the three pieces into one line whatever their directions. The distance to
    // the source then shows both a missing stretch and a stray one.
    const std::vector<double> values =
        PythonNumbers("print('%.12f' % linemerge(" + plPieces + "]).hausdorff_distance(LineString(" + source +
                      ")))\nprint('%.12f' % LineString(" + PyOutline(live[3]) + ").hausdorff_distance(LineString(" +
                      rectOutline + ")))\n");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_LT(values[0], kShapelyTolerance);
    EXPECT_LT(values[1], kShapelyTolerance);
    ExpectOneExactUndoStep(before, after);
}

TEST_F(SelEditCommandTest, ExplodeTurnsTextsAndHatchesIntoPiecesAndLeavesDimensions) {
    VzDbEntity* text = ms_->AddText(u"AB", {20, 20}, 10, 0);
    VzDbEntity* dim = ms_->AddDimLin({20, 80}, {80, 80}, {50, 90}, 0);
    auto* hatch = static_cast<VzDbEntity*>(vzBlockAddHatch(ms_, u"", u"0, 0,0, 0,10", 1.0, 0.0));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(dim, nullptr);
    ASSERT_NE(hatch, nullptr);
    // The boundary is built in a fixed order: start, the corners, end of the loop, end of the
    // boundary. The first corner is not repeated, as ending the loop closes it.
    ASSERT_TRUE(vzHatchBoundStart(hatch));
    for (const CGePoint& p : {CGePoint{105, 15}, CGePoint{165, 15}, CGePoint{165, 75}, CGePoint{105, 75}})
        ASSERT_TRUE(vzHatchBoundPoint(hatch, p.x, p.y));
    ASSERT_TRUE(vzHatchBoundEndLoop(hatch));
    ASSERT_TRUE(vzHatchBoundEnd(hatch));
    // A copy of the text's box, kept to place the outlines after the text itself is erased.
    const CGeLine textBox = text->extents;
    ForgetSetUp();
    SelectAll({text, dim, hatch});
    // Taken after the sources are made, so LiveAfter(listed) later gives only what EXPLODE added.
    // The dimension, which stays, falls outside it.
    const size_t listed = ListCount();
    view_->UpdateFromBlock();
    view_->Redraw();
    SaveScreenshot(Wnd(), "explode_before");
    Run(kExplodeId);
    SaveScreenshot(Wnd(), "explode_after");
    EXPECT_TRUE(text->IsErased());
    EXPECT_TRUE(hatch->IsErased());
    EXPECT_FALSE(dim->IsErased()) << "a dimension does not explode";
    const auto made = LiveAfter(listed);
    ASSERT_FALSE(made.empty());
    // The two counts must add up to everything made, which the check after the loop uses to rule
    // out any other type.
    size_t textPieces = 0, hatchRefs = 0;
    for (VzDbEntity* e : made) {
        if (e->type == kEntTypePolyline) {
            ++textPieces;
            // The letters' outlines stay where the text stood.
            EXPECT_GE(e->extents.x1, textBox.x1 - 1e-6);
            EXPECT_LE(e->extents.x2, textBox.x2 + 1e-6);
        } else if (e->type == kEntTypeBlockRef) {
            ++hatchRefs;
            // The hatch's pattern lines, as a block of lines placed where the hatch stood.
            const VzDbBlock* lines = static_cast<VzDbBlockRef*>(e)->Block();
            ASSERT_NE(lines, nullptr);
            size_t n = 0;
            for (VzDbEntity* l = lines->FirstEntity(); l; l = lines->NextEntity(l), ++n) {
                ASSERT_EQ(l->type, kEntTypeLine);
                const auto* line = static_cast<VzDbLine*>(l);
                EXPECT_NEAR(line->Start().y, line->End().y, 1e-9) << "horizontal pattern lines";
                // Adding 1000 keeps the remainder positive for rows below zero. Taking the nearer
                // side accepts rounding either way: y = 19.99999 leaves 9.99999, which is 0.00001
                // from a multiple of 10.
                const double row = std::fmod(line->Start().y + 1000.0, 10.0);
                EXPECT_LT(std::min(row, 10.0 - row), 1e-4) << "10 apart";
            }
            // Between 15 and 75 there are six multiples of 10, from 20 to 70, so asking for five
            // leaves one to spare at the edges.
            EXPECT_GE(n, 5u) << "lines 10 apart across a square of 60";
        }
    }
    EXPECT_GT(textPieces, 0u);
    EXPECT_EQ(hatchRefs, 1u);
    EXPECT_EQ(made.size(), textPieces + hatchRefs);
    // One step takes back texts, hatch and all.
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    EXPECT_FALSE(text->IsErased());
    EXPECT_FALSE(hatch->IsErased());
    EXPECT_EQ(LiveAfter(listed).size(), 0u);
    // A second undo finds nothing, so the text and the hatch were taken back by the same step.
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
}

// The block of pattern lines an exploded hatch makes belongs to the step: undo takes it out of the
// drawing, which is then exactly as before; redo brings it back.
TEST_F(SelEditCommandTest, ExplodedHatchUndoesExactlyWithItsBlock) {
    auto* hatch = static_cast<VzDbEntity*>(vzBlockAddHatch(ms_, u"", u"0, 0,0, 0,10", 1.0, 0.0));
    ASSERT_NE(hatch, nullptr);
    ASSERT_TRUE(vzHatchBoundStart(hatch));
    for (const CGePoint& p : {CGePoint{105, 15}, CGePoint{165, 15}, CGePoint{165, 75}, CGePoint{105, 75}})
        ASSERT_TRUE(vzHatchBoundPoint(hatch, p.x, p.y));
    ASSERT_TRUE(vzHatchBoundEndLoop(hatch));
    ASSERT_TRUE(vzHatchBoundEnd(hatch));
    ForgetSetUp();
    SelectAll({hatch});
    // Counted before the run, because the drawing may already hold blocks of its own.
    const size_t blocks = drawing_->Blocks().Count();
    const auto before = Bytes();
    Run(kExplodeId);
    ASSERT_EQ(drawing_->Blocks().Count(), blocks + 1) << "the pattern's block";
    const auto after = Bytes();
    ExpectOneExactUndoStep(before, after);
    // The count is back at its first value, so ExpectOneExactUndoStep has to leave the drawing
    // with the step undone.
    EXPECT_EQ(drawing_->Blocks().Count(), blocks);
}

}  // namespace split_join_explode_test

namespace split_join_explode_test {

// In French, as the program shows them: the parts box and the messages.
TEST_F(SelEditCommandTest, FrenchTextsOfThePartsBoxAndTheMessages) {
    // Loaded before the first command, so that the box and the messages opened afterwards take
    // their texts from it.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    VzDbEntity* a = ms_->AddLine({20, 50}, {80, 50});
    // The gap of 40 is far above the 0.16 that a diagonal of 160 allows, so JOIN has to show its
    // refusal.
    VzDbEntity* b = ms_->AddLine({120, 50}, {180, 50});
    ForgetSetUp();
    std::u16string caption, prompt;
    ms_->SelectEntity(a, true);
    // A handler of its own, because this test also reads the prompt, control 101, and takes a
    // picture while the box is open.
    VzTestResponder::Expect(VzModalKind::Dialog, [&](VzModal& m) -> intptr_t {
        caption = m.caption;
        prompt = GetDlgItemText(m.window, 101);
        SaveScreenshot(m.window, "split_parts_box_fr");
        // Cancel leaves both lines whole for the JOIN that follows.
        TestClick(m.window, IDCANCEL);
        return 0;
    });
    Run(kSplitId);
    EXPECT_EQ(caption, u"Scinder");
    EXPECT_EQ(prompt, u"Entrez le nombre de parties :");

    SelectAll({a, b});
    MessageSeen seen;
    WatchMessage(seen);
    Run(kJoinId);
    EXPECT_EQ(seen.caption, u"Joindre des entités");
    EXPECT_EQ(seen.text, u"Impossible de joindre les objets");

    // With nothing selected, EXPLODE gives the message for an empty selection.
    ms_->Unselect();
    WatchMessage(seen);
    Run(kExplodeId);
    EXPECT_EQ(seen.caption, u"Décomposer");
    EXPECT_EQ(seen.text, u"Aucune entité sélectionnée");
}

}  // namespace split_join_explode_test
