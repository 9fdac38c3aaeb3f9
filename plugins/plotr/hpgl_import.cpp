/*
 * Feeds plot bytes to a scanner that drives a plotter, which draws into the sink; the file import
 * passes this reader and the dark-sheet set-up to the shared vector import.
 */
#include "hpgl_import.h"

#include "api/vizenta_ids.h"
#include "engine_vector_sink.h"
#include "hpgl_plotter.h"
#include "hpgl_scanner.h"

namespace {

using namespace vzapi;

// A plot is shown as on a plotter's preview: light pens on a dark sheet.
void SetUpPlotDrawing(const VzEngineCalls& engine, void* drawing) {
    engine.propPutInt(drawing, VZ_PROP_DRW_COLORBACKM, 0x323232);
    engine.propPutInt(drawing, VZ_PROP_DRW_COLORFOREM, 0xFFFFFF);
    engine.propPutInt(drawing, VZ_PROP_DRW_COLORCURSORM, 0x96DCDC);
    engine.propPutInt(drawing, VZ_PROP_DRW_LWDISPLAY, 1);
    engine.propPutInt(drawing, VZ_PROP_DRW_LWIDTH, -3);
    engine.propPutInt(drawing, VZ_PROP_DRW_LWDEFAULT, 350);
}

}  // namespace

void ReadHpglPlot(std::string_view bytes, VectorSink& sink) {
    // A fresh plotter for each plot keeps pens, scaling and position from carrying over into the
    // next.
    HpglPlotter plotter(sink);
    ScanHpgl(bytes, plotter);
}

int ImportHpglFile(const VzEngineCalls& engine, void* drawing, std::u16string_view fileName) {
    return ImportVectorFile(engine, drawing, fileName, &ReadHpglPlot, &SetUpPlotDrawing);
}
