#pragma once

// The fixture of the entity wrapper tests: the engine library loaded by path and started once per test
// program (settings in a fresh temporary folder), a fresh drawing and its model space for every test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "api/vizenta_binding.h"
#include "api/vizenta_ids.h"
#include "app_engine.h"
#include "base/cent_entity.h"
#include "base/cent_xdata.h"

// QString values in test messages as UTF-8 text (gtest finds the printer beside QString's own namespace).
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace cent_test {

using namespace vzapi;

class CentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app_engine::StartEngineOnce(); }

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

    // A window-system application for the tests that show a view.
    static void EnsureApplication() { app_engine::EnsureOffscreenApplication(); }

    // A polyline built as the program builds one: started empty, vertices appended, finished.
    cPline MakePline(bool closed, const std::vector<std::vector<double>>& points) {
        cPline p;
        p.Add(model, 0, closed ? 1 : 0, 0);
        for (const auto& pt : points)
            p.AddVertex(nullptr, pt[0], pt[1], pt.size() > 2 ? pt[2] : 0.0);
        p.End();
        return p;
    }

    // The vertices of a polyline as (x, y, z, bulge).
    static std::vector<std::vector<double>> Vertices(HANDLE pline) {
        std::vector<std::vector<double>> out;
        for (HANDLE v = vzPlineGetFirstVer(pline); v; v = vzPlineGetNextVer(pline, v))
            out.push_back({vzPropGetFloat(v, VZ_PROP_VER_X), vzPropGetFloat(v, VZ_PROP_VER_Y),
                           vzPropGetFloat(v, VZ_PROP_VER_Z), vzPropGetFloat(v, VZ_PROP_VER_BULGE)});
        return out;
    }

    // The entities of the model space (erased ones left out).
    std::vector<HANDLE> ModelEntities() const {
        std::vector<HANDLE> out;
        for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e))
            out.push_back(e);
        return out;
    }

    HANDLE drawing = nullptr;
    HANDLE model = nullptr;
};

// Saves <VZ_SCREENSHOT_DIR>/<name>.png when the variable is set, for people to look at.
inline void SaveScreenshot(const QImage& image, const char* name) {
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        image.save(QString::fromUtf8(dir) + u'/' + QString::fromUtf8(name) + QStringLiteral(".png"));
}

inline QString Q(const char16_t* text) { return QString::fromUtf16(text); }

// A handle that is no engine object: the engine checks every handle it is given and refuses it.
inline HANDLE ForeignHandle() {
    static int notAnObject[16] = {};
    return notAnObject;
}

}  // namespace cent_test
