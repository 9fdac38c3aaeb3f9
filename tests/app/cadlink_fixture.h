#pragma once

// The program's engine client layer under test: a Qt application on the offscreen platform, the engine
// library built beside the test program, started once per process by the program's own engine start
// (with the engine's settings kept in a fresh temporary folder). Tests that unbind the engine on purpose
// get it bound again by the next fixture.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

class QWidget;

#define VZ_API_CONSTANTS_GLOBAL
#include "api/vizenta_binding.h"
#include "api/vizenta_ids.h"

// The program's headers may have brought the ids in before the define above took effect.
using namespace vzapi;

namespace cadlink_fixture {

// Makes the offscreen Qt application of the test program once.
void EnsureApplication();

// Binds the built engine again when a test left it unbound or bound to a stand-in, then runs the program's
// engine start (once per process).
void EnsureEngineStarted();

// Gives the engine's view widget the keyboard focus, as a click into an active window would: the view
// reports mouse moves only while it has the focus.
void FocusView(QWidget* view);

// Saves a picture into VZ_SCREENSHOT_DIR when it is set.
void SaveScreenshot(const QWidget& widget, const QString& name);

// On a display (not the offscreen platform), the whole screen a window is on, as the user sees it with the
// window manager's frames, once the display has had a moment to map and paint it; a null picture offscreen.
QImage ScreenAsShown(const QWidget& window);
// ScreenAsShown saved as VZ_SCREENSHOT_DIR/name.png when that folder is set.
void SaveScreenAsShown(const QWidget& window, const QString& name);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        EnsureEngineStarted();
    }
};

}  // namespace cadlink_fixture
