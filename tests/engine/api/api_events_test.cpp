// Event procedures: registration, the events-enabled switch, the return code, the event properties and
// the dialog-help event.

#include <string>

#include "database/events_view.h"
#include "api_fixture.h"

namespace {

// Checks how the engine hands events to a host procedure. A test passes the address of a HostSide
// as the user pointer of vzEventSetProc; HostProc gets it back from the event record and stores
// there what it read, and the test then compares the fields. Event records, the switch and the
// return code are engine-wide, so the fixture resets them around each test. The two refused fields
// start at -1 to tell a call that was not made from a result of 0.
struct HostSide {
    int calls = 0;
    int eventId = 0;
    int userInt = 0;
    void* userPtr = nullptr;
    void* entity = nullptr;
    int int1 = 0;
    std::u16string text2;
    int answer = 0;
    int refusedPut = -1;
    int refusedGet = -1;
};

void HostProc(void* event) {
    auto* host = static_cast<HostSide*>(vzPropGetHandle(event, 12003));
    ++host->calls;
    host->eventId = vzPropGetInt(event, 12001);
    host->userInt = vzPropGetInt(event, 12002);
    host->userPtr = vzPropGetHandle(event, 12003);
    host->entity = vzPropGetHandle(event, 12007);
    host->int1 = vzPropGetInt(event, 12021);
    const char16_t* text2 = vzPropGetStr(event, 12042);
    // Copied at once, before the next text read below; a null pointer must not reach the
    // std::u16string assignment.
    host->text2 = text2 ? text2 : u"";
    host->refusedPut = vzPropPutInt(event, 12001, 5);
    host->refusedGet = vzPropGetStr2(event, 12011);
    // Answers through the writable parameters and the return code.
    vzPropPutInt(event, 12026, 66);
    vzPropPutFloat(event, 12036, 2.5);
    if (host->answer)
        vzEventReturnCode(host->answer);
}

using EventApiTest = ApiTest;

TEST_F(EventApiTest, RegistrationReturnsTheRecord) {
    HostSide host;
    EXPECT_EQ(vzEventSetProc(104, &HostProc, 1, &host), nullptr);  // no such event
    EXPECT_EQ(vzEventSetProc(0, &HostProc, 1, &host), nullptr);    // the engine's own record
    void* handle = vzEventSetProc(VZ_EVENT_ENTERASE, &HostProc, -5, &host);
    EXPECT_EQ(handle, EventRecordById(VZ_EVENT_ENTERASE));
    EXPECT_EQ(vzPropGetInt(handle, 12001), VZ_EVENT_ENTERASE);
    EXPECT_EQ(vzPropGetInt(handle, 12002), -5);
    // Removal returns the record too, so a non-null result does not mean that a procedure is set.
    EXPECT_EQ(vzEventSetProc(VZ_EVENT_ENTERASE, nullptr, 0, nullptr), handle);  // removes the procedure
    EXPECT_EQ(EventRecordById(VZ_EVENT_ENTERASE)->proc, nullptr);
}

TEST_F(EventApiTest, HostReadsAndAnswersAnEvent) {
    HostSide host;
    host.answer = 1;
    void* handle = vzEventSetProc(VZ_EVENT_ENTERASE, &HostProc, -5, &host);
    ASSERT_NE(handle, nullptr);
    EventRecordById(VZ_EVENT_ENTERASE)->text2 = u"new text";
    EXPECT_EQ(vzPropPutBool(line, 5031, 1), 1);  // erasing fires event 140
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(host.eventId, VZ_EVENT_ENTERASE);
    EXPECT_EQ(host.userInt, -5);
    EXPECT_EQ(host.userPtr, &host);
    EXPECT_EQ(host.entity, line);
    EXPECT_EQ(host.int1, 1);
    EXPECT_EQ(host.text2, u"new text");
    EXPECT_EQ(host.refusedPut, 0);
    EXPECT_EQ(host.refusedGet, 0);
    // What the procedure wrote stays in the record after the event, so it can still be read
    // through the handle.
    EXPECT_EQ(vzPropGetInt(handle, 12026), 66);
    EXPECT_EQ(vzPropGetFloat(handle, 12036), 2.5);
    EXPECT_EQ(EventReturnCode(), 1);
}

TEST_F(EventApiTest, DisabledEventsCallNothingAndReadZero) {
    HostSide host;
    host.answer = 9;
    vzEventSetProc(VZ_EVENT_ADDENTITY, &HostProc, 0, &host);
    // The call returns the previous state: 1 at first, then 0 because the switch is already off.
    EXPECT_EQ(vzEventsEnable(0), 1);
    EXPECT_EQ(vzEventsEnable(0), 0);
    // The leftover 4 makes the 0 below meaningful: firing while disabled clears the code.
    SetEventReturnCode(4);
    ms->AnnounceEntity(line);  // fires event 132
    EXPECT_EQ(host.calls, 0);
    EXPECT_EQ(EventReturnCode(), 0);
    EXPECT_EQ(vzEventsEnable(1), 0);
    ms->AnnounceEntity(line);
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(EventReturnCode(), 9);
}

TEST_F(EventApiTest, DialogHelpIsDeliveredWhileEventsAreDisabled) {
    HostSide host;
    vzEventSetProc(VZ_EVENT_DGHELP, &HostProc, 0, &host);
    int window = 0;
    vzEventsEnable(0);
    FireHelpEvent(&window, 4711);
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(host.int1, 4711);
    EXPECT_EQ(vzPropGetHandle(EventRecordById(VZ_EVENT_DGHELP), 12004), &window);
    EXPECT_EQ(vzEventsEnable(1), 0);  // the switch is back as it was
}

TEST_F(EventApiTest, EventTextsAreCutAtTheSharedBuffer) {
    VzEventRecord* r = EventRecordById(VZ_EVENT_ENTPROP);
    r->text1 = std::u16string(9000, u't');
    // The return value is the length after the cut, so 9000 characters give 8000.
    EXPECT_EQ(vzPropGetStr2(r, 12041), 8000);
    EXPECT_EQ(Text(vzPropGetStr(r, 12042)), u"");
}

}  // namespace
