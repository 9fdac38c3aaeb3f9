#pragma once

// The output of the vector readers under fuzzing: every entity is checked for what the engine relies on
// (finite coordinates, polylines of two points or more given between their begin and end, Bezier control
// polygons of 1 + 3k points, blocks opened before they are closed); a fault aborts.

#include <cmath>
#include <cstdlib>

#include "vector_sink.h"

class CheckingVectorSink final : public VectorSink {
public:
    void SetColor(uint32_t rgb) override {
        NotInPolyline();
        if (rgb > 0xFFFFFFu)
            std::abort();
    }
    void AddPoint(VecPoint p) override {
        NotInPolyline();
        Check(p);
    }
    void AddLine(VecPoint a, VecPoint b) override {
        NotInPolyline();
        Check(a);
        Check(b);
    }
    void BeginPolyline(bool closed, bool bezier) override {
        NotInPolyline();
        (void)closed;
        inPolyline_ = true;
        bezier_ = bezier;
        vertices_ = 0;
    }
    void AddVertex(VecPoint p) override {
        if (!inPolyline_)
            std::abort();
        Check(p);
        ++vertices_;
    }
    void EndPolyline() override {
        if (!inPolyline_ || vertices_ < 2 || (bezier_ && (vertices_ - 1) % 3 != 0))
            std::abort();
        inPolyline_ = false;
    }
    void AddCircle(VecPoint centre, double radius) override {
        NotInPolyline();
        Check(centre);
        if (!std::isfinite(radius) || radius <= 0.0)
            std::abort();
    }
    void AddText(std::u16string_view text, VecPoint at, double height, double width, double angle) override {
        NotInPolyline();
        Check(at);
        if (text.empty() || !std::isfinite(height) || height <= 0.0 || !std::isfinite(width) || width < 0.0 ||
            !std::isfinite(angle))
            std::abort();
    }
    bool BeginBlock(std::u16string_view name) override {
        NotInPolyline();
        if (inBlock_ || name.size() > 253)
            std::abort();
        inBlock_ = true;
        return true;
    }
    void EndBlock() override {
        NotInPolyline();
        if (!inBlock_)
            std::abort();
        inBlock_ = false;
    }
    void Finish() const {
        if (inBlock_ || inPolyline_)
            std::abort();  // the reader closes the block and the polyline it opened
    }

private:
    void NotInPolyline() const {
        if (inPolyline_)
            std::abort();  // nothing comes between a polyline's begin and end
    }
    void Check(VecPoint p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            std::abort();
        sum_ += p.x + p.y;
    }
    bool inBlock_ = false;
    bool inPolyline_ = false;
    bool bezier_ = false;
    size_t vertices_ = 0;
    double sum_ = 0.0;
};
