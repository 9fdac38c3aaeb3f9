// The hatch exports: vzBlockAddHatch (pattern, association of the selected boundary entities, undo),
// staging boundaries and patterns with their limits, setting patterns from files and texts, reading the
// boundary and walking the boundary entities, wrong handles; and the pattern-file source the engine's
// services register, through the pattern name's text form.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "database/undo.h"
#include "engine/database/event_log.h"
#include "engine/foundation/text_test_python.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_pattern_places.h"
#include "foundation/utf_convert.h"
#include "service/engine_globals.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = std::numbers::pi;

class HatchApiTest : public ApiTest {
protected:
    void TearDown() override {
        if (!folder.empty())
            fs::remove_all(folder);
        // Back to the engine's own folder for the tests that follow.
        ResetEngineGlobals();
        ApiTest::TearDown();
    }

    // A solid hatch without boundary (nothing selected).
    VzDbHatch* NewHatch() {
        auto* h = static_cast<VzDbHatch*>(vzBlockAddHatch(ms, u"", u"", 1.0, 0.0));
        EXPECT_NE(h, nullptr);
        return h;
    }

    // Stages closed loops of corner points and ends the boundary.
    static void Stage(HANDLE h, const std::vector<std::vector<CGePoint>>& loops) {
        ASSERT_TRUE(vzHatchBoundStart(h));
        for (const auto& loop : loops) {
            for (const CGePoint& p : loop)
                ASSERT_TRUE(vzHatchBoundPoint(h, p.x, p.y)) << p.x << " " << p.y;
            ASSERT_TRUE(vzHatchBoundEndLoop(h));
        }
        ASSERT_TRUE(vzHatchBoundEnd(h));
    }

    static std::vector<CGePoint> Square(double x0, double y0, double size) {
        return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    }

    // A temp folder of the test's own with a pattern file "mine.pat" and "hatches.pat" of the same text.
    fs::path WritePatternFiles() {
        folder = fs::temp_directory_path() / ("vz_hatch_api_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const char* text =
            "; patterns of the hatch export tests\n"
            "*MINE,Lines one unit apart\n"
            "0, 0,0, 0,1\n"
            "*TWO,Two families\n"
            "45, 0,0, 0,0.5,  0.25,-0.25\n"
            "; a comment inside the pattern\n"
            "135, 0,0, 0,0.5\n";
        for (const char* name : {"mine.pat", "hatches.pat"}) {
            std::ofstream out(folder / name, std::ios::binary);
            out << text;
        }
        return folder / "mine.pat";
    }

    fs::path folder;
};

// ---- staging a boundary ----

TEST_F(HatchApiTest, StagedPointsKeepTheirLimitsAndRefuseRepeats) {
    VzDbHatch* h = NewHatch();
    ASSERT_TRUE(vzHatchBoundStart(h));
    EXPECT_TRUE(vzHatchBoundPoint(h, 0, 0));
    EXPECT_FALSE(vzHatchBoundPoint(h, 0, 0));      // the same point twice in a row
    EXPECT_FALSE(vzHatchBoundPoint(h, 0, 1e-8));   // within the geometry tolerance
    EXPECT_FALSE(vzHatchBoundPoint(h, NAN, 1));    // not a point
    EXPECT_TRUE(vzHatchBoundPoint(h, 4, 0));
    EXPECT_TRUE(vzHatchBoundPoint(h, 4, 3));
    EXPECT_TRUE(vzHatchBoundEndLoop(h));
    EXPECT_TRUE(vzHatchBoundPoint(h, 4, 3));       // a loop may start where the one before ended
    EXPECT_FALSE(vzHatchBoundPoint(h, 4, 3));      // but not repeat its own last point
    EXPECT_EQ(vzHatchGetLoopSize(h, 0), 3);
    EXPECT_EQ(vzHatchGetLoopSize(h, 1), 0);        // still open

    // 32000 points in all; the next one is refused and nothing changes.
    ASSERT_TRUE(vzHatchBoundStart(h));
    for (int i = 0; i < 32000; ++i)
        ASSERT_TRUE(vzHatchBoundPoint(h, i, i % 2)) << i;
    EXPECT_FALSE(vzHatchBoundPoint(h, -1, -1));
    EXPECT_TRUE(vzHatchBoundEndLoop(h));
    EXPECT_TRUE(vzHatchBoundEnd(h));
    double x = 0, y = 0;
    EXPECT_TRUE(vzHatchGetPoint(h, 31999, &x, &y));
    EXPECT_EQ(x, 31999);
    EXPECT_EQ(y, 1);
    EXPECT_FALSE(vzHatchGetPoint(h, 32000, &x, &y));
    EXPECT_FALSE(vzHatchGetPoint(h, -1, &x, &y));
    EXPECT_TRUE(vzHatchGetPoint(h, 0, nullptr, nullptr));  // outputs not wanted
    EXPECT_EQ(vzHatchGetLoopSize(h, 0), 32000);

    // 1000 loops; the 1001st is refused, and so is a point that would open it.
    ASSERT_TRUE(vzHatchBoundStart(h));
    for (int loop = 0; loop < 1000; ++loop) {
        for (const CGePoint& p : Square(loop * 2.0, 0, 1))
            ASSERT_TRUE(vzHatchBoundPoint(h, p.x, p.y));
        ASSERT_TRUE(vzHatchBoundEndLoop(h)) << loop;
    }
    EXPECT_FALSE(vzHatchBoundEndLoop(h));
    EXPECT_FALSE(vzHatchBoundPoint(h, -5, -5));
    EXPECT_TRUE(vzHatchBoundEnd(h));
    EXPECT_EQ(h->LoopCount(), 1000u);
    EXPECT_EQ(h->PointCount(), 4000u);
    EXPECT_EQ(vzHatchGetLoopSize(h, 999), 4);
    EXPECT_EQ(vzHatchGetLoopSize(h, 1000), 0);
    EXPECT_EQ(vzHatchGetLoopSize(h, -1), 0);
    EXPECT_NEAR(h->Area(), 1000.0, 1e-9);
}

// A new boundary staged on a patterned hatch: the fill follows it when the staging ends, so no segment of
// the old boundary is left outside the new one.
TEST_F(HatchApiTest, FillFollowsANewlyStagedBoundary) {
    VzDbHatch* h = NewHatch();
    Stage(h, {Square(0, 0, 10)});
    ASSERT_TRUE(vzHatchSetPattern(h, u"", u"0, 0,0, 0,0.5", 1, 0));
    const size_t before = h->Segments().size();
    Stage(h, {Square(20, 0, 2)});
    ASSERT_FALSE(h->Segments().empty());
    EXPECT_LT(h->Segments().size(), before);
    for (const VzHatchDash& d : h->Segments())
        for (const CGePoint& p : {d.start, d.end})
            EXPECT_TRUE(p.x >= 20 - 1e-9 && p.x <= 22 + 1e-9 && p.y >= -1e-9 && p.y <= 2 + 1e-9) << p.x << " " << p.y;
}

TEST_F(HatchApiTest, EntityLoopsAreCopiedAndTheEntityCheckSetsTheErrorCode) {
    VzDbHatch* h = NewHatch();
    HANDLE circle = vzBlockAddCircle(ms, 20, 0, 2, 0);
    HANDLE rect = vzBlockAddRect(ms, 0, 0, 4, 2, 0, 0);
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(rect, nullptr);
    ASSERT_TRUE(vzHatchBoundStart(h));
    SetErrorCode(kVzErrLoad);
    EXPECT_TRUE(vzHatchBoundEntity(h, rect));
    EXPECT_EQ(ErrorCode(), kVzErrNone);
    EXPECT_TRUE(vzHatchBoundEntity(h, circle));
    EXPECT_FALSE(vzHatchBoundEntity(h, line));  // a line waits to be chained: not a loop by itself
    EXPECT_EQ(ErrorCode(), kVzErrNone);
    EXPECT_FALSE(vzHatchBoundEntity(h, drawing.get()));  // not an entity
    EXPECT_EQ(ErrorCode(), kVzErrWrongObject);
    EXPECT_FALSE(vzHatchBoundEntity(h, nullptr));
    EXPECT_EQ(ErrorCode(), kVzErrWrongObject);
    EXPECT_FALSE(vzHatchBoundEntity(h, h));  // not its own boundary
    EXPECT_TRUE(vzHatchBoundEnd(h));

    // The rectangle's four corners, then (after the empty loop its closing leaves) the circle's 64 points.
    EXPECT_EQ(vzHatchGetLoopSize(h, 0), 4);
    EXPECT_EQ(vzHatchGetLoopSize(h, 1), 0);
    EXPECT_EQ(vzHatchGetLoopSize(h, 2), VzDbHatch::kCircleLoopPoints);
    // The outlines are copied: the hatch is not associated with them and keeps its loops when they change.
    EXPECT_FALSE(h->IsAssociative());
    EXPECT_EQ(vzHatchGetEnt(h, 0), nullptr);
    double x = 0, y = 0;
    ASSERT_TRUE(vzHatchGetPoint(h, 4, &x, &y));
    EXPECT_NEAR(std::hypot(x - 20, y), 2.0, 1e-12);  // on the circle
    ASSERT_TRUE(vzEntMove(circle, 0, 100));
    h->Update();
    double after = 0;
    ASSERT_TRUE(vzHatchGetPoint(h, 4, &after, &y));
    EXPECT_EQ(after, x);
    EXPECT_NEAR(std::hypot(x - 20, y), 2.0, 1e-12);
}

// ---- the creator ----

TEST_F(HatchApiTest, CreatorAssociatesTheSelectedBoundariesOnlyWithAClosedCurveAmongThem) {
    HANDLE circle = vzBlockAddCircle(ms, 0, 0, 5, 0);
    HANDLE rect = vzBlockAddRect(ms, 0, 0, 2, 2, 0, 0);
    HANDLE text = vzBlockAddText(ms, u"room", 0, 0);
    ASSERT_TRUE(circle && rect && text);

    // Only a line selected: no association, no boundary, not updated.
    ms->selection.Add(line);
    auto* plain = static_cast<VzDbHatch*>(vzBlockAddHatch(ms, nullptr, nullptr, 0, 0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->AssociatedCount(), 0u);
    EXPECT_EQ(plain->LoopCount(), 0u);

    // A circle among them: every qualifying selected entity in selection order (the text does not).
    ms->selection.Add(static_cast<VzDbEntity*>(circle));
    ms->selection.Add(static_cast<VzDbEntity*>(text));
    ms->selection.Add(static_cast<VzDbEntity*>(rect));
    undo_test::EventLog heard;
    SetEventProc(::VZ_EVENT_ADDENTITY, &undo_test::EventLog::Proc, 0, &heard);
    SetEventProc(::VZ_EVENT_ENTPROP, &undo_test::EventLog::Proc, 0, &heard);
    drawing->undo.BeginGroup();
    HANDLE hh = vzBlockAddHatch(ms, nullptr, u"0, 0,0, 0,0.5", 2.0, -kPi / 2);
    drawing->undo.EndGroup();
    auto* h = static_cast<VzDbHatch*>(hh);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(heard.events.empty());  // made directly: no event, not even for its scale and angle
    EXPECT_EQ(AddRecords(h), 1u);
    EXPECT_EQ(ErrorCode(), kVzErrNone);
    EXPECT_TRUE(h->IsAssociative());
    EXPECT_FALSE(h->IsSolid());
    EXPECT_EQ(h->GetScale(), 2.0);
    EXPECT_NEAR(h->GetAngle(), 1.5 * kPi, 1e-12);
    EXPECT_EQ(h->GetPatternName(), u"CUSTOM");
    EXPECT_EQ(h->LoopCount(), 2u);  // circle and rectangle (a line is no loop by itself): updated at once
    EXPECT_GT(h->Segments().size(), 2u);

    // The cursor walks the boundary entities in order and stays on the hatch it was set on.
    EXPECT_EQ(vzHatchGetEnt(h, 1), nullptr);  // never set
    EXPECT_EQ(vzHatchGetEnt(h, 0), line);
    EXPECT_EQ(vzHatchGetEnt(h, 1), circle);
    EXPECT_EQ(vzHatchGetEnt(plain, 1), nullptr);  // not associative
    EXPECT_EQ(vzHatchGetEnt(h, 1), rect);
    EXPECT_EQ(vzHatchGetEnt(h, 1), nullptr);
    EXPECT_EQ(vzHatchGetEnt(h, 1), nullptr);
    EXPECT_EQ(vzHatchGetEnt(h, 0), line);  // set again

    // The association follows the circle; undoing the group takes the hatch away.
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_TRUE(h->IsErased());
}

TEST_F(HatchApiTest, CreatorReadsANamedPatternAndFallsBackToSolid) {
    const fs::path file = WritePatternFiles();
    const std::u16string path = FromUtf8(file.string());
    auto* named = static_cast<VzDbHatch*>(vzBlockAddHatch(ms, path.c_str(), u"TWO", 0.5, 3 * kPi));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetPatternName(), u"TWO");
    EXPECT_EQ(named->PatternLines().size(), 2u);
    EXPECT_EQ(named->GetScale(), 0.5);
    EXPECT_NEAR(named->GetAngle(), kPi, 1e-12);

    // A missing pattern, letter case included, gives a solid hatch; a scale not above 0 is not taken.
    auto* missing = static_cast<VzDbHatch*>(vzBlockAddHatch(ms, path.c_str(), u"two", -3, 0));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->IsSolid());
    EXPECT_EQ(missing->GetScale(), 1.0);
    // Pattern text too short to hold a line family: solid.
    auto* shortText = static_cast<VzDbHatch*>(vzBlockAddHatch(ms, u"", u"ab", 1, 0));
    ASSERT_NE(shortText, nullptr);
    EXPECT_TRUE(shortText->IsSolid());

    SetErrorCode(kVzErrNone);
    EXPECT_EQ(vzBlockAddHatch(line, u"", u"", 1, 0), nullptr);
    EXPECT_EQ(ErrorCode(), kVzErrWrongObject);
    EXPECT_EQ(vzBlockAddHatch(nullptr, u"", u"", 1, 0), nullptr);
}

// ---- staging a pattern ----

TEST_F(HatchApiTest, StagedPatternLinesAreLimitedAndAnEmptyStagingChangesNothing) {
    VzDbHatch* h = NewHatch();
    Stage(h, {Square(0, 0, 10)});
    ASSERT_TRUE(vzHatchPatStart(h));
    EXPECT_TRUE(vzHatchPatLine(h, 0.5, 0, 0, 0, 2, 2, 1.5, -0.5, 0, 0, 0, 0, 0, 0));
    for (int i = 1; i < 100; ++i)
        ASSERT_TRUE(vzHatchPatLine(h, 0, 0, 0, 0, 1 + i * 0.01, 0, 0, 0, 0, 0, 0, 0, 0, 0)) << i;
    EXPECT_FALSE(vzHatchPatLine(h, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0));  // the 101st
    EXPECT_EQ(h->PatternLines().size(), 0u);  // nothing is the pattern before the staging ends
    ASSERT_TRUE(vzHatchPatEnd(h));
    ASSERT_EQ(h->PatternLines().size(), 100u);
    EXPECT_FALSE(h->IsSolid());
    EXPECT_EQ(h->PatternLines()[0].angle, 0.5);  // radians as given
    EXPECT_EQ(h->PatternLines()[0].dashCount, 2);
    EXPECT_EQ(h->PatternLines()[0].patternLength, 2.0);
    EXPECT_EQ(vzPropGetFloat(h, kPropHatchExtent), 2.0);  // the first line's spacing
    EXPECT_EQ(std::u16string(vzPropGetStr(h, kPropHatchName)), u"CUSTOM");
    EXPECT_TRUE(vzPropGetBool(h, kPropHatchCustom));
    const size_t segments = h->Segments().size();
    EXPECT_GT(segments, 2u);  // the fill follows at the end of the staging

    // Lines that cannot be a line family are refused.
    ASSERT_TRUE(vzHatchPatStart(h));
    EXPECT_FALSE(vzHatchPatLine(h, 0, 0, 0, 0, 1, 9, 1, 1, 1, 1, 1, 1, 1, 1));
    EXPECT_FALSE(vzHatchPatLine(h, 0, 0, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(vzHatchPatLine(h, NAN, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(vzHatchPatLine(h, 0, 0, 0, 0, 1, 1, INFINITY, 0, 0, 0, 0, 0, 0, 0));
    // Start and end with no line between: pattern and fill as they were.
    EXPECT_TRUE(vzHatchPatEnd(h));
    EXPECT_EQ(h->PatternLines().size(), 100u);
    EXPECT_FALSE(h->IsSolid());
    EXPECT_EQ(h->Segments().size(), segments);
    // The same on a solid hatch.
    VzDbHatch* solid = NewHatch();
    ASSERT_TRUE(vzHatchPatStart(solid));
    EXPECT_TRUE(vzHatchPatEnd(solid));
    EXPECT_TRUE(solid->IsSolid());
}

// ---- setting a pattern ----

TEST_F(HatchApiTest, SetPatternFromFilesAndTexts) {
    const std::u16string mine = FromUtf8(WritePatternFiles().string());
    const std::u16string shipped = FromUtf8(std::string(kVzTestSourceDir) + "/data/hatches.pat");
    const std::u16string text = u"30, 0,0, 0,0.5\n120, 0,0, 0,0.5";
    struct Case {
        const char* what;
        std::u16string file, name;
        double scale, angle;
        bool result;
        // Expected afterwards (from a hatch patterned "LINE" of data/hatches.pat, scale 3, angle 1).
        bool solid;
        std::u16string patternName;
        size_t lines;
        double scaleAfter, angleAfter;
    };
    const Case cases[] = {
        {"named pattern of a file", mine, u"TWO", 2, 0.25, true, false, u"TWO", 2, 2, 0.25},
        {"shipped file", shipped, u"NET45", 0, 0, true, false, u"NET45", 2, 3, 0},
        {"name differs in case", mine, u"two", 2, 0.25, false, false, u"LINE", 1, 3, 1},
        {"name not in the file", mine, u"NOPE", 2, 0.25, false, false, u"LINE", 1, 3, 1},
        {"file missing", mine + u"x", u"MINE", 2, 0.25, false, false, u"LINE", 1, 3, 1},
        {"empty name with a file", mine, u"", 2, 0.25, true, true, u"", 0, 2, 0.25},
        {"solid with a file", mine, u"Solid", 2, 0.25, true, true, u"", 0, 2, 0.25},
        {"solid without a file", u"", u"solid", 2, 0.25, true, true, u"", 0, 3, 1},
        {"SOLID without a file", u"", u"SOLID", 2, 0.25, true, true, u"", 0, 3, 1},
        {"pattern text", u"", text, 0.5, -kPi / 2, true, false, u"LINE", 2, 0.5, 1.5 * kPi},
        {"too short a text", u"", u"ab", 2, 0.25, false, false, u"LINE", 1, 3, 1},
        {"only short text lines", u"", u"abc\nxy", 2, 0.25, false, false, u"LINE", 1, 3, 1},
        {"empty text keeps the pattern", u"", u"", 2, 0.25, true, false, u"LINE", 1, 2, 0.25},
        {"scale not above 0 is not taken", u"", u"", -1, 7, true, false, u"LINE", 1, 3, 7 - 2 * kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VzDbHatch* h = NewHatch();
        Stage(h, {Square(0, 0, 10)});
        ASSERT_TRUE(vzHatchSetPattern(h, shipped.c_str(), u"LINE", 3, 1));
        ASSERT_EQ(h->GetPatternName(), u"LINE");
        EXPECT_EQ(vzHatchSetPattern(h, c.file.c_str(), c.name.c_str(), c.scale, c.angle), c.result ? 1 : 0);
        EXPECT_EQ(h->IsSolid(), c.solid);
        EXPECT_EQ(h->GetPatternName(), c.patternName);
        EXPECT_EQ(h->PatternLines().size(), c.lines);
        EXPECT_EQ(h->GetScale(), c.scaleAfter);
        EXPECT_NEAR(h->GetAngle(), c.angleAfter, 1e-12);
        // The fill is brought up to date by a successful call (and untouched by a failed one).
        EXPECT_EQ(h->Segments().empty(), c.solid);
    }
    // Null texts are empty texts; a wrong handle is refused.
    VzDbHatch* h = NewHatch();
    EXPECT_TRUE(vzHatchSetPattern(h, nullptr, nullptr, 0, 0));
    EXPECT_FALSE(vzHatchSetPattern(line, nullptr, u"solid", 0, 0));
}

// The scale and the angle a pattern comes with are heard by the host and undone with the group; a host
// that deletes the hatch on hearing of the first change ends the call safely.
TEST_F(HatchApiTest, SetPatternScaleAndAngleAreHeardUndoneAndSurviveTheHatchBeingDeleted) {
    VzDbHatch* h = NewHatch();
    Stage(h, {Square(0, 0, 10)});
    undo_test::EventLog log;
    SetEventProc(::VZ_EVENT_ENTPROP, &undo_test::EventLog::Proc, 0, &log);
    drawing->undo.BeginGroup();
    ASSERT_TRUE(vzHatchSetPattern(h, u"", u"0, 0,0, 0,1", 2, 1));
    drawing->undo.EndGroup();
    EXPECT_EQ(log.TakePropIds(), (std::vector<int32_t>{kPropHatchScale, kPropHatchAngle}));
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(h->GetScale(), 1.0);
    EXPECT_EQ(h->GetAngle(), 0.0);

    log.action = [&](VzEventRecord&) { vzBlockDeleteEnt(ms, h); };
    EXPECT_TRUE(vzHatchSetPattern(h, u"", u"0, 0,0, 0,1", 3, 2));
    EXPECT_FALSE(EntityStillLive(h));
}

TEST_F(HatchApiTest, PatternFilesNamedWithoutAFolderComeFromTheEngineFolder) {
    WritePatternFiles();
    EngineAttachAt(FromUtf8(folder.string()));
    EXPECT_EQ(HatchPatternPlaces().supportFolder, FromUtf8(folder.string()));
    EXPECT_EQ(HatchPatternPlaces().patternFile, FromUtf8((folder / "hatches.pat").string()));
    VzDbHatch* h = NewHatch();
    Stage(h, {Square(0, 0, 10)});
    EXPECT_TRUE(vzHatchSetPattern(h, u"mine.pat", u"MINE", 1, 0));
    EXPECT_EQ(h->GetPatternName(), u"MINE");
}

// The property window's text form of the pattern name reads the engine-wide pattern file; the typed put
// stores the name alone.
TEST_F(HatchApiTest, PatternNameTextReadsTheEngineWidePatternFile) {
    WritePatternFiles();
    EngineAttachAt(FromUtf8(folder.string()));
    VzDbHatch* h = NewHatch();
    Stage(h, {Square(0, 0, 10)});
    EXPECT_TRUE(h->SetPropText(kPropHatchName, u"TWO"));
    EXPECT_EQ(h->GetPatternName(), u"TWO");
    EXPECT_EQ(h->PatternLines().size(), 2u);
    EXPECT_GT(h->Segments().size(), 2u);  // recomputed at once
    std::u16string shown;
    EXPECT_TRUE(h->GetPropText(kPropHatchName, shown));
    EXPECT_EQ(shown, u"TWO");

    // A name the file does not hold is refused and changes nothing.
    EXPECT_FALSE(h->SetPropText(kPropHatchName, u"NOPE"));
    EXPECT_EQ(h->GetPatternName(), u"TWO");
    EXPECT_EQ(h->PatternLines().size(), 2u);
    // The typed put keeps the lines and renames them.
    EXPECT_TRUE(vzPropPutStr(h, kPropHatchName, u"Renamed"));
    EXPECT_EQ(h->GetPatternName(), u"Renamed");
    EXPECT_EQ(h->PatternLines().size(), 2u);
    // Empty text: solid.
    EXPECT_TRUE(h->SetPropText(kPropHatchName, u""));
    EXPECT_TRUE(h->IsSolid());
    EXPECT_TRUE(h->Segments().empty());

    // An engine folder without a pattern file: there is nothing to read a name from.
    fs::remove(folder / "hatches.pat");
    EngineAttachAt(FromUtf8(folder.string()));
    EXPECT_EQ(HatchPatternPlaces().patternFile, u"");
    EXPECT_FALSE(h->SetPropText(kPropHatchName, u"MINE"));
    EXPECT_TRUE(h->IsSolid());
}

// The engine finds the support files it ships where the build and the installed program put them: beside
// the engine library, or in the "data" folder beside it.
TEST_F(HatchApiTest, ShippedSupportFilesAreFoundBesideTheEngineOrInItsDataFolder) {
    folder = fs::temp_directory_path() / ("vz_hatch_api_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    std::ofstream(folder / "data" / "hatches.pat") << "*TWO,two\n0, 0,0, 0,1\n90, 0,0, 0,1\n";
    std::ofstream(folder / "data" / "acadiso.lin") << "*DASHED,__ __\nA,.5,-.25\n";
    EngineAttachAt(FromUtf8(folder.string()));
    EXPECT_EQ(EngineGlobals().supportFolder, FromUtf8((folder / "data").string()));
    EXPECT_EQ(HatchPatternPlaces().patternFile, FromUtf8((folder / "data" / "hatches.pat").string()));
    EXPECT_EQ(EngineGlobals().defaultLinetypeFile, FromUtf8((folder / "data" / "acadiso.lin").string()));
    VzDbHatch* h = NewHatch();
    Stage(h, {Square(0, 0, 10)});
    EXPECT_TRUE(h->SetPropText(kPropHatchName, u"TWO"));
    EXPECT_EQ(h->PatternLines().size(), 2u);

    // Files beside the engine come first.
    std::ofstream(folder / "hatches.pat") << "*ONE,one\n0, 0,0, 0,1\n";
    EngineAttachAt(FromUtf8(folder.string()));
    EXPECT_EQ(EngineGlobals().supportFolder, FromUtf8(folder.string()));
    EXPECT_EQ(HatchPatternPlaces().patternFile, FromUtf8((folder / "hatches.pat").string()));
}

// ---- wrong handles ----

TEST_F(HatchApiTest, WrongHandlesGiveNothingAndLeaveTheErrorCode) {
    VzDbHatch* hatch = NewHatch();
    Stage(hatch, {Square(0, 0, 1)});
    int freedProbe = 0;
    const void* wrong[] = {nullptr, line, drawing.get(), ms, &freedProbe};
    double x = 7, y = 7;
    const std::vector<std::pair<const char*, std::function<long long(HANDLE)>>> calls = {
        {"BoundStart", [](HANDLE h) { return vzHatchBoundStart(h); }},
        {"BoundPoint", [](HANDLE h) { return vzHatchBoundPoint(h, 5, 5); }},
        {"BoundEndLoop", [](HANDLE h) { return vzHatchBoundEndLoop(h); }},
        {"BoundEntity", [&](HANDLE h) { return vzHatchBoundEntity(h, line); }},
        {"BoundEnd", [](HANDLE h) { return vzHatchBoundEnd(h); }},
        {"PatStart", [](HANDLE h) { return vzHatchPatStart(h); }},
        {"PatLine", [](HANDLE h) { return vzHatchPatLine(h, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
        {"PatEnd", [](HANDLE h) { return vzHatchPatEnd(h); }},
        {"SetPattern", [](HANDLE h) { return vzHatchSetPattern(h, u"", u"solid", 1, 0); }},
        {"GetPoint", [&](HANDLE h) { return vzHatchGetPoint(h, 0, &x, &y); }},
        {"GetLoopSize", [](HANDLE h) { return vzHatchGetLoopSize(h, 0); }},
        {"GetEnt", [](HANDLE h) { return vzHatchGetEnt(h, 0) != nullptr; }},
    };
    for (const auto& [name, call] : calls) {
        for (const void* handle : wrong) {
            SetErrorCode(kVzErrSave);
            EXPECT_EQ(call(const_cast<void*>(handle)), 0) << name;
            EXPECT_EQ(ErrorCode(), kVzErrSave) << name;
        }
    }
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 7);
    // The hatch itself was not touched by any of them.
    EXPECT_EQ(hatch->PointCount(), 4u);
    EXPECT_EQ(vzHatchGetLoopSize(hatch, 0), 4);
}

// ---- an independent view: the fill of a staged square with a hole against shapely ----

TEST_F(HatchApiTest, FillOfAStagedSquareWithAHoleMatchesShapely) {
    if (RunSystemPython("import shapely\nprint('ok')\n").value_or("").rfind("ok", 0) != 0)
        GTEST_FAIL() << "python3 with shapely is not installed";
    VzDbHatch* h = NewHatch();
    // The hole runs the other way round, as a host would stage it.
    Stage(h, {Square(0.3, 0.1, 10), {{3, 2}, {3, 7}, {6, 7}, {6, 2}}});
    ASSERT_TRUE(vzHatchSetPattern(h, u"", u"30, 0,0, 0,0.7", 1, 0));
    const std::vector<VzHatchDash>& dashes = h->Segments();
    ASSERT_GT(dashes.size(), 10u);
    double length = 0;
    for (const VzHatchDash& d : dashes)
        length += std::hypot(d.end.x - d.start.x, d.end.y - d.start.y);

    // Lines at 30 degrees through the multiples of 0.7 along their normal, cut by the polygon (no line
    // passes through a corner).
    const std::string script = R"(
import math
from shapely.geometry import Polygon, LineString
poly = Polygon([(0.3,0.1),(10.3,0.1),(10.3,10.1),(0.3,10.1)], [[(3,2),(3,7),(6,7),(6,2)]])
a = math.radians(30)
d = (math.cos(a), math.sin(a)); n = (-math.sin(a), math.cos(a))
total = 0.0; pieces = 0
for k in range(-100, 101):
    o = (n[0] * 0.7 * k, n[1] * 0.7 * k)
    cut = poly.intersection(LineString([(o[0] - 100 * d[0], o[1] - 100 * d[1]), (o[0] + 100 * d[0], o[1] + 100 * d[1])]))
    parts = [g for g in getattr(cut, 'geoms', [cut]) if g.length > 0]
    pieces += len(parts); total += sum(g.length for g in parts)
print(repr(poly.area), repr(total), pieces)
)";
    const std::vector<double> out = ParseNumbers(RunSystemPython(script).value_or(""));
    ASSERT_EQ(out.size(), 3u);
    const double area = out[0], total = out[1];
    const size_t pieces = static_cast<size_t>(out[2]);
    EXPECT_NEAR(h->Area(), area, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(h, kPropHatchArea), area, 1e-9);
    // The scan lines drift from their exact place by about 1e-6 of the size; the pieces match one to one.
    EXPECT_NEAR(length, total, 1e-5 * total);
    EXPECT_EQ(dashes.size(), pieces);
}

}  // namespace
