// Posted messages: a queue delivered by the event loop in the order of posting, and the pumping of one
// window's messages for long operations.

#include <QApplication>
#include <QMetaObject>

#include <deque>

#include "platform/gui_app.h"
#include "platform/window.h"
#include "platform/window_impl.h"

namespace {

struct PostedMessage {
    VzWndRef target;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

struct PostedQueue {
    std::deque<PostedMessage> messages;
    bool pumping = false;
};
PostedQueue posted;

// Each posting queues one delivery; a delivery takes the oldest message still waiting, so the order holds
// even when a pump took some messages out meanwhile.
void DeliverOldestPosted() {
    if (posted.messages.empty())
        return;
    const PostedMessage next = posted.messages.front();
    posted.messages.pop_front();
    if (VzWnd* wnd = next.target.Get())
        DispatchMessage(wnd, next.message, next.wParam, next.lParam);
}

bool IsWithin(VzWnd* wnd, VzWnd* ancestor) {
    for (VzWnd* w = wnd; w; w = w->parent) {
        if (w == ancestor)
            return true;
    }
    return false;
}

void CollectFamily(VzWnd* wnd, std::vector<VzWndRef>& out) {
    out.emplace_back(wnd);
    for (VzWnd* child : wnd->children)
        CollectFamily(child, out);
}

}  // namespace

bool PostMessage(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd || !QApplication::instance())
        return false;
    posted.messages.push_back(PostedMessage{VzWndRef(wnd), message, wParam, lParam});
    QMetaObject::invokeMethod(QApplication::instance(), [] { DeliverOldestPosted(); }, Qt::QueuedConnection);
    return true;
}

bool HasPendingInput(HWND window, VzMessagePredicate accept) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd || !accept)
        return false;
    for (const PostedMessage& m : posted.messages) {
        VzWnd* target = m.target.Get();
        if (target && IsWithin(target, wnd) && accept(m.message, m.wParam, m.lParam))
            return true;
    }
    return false;
}

void PumpWindowMessages(HWND window) {
    VzWnd* wnd = WndFromHandle(window);
    if (!wnd || posted.pumping)
        return;
    posted.pumping = true;
    const VzWndRef root(wnd);
    // Posted messages of the window and its children, in their order.
    std::vector<PostedMessage> mine;
    for (auto it = posted.messages.begin(); it != posted.messages.end();) {
        VzWnd* target = it->target.Get();
        if (target && IsWithin(target, wnd)) {
            mine.push_back(*it);
            it = posted.messages.erase(it);
        } else {
            ++it;
        }
    }
    for (const PostedMessage& message : mine) {
        if (VzWnd* target = message.target.Get())
            DispatchMessage(target, message.message, message.wParam, message.lParam);
    }
    // Painting of what is invalid in the window and its children, now.
    if (VzWnd* again = root.Get()) {
        std::vector<VzWndRef> family;
        CollectFamily(again, family);
        for (const VzWndRef& ref : family) {
            VzWnd* member = ref.Get();
            if (member && member->widget && !member->invalid.isEmpty() && member->widget->isVisible())
                member->widget->repaint(member->invalid);
        }
    }
    posted.pumping = false;
}
