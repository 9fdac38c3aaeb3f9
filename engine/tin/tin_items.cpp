/*
 * Implements the point types, points and triangles that a surface keeps in its lists. Point types
 * reach their surface through tin to check names and to hold the current type as the list's
 * cursor. A point keeps its optional texts as owned strings, null when absent, and packs its note
 * lines into one string that is split and joined on access. A triangle caches its plane, normal,
 * centre and box from its three corners, so UpdatePlane and UpdateExtents must run again after a
 * corner moves and before the cached values are read.
 */
#include "tin/tin_items.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "tin/qy_tin.h"

// ---- Point types ---------------------------------------------------------------------------------------

bool CTinPtype::SetName(const std::u16string& text) {
    // Names are unique within the surface. The search does not skip this type, so giving a listed
    // type the name it already has also returns false.
    if (text.empty()) return false;
    for (auto* o = tin->ptypes.GetFirst(); o; o = o->GetNextItem())
        if (static_cast<CTinPtype*>(o)->name == text) return false;
    name = text;
    return true;
}

// Keeps the first 15 characters and returns how many were kept: 20 characters in, 15 stored.
size_t CTinPtype::SetDrawText(const std::u16string& text) {
    drawText = text.substr(0, 15);
    return drawText.size();
}

bool CTinPtype::IsCurrent() const { return tin->ptypes.GetCursor() == this; }

void CTinPtype::MakeCurrent() { tin->ptypes.SetCursor(this); }

// Clears the delete mark whatever the answer. Only a real request is held back by references; with
// request false the answer is true even for a type in use.
bool CTinPtype::MayDelete(bool request) {
    deleteMark = false;
    return !request || refs == 0;
}

// Copies the contents but not tin or deleteMark, so the type stays with its own surface. The
// description is duplicated because each type owns its string.
void CTinPtype::Assign(const CTinPtype& other) {
    key = other.key;
    name = other.name;
    drawText = other.drawText;
    description = other.description ? std::make_unique<std::u16string>(*other.description) : nullptr;
    refs = other.refs;
    spare1 = other.spare1;
    spare2 = other.spare2;
    colour = other.colour;
    visible = other.visible;
    triangulation = other.triangulation;
}

// ---- Points --------------------------------------------------------------------------------------------

namespace {

// Empty text is stored as null, so that an absent text has a single form.
TinText OwnedOrNone(const std::u16string& text) {
    return text.empty() ? nullptr : std::make_unique<std::u16string>(text);
}

// The note split into its ten lines; false when a line would hold 32 characters or more, or when there
// are more than ten lines.
bool SplitTinNote(const TinText& note, std::u16string (&lines)[CTinPoint::kNoteLines]) {
    for (auto& l : lines) l.clear();
    if (!note) return true;
    int line = 0;
    for (char16_t c : *note) {
        if (c == u'\n') {
            // Nine line breaks are the most a note can have, even when the text after the tenth is
            // empty.
            if (++line >= CTinPoint::kNoteLines) return false;
            continue;
        }
        // The added 1 counts a terminating zero, so with a line size of 32 the longest line has 31
        // characters.
        if (lines[line].size() + 1 >= CTinPoint::kNoteLineSize) return false;
        lines[line] += c;
    }
    return true;
}

}  // namespace

// A name of 128 characters or more is not cut short: like an empty one, it clears the name.
void CTinPoint::SetName(const std::u16string& text) {
    name = (text.size() >= 1 && text.size() <= 127) ? std::make_unique<std::u16string>(text) : nullptr;
}

bool CTinPoint::SetPtype(CTinPtype* type, const CQyTIN* tin) {
    if (!tin || !tin->IsValid() || !tin->OwnsPtype(type)) return false;
    ptype = type;
    return true;
}

void CTinPoint::SetExtraText(const std::u16string& text) { extraText = OwnedOrNone(text); }
void CTinPoint::SetImageFile(const std::u16string& text) { imageFile = OwnedOrNone(text); }
void CTinPoint::SetNote(const std::u16string& text) { note = OwnedOrNone(text); }

bool CTinPoint::GetNoteLine(int line, char16_t* buffer, size_t size) const {
    // The buffer is emptied before the checks, so a caller that ignores a false result still reads
    // an empty string.
    if (buffer && size > 0) buffer[0] = 0;
    std::u16string lines[kNoteLines];
    if (!buffer || line < 0 || line >= kNoteLines || size <= 7 || !SplitTinNote(note, lines)) return false;
    // A line too long for the buffer is cut to leave room for the terminating zero: a buffer of 8
    // takes 7 characters.
    size_t n = std::min(lines[line].size(), size - 1);
    std::memcpy(buffer, lines[line].data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return true;
}

// Rewrites the whole note with one line replaced. A present note that does not split into valid
// lines is refused and left as it was.
bool CTinPoint::SetNoteLine(int line, const std::u16string& text) {
    std::u16string lines[kNoteLines];
    if (line < 0 || line >= kNoteLines || text.size() >= kNoteLineSize || !SplitTinNote(note, lines)) return false;
    lines[line] = text;
    std::u16string joined;
    // The note is stored with all ten lines, hence nine breaks, even if most are empty; this keeps
    // every line at its own index.
    for (int i = 0; i < kNoteLines; ++i) {
        if (i) joined += u'\n';
        joined += lines[i];
    }
    note = std::make_unique<std::u16string>(joined);
    return true;
}

// ---- Triangles -----------------------------------------------------------------------------------------

void CTinTrian::UpdatePlane() {
    const double x1 = p1->x, y1 = p1->y, z1 = p1->z;
    const double x2 = p2->x, y2 = p2->y, z2 = p2->z;
    const double x3 = p3->x, y3 = p3->y, z3 = p3->z;
    x0 = x1;
    y0 = y1;
    z0 = z1;
    // Twice the signed area in plan, positive when the corners run counter-clockwise with y up.
    const double m = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
    // A triangle without area has no plane: it keeps a level one through its first vertex.
    if (m != 0) {
        // The slope along y goes into a and the negated slope along x into b, so the plane is z =
        // z0 + a(y - y0) - b(x - x0). Corners (0,0,0), (1,0,2) and (0,1,3) give m = 1, a = 3 and b
        // = -2: z rises by 2 per unit of x and 3 per unit of y.
        a = ((x2 - x1) * (z3 - z1) - (x3 - x1) * (z2 - z1)) / m;
        b = ((y2 - y1) * (z3 - z1) - (y3 - y1) * (z2 - z1)) / m;
    } else {
        a = b = 0;
    }
    // The cross product of the edges from p1 to p2 and p1 to p3, written out. It points up for
    // counter-clockwise corners and down for clockwise ones.
    nx = (z2 - z3) * y1 + (z3 - z1) * y2 + (z1 - z2) * y3;
    ny = (x2 - x3) * z1 + (x3 - x1) * z2 + (x1 - x2) * z3;
    nz = (y2 - y3) * x1 + (y3 - y1) * x2 + (y1 - y2) * x3;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Corners on one line in space give a zero normal, which is left at zero instead of being
    // divided by zero.
    if (len > 0) {
        nx /= len;
        ny /= len;
        nz /= len;
    }
    cx = (x1 + x2 + x3) / 3;
    cy = (y1 + y2 + y3) / 3;
    cz = (z1 + z2 + z3) / 3;
    // Exact comparison: the slightest difference in height makes the triangle not flat.
    flat = z1 == z2 && z1 == z3;
}

void CTinTrian::UpdateExtents() {
    xmin = std::min({p1->x, p2->x, p3->x});
    xmax = std::max({p1->x, p2->x, p3->x});
    ymin = std::min({p1->y, p2->y, p3->y});
    ymax = std::max({p1->y, p2->y, p3->y});
    zmin = std::min({p1->z, p2->z, p3->z});
    zmax = std::max({p1->z, p2->z, p3->z});
}

// Each product tells on which side of one edge the point lies; inside, all three signs agree,
// whichever way the corners run. For (0,0), (4,0), (0,4) and the point (1,1) they are 4, 8 and 4.
// A zero means the point is on the line of an edge and counts as outside.
bool CTinTrian::ContainsPoint(double x, double y) const {
    const double c1 = (p2->x - p1->x) * (y - p1->y) - (p2->y - p1->y) * (x - p1->x);
    const double c2 = (p3->x - p2->x) * (y - p2->y) - (p3->y - p2->y) * (x - p2->x);
    const double c3 = (p1->x - p3->x) * (y - p3->y) - (p1->y - p3->y) * (x - p3->x);
    if (c1 == 0 || c2 == 0 || c3 == 0) return false;
    return (c1 > 0) == (c2 > 0) && (c1 > 0) == (c3 > 0);
}

bool CTinTrian::CrossesSegment(const CGePoint& s1, const CGePoint& s2) const {
    CTinPoint *u = nullptr, *v = nullptr;
    return CrossedEdge(s1, s2, u, v);
}

// Edge n runs from corner n to the next, and edge 2 closes the ring; any other n leaves u and v
// unchanged.
bool CTinTrian::GetEdge(int n, CTinPoint*& u, CTinPoint*& v) const {
    switch (n) {
    case 0: u = p1; v = p2; return true;
    case 1: u = p2; v = p3; return true;
    case 2: u = p3; v = p1; return true;
    default: return false;
    }
}

// The angle of the normal's horizontal part, in radians counter-clockwise from the x axis, which
// is downhill when the corners run counter-clockwise. It reads what UpdatePlane stored. A level
// triangle gives 0, the same as a flow along +x.
double CTinTrian::FlowDirection() const {
    if (flat || (nx == 0 && ny == 0)) return 0;
    double angle = std::atan2(ny, nx);
    // Moves negative angles up a full turn: a normal leaning towards -y gives -pi/2, returned as
    // 3pi/2.
    if (angle < 0) angle += 2 * std::numbers::pi;
    return angle;
}
