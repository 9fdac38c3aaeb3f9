#pragma once

// A drawing with its defaults for the line tests, with helpers to make lines, dimension styles and draw
// buffers.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../../database/db_entity_fixture.h"
#include "database/dim_style.h"
#include "database/key_state.h"
#include "database/prop_exchange.h"
#include "entities/linear/line.h"
#include "foundation/geometry/draw_buffer.h"

class LineTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
    }
    void TearDown() override {
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
        DbEntityTest::TearDown();
    }

    // A line of the model space with its extents computed.
    VzDbLine* Line(double x1, double y1, double x2, double y2) {
        VzDbLine* line = AddLine(x1, y1, x2, y2);
        line->Update();
        return line;
    }

    // A dimension style whose arrows have these codes (arrow size 2.5, scale 1); an empty name takes the
    // first free "Style<n>".
    VzDbDimStyle* Style(std::u16string_view name, int64_t first, int64_t second) {
        VzDbDimStyle* style = drawing->DimStyles().Add(name);
        style->settings.arrow1 = first;
        style->settings.arrow2 = second;
        return style;
    }

    // Runs a program with the system's Python; its standard output, or the empty text when it failed.
    static std::string RunPython(const std::string& program) {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("vz_line_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const fs::path script = dir / "check.py";
        const fs::path output = dir / "out.txt";
        std::ofstream(script) << program;
        const std::string cmd =
            std::string(VZ_TEST_SYSTEM_PYTHON) + " " + script.string() + " > " + output.string() + " 2>/dev/null";
        const int rc = std::system(cmd.c_str());
        std::ifstream in(output);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove_all(dir);
        return rc == 0 ? text : std::string();
    }

    static VzDrawBuffer Buffer(uint64_t points = 1000, uint64_t runs = 100) {
        VzDrawBuffer b;
        b.Allocate(points, runs);
        return b;
    }
};
