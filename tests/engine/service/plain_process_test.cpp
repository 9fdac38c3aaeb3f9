// The engine library as a host loads it, in a plain process without any display: a Python program binds
// libVizenta64.so with ctypes, starts and stops the engine without starting a GUI, and a second process
// finds the settings the first one wrote at shutdown.

#include <sys/wait.h>

#include "foundation/file_search.h"
#include "service_fixture.h"
#include "support/plain_process.h"

namespace vz_service_test {
namespace {

// The strings are UTF-16, so keys are passed as bytes with a two-byte zero at the end, and results
// are read in 16-bit units up to a zero. The pointer result is declared because ctypes would
// otherwise take it for a C int and cut a 64-bit address.
constexpr const char* kHost = R"PY(
import ctypes, sys
lib = ctypes.CDLL(sys.argv[1])
lib.vzUninitialize.argtypes = [ctypes.c_int]
lib.vzStrGet.argtypes = [ctypes.c_char_p]
lib.vzStrGet.restype = ctypes.c_void_p
lib.vzPropPutInt.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
lib.vzPropGetInt.argtypes = [ctypes.c_void_p, ctypes.c_int]

def text(key):
    p = lib.vzStrGet((key + '\0').encode('utf-16-le'))
    units = []
    while True:
        c = ctypes.c_uint16.from_address(p + 2 * len(units)).value
        if c == 0:
            break
        units.append(c)
    return b''.join(u.to_bytes(2, 'little') for u in units).decode('utf-16-le')

print('START', lib.vzInitialize())
print('TEXT', text('PROP_BLKATT'))
if sys.argv[2] == 'first':
    print('PUT', lib.vzPropPutInt(None, 51, 9))
else:
    print('PICKBOX', lib.vzPropGetInt(None, 51))
print('STOP', lib.vzUninitialize(1))
# The toolkit's libraries come with the engine library; a GUI started would have loaded a platform plugin
# (the toolkit's connection to a display, or its offscreen stand-in).
gui = [l for l in open('/proc/self/maps') if '/platforms/' in l or 'XcbQpa' in l or 'WaylandClient' in l]
print('GUI', len(gui))
)PY";

class PlainProcessTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        library = fs::path(ToUtf8(ProgramFolder())) / "libVizenta64.so";
        if (!fs::exists(library))
            GTEST_SKIP() << "libVizenta64.so is not built beside the tests";
        WriteBytes(root / "host.py", kHost);
    }

    // Runs the host script in a new process and returns all it printed; mode "first" stores
    // property 51, any other mode reads it.
    std::string RunHost(const std::string& mode) {
        // No display of any kind: start-up must not need one.
        ScopedEnv display("DISPLAY", std::nullopt);
        ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        // The child inherits this environment, so a platform chosen for the test program itself
        // must not reach it either.
        ScopedEnv qpa("QT_QPA_PLATFORM", std::nullopt);
        // Error output is merged in, so a Python traceback shows up in the failed comparison.
        const std::string command = PlainProcessPrefix() + std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + (root / "host.py").string() + "' '" +
                                    library.string() + "' " + mode + " 2>&1";
        std::string out;
        if (FILE* p = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
                out.append(buffer, n);
            const int status = ::pclose(p);
            // The marker makes the comparison fail even when the host printed every expected line
            // and then crashed on its way out.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                out += "\nEXIT FAILED";
        }
        return out;
    }

    fs::path library;
};

// The first host stores 9 and stops, the second must read 9 back. As the two share no memory, the
// value can only travel through what the first one wrote at shutdown, so the order of the runs
// matters.
TEST_F(PlainProcessTest, StartsWithoutADisplayAndKeepsSettingsAcrossProcesses) {
    const std::string first = RunHost("first");
    EXPECT_EQ(first, "START 1\nTEXT Block Attributes\nPUT 1\nSTOP 1\nGUI 0\n");
    // Looking into the file between the runs tells a failed write from a failed read.
    EXPECT_NE(ReadBytes(ConfigFolder() / "Vizenta.cfg").find("SEL_PICKBOXSIZE=9\n"), std::string::npos);

    const std::string second = RunHost("second");
    // The whole output is compared, so an extra warning fails the test too; GUI 0 means that no
    // platform plugin was mapped into the process.
    EXPECT_EQ(second, "START 1\nTEXT Block Attributes\nPICKBOX 9\nSTOP 1\nGUI 0\n");
}

}  // namespace
}  // namespace vz_service_test
