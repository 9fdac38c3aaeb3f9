#pragma once

// A vector reader's output kept as a list of entities, for the tests to look at.

#include <cmath>
#include <string>
#include <vector>

#include "vector_sink.h"

namespace vector_test {

struct Entity {
    enum Kind { kPoint, kLine, kPolyline, kBezier, kCircle, kText } kind = kPoint;
    std::vector<VecPoint> points;  // the centre alone for a circle, the position for a text
    bool closed = false;
    double size = 0.0;  // radius of a circle, height of a text
    double width = 0.0;  // of a text, along its baseline
    double angle = 0.0;  // of a text, radians
    std::u16string text;
    uint32_t color = 0xFFFFFFFF;  // none set
    std::u16string block;         // empty: model space
};

class RecordingSink final : public VectorSink {
public:
    void SetColor(uint32_t rgb) override {
        outOfOrder += polylineOpen ? 1 : 0;
        color_ = rgb;
    }
    void AddPoint(VecPoint p) override { Add(Entity::kPoint, {p}); }
    void AddLine(VecPoint a, VecPoint b) override { Add(Entity::kLine, {a, b}); }
    void BeginPolyline(bool closed, bool bezier) override {
        Add(bezier ? Entity::kBezier : Entity::kPolyline, {}).closed = closed;
        polylineOpen = true;
    }
    void AddVertex(VecPoint p) override {
        if (!polylineOpen)
            ++outOfOrder;
        else
            entities.back().points.push_back(p);
    }
    void EndPolyline() override {
        outOfOrder += polylineOpen ? 0 : 1;
        polylineOpen = false;
    }
    void AddCircle(VecPoint centre, double radius) override { Add(Entity::kCircle, {centre}).size = radius; }
    void AddText(std::u16string_view text, VecPoint at, double height, double width, double angle) override {
        Entity& e = Add(Entity::kText, {at});
        e.text = std::u16string(text);
        e.size = height;
        e.width = width;
        e.angle = angle;
    }
    bool BeginBlock(std::u16string_view name) override {
        outOfOrder += polylineOpen ? 1 : 0;
        blocks.emplace_back(name);
        block_ = std::u16string(name);
        return true;
    }
    void EndBlock() override {
        outOfOrder += polylineOpen ? 1 : 0;
        block_.clear();
    }

    size_t Count(Entity::Kind kind) const {
        size_t n = 0;
        for (const Entity& e : entities)
            n += e.kind == kind ? 1 : 0;
        return n;
    }
    // Every point of every stroke (points, lines, polylines), in order.
    size_t StrokeVertices() const {
        size_t n = 0;
        for (const Entity& e : entities)
            if (e.kind == Entity::kPoint || e.kind == Entity::kLine || e.kind == Entity::kPolyline)
                n += e.points.size();
        return n;
    }

    std::vector<Entity> entities;
    std::vector<std::u16string> blocks;
    // A polyline begun and not yet ended; calls that came where they should not (anything but vertices
    // between a polyline's begin and end, a vertex or an end outside one).
    bool polylineOpen = false;
    size_t outOfOrder = 0;

private:
    Entity& Add(Entity::Kind kind, std::vector<VecPoint> points) {
        outOfOrder += polylineOpen ? 1 : 0;
        Entity e;
        e.kind = kind;
        e.points = std::move(points);
        e.color = color_;
        e.block = block_;
        entities.push_back(std::move(e));
        return entities.back();
    }
    uint32_t color_ = 0xFFFFFFFF;
    std::u16string block_;
};

inline bool Near(VecPoint a, VecPoint b, double tolerance = 1e-9) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace vector_test
