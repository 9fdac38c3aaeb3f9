// The progress box of a drawing's load or save as the drawing database (and through it a plug-in's progress
// procedure) drives it once the dialogs layer has registered its hook.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "database/drawing.h"
#include "database/drawing_progress.h"
#include "dialogs/drawing_progress_box.h"
#include "dialogs/progress_box.h"

namespace {

// Sends numeric kinds through DrawingProgress and reads the outcome off a real progress box: its
// range, position and text. SetUp saves the engine's hooks, registers the box's hook and ties the
// open box to the drawing; TearDown unties it and puts the saved hooks back, so a test may change
// either freely.
class DrawingProgressBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        kept = EngineDrawingProgress();
        RegisterDrawingProgressBox();
        drawing.ResetToDefaults();
        ASSERT_TRUE(box.Open(nullptr, 300, 90, u"Loading the file..."));
        drawing.progressBox = &box;
    }
    void TearDown() override {
        drawing.progressBox = nullptr;
        box.Close();
        EngineDrawingProgress() = kept;
    }

    DrawingProgressHooks kept;
    VzDrawing drawing;
    VzProgressBox box;
};

TEST_F(DrawingProgressBoxTest, KindsStartARangeStepSetThePositionAndShowTheFileName) {
    struct Case {
        const char* what;
        int32_t kind;
        int64_t value;
        int64_t low, high, position;
    } const cases[] = {
        {"range of 10 steps", 2, 10, 0, 10, 0},
        {"one step", 3, 0, 0, 10, 1},
        {"another step", 3, 0, 0, 10, 2},
        {"position 7", 4, 7, 0, 10, 7},
        {"a position past the range is refused", 4, 50, 0, 10, 7},
        {"unknown kind", 9, 3, 0, 10, 7},
        {"negative kind", -1, 3, 0, 10, 7},
        {"a negative count runs up to 0", 2, -4, -4, 0, -4},
        {"no count still gives a range", 2, 0, 0, 1, 0},
    };
    // The cases share one box and run in order, each starting from what the last one left: the
    // second step reaches 2 because the first reached 1, and the refused 50 leaves the 7 set just
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingProgress(drawing, c.kind, c.value);
        EXPECT_EQ(box.Low(), c.low);
        EXPECT_EQ(box.High(), c.high);
        EXPECT_EQ(box.Position(), c.position);
        EXPECT_FALSE(box.CountMode());
    }

    // Kinds 0 and 1 show a file name, shortened around its folders.
    const std::u16string longName =
        u"/home/someone/projects/a-very-long-folder-name/another-long-folder-name/plan.tsi";
    DrawingProgress(drawing, 1, 0, longName);
    EXPECT_LE(box.Text().size(), 64u);
    // The last nine characters are "/plan.tsi", so shortening has to spare the file name.
    EXPECT_EQ(box.Text().substr(box.Text().size() - 9), u"/plan.tsi");
    DrawingProgress(drawing, 0, 0, u"/d/plan.tsi");
    EXPECT_EQ(box.Text(), u"/d/plan.tsi");
}

TEST_F(DrawingProgressBoxTest, NothingHappensWithoutABoxOrWithoutTheHook) {
    DrawingProgress(drawing, 2, 10);
    drawing.progressBox = nullptr;
    DrawingProgress(drawing, 2, 99);
    // A call that got through would have set High() to 99, so the 10 of the first call shows that
    // the box was not reached.
    EXPECT_EQ(box.High(), 10);
    drawing.progressBox = &box;
    EngineDrawingProgress().Reset();
    DrawingProgress(drawing, 2, 99);
    EXPECT_EQ(box.High(), 10);
}

}  // namespace
