#pragma once

// A fixture for tests of one view in a host widget: the view is made by the test (MakeView) and, with the
// host and the event procedures the test registered, is gone after each test.

#include <gtest/gtest.h>

#include "api/vizenta.h"
#include "database/events.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "view/view_window.h"

class HostedViewTest : public ::testing::Test {
protected:
    // A host widget of the size with a view of the style placed over all of it.
    void MakeView(int width, int height, int styleFlags) {
        ASSERT_TRUE(EnsureGuiApplication());
        host_ = TestMakeHostWidget(width, height);
        ASSERT_NE(host_, nullptr);
        h_ = vzCreateWindow(host_, styleFlags);
        ASSERT_NE(h_, nullptr);
        ASSERT_TRUE(vzWndResize(h_, 0, 0, width, height));
    }
    void TearDown() override {
        EngineEventState().Reset();
        if (h_)
            vzDeleteWindow(h_);
        if (host_)
            TestDestroyHostWidget(host_);
    }
    VzWindow& View() { return *VzWindow::FromHandle(h_); }

    HWND host_ = nullptr;
    HANDLE h_ = nullptr;  // null once a test deleted the view itself
};
