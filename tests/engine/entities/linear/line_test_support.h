#pragma once

// A drawing with its defaults for the line tests, with helpers to make lines, dimension styles and draw
// buffers; checks against Python run through RunSystemPython.

#include <gtest/gtest.h>

#include <string>

#include "../../database/db_entity_fixture.h"
#include "../../foundation/text_test_python.h"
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

    static VzDrawBuffer Buffer(uint64_t points = 1000, uint64_t runs = 100) {
        VzDrawBuffer b;
        b.Allocate(points, runs);
        return b;
    }
};
