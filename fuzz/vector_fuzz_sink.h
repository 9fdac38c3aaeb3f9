#pragma once

// The output of the vector readers under fuzzing: every entity is checked for what the engine relies on
// (finite coordinates, polylines of two points or more, Bezier control polygons of 1 + 3k points, blocks
// opened before they are closed); a fault aborts.

#include <cmath>
#include <cstdlib>

#include "vector_sink.h"

class CheckingVectorSink final : public VectorSink {
public:
    void SetColor(uint32_t rgb) override {
        if (rgb > 0xFFFFFFu)
            std::abort();
    }
    void AddPoint(VecPoint p) override { Check(p); }
    void AddLine(VecPoint a, VecPoint b) override {
        Check(a);
        Check(b);
    }
    void AddPolyline(const std::vector<VecPoint>& points, bool closed, bool bezier) override {
        if (points.size() < 2 || (bezier && (points.size() - 1) % 3 != 0))
            std::abort();
        for (const VecPoint& p : points)
            Check(p);
        (void)closed;
    }
    void AddCircle(VecPoint centre, double radius) override {
        Check(centre);
        if (!std::isfinite(radius) || radius <= 0.0)
            std::abort();
    }
    void AddText(std::u16string_view text, VecPoint at, double height, double width, double angle) override {
        Check(at);
        if (text.empty() || !std::isfinite(height) || height <= 0.0 || !std::isfinite(width) || width < 0.0 ||
            !std::isfinite(angle))
            std::abort();
    }
    bool BeginBlock(std::u16string_view name) override {
        if (inBlock_ || name.size() > 253)
            std::abort();
        inBlock_ = true;
        return true;
    }
    void EndBlock() override {
        if (!inBlock_)
            std::abort();
        inBlock_ = false;
    }
    void Finish() const {
        if (inBlock_)
            std::abort();  // the reader closes the block it opened
    }

private:
    void Check(VecPoint p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            std::abort();
        sum_ += p.x + p.y;
    }
    bool inBlock_ = false;
    double sum_ = 0.0;
};
