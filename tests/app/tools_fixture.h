#pragma once

// Fixtures of the shared helpers' tests: the engine loaded by path and started once per test program with
// its settings in a fresh temporary folder, a fresh drawing per test; and a QApplication on the offscreen
// platform for the tests that show widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#define VZ_API_CONSTANTS_GLOBAL
#include "api/vizenta_binding.h"
#include "api/vizenta_ids.h"
#include "app_engine.h"

// The ids in the global namespace, whichever file of a batch included their header first.
using namespace vzapi;

namespace tools_fixture {

using app_engine::EnsureOffscreenApplication;
using app_engine::StartEngineOnce;

// A fresh drawing and its model space for each test.
class EngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartEngineOnce(); }

    void SetUp() override {
        ASSERT_NE(VzBinding().ghLibInst, nullptr);
        drawing = vzCreateDrawing();
        ASSERT_NE(drawing, nullptr);
        model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        ASSERT_NE(model, nullptr);
    }

    void TearDown() override {
        if (drawing)
            vzDeleteDrawing(drawing);
        drawing = model = nullptr;
    }

    HANDLE drawing = nullptr;
    HANDLE model = nullptr;
};

// Switches the C library's (and C++'s global) locale to French, with ',' as decimal separator, for the
// life of the object; Active() tells whether the system has it.
class FrenchLocale {
public:
    FrenchLocale() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        previous_ = old ? old : "C";
        active_ = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr || std::setlocale(LC_ALL, "fr_FR.utf8");
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    ~FrenchLocale() {
        std::setlocale(LC_ALL, previous_.c_str());
        QLocale::setDefault(QLocale::c());
    }
    bool Active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

}  // namespace tools_fixture
