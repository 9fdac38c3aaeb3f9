#pragma once

#include <cstdint>

class CQyObject;
class VzDbTIN;

// The live TIN entity a handle names; null for any other handle.
VzDbTIN* AsTin(const void* handle);

// Isolines are the surface's polyline items (CItemPline).
enum class TinItemKind { PointType, Point, Triangle, Polyline };

// An item (point type, point, triangle or isoline) that the TIN exports handed out among the last few and whose
// TIN still has it, its list unchanged since; null for any other handle (nothing of it is read).
// `origin` (when given) receives what tells this item's list apart from any list before or after it: the
// TIN's live serial and the change count of the list the item is in.
struct TinItemOrigin {
    uint64_t tinSerial = 0;
    uint64_t listChanges = 0;
};
CQyObject* RecentTinItem(const void* handle, TinItemKind& kind, TinItemOrigin* origin = nullptr);

// The properties of TIN items (680..761) and of isolines (781..786): 1 when answered or taken, 0 for an item that is none of the
// recent ones, an id its kind does not have, or a refused value.
int32_t TinItemPropGet(void* handle, int32_t id);
int32_t TinItemPropPut(void* handle, int32_t id, int32_t kind);
