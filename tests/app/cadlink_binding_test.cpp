// Loading and binding the engine as the program does: an engine file that lacks exports is told in one
// "Introuvable" box naming the first missing export, a missing engine file in none, and the program goes on
// with every unbound wrapper answering the zero of its result.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <string>
#include <vector>

#include "cadlink/vizenta_load.h"
#include "cadlink_fixture.h"
#include "test_paths.h"

namespace cadlink_binding_test {

std::vector<std::string> gBoxes;
void RecordBox(const char* szFuncName) { gBoxes.emplace_back(szFuncName); }

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBinding();
        gBoxes.clear();
        previous_ = SetNotFoundBox(RecordBox);
    }
    void TearDown() override {
        SetNotFoundBox(previous_);
        ResetBinding();
    }
    NotFoundBox previous_ = nullptr;
};

struct LoadCase {
    const char* label;
    const char* path;
    BOOL result;
    int boundCount;
    std::vector<std::string> boxes;   // the boxes shown, in order
};

TEST_F(LoadingTest, EngineFilesWithAndWithoutTheirExports) {
    const LoadCase cases[] = {
        {"no file", "/nonexistent/libVizenta64.so", 0, 0, {}},
        {"empty path", "", 0, 0, {}},
        {"complete, with a further export", kVzTestStandInComplete, 1, VZ_EXPORT_COUNT, {}},
        {"lacks the first name", kVzTestStandInLacksFirst, 0, 0, {"vzEventSetProc"}},
        // It lacks vzWndResize, vzFontAddRes and vzPaint_FontSelect: only the first one is told.
        {"lacks three, the first at 25", kVzTestStandInLacks25, 0, 24, {"vzWndResize"}},
        {"lacks the last name", kVzTestStandInLacksLast, 0, VZ_EXPORT_COUNT - 1, {"vzPaint_FontSelect"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.label);
        ResetBinding();
        gBoxes.clear();
        EXPECT_EQ(LoadEngineLibraryFrom(c.path), c.result);
        EXPECT_EQ(VzBinding().boundCount, c.boundCount);
        EXPECT_EQ(gBoxes, c.boxes);
        // The library stays loaded whenever the file was found, even when binding stopped.
        EXPECT_EQ(VzBinding().ghLibInst != nullptr, c.result == 1 || !c.boxes.empty());
    }
}

TEST_F(LoadingTest, BindingStopsAtTheFirstMissingNameAndKeepsWhatWasBound) {
    ASSERT_EQ(LoadEngineLibraryFrom(kVzTestStandInLacks25), 0);
    EXPECT_NE(pfvzEventSetProc, nullptr);     // position 1
    EXPECT_NE(pfvzDeleteWindow, nullptr);     // position 24, just before the missing one
    EXPECT_EQ(pfvzWndResize, nullptr);        // position 25, missing
    EXPECT_EQ(pfvzWndRedraw, nullptr);        // position 26, present in the file but never looked up
    EXPECT_EQ(pfvzPaint_FontClose, nullptr);  // position 583
    EXPECT_EQ(VzBinding().missingName, "vzWndResize");
}

TEST_F(LoadingTest, TheEngineBesideTheProgramIsFoundByName) {
    // The test program runs from the program's folder, where the engine library is built.
    EXPECT_EQ(LoadEngineLibrary(), 1) << VzBinding().loadError;
    EXPECT_EQ(VzBinding().boundCount, VZ_EXPORT_COUNT);
    EXPECT_TRUE(gBoxes.empty());
}

TEST_F(LoadingTest, UnboundWrappersAnswerZeroAndLeaveOutValuesAlone) {
    EXPECT_EQ(vzPropGetFloat(nullptr, VZ_PROP_G_DIRCONFIG), 0.0);
    EXPECT_EQ(vzDrwGetFirstObject(nullptr, 1), nullptr);
    EXPECT_EQ(vzPropGetStr(nullptr, VZ_PROP_G_DIRCONFIG), nullptr);
    EXPECT_EQ(vzInitialize(), 0);
    EXPECT_EQ(vzEventSetProc(VZ_EVENT_MOUSEMOVE, nullptr, 0, nullptr), nullptr);
    double x = 7.5, y = -2.25, dist = 4;
    vzGetPolarPoint(0, 0, 1, 10, &x, &y);
    EXPECT_EQ(x, 7.5);
    EXPECT_EQ(y, -2.25);
    EXPECT_EQ(vzPlineGetDist(nullptr, 1, 2, &x, &y, &dist), 0.0);
    EXPECT_EQ(x, 7.5);
    EXPECT_EQ(y, -2.25);
    EXPECT_EQ(dist, 4.0);
    // An engine file that lacks a later export: the wrappers past it still answer zero.
    ASSERT_EQ(LoadEngineLibraryFrom(kVzTestStandInLacks25), 0);
    EXPECT_EQ(vzWndResize(nullptr, 0, 0, 10, 10), 0);
    EXPECT_EQ(vzFontGetName(nullptr), nullptr);
}

// The program's own box, answered as a user would: its caption, text, button and icon.
TEST(NotFoundBoxTest, NamesTheExportUnderNotFoundWithOneButtonAndNoIcon) {
    cadlink_fixture::EnsureApplication();
    QString caption, text;
    int buttons = -1;
    QMessageBox::Icon icon = QMessageBox::Critical;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        caption = box->windowTitle();
        text = box->text();
        buttons = static_cast<int>(box->buttons().size());
        icon = box->icon();
        answered = true;
        box->button(QMessageBox::Ok)->click();
    });
    ShowNotFoundBox("vzWndResize");
    ASSERT_TRUE(answered);
    EXPECT_EQ(caption, QStringLiteral("Introuvable"));
    EXPECT_EQ(text, QStringLiteral("vzWndResize"));
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(icon, QMessageBox::NoIcon);
}

}  // namespace cadlink_binding_test
