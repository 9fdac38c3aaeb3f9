// The entity readers against ezdxf, an independent DXF library: dxf_entity_sample.py writes a file holding
// every entity kind in a given version and prints what ezdxf reads back; the ENTITIES section of the same
// file goes through the readers here and every value ezdxf printed is compared with the records.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dxf_entities.h"
#include "dxf_entity_read_fixture.h"
#include "dxf_reader.h"
#include "dxf_script_rows.h"
#include "foundation/utf_convert.h"

namespace dxf_entity_read_ezdxf_test {

namespace fs = std::filesystem;
using dxf_test::Row;

// Radians in one degree. The records hold some angles in radians while the rows give degrees, so
// Mine divides by this; its rounding is far below the 1e-9 tolerance of the comparison.
constexpr double kDegree = 0.0174532925199433;

std::string Utf8(const std::u16string& text) { return ToUtf8(text); }

// What the sample script printed: rows of handle, key, values; empty when it failed.
std::vector<Row> RunSample(const fs::path& file, const char* version) {
    // The quotes keep a path with spaces as one argument; the version is a plain word such as
    // R2000 and needs none.
    return dxf_test::RunScriptRows("dxf_entity_sample.py", "'" + file.string() + "' " + version);
}

// Parses one printed value without regard to the locale. A text that is no number is reported
// without stopping the test, and 0.0 is returned, so the comparison that follows may fail as well.
double Number(const std::string& text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(result.ec == std::errc()) << "not a number: " << text;
    return value;
}

std::vector<double> P(const DxfPoint& p) { return {p[0], p[1], p[2]}; }

// Appends the parts in the order given, so the caller's order has to be the order of the values in
// the script's row.
std::vector<double> Join(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// These texts are compared with the script's "type" rows and looked up again in the list of kinds
// at the end of the test, so the spelling must match both. A kind not listed gives "?", which
// shows up as a mismatch.
const char* KindName(int kind) {
    switch (kind) {
        case kDxfPoint: return "POINT";
        case kDxfLine: return "LINE";
        case kDxfLWPolyline: return "LWPOLYLINE";
        case kDxfPolyline: return "POLYLINE";
        case kDxfCircle: return "CIRCLE";
        case kDxfArc: return "ARC";
        case kDxfEllipse: return "ELLIPSE";
        case kDxfText: return "TEXT";
        case kDxfMText: return "MTEXT";
        case kDxfInsert: return "INSERT";
        case kDxfSolid: return "SOLID";
        case kDxfXline: return "XLINE";
        case kDxfRay: return "RAY";
        case kDxfTrace: return "TRACE";
        case kDxf3dFace: return "3DFACE";
        case kDxfViewport: return "VIEWPORT";
        case kDxfWipeout: return "WIPEOUT";
        case kDxfDimension: return "DIMENSION";
        case kDxfSpline: return "SPLINE";
        case kDxfHatch: return "HATCH";
        case kDxfAttdef: return "ATTDEF";
        case kDxfAttrib: return "ATTRIB";
        default: return "?";
    }
}

// The record's value for `key`: numbers (compared to 1e-9 relative) or texts; nullopt for a key the test
// does not know for this kind. `loop` counts the "loop" rows of a hatch.
struct Value {
    // Mine and Theirs fill one of the two lists for a key and leave the other empty. The test
    // compares both lists, so a key taken as text on one side and as numbers on the other fails.
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

// An unchecked downcast: m_kind must have been tested before the call, as the switch in Mine does,
// since a wrong Record would read another type's memory.
template <typename Record>
const Record& As(const CDxfEntity& e) {
    return static_cast<const Record&>(e);
}

// Keys common to all kinds are answered first, then the switch looks at those of the record's own
// kind. The same key can mean a different member per kind: "insert" is a text's position, an
// insert's position or a wipeout's insertion point.
std::optional<Value> Mine(const CDxfEntity& e, const std::string& key, size_t loop) {
    Value v;
    auto numbers = [&](std::vector<double> n) { v.numbers = std::move(n); return std::optional<Value>(v); };
    auto texts = [&](std::vector<std::string> t) { v.texts = std::move(t); return std::optional<Value>(v); };
    if (key == "type")
        return texts({KindName(e.m_kind)});
    // The layer is used without a null test, unlike the text styles below, so each compared entity
    // must have one set.
    if (key == "layer")
        return texts({Utf8(e.m_layer->Name())});
    if (key == "color")
        return numbers({double(e.m_color)});
    if (key == "lineweight")
        return numbers({double(e.m_lineWeight)});
    if (key == "truecolor") {
        const int c = e.m_trueColor;  // back to the file's 0x00RRGGBB
        // The record keeps red in the low byte, so red and blue change places. For the file's
        // 0x112233 the record holds 0x332211: 0x11 moves up to 0x110000, 0x2200 stays and 0x33
        // comes down, giving 0x112233 again. The mask after the shift drops whatever lies above
        // the third byte.
        return numbers({double(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF))});
    }
    if (key == "ltscale")
        return numbers({e.m_ltScale});
    if (key == "thickness")
        return numbers({e.m_thickness});
    if (key == "extrusion")
        return numbers(P(e.m_extrusion));
    // A key that its kind does not answer breaks out to the nullopt at the end, which the test
    // treats as a failure.
    switch (e.m_kind) {
        case kDxfLine:
            if (key == "start") return numbers(P(As<CDxfEntLine>(e).m_start));
            if (key == "end") return numbers(P(As<CDxfEntLine>(e).m_end));
            break;
        case kDxfPoint:
            if (key == "location") return numbers(P(As<CDxfEntPoint>(e).m_pos));
            break;
        case kDxfCircle:
            if (key == "center") return numbers(P(As<CDxfEntCircle>(e).m_center));
            if (key == "radius") return numbers({As<CDxfEntCircle>(e).m_radius});
            break;
        case kDxfArc: {
            const auto& a = As<CDxfEntArc>(e);
            if (key == "center") return numbers(P(a.m_center));
            if (key == "radius") return numbers({a.m_radius});
            // Stored in radians and compared in degrees: a quarter turn, 1.5707963, divided by
            // kDegree gives 90.
            if (key == "angles") return numbers({a.m_startAngle / kDegree, a.m_endAngle / kDegree});
            break;
        }
        case kDxfEllipse: {
            const auto& a = As<CDxfEntEllipse>(e);
            if (key == "center") return numbers(P(a.m_center));
            if (key == "major") return numbers(P(a.m_majorAxis));
            if (key == "ratio") return numbers({a.m_ratio});
            // Compared as stored, without the division the arc's angles need: the parameters of a
            // DXF ellipse are radians in the file too.
            if (key == "params") return numbers({a.m_startParam, a.m_endParam});
            break;
        }
        case kDxfText: {
            const auto& t = As<CDxfEntText>(e);
            if (key == "insert") return numbers(P(t.m_pos));
            if (key == "text") return texts({Utf8(t.m_text)});
            if (key == "height") return numbers({t.m_height});
            if (key == "rotation") return numbers({t.m_rotation / kDegree});
            if (key == "width") return numbers({t.m_widthFactor});
            if (key == "oblique") return numbers({t.m_oblique / kDegree});
            // A null style becomes "-", which equals the row only when the script printed "-" as
            // well; a style that group 7 failed to find is therefore noticed.
            if (key == "style") return texts({t.m_style ? Utf8(t.m_style->Name()) : "-"});
            if (key == "align") return numbers({double(t.m_hAlign), double(t.m_vAlign)});
            // Puts the two booleans back into the bits of the file's flag value: backward is 2,
            // upside down is 4, both together 6.
            if (key == "generation") return numbers({double((t.m_backward ? 2 : 0) | (t.m_upsideDown ? 4 : 0))});
            if (key == "alignpoint") return numbers(P(t.m_alignPos));
            break;
        }
        case kDxfMText: {
            const auto& t = As<CDxfEntMText>(e);
            if (key == "insert") return numbers(P(t.m_pos));
            if (key == "text") return texts({Utf8(t.m_text)});
            if (key == "height") return numbers({t.m_height});
            if (key == "refwidth") return numbers({t.m_refWidth});
            if (key == "attach") return numbers({double(t.m_attach)});
            // No kDegree here, unlike the rotation of TEXT and INSERT: this value is compared just
            // as the record holds it.
            if (key == "mrotation") return numbers({t.m_rotation});
            if (key == "style") return texts({t.m_style ? Utf8(t.m_style->Name()) : "-"});
            break;
        }
        case kDxfInsert: {
            const auto& i = As<CDxfEntInsert>(e);
            if (key == "name") return texts({Utf8(i.m_blockName)});
            if (key == "insert") return numbers(P(i.m_pos));
            if (key == "scale") return numbers(P(i.m_scale));
            if (key == "rotation") return numbers({i.m_rotation / kDegree});
            if (key == "attribs") {
                std::vector<std::string> pairs;
                // Tag and value alternate in one flat list, so two attributes give four texts. A
                // missing attribute, a swapped pair or a different order all make the lists
                // unequal.
                for (const CDxfEntAttrib& a : i.m_attribs) {
                    pairs.push_back(Utf8(a.m_tag));
                    pairs.push_back(Utf8(a.m_value));
                }
                return texts(pairs);
            }
            break;
        }
        case kDxfSolid:
        case kDxfTrace:
        case kDxf3dFace:
            if (key == "corners") {
                // All three kinds are read through CDxfEntSolid, so their records must be that
                // type or derive from it. The result is twelve numbers, corners 0 to 3 with x, y
                // and z each.
                const auto& s = As<CDxfEntSolid>(e);
                return numbers(Join({P(s.m_corners[0]), P(s.m_corners[1]), P(s.m_corners[2]), P(s.m_corners[3])}));
            }
            break;
        case kDxfXline:
        case kDxfRay:
            // XLINE and RAY share one record type, so the cast to CDxfEntRay serves both.
            if (key == "base") return numbers(P(As<CDxfEntRay>(e).m_base));
            if (key == "dir") return numbers(P(As<CDxfEntRay>(e).m_dir));
            break;
        case kDxfLWPolyline: {
            const auto& p = As<CDxfEntLWPolyline>(e);
            if (key == "lwpoints") {
                std::vector<double> n;
                // Five numbers per vertex: x, y, start width, end width, bulge. The row has to
                // list them in this order, and a lost vertex shows as a shorter list.
                for (const CVertex& vx : p.m_vertices)
                    n.insert(n.end(), {vx.m_pos[0], vx.m_pos[1], vx.m_startWidth, vx.m_endWidth, vx.m_bulge});
                return numbers(n);
            }
            if (key == "closed") return numbers({p.m_closed ? 1.0 : 0.0});
            if (key == "elevation") return numbers({p.m_elevation});
            // The count the file declares and the number of vertices really kept; Theirs repeats
            // its single printed count so that both are checked against it.
            if (key == "count") return numbers({double(p.m_count), double(p.m_vertices.size())});
            break;
        }
        case kDxfPolyline: {
            const auto& p = As<CDxfEntPolyline>(e);
            if (key == "vertices") {
                std::vector<double> n;
                for (const CVertex& vx : p.m_vertices)
                    n.insert(n.end(), {vx.m_pos[0], vx.m_pos[1], vx.m_pos[2], vx.m_bulge});
                return numbers(n);
            }
            if (key == "flags") {
                int flags = 0;
                // Bit b of the file's value is element b of the array, so elements 0 and 3 set
                // give 1 + 8 = 9.
                for (int b = 0; b < 8; ++b)
                    flags |= p.m_flagBits[b] ? 1 << b : 0;
                return numbers({double(flags)});
            }
            break;
        }
        case kDxfSpline: {
            const auto& s = As<CDxfEntSpline>(e);
            if (key == "degree") return numbers({double(s.m_degree)});
            if (key == "knots") return numbers(s.m_knots);
            if (key == "ctrl" || key == "fit") {
                std::vector<double> n;
                // Both key names share this loop, which picks the list to walk and adds three
                // numbers per point.
                for (const DxfPoint& p : key == "ctrl" ? s.m_ctrlPoints : s.m_fitPoints)
                    n.insert(n.end(), p.begin(), p.end());
                return numbers(n);
            }
            if (key == "weight") return numbers({s.m_weight});
            if (key == "splineflags") {
                int flags = 0;
                // Only bits 0 to 4 are rebuilt, so the largest value this can give is 31.
                for (int b = 0; b < 5; ++b)
                    flags |= s.m_flagBits[b] ? 1 << b : 0;
                return numbers({double(flags)});
            }
            break;
        }
        case kDxfHatch: {
            const auto& h = As<CDxfEntHatch>(e);
            if (key == "pattern") return texts({Utf8(h.m_pattern)});
            if (key == "solid") return numbers({h.m_solid ? 1.0 : 0.0});
            if (key == "hatchpattern") return numbers({h.m_patternAngle, h.m_patternScale});
            if (key == "loopcount") return numbers({double(h.m_loopCount), double(h.m_loops.size())});
            if (key == "loop") {
                // A row for a loop the reader does not have yields the lone number -1, which no
                // closed flag of 0 or 1 equals, instead of an index past the end.
                if (loop >= h.m_loops.size())
                    return numbers({-1});
                // The closed flag comes first, then x, y and bulge per outline point: a loop whose
                // outline has four points gives 1 + 4 * 3 = 13 numbers.
                std::vector<double> n = {h.m_loops[loop].m_closed ? 1.0 : 0.0};
                for (const auto& p : h.m_loops[loop].Outline())
                    n.insert(n.end(), {p.x, p.y, p.bulge});
                return numbers(n);
            }
            break;
        }
        case kDxfDimension: {
            const auto& d = As<CDxfEntDim>(e);
            if (key == "dimblock") return texts({Utf8(d.m_blockName)});
            if (key == "dimtype") return numbers({double(d.m_dimType)});
            break;
        }
        case kDxfWipeout: {
            const auto& w = As<CDxfEntWipeout>(e);
            if (key == "insert") return numbers(P(w.m_insPoint));
            if (key == "u") return numbers(P(w.m_uVector));
            if (key == "v") return numbers(P(w.m_vVector));
            if (key == "imagesize") return numbers({w.m_imageSize[0], w.m_imageSize[1]});
            if (key == "clip") {
                std::vector<double> n;
                for (const CVertex& vx : w.m_clipVertices)
                    n.insert(n.end(), {vx.m_pos[0], vx.m_pos[1]});
                return numbers(n);
            }
            break;
        }
        default:
            break;
    }
    return std::nullopt;
}

// The outline of a hatch loop as points: straight segments as they are, each bulge arc in fine steps.
std::vector<std::array<double, 2>> Flatten(const DxfHatchLoop& loop) {
    // Each outline point is put out itself and an arc adds only the points between its ends. No
    // segment from the last point back to the first is added, so a closed loop is covered all
    // round only if its outline repeats the start.
    std::vector<std::array<double, 2>> out;
    const auto p = loop.Outline();
    for (size_t i = 0; i < p.size(); ++i) {
        out.push_back({p[i].x, p[i].y});
        // The last point has no successor to draw to, and this test must come before p[i + 1] is
        // read. A zero bulge must stop here too, since its sweep of 0 would make the division by
        // the tangent below fail.
        if (i + 1 == p.size() || p[i].bulge == 0.0)
            continue;
        const double dx = p[i + 1].x - p[i].x;
        const double dy = p[i + 1].y - p[i].y;
        const double chord = std::hypot(dx, dy);
        // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle, and a
        // negative bulge gives a negative, clockwise sweep.
        const double sweep = 4.0 * std::atan(p[i].bulge);
        // From (0,0) to (2,0) with bulge 0.41421356 the sweep is 90 degrees and h = 1 / tan(45) =
        // 1, which puts the centre at (1,1). The sign of the tangent moves the centre to the right
        // side for a negative bulge, and also for a positive arc above a half circle.
        const double h = chord / 2.0 / std::tan(sweep / 2.0);  // from the chord's middle to the centre, leftwards
        const double cx = p[i].x + dx / 2.0 - dy / chord * h;
        const double cy = p[i].y + dy / 2.0 + dx / chord * h;
        const double r = std::hypot(p[i].x - cx, p[i].y - cy);
        const double a0 = std::atan2(p[i].y - cy, p[i].x - cx);
        // Steps 1 to 511 only: step 0 is the point already added, and step 512 is the next outline
        // point, which the outer loop adds.
        for (int k = 1; k < 512; ++k) {
            const double a = a0 + sweep * k / 512.0;
            out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    }
    return out;
}

// The largest distance from a point of `from` to the polyline `to`.
double Farthest(const std::vector<std::array<double, 2>>& from, const std::vector<std::array<double, 2>>& to) {
    // Measures one direction only, so the test calls it both ways. With `from` empty the result is
    // 0, with only `to` empty it is HUGE_VAL.
    double worst = 0.0;
    for (const auto& q : from) {
        double best = HUGE_VAL;
        for (size_t i = 0; i < to.size(); ++i) {
            const auto& a = to[i];
            // The last point is paired with itself, a segment of length 0 that the next lines
            // treat as a point; this lets a `to` of a single point work.
            const auto& b = to[i + 1 < to.size() ? i + 1 : i];
            const double vx = b[0] - a[0], vy = b[1] - a[1];
            const double len = vx * vx + vy * vy;
            // The foot of the perpendicular as a fraction of the segment, held to its ends by the
            // clamp. For a = (0,0), b = (2,0) and q = (3,1), t is 6 / 4 = 1.5, becomes 1, and the
            // distance is measured to b: about 1.414.
            double t = len > 0 ? ((q[0] - a[0]) * vx + (q[1] - a[1]) * vy) / len : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(q[0] - a[0] - t * vx, q[1] - a[1] - t * vy));
        }
        worst = std::max(worst, best);
    }
    return worst;
}

// What ezdxf printed for a key, in the form Mine gives it.
Value Theirs(const std::string& key, const Row& row) {
    Value v;
    // The first two columns are the handle and the key; the caller must have checked that the row
    // holds both.
    const std::vector<std::string> values(row.begin() + 2, row.end());
    // These must be exactly the keys for which Mine returns texts. Any other key has its values
    // parsed by Number, so a new text key has to be added here as well.
    if (key == "type" || key == "layer" || key == "text" || key == "style" || key == "name" || key == "attribs" ||
        key == "pattern" || key == "dimblock") {
        v.texts = values;
        return v;
    }
    for (const std::string& s : values)
        v.numbers.push_back(Number(s));
    // Mine returns two numbers for these keys and the script prints one: a printed 4 becomes 4, 4.
    // The row needs at least one value, as back() has no meaning on an empty list.
    if (key == "count" || key == "loopcount")
        v.numbers.push_back(v.numbers.back());  // the count as written and the number read
    return v;
}

// The parameter is the DXF version, passed to the script and used as the name of the sample file.
class DxfEntityReadEzdxfTest : public testing::TestWithParam<const char*> {};

TEST_P(DxfEntityReadEzdxfTest, EveryEntityReadsAsEzdxfReadsIt) {
    // The process id keeps test processes running at the same time out of each other's directory.
    // The versions run in one process share it under different file names.
    const fs::path dir = fs::path(testing::TempDir()) / ("dxf_entity_read_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / (std::string(GetParam()) + ".dxf");
    const std::vector<Row> rows = RunSample(file, GetParam());
    ASSERT_GT(rows.size(), 100u) << "the sample script failed";

    // Starts without groups; the file is loaded straight into the reader's store below.
    dxf_entity_read::Reader reader({});
    std::u16string path;
    // One char16_t per byte, with no UTF-8 decoding, which is exact for an ASCII path. Without the
    // step through unsigned char, a byte above 0x7F would be sign-extended to 0xFFxx where char is
    // signed.
    for (char c : file.string())
        path += static_cast<char16_t>(static_cast<unsigned char>(c));
    ASSERT_TRUE(reader.r.m_groups.LoadFile(path));
    // The text styles of the file's STYLE table (the tables are not read here), so that group 7 finds them.
    for (const CDxfGroup* g = reader.r.FirstGroup(); g; g = reader.r.NextGroup(g)) {
        if (g->m_code != 0 || g->Text() != "STYLE")
            continue;
        // The search for the name ends at the next group 0, so a STYLE record without a name
        // cannot take the name of the record after it.
        for (const CDxfGroup* n = reader.r.NextGroup(g); n && n->m_code != 0; n = reader.r.NextGroup(n))
            if (n->m_code == 2) {
                const std::u16string name = reader.r.GroupText(*n);
                // A name already present is not added a second time, so FindStyle has one style to
                // find for it.
                if (!reader.r.FindStyle(name)) {
                    reader.r.m_styles.push_back(std::make_unique<CDxfStyle>());
                    reader.r.m_styles.back()->SetName(name);
                }
                break;
            }
    }
    // The ENTITIES section: its name group, then the entities up to ENDSEC.
    reader.r.m_cursor = nullptr;
    // Leaves the cursor on the group after the section's name, where the first entity begins.
    // Without such a section it stays null and the assertion below stops the test before ReadAll.
    for (const CDxfGroup* g = reader.r.FirstGroup(); g; g = reader.r.NextGroup(g))
        if (g->m_code == 2 && g->Text() == "ENTITIES") {
            reader.r.m_cursor = reader.r.NextGroup(g);
            break;
        }
    ASSERT_NE(reader.r.m_cursor, nullptr);
    ASSERT_TRUE(reader.ReadAll());
    ASSERT_NE(reader.r.m_cursor, nullptr);
    EXPECT_EQ(reader.r.m_cursor->Text(), "ENDSEC");

    // The pointers are borrowed from the reader's blocks and hold only while the reader is alive
    // and its blocks are unchanged. The attributes kept inside an INSERT are not entered here;
    // they are compared through the "attribs" key of their insert.
    std::map<uint64_t, const CDxfEntity*> byHandle;
    for (const auto& block : reader.r.m_blocks)
        for (const auto& e : block->m_entities)
            byHandle[e->m_handle] = e.get();
    // One counter per hatch serves both "loop" and "loopshape" rows, so the script has to print a
    // hatch's loops in file order, whichever form each one takes.
    std::map<std::string, size_t> loops;  // hatch loops compared so far, by handle
    size_t compared = 0;
    for (const Row& row : rows) {
        ASSERT_GE(row.size(), 2u);
        SCOPED_TRACE(row[0] + " " + row[1]);
        const uint64_t handle = DxfTextToHandle(row[0]);
        const auto found = byHandle.find(handle);
        ASSERT_NE(found, byHandle.end());
        const std::string& key = row[1];
        if (key == "loopshape") {
            // An edge path: the same shape as ezdxf draws it, whatever the points.
            ASSERT_EQ(found->second->m_kind, kDxfHatch);
            const auto& hatch = static_cast<const CDxfEntHatch&>(*found->second);
            const size_t at = loops[row[0]]++;
            ASSERT_LT(at, hatch.m_loops.size());
            std::vector<std::array<double, 2>> theirs;
            // The values after handle and key are x and y in turns; the bound ensures that a y
            // exists before a pair is taken.
            for (size_t i = 2; i + 1 < row.size(); i += 2)
                theirs.push_back({Number(row[i]), Number(row[i + 1])});
            const auto mine = Flatten(hatch.m_loops[at]);
            // ezdxf draws within 0.001 of the curve, the reader's elliptic arcs within 0.002 (a chord of 1/128
            // of a turn of an ellipse 5 across); a chord across an arc is far beyond.
            EXPECT_LT(Farthest(theirs, mine), 4e-3);
            // The other direction is needed as well: an extra spur in the reader's outline leaves
            // all of ezdxf's points close to it and shows only when measured from the reader's
            // side.
            EXPECT_LT(Farthest(mine, theirs), 4e-3);
            ++compared;
            continue;
        }
        // The counter moves on for "loop" rows alone; other keys pass 0, which Mine ignores for
        // them.
        const std::optional<Value> mine = Mine(*found->second, key, key == "loop" ? loops[row[0]]++ : 0);
        ASSERT_TRUE(mine.has_value()) << "no value for this key";
        const Value theirs = Theirs(key, row);
        EXPECT_EQ(mine->texts, theirs.texts);
        // The sizes must be equal before the loop below indexes both lists, so a difference ends
        // the test here.
        ASSERT_EQ(mine->numbers.size(), theirs.numbers.size());
        // The tolerance is relative above 1 and absolute below: 2e-6 for an expected 2000, 1e-9
        // for 0.5.
        for (size_t i = 0; i < theirs.numbers.size(); ++i)
            EXPECT_NEAR(mine->numbers[i], theirs.numbers[i], 1e-9 * std::max(1.0, std::fabs(theirs.numbers[i])))
                << "value " << i;
        ++compared;
    }
    // Guards against a script that prints too few rows, since the loop above would pass with
    // hardly anything compared.
    EXPECT_GT(compared, 150u);
    // Every kind of the sample was read.
    std::map<std::string, int> kinds;
    // Counts by name; a kind that was never read is created with 0 by the lookup below and fails
    // there.
    for (const auto& [handle, e] : byHandle)
        ++kinds[KindName(e->m_kind)];
    for (const char* kind : {"LINE", "POINT", "CIRCLE", "ARC", "ELLIPSE", "TEXT", "MTEXT", "INSERT", "SOLID", "TRACE",
                             "3DFACE", "XLINE", "RAY", "LWPOLYLINE", "POLYLINE", "SPLINE", "HATCH", "DIMENSION",
                             "WIPEOUT"})
        EXPECT_GT(kinds[kind], 0) << kind;
    // Reached only if no fatal assertion ended the test earlier; after one, the sample file stays
    // in the temporary directory.
    fs::remove_all(dir);
}

// The whole test runs once per version, each run with its own sample file and a new reader.
INSTANTIATE_TEST_SUITE_P(Versions, DxfEntityReadEzdxfTest, testing::Values("R2000", "R2010"));

}  // namespace dxf_entity_read_ezdxf_test
