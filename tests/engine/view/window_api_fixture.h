#pragma once

// A view in a host widget, 200 x 100 pixels at one drawing unit per pixel over (0, 0)-(200, 100), showing
// the model space of a drawing of its own.

#include <gtest/gtest.h>

#include <memory>

#include "api/vizenta.h"
#include "hosted_view_test.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/selection_settings.h"
#include "entities/linear/line.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_window.h"

class WindowApiTest : public HostedViewTest {
protected:
    void SetUp() override {
        MakeView(400, 300, 0);
        drawing_ = std::make_unique<VzDrawing>();
        drawing_->ResetToDefaults();
        ms_ = drawing_->ModelSpace();
        ASSERT_NE(ms_, nullptr);
        View().SetBlock(ms_, false);
        ASSERT_TRUE(vzWndResize(h_, 0, 0, 200, 100));
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        // The view follows the mouse only while it has the keyboard focus.
        View().RestoreFocus();
        ProcessPendingEvents();
        PumpWindowMessages(host_);
    }
    void TearDown() override {
        vzWndGetEntity(-1);
        EngineSelSettings().Reset();
        HostedViewTest::TearDown();
    }
    HWND Wnd() { return View().Window(); }
    VzDbLine* Line(double x0, double y0, double x1, double y1) {
        VzDbLine* line = ms_->AddLine(CGePoint{x0, y0}, CGePoint{x1, y1});
        line->Update();
        return line;
    }
    // The client pixel of a drawing point.
    VzPixelPoint Pixel(double x, double y) {
        int px = 0, py = 0;
        EXPECT_TRUE(vzWndCoordFromDrw(h_, x, y, &px, &py));
        return {px, py};
    }

    std::unique_ptr<VzDrawing> drawing_;
    VzDbBlock* ms_ = nullptr;
};
