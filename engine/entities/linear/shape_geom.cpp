// The shape's geometry record: a snapshot of every member's geometry and extents and of the handle, taken
// before a preview transform and put back afterwards.
//
// Layout: the member count (64-bit), then per member its record size (64-bit), its record and its extents
// (four doubles), then the base point and the direction point (four doubles). The record never goes past the
// size the caller gives: one that does not fit is kept privately, and SetGeom reads that copy first.
#include <cstring>

#include "entities/linear/shape.h"

namespace {

constexpr size_t kWord = sizeof(uint64_t);
constexpr size_t kBoxSize = 4 * sizeof(double);

class Writer {
public:
    Writer(uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t* Take(size_t n) {
        if (n > size_ - pos_)
            return nullptr;
        uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    bool Put(const void* src, size_t n) {
        uint8_t* p = Take(n);
        if (p && n)
            std::memcpy(p, src, n);
        return p != nullptr;
    }

private:
    uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    const uint8_t* Take(size_t n) {
        if (n > size_ - pos_)
            return nullptr;
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    bool Get(void* dst, size_t n) {
        const uint8_t* p = Take(n);
        if (p && n)
            std::memcpy(dst, p, n);
        return p != nullptr;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace

size_t VzDbShape::GeometryRecordSize() const {
    size_t need = kWord + kBoxSize;
    for (const VzDbEntity* m = FirstMember(); m; m = NextMember(m))
        need += kWord + m->GetGeomSize() + kBoxSize;
    return need;
}

int32_t VzDbShape::WriteGeometry(uint8_t* target, size_t capacity) const {
    Writer w(target, capacity);
    const uint64_t count = MemberCount();
    w.Put(&count, kWord);
    int32_t written = 0;
    for (const VzDbEntity* m = FirstMember(); m; m = NextMember(m)) {
        const uint64_t length = m->GetGeomSize();
        w.Put(&length, kWord);
        uint8_t* record = w.Take(static_cast<size_t>(length));
        if (record && length > 0 && !m->GetGeom(record, static_cast<size_t>(length)))
            std::memset(record, 0, static_cast<size_t>(length));
        const double box[4] = {m->extents.x1, m->extents.y1, m->extents.x2, m->extents.y2};
        w.Put(box, kBoxSize);
        ++written;
    }
    const double handle[4] = {basePoint.x, basePoint.y, dirPoint.x, dirPoint.y};
    w.Put(handle, kBoxSize);
    return written;
}

bool VzDbShape::ReadGeometry(const uint8_t* source, size_t available) {
    Reader r(source, available);
    uint64_t count = 0;
    if (!r.Get(&count, kWord) || count != MemberCount())
        return false;  // not a snapshot of this shape as it is now
    for (VzDbEntity* m = FirstMember(); m; m = NextMember(m)) {
        uint64_t length = 0;
        if (!r.Get(&length, kWord))
            break;
        const uint8_t* data = r.Take(static_cast<size_t>(length));
        double box[4];
        if (!data || !r.Get(box, kBoxSize))
            break;
        if (length == m->GetGeomSize() && length > 0)
            m->SetGeom(data, static_cast<size_t>(length));
        m->SetExtents(CGeLine{box[0], box[1], box[2], box[3]});
    }
    double handle[4];
    if (r.Get(handle, kBoxSize)) {
        basePoint = CGePoint{handle[0], handle[1]};
        dirPoint = CGePoint{handle[2], handle[3]};
    }
    return true;
}

bool VzDbShape::GetGeom(void* out, size_t size) const {
    const size_t need = GeometryRecordSize();
    uint8_t* target = geomOverflow_.Target(out, size, need);
    if (!target)
        return false;
    storedCount = WriteGeometry(target, need);
    return true;
}

bool VzDbShape::SetGeom(const void* record, size_t size) {
    const VzGeomOverflow::Record from = geomOverflow_.Source(record, size);
    storedCount = 0;
    return from.data && ReadGeometry(from.data, from.size);
}

// Undo keeps the whole record in its own bytes: no stored member count, no private copy involved, so a
// preview between the edit and its undo cannot disturb it.
std::vector<uint8_t> VzDbShape::TakeGeometrySnapshot() const {
    std::vector<uint8_t> bytes(GeometryRecordSize());
    WriteGeometry(bytes.data(), bytes.size());
    return bytes;
}

bool VzDbShape::PutGeometrySnapshot(const std::vector<uint8_t>& bytes) {
    return !bytes.empty() && ReadGeometry(bytes.data(), bytes.size());
}
