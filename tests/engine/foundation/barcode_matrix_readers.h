#pragma once

// Independent checks of the two-dimensional barcode matrices: the test renders a matrix into a PNG file
// (quiet zone added, a few pixels a module) and has external readers decode it (zxing-cpp through the
// system's Python, zbarimg, dmtxread), and asks the reference encoders qrencode and zint for their module
// patterns.

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/text_test_python.h"
#include "foundation/barcode/barcode_matrix.h"

namespace barcode_readers {

inline bool ToolAvailable(const std::string& tool)
{
    return RunCommand("command -v " + tool + " >/dev/null 2>&1 && echo yes").value_or("") == "yes\n";
}

inline bool ZxingAvailable()
{
    return SystemPythonAvailable() &&
           RunCommand(SystemPythonPath() + " -c 'import zxingcpp' >/dev/null 2>&1 && echo yes").value_or("") ==
               "yes\n";
}

// A folder of its own under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("vz_barcode_" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void PutBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline void PutPngChunk(std::string& out, const char* type, const std::string& data)
{
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, static_cast<uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// The matrix as an 8-bit grey PNG: `pixels` a module, `quiet` light modules on every side.
inline bool WriteMatrixPng(const VzBarcodeMatrix& m, const std::string& path, int pixels, int quiet)
{
    const int width = (m.columns + 2 * quiet) * pixels;
    const int height = (m.rows + 2 * quiet) * pixels;
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (width + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x)
            raw.push_back(m.Dark(x / pixels - quiet, y / pixels - quiet) ? '\0' : '\xFF');
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    PutPngChunk(png, "IHDR", header);
    PutPngChunk(png, "IDAT", packed);
    PutPngChunk(png, "IEND", "");
    std::ofstream file(path, std::ios::binary);
    file << png;
    return static_cast<bool>(file);
}

inline std::string HexOf(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

// What zxing-cpp reads in each image: the hex of the bytes of the one symbol found, "-" for none, "many"
// when it finds several. One Python run for all images.
inline std::vector<std::string> ZxingRead(const std::vector<std::string>& paths)
{
    // The images are the grey PNGs of WriteMatrixPng (no filter, one row of bytes after each filter byte),
    // read with zlib and numpy, which start much quicker than an image library.
    std::string script =
        "import sys, struct, zlib, numpy, zxingcpp\n"
        "def load(path):\n"
        "    data = open(path, 'rb').read()\n"
        "    width, height = struct.unpack('>II', data[16:24])\n"
        "    packed, at = b'', 8\n"
        "    while at < len(data):\n"
        "        length = struct.unpack('>I', data[at:at + 4])[0]\n"
        "        if data[at + 4:at + 8] == b'IDAT':\n"
        "            packed += data[at + 8:at + 8 + length]\n"
        "        at += 12 + length\n"
        "    rows = numpy.frombuffer(zlib.decompress(packed), dtype=numpy.uint8).reshape(height, width + 1)\n"
        "    return numpy.ascontiguousarray(rows[:, 1:])\n"
        "for path in sys.argv[1:]:\n"
        "    found = zxingcpp.read_barcodes(load(path))\n"
        "    print(found[0].bytes.hex() if len(found) == 1 else ('-' if not found else 'many'))\n";
    ScratchFolder folder;
    const std::string scriptPath = folder.File("read.py");
    {
        std::ofstream file(scriptPath);
        file << script;
    }
    std::string command = SystemPythonPath() + " " + scriptPath;
    for (const std::string& p : paths)
        command += " " + p;
    const std::string output = RunCommand(command).value_or("");
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < output.size(); ++i)
        if (output[i] == '\n') {
            lines.push_back(output.substr(start, i - start));
            start = i + 1;
        }
    lines.resize(paths.size(), "(no answer)");
    return lines;
}

// What a command-line reader prints for each image (a few images at a time), as hex; "-" where it prints
// nothing. `reader` is the command before the image's path. zbarimg ends its text with a line break, taken
// off with `dropLineBreak`.
inline std::vector<std::string> ToolRead(const std::string& reader, const std::vector<std::string>& paths,
                                         bool dropLineBreak)
{
    ScratchFolder folder;
    const std::string listPath = folder.File("list.txt");
    {
        std::ofstream list(listPath);
        for (const std::string& path : paths)
            list << path << '\n';
    }
    RunCommand("xargs -P 4 -I{} sh -c '" + reader + " {} > {}.out 2>/dev/null' < " + listPath);
    std::vector<std::string> read;
    for (const std::string& path : paths) {
        std::ifstream out(path + ".out", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
        if (dropLineBreak && !bytes.empty() && bytes.back() == '\n')
            bytes.pop_back();
        read.push_back(bytes.empty() ? "-" : HexOf(bytes));
    }
    return read;
}

// The matrix as rows of '0' and '1'.
inline std::vector<std::string> MatrixRows(const VzBarcodeMatrix& m)
{
    std::vector<std::string> rows;
    for (int r = 0; r < m.rows; ++r) {
        std::string row;
        for (int c = 0; c < m.columns; ++c)
            row.push_back(m.Dark(c, r) ? '1' : '0');
        rows.push_back(row);
    }
    return rows;
}

// The bytes in a file of the folder, for a reference encoder to read whatever bytes they are.
inline std::string WriteInputFile(const ScratchFolder& folder, const std::string& bytes)
{
    const std::string path = folder.File("input.bin");
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    return path;
}

// qrencode's symbol of the bytes at the given level and version (Micro QR with `micro`), as rows of '0'
// and '1'; `eightBit` encodes all the input as bytes. Empty when qrencode fails.
inline std::vector<std::string> QrencodeRows(const std::string& bytes, int64_t level, int64_t version, bool micro,
                                             bool eightBit)
{
    ScratchFolder folder;
    const std::string input = WriteInputFile(folder, bytes);
    std::string command = "qrencode -t ASCII -m 0 -l ";
    command += "LMQH"[level];
    command += " -v " + std::to_string(version) + (micro ? " -M" : "") + (eightBit ? " -8" : "") + " -r " + input +
               " -o - 2>/dev/null";
    const std::string output = RunCommand(command).value_or("");
    std::vector<std::string> rows;
    std::string line;
    for (char c : output) {
        if (c != '\n') {
            line.push_back(c);
            continue;
        }
        std::string row;
        for (size_t i = 0; i < line.size(); i += 2)  // two characters a module
            row.push_back(line[i] == '#' ? '1' : '0');
        if (!row.empty())
            rows.push_back(row);
        line.clear();
    }
    return rows;
}

// zint's Data Matrix of the bytes in the given size (zint's version: square sizes 1 to 24, rectangular
// 25 to 30), as rows of '0' and '1'.
inline std::vector<std::string> ZintDataMatrixRows(const std::string& bytes, int zintVersion, int columns)
{
    ScratchFolder folder;
    const std::string input = WriteInputFile(folder, bytes);
    const std::string output =
        RunCommand("zint -b 71 --dump --vers=" + std::to_string(zintVersion) + " -i " + input + " 2>/dev/null")
            .value_or("");
    std::vector<std::string> rows;
    std::string row;
    for (char c : output) {
        if (c == '\n') {
            if (!row.empty())
                rows.push_back(row.substr(0, static_cast<size_t>(columns)));
            row.clear();
        } else if (c != ' ') {
            const int value = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            for (int bit = 3; bit >= 0; --bit)
                row.push_back(((value >> bit) & 1) != 0 ? '1' : '0');
        }
    }
    return rows;
}

}  // namespace barcode_readers
