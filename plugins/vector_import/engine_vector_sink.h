#pragma once

// A vector reader's output written into an engine drawing through the engine's exports.

#include <string_view>

#include "engine_calls.h"
#include "vector_sink.h"

class EngineVectorSink final : public VectorSink {
public:
    // The drawing must already be emptied (vzDrwNew); entities go into its model space.
    EngineVectorSink(const VzEngineCalls& engine, void* drawing);

    void SetColor(uint32_t rgb) override;
    void AddPoint(VecPoint p) override;
    void AddLine(VecPoint a, VecPoint b) override;
    void BeginPolyline(bool closed, bool bezier) override;
    void AddVertex(VecPoint p) override;
    void EndPolyline() override;
    void AddCircle(VecPoint centre, double radius) override;
    void AddText(std::u16string_view text, VecPoint at, double height, double width, double angle) override;
    bool BeginBlock(std::u16string_view name) override;
    void EndBlock() override;

private:
    const VzEngineCalls& engine_;
    void* drawing_;
    void* model_;
    void* target_;
    void* polyline_ = nullptr;  // the polyline being given its vertices
};

// True when the engine shows every export the vector imports call.
bool VectorImportCallsFound(const VzEngineCalls& engine);

// What a vector import reads a file's bytes with, and what it sets up in the emptied drawing first (may be
// null).
using VectorFileReader = void (*)(std::string_view bytes, VectorSink& sink);
using VectorDrawingSetup = void (*)(const VzEngineCalls& engine, void* drawing);

// The import of one vector file: reads the file, empties the drawing and names it after the file, sets it up
// and writes what `read` finds into its model space. 1 when the file could be read (whatever it holds), 0
// when it could not be opened or the engine lacks a function: the drawing is then left untouched.
int ImportVectorFile(const VzEngineCalls& engine, void* drawing, std::u16string_view fileName,
                     VectorFileReader read, VectorDrawingSetup setup);
