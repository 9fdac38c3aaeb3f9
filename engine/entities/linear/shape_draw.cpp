// Drawing, extents and hit test of the shape: members chained end to end into paths.
#include <algorithm>
#include <cmath>
#include <vector>

#include "entities/linear/shape.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/polyline.h"

namespace {

bool EndsMeet(const CGePoint& a, const CGePoint& b) {
    return std::fabs(a.x - b.x) <= VzDbShape::kJoinTolerance && std::fabs(a.y - b.y) <= VzDbShape::kJoinTolerance;
}

// Copies what fits of the points into the buffer as one run: runs only while there is room for another,
// points until the point capacity is reached. False when nothing was added or something was cut.
bool AddCapped(VzDrawBuffer& out, const CGePoint* pts, size_t n, uint8_t flag, bool& truncated) {
    if (n == 0)
        return false;
    if (out.runCount >= out.runCapacity || out.pointCount + 1 >= out.pointCapacity) {
        truncated = true;
        return false;
    }
    const uint64_t room = out.pointCapacity - out.pointCount - 1;  // AddPoints needs count + n below it
    if (n > room) {
        n = static_cast<size_t>(room);
        truncated = true;
    }
    return out.AddPoints(pts, n, flag);
}

// Appends the runs of the member buffer: whole when they fit, else run by run as far as they go.
bool AppendRuns(VzDrawBuffer& out, const VzDrawBuffer& member, bool& truncated) {
    if (out.Append(member))
        return true;
    bool any = false;
    for (uint64_t r = 0; r < member.runCount; ++r) {
        const uint64_t n = member.RunPointCount(r);
        if (AddCapped(out, member.points.data() + member.RunStart(r), static_cast<size_t>(n), member.runFlags[r],
                      truncated))
            any = true;
    }
    return any;
}

class PathBuilder {
public:
    PathBuilder(VzDrawBuffer& out, bool& truncated) : out_(out), truncated_(truncated) {}

    bool Empty() const { return path_.Count() == 0; }
    size_t Count() const { return path_.Count(); }

    // Starts the path or extends it with the points (repeats within the tolerance dropped).
    void Append(const CGePoint* pts, size_t n, double tolerance) { path_.AppendBufferRun(pts, n, tolerance); }

    CGePoint First() const {
        CGePoint p;
        path_.PointAt(0, p);
        return p;
    }
    CGePoint Last() const {
        CGePoint p;
        path_.PointAt(path_.Count() - 1, p);
        return p;
    }

    // Adds the path to the buffer with the flag and empties it; true when a run was added.
    bool Flush(uint8_t flag) {
        points_.resize(path_.Count());
        path_.CopyPointsTo(points_.data(), points_.size());
        path_.Clear();
        return AddCapped(out_, points_.data(), points_.size(), flag, truncated_);
    }
    void Clear() { path_.Clear(); }

private:
    VzDrawBuffer& out_;
    bool& truncated_;
    CGePolyline path_;
    std::vector<CGePoint> points_;
};

}  // namespace

int32_t VzDbShape::DrawPaths(VzDrawBuffer& out, bool& closedAll, bool& truncated) {
    closedAll = true;
    truncated = false;
    int32_t paths = 0;
    VzDrawBuffer& mb = ShapeState().MemberBuffer();
    PathBuilder path(out, truncated);
    std::vector<CGePoint> reversed;

    for (VzDbEntity* m = FirstMember(); m; m = NextMember(m)) {
        if (m->IsErased() || m->IsHiddenOrOff())
            continue;
        mb.Reset();
        mb.chain = out.chain;
        mb.scale = 0.0;
        mb.segmentCount = 0;  // the drawing's default resolution
        mb.coarse = false;
        mb.viewBox = nullptr;
        mb.smallEntity = false;
        m->Draw(mb);

        if (m->flags & kEntClosed) {
            if (path.Count() > 1) {
                if (path.Flush(0))
                    ++paths;
                closedAll = false;
            }
            path.Clear();
            if (mb.runCount > 0 && AppendRuns(out, mb, truncated))
                ++paths;
            continue;
        }
        if (mb.runCount >= 2) {
            if (AppendRuns(out, mb, truncated))
                ++paths;
            continue;
        }
        const size_t n = static_cast<size_t>(mb.RunPointCount(0));
        if (mb.runCount == 0 || n == 0)
            continue;
        const CGePoint* pts = mb.points.data();
        if (path.Empty()) {
            path.Append(pts, n, -1.0);
            continue;
        }
        const CGePoint f = pts[0];
        const CGePoint l = pts[n - 1];
        const CGePoint p = path.Last();
        const CGePoint s = path.First();
        if (EndsMeet(f, p)) {
            path.Append(pts, n, kJoinTolerance);
            if (EndsMeet(s, l) && path.Flush(kRunClosed))
                ++paths;
        } else if (EndsMeet(l, p)) {
            reversed.assign(pts, pts + n);
            std::reverse(reversed.begin(), reversed.end());
            path.Append(reversed.data(), n, kJoinTolerance);
            if (EndsMeet(s, f) && path.Flush(kRunClosed))
                ++paths;
        } else {
            if (path.Flush(0))
                ++paths;
            closedAll = false;
            path.Append(pts, n, -1.0);
        }
    }
    if (path.Count() > 1) {
        if (path.Flush(0))
            ++paths;
        closedAll = false;
    }
    return paths;
}

void VzDbShape::Draw(VzDrawBuffer& buffer) {
    const uint64_t firstRun = buffer.runCount;
    bool closedAll = true;
    bool truncated = false;
    DrawPaths(buffer, closedAll, truncated);
    const uint64_t added = buffer.runCount - firstRun;
    if (!closedAll || !(flags & kEntFilled) || added == 0)
        return;
    // All paths closed: one filled area made of all of them (7 for a single run; 3, 1 ... 1, 5 for several),
    // outlined afterwards (8) when the line weight is not 0.
    const uint8_t outline = lineWeight != 0 ? 8 : 0;
    for (uint64_t r = firstRun; r < buffer.runCount; ++r) {
        uint8_t f = kRunClosed;
        if (r == firstRun)
            f |= kRunGroupFirst;
        if (r + 1 == buffer.runCount)
            f |= kRunGroupLast;
        buffer.runFlags[r] = static_cast<uint8_t>(f | outline);
    }
}

void VzDbShape::Update() {
    flags &= ~kEntChanged;
    // Members first, so that each draws from current data.
    for (VzDbEntity* m = FirstMember(); m; m = NextMember(m))
        m->Update();
    VzDrawBuffer& eb = ShapeState().ExtentsBuffer();
    eb.Reset();
    eb.chain = nullptr;
    eb.scale = 0.0;
    eb.segmentCount = 0;
    eb.coarse = true;
    eb.viewBox = nullptr;
    bool closedAll = true;
    bool truncated = false;
    const int32_t paths = DrawPaths(eb, closedAll, truncated);
    CGeLine box;
    eb.GetExtents(box);
    if (truncated) {
        // What the buffer could not take still belongs to the shape: the shown members' boxes count too.
        bool have = eb.pointCount > 0;
        for (const VzDbEntity* m = FirstMember(); m; m = NextMember(m)) {
            if (m->IsErased() || m->IsHiddenOrOff() || !(m->extentsSize > 0.0))
                continue;
            if (!have) {
                box = m->extents;
                have = true;
                continue;
            }
            box.x1 = std::min(box.x1, m->extents.x1);
            box.y1 = std::min(box.y1, m->extents.y1);
            box.x2 = std::max(box.x2, m->extents.x2);
            box.y2 = std::max(box.y2, m->extents.y2);
        }
    }
    SetExtents(box);
    pathCount = paths;
    allClosed = closedAll ? 1 : 0;
    SetClosedFlag(closedAll);
}

bool VzDbShape::HitTest(const CGeLine& pick, int crossing, int interior) {
    if (members_.IsEmpty())
        return false;
    if (extents.x1 >= pick.x1 && extents.x2 <= pick.x2 && extents.y1 >= pick.y1 && extents.y2 <= pick.y2)
        return true;
    for (VzDbEntity* m = FirstMember(); m; m = NextMember(m))
        if (m->HitTest(pick, crossing, interior))
            return true;
    return false;
}
