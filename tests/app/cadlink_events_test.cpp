// The program's default event procedure: every event type it listens to reaches its own handler with the
// event's fields readable through cEvent; other types reach no handler; a procedure registered later for a
// type takes that type over while the others still arrive.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "cadlink/cad.h"
#include "cadlink/events.h"
#include "cadlink_fixture.h"

namespace cadlink_events_test {

// A copy of one event's fields, taken while its handler is being reported, so that a test can
// compare them after the event is over.
struct Seen {
    std::string handler;
    int type = 0;
    int int1 = 0;
    double float1 = 0, float2 = 0;
    int prm1 = -1;
    HANDLE prm2 = nullptr;
    HANDLE win = nullptr;
};
// Global because Watch gets no context through which it could reach the fixture. Creating a view
// already records events, so tests clear the list right before the step they examine.
std::vector<Seen> gSeen;

void Watch(const char* handler, const cEvent& e) {
    // The values fill Seen by position, so their order must follow its fields; swapping the two
    // neighbouring floats would still compile.
    gSeen.push_back({handler, e.GetType(), e.GetInt1(), e.GetFloat1(), e.GetFloat2(), e.GetPrm1(), e.GetPrm2(),
                     e.GetWin()});
}

int gOtherCalls = 0;
// Stands for a procedure of someone else: it counts its calls and records nothing in gSeen.
void OtherProc(HANDLE) { ++gOtherCalls; }

// Watches the handlers for the length of one test and then puts the former observer back, so that
// later tests in the same process are not recorded here.
class EventsTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gSeen.clear();
        gOtherCalls = 0;
        previous_ = SetEventHandlerObserver(Watch);
    }
    void TearDown() override { SetEventHandlerObserver(previous_); }
    EventHandlerObserver previous_ = nullptr;
};

// One event type and the handler expected for it. Some names do not follow the type:
// VZ_EVENT_KEYDOWN goes to OnMouseKeyDown and VZ_EVENT_SNAP to OnMouseSnap.
struct Route {
    int type;
    const char* handler;
};
// The routes as the program's event types name them.
const Route kRoutes[] = {
    {VZ_EVENT_PAINT, "OnPaint"},           {VZ_EVENT_WNDVIEW, "OnWndView"},
    {VZ_EVENT_MOUSEMOVE, "OnMouseMove"},   {VZ_EVENT_MOUSELBDOWN, "OnMouseLbDown"},
    {VZ_EVENT_MOUSELBUP, "OnMouseLbUp"},   {VZ_EVENT_MOUSEDBLCLICK, "OnMouseDblClick"},
    {VZ_EVENT_MOUSERBDOWN, "OnMouseRbDown"}, {VZ_EVENT_MOUSERBUP, "OnMouseRbUp"},
    {VZ_EVENT_KEYDOWN, "OnMouseKeyDown"},  {VZ_EVENT_VIEWBLOCK, "OnViewBlock"},
    {VZ_EVENT_EXTENTS, "OnExtents"},       {VZ_EVENT_SNAP, "OnMouseSnap"},
    {VZ_EVENT_MAGNIFIER, "OnMagnifier"},   {VZ_EVENT_NAVIGATOR, "OnNavigator"},
    {VZ_EVENT_GRID, "OnGrid"},             {VZ_EVENT_OSNAP, "OnOsnap"},
    {VZ_EVENT_PTRACK, "OnPTrack"},         {VZ_EVENT_ORTHO, "OnOrtho"},
    {VZ_EVENT_FILE, "OnFile"},             {VZ_EVENT_ADDENTITY, "OnAddEntity"},
    {VZ_EVENT_DRWPROP, "OnDrwProp"},       {VZ_EVENT_ENTPROP, "OnEntProp"},
    {VZ_EVENT_ENTMOVE, "OnEntMove"},       {VZ_EVENT_ENTSCALE, "OnEntScale"},
    {VZ_EVENT_ENTROTATE, "OnEntRotate"},   {VZ_EVENT_ENTMIRROR, "OnEntMirror"},
    {VZ_EVENT_ENTERASE, "OnEntErase"},     {VZ_EVENT_SELECT, "OnSelect"},
    {VZ_EVENT_PICKENT, "OnPickEnt"},       {VZ_EVENT_ADDSTR, "OnAddStr"},
    {VZ_EVENT_ADDCMD, "OnAddCmd"},         {VZ_EVENT_CCMD, "OnCCmd"},
    {VZ_EVENT_GRIPMOVE, "OnGripMove"},     {VZ_EVENT_WNDTAB, "OnWndTab"},
};

TEST_F(EventsTest, EveryListenedTypeReachesItsHandlerWithItsFields) {
    // Guards the table itself: a row lost from it would otherwise go unnoticed, since the loop
    // checks just what it finds.
    ASSERT_EQ(std::size(kRoutes), 34u);
    // Gives each type its own values, so that fields left from the previous event cannot pass: the
    // first row expects 1001, 1.25 and -1.5, the last 1034, 34.25 and -34.5. Quarters and halves
    // are exact in binary, so the doubles can be compared for equality.
    int n = 0;
    for (const Route& r : kRoutes) {
        SCOPED_TRACE(r.handler);
        // Registering again with the start's own values hands back the type's event record.
        HANDLE record = vzEventSetProc(r.type, EventProc, 0, Event);
        ASSERT_NE(record, nullptr);
        ++n;
        vzPropPutInt(record, VZ_PROP_EVENT_INT1, 1000 + n);
        vzPropPutFloat(record, VZ_PROP_EVENT_FLOAT1, n + 0.25);
        vzPropPutFloat(record, VZ_PROP_EVENT_FLOAT2, -n - 0.5);
        gSeen.clear();
        // Called directly, without the engine raising the event, so exactly one handler report is
        // expected.
        EventProc(record);
        ASSERT_EQ(gSeen.size(), 1u);
        EXPECT_EQ(gSeen[0].handler, r.handler);
        // The name lookup must agree with the route that the procedure really took.
        EXPECT_STREQ(EventHandlerName(r.type), r.handler);
        EXPECT_EQ(gSeen[0].type, r.type);
        EXPECT_EQ(gSeen[0].int1, 1000 + n);
        EXPECT_EQ(gSeen[0].float1, n + 0.25);
        EXPECT_EQ(gSeen[0].float2, -n - 0.5);
        // The last two arguments of the registration above come back as the event's two
        // parameters.
        EXPECT_EQ(gSeen[0].prm1, 0);
        EXPECT_EQ(gSeen[0].prm2, static_cast<HANDLE>(Event));
    }
}

TEST_F(EventsTest, TypesOutsideTheRoutesReachNoHandler) {
    // The program does not listen to these; handed to the procedure anyway they do nothing.
    for (int type : {VZ_EVENT_HOVER, VZ_EVENT_WAITPOINT, VZ_EVENT_RULERS, VZ_EVENT_DGHELP, VZ_EVENT_LAYERTABLE}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(EventHandlerName(type), nullptr);
        // Registered for the sake of the event record it returns; OtherProc itself is not called
        // by the next step.
        HANDLE record = vzEventSetProc(type, OtherProc, 0, nullptr);
        ASSERT_NE(record, nullptr);
        EventProc(record);
        // A null procedure takes the registration away again, so that the type is unlistened for
        // the tests that follow.
        vzEventSetProc(type, nullptr, 0, nullptr);
    }
    EventProc(nullptr);   // not an event: type 0
    EXPECT_TRUE(gSeen.empty());
}

TEST_F(EventsTest, TheStartRegistersEachListenedTypeOnceAndTheMouseMoveTwice) {
    int mouseMoves = 0;
    for (int type : kEventProcRegistrations)
        mouseMoves += type == VZ_EVENT_MOUSEMOVE;
    // 35 entries for 34 types: the mouse move takes two, which leaves 33 places for the 33 other
    // routes. As the loop below finds each route in the list, none of those can appear twice.
    EXPECT_EQ(std::size(kEventProcRegistrations), 35u);
    EXPECT_EQ(mouseMoves, 2);
    for (const Route& r : kRoutes)
        EXPECT_NE(std::find(std::begin(kEventProcRegistrations), std::end(kEventProcRegistrations), r.type),
                  std::end(kEventProcRegistrations))
            << r.handler;
    EXPECT_NE(hPtBuf, nullptr);
    // Between events the dispatcher holds no event record.
    EXPECT_EQ(Event->hEvent, nullptr);
}

TEST_F(EventsTest, ANewViewAndAMouseMoveInItArriveFromTheEngine) {
    QWidget host;
    host.resize(400, 300);
    host.show();
    cCad cad(&host, 8);
    ASSERT_NE(cad.GethWin(), nullptr);
    // The engine asks the new view's commands of the program.
    ASSERT_FALSE(gSeen.empty());
    // SetUp emptied the list, so the first entry comes from creating this view.
    EXPECT_EQ(gSeen[0].handler, "OnAddCmd");
    EXPECT_EQ(gSeen[0].type, VZ_EVENT_ADDCMD);
    EXPECT_EQ(gSeen[0].win, cad.GethWin());
    EXPECT_EQ(gSeen[0].prm2, static_cast<HANDLE>(Event));

    // The window's pending layout and activation are handled first, so that the view has its size and
    // keeps the focus given to it.
    QApplication::processEvents();
    // The middle of the 400 by 300 host. childAt gives the widget lying there, which is the one
    // that has to receive the mouse event.
    QWidget* view = host.childAt(200, 150);
    ASSERT_NE(view, nullptr);
    // A mouse event carries its position relative to the receiving widget, not to the host.
    const QPoint at = view->mapFrom(&host, QPoint(200, 150));
    cadlink_fixture::FocusView(view);
    gSeen.clear();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    // Searched for rather than taken from the front, because one move may be reported along with
    // other events.
    auto it = std::find_if(gSeen.begin(), gSeen.end(), [](const Seen& s) { return s.handler == "OnMouseMove"; });
    ASSERT_NE(it, gSeen.end());
    EXPECT_EQ(it->win, cad.GethWin());
    double x = 0, y = 0;
    ASSERT_EQ(vzWndCoordToDrw(cad.GethWin(), at.x(), at.y(), &x, &y), 1);
    // The cursor's drawing coordinates, within a pixel.
    double x1 = 0, y1 = 0;
    // One pixel to the right at the same height: the difference in x is the width of a pixel in
    // drawing units, used as the tolerance for both coordinates. The 1e-9 leaves room for
    // rounding.
    vzWndCoordToDrw(cad.GethWin(), at.x() + 1, at.y(), &x1, &y1);
    const double pixel = std::abs(x1 - x) + 1e-9;
    EXPECT_NEAR(it->float1, x, pixel);
    EXPECT_NEAR(it->float2, y, pixel);
}

TEST_F(EventsTest, AProcedureRegisteredLaterTakesItsTypeOver) {
    QWidget host;
    host.resize(300, 200);
    host.show();
    cCad first(&host, 8);
    // From here on the engine hands mouse moves to OtherProc in place of EventProc; the other
    // types keep their registration.
    vzEventSetProc(VZ_EVENT_MOUSEMOVE, OtherProc, 0, nullptr);
    QWidget* view = host.childAt(150, 100);
    ASSERT_NE(view, nullptr);
    cadlink_fixture::FocusView(view);
    gSeen.clear();
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    // At least one, since the number of calls for a single move is not fixed here.
    EXPECT_GE(gOtherCalls, 1);
    for (const Seen& s : gSeen)
        EXPECT_NE(s.handler, "OnMouseMove");
    // A new view still gives the program its commands.
    cCad second(&host, 8);
    // The list was cleared after the first view was made, so this entry belongs to the second one.
    EXPECT_TRUE(std::any_of(gSeen.begin(), gSeen.end(), [](const Seen& s) { return s.handler == "OnAddCmd"; }));
    // Registrations hold for the whole engine, which outlives the test, so the start's own values
    // are put back for later tests.
    vzEventSetProc(VZ_EVENT_MOUSEMOVE, EventProc, 0, Event);
}

}  // namespace cadlink_events_test

namespace cadlink_events_test {

// Sends a whole left click: move, press, release. Qt's last button argument is the state after the
// event, hence the left button for the press and none for the release. sendEvent delivers at once,
// so the handlers have run when this returns.
void Click(QWidget* view, QPoint at) {
    const QPointF p(at);
    QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QMouseEvent press(QEvent::MouseButtonPress, p, view->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, view->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

// The handlers leave the engine's return code at 0: a click still does what the view does by itself.
TEST_F(EventsTest, AClickReachesTheHandlersAndStillSelectsWhatItHits) {
    QWidget host;
    host.resize(400, 300);
    host.show();
    cCad cad(&host, 8);
    HANDLE line = vzBlockAddLine(cad.GethModele(), 0, 0, 100, 0);
    ASSERT_NE(line, nullptr);
    cad.Regen(nullptr);
    ASSERT_TRUE(cad.ZoomAll());
    QWidget* view = host.childAt(200, 150);
    ASSERT_NE(view, nullptr);
    int px = 0, py = 0;
    // Asked after ZoomAll, because the pixel depends on the zoom. The point (50, 0) is the middle
    // of the line from (0, 0) to (100, 0).
    ASSERT_EQ(vzWndCoordFromDrw(cad.GethWin(), 50, 0, &px, &py), 1);
    cadlink_fixture::FocusView(view);
    gSeen.clear();
    Click(view, QPoint(px, py));
    // Painting and snapping may be reported along with the click, so they are left out of the list
    // that is searched.
    std::vector<std::string> handlers;
    for (const Seen& s : gSeen)
        if (s.handler != "OnPaint" && s.handler != "OnMouseSnap" && s.handler != "OnOsnap")
            handlers.push_back(s.handler);
    EXPECT_NE(std::find(handlers.begin(), handlers.end(), "OnMouseLbDown"), handlers.end());
    EXPECT_NE(std::find(handlers.begin(), handlers.end(), "OnMouseLbUp"), handlers.end());
    // The selection is the view's own work: the test never selects the line itself.
    EXPECT_EQ(vzBlockGetFirstSel(cad.GethModele()), line);
}

}  // namespace cadlink_events_test
