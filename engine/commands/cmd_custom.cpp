// The host-defined command: each operation becomes one firing of VZ_EVENT_CCMD.

#include "commands/cmd_custom.h"

#include <cmath>

#include "commands/cmd_view.h"
#include "database/events.h"
#include "view/view_window.h"

namespace {

// Begins the event of a command's operation: the record cleared (the texts too), the view, the command,
// the mode and the command id in integer 1 set. Null when the event does not fire (no procedure is
// registered, or events are off); the return code is 0 either way.
VzEventRecord* BeginCommandEvent(CCmd_CUSTOM& command, int32_t mode) {
    VzEventRecord* r = BeginEvent(VZ_EVENT_CCMD);
    if (!r)
        return nullptr;
    r->text1.clear();
    r->text2.clear();
    r->window = static_cast<VzWindow*>(&command.View());
    r->command = static_cast<CBaseCmd*>(&command);
    r->mode = mode;
    r->ints[0] = command.Id;
    return r;
}

void FireMode(CCmd_CUSTOM& command, int32_t mode) {
    if (VzEventRecord* r = BeginCommandEvent(command, mode))
        CallEvent(r);
}

}  // namespace

CCmd_CUSTOM::CCmd_CUSTOM(VzCmdView& view, int32_t id, const char16_t* name)
    : CBaseCmd(view, id, u"CUSTOM", name) {}

CCmd_CUSTOM* CCmd_CUSTOM::Create(VzCmdView& view, int32_t id, const char16_t* name) {
    if (id <= kLastReservedId)
        return nullptr;
    auto* command = new CCmd_CUSTOM(view, id, name);
    FireMode(*command, kCreate);
    // A duplicate id: AddCommand deletes the new command, whose destructor tells the host.
    return static_cast<CCmd_CUSTOM*>(view.AddCommand(command));
}

CCmd_CUSTOM* CCmd_CUSTOM::FromHandle(const void* handle) {
    return dynamic_cast<CCmd_CUSTOM*>(CBaseCmd::FromHandle(handle));
}

CCmd_CUSTOM::~CCmd_CUSTOM() { FireMode(*this, kDestroy); }

bool CCmd_CUSTOM::Start(int32_t param) {
    StartParam = param;
    Step = 1;
    Window->SetPrompt(Key.empty() ? nullptr : Key.c_str());
    VzEventRecord* r = BeginCommandEvent(*this, kStart);
    if (!r)
        return false;
    r->ints[1] = param;
    return CallEvent(r) != 0;
}

void CCmd_CUSTOM::Finish() {
    FireMode(*this, kFinish);
    // A host that switched the cross-hair off and ended without switching it back would leave the view
    // without one for good.
    ShowCursor();
}

void CCmd_CUSTOM::FireButton(int32_t mode, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) {
    VzEventRecord* r = BeginCommandEvent(*this, mode);
    if (!r)
        return;
    r->ints[1] = pixel.x;
    r->ints[2] = pixel.y;
    r->ints[3] = shift ? 1 : 0;
    r->ints[4] = ctrl ? 1 : 0;
    r->floats[0] = point.x;
    r->floats[1] = point.y;
    CallEvent(r);
}

void CCmd_CUSTOM::OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) {
    FireButton(kLButtonDown, point, pixel, shift, ctrl);
}

void CCmd_CUSTOM::OnLButtonUp(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) {
    FireButton(kLButtonUp, point, pixel, shift, ctrl);
}

void CCmd_CUSTOM::OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) {
    FireButton(kRButtonDown, point, pixel, shift, ctrl);
}

void CCmd_CUSTOM::OnRButtonUp(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) {
    FireButton(kRButtonUp, point, pixel, shift, ctrl);
}

void CCmd_CUSTOM::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                              COLORREF color) {
    VzEventRecord* r = BeginCommandEvent(*this, kMouseMove);
    if (!r)
        return;
    r->dc = &dc;
    r->ints[1] = pixel.x;
    r->ints[2] = pixel.y;
    r->ints[3] = shift ? 1 : 0;
    r->ints[4] = ctrl ? 1 : 0;
    r->ints[5] = static_cast<int32_t>(color);
    r->floats[0] = point.x;
    r->floats[1] = point.y;
    CallEvent(r);
}

void CCmd_CUSTOM::OnPaint(VzDC& dc, COLORREF color) {
    VzEventRecord* r = BeginCommandEvent(*this, kPaint);
    if (!r)
        return;
    r->dc = &dc;
    r->ints[1] = static_cast<int32_t>(color);
    r->ints[5] = static_cast<int32_t>(color);
    CallEvent(r);
}

bool CCmd_CUSTOM::AdjustPoint(const VzDPoint& point, VzDPoint& out, bool click) {
    VzEventRecord* r = BeginCommandEvent(*this, kAdjustPoint);
    if (!r)
        return false;
    r->ints[1] = click ? 1 : 0;
    r->floats[0] = point.x;
    r->floats[1] = point.y;
    r->floats[2] = Window->PickTolerance();
    if (CallEvent(r) == 0)
        return false;
    const double x = r->floats[0], y = r->floats[1];
    // A point the host left unusable (NaN, infinite) is not taken: the view's own snapping decides.
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    out = VzDPoint{x, y};
    return true;
}
