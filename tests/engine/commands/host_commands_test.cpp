// Commands defined by the host: creation, each operation told to the host as one event with its fields,
// the host's answers (start, point adjustment), the exports that act on a running host command, the
// command's properties, and handles kept after the command is gone.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "api/vizenta_ids.h"
#include "command_view_fixture.h"
#include "commands/cmd_custom.h"
#include "database/drawing_aids.h"
#include "dialogs/cmd_window.h"
#include "platform/test_responder.h"

namespace host_commands_test {

using vzapi::VZ_PROP_CMD_BLOCK;
using vzapi::VZ_PROP_CMD_CROSSHAIR;
using vzapi::VZ_PROP_CMD_DRW;
using vzapi::VZ_PROP_CMD_FLOAT0;
using vzapi::VZ_PROP_CMD_HANDLE0;
using vzapi::VZ_PROP_CMD_HWND;
using vzapi::VZ_PROP_CMD_ID;
using vzapi::VZ_PROP_CMD_INT0;
using vzapi::VZ_PROP_CMD_PARAM;
using vzapi::VZ_PROP_CMD_STEP;
using vzapi::VZ_PROP_CMD_STR;
using vzapi::VZ_PROP_CMD_WND;
using vzapi::VZ_PROP_EVENT_CMD;
using vzapi::VZ_PROP_EVENT_DRW;
using vzapi::VZ_PROP_EVENT_FLOAT1;
using vzapi::VZ_PROP_EVENT_FLOAT2;
using vzapi::VZ_PROP_EVENT_HDC;
using vzapi::VZ_PROP_EVENT_INT1;
using vzapi::VZ_PROP_EVENT_MODE;
using vzapi::VZ_PROP_EVENT_WND;
using vzapi::VZ_PROP_WND_COMMAND;

// What the host's procedure saw of one firing, read through the event properties.
struct Seen {
    int mode = 0;
    HANDLE window = nullptr;
    HANDLE command = nullptr;
    HANDLE dc = nullptr;
    HANDLE drawing = nullptr;
    std::array<int, 6> ints{};
    std::array<double, 6> reals{};
};

// The host: records every firing and answers a mode as told.
struct Host {
    std::vector<Seen> seen;
    // Per mode: what the procedure does (its return code and any writes); none: return code left at 0.
    std::map<int, std::function<void(HANDLE event)>> answer;

    std::vector<int> Modes() const {
        std::vector<int> out;
        for (const Seen& s : seen)
            out.push_back(s.mode);
        return out;
    }
    // The modes without the moves, paints and point adjustments that come with any rendering.
    std::vector<int> Steps() const {
        std::vector<int> out;
        for (const Seen& s : seen)
            if (s.mode < 9)
                out.push_back(s.mode);
        return out;
    }
    // The firings of a mode.
    std::vector<Seen> Of(int mode) const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.mode == mode)
                out.push_back(s);
        return out;
    }
};

Host* gHost = nullptr;

void HostProc(void* event) {
    if (!gHost)
        return;
    Seen s;
    s.mode = vzPropGetInt(event, VZ_PROP_EVENT_MODE);
    s.window = vzPropGetHandle(event, VZ_PROP_EVENT_WND);
    s.command = vzPropGetHandle(event, VZ_PROP_EVENT_CMD);
    s.dc = vzPropGetHandle(event, VZ_PROP_EVENT_HDC);
    s.drawing = vzPropGetHandle(event, VZ_PROP_EVENT_DRW);
    for (int i = 0; i < 6; ++i) {
        s.ints[size_t(i)] = vzPropGetInt(event, VZ_PROP_EVENT_INT1 + i);
        s.reals[size_t(i)] = vzPropGetFloat(event, VZ_PROP_EVENT_FLOAT1 + i);
    }
    gHost->seen.push_back(s);
    auto it = gHost->answer.find(s.mode);
    if (it != gHost->answer.end())
        it->second(event);
}

// Answers a start with a non-zero code: the command runs in its loop.
void KeepRunning(HANDLE) { vzEventReturnCode(1); }

class HostCommandsTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        gHost = &host_;
        vzEventSetProc(VZ_EVENT_CCMD, HostProc, 0, nullptr);
    }
    void TearDown() override {
        CommandViewTest::TearDown();  // the view goes: its host commands tell the host
        gHost = nullptr;
    }
    HANDLE Create(int id, const char16_t* name = u"Host tool") { return vzCreateCommand(h_, id, name); }

    Host host_;
};

TEST_F(HostCommandsTest, CreationRefusesReservedIdsAndDuplicates) {
    for (int id : {30000, 1, 0, -30001, 202}) {
        EXPECT_EQ(Create(id), nullptr) << id;
        EXPECT_EQ(vzGetErrorCode(), 0) << id;
    }
    EXPECT_TRUE(host_.seen.empty());

    HANDLE first = Create(30001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    ASSERT_EQ(host_.Modes(), std::vector<int>({1}));
    EXPECT_EQ(host_.seen[0].window, h_);
    EXPECT_EQ(host_.seen[0].command, first);
    EXPECT_EQ(host_.seen[0].ints[0], 30001);
    EXPECT_EQ(host_.seen[0].drawing, nullptr);
    EXPECT_EQ(host_.seen[0].ints[1], 0);

    // The same id again: made, told, refused and destroyed (told again); the first keeps its place.
    host_.seen.clear();
    EXPECT_EQ(Create(30001, u"Again"), nullptr);
    ASSERT_EQ(host_.Modes(), std::vector<int>({1, 2}));
    EXPECT_NE(host_.seen[0].command, first);
    EXPECT_EQ(host_.seen[0].command, host_.seen[1].command);
    EXPECT_EQ(host_.seen[1].ints[0], 30001);
    EXPECT_EQ(view_->FindCommandById(30001), CCmd_CUSTOM::FromHandle(first));
    EXPECT_EQ(view_->FindCommandById(30001)->Word, u"CUSTOM");
    EXPECT_EQ(view_->FindCommandById(30001)->Key, u"Host tool");

    // Without a name: an empty key.
    HANDLE unnamed = vzCreateCommand(h_, 30003, nullptr);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(CCmd_CUSTOM::FromHandle(unnamed)->Key, u"");

    // A handle that is not a view.
    EXPECT_EQ(vzCreateCommand(first, 30002, u"x"), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzCreateCommand(nullptr, 30002, u"x"), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

TEST_F(HostCommandsTest, EachOperationTellsTheHostItsFields) {
    HANDLE cmd = Create(30010, u"Measure wall");
    host_.answer[3] = KeepRunning;
    std::u16string promptInside, cmdwinInside;
    double floatKindInside = -1;
    HANDLE runningInside = nullptr;
    int runningIdInside = 0;
    // The host ends the run from its procedure on the right button's release.
    host_.answer[8] = [&](HANDLE) {
        promptInside = view_->CommandPrompt();
        cmdwinInside = VzCmdWnd::FromHandle(cmdwin_)->Prompt();
        floatKindInside = vzPropGetFloat(h_, VZ_PROP_WND_COMMAND);
        runningInside = vzPropGetHandle(h_, VZ_PROP_WND_COMMAND);
        runningIdInside = vzPropGetInt(h_, VZ_PROP_WND_COMMAND);
        EXPECT_EQ(vzCmdExit(cmd), 1);
    };
    host_.seen.clear();
    EXPECT_TRUE(RunCommand(30010, [&] {
        MoveTo(50, 50);
        Click(20, 30, MK_SHIFT);
        MoveTo(60, 40);
        view_->Redraw();
        ProcessPendingEvents();
        RightClick(80, 70);
    }, 7));
    EXPECT_EQ(promptInside, u" Measure wall ");
    EXPECT_EQ(cmdwinInside, u"Measure wall");
    EXPECT_EQ(floatKindInside, 0.0);  // a kind the property does not answer in
    EXPECT_EQ(runningInside, cmd);
    EXPECT_EQ(runningIdInside, 30010);
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    EXPECT_EQ(vzPropGetHandle(h_, VZ_PROP_WND_COMMAND), nullptr);
    EXPECT_EQ(vzPropGetInt(h_, VZ_PROP_WND_COMMAND), 0);
    EXPECT_EQ(vzPropGetBool(h_, VZ_PROP_WND_COMMAND), 0);

    const std::vector<int> modes = host_.Modes();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.front(), 3);
    EXPECT_EQ(modes.back(), 4);
    for (const Seen& s : host_.seen) {
        EXPECT_EQ(s.window, h_) << s.mode;
        EXPECT_EQ(s.command, cmd) << s.mode;
        EXPECT_EQ(s.ints[0], 30010) << s.mode;
    }
    EXPECT_EQ(host_.Of(3).at(0).ints[1], 7);
    EXPECT_EQ(vzPropGetInt(cmd, VZ_PROP_CMD_PARAM), 7);

    // Buttons: pixel, Shift, Ctrl, point; no device context.
    struct ButtonCase {
        int mode;
        double x, y;
        int shift;
    };
    for (const ButtonCase& c : {ButtonCase{5, 20, 30, 1}, ButtonCase{6, 20, 30, 1}, ButtonCase{7, 80, 70, 0},
                                ButtonCase{8, 80, 70, 0}}) {
        const std::vector<Seen> of = host_.Of(c.mode);
        ASSERT_EQ(of.size(), 1u) << c.mode;
        const Seen& s = of[0];
        const VzPixelPoint p = Pixel(c.x, c.y);
        EXPECT_EQ(s.ints[1], p.x) << c.mode;
        EXPECT_EQ(s.ints[2], p.y) << c.mode;
        EXPECT_EQ(s.ints[3], c.shift) << c.mode;
        EXPECT_EQ(s.ints[4], 0) << c.mode;
        EXPECT_NEAR(s.reals[0], c.x, 1.0) << c.mode;
        EXPECT_NEAR(s.reals[1], c.y, 1.0) << c.mode;
        EXPECT_EQ(s.dc, nullptr) << c.mode;
    }
    // Moves: a device context, the colour in integer 6.
    const std::vector<Seen> moves = host_.Of(9);
    ASSERT_FALSE(moves.empty());
    for (const Seen& s : moves) {
        EXPECT_NE(s.dc, nullptr);
        EXPECT_EQ(COLORREF(uint32_t(s.ints[5])), view_->OverlayColor());
    }
    const Seen& lastMove = moves.back();
    EXPECT_NEAR(lastMove.reals[0], 80, 1.0);
    EXPECT_NEAR(lastMove.reals[1], 70, 1.0);
    // Paint: a device context, the colour in integers 2 and 6.
    const std::vector<Seen> paints = host_.Of(10);
    ASSERT_FALSE(paints.empty());
    EXPECT_NE(paints[0].dc, nullptr);
    EXPECT_EQ(COLORREF(uint32_t(paints[0].ints[1])), view_->OverlayColor());
    EXPECT_EQ(paints[0].ints[5], paints[0].ints[1]);
    // The finish tells nothing more.
    const Seen& finish = host_.seen.back();
    EXPECT_EQ(finish.ints[1], 0);
    EXPECT_EQ(finish.dc, nullptr);
    // The recent list holds the host command.
    EXPECT_EQ(view_->RecentIds()[0], 30010);
}

// Runs a command that the host does not keep running: the run is over at once.
TEST_F(HostCommandsTest, StartAnsweredWithZeroEndsAtOnce) {
    struct StartCase {
        const char* what;
        std::function<void()> arrange;
    };
    const StartCase cases[] = {
        {"code left at 0", [] {}},
        {"no procedure", [] { vzEventSetProc(VZ_EVENT_CCMD, nullptr, 0, nullptr); }},
        {"events off", [] { vzEventsEnable(0); }},
    };
    int id = 30100;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        vzEventSetProc(VZ_EVENT_CCMD, HostProc, 0, nullptr);
        vzEventsEnable(1);
        HANDLE cmd = Create(++id, u"Once");
        ASSERT_NE(cmd, nullptr);
        host_.seen.clear();
        c.arrange();
        EXPECT_EQ(vzWndExeCommand(h_, id, 0), 1);
        vzEventsEnable(1);
        if (host_.seen.empty()) {
            // Nothing fired at all.
            EXPECT_NE(std::string(c.what), "code left at 0");
        } else {
            EXPECT_EQ(host_.Modes(), std::vector<int>({3, 4}));
        }
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
        EXPECT_TRUE(view_->CommandPrompt().empty());
        // The command window shows the idle prompt again.
        EXPECT_EQ(VzCmdWnd::FromHandle(cmdwin_)->Prompt(), std::u16string(vzStrGet(u"COMMAND")));
        EXPECT_EQ(vzPropGetInt(cmd, VZ_PROP_CMD_STEP), 1);
    }
}

TEST_F(HostCommandsTest, ThePromptShowsTheNameLookedUpAndCut) {
    SetDefaultTexts();
    struct NameCase {
        std::u16string name;
        std::u16string prompt;
    };
    const std::u16string longName(300, u'n');
    const NameCase cases[] = {
        {u"Short", u" Short "},
        {u"COMMAND", u" " + std::u16string(vzStrGet(u"COMMAND")) + u" "},
        {longName, u" " + longName.substr(0, 254) + u" "},
        {u"", u""},
    };
    int id = 30900;
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name.size());
        HANDLE cmd = Create(++id, c.name.c_str());
        ASSERT_NE(cmd, nullptr);
        host_.answer[3] = KeepRunning;
        std::u16string shown;
        RunCommand(id, [&] {
            shown = view_->CommandPrompt();
            vzCmdExit(cmd);
        });
        EXPECT_EQ(shown, c.prompt);
        // Only a named command enters the recent list.
        EXPECT_EQ(view_->RecentIds()[0] == id, !c.name.empty());
    }
}

TEST_F(HostCommandsTest, AdjustedPointReplacesTheViewsSnapping) {
    // A line end near the click: the view's object snap would move the click onto it.
    ms_->AddLine(CGePoint{24, 30}, CGePoint{24, 90});
    drawing_->osnap.Reset();
    drawing_->osnap.modes = kVzOsnapEnd;
    drawing_->osnap.on = 1;
    EngineSelSettings().pickBoxSize = 6;
    HANDLE cmd = Create(30200, u"Snap");
    host_.answer[3] = KeepRunning;
    host_.answer[5] = [&](HANDLE) { vzCmdExit(cmd); };

    struct AdjustCase {
        const char* what;
        std::function<void(HANDLE)> answer;
        double x, y;  // the point the command receives
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const AdjustCase cases[] = {
        {"no answer: the view snaps", [](HANDLE) {}, 24, 30},
        {"code set, point kept: no snapping", [](HANDLE) { vzEventReturnCode(1); }, 20, 30},
        {"code set, point moved",
         [](HANDLE e) {
             vzPropPutFloat(e, VZ_PROP_EVENT_FLOAT1, 50.5);
             vzPropPutFloat(e, VZ_PROP_EVENT_FLOAT2, 12.25);
             vzEventReturnCode(1);
         },
         50.5, 12.25},
        {"point moved without the code: ignored", [](HANDLE e) { vzPropPutFloat(e, VZ_PROP_EVENT_FLOAT1, 50.5); },
         24, 30},
        {"NaN answered: ignored",
         [nan](HANDLE e) {
             vzPropPutFloat(e, VZ_PROP_EVENT_FLOAT1, nan);
             vzEventReturnCode(1);
         },
         24, 30},
    };
    for (const AdjustCase& c : cases) {
        SCOPED_TRACE(c.what);
        host_.answer[11] = c.answer;
        host_.seen.clear();
        EXPECT_TRUE(RunCommand(30200, [&] { Click(20, 30); }));
        const std::vector<Seen> clicks = host_.Of(5);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_NEAR(clicks[0].reals[0], c.x, 1e-9);
        EXPECT_NEAR(clicks[0].reals[1], c.y, 1e-9);
        // The adjustment of the press: the click flag, the cursor point and the pick size in units.
        bool sawClick = false;
        for (const Seen& s : host_.Of(11)) {
            EXPECT_EQ(s.command, cmd);
            EXPECT_NEAR(s.reals[2], view_->PickTolerance(), 1e-12);
            EXPECT_GT(s.reals[2], 0.0);
            if (s.ints[1] == 1) {
                sawClick = true;
                EXPECT_NEAR(s.reals[0], 20, 1e-9);
                EXPECT_NEAR(s.reals[1], 30, 1e-9);
            }
        }
        EXPECT_TRUE(sawClick);
    }
}

TEST_F(HostCommandsTest, TypedCustomStartsTheFirstHostCommandAndTextIsIgnored) {
    HANDLE first = Create(30301, u"First");
    ASSERT_NE(Create(30300, u"Second"), nullptr);
    host_.answer[3] = KeepRunning;
    host_.seen.clear();
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        Type(u"12,34");  // typed text goes nowhere: no event, the command still runs
        EXPECT_EQ(view_->CurrentCommand(), CCmd_CUSTOM::FromHandle(first));
        vzCmdExit(first);
        return 0;
    });
    Type(u"custom");
    EXPECT_EQ(host_.Steps(), std::vector<int>({3, 4}));
    EXPECT_EQ(host_.seen.at(0).command, first);
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
}

TEST_F(HostCommandsTest, AnEmptyLineRepeatsTheLastHostCommand) {
    HANDLE cmd = Create(30350, u"Repeatable");
    host_.answer[3] = KeepRunning;
    host_.answer[5] = [&](HANDLE) { vzCmdExit(cmd); };
    EXPECT_TRUE(RunCommand(30350, [&] { Click(30, 30); }, 9));
    EXPECT_EQ(view_->RecentIds()[0], 30350);
    std::vector<VzMenuItem> menu;
    view_->AddRecentCommandItems(menu);
    bool listed = false;
    for (const VzMenuItem& item : menu)
        listed = listed || item.text.find(u"Repeatable") != std::u16string::npos;
    EXPECT_TRUE(listed);

    host_.seen.clear();
    VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
        Click(60, 60);
        return 0;
    });
    Type(u"");
    EXPECT_EQ(host_.Steps(), std::vector<int>({3, 5, 6, 4}));
    EXPECT_EQ(host_.Of(3).at(0).ints[1], 0);  // a repeat starts without a parameter
}

TEST_F(HostCommandsTest, AnotherCommandOrEscapeEndsTheRunWithAFinish) {
    HANDLE cmd = Create(30400);
    ASSERT_NE(Create(30401), nullptr);
    host_.answer[3] = KeepRunning;
    struct EndCase {
        const char* what;
        std::function<void()> end;
    };
    const EndCase cases[] = {
        {"Esc", [this] { Escape(); }},
        {"cancel all", [this] { vzWndExeCommand(h_, 1003, 0); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        host_.seen.clear();
        RunCommand(30400, c.end);
        EXPECT_EQ(host_.Steps(), std::vector<int>({3, 4}));
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
    }
    // Another command replaces it: its finish comes before the other's start.
    host_.seen.clear();
    host_.answer[3] = [&](HANDLE e) {
        if (vzPropGetHandle(e, VZ_PROP_EVENT_CMD) == cmd)
            vzEventReturnCode(1);
    };
    RunCommand(30400, [this] { vzWndExeCommand(h_, 30401, 0); });
    ASSERT_GE(host_.seen.size(), 3u);
    EXPECT_EQ(host_.seen[0].mode, 3);
    EXPECT_EQ(host_.seen[1].mode, 4);
    EXPECT_EQ(host_.seen[1].command, cmd);
    EXPECT_EQ(host_.seen[2].mode, 3);
    EXPECT_EQ(host_.seen[2].ints[0], 30401);
}

TEST_F(HostCommandsTest, PropertiesReadAndWrite) {
    HANDLE cmd = Create(30500);
    ASSERT_NE(cmd, nullptr);
    // Read-only values.
    EXPECT_EQ(vzPropGetInt(cmd, VZ_PROP_CMD_ID), 30500);
    EXPECT_EQ(vzPropGetInt(cmd, VZ_PROP_CMD_PARAM), 0);
    EXPECT_EQ(vzPropGetHandle(cmd, VZ_PROP_CMD_WND), h_);
    EXPECT_EQ(vzPropGetHandle(cmd, VZ_PROP_CMD_HWND), Wnd());
    EXPECT_EQ(vzPropGetHandle(cmd, VZ_PROP_CMD_DRW), drawing_.get());
    EXPECT_EQ(vzPropGetHandle(cmd, VZ_PROP_CMD_BLOCK), ms_);
    for (int id : {VZ_PROP_CMD_ID, VZ_PROP_CMD_PARAM, VZ_PROP_CMD_WND, VZ_PROP_CMD_HWND, VZ_PROP_CMD_DRW,
                   VZ_PROP_CMD_BLOCK})
        EXPECT_EQ(vzPropPutInt(cmd, id, 5), 0) << id;
    EXPECT_EQ(vzPropGetInt(cmd, VZ_PROP_CMD_ID), 30500);
    // Ids of the range that name nothing.
    for (int id : {2009, 2041, 2050}) {
        EXPECT_EQ(vzPropGetInt(cmd, id), 0) << id;
        EXPECT_EQ(vzPropPutInt(cmd, id, 5), 0) << id;
    }

    // The host's values: each slot keeps its own.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(vzPropGetInt(cmd, VZ_PROP_CMD_INT0 + i), 0);
        EXPECT_EQ(vzPropPutInt(cmd, VZ_PROP_CMD_INT0 + i, 100 + i), 1);
        EXPECT_EQ(vzPropPutFloat(cmd, VZ_PROP_CMD_FLOAT0 + i, 0.5 * i - 3), 1);
        EXPECT_EQ(vzPropPutHandle(cmd, VZ_PROP_CMD_HANDLE0 + i, &host_.seen + i), 1);
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(vzPropGetInt(cmd, VZ_PROP_CMD_INT0 + i), 100 + i);
        EXPECT_EQ(vzPropGetFloat(cmd, VZ_PROP_CMD_FLOAT0 + i), 0.5 * i - 3);
        EXPECT_EQ(vzPropGetHandle(cmd, VZ_PROP_CMD_HANDLE0 + i), static_cast<void*>(&host_.seen + i));
    }
    EXPECT_EQ(vzPropPutInt(cmd, VZ_PROP_CMD_STEP, 4), 1);
    EXPECT_EQ(vzPropGetInt(cmd, VZ_PROP_CMD_STEP), 4);

    // The text: 1023 characters kept, a longer one cut.
    struct TextCase {
        size_t length;
        size_t kept;
    };
    for (const TextCase& c : {TextCase{0, 0}, TextCase{5, 5}, TextCase{1023, 1023}, TextCase{1024, 1023},
                              TextCase{3000, 1023}}) {
        std::u16string text(c.length, u'a');
        for (size_t i = 0; i < c.length; ++i)
            text[i] = char16_t(u'a' + i % 26);
        EXPECT_EQ(vzPropPutStr(cmd, VZ_PROP_CMD_STR, text.c_str()), 1);
        const char16_t* back = vzPropGetStr(cmd, VZ_PROP_CMD_STR);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(std::u16string(back), text.substr(0, c.kept)) << c.length;
    }

    // The cross-hair: off and back to what it was; a repeated write changes nothing.
    ASSERT_TRUE(view_->CrossHairShown());
    EXPECT_EQ(vzPropGetBool(cmd, VZ_PROP_CMD_CROSSHAIR), 1);
    EXPECT_EQ(vzPropPutBool(cmd, VZ_PROP_CMD_CROSSHAIR, 0), 1);
    EXPECT_FALSE(view_->CrossHairShown());
    EXPECT_EQ(vzPropGetBool(cmd, VZ_PROP_CMD_CROSSHAIR), 0);
    EXPECT_EQ(vzPropPutBool(cmd, VZ_PROP_CMD_CROSSHAIR, 0), 1);
    EXPECT_EQ(vzPropPutBool(cmd, VZ_PROP_CMD_CROSSHAIR, 1), 1);
    EXPECT_TRUE(view_->CrossHairShown());
    EXPECT_EQ(vzPropGetBool(cmd, VZ_PROP_CMD_CROSSHAIR), 1);
    EXPECT_EQ(vzPropPutBool(cmd, VZ_PROP_CMD_CROSSHAIR, 1), 1);
    EXPECT_TRUE(view_->CrossHairShown());
}

TEST_F(HostCommandsTest, CrossHairSwitchedOffByTheHostComesBackAfterTheRun) {
    HANDLE cmd = Create(30600);
    host_.answer[3] = [&](HANDLE) {
        vzPropPutBool(cmd, VZ_PROP_CMD_CROSSHAIR, 0);
        vzEventReturnCode(1);
    };
    bool offInside = true;
    RunCommand(30600, [&] {
        offInside = !view_->CrossHairShown();
        vzCmdExit(cmd);
    });
    EXPECT_TRUE(offInside);
    EXPECT_TRUE(view_->CrossHairShown());
    EXPECT_EQ(vzPropGetBool(cmd, VZ_PROP_CMD_CROSSHAIR), 1);
}

TEST_F(HostCommandsTest, CursorTextLastPointAndMessage) {
    HANDLE cmd = Create(30700, u"Tool name");
    // The cursor text through the command or through the view; null clears; 255 characters at most.
    EXPECT_EQ(vzCmdCursorText(cmd, u"Pick a corner"), 1);
    EXPECT_EQ(view_->CursorText(), u"Pick a corner");
    EXPECT_EQ(vzCmdCursorText(h_, u"COMMAND"), 1);
    EXPECT_EQ(view_->CursorText(), std::u16string(vzStrGet(u"COMMAND")));
    const std::u16string longText(300, u'x');
    EXPECT_EQ(vzCmdCursorText(h_, longText.c_str()), 1);
    EXPECT_EQ(view_->CursorText(), longText.substr(0, 255));
    EXPECT_EQ(vzCmdCursorText(cmd, nullptr), 1);
    EXPECT_TRUE(view_->CursorText().empty());

    // The last point forgotten on the press (or the release): a second click on the same spot reaches the
    // command.
    for (int mode : {5, 6}) {
        host_.seen.clear();
        host_.answer[3] = KeepRunning;
        host_.answer[mode] = [&, mode](HANDLE) {
            if (host_.Of(mode).size() == 1)
                EXPECT_EQ(vzCmdResetLastPt(cmd), 1);
            else
                vzCmdExit(cmd);
        };
        RunCommand(30700, [&] {
            Click(40, 40);
            EXPECT_NEAR(view_->LastClickPoint().x, -12345.678, 1e-9) << mode;
            Click(40, 40);
        });
        EXPECT_EQ(host_.Of(5).size(), 2u) << mode;
        host_.answer.erase(mode);
    }

    // A message box over the view: the command's name as caption, the text looked up, the button answered.
    VzTestResponder::Expect(VzModalKind::MessageBox, [](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.caption, u"Tool name");
        EXPECT_EQ(m.text, u"Save the wall?");
        EXPECT_EQ(m.type, uint32_t(MB_YESNO));
        return IDNO;
    });
    EXPECT_EQ(vzCmdMessage(cmd, u"Save the wall?", MB_YESNO), IDNO);
}

TEST_F(HostCommandsTest, HandlesOfOtherObjectsAndOfDestroyedCommandsAreRefused) {
    HANDLE cmd = Create(30800);
    HANDLE line = view_->FindCommandById(202);  // a command, but not one of the host's
    ASSERT_NE(line, nullptr);
    struct Target {
        const char* what;
        HANDLE handle;
    };
    auto expectRefused = [&](const Target& t) {
        SCOPED_TRACE(t.what);
        vzWndRedraw(nullptr);  // error code 1
        EXPECT_EQ(vzCmdExit(t.handle), 0);
        EXPECT_EQ(vzCmdResetLastPt(t.handle), 0);
        EXPECT_EQ(vzCmdMessage(t.handle, u"x", MB_OK), 0);
        EXPECT_EQ(vzGetErrorCode(), 1);  // left as it was
        EXPECT_EQ(vzPropGetInt(t.handle, VZ_PROP_CMD_ID), 0);
        EXPECT_EQ(vzPropPutInt(t.handle, VZ_PROP_CMD_INT0, 3), 0);
        EXPECT_EQ(vzPropPutStr(t.handle, VZ_PROP_CMD_STR, u"x"), 0);
    };
    for (const Target& t : {Target{"null", nullptr}, Target{"a built-in command", line},
                            Target{"a drawing", drawing_.get()}, Target{"the view", h_}})
        expectRefused(t);
    EXPECT_EQ(vzCmdCursorText(drawing_.get(), u"x"), 0);
    EXPECT_EQ(vzCmdCursorText(nullptr, u"x"), 0);

    // The view goes and its host command with it, telling the host.
    host_.seen.clear();
    ASSERT_EQ(vzDeleteWindow(h_), 1);
    HANDLE deadView = h_;
    h_ = nullptr;
    ASSERT_EQ(host_.Modes(), std::vector<int>({2}));
    EXPECT_EQ(host_.seen[0].command, cmd);
    EXPECT_EQ(host_.seen[0].window, deadView);
    EXPECT_EQ(host_.seen[0].ints[0], 30800);
    expectRefused(Target{"destroyed", cmd});
    EXPECT_EQ(vzCmdCursorText(cmd, u"x"), 0);
    EXPECT_EQ(vzCmdCursorText(deadView, u"x"), 0);
}

}  // namespace host_commands_test
