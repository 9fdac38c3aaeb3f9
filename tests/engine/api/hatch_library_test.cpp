// The hatch exports as a host sees them: bound by name from the built engine library through Python's
// ctypes, a boundary with a hole and an island staged point by point, read back and measured against
// shapely's area of the same region.

#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/file_search.h"
#include "foundation/utf_convert.h"
#include "support/command_output.h"
#include "support/plain_process.h"

namespace {

TEST(HatchLibraryTest, StagedBoundaryReadsBackAndMeasuresAsShapelyDoes) {
    // The built library is looked for in the folder of the test program. When it is absent the
    // test skips, whereas a Python without shapely fails it further down.
    const std::string library = ToUtf8(ProgramFolder()) + "/libVizenta64.so";
    if (!std::filesystem::exists(library))
        GTEST_SKIP() << "libVizenta64.so is not built beside the tests";
    int status = -1;
    // The comma expression runs the import only for its exit status; the text it returns is
    // dropped, and just the status decides the branch.
    if (CommandOutput(std::string(VZ_TEST_SYSTEM_PYTHON) + " -c 'import shapely' 2>/dev/null", &status),
        status != 0)
        GTEST_FAIL() << "python3 with shapely is not installed";
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's script.
    const std::string script = (std::filesystem::temp_directory_path() /
                                ("vz_hatch_library_" + std::to_string(::getpid()) + ".py")).string();
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before Python starts. Inside it, each export gets restype and argtypes, because ctypes
    // otherwise treats results as C int and would cut 64-bit handles short. Property text comes
    // back as a plain pointer and is read in 16-bit units, since c_char_p would stop at the first
    // zero byte, which is the high byte of any ASCII letter.
    std::ofstream(script) << R"PY(
import ctypes, sys
from shapely.geometry import Polygon
lib = ctypes.CDLL(sys.argv[1])
H, D, I, S = ctypes.c_void_p, ctypes.c_double, ctypes.c_int, ctypes.c_char_p
def s(t): return (t + '\0').encode('utf-16-le')
for name, res, args in [
        ('vzInitialize', I, []), ('vzCreateDrawing', H, []), ('vzDrwNew', I, [H, S, H]),
        ('vzDrwGetFirstObject', H, [H, I]), ('vzBlockAddHatch', H, [H, S, S, D, D]),
        ('vzHatchBoundStart', I, [H]), ('vzHatchBoundPoint', I, [H, D, D]), ('vzHatchBoundEndLoop', I, [H]),
        ('vzHatchBoundEnd', I, [H]), ('vzHatchSetPattern', I, [H, S, S, D, D]),
        ('vzHatchGetLoopSize', I, [H, I]), ('vzHatchGetPoint', I, [H, I, ctypes.POINTER(D), ctypes.POINTER(D)]),
        ('vzPropGetFloat', D, [H, I]), ('vzPropGetBool', I, [H, I]), ('vzPropGetStr', ctypes.c_void_p, [H, I])]:
    f = getattr(lib, name); f.restype = res; f.argtypes = args
lib.vzInitialize()
d = lib.vzCreateDrawing(); lib.vzDrwNew(d, s(''), None)
ms = lib.vzDrwGetFirstObject(d, 10)
h = lib.vzBlockAddHatch(ms, s(''), s('45, 0,0, 0,0.3'), 1, 0)
outer = [(0, 0), (12, 1), (14, 9), (6, 13), (-1, 8)]
hole = [(3, 3), (4, 9), (10, 8), (9, 4)]       # the other way round
island = [(5, 5), (8, 5.5), (6.5, 7.5)]
loops = [outer, hole, island]
ok = lib.vzHatchBoundStart(h)
for loop in loops:
    for x, y in loop:
        ok &= lib.vzHatchBoundPoint(h, x, y)
    ok &= lib.vzHatchBoundEndLoop(h)
ok &= lib.vzHatchBoundEnd(h)
sizes = [lib.vzHatchGetLoopSize(h, i) for i in range(4)]
x, y = D(), D()
back = []
for i in range(sum(sizes)):
    ok &= lib.vzHatchGetPoint(h, i, ctypes.byref(x), ctypes.byref(y))
    back.append((x.value, y.value))
region = Polygon(outer, [hole]).union(Polygon(island))
print('OK' if ok else 'FAILED', sizes, back == [p for loop in loops for p in loop])
print('AREA', repr(lib.vzPropGetFloat(h, 5645)), repr(region.area))
def text(p):
    chars = []
    while ctypes.c_uint16.from_address(p + 2 * len(chars)).value:
        chars.append(chr(ctypes.c_uint16.from_address(p + 2 * len(chars)).value))
    return ''.join(chars)
print('NAME', text(lib.vzPropGetStr(h, 5631)))
print('SOLID', lib.vzHatchSetPattern(h, s(''), s('sOlId'), 5, 1), lib.vzPropGetBool(h, 5637),
      lib.vzPropGetFloat(h, 5633))
)PY";
    // Standard error is merged into the captured output, so a Python traceback shows up in the
    // failure messages below.
    const std::string out =
        CommandOutput("QT_QPA_PLATFORM=offscreen " + PlainProcessPrefix() + std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + script + "' '" +
                          library + "' 2>&1",
                      &status);
    // Removal comes before the first assertion, because a failed ASSERT leaves the function at
    // once and the script would stay behind.
    std::filesystem::remove(script);
    ASSERT_EQ(status, 0) << out;
    // The loops hold 5, 4 and 3 points, and asking for index 3, one past the last loop, gives 0.
    // True means all 12 points came back exactly equal and in staged order.
    EXPECT_NE(out.find("OK [5, 4, 3, 0] True\n"), std::string::npos) << out;
    const size_t area = out.find("AREA ");
    ASSERT_NE(area, std::string::npos) << out;
    // For "AREA 1.5 2.5" at offset 0 the newline is at 12, so 12 - 0 - 5 = 7 characters remain:
    // "1.5 2.5".
    const std::string values = out.substr(area + 5, out.find('\n', area) - area - 5);
    const size_t space = values.find(' ');
    // The starting values differ, and -1 makes the tolerance negative, so two numbers that fail to
    // parse cannot pass as equal.
    double ours = 0, theirs = -1;
    std::from_chars(values.data(), values.data() + space, ours);
    std::from_chars(values.data() + space + 1, values.data() + values.size(), theirs);
    // The outline covers 141.5, the hole takes away 30 and the island gives back 3.375, so both
    // sides should be near 114.875. The tolerance is relative to that.
    EXPECT_NEAR(ours, theirs, 1e-9 * theirs) << out;
    // The hatch was added with an empty pattern name and a definition line only, and such a
    // pattern reports this name.
    EXPECT_NE(out.find("NAME CUSTOM\n"), std::string::npos) << out;
    // The name was passed as "sOlId", so the match has to ignore case. The first 1 is the call's
    // result, the second the solid property.
    EXPECT_NE(out.find("SOLID 1 1 1.0\n"), std::string::npos) << out;  // solid; scale left as it was
}

}  // namespace
