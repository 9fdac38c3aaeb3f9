#include <cstdint>
#include <optional>

#include "foundation/geometry/polygon_list.h"
#include "foundation/vz_stream.h"

// The polygon list's stream record, in files, memory blocks and the clipboard.

namespace {

// Smallest stored size of one item (user value, vertex count) and of one vertex (x, y).
constexpr uint64_t kItemBytes = 16;
constexpr uint64_t kVertexBytes = 16;

// A count read from the record is usable when it is not negative, below the sane bound and, where the
// stream's size is known, backed by enough bytes for `unit` bytes each.
bool CountFits(const VzStream& s, int64_t n, uint64_t unit) {
    if (n < 0 || n > kPolygonListMaxCount)
        return false;
    const std::optional<uint64_t> left = StreamBytesLeft(s);
    return !left || static_cast<uint64_t>(n) <= *left / unit;
}

void WriteDouble(VzStream& s, double value) { StreamWrite(s, &value, sizeof value); }

bool Fail(VzStream& s) {
    s.error = true;
    return false;
}

}  // namespace

bool PolygonListWrite(const PolygonList& list, VzStream& stream) {
    int64_t items = 0;
    for (const CItemPline* item = FirstPolygonItem(list); item; item = NextPolygonItem(item))
        ++items;
    stream.WriteInt64(items);
    stream.WriteInt64(list.headerValue1);
    stream.WriteInt64(list.headerValue2);
    for (double v : list.values)
        WriteDouble(stream, v);
    for (const CItemPline* item = FirstPolygonItem(list); item && !stream.error; item = NextPolygonItem(item)) {
        // The count written is the number of vertices written, whatever the item's own count says.
        int64_t vertices = 0;
        for (const CGeVertex* v = item->First(); v; v = v->Next())
            ++vertices;
        stream.WriteInt64(static_cast<int64_t>(item->userValue));
        stream.WriteInt64(vertices);
        for (const CGeVertex* v = item->First(); v; v = v->Next()) {
            WriteDouble(stream, v->x);
            WriteDouble(stream, v->y);
        }
    }
    return !stream.error;
}

bool PolygonListRead(PolygonList& list, VzStream& stream) {
    list.Clear();
    const int64_t items = stream.ReadInt64();
    const int64_t header1 = stream.ReadInt64();
    const int64_t header2 = stream.ReadInt64();
    double values[5];
    for (double& v : values)
        v = StreamReadDouble(stream);
    if (stream.error)
        return false;
    list.headerValue1 = header1;
    list.headerValue2 = header2;
    for (int i = 0; i < 5; ++i)
        list.values[i] = values[i];
    if (!CountFits(stream, items, kItemBytes))
        return Fail(stream);

    for (int64_t i = 0; i < items; ++i) {
        const uint64_t userValue = static_cast<uint64_t>(stream.ReadInt64());
        const int64_t vertices = stream.ReadInt64();
        if (stream.error)
            return false;
        if (!CountFits(stream, vertices, kVertexBytes))
            return Fail(stream);
        // The item joins the list only once it is complete: a damaged record leaves the items before it.
        auto* item = new CItemPline(userValue);
        for (int64_t j = 0; j < vertices && !stream.error; ++j) {
            const double x = StreamReadDouble(stream);
            const double y = StreamReadDouble(stream);
            if (!stream.error)
                item->AddVertexXY(x, y);
        }
        if (stream.error) {
            delete item;
            return false;
        }
        list.Append(item);
    }
    return true;
}

bool PolygonListReadMemory(PolygonList& list, const void* block, uint64_t size) {
    list.Clear();
    if (!block || size == 0)
        return false;
    VzStream stream;
    // The stream only reads from the block.
    if (!StreamOpenMemory(stream, const_cast<void*>(block), size))
        return false;
    const bool ok = PolygonListRead(list, stream);
    StreamClose(stream);
    return ok;
}

uint64_t PolygonListWriteMemory(const PolygonList& list, void* block, uint64_t size) {
    VzStream stream;
    if (!block)
        size = 1;  // a counting stream: the measuring pass
    if (!StreamOpenMemory(stream, block, size))
        return 0;
    const bool ok = PolygonListWrite(list, stream);
    const uint64_t written = StreamClose(stream);
    return ok ? written + 8 : 0;
}

std::vector<uint8_t> PolygonListToClipboardData(const PolygonList& list) {
    const uint64_t measured = PolygonListWriteMemory(list, nullptr, 0);
    if (measured < 8)
        return {};
    const uint64_t recordSize = measured - 8;
    std::vector<uint8_t> data(static_cast<size_t>(recordSize) + 40, 0);
    // The stream needs room for one byte more than it writes.
    if (PolygonListWriteMemory(list, data.data(), recordSize + 8) != measured)
        return {};
    return data;
}

bool PolygonListFromClipboardData(PolygonList& list, const void* data, size_t size) {
    if (PolygonListReadMemory(list, data, size))
        return true;
    list.Clear();
    return false;
}
