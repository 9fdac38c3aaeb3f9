#pragma once

// One announced change of a polyline, as its property setters make it: the state before is taken when the
// change begins, the vertex values the setter changes are noted as it goes, and at the end the change is
// announced once (event 135 through the notifiers, which also record the announced value for undo) and the
// whole change is kept in one state record after it, so that undo and redo restore exactly what the
// setter touched, a closing vertex included, however many vertices that was.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "entities/linear/polyline.h"

// The vertex values a property change may touch.
enum class VzVertexField : int32_t { Bulge = 0, StartWidth = 1, EndWidth = 2, Z = 3 };

// What a property change may touch, on one side of the change (before or after it).
struct VzPlineStateSide {
    struct Entry {
        int32_t index = 0;  // vertex index
        int32_t field = 0;  // VzVertexField
        double value = 0.0;
    };

    uint32_t plineFlags = 0;
    uint32_t entityBits = 0;  // the entity's closed and filled bits
    uint32_t fillColor = 0;
    int32_t fit = 0;
    int32_t vertexCount = 0;
    double width = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double roundRadius = 0.0;
    double elevation = 0.0;
    // The closing vertex that the side with one vertex more has at its end.
    double closeX = 0.0;
    double closeY = 0.0;
    double closeZ = 0.0;
    std::vector<Entry> entries;  // in increasing vertex order

    // The polyline's flags and fields (no vertex values).
    static VzPlineStateSide Capture(const VzDbPolyline& pl);
    // Whether the flags and fields are the same (NaN equal to NaN).
    bool SameFields(const VzPlineStateSide& other) const;
    // The side as raw bytes in the text slot of an undo record, and back; Unpack refuses a text whose
    // length does not match what it announces.
    std::u16string Pack() const;
    bool Unpack(std::u16string_view text);
    // Puts the side back: the closing vertex (appended or removed), the flags and fields, the vertex
    // values; then marks the polyline changed.
    void ApplyTo(VzDbPolyline& pl) const;
};

class VzPlineChange {
public:
    explicit VzPlineChange(VzDbPolyline& pl);

    // A vertex value the setter is changing (call it for values that really change).
    void Vertex(int64_t index, VzVertexField field, double oldValue, double newValue);
    // The setter appended a closing vertex at the point.
    void ClosingVertex(const CGePoint& p, double z);

    // After the setter changed the polyline: false when nothing differs from the state before. Otherwise
    // the polyline is marked changed (and its associated hatches follow) before the host hears of it,
    // then, unless the block is quiet, the change is announced with the value pair and the state record
    // is appended after the announced record; true.
    bool AnnounceInt(int32_t id, int32_t oldValue, int32_t newValue);
    bool AnnounceBool(int32_t id, bool oldValue, bool newValue);
    bool AnnounceDouble(int32_t id, double oldValue, double newValue, int32_t index = 0);

private:
    enum class Kind { Int, Bool, Double };
    bool Finish(int32_t id, Kind kind, double oldValue, double newValue, int32_t index);

    VzDbPolyline& pl_;
    VzPlineStateSide before_;
    VzPlineStateSide after_;
    bool closing_ = false;
};
