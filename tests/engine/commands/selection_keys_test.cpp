// Keys on the selection of a command view outside commands, as a user presses them: Space reversing the one
// selected entity (an undo step of its own, taken back by Ctrl+Z), and Ctrl+A, which selects everything and
// types nothing into the command line.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/cmd_window.h"
#include "edit_commands_fixture.h"
#include "service/hot_keys.h"

namespace selection_keys_test {

using edit_commands_fixture::EditCommandTest;

constexpr int32_t kPline = 205;

using XY = std::vector<std::pair<double, double>>;

XY Vertices(const VzDbPolyline* p) {
    XY out;
    for (const VzVertex* v = p->FirstVertex(); v; v = v->Next())
        out.emplace_back(v->Point().x, v->Point().y);
    return out;
}

class SelectionKeysTest : public EditCommandTest {
protected:
    // The default hot keys that engine start installs (Ctrl+Z among them); the table is engine-wide and is
    // put back as it was for the tests after these.
    void SetUp() override {
        EditCommandTest::SetUp();
        savedHotKeys_ = EngineHotKeys();
        EngineHotKeys().Reset();
        SetDefaultHotKeys(EngineHotKeys());
    }
    void TearDown() override {
        EngineHotKeys() = savedHotKeys_;
        EditCommandTest::TearDown();
    }
    void CtrlKey(int vk, char16_t ch) { TestKey(Wnd(), vk, ch, MK_CONTROL); }
    std::u16string TypedLine() const { return VzCmdWnd::FromHandle(cmdwin_)->TypedText(); }

    VzHotKeyTable savedHotKeys_;
};

// A polyline drawn with PLINE, picked and reversed by Space: the reversal alone is undone by Ctrl+Z, which
// leaves the polyline in place with its vertices in the drawn order; the next Ctrl+Z takes back the drawing.
TEST_F(SelectionKeysTest, SpaceReversesTheOneSelectedPolylineAsAnUndoStepOfItsOwn) {
    RunCommand(kPline, [&] {
        Click(20, 20);
        Click(80, 20);
        Click(80, 70);
        Type(u"");
        Escape();
    });
    const std::vector<VzDbPolyline*> plines = Entities<VzDbPolyline>(kEntTypePolyline);
    ASSERT_EQ(plines.size(), 1u);
    VzDbPolyline* pl = plines[0];
    const XY drawn = {{20, 20}, {80, 20}, {80, 70}};
    ASSERT_EQ(Vertices(pl), drawn);

    Refocus();
    Click(35, 20);
    ASSERT_EQ(ms_->selection.Count(), 1u);
    TestKey(Wnd(), VK_SPACE, u' ');
    EXPECT_EQ(Vertices(pl), (XY{{80, 70}, {80, 20}, {20, 20}}));
    EXPECT_EQ(ms_->selection.Count(), 0u) << "the reversal ends the selection";
    EXPECT_TRUE(TypedLine().empty());

    CtrlKey('Z', u'z');
    EXPECT_FALSE(pl->IsErased()) << "Ctrl+Z took back the reversal, not the drawing";
    EXPECT_EQ(Vertices(pl), drawn);
    CtrlKey('Z', u'z');
    EXPECT_TRUE(pl->IsErased());
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
}

// Every kind that Space reverses gets back exactly what it was (its file record) from one Ctrl+Z, and only
// the reversal is undone: the entity stays and nothing more is left to undo.
TEST_F(SelectionKeysTest, EachReversalIsUndoneExactlyByOneCtrlZ) {
    const struct {
        const char* name;
        std::function<VzDbEntity*(SelectionKeysTest&)> make;
    } cases[] = {
        {"line", [](SelectionKeysTest& t) { return t.Line(20, 20, 180, 70); }},
        {"polyline with bulges",
         [](SelectionKeysTest& t) { return t.Pline({{20, 20, 0.3}, {100, 40, -0.5}, {180, 20}}, false); }},
        {"closed polyline", [](SelectionKeysTest& t) { return t.Pline({{20, 20}, {180, 20}, {100, 80}}, true); }},
        {"circle", [](SelectionKeysTest& t) { return t.Ready(t.ms_->AddCircle({100, 50}, 30)); }},
        {"arc", [](SelectionKeysTest& t) { return t.Ready(t.ms_->AddArc({100, 20}, 50, 0.3, 2.0)); }},
        {"rectangle", [](SelectionKeysTest& t) { return t.Ready(t.ms_->AddRect({100, 50}, 120, 60, 0.2, 0.0, 0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaceDrawing();
        VzDbEntity* e = c.make(*this);
        ASSERT_NE(e, nullptr);
        ForgetSetUp();
        const auto before = State();
        CtrlKey('A', u'a');
        ASSERT_EQ(ms_->selection.Count(), 1u);
        TestKey(Wnd(), VK_SPACE, u' ');
        EXPECT_EQ(ms_->selection.Count(), 0u);
        EXPECT_FALSE(State() == before) << "Space reversed it";
        CtrlKey('Z', u'z');
        EXPECT_FALSE(e->IsErased());
        EXPECT_TRUE(State() == before) << "Ctrl+Z gave it back as it was";
        EXPECT_FALSE(drawing_->undo.Undo(ms_)) << "the reversal was one step";
    }
}

// Ctrl+A selects every entity and leaves the command line empty, so that the word typed next is the
// command that runs: ERASE then erases what Ctrl+A selected.
TEST_F(SelectionKeysTest, CtrlASelectsEverythingAndTypesNothing) {
    Line(20, 20, 180, 20);
    Line(20, 60, 180, 80);
    Ready(ms_->AddCircle({100, 50}, 20));
    ForgetSetUp();
    CtrlKey('A', u'a');
    EXPECT_EQ(ms_->selection.Count(), 3u);
    EXPECT_TRUE(view_->TypedText().empty());
    EXPECT_TRUE(TypedLine().empty());
    Type(u"erase");
    EXPECT_EQ(EntityCount(), 0u) << "the word typed was ERASE, not AERASE";
}

TEST_F(SelectionKeysTest, SpaceAfterATypedWordRunsItInsteadOfReversing) {
    Line(20, 20, 180, 20);
    Line(20, 60, 180, 80);
    ForgetSetUp();
    Refocus();
    Click(100, 20);
    ASSERT_EQ(ms_->selection.Count(), 1u);
    for (char16_t c : std::u16string_view(u"erase"))
        TestKey(Wnd(), VkOf(c), c);
    TestKey(Wnd(), VK_SPACE, u' ');
    EXPECT_EQ(EntityCount(), 1u) << "Space ended the typed ERASE, which erased the one selected line";
    EXPECT_TRUE(TypedLine().empty());
}

// Space while an end grip of the one selected line is being dragged: the line is not reversed, the selection
// and the drag go on (the last command is not repeated either), and the click that ends the drag is the one
// undo step, which Ctrl+Z takes back. A value typed during a drag still moves the grip when Space ends it.
TEST_F(SelectionKeysTest, SpaceDuringAGripDragReversesNothing) {
    ASSERT_TRUE(vzPropPutBool(h_, 360, 0));  // no object snap: the drop lands where it is clicked
    RunCommand(kPline, [&] { Escape(); });  // the last command, which an empty line would repeat
    VzDbLine* line = Line(20, 20, 180, 70);
    ForgetSetUp();
    Refocus();
    auto ends = [&] { return XY{{line->Start().x, line->Start().y}, {line->End().x, line->End().y}}; };
    Click(100, 45);
    ASSERT_EQ(ms_->selection.Count(), 1u);
    Click(180, 70);  // the end grip: the drag starts
    MoveTo(150, 90);
    TestKey(Wnd(), VK_SPACE, u' ');
    EXPECT_EQ(ends(), (XY{{20, 20}, {180, 70}})) << "not reversed";
    EXPECT_EQ(ms_->selection.Count(), 1u) << "still selected";
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    EXPECT_FALSE(drawing_->undo.Undo(ms_)) << "nothing was recorded";
    Click(150, 90);  // the drop
    EXPECT_EQ(ends(), (XY{{20, 20}, {150, 90}}));
    CtrlKey('Z', u'z');
    EXPECT_EQ(ends(), (XY{{20, 20}, {180, 70}})) << "the first Ctrl+Z takes back the move";
    EXPECT_FALSE(drawing_->undo.Undo(ms_)) << "the move was the one step";

    // A typed value ended by Space moves the dragged grip.
    ms_->Unselect();
    Refocus();
    Click(100, 45);
    ASSERT_EQ(ms_->selection.Count(), 1u);
    Click(180, 70);
    for (char16_t c : std::u16string_view(u"160,30"))
        TestKey(Wnd(), VkOf(c), c);
    TestKey(Wnd(), VK_SPACE, u' ');
    EXPECT_EQ(ends(), (XY{{20, 20}, {160, 30}}));
}

}  // namespace selection_keys_test
