/*
 * Manages the point types, points, triangles and boundary of a triangulated surface. Triangles and
 * the boundary refer to points, and points to types, by plain pointers. Deleting therefore runs
 * against that direction: step mode ends, a boundary that uses the point is dropped, its triangles
 * go, and the point goes last. Extents and the point counts of types are worked out on request by
 * walking the lists.
 */
#include "tin/qy_tin.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

namespace {

// Too few values would still compile and leave the remaining switches false, so a new switch needs
// its default added here.
constexpr std::array<bool, kTinSwitchCount> kDefaultSwitches = {
    true, true, false, true, true, true, true, false, false, true, false, true, true, false, false};
constexpr std::array<uint32_t, kTinColourCount> kDefaultColours = {
    0xFF0000, 0x646464, 0xFF0000, 0xFF0000, 0x009B00, 0x00FF00, 0xFF0064, 0x00FFFF, 0x3200FA, 0xFF00FF, 0x0000FF};

std::u16string NumberedPtypeName(int n) {
    std::u16string s = u"Ptype";
    for (char c : std::to_string(n)) s += static_cast<char16_t>(c);
    return s;
}

}  // namespace

// The boundary buffer gets its full size once; boundaryCount tells how much of it is in use.
CQyTIN::CQyTIN() : boundary(kBoundaryCapacity, nullptr), show(kDefaultSwitches), colours(kDefaultColours) {}

CQyTIN::~CQyTIN() {
    // Triangles refer to points and points to types: free them in that order.
    sectionPoints.Clear();
    isolines.Clear();
    fillOutlines.Clear();
    fillBands.Clear();
    triangles.Clear();
    points.Clear();
    ptypes.Clear();
}

void CQyTIN::Clear() {
    EndStepMode();
    DropGrid();
    sectionPoints.Clear();
    sectionCount = 0;
    fillBands.Clear();
    triangles.Clear();
    points.Clear();
    ptypes.Clear();
    // The next type gets id 1, as its counter is raised before use, and the next point number 0,
    // as its counter is raised after.
    nextPtypeId = nextPointNumber = nextTriangleNumber = 0;
    xmin = ymin = xmax = ymax = zmin = zmax = 0;
    DropBoundary();
}

void CQyTIN::Reset() {
    Clear();
    // Clear has removed the types, so this creates "Default" anew.
    GetDefaultPtype();
    fileName.clear();
    name.reset();
    comment.reset();
}

void CQyTIN::UpdateExtents() {
    xmin = ymin = xmax = ymax = 0;
    auto* first = static_cast<CTinPoint*>(points.GetFirst());
    if (!first) return;
    // Starts from the first point, not from 0: points between 500 and 600 would otherwise get a
    // minimum of 0.
    xmin = xmax = first->x;
    ymin = ymax = first->y;
    zmin = zmax = first->z;
    for (auto* o = first->GetNextItem(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        xmin = std::min(xmin, p->x);
        xmax = std::max(xmax, p->x);
        ymin = std::min(ymin, p->y);
        ymax = std::max(ymax, p->y);
        zmin = std::min(zmin, p->z);
        zmax = std::max(zmax, p->z);
    }
}

void CQyTIN::UpdateTriangles() {
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) static_cast<CTinTrian*>(o)->Update();
    UpdateExtents();
    // The bands are emptied, not updated, and have to be built again before use.
    fillBands.Clear();
}

// ---- Point types ---------------------------------------------------------------------------------------

CTinPtype* CQyTIN::FindPtypeByName(const std::u16string& text) const {
    for (auto* o = ptypes.GetFirst(); o; o = o->GetNextItem())
        if (static_cast<CTinPtype*>(o)->name == text) return static_cast<CTinPtype*>(o);
    return nullptr;
}

bool CQyTIN::OwnsPtype(const CTinPtype* type) const {
    // The owner test spares the list walk for a type of another surface. It reads the object, so
    // `type` must be null or still alive.
    return type && type->tin == this && ptypes.Contains(type);
}

CTinPtype* CQyTIN::AddPtype(const std::u16string& wanted) {
    // Cut before the search, so names that agree in their first 254 characters share one type.
    std::u16string text = wanted.substr(0, 254);
    if (text.empty()) {
        // Takes the lowest free number: with Ptype1 and Ptype3 present the result is Ptype2. Null
        // once all 299 are taken.
        for (int n = 1; n <= 299 && text.empty(); ++n)
            if (!FindPtypeByName(NumberedPtypeName(n))) text = NumberedPtypeName(n);
        if (text.empty()) return nullptr;
    } else if (CTinPtype* found = FindPtypeByName(text)) {
        return found;
    }
    auto* type = new CTinPtype(this, ++nextPtypeId);
    type->name = text;
    ptypes.Append(type);
    return type;
}

CTinPtype* CQyTIN::GetDefaultPtype() {
    // The first type in the list serves as the default, whatever its name.
    if (auto* first = static_cast<CTinPtype*>(ptypes.GetFirst())) return first;
    return AddDefaultPtype();
}

CTinPtype* CQyTIN::AddDefaultPtype() {
    // May return a "Default" that already exists, whose text, description and colour are then
    // reset.
    CTinPtype* type = AddPtype(u"Default");
    if (!type) return nullptr;
    type->drawText.clear();
    type->description.reset();
    type->colour = 0x0000FF;
    return type;
}

CTinPtype* CQyTIN::CopyPtype(const CTinPtype& other) {
    // A type of the same name is reused, so points that already refer to it take on the copied
    // text and colour.
    CTinPtype* type = AddPtype(other.name);
    if (!type) return nullptr;
    type->drawText = other.drawText;
    if (other.description && !other.description->empty())
        type->description = std::make_unique<std::u16string>(*other.description);
    type->colour = other.colour;
    return type;
}

void CQyTIN::CountPointsPerType() {
    // Zeroed first, or counts from an earlier call would add up.
    for (auto* o = ptypes.GetFirst(); o; o = o->GetNextItem()) static_cast<CTinPtype*>(o)->refs = 0;
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem())
        if (auto* t = static_cast<CTinPoint*>(o)->ptype) ++t->refs;
}

// ---- Points --------------------------------------------------------------------------------------------

CTinPoint* CQyTIN::AddPoint(double x, double y, double z) {
    CTinPtype* type = CurrentPtype();
    // A NaN coordinate fails every comparison, so neither the search nor the rectangle deletion
    // could ever reach such a point.
    if (!type || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return nullptr;
    auto* p = new CTinPoint(type, x, y, z);
    p->number = nextPointNumber++;
    points.Append(p);
    return p;
}

// Searches an open square, not a circle, and returns the first match in list order, not the
// nearest. For x = 10 and t = 0.5, 9.6 matches but 10.5 does not; t = 0 finds nothing.
CTinPoint* CQyTIN::FindPointNear(double x, double y, double t) const {
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        if (x - t < p->x && p->x < x + t && y - t < p->y && p->y < y + t) return p;
    }
    return nullptr;
}

CTinPoint* CQyTIN::FindPointByNumber(uint64_t number) const {
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem())
        if (static_cast<CTinPoint*>(o)->number == number) return static_cast<CTinPoint*>(o);
    return nullptr;
}

bool CQyTIN::DeletePoint(CTinPoint* point) {
    if (!point || !points.Contains(point)) return false;
    EndStepMode();
    for (uint64_t i = 0; i < boundaryCount; ++i)
        if (boundary[i] == point) {
            // Losing one of its points drops the whole boundary, while the pointers in it are
            // still valid.
            DropBoundary();
            break;
        }
    // Must come before the point is freed, because the triangles point to it.
    DeleteTrianglesOfPoint(point);
    points.Delete(point);
    return true;
}

size_t CQyTIN::DeletePointsInRect(double x1, double y1, double x2, double y2, size_t limit) {
    if (limit == 0) limit = 2000000000u;
    // One pass marks the points, one drops their triangles, one removes them.
    size_t n = 0;
    for (auto* o = points.GetFirst(); o && n < limit; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        // Points on the edge stay, and x1 and y1 must be the smaller values or nothing matches. A
        // limit of 2 takes the first two matches in list order.
        if (x1 < p->x && p->x < x2 && y1 < p->y && p->y < y2) {
            p->key = kTinDeleteMark;
            ++n;
        }
    }
    if (n == 0) return 0;
    EndStepMode();
    // Reads the marks through the boundary's pointers, so it has to run before the marked points
    // are removed.
    for (uint64_t i = 0; i < boundaryCount; ++i)
        if (boundary[i]->key == kTinDeleteMark) {
            DropBoundary();
            break;
        }
    DeleteTrianglesOfMarkedPoints();
    points.RemoveById(kTinDeleteMark);
    return n;
}

void CQyTIN::RenumberPoints() {
    uint64_t n = 0;
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) static_cast<CTinPoint*>(o)->number = n++;
    // Keeps later numbers unique: points 0, 2, 3 become 0, 1, 2 and the next one gets 3. Numbers
    // noted elsewhere no longer fit.
    nextPointNumber = n;
}

bool CQyTIN::SetBoundary(const std::vector<CTinPoint*>& list) {
    if (list.size() > 10000) return false;
    // A set, because the list may name a point twice: A, B, C, A needs three matches, not four. A
    // null or foreign pointer is never found, which refuses the list and keeps the old boundary.
    std::unordered_set<const CTinPoint*> wanted(list.begin(), list.end());
    size_t found = 0;
    for (auto* o = points.GetFirst(); o && found < wanted.size(); o = o->GetNextItem())
        found += wanted.count(static_cast<CTinPoint*>(o));
    if (found != wanted.size()) return false;
    // Copies order and repeats as given, in place, so the buffer must hold the 10000 entries
    // allowed above. An empty list leaves the boundary undefined.
    std::copy(list.begin(), list.end(), boundary.begin());
    boundaryCount = list.size();
    boundaryDefined = boundaryCount > 0;
    return true;
}
