// Point text files of a surface: the points file written and read back equal (types with any characters,
// numbers without the C locale), the layouts the reader recognises, the .tot triangle list, and damaged
// files refused without touching the surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_path.h"
#include "tin/qy_tin.h"

namespace {

std::u16string TxtPath(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    std::u16string out;
    for (char8_t c : s) out += static_cast<char16_t>(c);  // scratch paths are ASCII
    return out;
}

void TxtWrite(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

std::string TxtRead(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct TxtPoint {
    std::u16string type;
    double x, y, z;
};

std::vector<TxtPoint> TxtPointsOf(const CQyTIN& tin) {
    std::vector<TxtPoint> out;
    for (auto* o = tin.points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<const CTinPoint*>(o);
        out.push_back({p->ptype->name, p->x, p->y, p->z});
    }
    return out;
}

// Switches the C library to a locale with a decimal comma for the length of a test, when there is one.
class TxtCommaLocale {
public:
    TxtCommaLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, "fr_FR.UTF-8") || std::setlocale(LC_ALL, "fr_FR.utf8");
    }
    ~TxtCommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    bool Active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

// A surface with types whose names hold a comma, a semicolon, accents and characters beyond the BMP.
void TxtSurvey(CQyTIN& tin) {
    tin.GetDefaultPtype()->MakeCurrent();
    tin.AddPoint(3, 12.25, -0.5);
    const std::u16string names[] = {u"Sol", u"Arbre, chêne", u"Mur;nord", u"Élévation 日本 \U0001F332"};
    double v = 1234567.12345;
    for (int i = 0; i < 12; ++i) {
        tin.AddPtype(names[i % 4])->MakeCurrent();
        tin.AddPoint(v + i, -1.5 * i, i * 0.00001 - 3);
    }
    tin.AddPtype(u"Sol")->MakeCurrent();
    tin.AddPoint(-98765.4321, 1e-5, 250000.5);
    tin.AddPoint(1e300, -1.7e308, 5);  // the longest numbers fixed notation gives
}

TEST(TinPointsFile, WrittenAndReadBackEqualUnderADecimalCommaLocale) {
    CQyTIN tin;
    TxtSurvey(tin);
    const auto path = ScratchPath("survey.csv");
    {
        TxtCommaLocale locale;
        ASSERT_TRUE(tin.SavePoints(TxtPath(path), false));
    }
    const std::string bytes = TxtRead(path);
    // One line per point, no header; 3 is written 3.0 and the decimal separator is '.'.
    EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), "Default,3.0,12.25,-0.5\n");
    EXPECT_NE(bytes.find("Arbre, chêne,1234568.12345,"), std::string::npos);
    EXPECT_NE(bytes.find("Sol,-98765.4321,0.00001,250000.5\n"), std::string::npos);
    // Nothing else is left beside the file (the temporary file was renamed over it).
    size_t siblings = 0;
    for (const auto& e : std::filesystem::directory_iterator(path.parent_path()))
        if (e.path().filename().string().find("survey.csv") != std::string::npos) ++siblings;
    EXPECT_EQ(siblings, 1u);

    CQyTIN back;
    ASSERT_TRUE(back.LoadCsvPoints(TxtPath(path)));
    const auto want = TxtPointsOf(tin), got = TxtPointsOf(back);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].type, want[i].type) << i;
        // Every value has at most 5 decimals: it comes back to within the last bit.
        EXPECT_NEAR(got[i].x, want[i].x, 1e-12 * (1 + std::fabs(want[i].x))) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-12 * (1 + std::fabs(want[i].y))) << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-12 * (1 + std::fabs(want[i].z))) << i;
    }
    EXPECT_EQ(back.ptypes.Count(), 5u);
    EXPECT_EQ(back.FindPtypeByName(u"Sol")->refs, 5u);
    EXPECT_EQ(back.FindPtypeByName(u"Arbre, chêne")->drawText, u"Arbre, chêne");
    EXPECT_EQ(back.xmin, -98765.4321);
    EXPECT_EQ(back.zmax, 250000.5);
    std::filesystem::remove(path);
}

// Whatever separators the type name of the first point holds, the file reads back in the layout it was
// written in.
TEST(TinPointsFile, TypeNamesWithSeparatorsOnTheFirstLine) {
    const std::u16string names[] = {u"a;b;c", u"a;b", u"x,1", u"PT;12,5;3,25", u";4;5,20", u" espace ", u"Default"};
    const auto path = ScratchPath("names.csv");
    for (const auto& name : names) {
        CQyTIN tin;
        tin.AddPtype(name)->MakeCurrent();
        tin.AddPoint(1.5, -2, 3);
        tin.AddPoint(4, 5, 6);
        ASSERT_TRUE(tin.SavePoints(TxtPath(path), false));
        CQyTIN back;
        ASSERT_TRUE(back.LoadCsvPoints(TxtPath(path)));
        const auto got = TxtPointsOf(back);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].type, name);
        EXPECT_EQ(got[0].x, 1.5);
        EXPECT_EQ(got[1].z, 6);
    }
    std::filesystem::remove(path);
}

// Layouts and first lines the reader recognises, and the lines it refuses.
TEST(TinPointsFile, LayoutsFromTheFirstLines) {
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        std::vector<TxtPoint> points;
    };
    const Case cases[] = {
        {"header then typed lines", "Name,X,Y,Z\nA,1,2,3\nB,4.5,5,6\n", true, {{u"A", 1, 2, 3}, {u"B", 4.5, 5, 6}}},
        {"three numbers with semicolons", "1;2;3\n", true, {{u"Default", 1, 2, 3}}},
        {"decimal commas between semicolons", "PT;12,5;-3,25;1,0\r\n;1;2;3\r\n", true,
         {{u"PT", 12.5, -3.25, 1}, {u"Default", 1, 2, 3}}},
        {"unparsable lines skipped", "A,1,2,3\nA,x,2,3\n\nA,1,2\nA,1e2,+2,-3\n", true,
         {{u"A", 1, 2, 3}, {u"A", 100, 2, -3}}},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBFPoteau électrique,1,2,3\n", true, {{u"Poteau électrique", 1, 2, 3}}},
        {"Windows-1252 name", "Rep\xE8re,1,2,3\n", true, {{u"Repère", 1, 2, 3}}},
        {"a fourth field is not a number", "1,2,3\n1,2,3,4\n", true, {{u"Default", 1, 2, 3}}},
        {"first line too short", "1,2\n1,2,3\n", false, {}},
        {"first line of 3 bytes", "a,b\nA,1,2,3\n", false, {}},
        {"no separators", "Points du levé\nA,1,2,3\n", false, {}},
        {"empty file", "", false, {}},
        {"empty first line", "\nA,1,2,3\n", false, {}},
        {"no number anywhere", "Name,X,Y,Z\nA,B,C,D\n", false, {}},
        {"not finite", "A,nan,1,2\nA,inf,1,2\nA,1e999,1,2\n", false, {}},
    };
    const auto path = ScratchPath("layouts.csv");
    for (const Case& c : cases) {
        TxtWrite(path, c.bytes);
        CQyTIN tin;
        EXPECT_EQ(tin.LoadCsvPoints(TxtPath(path)), c.ok) << c.what;
        const auto got = TxtPointsOf(tin);
        ASSERT_EQ(got.size(), c.points.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, c.points[i].type) << c.what;
            EXPECT_EQ(got[i].x, c.points[i].x) << c.what;
            EXPECT_EQ(got[i].y, c.points[i].y) << c.what;
            EXPECT_EQ(got[i].z, c.points[i].z) << c.what;
        }
    }
    // The "Default" type of the plain layout draws as "PT".
    TxtWrite(path, "1;2;3\n");
    CQyTIN tin;
    ASSERT_TRUE(tin.LoadCsvPoints(TxtPath(path)));
    EXPECT_EQ(tin.FindPtypeByName(u"Default")->drawText, u"PT");
    std::filesystem::remove(path);
}

// A refused file leaves the surface as it was; a missing file too.
TEST(TinPointsFile, DamagedFilesLeaveTheSurface) {
    CQyTIN tin;
    TxtSurvey(tin);
    const size_t before = tin.points.Count();
    const auto path = ScratchPath("damaged.csv");
    std::mt19937 rng(7);
    std::vector<std::string> damaged = {"", "\n\n\n", std::string(3, '\0') + "\n", "X;Y\n"};
    for (int i = 0; i < 20; ++i) {
        std::string bytes(1 + rng() % 4000, '\0');
        for (char& c : bytes) c = static_cast<char>(rng() % 256 == 0 ? ',' : 'A' + rng() % 3);
        damaged.push_back(bytes);
    }
    // A very long line: a name of a million characters with fields that are not numbers.
    damaged.push_back(std::string(1000000, 'x') + ",1,2,a\n");
    for (const std::string& bytes : damaged) {
        TxtWrite(path, bytes);
        EXPECT_FALSE(tin.LoadCsvPoints(TxtPath(path)));
        EXPECT_EQ(tin.points.Count(), before);
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(tin.LoadCsvPoints(TxtPath(path)));
    EXPECT_EQ(tin.points.Count(), before);
}

// Random bytes and cut copies of a good file: never a crash, and what is read is what whole lines gave.
TEST(TinPointsFile, TruncatedAndGarbledCopies) {
    CQyTIN tin;
    TxtSurvey(tin);
    const auto good = ScratchPath("good.csv"), cut = ScratchPath("cut.csv");
    ASSERT_TRUE(tin.SavePoints(TxtPath(good), false));
    const std::string bytes = TxtRead(good);
    std::mt19937 rng(11);
    for (size_t n = 0; n < bytes.size(); n += 1 + rng() % (bytes.size() / 40)) {
        TxtWrite(cut, bytes.substr(0, n));
        CQyTIN back;
        const bool ok = back.LoadCsvPoints(TxtPath(cut));
        const size_t wholeLines = std::count(bytes.begin(), bytes.begin() + n, '\n');
        EXPECT_EQ(ok, back.points.Count() > 0);
        EXPECT_GE(back.points.Count(), wholeLines);
        EXPECT_LE(back.points.Count(), wholeLines + 1);
    }
    for (int round = 0; round < 30; ++round) {
        std::string garbled = bytes;
        for (int k = 0; k < 5; ++k) garbled[rng() % garbled.size()] = static_cast<char>(rng() % 256);
        TxtWrite(cut, garbled);
        CQyTIN back;
        back.LoadCsvPoints(TxtPath(cut));
        EXPECT_LE(back.points.Count(), tin.points.Count() + 5);
    }
    std::filesystem::remove(good);
    std::filesystem::remove(cut);
}

TEST(TinPointsFile, WriteFailuresLeaveNoFile) {
    CQyTIN tin;
    TxtSurvey(tin);
    const auto path = ScratchPath("inside.csv");
    TxtWrite(path, "old");
    // Only inside a boundary, and there is none.
    EXPECT_FALSE(tin.SavePoints(TxtPath(path), true));
    EXPECT_EQ(TxtRead(path), "old");
    EXPECT_FALSE(tin.SavePoints(TxtPath(ScratchPath("no_such_folder") / "p.csv"), false));
    std::filesystem::remove(path);
}

TEST(TinPointsFile, InsideTheBoundaryOnly) {
    CQyTIN tin;
    tin.GetDefaultPtype()->MakeCurrent();
    CTinPoint* corners[4] = {tin.AddPoint(0, 0, 1), tin.AddPoint(10, 0, 2), tin.AddPoint(10, 10, 3), tin.AddPoint(0, 10, 4)};
    tin.AddPoint(5, 5, 9);
    tin.AddPoint(20, 5, 7);  // outside
    ASSERT_TRUE(tin.SetBoundary({corners[0], corners[1], corners[2], corners[3]}));
    const auto path = ScratchPath("inside.csv");
    ASSERT_TRUE(tin.SavePoints(TxtPath(path), true));
    CQyTIN back;
    ASSERT_TRUE(back.LoadCsvPoints(TxtPath(path)));
    EXPECT_EQ(back.points.Count(), 5u);
    for (const auto& p : TxtPointsOf(back)) EXPECT_LT(p.x, 20);
    std::filesystem::remove(path);
}

// ---- .tot triangle lists ----------------------------------------------------------------------------------

struct TxtFace {
    double x1, x2, x3;
};

std::vector<TxtFace> TxtFacesOf(const CQyTIN& tin) {
    std::vector<TxtFace> out;
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<const CTinTrian*>(o);
        out.push_back({t->p1->x, t->p2->x, t->p3->x});
    }
    return out;
}

TEST(TinTotFile, PointsThenTrianglesOnOneBasedNumbers) {
    const std::string text =
        "Levé de la cour\r\n"
        "1 A 10.0 0.0 100.5 x\n"
        "2\tB 20 0 101\n"
        "3 C 20 10 102 extra words\n"
        "not a point\n"
        "4 D 1e1 10 nan\n"          // not finite: no point, and no number taken
        "4 D 10 10 103\n"
        "TRIANGLES 5 30 30 104\n"   // the marker line is a point too when it holds one
        "t 1 2 3 a b c\n"
        "t 1 3 4 a b c\n"
        "t 0 1 2 a b c\n"           // point 0: numbers start at 1
        "t 1 2 99 a b c\n"          // no such point
        "t 2 2 3 a b c\n"           // a repeated point
        "t -1 2 3 a b c\n"
        "t 1 2 3\n"                 // too few fields
        "t 99999999999999999999999 2 3 a b c\n"
        "t 3 4 5 a b c";            // no line end at the end of the file
    const auto path = ScratchPath("cour.TOT");
    TxtWrite(path, text);
    CQyTIN tin;
    ASSERT_TRUE(tin.Load(TxtPath(path)));
    const auto pts = TxtPointsOf(tin);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts[0].x, 10);
    EXPECT_EQ(pts[0].z, 100.5);
    EXPECT_EQ(pts[3].x, 10);
    EXPECT_EQ(pts[3].z, 103);
    EXPECT_EQ(pts[4].z, 104);
    for (const auto& p : pts) EXPECT_EQ(p.type, u"Default");
    const auto faces = TxtFacesOf(tin);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0].x1, 10);
    EXPECT_EQ(faces[0].x2, 20);
    EXPECT_EQ(faces[0].x3, 20);
    EXPECT_EQ(faces[1].x3, 10);
    EXPECT_EQ(faces[2].x3, 30);
    EXPECT_EQ(tin.xmax, 30);
    EXPECT_EQ(tin.zmin, 100.5);
    // The triangles have their planes: the height at the centre of the first one.
    double z = 0;
    ASSERT_TRUE(tin.GetZAt(50.0 / 3, 10.0 / 3, z));
    EXPECT_NEAR(z, (100.5 + 101 + 102) / 3, 1e-9);
    // The surface is then saved as a .tin file beside the list.
    EXPECT_EQ(tin.fileName, TxtPath(ScratchPath("cour.tin")));
    std::filesystem::remove(path);
}

TEST(TinTotFile, DamagedListsAreRefusedAndLeaveTheSurface) {
    CQyTIN tin;
    TxtSurvey(tin);
    const size_t before = tin.points.Count();
    const auto path = ScratchPath("damaged.tot");
    std::mt19937 rng(5);
    std::vector<std::string> damaged = {"", "title only\n", "title\nTRIANGLE\nt 1 2 3 a b c\n",
                                        "title\n1 A x y z\n", std::string(2000000, ' ') + "\n1 A 1 2",
                                        "title\n1 A 1 2 nan\n1 A 1 inf 2\n1 A 1e400 2 3\n"};
    for (int i = 0; i < 20; ++i) {
        std::string bytes(1 + rng() % 3000, '\0');
        for (char& c : bytes) c = static_cast<char>(rng() % 256);
        damaged.push_back(bytes);
    }
    int refused = 0;
    for (const std::string& bytes : damaged) {
        TxtWrite(path, bytes);
        if (!tin.LoadTot(TxtPath(path))) {
            ++refused;
            EXPECT_EQ(tin.points.Count(), before);
        }
    }
    EXPECT_GE(refused, 6);
    std::filesystem::remove(path);
    EXPECT_FALSE(tin.Load(TxtPath(path)));
    EXPECT_EQ(tin.points.Count(), before);
}

// A large list reads in one pass (triangle references are looked up by position, not searched).
TEST(TinTotFile, LargeListReadsQuickly) {
    std::string text = "grid\n";
    const int n = 300;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            text += std::to_string(j * n + i + 1) + " P " + std::to_string(i) + " " + std::to_string(j) + " 1.5\n";
    text += "TRIANGLE\n";
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = j * n + i + 1;
            text += "t " + std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + n) + " 0 0 0\n";
        }
    const auto path = ScratchPath("grid.tot");
    TxtWrite(path, text);
    CQyTIN tin;
    ASSERT_TRUE(tin.LoadTot(TxtPath(path)));
    EXPECT_EQ(tin.points.Count(), size_t(n) * n);
    EXPECT_EQ(tin.triangles.Count(), size_t(n - 1) * (n - 1));
    std::filesystem::remove(path);
}

// ---- bounds ---------------------------------------------------------------------------------------------

// A text file with more points (or, in a .tot list, more than twice as many triangles) than the reader's
// bound is refused and the surface kept; exactly the bound reads. Blank lines beyond the points cost nothing.
TEST(TinTextFileBounds, MoreThanTheBoundIsRefusedAndLeavesTheSurface) {
    constexpr size_t kBound = 10;
    auto csv = [](size_t points) {
        std::string text;
        for (size_t i = 0; i < points; ++i) text += "P," + std::to_string(i) + ",0," + std::to_string(i % 3) + "\n";
        return text + std::string(100000, '\n');
    };
    auto tot = [](size_t points, size_t faces) {
        std::string text = "title\n";
        for (size_t i = 0; i < points; ++i)
            text += std::to_string(i + 1) + " P " + std::to_string(i) + " " + std::to_string(i % 2) + " 1\n";
        text += "TRIANGLE\n";
        for (size_t i = 0; i < faces; ++i) text += "t 1 2 3 0 0 0\n";
        return text;
    };
    struct Case {
        const char* what;
        bool totList;
        std::string bytes;
        bool ok;
    };
    const Case cases[] = {
        {"points file at the bound", false, csv(kBound), true},
        {"points file past the bound", false, csv(kBound + 1), false},
        {".tot at the bounds", true, tot(kBound, 2 * kBound), true},
        {".tot with a point too many", true, tot(kBound + 1, 1), false},
        {".tot with a triangle too many", true, tot(kBound, 2 * kBound + 1), false},
    };
    const auto path = ScratchPath("bounded.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQyTIN tin;
        TxtSurvey(tin);
        const size_t before = tin.points.Count();
        TxtWrite(path, c.bytes);
        const bool read = c.totList ? tin.LoadTot(TxtPath(path), kBound) : tin.LoadCsvPoints(TxtPath(path), kBound);
        EXPECT_EQ(read, c.ok);
        EXPECT_EQ(tin.points.Count(), c.ok ? kBound : before);
    }
    std::filesystem::remove(path);
}

}  // namespace
