#pragma once

// Change notification of the drawing database. Every setter that reports a change calls exactly one of
// these notifiers after storing the new value: the notifier fires the host's event (135 for an entity,
// 134 for the drawing, 132 for an added entity), then appends the undo record while the drawing's undo
// list has a group open and recording is on, and last sets the drawing's changed flag.
//
// The notifiers do not look at the block's notifications-suppressed flag: setters test it themselves
// before they call. The drawing is the entity's drawing; a null drawing fires the event only.

#include <cstdint>
#include <string_view>

class VzDrawing;
class VzDbEntity;

// Entity properties, by value type (event 135, undo kind 11).
void NotifyEntPropInt(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, int32_t oldValue,
                      int32_t newValue);
// Record references (reported and recorded as the records' ids) and other 64-bit values.
void NotifyEntPropInt64(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, int64_t oldValue,
                        int64_t newValue);
// Coordinates, sizes and angles; the index names the element (the vertex of a polyline vertex property).
void NotifyEntPropDouble(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, double oldValue,
                         double newValue, int32_t index = 0);
// Flags (0 or 1).
void NotifyEntPropBool(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, bool oldValue,
                       bool newValue);
// Texts: the event carries copies of both texts in text 1 and text 2; undo kind 0x1000B.
void NotifyEntPropText(VzDrawing* drawing, VzDbEntity* entity, int32_t propId, std::u16string_view oldValue,
                       std::u16string_view newValue);

// Drawing properties (event 134, undo kind 10): 3093, 3096 and other 32-bit settings.
void NotifyDrwProp(VzDrawing* drawing, int32_t propId, int32_t oldValue, int32_t newValue);
// The double-valued twin, for the line weight scale (3094).
void NotifyDrwPropDouble(VzDrawing* drawing, int32_t propId, double oldValue, double newValue);

// Announces a new entity (event 132, undo kind 12). While the host procedure runs, the owner block's
// notifications-suppressed flag is cleared so that the host's changes to the new entity are reported and
// recorded. With a group open and recording on the addition joins that group; else, with ownGroup and
// recording on, it becomes an undo step of its own (begin, add, end).
void NotifyEntityAdded(VzDrawing* drawing, VzDbEntity* entity, bool ownGroup);
