#include "dxf_drawn.h"

#include <utility>

DxfWholeEntities::DxfWholeEntities(const VzEngineCalls& engine, void* drawing)
    : vz_(engine), drawing_(drawing), clip_(engine.cRectsGetActive(drawing)) {
    if (clip_)
        vz_.cRectsActive(drawing_, nullptr);
}

DxfWholeEntities::~DxfWholeEntities() {
    if (clip_)
        vz_.cRectsActive(drawing_, clip_);
}

std::vector<DxfChain> DrawnChains(const VzEngineCalls& engine, void* entity) {
    // The outlines, a curve in as few points as keep it within a share of each piece's size: the view's
    // step count would write a long gentle curve in many times the points it needs.
    constexpr int kOutlines = 1, kFlatCurves = 4;
    std::vector<DxfChain> chains;
    if (engine.expEntity(entity, -1, kOutlines | kFlatCurves, 0) <= 0)
        return chains;
    while (engine.expGetPline(0.0) > 0) {
        DxfChain chain;
        CGePoint p;
        while (engine.expGetVertex(&p.x, &p.y))
            chain.points.push_back(p);
        if (chain.points.empty())
            continue;
        // The engine gives a closed chain with its first point again at its end.
        if (chain.points.size() > 3 && chain.points.front().x == chain.points.back().x &&
            chain.points.front().y == chain.points.back().y) {
            chain.points.pop_back();
            chain.closed = true;
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

DxfHatchDrawing HatchDrawing(std::vector<DxfChain> chains, bool solid) {
    // A hatch drawn with its lines gives its boundary loops, then one chain of one or two points per
    // segment; a hatch drawn filled gives its loops alone.
    DxfHatchDrawing drawing;
    std::vector<DxfChain> loops;
    for (DxfChain& chain : chains)
        (chain.points.size() <= 2 ? drawing.lines : loops).push_back(std::move(chain));
    if (!solid && drawing.lines.size() >= 3)
        return drawing;
    drawing.lines.clear();
    for (DxfChain& loop : loops)
        if (loop.points.size() >= 3)
            drawing.fill.push_back(std::move(loop.points));
    return drawing;
}
