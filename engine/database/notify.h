#pragma once

// Change notification of the drawing database. Every setter that reports a change calls exactly one of
// these notifiers after storing the new value: the notifier fires the host's event (135 for an entity,
// 134 for the drawing, 132 for an added entity), then appends the undo record while the drawing's undo
// list has a group open and recording is on, and last sets the drawing's changed flag.
//
// The notifiers do not look at the block's notifications-suppressed flag: setters test it themselves
// before they call. The drawing is the entity's drawing; a null drawing fires the event only.
//
// The host's procedure may free the entity, its block or its whole drawing. The entity notifiers go on only
// with what outlived it, and answer whether the entity (and the drawing, when one was given) did: code that
// reports a change never touches the entity after a report unless the answer was true. Entities report
// through VzDbEntity::ReportChanges, which holds to this for every value of a change.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class VzDrawing;
class VzDbEntity;

// Entity properties, by value type (event 135, undo kind 11). Each answers whether the entity (and the
// drawing, when given) outlived the host's procedure.
bool NotifyEntPropInt(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, int32_t oldValue,
                      int32_t newValue);
// Record references (reported and recorded as the records' ids) and other 64-bit values.
bool NotifyEntPropInt64(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, int64_t oldValue,
                        int64_t newValue);
// Coordinates, sizes and angles; the index names the element (the vertex of a polyline vertex property).
bool NotifyEntPropDouble(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, double oldValue,
                         double newValue, int32_t index = 0);
// Flags (0 or 1).
bool NotifyEntPropBool(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, bool oldValue,
                       bool newValue);
// Texts: the event carries copies of both texts in text 1 and text 2; undo kind 0x1000B.
bool NotifyEntPropText(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, std::u16string_view oldValue,
                       std::u16string_view newValue);

// One changed value of an entity: the property, the element it belongs to (a vertex's index) and the value
// before and after, of the kind of one of the notifiers above (the texts of a text value are kept by the
// VzPropChanges that holds it).
struct VzPropChange {
    enum class Kind : uint8_t { Int, Int64, Double, Bool, Text };
    Kind kind = Kind::Double;
    int32_t propId = 0;
    int32_t index = 0;
    double oldValue = 0.0;  // Double
    double newValue = 0.0;
    int64_t oldInt = 0;  // Int, Int64, Bool (0 or 1); Text: the number of its pair of texts
    int64_t newInt = 0;
};

// The changed values of one change of an entity, in the order they are to be reported (see
// VzDbEntity::ReportChanges). A value given unchanged is left out; two NaNs count as the same value. The
// few values of most changes are kept without an allocation.
class VzPropChanges {
public:
    VzPropChanges& Int(int32_t propId, int32_t oldValue, int32_t newValue);
    VzPropChanges& Int64(int32_t propId, int64_t oldValue, int64_t newValue);
    VzPropChanges& Double(int32_t propId, double oldValue, double newValue, int32_t index = 0);
    VzPropChanges& Bool(int32_t propId, bool oldValue, bool newValue);
    VzPropChanges& Text(int32_t propId, std::u16string_view oldValue, std::u16string_view newValue);

    bool Empty() const { return count_ == 0; }
    size_t Count() const { return count_; }
    const VzPropChange& Item(size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }
    // The old (first) and new text of a text value.
    const std::u16string& OldText(const VzPropChange& c) const { return texts_[static_cast<size_t>(c.oldInt)]; }
    const std::u16string& NewText(const VzPropChange& c) const { return texts_[static_cast<size_t>(c.newInt)]; }

private:
    static constexpr size_t kInline = 8;
    void Add(const VzPropChange& change);

    std::array<VzPropChange, kInline> inline_{};
    std::vector<VzPropChange> more_;
    std::vector<std::u16string> texts_;
    size_t count_ = 0;
};

// Reports changed value `i` of the changes through the notifier of its kind, with the same answer.
bool NotifyEntProp(VzDrawing* drawing, VzDbEntity* entity, const VzPropChanges& changes, size_t i);

// Drawing properties (event 134, undo kind 10): 3093, 3096 and other 32-bit settings.
void NotifyDrwProp(VzDrawing* drawing, int32_t propId, int32_t oldValue, int32_t newValue);
// The double-valued twin, for the line weight scale (3094).
void NotifyDrwPropDouble(VzDrawing* drawing, int32_t propId, double oldValue, double newValue);

// Announces a new entity (event 132, undo kind 12). While the host procedure runs, the owner block's
// notifications-suppressed flag is cleared so that the host's changes to the new entity are reported and
// recorded. With a group open and recording on the addition joins that group; else, with ownGroup and
// recording on, it becomes an undo step of its own (begin, add, end).
void NotifyEntityAdded(VzDrawing* drawing, VzDbEntity* entity, bool ownGroup);
