#pragma once

#include <cstdint>

class CQyObject;

enum class TinItemKind { PointType, Point, Triangle };

// An item (point type, point or triangle) that the TIN exports handed out among the last few and whose
// TIN still has it, its list unchanged since; null for any other handle (nothing of it is read).
CQyObject* RecentTinItem(const void* handle, TinItemKind& kind);

// The properties of TIN items (680..761): 1 when answered or taken, 0 for an item that is none of the
// recent ones, an id its kind does not have, or a refused value.
int32_t TinItemPropGet(void* handle, int32_t id);
int32_t TinItemPropPut(void* handle, int32_t id, int32_t kind);
