#include "engine_vector_sink.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "api/vizenta_ids.h"
#include "foundation/text_file.h"

using namespace vzapi;

namespace {

constexpr int kFitLines = 0;
constexpr int kFitBezier = 7;
constexpr int kAlignLeftBottom = 0;
constexpr int kForegroundIndex = 7;
// The width factors a text takes.
constexpr double kMinWidthFactor = 0.05, kMaxWidthFactor = 20.0;

}  // namespace

bool VectorImportCallsFound(const VzEngineCalls& engine) {
    return engine.drwNew && engine.propPutInt && engine.propGetHandle && engine.drwAddBlock &&
           engine.blockAddPoint && engine.blockAddLine && engine.blockAddPolyline && engine.plineAddVer &&
           engine.plineEnd && engine.blockAddCircle && engine.blockAddText2 && engine.propGetFloat &&
           engine.propPutFloat;
}

EngineVectorSink::EngineVectorSink(const VzEngineCalls& engine, void* drawing)
    : engine_(engine),
      drawing_(drawing),
      model_(engine.propGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL)),
      target_(model_) {}

void EngineVectorSink::SetColor(uint32_t rgb) {
    // Black is the drawing's foreground colour (palette index 7): drawn light on the engine's dark model
    // background, where true black would not be seen, and dark on paper.
    if ((rgb & 0xFFFFFFu) == 0)
        engine_.propPutInt(drawing_, VZ_PROP_DRW_COLORI, kForegroundIndex);
    else
        engine_.propPutInt(drawing_, VZ_PROP_DRW_COLORT, static_cast<int>(rgb & 0xFFFFFFu));
}

void EngineVectorSink::AddPoint(VecPoint p) {
    if (target_)
        engine_.blockAddPoint(target_, p.x, p.y);
}

void EngineVectorSink::AddLine(VecPoint a, VecPoint b) {
    if (target_)
        engine_.blockAddLine(target_, a.x, a.y, b.x, b.y);
}

void EngineVectorSink::BeginPolyline(bool closed, bool bezier) {
    // The polyline is made empty and takes its vertices as they come; the engine announces it once ended.
    polyline_ = target_ ? engine_.blockAddPolyline(target_, bezier ? kFitBezier : kFitLines, closed ? 1 : 0, 0)
                        : nullptr;
}

void EngineVectorSink::AddVertex(VecPoint p) {
    if (polyline_)
        engine_.plineAddVer(polyline_, nullptr, p.x, p.y);
}

void EngineVectorSink::EndPolyline() {
    if (polyline_)
        engine_.plineEnd(polyline_);
    polyline_ = nullptr;
}

void EngineVectorSink::AddCircle(VecPoint centre, double radius) {
    if (target_ && radius > 0.0)
        engine_.blockAddCircle(target_, centre.x, centre.y, radius, 0);
}

void EngineVectorSink::AddText(std::u16string_view text, VecPoint at, double height, double width, double angle) {
    if (!target_ || text.empty() || !(height > 0.0))
        return;
    const std::u16string terminated(text);
    void* entity = engine_.blockAddText2(target_, terminated.c_str(), at.x, at.y, kAlignLeftBottom, height, 1.0,
                                         angle, 0.0);
    if (!entity || !(width > 0.0))
        return;
    // The text's own width in its font, with the characters as they come: the width factor makes it the
    // width asked for.
    const double natural = engine_.propGetFloat(entity, VZ_PROP_TEXT_WIDTH);
    if (natural > 0.0 && std::isfinite(width / natural))
        engine_.propPutFloat(entity, VZ_PROP_TEXT_W, std::clamp(width / natural, kMinWidthFactor, kMaxWidthFactor));
}

bool EngineVectorSink::BeginBlock(std::u16string_view name) {
    const std::u16string terminated(name);
    void* block = engine_.drwAddBlock(drawing_, terminated.c_str(), 0.0, 0.0);
    if (!block)
        return false;
    target_ = block;
    return true;
}

void EngineVectorSink::EndBlock() { target_ = model_; }

int ImportVectorFile(const VzEngineCalls& engine, void* drawing, std::u16string_view fileName,
                     VectorFileReader read, VectorDrawingSetup setup) {
    if (!drawing || !read || !VectorImportCallsFound(engine))
        return 0;
    // The whole file at once: the readers work on the bytes in memory; a drawing file has no bound of its own.
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes, std::numeric_limits<size_t>::max()))
        return 0;
    const std::u16string name(fileName);
    if (!engine.drwNew(drawing, name.c_str(), nullptr))
        return 0;
    if (setup)
        setup(engine, drawing);
    EngineVectorSink sink(engine, drawing);
    read(bytes, sink);
    return 1;
}
