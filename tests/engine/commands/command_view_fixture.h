#pragma once

// A command view in a host widget, 200 x 100 pixels at one drawing unit per pixel over (0, 0)-(200, 100),
// showing the model space of a drawing of its own, with a command window attached so that typed lines
// reach the view. Helpers drive it as a user would: clicks at drawing points, typed lines, Esc; a command
// runs in its nested loop while a script given to RunCommand drives it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "api/vizenta.h"
#include "commands/cmd_base.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/selection_settings.h"
// The entity classes the command tests make through the block's adders.
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/text/text.h"
#include "gui_support/gui_environment.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/win_defs.h"
#include "platform/window.h"
#include "service/default_texts.h"

class CommandViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        InstallDefaultTestResponder();
        SetDefaultTexts();
        host_ = TestMakeHostWidget(400, 300);
        ASSERT_NE(host_, nullptr);
        h_ = vzCreateWindow(host_, 0);
        ASSERT_NE(h_, nullptr);
        view_ = VzCmdView::Of(VzWindow::FromHandle(h_));
        ASSERT_NE(view_, nullptr);
        drawing_ = std::make_unique<VzDrawing>();
        drawing_->ResetToDefaults();
        ms_ = drawing_->ModelSpace();
        view_->SetBlock(ms_, false);
        ASSERT_TRUE(vzWndResize(h_, 0, 0, 200, 100));
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        cmdwin_ = vzCreateCmdwin(host_, 0, 200, 400, 100);
        ASSERT_NE(cmdwin_, nullptr);
        ASSERT_TRUE(vzWndSetCmdwin(h_, cmdwin_));
        view_->RestoreFocus();
        ProcessPendingEvents();
        PumpWindowMessages(host_);
    }
    void TearDown() override {
        EngineEventState().Reset();
        EngineSelSettings().Reset();
        if (h_)
            vzDeleteWindow(h_);
        drawing_.reset();
        if (host_)
            TestDestroyHostWidget(host_);
    }

    HWND Wnd() { return view_->Window(); }
    // The client pixel of a drawing point.
    VzPixelPoint Pixel(double x, double y) { return view_->DrawingToPixel(x, y); }
    // The cursor moved to a drawing point / a click there (press and release) / a right click.
    void MoveTo(double x, double y) {
        const VzPixelPoint p = Pixel(x, y);
        TestMouse(Wnd(), WM_MOUSEMOVE, p.x, p.y);
    }
    void Click(double x, double y, uint32_t keys = 0) {
        const VzPixelPoint p = Pixel(x, y);
        TestMouse(Wnd(), WM_MOUSEMOVE, p.x, p.y, keys);
        TestMouse(Wnd(), WM_LBUTTONDOWN, p.x, p.y, keys);
        TestMouse(Wnd(), WM_LBUTTONUP, p.x, p.y, keys);
    }
    void RightClick(double x, double y) {
        const VzPixelPoint p = Pixel(x, y);
        TestMouse(Wnd(), WM_MOUSEMOVE, p.x, p.y);
        TestMouse(Wnd(), WM_RBUTTONDOWN, p.x, p.y);
        TestMouse(Wnd(), WM_RBUTTONUP, p.x, p.y);
    }
    // Types a line into the view and ends it with Enter (an empty text: Enter alone).
    void Type(std::u16string_view text) {
        for (char16_t c : text)
            TestKey(Wnd(), VkOf(c), c, IsShifted(c) ? MK_SHIFT : 0);
        TestKey(Wnd(), VK_RETURN, u'\r');
    }
    void Escape() { TestKey(Wnd(), VK_ESCAPE); }
    // After a box or a popup the view takes the focus back once the toolkit has seen the box go.
    void Refocus() {
        ProcessPendingEvents();
        view_->RestoreFocus();
        ProcessPendingEvents();
    }
    // Runs a command by id while `script` drives it inside its loop; the result of the execution.
    bool RunCommand(int32_t id, std::function<void()> script, int32_t param = 0) {
        VzTestResponder::Expect(VzModalKind::CommandLoop, [script](VzModal&) -> intptr_t {
            script();
            return 0;
        });
        return vzWndExeCommand(h_, id, param) != 0;
    }
    // The number of live entities of model space.
    size_t EntityCount() const {
        size_t n = 0;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            if (!(e->flags & kEntErased))
                ++n;
        return n;
    }

    static int VkOf(char16_t c) {
        if (c >= u'a' && c <= u'z')
            return int(c - u'a' + 'A');
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ')
            return int(c);
        switch (c) {
        case u',': return 0xBC;
        case u'.': return 0xBE;
        case u'-': return 0xBD;
        case u'@': return '2';
        case u'<': return 0xBC;
        case u'_': return 0xBD;
        case u'=': return 0xBB;
        default: return 0;
        }
    }
    static bool IsShifted(char16_t c) { return c == u'@' || c == u'<' || c == u'_' || (c >= u'A' && c <= u'Z'); }

    HWND host_ = nullptr;
    HANDLE h_ = nullptr;
    HANDLE cmdwin_ = nullptr;
    VzCmdView* view_ = nullptr;
    std::unique_ptr<VzDrawing> drawing_;
    VzDbBlock* ms_ = nullptr;
};
