// The example host's own command: a polyline drawn by clicks. The host adds it to every view it opens (when
// the view invites it to add its commands) and starts it with F2. Left clicks add vertices, the line to the
// cursor follows the mouse, a right click or Enter adds the polyline to the drawing, Esc drops it.

#include <QApplication>
#include <QGuiApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "api/vizenta_ids.h"
#include "example_host.h"

namespace {

constexpr int kPolylineCommandId = 30001;
constexpr int kKeyF2 = 0x71;
constexpr int kKeyEnter = 0x0D;

struct PolylineTool {
    HANDLE command = nullptr;      // the command of the last view that asked for its commands
    HANDLE running = nullptr;      // the command while a run goes on
    std::vector<std::pair<double, double>> vertices;
    HANDLE lastPolyline = nullptr;  // the polyline the last run added
    int runsEnded = 0;
};

PolylineTool g_tool;

// Half the side of a vertex mark, in drawing units (three pixels).
double MarkSize(HANDLE view) { return 3 * vzPropGetFloat(view, VZ_PROP_WND_PIXELSIZE); }

// The vertices so far, each marked by a small square, joined by lines.
void DrawVertices(HANDLE view) {
    const double m = MarkSize(view);
    for (size_t i = 0; i < g_tool.vertices.size(); ++i) {
        const auto [x, y] = g_tool.vertices[i];
        vzPaint_DrawRect2(view, x - m, y - m, x + m, y + m);
        if (i > 0)
            vzPaint_DrawLine(view, g_tool.vertices[i - 1].first, g_tool.vertices[i - 1].second, x, y);
    }
}

// Adds the polyline of the vertices to the view's block and ends the run.
void FinishPolyline(HANDLE command) {
    HANDLE view = vzPropGetHandle(command, VZ_PROP_CMD_WND);
    HANDLE block = vzPropGetHandle(command, VZ_PROP_CMD_BLOCK);
    if (block && g_tool.vertices.size() >= 2) {
        for (const auto& [x, y] : g_tool.vertices)
            vzPlineAddVer(nullptr, nullptr, x, y);
        g_tool.lastPolyline = vzBlockAddPolyline(block, 0, 0, 0);
    }
    vzCmdExit(command);
    vzWndRedraw(view);
}

void PolylineCommandProc(void* event) {
    HANDLE command = vzPropGetHandle(event, VZ_PROP_EVENT_CMD);
    HANDLE view = vzPropGetHandle(event, VZ_PROP_EVENT_WND);
    if (vzPropGetInt(event, VZ_PROP_EVENT_INT1) != kPolylineCommandId)
        return;
    switch (vzPropGetInt(event, VZ_PROP_EVENT_MODE)) {
    case 3:  // start: keep running
        g_tool.running = command;
        g_tool.vertices.clear();
        g_tool.lastPolyline = nullptr;
        vzCmdCursorText(command, u"First vertex");
        vzEventReturnCode(1);
        break;
    case 4:  // finished or cancelled
        g_tool.running = nullptr;
        g_tool.vertices.clear();
        vzCmdCursorText(command, nullptr);
        ++g_tool.runsEnded;
        break;
    case 5:  // left button: a vertex
        g_tool.vertices.emplace_back(vzPropGetFloat(event, VZ_PROP_EVENT_FLOAT1),
                                     vzPropGetFloat(event, VZ_PROP_EVENT_FLOAT2));
        vzCmdCursorText(command, u"Next vertex (right click or Enter ends, Esc drops)");
        vzWndRedraw(view);
        break;
    case 8:  // right button released: the polyline is done
        FinishPolyline(command);
        break;
    case 9:  // mouse move: the line from the last vertex to the cursor
        if (!g_tool.vertices.empty())
            vzPaint_DrawLine(view, g_tool.vertices.back().first, g_tool.vertices.back().second,
                             vzPropGetFloat(event, VZ_PROP_EVENT_FLOAT1), vzPropGetFloat(event, VZ_PROP_EVENT_FLOAT2));
        break;
    case 10:  // the view was rendered: the vertices stay on it
        DrawVertices(view);
        break;
    default: break;
    }
}

// A new view asks for the host's commands.
void AddHostCommands(void* event) {
    HANDLE view = vzPropGetHandle(event, VZ_PROP_EVENT_WND);
    g_tool.command = vzCreateCommand(view, kPolylineCommandId, u"Polyline by clicks");
}

// F2 starts the polyline command (once the key's own handling is over); Enter ends a running one.
void HostKeys(void* event) {
    const int key = vzPropGetInt(event, VZ_PROP_EVENT_INT1);
    HANDLE view = vzPropGetHandle(event, VZ_PROP_EVENT_WND);
    if (key == kKeyF2 && !g_tool.running) {
        QTimer::singleShot(0, [view] { vzWndExeCommand(view, kPolylineCommandId, 0); });
        vzEventReturnCode(1);
    } else if (key == kKeyEnter && g_tool.running) {
        FinishPolyline(g_tool.running);
        vzEventReturnCode(1);
    }
}

// Input as the window system would send it to the view's client widget.
void SendKey(QWidget* client, int qtKey) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(client, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QApplication::sendEvent(client, &release);
}

QPointF PixelOf(HANDLE view, double x, double y) {
    int px = 0, py = 0;
    vzWndCoordFromDrw(view, x, y, &px, &py);
    return QPointF(px, py);
}

void SendMove(QWidget* client, HANDLE view, double x, double y) {
    const QPointF at = PixelOf(view, x, y);
    QMouseEvent move(QEvent::MouseMove, at, client->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(client, &move);
}

void SendClick(QWidget* client, HANDLE view, double x, double y, Qt::MouseButton button) {
    SendMove(client, view, x, y);
    const QPointF at = PixelOf(view, x, y);
    QMouseEvent press(QEvent::MouseButtonPress, at, client->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(client, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, client->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(client, &release);
}

// Runs `steps` one after the other from the event loop (the command's own loop once it runs), then
// returns; false when they did not all run within two minutes (a deadline only a hang reaches: the steps
// take a fraction of a second, and a busy machine's delays must not fail the run).
bool RunScript(std::vector<std::function<void()>> steps) {
    QEventLoop wait;
    size_t next = 0;
    QTimer tick;
    tick.setInterval(30);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (next < steps.size())
            steps[next++]();
        else
            wait.quit();
    });
    QTimer::singleShot(120000, &wait, &QEventLoop::quit);
    tick.start();
    wait.exec();
    return next == steps.size();
}

}  // namespace

void RegisterHostCommands() {
    vzEventSetProc(VZ_EVENT_ADDCMD, AddHostCommands, 0, nullptr);
    vzEventSetProc(VZ_EVENT_CCMD, PolylineCommandProc, 0, nullptr);
    vzEventSetProc(VZ_EVENT_KEYDOWN, HostKeys, 0, nullptr);
}

void UnregisterHostCommands() {
    vzEventSetProc(VZ_EVENT_ADDCMD, nullptr, 0, nullptr);
    vzEventSetProc(VZ_EVENT_CCMD, nullptr, 0, nullptr);
    vzEventSetProc(VZ_EVENT_KEYDOWN, nullptr, 0, nullptr);
}

bool HostCommandAdded() { return g_tool.command != nullptr; }

void DrawPolylineByClicks(QWidget& host, HANDLE view, HANDLE drawing) {
    QWidget* client = host.childAt(host.width() / 2, host.height() / 2);
    Step("the view's client widget takes the input", client != nullptr);
    HANDLE model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
    vzWndZoomRect(view, -3, -3, 13, 8);
    const int before = vzPropGetInt(model, VZ_PROP_BLOCK_NENTS);

    // Without a display (the offscreen platform) no command waits for a user: the run ends as it starts.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        const int endedBefore = g_tool.runsEnded;
        Step("without a display F2 starts the polyline command and it ends at once, adding nothing",
             RunScript({[&] { SendKey(client, Qt::Key_F2); }, [] {}}) && g_tool.runsEnded == endedBefore + 1 &&
                 !g_tool.running && vzPropGetInt(model, VZ_PROP_BLOCK_NENTS) == before);
        std::printf("    (drawing by clicks needs a display: run the program under xvfb-run to see it)\n");
        return;
    }

    // F2, three vertices, the rubber band to a fourth place, then Enter.
    bool runningAfterF2 = false, bandShown = false;
    const int endedBefore = g_tool.runsEnded;
    Step("draw a polyline by clicks: F2, three clicks, Enter",
         RunScript({
             [&] { SendKey(client, Qt::Key_F2); },
             [&] { runningAfterF2 = g_tool.running != nullptr && vzPropGetInt(view, VZ_PROP_WND_COMMAND) == kPolylineCommandId; },
             [&] { SendClick(client, view, 0, 0, Qt::LeftButton); },
             [&] { SendClick(client, view, 8, 1, Qt::LeftButton); },
             [&] { SendClick(client, view, 9, 6, Qt::LeftButton); },
             [&] { SendMove(client, view, 2, 6.5); },
             [&] {
                 bandShown = g_tool.vertices.size() == 3;
                 if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
                     host.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/example_host_polyline.png"));
             },
             [&] { SendKey(client, Qt::Key_Return); },
         }) &&
             runningAfterF2 && bandShown && g_tool.runsEnded == endedBefore + 1 && !g_tool.running);
    HANDLE pline = g_tool.lastPolyline;
    Step("the polyline is in the model space with its three vertices",
         pline && vzPropGetInt(model, VZ_PROP_BLOCK_NENTS) == before + 1 &&
             vzPropGetInt(pline, VZ_PROP_PLINE_NVERS) == 3 &&
             std::fabs(vzPropGetFloat(pline, VZ_PROP_PLINE_LENGTH) - (std::hypot(8, 1) + std::hypot(1, 5))) < 0.05);

    // A right click ends it as well; Esc drops what was clicked.
    Step("a right click ends a polyline",
         RunScript({
             [&] { SendKey(client, Qt::Key_F2); },
             [&] { SendClick(client, view, 1, 1, Qt::LeftButton); },
             [&] { SendClick(client, view, 5, 1, Qt::LeftButton); },
             [&] { SendClick(client, view, 6, 4, Qt::RightButton); },
         }) &&
             !g_tool.running && g_tool.lastPolyline && vzPropGetInt(model, VZ_PROP_BLOCK_NENTS) == before + 2);
    Step("Esc drops the polyline being drawn",
         RunScript({
             [&] { SendKey(client, Qt::Key_F2); },
             [&] { SendClick(client, view, 2, 2, Qt::LeftButton); },
             [&] { SendClick(client, view, 4, 3, Qt::LeftButton); },
             [&] { SendKey(client, Qt::Key_Escape); },
         }) &&
             !g_tool.running && !g_tool.lastPolyline && vzPropGetInt(model, VZ_PROP_BLOCK_NENTS) == before + 2);
}
