// The example host's view window: the host makes its own application and widget, and the engine's view
// lives inside that widget as a child, driven through the exports and by input the host sends it.

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "api/vizenta_ids.h"
#include "example_host.h"

namespace {

int g_viewChanges = 0;
void CountViewChange(void*) { ++g_viewChanges; }

// Units per pixel of the view, from two pixels' drawing coordinates.
double UnitsPerPixel(HANDLE view) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    vzWndCoordToDrw(view, 0, 0, &x0, &y0);
    vzWndCoordToDrw(view, 100, 0, &x1, &y1);
    return (x1 - x0) / 100;
}

// The host's application: made once and kept for the life of the process, as a host program's is.
void EnsureApplication() {
    if (QApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "vz_example_host";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

}  // namespace

void ShowDrawingInAView(HANDLE drawing) {
    EnsureApplication();
    QWidget host;
    host.setWindowTitle(QStringLiteral("Example host"));
    host.resize(640, 480);
    host.show();

    // Layout tabs (style bit 8) and rulers (bit 9).
    RegisterHostCommands();
    HANDLE view = vzCreateWindow(&host, (1 << 8) | (1 << 9));
    Step("create a view with rulers and layout tabs in the host's widget", view != nullptr && vzGetErrorCode() == 0);
    Step("the new view took the host's own command", HostCommandAdded());
    vzEventSetProc(VZ_EVENT_WNDVIEW, CountViewChange, 0, nullptr);
    Step("give the drawing a layout sheet", vzDrwAddBlockPaper(drawing, u"Sheet 1", 0, 0, 420, 297) != nullptr);
    Step("show the drawing's model space in it", vzWndSetBlock(view, drawing) == 1 && vzGetErrorCode() == 0);
    Step("size it to the host's widget", vzWndResize(view, 0, 0, 640, 480) == 1);

    g_viewChanges = 0;
    Step("zoom to a rectangle", vzWndZoomRect(view, 0, 0, 10, 5) == 1 && g_viewChanges >= 1);
    int px = 0, py = 0;
    double x = 0, y = 0;
    Step("a drawing point to a pixel and back",
         vzWndCoordFromDrw(view, 10, 5, &px, &py) == 1 && vzWndCoordToDrw(view, px, py, &x, &y) == 1 &&
             std::fabs(x - 10) <= UnitsPerPixel(view) && std::fabs(y - 5) <= UnitsPerPixel(view));
    const double before = UnitsPerPixel(view);
    Step("zoom in by two", vzWndZoomScale(view, 2) == 1 && Near(UnitsPerPixel(view), before / 2));
    double left0 = 0, top0 = 0, left1 = 0, top1 = 0;
    vzWndCoordToDrw(view, 0, 0, &left0, &top0);
    Step("pan by one unit", vzWndZoomMove(view, 1, 0) == 1 && vzWndCoordToDrw(view, 0, 0, &left1, &top1) == 1 &&
                                std::fabs(std::fabs(left1 - left0) - 1) < 1e-9);

    // A wheel turn over the middle of the view, sent the way the window system would.
    QWidget* client = host.childAt(host.width() / 2, host.height() / 2);
    const double beforeWheel = UnitsPerPixel(view);
    g_viewChanges = 0;
    if (client) {
        const QPointF at = client->mapFromGlobal(host.mapToGlobal(QPointF(host.width() / 2.0, host.height() / 2.0)));
        QWheelEvent wheel(at, host.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(client, &wheel);
    }
    Step("a wheel turn zooms the view and tells the host",
         client != nullptr && UnitsPerPixel(view) < beforeWheel && g_viewChanges >= 1);

    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR")) {
        vzWndZoomRect(view, -3, -3, 13, 8);
        QApplication::processEvents();
        host.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/example_host_view.png"));
    }

    vzEventSetProc(VZ_EVENT_WNDVIEW, nullptr, 0, nullptr);
    DrawPolylineByClicks(host, view, drawing);
    // VZ_EXAMPLE_HOST_INTERACTIVE=1 leaves the window open for the user to try (F2 draws a polyline by
    // clicks); the program goes on when the window is closed.
    if (std::getenv("VZ_EXAMPLE_HOST_INTERACTIVE")) {
        std::printf("The view is open: F2 draws a polyline by clicks. Close the window to go on.\n");
        std::fflush(stdout);
        host.setAttribute(Qt::WA_QuitOnClose, true);
        QApplication::exec();
    }
    Step("close the view", vzDeleteWindow(view) == 1);
    Step("the closed view is refused", vzWndRedraw(view) == 0 && vzGetErrorCode() == 1);
    UnregisterHostCommands();
}
