// LandXML export of a surface: the document is well-formed (xmllint), and read by Python's XML parser it
// holds the points, faces and isolines of the surface with the header texts, whatever characters the names
// hold and whatever the C locale's decimal separator.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/geometry/item_list.h"
#include "foundation/utf_convert.h"
#include "support/command_output.h"
#include "support/scratch_path.h"
#include "test_paths.h"
#include "tin/qy_tin.h"

namespace {

std::u16string LxPath(const std::filesystem::path& p) { return FromUtf8(p.string()); }

std::string LxRead(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> LxLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Whether xmllint finds the file well-formed (its exit status), with what it said.
bool LxWellFormed(const std::filesystem::path& p, std::string& said) {
    int status = -1;
    said = CommandOutput("xmllint --noout '" + p.string() + "' 2>&1", &status);
    return status == 0;
}

// What the independent reader found in the document, one item a line.
std::vector<std::string> LxSummary(const std::filesystem::path& p) {
    const std::string script = std::string(kVzTestSourceDir) + "/tests/engine/tin/landxml_summary.py";
    int status = -1;
    const std::string out = CommandOutput(std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + script + "' '" + p.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    return LxLines(out);
}

// The repr Python gives a float that went through 5 decimals (enough for the values used here).
std::string LxRepr(double v) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(17);
    s << v;
    std::string t = s.str();
    if (t.find('.') == std::string::npos && t.find('e') == std::string::npos) t += ".0";
    return t;
}

class LxCommaLocale {
public:
    LxCommaLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
        std::setlocale(LC_ALL, "fr_FR.UTF-8") || std::setlocale(LC_ALL, "fr_FR.utf8");
    }
    ~LxCommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

// A small surface: a square of four points and a middle one, triangulated, with names that need escaping.
void LxSurface(CQyTIN& tin) {
    tin.GetDefaultPtype()->MakeCurrent();
    const double xyz[5][3] = {{0, 0, 10}, {20, 0, 12.5}, {20, 20, 15.25}, {0, 20, 11}, {9.5, 10.5, 20}};
    for (const auto& p : xyz) tin.AddPoint(p[0], p[1], p[2]);
    auto* first = static_cast<CTinPoint*>(tin.points.GetFirst());
    first->SetName(u"Borne <1> & \"chêne\"");
    static_cast<CTinPoint*>(first->GetNextItem())->SetName(u"P\u0001\u0007 日本 \U0001F332");
    ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
    tin.SetHeaderText(kTinPrjName, u"Façade <est>");
    tin.SetHeaderText(kTinAppName, u"Zorvix");
    tin.SetHeaderText(kTinManuf, u"A&B");
}

TEST(TinLandXml, WellFormedAndHoldsTheSurface) {
    if (!HasProgram("xmllint")) GTEST_FAIL() << "xmllint (libxml2-utils) is not installed";
    CQyTIN tin;
    LxSurface(tin);
    auto* iso = new CItemPline();
    iso->AddVertexXY(1.25, 2);
    iso->AddVertexXY(3, 4.5);
    iso->AddVertexXY(-5, 6);
    iso->carriedValue = 12.5;
    tin.isolines.Append(iso);

    const auto path = ScratchPath("surface.xml");
    {
        LxCommaLocale locale;
        ASSERT_TRUE(tin.Save(LxPath(path), false));
    }
    std::string said;
    EXPECT_TRUE(LxWellFormed(path, said)) << said;

    std::vector<std::string> want = {
        "NS http://www.landxml.org/schema/LandXML-1.1",
        "ROOT version=1.1 date=2006-04-16 time=11:17:59",
        "UNITS meter squareMeter",
        "PROJECT Façade <est>",
        "APP Zorvix|Descr|A&B|Ver|URL|Time",
        "SURFACE QY TIN",
    };
    for (auto* o = tin.points.GetFirst(); o; o = o->GetNextItem()) {
        auto* p = static_cast<CTinPoint*>(o);
        std::string name = p->name ? ToUtf8(*p->name) : "";
        for (char& c : name)
            if (c > 0 && c < 0x20) c = ' ';  // controls are not allowed in XML
        want.push_back("P " + std::to_string(p->number) + " " + LxRepr(p->x) + " " + LxRepr(p->y) + " " + LxRepr(p->z) + " " + name);
    }
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        want.push_back("F " + std::to_string(t->p1->number) + " " + std::to_string(t->p2->number) + " " + std::to_string(t->p3->number));
    }
    want.push_back("C 12.5 1.25 2.0 3.0 4.5 -5.0 6.0");
    EXPECT_EQ(LxSummary(path), want);
    EXPECT_EQ(tin.triangles.Count(), 4u);

    // The layout of the document: one element a line, with the leading spaces of its depth.
    const auto lines = LxLines(LxRead(path));
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\"?>");
    EXPECT_EQ(lines[2], "<Units>");
    EXPECT_EQ(lines[3], "<Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" temperatureUnit=\"celsius\""
                        " pressureUnit=\"mmHG\" angularUnit=\"decimal degrees\" directionUnit=\"decimal degrees\"></Metric>");
    EXPECT_EQ(lines[5], "<Project name=\"Façade &lt;est&gt;\"></Project>");
    EXPECT_EQ(lines[8], " <Surface name=\"QY\">");
    EXPECT_EQ(lines[11], "    <P id=\"0\" name=\"Borne &lt;1&gt; &amp; &quot;chêne&quot;\">0.0 0.0 10.0</P>");
    EXPECT_EQ(lines[lines.size() - 5], "  <Contour elev=\"12.5\">");
    EXPECT_EQ(lines[lines.size() - 4], "    <PntList2D>1.25 2.0 3.0 4.5 -5.0 6.0</PntList2D>");
    EXPECT_EQ(lines.back(), "</LandXML>");
    std::filesystem::remove(path);
}

TEST(TinLandXml, WithoutIsolinesTheContoursElementIsEmpty) {
    CQyTIN tin;
    LxSurface(tin);
    const auto path = ScratchPath("bare.XML");
    ASSERT_TRUE(tin.Save(LxPath(path), false));
    const auto lines = LxLines(LxRead(path));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "<Contours>");
    EXPECT_EQ(lines[lines.size() - 2], "</Contours>");
    EXPECT_TRUE(HasProgram("xmllint")) << "xmllint (libxml2-utils) is not installed";
    if (HasProgram("xmllint")) {
        std::string said;
        EXPECT_TRUE(LxWellFormed(path, said)) << said;
    }
    std::filesystem::remove(path);
}

TEST(TinLandXml, InsideTheBoundaryAndFailures) {
    CQyTIN tin;
    LxSurface(tin);
    const auto path = ScratchPath("inside.xml");
    {
        std::ofstream f(path);
        f << "old";
    }
    // No boundary: nothing is written and the old file stays.
    EXPECT_FALSE(tin.Save(LxPath(path), true));
    EXPECT_EQ(LxRead(path), "old");
    EXPECT_FALSE(tin.SaveLandXml(LxPath(ScratchPath("no_such_folder") / "s.xml")));

    std::vector<CTinPoint*> corners;
    for (auto* o = tin.points.GetFirst(); corners.size() < 4; o = o->GetNextItem()) corners.push_back(static_cast<CTinPoint*>(o));
    ASSERT_TRUE(tin.SetBoundary(corners));
    ASSERT_TRUE(tin.Save(LxPath(path), true));
    const std::string text = LxRead(path);
    EXPECT_NE(text.find("<P id="), std::string::npos);
    EXPECT_NE(text.find("</LandXML>"), std::string::npos);
    std::filesystem::remove(path);
}

}  // namespace
