// A host-defined command driven through the exports, as a host program does it: added when the view asks
// for the host's commands, started by id, fed by mouse input to the view, answering through its event
// procedure, and ended by the host.

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <vector>

#include "host_fixture.h"

namespace host_command_test {

constexpr int kToolId = 30005;

struct Tool {
    HANDLE command = nullptr;
    std::vector<int> modes;
    std::vector<std::pair<double, double>> clicks;
    int runningIdSeen = 0;
    HANDLE line = nullptr;
    std::function<void()> onStart;  // the host's input while the command starts
};
Tool* gTool = nullptr;

void AddCommands(void* event) {
    gTool->command = vzCreateCommand(vzPropGetHandle(event, VZ_PROP_EVENT_WND), kToolId, u"Two-click line");
}

void ToolProc(void* event) {
    Tool& t = *gTool;
    HANDLE command = vzPropGetHandle(event, VZ_PROP_EVENT_CMD);
    const int mode = vzPropGetInt(event, VZ_PROP_EVENT_MODE);
    t.modes.push_back(mode);
    if (mode == 3) {
        vzPropPutInt(command, VZ_PROP_CMD_INT0, 0);
        if (t.onStart)
            t.onStart();
        vzEventReturnCode(1);  // the input's own events set the code meanwhile
    } else if (mode == 5) {
        t.clicks.emplace_back(vzPropGetFloat(event, VZ_PROP_EVENT_FLOAT1), vzPropGetFloat(event, VZ_PROP_EVENT_FLOAT2));
        vzPropPutInt(command, VZ_PROP_CMD_INT0, vzPropGetInt(command, VZ_PROP_CMD_INT0) + 1);
        t.runningIdSeen = vzPropGetInt(vzPropGetHandle(command, VZ_PROP_CMD_WND), VZ_PROP_WND_COMMAND);
        if (t.clicks.size() == 2) {
            t.line = vzBlockAddLine(vzPropGetHandle(command, VZ_PROP_CMD_BLOCK), t.clicks[0].first, t.clicks[0].second,
                                    t.clicks[1].first, t.clicks[1].second);
            vzCmdExit(command);
        }
    }
}

void EnsureApplication() {
    if (QApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "api_host_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void SendClick(QWidget* client, HANDLE view, double x, double y) {
    int px = 0, py = 0;
    vzWndCoordFromDrw(view, x, y, &px, &py);
    const QPointF at(px, py);
    QMouseEvent move(QEvent::MouseMove, at, client->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(client, &move);
    QMouseEvent press(QEvent::MouseButtonPress, at, client->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(client, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, client->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(client, &release);
}

TEST_F(HostTest, HostCommandDrawsALineFromTwoClicks) {
    EnsureApplication();
    Tool tool;
    gTool = &tool;
    vzEventSetProc(VZ_EVENT_ADDCMD, AddCommands, 0, nullptr);
    vzEventSetProc(VZ_EVENT_CCMD, ToolProc, 0, nullptr);
    QWidget host;
    host.resize(400, 300);
    host.show();
    HANDLE view = vzCreateWindow(&host, 0);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(tool.command, nullptr);
    EXPECT_EQ(tool.modes, std::vector<int>({1}));
    EXPECT_EQ(vzPropGetInt(tool.command, VZ_PROP_CMD_ID), kToolId);
    EXPECT_EQ(vzPropGetHandle(tool.command, VZ_PROP_CMD_WND), view);
    ASSERT_EQ(vzWndSetBlock(view, drawing), 1);
    ASSERT_EQ(vzWndResize(view, 0, 0, 400, 300), 1);
    ASSERT_EQ(vzWndZoomRect(view, 0, 0, 40, 30), 1);
    EXPECT_EQ(vzPropGetHandle(tool.command, VZ_PROP_CMD_BLOCK), model);
    QWidget* client = host.childAt(200, 150);
    ASSERT_NE(client, nullptr);

    // Under the offscreen platform no command loop waits for input, so the clicks are sent while the
    // command starts: it runs from then on and takes them as it would from its loop.
    tool.onStart = [&] {
        SendClick(client, view, 10, 10);
        SendClick(client, view, 30, 20);
    };
    EXPECT_EQ(vzWndExeCommand(view, kToolId, 4), 1);
    EXPECT_EQ(vzPropGetInt(tool.command, VZ_PROP_CMD_PARAM), 4);
    EXPECT_EQ(tool.modes.front(), 1);
    EXPECT_EQ(tool.modes.back(), 4);
    ASSERT_EQ(tool.clicks.size(), 2u);
    EXPECT_EQ(tool.runningIdSeen, kToolId);
    EXPECT_EQ(vzPropGetInt(tool.command, VZ_PROP_CMD_INT0), 2);
    ASSERT_NE(tool.line, nullptr);
    const double unit = 40.0 / 400;  // one pixel
    EXPECT_NEAR(vzPropGetFloat(tool.line, VZ_PROP_LINE_XSTA), 10, unit);
    EXPECT_NEAR(vzPropGetFloat(tool.line, VZ_PROP_LINE_YSTA), 10, unit);
    EXPECT_NEAR(vzPropGetFloat(tool.line, VZ_PROP_LINE_XEND), 30, unit);
    EXPECT_NEAR(vzPropGetFloat(tool.line, VZ_PROP_LINE_YEND), 20, unit);
    EXPECT_EQ(vzPropGetInt(view, VZ_PROP_WND_COMMAND), 0);

    // The view goes with its command, which the host hears of; the command's handle is refused after.
    tool.modes.clear();
    EXPECT_EQ(vzDeleteWindow(view), 1);
    EXPECT_EQ(tool.modes, std::vector<int>({2}));
    EXPECT_EQ(vzCmdExit(tool.command), 0);
    EXPECT_EQ(vzPropGetInt(tool.command, VZ_PROP_CMD_ID), 0);
    vzEventSetProc(VZ_EVENT_ADDCMD, nullptr, 0, nullptr);
    vzEventSetProc(VZ_EVENT_CCMD, nullptr, 0, nullptr);
    gTool = nullptr;
}

}  // namespace host_command_test
