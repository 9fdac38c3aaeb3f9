#pragma once

// A drawing with its default records and one line in the model space, with the engine-wide state of the
// exported API (error code, shared text, property registers, events, global settings) at its library-load
// values before and after each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/api_create_state.h"
#include "api/api_drawing_state.h"
#include "api/api_entity_state.h"
#include "api/api_file.h"
#include "api/api_frame.h"
#include "api/api_xdata.h"
#include "api/global_props.h"
#include "api/prop_dispatch.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/filling.h"
#include "database/undo.h"
#include "entities/linear/line.h"
#include "foundation/geometry/geom_state.h"
#include "service/engine_settings.h"
#include "service/selection_settings.h"

class ApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetApiState();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        ms = drawing->ModelSpace();
        ASSERT_NE(ms, nullptr);
        line = ms->AddLine(CGePoint{0.0, 0.0}, CGePoint{3.0, 4.0});
        ASSERT_NE(line, nullptr);
        line->Update();
    }

    void TearDown() override {
        drawing.reset();
        ResetApiState();
    }

    static void ResetApiState() {
        ApiFrameState().Reset();
        EngineEventState().Reset();
        EngineGlobalProps().Reset();
        EngineSelSettings().Reset();
        EngineSettings().Reset();
        EntityState().Reset();
        ResetGeometryState();
        ApiCreateState().Reset();
        ApiDrawingState().Reset();
        ApiEntityState().Reset();
        ApiMemoryImageState().Reset();
        EngineFillingFamily().Reset();
        XDataCursorState().Reset();
    }

    // Add-entity records of the drawing's undo list (the open group included) that name the entity.
    size_t AddRecords(const void* entity) const {
        size_t n = 0;
        for (const CQyObject* r = drawing->undo.Records().GetFirst(); r; r = r->GetNextItem()) {
            const auto* add = dynamic_cast<const CUndoAddEntity*>(r);
            if (add && add->entity == entity)
                ++n;
        }
        return n;
    }

    // The shared text as a string (the pointer the API returned must be that buffer).
    static std::u16string Text(const char16_t* p) { return p ? std::u16string(p) : std::u16string(u"<null>"); }

    std::unique_ptr<VzDrawing> drawing;
    VzDbBlock* ms = nullptr;
    VzDbLine* line = nullptr;
};
