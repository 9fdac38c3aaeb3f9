// The measurement list on drawings built here: grouping by every criterion, sums of lengths and areas
// checked against shapely, the measured kinds and those left out, the row and entity texts, the sorts, the
// filter match, and wrong blocks.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app_python.h"
#include "tools_fixture.h"
#include "ui/metre.h"
#include "base/tools.h"

namespace metre_test {

using namespace vzapi;
using tools_fixture::EngineTest;

// Tests for the interpreter first, so the shell is not started when it is absent. The import error
// goes to /dev/null, and only a zero exit status, meaning the module loaded, counts as yes.
bool HaveShapely() {
    return std::filesystem::exists(VZ_TEST_SYSTEM_PYTHON) &&
           std::system((std::string(VZ_TEST_SYSTEM_PYTHON) + " -c 'import shapely' 2>/dev/null").c_str()) == 0;
}

// One polyline of the test drawings: its layer, colour, constant width, line type, closure and vertices
// (x, y, bulge of the segment that starts there).
struct PlineSpec {
    const char16_t* layer;
    // Packed with red in the low byte, so 0x0000FF is red and 0x00FF00 is green. The grouping key
    // holds the same number.
    int colour;
    double width;
    const char16_t* ltype;  // null: the layer's
    // Decides the type the row is expected under: "Contour" when closed, "Polyligne" when open. An
    // open polyline adds length but no area.
    bool closed;
    // The bulge of the last vertex bends the segment back to the first one, so it counts for a
    // closed polyline and has no segment to bend on an open one.
    std::vector<std::array<double, 3>> vertices;
};

// Builds small drawings in the block "model" of the "drawing" handle that the tests use. Entities
// on the same named layer or line type must share one record, because the keys compare handles and
// not names.
class MetreTest : public EngineTest {
protected:
    // Looks the name up before adding it, so a second polyline on "Murs" gets the handle the first
    // one got and can fall into the same row.
    HANDLE Layer(const char16_t* name) {
        HANDLE h = vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, name);
        return h ? h : vzDrwAddLayer(drawing, name, u"7", nullptr, 0);
    }
    // Same rule as Layer: one record for each name. The dash pattern has no bearing on the
    // measures, so every added line type gets the same one.
    HANDLE Linetype(const char16_t* name) {
        HANDLE h = vzDrwGetObjectByName(drawing, VZ_TABLE_LINETYPE, name);
        return h ? h : vzDrwAddLinetype(drawing, name, u"A,1,-1");
    }

    // Adds the vertices, closes the list with vzPlineEnd, then sets the properties that make up
    // the key: layer, colour, width and line type. Returns the handle so that a test can change
    // the entity or compute its key.
    HANDLE AddPline(const PlineSpec& s) {
        HANDLE p = vzBlockAddPolyline(model, 0, s.closed, 0);
        for (const auto& v : s.vertices)
            vzPlineAddVer2(p, nullptr, v[0], v[1], v[2], 0, 0);
        vzPlineEnd(p);
        vzPropPutHandle(p, VZ_PROP_ENT_LAYER, Layer(s.layer));
        vzPropPutInt(p, VZ_PROP_ENT_COLOR, s.colour);
        vzPropPutFloat(p, VZ_PROP_PLINE_W, s.width);
        // With a null name the property is left alone and the polyline keeps the line type that
        // the engine gives a new one. The tests read that name back instead of assuming it.
        if (s.ltype)
            vzPropPutHandle(p, VZ_PROP_ENT_LINETYPE, Linetype(s.ltype));
        return p;
    }

    // Layer, colour, width and line type are the same for each square, so two squares with the
    // same closure share a row. Open, it has three sides: side 2 gives a length of 6 instead of 8
    // and no area.
    HANDLE Square(double x, double y, double side, bool closed = true) {
        return AddPline({u"0", 0xFF, 0.0, nullptr, closed,
                         {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}}});
    }

    // The definition gets a line of its own so that it is not empty. That line lies in the block,
    // not in the model, so a reference to it is what the list sees.
    HANDLE Block(const char16_t* name) {
        HANDLE b = vzDrwAddBlock(drawing, name, 0, 0);
        vzBlockAddLine(b, 0, 0, 1, 1);
        return b;
    }

    // The rows as "type|layer|line type|colour|count" texts, in list order.
    static QStringList Rows(const cMetre& m) {
        QStringList out;
        for (const auto& r : m.LMetre)
            out << r->GetNomType() + u'|' + r->GetNomLayer() + u'|' + r->GetNomBloc() + u'|' + r->GetNomTLine() +
                       u'|' + QString::number(r->Nb);
        return out;
    }
};

// A mixed set of polylines: three layers (one with an accented name), two colours, two widths, a line
// type, open and closed, clockwise and counter-clockwise, with arcs.
const std::vector<PlineSpec>& Specs() {
    // Built once. The position in this list is the number that ties a polyline to its shapely
    // result. With all criteria on, the twelve polylines make nine rows: the two plain red closed
    // "Murs", the two 0.5 wide ones and the two "Toit" pair up. With none on, two rows remain:
    // nine closed and three open.
    static const std::vector<PlineSpec> specs = {
        {u"Murs", 0x0000FF, 0.0, nullptr, true, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}},
        {u"Murs", 0x0000FF, 0.0, nullptr, true, {{10, 10, 0}, {10, 12.5, 0}, {17, 12.5, 0}, {17, 10, 0}}},  // clockwise
        {u"Murs", 0x0000FF, 0.0, nullptr, false, {{0, 0, 0}, {3, 4, 0}, {9, 4, 0}}},
        {u"Murs", 0x00FF00, 0.0, nullptr, true, {{0, 0, 0}, {2, 0, 1.0}, {2, 2, 0}, {0, 2, 0}}},  // half disc side
        {u"Murs", 0x0000FF, 0.5, nullptr, true, {{1, 1, 0}, {6, 1, 0}, {3.5, 5, 0}}},
        {u"Murs", 0x0000FF, 0.5, nullptr, true, {{-5, -5, 0}, {-1, -5, -0.4}, {-1, -1, 0}, {-5, -1, 0.25}}},
        {u"Façade", 0x0000FF, 0.0, nullptr, true, {{0, 0, 0}, {12.25, 0, 0}, {12.25, 8.5, 0}, {0, 8.5, 0}}},
        {u"Façade", 0x0000FF, 0.0, nullptr, false, {{0, 0, 0.5}, {5, 0, -0.5}, {10, 0, 0}}},
        {u"Façade", 0x0000FF, 0.0, u"Tirets", true, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
        {u"Façade", 0x0000FF, 0.0, u"Tirets", false, {{0, 0, 0}, {0, 7, 0}}},
        {u"Toit", 0x0000FF, 0.0, nullptr, true, {{0, 0, 0}, {8, 0, 0}, {4, 3, 0}}},
        {u"Toit", 0x0000FF, 0.0, nullptr, true, {{100, 100, 0}, {100.001, 100, 0}, {100.001, 100.002, 0}}},
    };
    return specs;
}

// The same polylines sent to python: length and area of each by shapely, arcs as dense point runs.
std::map<int, std::pair<double, double>> ShapelyMeasures() {
    std::ostringstream in;
    // Seventeen significant digits carry a double through text without loss, so python measures
    // the very coordinates the engine was given.
    in.precision(17);
    for (size_t i = 0; i < Specs().size(); ++i) {
        const PlineSpec& s = Specs()[i];
        in << i << ' ' << (s.closed ? 1 : 0);
        for (const auto& v : s.vertices)
            in << ' ' << v[0] << ' ' << v[1] << ' ' << v[2];
        in << '\n';
    }
    // Each arc yields its start but not its end, which the next segment supplies, and the last
    // point is added after the loop. Bulge 1 from (2,0) to (2,2) gives an angle of pi about (2,1),
    // so the half disc swells outwards: length 6 + pi, area 4 + pi/2. Shapely's area has no sign,
    // so the clockwise outline counts as positive. With 20000 points an arc, the chord error stays
    // far below the test's tolerance.
    const std::string script = R"PY(
import sys, math
from shapely.geometry import LineString, Polygon
def arc(p, q, b, n=20000):
    if b == 0: return [p]
    th = 4*math.atan(b)
    cx, cy = (p[0]+q[0])/2, (p[1]+q[1])/2
    dx, dy = q[0]-p[0], q[1]-p[1]
    c = math.hypot(dx, dy)
    h = c/2/math.tan(th/2)            # distance from chord middle to centre, signed
    ox, oy = cx - dy/c*h, cy + dx/c*h
    a0 = math.atan2(p[1]-oy, p[0]-ox)
    r = math.hypot(p[0]-ox, p[1]-oy)
    return [(ox + r*math.cos(a0 + th*k/n), oy + r*math.sin(a0 + th*k/n)) for k in range(n)]
for line in sys.stdin:
    f = line.split()
    i, closed = int(f[0]), int(f[1])
    v = [tuple(map(float, f[k:k+3])) for k in range(2, len(f), 3)]
    pts = []
    m = len(v) if closed else len(v) - 1
    for k in range(m):
        p, q = v[k], v[(k+1) % len(v)]
        pts += arc(p[:2], q[:2], p[2])
    pts.append(v[0][:2] if closed else v[-1][:2])
    if closed:
        g = Polygon(pts); print(i, repr(g.exterior.length), repr(g.area))
    else:
        print(i, repr(LineString(pts).length), 0.0)
)PY";
    std::map<int, std::pair<double, double>> out;
    // If the script prints nothing that parses, the loop below stops at once and the map stays
    // short. The caller checks its size before it uses any entry.
    std::istringstream res(app_python::RunPythonText(script, in.str()));
    int i;
    double l, a;
    while (res >> i >> l >> a)
        out[i] = {l, a};
    return out;
}

// Computes the same grouping twice, once from the specs with shapely's measures and once with
// cMetre, and matches the rows key by key, whatever their order.
TEST_F(MetreTest, GroupsAndSumsAgreeWithShapelyForEveryCriterion) {
    // A machine without shapely fails here instead of skipping, so a green run means that the sums
    // were really compared.
    if (!HaveShapely())
        GTEST_FAIL() << "python3 with shapely is not available";
    const auto measures = ShapelyMeasures();
    ASSERT_EQ(measures.size(), Specs().size());
    for (const PlineSpec& s : Specs())
        AddPline(s);

    // Each criterion switched off in turn (and all on): the expected rows grouped here from the specs.
    struct Case {
        const char* what;
        // Given as they are to the four Sel switches of cMetre: 1 splits rows by that property, 0
        // leaves it out of the key.
        int layer, tline, colour, width;
    };
    const Case cases[] = {{"all criteria", 1, 1, 1, 1}, {"no layer", 0, 1, 1, 1}, {"no line type", 1, 0, 1, 1},
                          {"no colour", 1, 1, 0, 1},    {"no width", 1, 1, 1, 0},  {"none", 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        using Key = std::tuple<QString, QString, QString, int, double>;  // type, layer, line type, colour, width
        struct Sum {
            int nb = 0;
            double len = 0, area = 0;
        };
        // A switched-off criterion is put in the key as an empty text or 0, which is also what the
        // row must hold for it. Polylines that differ in that property alone then add up in one
        // entry.
        std::map<Key, Sum> expected;
        for (size_t i = 0; i < Specs().size(); ++i) {
            const PlineSpec& s = Specs()[i];
            // An entity with no line type of its own takes the layer's ("ByLayer" record): its name is
            // whatever the engine calls it, read back below.
            const Key key{s.closed ? QStringLiteral("Contour") : QStringLiteral("Polyligne"),
                          c.layer ? QString::fromUtf16(s.layer) : QString(),
                          c.tline ? (s.ltype ? QString::fromUtf16(s.ltype) : QStringLiteral("?")) : QString(),
                          c.colour ? s.colour : 0, c.width ? s.width : 0.0};
            Sum& sum = expected[key];
            sum.nb += 1;
            sum.len += measures.at(int(i)).first;
            sum.area += measures.at(int(i)).second;
        }
        cMetre m;
        m.SelLayer = c.layer;
        m.SelTLine = c.tline;
        m.SelCouleur = c.colour;
        m.SelEpaisseur = c.width;
        ASSERT_EQ(m.Calcul(model, nullptr), int(expected.size()));
        for (const auto& r : m.LMetre) {
            QString ltype = r->GetNomTLine();
            // "Tirets" is the one line type the specs name. Any other name must be the default, so
            // it becomes the same "?" that the expected keys carry.
            if (c.tline && ltype != QStringLiteral("Tirets"))
                ltype = QStringLiteral("?");
            const Key key{r->GetNomType(), r->GetNomLayer(), ltype, r->Cle.Couleur, r->Cle.Epaisseur};
            const auto it = expected.find(key);
            // Stops here because the lines below read through the iterator. It also catches two
            // rows with one key, since a matched key is erased at the end of the pass.
            ASSERT_NE(it, expected.end()) << r->Texte().toStdString();
            EXPECT_EQ(r->Nb, it->second.nb) << r->Texte().toStdString();
            // The tolerance is relative for large sums and close to 1e-6 for tiny ones. For the
            // two plain red "Murs" outlines, 14 + 19 = 33 long, it allows about 3.4e-5.
            EXPECT_NEAR(r->Long, it->second.len, 1e-6 * (1 + it->second.len)) << r->Texte().toStdString();
            EXPECT_NEAR(r->Surf, it->second.area, 1e-6 * (1 + it->second.area)) << r->Texte().toStdString();
            // Each row keeps the handles of its entities beside the sums. The count and that list
            // must agree, since InfosEnt reaches the entities by their position in it.
            EXPECT_EQ(r->ListeEnt.Count(), r->Nb);
            EXPECT_EQ(r->ListeEnt.hBlock, model);
            expected.erase(it);
        }
        // Anything left is a group that the specs hold and the list did not show.
        EXPECT_TRUE(expected.empty());
    }
}

// One drawing with all the measured kinds and several others. A closed outline has the number of
// its open kind plus 1000, 1102 beside 102 and 1127 beside 127, and both closed kinds read
// "Contour". That is why nine rows show eight different names.
TEST_F(MetreTest, EveryMeasuredKindGetsItsOwnRowInTypeNameOrder) {
    HANDLE style = vzDrwAddTextStyle(drawing, u"Titres", u"Arial", 1);
    HANDLE t = vzBlockAddText(model, u"a", 0, 0);
    vzPropPutFloat(t, VZ_PROP_TEXT_HEIGHT, 2.5);
    // For texts, the style takes the place of the line type in the row and the height takes that
    // of the width, as the checks on "Titres" and 2.5 below show.
    vzPropPutHandle(t, VZ_PROP_TEXT_TEXTSTYLE, style);
    HANDLE tw = vzBlockAddTextWin(model, u"b", 0, 0);
    vzPropPutFloat(tw, VZ_PROP_TEXTWIN_HEIGHT, 12);
    vzBlockAddMText(model, u"c", 0, 0, 10, 0, 0, 1.75, 1);
    vzBlockAddArcText(model, u"d", 0, 0, 5, 0, 0, 0.8, 1, 0);
    HANDLE ml = vzBlockAddMline(model, 0, 0);
    vzMlineAddVer(ml, nullptr, 0, 0);
    vzMlineAddVer(ml, nullptr, 6, 8);
    HANDLE mlc = vzBlockAddMline(model, 0, 1);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}})
        vzMlineAddVer(mlc, nullptr, x, y);
    Square(0, 0, 2, false);
    Square(0, 0, 2, true);
    HANDLE porte = Block(u"Porte");
    vzBlockAddBlockRef(model, porte, 1, 1, 1, 0);
    // Another scale and another angle than the first reference, yet the same row: neither is part
    // of the key, so "Porte" counts 2.
    vzBlockAddBlockRef(model, porte, 5, 1, 2, 0.5);
    vzBlockAddBlockRef(model, Block(u"*U7"), 5, 1, 1, 0);  // anonymous: never counted
    // Kinds the list does not measure.
    vzBlockAddLine(model, 0, 0, 1, 1);
    vzBlockAddCircle(model, 0, 0, 1, 0);
    vzBlockAddArc(model, 0, 0, 1, 0, 1);
    vzBlockAddPoint(model, 0, 0);
    vzBlockAddEllipse(model, 0, 0, 2, 1, 0, 0, 6.283185307179586);
    vzBlockAddRect(model, 0, 0, 2, 1, 0, 0);

    cMetre m;
    ASSERT_EQ(m.Calcul(model, nullptr), 9);
    QStringList types;
    for (const auto& r : m.LMetre)
        types << r->GetNomType();
    // The order is by character code and not by dictionary: "Texte Windows" comes before "Texte en
    // Arc" because a capital W sorts before a small e.
    EXPECT_EQ(types, (QStringList{"Bloc", "Contour", "Contour", "Multiligne", "Polyligne", "Texte", "Texte Windows",
                                  "Texte en Arc", "Texte multiligne"}));
    // The full expectation, row by row: type id, count, height or width, block name, style name.
    std::map<int, std::tuple<int, double, QString, QString>> byType;
    // The type number can serve as the key here because the nine rows have nine different ones.
    // Two rows of one type would overwrite each other.
    for (const auto& r : m.LMetre)
        byType[r->Cle.Type] = {r->Nb, r->Cle.Epaisseur, r->GetNomBloc(), r->GetNomTLine()};
    EXPECT_EQ(std::get<0>(byType.at(105)), 2);
    EXPECT_EQ(std::get<2>(byType.at(105)), QStringLiteral("Porte"));
    EXPECT_EQ(std::get<1>(byType.at(110)), 2.5);
    EXPECT_EQ(std::get<3>(byType.at(110)), QStringLiteral("Titres"));
    EXPECT_EQ(std::get<1>(byType.at(111)), 12.0);
    EXPECT_EQ(std::get<1>(byType.at(122)), 1.75);
    EXPECT_EQ(std::get<1>(byType.at(123)), 0.8);
    EXPECT_EQ(std::get<0>(byType.at(127)), 1);
    EXPECT_EQ(std::get<0>(byType.at(1127)), 1);
    EXPECT_EQ(std::get<0>(byType.at(1102)), 1);
    EXPECT_EQ(std::get<0>(byType.at(102)), 1);
    // Block references and texts only count; multilines are measured along their vertices.
    for (const auto& r : m.LMetre) {
        // TypeObjet 4 is the group of the four text kinds, and 105 is a block reference. Both
        // fields must be exactly zero, as nothing is added to them.
        if (r->Cle.Type == 105 || r->Cle.TypeObjet() == 4) {
            EXPECT_EQ(r->Long, 0.0) << r->Texte().toStdString();
            EXPECT_EQ(r->Surf, 0.0) << r->Texte().toStdString();
        }
    }
    // Multilines are measured as the engine measures them (every element line it draws); an open one
    // has no area.
    const int open = m.ChercheIndex(m.CalculCle(ml));
    ASSERT_GE(open, 0);
    EXPECT_GT(m.Row(open)->Long, 0.0);
    // Exact equality is right here: the row holds a single multiline, so its sum is the engine's
    // own value with nothing added to it.
    EXPECT_EQ(m.Row(open)->Long, vzPropGetFloat(ml, VZ_PROP_MLINE_LENGTH));
    EXPECT_EQ(m.Row(open)->Surf, 0.0);
    const int closed = m.ChercheIndex(m.CalculCle(mlc));
    ASSERT_GE(closed, 0);
    EXPECT_GT(m.Row(closed)->Surf, 0.0);
    EXPECT_EQ(m.Row(closed)->Surf, vzPropGetFloat(mlc, VZ_PROP_MLINE_AREA));
}

// The entities go in out of order, text first and block fourth, so the expected order cannot come
// from the order of insertion. It must come from the sort at the end of Calcul.
TEST_F(MetreTest, RowsFollowTheTypeNamesAfterCalcul) {
    vzBlockAddText(model, u"a", 0, 0);
    Square(0, 0, 1, false);
    vzBlockAddMText(model, u"c", 0, 0, 10, 0, 0, 1, 1);
    vzBlockAddBlockRef(model, Block(u"B"), 0, 0, 1, 0);
    vzBlockAddArcText(model, u"d", 0, 0, 5, 0, 0, 1, 1, 0);
    Square(0, 0, 1, true);
    vzBlockAddTextWin(model, u"b", 0, 0);
    HANDLE ml = vzBlockAddMline(model, 0, 0);
    vzMlineAddVer(ml, nullptr, 0, 0);
    vzMlineAddVer(ml, nullptr, 1, 0);
    cMetre m;
    m.Calcul(model, nullptr);
    QStringList types;
    for (const auto& r : m.LMetre)
        types << r->GetNomType();
    EXPECT_EQ(types, (QStringList{"Bloc", "Contour", "Multiligne", "Polyligne", "Texte", "Texte Windows",
                                  "Texte en Arc", "Texte multiligne"}));
}

// The four outlines have different areas, 1, 4, 9 and 12.5, so the area of 1 at the end tells
// which one was kept as surely as the handle does.
TEST_F(MetreTest, HiddenErasedAndSwitchedOffEntitiesAreNotCounted) {
    HANDLE kept = Square(0, 0, 1);
    vzEntErase(Square(0, 0, 2), 1);
    HANDLE hidden = Square(0, 0, 3);
    vzPropPutBool(hidden, VZ_PROP_ENT_HIDDEN, 1);
    HANDLE off = AddPline({u"Eteint", 0xFF, 0.0, nullptr, true, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}});
    // The entity itself stays visible. Its layer alone is off, and that has to be enough to leave
    // it out.
    vzPropPutBool(Layer(u"Eteint"), VZ_PROP_LAYER_VISIBLE, 0);
    (void)off;
    cMetre m;
    ASSERT_EQ(m.Calcul(model, nullptr), 1);
    EXPECT_EQ(m.Row(0)->Nb, 1);
    EXPECT_EQ(m.Row(0)->ListeEnt.GetItem(0), kept);
    EXPECT_DOUBLE_EQ(m.Row(0)->Surf, 1.0);

    // The layer argument narrows the walk.
    AddPline({u"Autre", 0xFF, 0.0, nullptr, false, {{0, 0, 0}, {5, 0, 0}}});
    // The same object is computed again: the row of the kept square must be gone, not joined by
    // the new one. A null layer, as in the first call, takes all layers.
    ASSERT_EQ(m.Calcul(model, Layer(u"Autre")), 1);
    EXPECT_EQ(m.Row(0)->GetNomLayer(), QStringLiteral("Autre"));
    EXPECT_DOUBLE_EQ(m.Row(0)->Long, 5.0);
}

// Widths that differ by 1e-8 make two rows, although both would print as "0.10" in the row text.
// Rounding belongs to the texts and must not enter the keys.
TEST_F(MetreTest, WidthsCompareExactly) {
    const std::vector<std::array<double, 3>> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    AddPline({u"0", 0xFF, 0.1, nullptr, true, tri});
    AddPline({u"0", 0xFF, 0.1 + 1e-8, nullptr, true, tri});
    AddPline({u"0", 0xFF, 0.1, nullptr, true, tri});
    cMetre m;
    ASSERT_EQ(m.Calcul(model, nullptr), 2);
    // A multiset, because both rows are of the type "Contour" and the test does not care which of
    // them comes first.
    std::multiset<int> counts{m.Row(0)->Nb, m.Row(1)->Nb};
    EXPECT_EQ(counts, (std::multiset<int>{1, 2}));
    EXPECT_NE(m.Row(0)->Cle.Epaisseur, m.Row(1)->Cle.Epaisseur);
}

// Changes one field at a time, so a field left out of the comparison shows up under its own name.
// Equal keys must also hash alike, or the lookup would miss an existing row.
TEST_F(MetreTest, KeysCompareFieldByField) {
    cCleMetre a;
    EXPECT_EQ(a.LayerID, nullptr);
    EXPECT_EQ(a.Type, 0);
    EXPECT_EQ(a.Epaisseur, 0.0);
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas that capture nothing. That is why the array
        // they point into is static.
        void (*change)(cCleMetre&);
    };
    // Gives distinct addresses that are not null to stand as handles. The keys compare them
    // without reading what they point to.
    static int dummy[6];
    const Case cases[] = {
        {"layer", [](cCleMetre& k) { k.LayerID = &dummy[0]; }},
        {"type", [](cCleMetre& k) { k.Type = 1102; }},
        {"block", [](cCleMetre& k) { k.Bloc = &dummy[1]; }},
        {"line type", [](cCleMetre& k) { k.TLine = &dummy[2]; }},
        {"colour", [](cCleMetre& k) { k.Couleur = 255; }},
        {"width", [](cCleMetre& k) { k.Epaisseur = 1e-300; }},
    };
    for (const Case& c : cases) {
        cCleMetre b;
        c.change(b);
        EXPECT_FALSE(a == b) << c.what;
        cCleMetre d;
        c.change(d);
        EXPECT_TRUE(b == d) << c.what;
        EXPECT_EQ(qHash(b), qHash(d)) << c.what;
    }
    cCleMetre neg;
    // Minus zero equals zero but has other bits. A hash made from the raw bits would put equal
    // keys in different buckets, so both the comparison and the hash are checked.
    neg.Epaisseur = -0.0;
    EXPECT_TRUE(neg == a);
    EXPECT_EQ(qHash(neg), qHash(a));
}

TEST_F(MetreTest, TypeGroups) {
    // The closed kinds are in group 1 and their open forms in group 2, as with 1102 and 102. A
    // number outside the known ones falls into 5. The 2102 shows that the thousands are not simply
    // cut off.
    const std::pair<int, int> cases[] = {{118, 1},  {1102, 1}, {1127, 1}, {101, 2}, {102, 2}, {104, 2},
                                         {109, 2},  {127, 2},  {103, 3},  {105, 3}, {107, 3}, {110, 4},
                                         {111, 4},  {122, 4},  {123, 4},  {0, 5},   {106, 5}, {2102, 5}};
    for (auto [type, group] : cases) {
        cCleMetre k;
        k.Type = type;
        EXPECT_EQ(k.TypeObjet(), group) << type;
    }
}

// The report takes its fields out of this text by number, so both the count and the order of the
// fields matter. Names that contain the separator are used on purpose.
TEST_F(MetreTest, RowTextHoldsNineFieldsWithTheirPictures) {
    HANDLE dash = vzDrwAddLinetype(drawing, u"Axe|Mixte", u"A,1,-1");
    HANDLE p = AddPline({u"Murs|Nord", 0x123456, 0.5, nullptr, false, {{0, 0, 0}, {2, 0, 0}}});
    vzPropPutHandle(p, VZ_PROP_ENT_LINETYPE, dash);
    cMetre m;
    ASSERT_EQ(m.Calcul(model, nullptr), 1);
    const QString text = m.MetreIndex(0);
    EXPECT_TRUE(text.endsWith(u'|'));
    const QStringList fields = text.split(u'|');
    ASSERT_EQ(fields.size(), 10) << text.toStdString();  // nine fields, each closed by '|'
    const QString sep = QStringLiteral("|");
    EXPECT_EQ(STR(text, 1, sep), QStringLiteral("Polyligne"));
    // A bar inside a name would shift the numbers the report reads from fields 8 and 9.
    EXPECT_EQ(STR(text, 2, sep), QString::fromUtf16(u"Murs\u00A6Nord"));
    // The block field is empty for a polyline but keeps its place, so the fields after it do not
    // move.
    EXPECT_EQ(STR(text, 3, sep), QString());
    EXPECT_EQ(STR(text, 4, sep), QString::fromUtf16(u"Axe\u00A6Mixte"));
    // The line type name stands in two fields in a row, 4 and 5.
    EXPECT_EQ(STR(text, 5, sep), STR(text, 4, sep));
    // The colour goes out as a plain decimal number, here 1193046, and not as a name or in
    // hexadecimal.
    EXPECT_EQ(STR(text, 6, sep), QString::number(0x123456));
    EXPECT_EQ(STR(text, 7, sep), QStringLiteral("0.50"));
    EXPECT_EQ(STR(text, 8, sep), QStringLiteral("2.000"));
    EXPECT_EQ(STR(text, 9, sep), QStringLiteral("0.000"));
    // The names themselves stay as the drawing has them.
    EXPECT_EQ(m.Row(0)->GetNomLayer(), QStringLiteral("Murs|Nord"));

    // An index on either side of the list gives an empty text, not a row of empty fields.
    EXPECT_EQ(m.MetreIndex(1), QString());
    EXPECT_EQ(m.MetreIndex(-1), QString());
}

TEST_F(MetreTest, RowTextRoundsSumsToThreeDecimals) {
    Square(0, 0, 1.23456);  // 4.93824 long, 1.524138... square
    Square(0, 0, 1.0);
    cMetre m;
    m.SelEpaisseur = 0;
    ASSERT_EQ(m.Calcul(model, nullptr), 1);
    const QString text = m.MetreIndex(0);
    // 4 x 1.23456 + 4 x 1 = 8.93824, printed as 8.938. The areas, 1.524138... + 1, print as 2.524.
    EXPECT_EQ(STR(text, 8, QStringLiteral("|")), QStringLiteral("8.938"));
    EXPECT_EQ(STR(text, 9, QStringLiteral("|")), QStringLiteral("2.524"));
}

// InfosEnt gives the entity's key number, length and area in the number pictures it is passed.
// Text rows have nothing to measure and give an empty text.
TEST_F(MetreTest, EntityTextsOfPolylinesOnly) {
    HANDLE open = AddPline({u"0", 0xFF, 0.0, nullptr, false, {{0, 0, 0}, {3, 4, 0}}});
    vzPropPutInt(open, VZ_PROP_ENT_KEY, 41);
    HANDLE closed = Square(0, 0, 1.5);
    vzPropPutInt(closed, VZ_PROP_ENT_KEY, 42);
    HANDLE closed2 = Square(5, 5, 2);
    vzPropPutInt(closed2, VZ_PROP_ENT_KEY, 43);
    vzBlockAddText(model, u"t", 0, 0);
    cMetre m;
    ASSERT_EQ(m.Calcul(model, nullptr), 3);
    const cUnMetre* rOpen = m.Cherche(m.CalculCle(open));
    const cUnMetre* rClosed = m.Cherche(m.CalculCle(closed));
    // The rows stand in the order of their type names, Contour, Polyligne, Texte, so the text is
    // the third.
    const cUnMetre* rText = m.Row(2);
    ASSERT_TRUE(rOpen && rClosed && rText);
    ASSERT_EQ(rText->GetNomType(), QStringLiteral("Texte"));
    // An open polyline has a blank in the area field instead of 0.00, so it does not read as a
    // measured zero. The length is the 3-4-5 diagonal.
    EXPECT_EQ(rOpen->InfosEnt(0, "0.000", "0.00"), QStringLiteral("41|5.000| |"));
    EXPECT_EQ(rClosed->InfosEnt(0, "0.0", "0.00"), QStringLiteral("42|6.0|2.25|"));
    // Position 1 is the second square in the order it was drawn: side 2, so 8 long and 4 in area.
    EXPECT_EQ(rClosed->InfosEnt(1, "0.000", "0.0000"), QStringLiteral("43|8.000|4.0000|"));
    EXPECT_EQ(rClosed->InfosEnt(2, "0.000", "0.00"), QString());
    EXPECT_EQ(rClosed->InfosEnt(-1, "0.000", "0.00"), QString());
    EXPECT_EQ(rText->InfosEnt(0, "0.000", "0.00"), QString());
}

TEST_F(MetreTest, SortsByEachMode) {
    HANDLE lt = vzDrwAddLinetype(drawing, u"b-lt", u"A,1,-1");
    // Rows chosen so that every mode gives another order.
    HANDLE p1 = AddPline({u"c", 3, 0.2, nullptr, false, {{0, 0, 0}, {1, 0, 0}}});
    HANDLE p2 = AddPline({u"a", 1, 0.3, nullptr, true, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
    HANDLE p3 = AddPline({u"B", 2, 0.1, nullptr, false, {{0, 0, 0}, {1, 0, 0}}});
    vzPropPutHandle(p3, VZ_PROP_ENT_LINETYPE, lt);
    (void)p1;
    (void)p2;
    cMetre m;
    ASSERT_EQ(m.Calcul(model, nullptr), 3);
    auto layers = [&m] {
        QString s;
        for (const auto& r : m.LMetre)
            s += r->GetNomLayer();
        return s;
    };
    // Only the first letter is checked, because the two "Polyligne" rows compare equal by type and
    // their order after Calcul is not the point here.
    EXPECT_EQ(layers().front(), u'a');  // "Contour" first
    // Puts the rows in colour order first, so the layer order expected next cannot be left over
    // from an earlier step.
    m.TrierMode(5);
    m.TrierMode(1);
    EXPECT_EQ(layers(), QStringLiteral("Bac"));  // capitals before small letters
    m.TrierMode(5);
    EXPECT_EQ(layers(), QStringLiteral("aBc"));
    m.TrierMode(6);
    EXPECT_EQ(layers(), QStringLiteral("Bca"));
    // Modes 7 and 0 must leave the order as mode 6 made it.
    m.TrierMode(7);
    EXPECT_EQ(layers(), QStringLiteral("Bca"));
    m.TrierMode(0);
    EXPECT_EQ(layers(), QStringLiteral("Bca"));
    m.TrierMode(2);
    EXPECT_EQ(layers(), QStringLiteral("aBc"));  // Contour, then the two Polyligne rows as they were
    // Six modes in one call. The result is in layer order, the mode given last, so a later sort
    // outranks the earlier ones.
    m.Trier(6, 2, 7, 7, 5, 1);
    EXPECT_EQ(layers(), QStringLiteral("Bac"));
    // The search index follows the sorts.
    for (int i = 0; i < m.Count(); ++i)
        EXPECT_EQ(m.ChercheIndex(m.Row(i)->Cle), i);
    // Line-type names: "b-lt" against the others' own (whatever the engine names the default one).
    m.TrierMode(4);
    QStringList names;
    for (const auto& r : m.LMetre)
        names << r->GetNomTLine();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& x, const QString& y) { return x < y; });
    EXPECT_EQ(names, sorted);
}

// The sort functions take pointers to rows and are checked for the exact values -1, 0 and 1, not
// just for the sign.
TEST_F(MetreTest, ComparisonFunctionsGiveMinusOneZeroOne) {
    cUnMetre a, b;
    a.Cle.Couleur = 1;
    b.Cle.Couleur = 2;
    a.Cle.Epaisseur = 0.5;
    b.Cle.Epaisseur = 0.5;
    a.Cle.Type = 102;
    b.Cle.Type = 1102;
    EXPECT_EQ(TriCouleur(&a, &b), -1);
    EXPECT_EQ(TriCouleur(&b, &a), 1);
    EXPECT_EQ(TriEpaisseur(&a, &b), 0);
    EXPECT_EQ(TriType(&a, &b), 1);  // "Polyligne" after "Contour"
    EXPECT_EQ(TriType(&b, &a), -1);
    // Neither row has a layer: two null handles compare as equal.
    EXPECT_EQ(TriLayer(&a, &b), 0);
}

// The filter's fields are type, layer, block, line type, colour and width. An empty field accepts
// any value, and so does "NR" for the colour. The width is compared exactly, so 0.250000001 does
// not match 0.25.
TEST_F(MetreTest, FilterTextMatch) {
    HANDLE p = AddPline({u"Murs", 0x0000FF, 0.25, u"Tirets", false, {{0, 0, 0}, {1, 0, 0}}});
    cMetre m;
    const cCleMetre k = m.CalculCle(p);
    ASSERT_EQ(k.Couleur, 0x0000FF);
    const std::pair<const char*, int> cases[] = {
        {"", 1},
        {"102|Murs", 1},
        {"999|Murs", 1},  // the type takes no part
        {"|murs", 0},     // names compare with their case
        {"|Murs||Tirets", 1},
        {"|Murs||Continu", 0},
        {"||Porte", 0},
        {"||||255", 1},
        {"||||254", 0},
        {"||||NR|0.25", 1},
        {"||||abc", 0},  // not an integer: 0, not the colour
        {"|||||0.25", 1},
        {"|||||0.250000001", 0},
        {"|||||x", 0},
        {"|Murs||Tirets|255|0.25", 1},
    };
    for (auto [filter, expected] : cases)
        EXPECT_EQ(k.Compare(QString::fromUtf8(filter)), expected) << filter;

    cCleMetre black;  // colour 0: a text that is no integer reads as 0 and matches
    EXPECT_EQ(black.Compare(QStringLiteral("||||abc")), 1);
}

TEST_F(MetreTest, EmptyWrongAndNullBlocksGiveAnEmptyList) {
    cMetre m;
    EXPECT_EQ(m.Calcul(model, nullptr), 0);
    Square(0, 0, 1);
    EXPECT_EQ(m.Calcul(model, nullptr), 1);
    // A second computation starts from an empty list.
    EXPECT_EQ(m.Calcul(model, nullptr), 1);
    EXPECT_EQ(m.Row(0)->Nb, 1);
    // A valid address with nothing but zeros behind it: memory that can be read but holds no
    // engine object.
    static int notAnObject[16] = {};
    // The last two are real engine handles of the wrong kind, an entity and a drawing where a
    // block is asked for.
    const HANDLE wrong[] = {nullptr, notAnObject, vzBlockGetFirstEnt(model), drawing};
    for (HANDLE h : wrong) {
        EXPECT_EQ(m.Calcul(h, nullptr), 0);
        // The list held one row before the first wrong handle, so this shows that a refused block
        // also empties what was there.
        EXPECT_EQ(m.Count(), 0);
        EXPECT_EQ(m.MetreIndex(0), QString());
    }
    EXPECT_EQ(m.Row(0), nullptr);
    // Only lines, circles, arcs, ellipses, rectangles and points: nothing to measure.
    vzEntErase(vzBlockGetFirstEnt(model), 1);
    vzBlockAddLine(model, 0, 0, 1, 1);
    vzBlockAddCircle(model, 0, 0, 1, 0);
    vzBlockAddRect(model, 0, 0, 2, 1, 0, 0);
    vzBlockAddPoint(model, 0, 0);
    EXPECT_EQ(m.Calcul(model, nullptr), 0);
    // A key of a wrong handle is not measured.
    cCleMetre k;
    EXPECT_EQ(k.Calcul(notAnObject, 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(cMetre::Longueur(notAnObject), 0.0);
    EXPECT_EQ(cMetre::Surface(nullptr), 0.0);
}

// vzEventsEnable returns the state it replaces, which makes each later call both a reading and a
// new setting. Calcul must put back what it found instead of simply switching events on. The last
// call leaves them on again.
TEST_F(MetreTest, EventsSwitchBackAsTheyWere) {
    Square(0, 0, 1);
    cMetre m;
    vzEventsEnable(1);
    m.Calcul(model, nullptr);
    EXPECT_EQ(vzEventsEnable(1), 1);  // were on, still on
    vzEventsEnable(0);
    m.Calcul(model, nullptr);
    EXPECT_EQ(vzEventsEnable(1), 0);  // a caller who had them off keeps them off
}

// No two entities share a row, the worst case for finding a key: scanning the rows for each
// polyline would take about 4.5 million comparisons.
TEST_F(MetreTest, ManyKeysStayLinear) {
    // Every polyline its own width: one row each, found through the key index.
    for (int i = 0; i < 3000; ++i)
        AddPline({u"0", 0xFF, 0.001 * i, nullptr, false, {{0, 0, 0}, {1, 0, 0}}});
    cMetre m;
    ASSERT_EQ(m.Calcul(model, nullptr), 3000);
    m.TrierMode(6);
    for (int i = 0; i < m.Count(); ++i)
        EXPECT_EQ(m.Row(i)->Cle.Epaisseur, 0.001 * i);
}

}  // namespace metre_test

namespace metre_test {

TEST_F(MetreTest, TextsKeepThePointUnderAFrenchLocale) {
    // Held in a named variable so that it stays in force to the end of the test. Under such a
    // locale the C library writes 1,25, while the texts must keep the point.
    tools_fixture::FrenchLocale french;
    AddPline({u"0", 0xFF, 0.5, nullptr, false, {{0, 0, 0}, {1.25, 0, 0}}});
    cMetre m;
    ASSERT_EQ(m.Calcul(model, nullptr), 1);
    const QString sep = QStringLiteral("|");
    EXPECT_EQ(STR(m.MetreIndex(0), 7, sep), QStringLiteral("0.50"));
    EXPECT_EQ(STR(m.MetreIndex(0), 8, sep), QStringLiteral("1.250"));
    // The leading 0 is the entity's key number, which this test does not set. The blank is the
    // area field of an open polyline.
    EXPECT_EQ(m.Row(0)->InfosEnt(0, "0.00", "0.00"), QStringLiteral("0|1.25| |"));
}

// An empty name is not treated like the anonymous "*U7", whose references are left out. The row
// shows what NomTable gives for the block, so the expected name is read from there.
TEST_F(MetreTest, ReferencesToABlockWithoutANameAreCounted) {
    HANDLE b = vzDrwAddBlock(drawing, u"", 0, 0);
    ASSERT_NE(b, nullptr);
    vzBlockAddLine(b, 0, 0, 1, 1);
    vzBlockAddBlockRef(model, b, 0, 0, 1, 0);
    cMetre m;
    ASSERT_EQ(m.Calcul(model, nullptr), 1);
    EXPECT_EQ(m.Row(0)->GetNomType(), QStringLiteral("Bloc"));
    EXPECT_EQ(m.Row(0)->GetNomBloc(), NomTable(b));
}

}  // namespace metre_test
