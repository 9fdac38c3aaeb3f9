#pragma once

// An independent reader of language files: a small Python program decodes a .lng file by its format
// (tag, language name, key/text pairs, end mark) and prints what it found, one item a line, so that the
// tests check the engine's writer against a second reading of the format.

#include <cstdio>
#include <filesystem>
#include <string>

#include "service_fixture.h"

namespace vz_service_test {

inline constexpr const char* kLngDecoder = R"PY(
import struct, sys
data = open(sys.argv[1], 'rb').read()
tag = data[:16].decode('utf-16-le')
pos = 16
(n,) = struct.unpack_from('<H', data, pos); pos += 2
name = data[pos:pos + 2 * n].decode('utf-16-le'); pos += 2 * n
entries = []
while True:
    (k,) = struct.unpack_from('<H', data, pos); pos += 2
    if k == 0x7A65:
        break
    key = data[pos:pos + 2 * k].decode('utf-16-le'); pos += 2 * k
    (t,) = struct.unpack_from('<H', data, pos); pos += 2
    text = data[pos:pos + 2 * t].decode('utf-16-le'); pos += 2 * t
    entries.append((key, text))
print('TAG', tag.rstrip('\0'))
print('NAME', name)
print('COUNT', len(entries))
print('TRAILING', len(data) - pos)
for key, text in entries:
    print('ENTRY', key.encode('unicode_escape').decode(), text.encode('unicode_escape').decode())
)PY";

// Runs the decoder on a file and returns its output (empty when it failed).
inline std::string DecodeLngWithPython(const fs::path& file) {
    const fs::path script = file.parent_path() / "decode_lng.py";
    WriteBytes(script, kLngDecoder);
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + script.string() + "' '" + file.string() + "'";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        if (::pclose(p) != 0)
            out.clear();
    }
    return out;
}

}  // namespace vz_service_test
