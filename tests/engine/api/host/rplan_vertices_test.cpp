// Walking, deleting and editing the vertices of a road plan through the exports, seen through the vertex
// table the road plan writes as text.

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host_samples.h"

namespace {

class RPlanTest : public HostTest {
protected:
    // A road plan through the points; the vertex handles in order.
    std::vector<HANDLE> MakePlan(const std::vector<std::array<double, 2>>& points, HANDLE& plan) {
        plan = vzBlockAddRPlan(model);
        std::vector<HANDLE> out;
        if (!plan)
            return out;
        for (const auto& p : points)
            out.push_back(vzRPlanAddVer(plan, p[0], p[1]));
        return out;
    }

    static std::vector<HANDLE> WalkForward(HANDLE plan) {
        return WalkChain(plan, vzRPlanGetFirstVer, vzRPlanGetNextVer);
    }
    static std::vector<HANDLE> WalkBackward(HANDLE plan) {
        return WalkChain(plan, vzRPlanGetLastVer, vzRPlanGetPrevVer);
    }

    // The vertex table as the road plan writes it, read back as bytes ("<failed>" when not written).
    std::string Csv(HANDLE plan) {
        const std::filesystem::path file = TempDir() / "plan.csv";
        std::filesystem::remove(file);
        if (vzRPlanWriteCSV(plan, file.u16string().c_str()) != 1)
            return "<failed>";
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A plan turning 60 degrees left at (200, 0); its last vertex 200 units further on.
    const std::vector<std::array<double, 2>> bend{{0, 0}, {200, 0}, {300, 173.20508075688772}};
};

TEST_F(RPlanTest, WalksAndIndexGiveTheAddedVertices) {
    HANDLE plan = nullptr;
    const std::vector<HANDLE> added = MakePlan(bend, plan);
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(added.size(), 3u);
    for (HANDLE v : added)
        ASSERT_NE(v, nullptr);
    EXPECT_EQ(WalkForward(plan), added);
    EXPECT_EQ(WalkBackward(plan), (std::vector<HANDLE>{added[2], added[1], added[0]}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vzRPlanGetVer(plan, i), added[i]);
    EXPECT_EQ(vzRPlanGetVer(plan, -1), nullptr);
    EXPECT_EQ(vzRPlanGetVer(plan, 3), nullptr);

    HANDLE empty = vzBlockAddRPlan(model);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(vzRPlanGetFirstVer(empty), nullptr);
    EXPECT_EQ(vzRPlanGetLastVer(empty), nullptr);
    EXPECT_EQ(vzRPlanGetVer(empty, 0), nullptr);
}

TEST_F(RPlanTest, CsvOfTwoStraightVerticesHasThreeDecimalsAndCrLf) {
    HANDLE plan = nullptr;
    MakePlan({{0, 0}, {100, 0}}, plan);
    EXPECT_EQ(Csv(plan),
              "0.000, 0.000, 0.000, 0.000, 0.000\r\n"
              "100.000, 0.000, 0.000, 0.000, 0.000\r\n");
    // An empty road plan writes an empty table.
    HANDLE empty = vzBlockAddRPlan(model);
    EXPECT_EQ(Csv(empty), "");
}

TEST_F(RPlanTest, CsvIsReadableByPythonsCsvModule) {
    HANDLE plan = nullptr;
    const std::vector<HANDLE> v = MakePlan({{-1234.5678, 0.0004}, {10, 20}, {30, -5}}, plan);
    ASSERT_EQ(v.size(), 3u);
    const std::filesystem::path file = TempDir() / "table.csv";
    ASSERT_EQ(vzRPlanWriteCSV(plan, file.u16string().c_str()), 1);
    const std::filesystem::path script = TempDir() / "read.py";
    std::ofstream(script) << "import csv, sys\n"
                             "rows = list(csv.reader(open(sys.argv[1], newline=''), skipinitialspace=True))\n"
                             "assert rows == [['-1234.568', '0.000', '0.000', '0.000', '0.000'],\n"
                             "                ['10.000', '20.000', '0.000', '0.000', '0.000'],\n"
                             "                ['30.000', '-5.000', '0.000', '0.000', '0.000']], rows\n"
                             "assert open(sys.argv[1], 'rb').read().count(b'\\r\\n') == 3\n";
    const std::string command =
        std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + script.string() + "' '" + file.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(RPlanTest, CsvFailsForAFolderThatDoesNotExistAndKeepsAnOldFile) {
    HANDLE plan = nullptr;
    MakePlan({{0, 0}, {100, 0}}, plan);
    const std::filesystem::path missing = TempDir() / "no" / "such" / "plan.csv";
    EXPECT_EQ(vzRPlanWriteCSV(plan, missing.u16string().c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(vzRPlanWriteCSV(plan, nullptr), 0);
    EXPECT_EQ(vzRPlanWriteCSV(plan, u""), 0);
    // An existing file is replaced whole.
    const std::filesystem::path file = TempDir() / "old.csv";
    std::ofstream(file) << std::string(5000, 'x');
    ASSERT_EQ(vzRPlanWriteCSV(plan, file.u16string().c_str()), 1);
    EXPECT_EQ(std::filesystem::file_size(file), 72u);  // the two lines of the table
}

TEST_F(RPlanTest, SetCurveOnlyAtInnerVerticesAndWhenItFits) {
    HANDLE plan = nullptr;
    const std::vector<HANDLE> v = MakePlan(bend, plan);
    ASSERT_EQ(v.size(), 3u);
    const std::string straight = Csv(plan);
    EXPECT_EQ(straight,
              "0.000, 0.000, 0.000, 0.000, 0.000\r\n"
              "200.000, 0.000, 0.000, 0.000, 0.000\r\n"
              "300.000, 173.205, 0.000, 0.000, 0.000\r\n");
    // End vertices carry no curve.
    EXPECT_EQ(vzRPlanSetCurve(v[0], 100, 30, 50), 0);
    EXPECT_EQ(vzRPlanSetCurve(v[2], 100, 30, 50), 0);
    // A radius whose tangents are longer than the straights does not fit.
    EXPECT_EQ(vzRPlanSetCurve(v[1], 1000, 0, 0), 0);
    // Transitions longer than the deflection allows do not fit.
    EXPECT_EQ(vzRPlanSetCurve(v[1], 10, 100, 100), 0);
    // Negative transitions and values that are not numbers are refused.
    EXPECT_EQ(vzRPlanSetCurve(v[1], 100, -10, 0), 0);
    EXPECT_EQ(vzRPlanSetCurve(v[1], std::nan(""), 0, 0), 0);
    EXPECT_EQ(vzRPlanSetPos(v[2], std::nan(""), 0), 0);
    EXPECT_EQ(Csv(plan), straight);

    EXPECT_EQ(vzRPlanSetCurve(v[1], 100, 30, 50), 1);
    EXPECT_EQ(Csv(plan),
              "0.000, 0.000, 0.000, 0.000, 0.000\r\n"
              "200.000, 0.000, 100.000, 30.000, 50.000\r\n"
              "300.000, 173.205, 0.000, 0.000, 0.000\r\n");
    // Radius 0 removes the curve.
    EXPECT_EQ(vzRPlanSetCurve(v[1], 0, 0, 0), 1);
    EXPECT_EQ(Csv(plan), straight);
}

TEST_F(RPlanTest, SetPosKeepsTheAlignmentValid) {
    HANDLE plan = nullptr;
    const std::vector<HANDLE> v = MakePlan(bend, plan);
    ASSERT_EQ(vzRPlanSetCurve(v[1], 100, 30, 50), 1);
    const std::string before = Csv(plan);
    // Only 50 units from the curve's vertex: the curve's second tangent cannot fit, the move is undone.
    EXPECT_EQ(vzRPlanSetPos(v[2], 225, 43.30127018922193), 0);
    EXPECT_EQ(Csv(plan), before);
    // Further out along the same direction the curve fits.
    EXPECT_EQ(vzRPlanSetPos(v[2], 350, 259.8076211353316), 1);
    EXPECT_EQ(Csv(plan),
              "0.000, 0.000, 0.000, 0.000, 0.000\r\n"
              "200.000, 0.000, 100.000, 30.000, 50.000\r\n"
              "350.000, 259.808, 0.000, 0.000, 0.000\r\n");
    // Moving an end vertex of a plan without curves always works.
    HANDLE other = nullptr;
    const std::vector<HANDLE> w = MakePlan({{0, 0}, {10, 0}}, other);
    EXPECT_EQ(vzRPlanSetPos(w[1], -7.25, 3.5), 1);
    EXPECT_EQ(Csv(other),
              "0.000, 0.000, 0.000, 0.000, 0.000\r\n"
              "-7.250, 3.500, 0.000, 0.000, 0.000\r\n");
}

TEST_F(RPlanTest, DeleteVertexAndDeleteAll) {
    HANDLE plan = nullptr;
    const std::vector<HANDLE> v = MakePlan(bend, plan);
    ASSERT_EQ(vzRPlanSetCurve(v[1], 100, 30, 50), 1);
    HANDLE other = nullptr;
    const std::vector<HANDLE> w = MakePlan({{0, 0}, {10, 0}}, other);

    // A vertex of another road plan is not deleted.
    EXPECT_EQ(vzRPlanDeleteVer(plan, w[0]), 0);
    EXPECT_EQ(WalkForward(other), w);

    // Deleting the curve's vertex leaves a straight.
    EXPECT_EQ(vzRPlanDeleteVer(plan, v[1]), 1);
    EXPECT_EQ(WalkForward(plan), (std::vector<HANDLE>{v[0], v[2]}));
    EXPECT_EQ(Csv(plan),
              "0.000, 0.000, 0.000, 0.000, 0.000\r\n"
              "300.000, 173.205, 0.000, 0.000, 0.000\r\n");
    // The deleted vertex's handle is refused everywhere.
    EXPECT_EQ(vzRPlanDeleteVer(plan, v[1]), 0);
    EXPECT_EQ(vzRPlanGetNextVer(plan, v[1]), nullptr);
    EXPECT_EQ(vzRPlanSetCurve(v[1], 100, 0, 0), 0);
    EXPECT_EQ(vzRPlanSetPos(v[1], 1, 1), 0);

    EXPECT_EQ(vzRPlanDeleteVer(plan, v[0]), 1);
    // The only vertex stays.
    EXPECT_EQ(vzRPlanDeleteVer(plan, v[2]), 0);
    EXPECT_EQ(WalkForward(plan), (std::vector<HANDLE>{v[2]}));

    // A null vertex deletes every vertex.
    EXPECT_EQ(vzRPlanDeleteVer(other, nullptr), 1);
    EXPECT_EQ(vzRPlanGetFirstVer(other), nullptr);
    EXPECT_EQ(Csv(other), "");
    EXPECT_EQ(vzRPlanSetPos(w[0], 1, 1), 0);
}

TEST_F(RPlanTest, WrongHandlesGiveFailureAndLeaveTheErrorCode) {
    HANDLE plan = nullptr;
    const std::vector<HANDLE> v = MakePlan(bend, plan);
    const std::string before = Csv(plan);
    HANDLE line = vzBlockAddLine(model, 0, 0, 1, 1);
    HANDLE mline = vzBlockAddMline(model, 0, 0);
    ASSERT_NE(mline, nullptr);
    HANDLE mlineVertex = vzMlineAddVer(mline, nullptr, 200, 0);
    ASSERT_NE(mlineVertex, nullptr);
    // A road plan of a drawing that has been freed, with its vertex.
    HANDLE gone = vzCreateDrawing();
    HANDLE stalePlan = vzBlockAddRPlan(vzPropGetHandle(gone, VZ_PROP_DRW_BLOCK_MODEL));
    ASSERT_NE(stalePlan, nullptr);
    HANDLE staleVertex = vzRPlanAddVer(stalePlan, 1, 1);
    ASSERT_NE(staleVertex, nullptr);
    ASSERT_EQ(vzDeleteDrawing(gone), 1);
    double foreign[8] = {};
    const std::filesystem::path file = TempDir() / "bad.csv";

    const std::array<HANDLE, 8> badPlans{nullptr, drawing, model, line, mline, v[0], stalePlan,
                                         static_cast<HANDLE>(foreign)};
    const std::array<HANDLE, 6> badVertices{nullptr, plan, mlineVertex, line, staleVertex,
                                            static_cast<HANDLE>(foreign)};
    for (const uint32_t code : {0u, 1u}) {
        SetErrorCodeTo(code, model);
        ASSERT_EQ(static_cast<uint32_t>(vzGetErrorCode()), code);
        for (HANDLE bad : badPlans) {
            double x = 7, y = 7, a = 7, o = 7;
            int element = 7;
            EXPECT_EQ(vzRPlanGetFirstVer(bad), nullptr);
            EXPECT_EQ(vzRPlanGetLastVer(bad), nullptr);
            EXPECT_EQ(vzRPlanGetNextVer(bad, v[0]), nullptr);
            EXPECT_EQ(vzRPlanGetPrevVer(bad, v[1]), nullptr);
            EXPECT_EQ(vzRPlanGetVer(bad, 0), nullptr);
            EXPECT_EQ(vzRPlanDeleteVer(bad, v[1]), 0);
            EXPECT_EQ(vzRPlanDeleteVer(bad, nullptr), 0);
            EXPECT_EQ(vzRPlanGetPoint(bad, 10, &x, &y, &a, &element), 0);
            EXPECT_EQ(vzRPlanGetDist(bad, 10, 10, &x, &y, &a, &o), 0);
            EXPECT_EQ(vzRPlanWriteCSV(bad, file.u16string().c_str()), 0);
            EXPECT_EQ(x + y + a + o, 28.0);
            EXPECT_EQ(element, 7);
        }
        for (HANDLE bad : badVertices) {
            EXPECT_EQ(vzRPlanSetCurve(bad, 100, 0, 0), 0);
            EXPECT_EQ(vzRPlanSetPos(bad, 5, 5), 0);
            if (bad) {
                EXPECT_EQ(vzRPlanGetNextVer(plan, bad), nullptr);
                EXPECT_EQ(vzRPlanGetPrevVer(plan, bad), nullptr);
                EXPECT_EQ(vzRPlanDeleteVer(plan, bad), 0);
            }
        }
        EXPECT_EQ(vzRPlanGetNextVer(plan, nullptr), nullptr);
        EXPECT_EQ(static_cast<uint32_t>(vzGetErrorCode()), code);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(WalkForward(plan), v);
    EXPECT_EQ(Csv(plan), before);
    // The multiline vertex at the same place was left alone.
    EXPECT_EQ(vzMlineGetFirstVer(mline), mlineVertex);
}

}  // namespace
