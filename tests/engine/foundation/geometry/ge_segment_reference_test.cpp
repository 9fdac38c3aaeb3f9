// Random segments checked against shapely (GEOS), an independent implementation of the same predicates.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/geometry/geometry_test_support.h"
#include "engine/foundation/text_test_python.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/ge_segment_intersect.h"
#include "foundation/geometry/geom_state.h"

namespace {

using namespace geomtest;
// Cases keep every end at least 1e-4 away from the other segment and from the box border, so that the
// answers do not hang on the tolerances either side uses.
const char* const kSegmentScript = R"PY(
import random
from shapely.geometry import LineString, Point, box
random.seed(20240611)
B = box(0, 0, 10, 10)
n = 0
while n < 3000:
    a = [random.uniform(-6, 16) for _ in range(4)]
    b = [random.uniform(-6, 16) for _ in range(4)]
    la = LineString([(a[0], a[1]), (a[2], a[3])])
    lb = LineString([(b[0], b[1]), (b[2], b[3])])
    ends_a = [Point(a[0], a[1]), Point(a[2], a[3])]
    ends_b = [Point(b[0], b[1]), Point(b[2], b[3])]
    if min(min(lb.distance(p) for p in ends_a), min(la.distance(p) for p in ends_b)) < 1e-4:
        continue
    if min(B.exterior.distance(p) for p in ends_a) < 1e-4:
        continue
    if abs(la.intersection(B.exterior).length) > 0:
        continue
    n += 1
    fields = [repr(v) for v in a + b]
    fields.append('1' if la.intersects(lb) else '0')
    if la.intersects(lb):
        p = la.intersection(lb)
        fields += [repr(p.x), repr(p.y)]
    else:
        fields += ['0', '0']
    fields.append('1' if la.intersects(B.exterior) else '0')
    clip = la.intersection(B)
    if clip.is_empty or clip.geom_type != 'LineString':
        fields.append('E')
    else:
        (x1, y1), (x2, y2) = clip.coords[0], clip.coords[-1]
        fields += ['L', repr(x1), repr(y1), repr(x2), repr(y2)]
    print(' '.join(fields))
)PY";

// The window of 1e-9 per coordinate absorbs the rounding differences between the two
// implementations; it is far below the 1e-4 clearance kept by the script.
bool SamePointNear(const CGePoint& p, double x, double y) { return std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9; }

// Runs the script once and parses one case per line. Each case is put to SegmentsCross, Intersect,
// IntersectSegments, BoxCrossesSegment and ClipSegmentToBox, and each answer is compared with the
// one shapely printed.
TEST(GeSegmentReference, RandomSegmentsAgreeWithShapely)
{
    // This test does not use the GeometryTest fixture, so it resets the library state itself; the
    // tolerance there affects the results.
    ResetGeometryState();
    // Without output the test fails and ends here; it is not skipped.
    const auto output = RunSystemPython(kSegmentScript);
    if (!output)
        GTEST_FAIL() << "the system Python with shapely is not available";

    std::istringstream lines(*output);
    std::string line;
    int count = 0;
    // Must stay equal to box B in the script, since the border and clip answers were computed for
    // that box.
    const CGeLine box{0, 0, 10, 10};
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string word; fields >> word;)
            f.push_back(word);
        // Fields 0 to 7 are the two segments, 8 the meeting flag, 9 and 10 its point, 11 the
        // border flag and 12 the clip kind. That makes 13 with E, and 17 with L, which adds the
        // four clip coordinates.
        ASSERT_GE(f.size(), 13u) << line;
        const CGeLine a{ToDouble(f[0]), ToDouble(f[1]), ToDouble(f[2]), ToDouble(f[3])};
        const CGeLine b{ToDouble(f[4]), ToDouble(f[5]), ToDouble(f[6]), ToDouble(f[7])};
        const bool meet = f[8] == "1";
        // When the segments do not meet, the script prints 0 for both coordinates, so they are
        // compared only if meet is set.
        const double mx = ToDouble(f[9]);
        const double my = ToDouble(f[10]);
        const bool crossesBorder = f[11] == "1";
        ++count;

        EXPECT_EQ(SegmentsCross(a, b), meet) << line;
        CGePoint p{-99, -99};
        EXPECT_EQ(a.Intersect(b, p, kGeBothBounded), meet) << line;
        if (meet) {
            EXPECT_TRUE(SamePointNear(p, mx, my)) << line;
        }
        CGePoint q;
        // Random lines are practically never parallel, so a miss is expected as a crossing outside
        // the ranges and not as kGeMeetParallel or kGeMeetNone.
        const int code = IntersectSegments(a, b, &q, 0, 1, 0, 1);
        EXPECT_EQ(code, meet ? kGeMeetInRange : kGeMeetOutsideRange) << line;
        if (meet) {
            EXPECT_TRUE(SamePointNear(q, mx, my)) << line;
        }

        // Random segments are oblique: the box test is a test against the box's border.
        EXPECT_EQ(BoxCrossesSegment(box, a), crossesBorder) << line;

        CGePoint s, e;
        const int clip = ClipSegmentToBox(box, a.Start(), a.End(), s, e);
        if (f[12] == "E") {
            EXPECT_EQ(clip, 0) << line;
        } else {
            ASSERT_EQ(f.size(), 17u) << line;
            // Fatal on purpose: s and e hold nothing worth comparing if the clip reports no
            // overlap.
            ASSERT_NE(clip, 0) << line;
            const double x1 = ToDouble(f[13]), y1 = ToDouble(f[14]), x2 = ToDouble(f[15]), y2 = ToDouble(f[16]);
            // Both orders of the ends are accepted, so this does not check that the clip keeps the
            // segment's direction.
            const bool same = SamePointNear(s, x1, y1) && SamePointNear(e, x2, y2);
            const bool swapped = SamePointNear(s, x2, y2) && SamePointNear(e, x1, y1);
            EXPECT_TRUE(same || swapped) << line;
        }
    }
    // Catches a script that stopped early or printed nothing, which the loop alone would pass. It
    // must match the limit of n in the script.
    EXPECT_EQ(count, 3000);
}
}  // namespace
