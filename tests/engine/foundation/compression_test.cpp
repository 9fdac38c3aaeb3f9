/*
 * Checks buffer compression and its inverse against each other, against Python's zlib and against
 * damaged or unusable input. Both functions return the number of bytes written, or -1 on failure,
 * so 0 from inflating is a success with empty output. The tests share generated data that is the
 * same on every run, and most pack it with the Compress helper before unpacking, cutting or
 * altering it.
 */
#include "foundation/compression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "engine/foundation/text_test_python.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Text that packs well, followed by bytes that do not.
Bytes SampleData(size_t size) {
    Bytes data(size);
    uint32_t x = 12345;
    for (size_t i = 0; i < size; ++i) {
        if (i < size / 2) {
            // The text is exactly 16 bytes long, so the index wraps without reaching the literal's
            // terminator.
            data[i] = static_cast<uint8_t>("LINE 10.5 20.25\n"[i % 16]);
        } else {
            x = x * 1103515245u + 12345u;
            // The top byte is used because the low bits of such a generator repeat after short
            // periods.
            data[i] = static_cast<uint8_t>(x >> 24);
        }
    }
    return data;
}

Bytes Compress(const Bytes& data, int level) {
    // Data that does not shrink comes out slightly larger, so the buffer gets 1% and 64 bytes
    // extra: 101,064 for 100,000. The fixed part also leaves room for the stream of an empty
    // input.
    Bytes packed(data.size() + data.size() / 100 + 64);
    const int64_t n = CompressBuffer(packed.data(), packed.size(), data.data(), data.size(), level);
    EXPECT_GT(n, 0);
    // A failed call gives an empty vector, so -1 is never turned into a huge size.
    packed.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return packed;
}

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Runs Python's zlib with `mode` ("decompress" or "compress") from one file to another.
bool RunPythonZlib(const std::string& mode, const std::string& in, const std::string& out) {
    return RunSystemPython("import zlib\nopen(r'" + out + "', 'wb').write(zlib." + mode + "(open(r'" + in +
                           "', 'rb').read()))\n")
        .has_value();
}

TEST(Compression, RoundTripsAtTheEngineLevels) {
    const Bytes data = SampleData(100'000);
    // Level 0 stores without compressing and -1 selects zlib's default.
    for (int level : {6, 7, 9, 0, -1}) {
        SCOPED_TRACE(level);
        const Bytes packed = Compress(data, level);
        Bytes unpacked(data.size());
        EXPECT_EQ(InflateBuffer(unpacked.data(), unpacked.size(), packed.data(), packed.size()),
                  static_cast<int64_t>(data.size()));
        EXPECT_EQ(unpacked, data);
    }
}

// What we pack, Python's zlib unpacks; what it packs, we unpack.
TEST(Compression, AgreesWithPythonZlib) {
    TempFolder folder;
    const Bytes data = SampleData(50'000);
    // A round trip alone would also pass if both directions shared the same format error; an
    // independent zlib on one side rules that out.
    WriteTestFile(folder.Native("packed"), AsString(Compress(data, 6)));
    ASSERT_TRUE(RunPythonZlib("decompress", folder.Native("packed"), folder.Native("unpacked")));
    EXPECT_EQ(AsBytes(ReadTestFile(folder.Native("unpacked"))), data);

    WriteTestFile(folder.Native("raw"), AsString(data));
    ASSERT_TRUE(RunPythonZlib("compress", folder.Native("raw"), folder.Native("by_python")));
    const Bytes packed = AsBytes(ReadTestFile(folder.Native("by_python")));
    Bytes unpacked(data.size());
    EXPECT_EQ(InflateBuffer(unpacked.data(), unpacked.size(), packed.data(), packed.size()),
              static_cast<int64_t>(data.size()));
    EXPECT_EQ(unpacked, data);
}

TEST(Compression, InflateFailsWhenTheOutputDoesNotFit) {
    const Bytes data = SampleData(1000);
    const Bytes packed = Compress(data, 6);
    Bytes out(data.size());
    EXPECT_EQ(InflateBuffer(out.data(), data.size(), packed.data(), packed.size()), 1000);  // exactly fits
    // One byte too few is a failure, not a shortened result.
    EXPECT_EQ(InflateBuffer(out.data(), data.size() - 1, packed.data(), packed.size()), -1);
}

TEST(Compression, InflateRejectsDamagedData) {
    const Bytes data = SampleData(5000);
    const Bytes packed = Compress(data, 6);
    Bytes out(data.size());
    // Cut short anywhere, including just before the check value.
    for (size_t keep : {size_t{1}, size_t{2}, packed.size() / 2, packed.size() - 4, packed.size() - 1}) {
        SCOPED_TRACE(keep);
        // Keeping all but four bytes leaves the compressed data whole and removes just the
        // Adler-32 check value, so output that is already complete must still be refused.
        EXPECT_EQ(InflateBuffer(out.data(), out.size(), packed.data(), keep), -1);
    }
    Bytes damaged = packed;
    damaged[packed.size() - 2] ^= 0x5A;  // wrong check value
    EXPECT_EQ(InflateBuffer(out.data(), out.size(), damaged.data(), damaged.size()), -1);
    // The low four bits of the first byte name the method; "t" is 0x74, which gives 4 where
    // deflate needs 8.
    const Bytes notZlib = AsBytes("this is not a zlib stream at all");
    EXPECT_EQ(InflateBuffer(out.data(), out.size(), notZlib.data(), notZlib.size()), -1);
}

TEST(Compression, InflateWithNoRoomAcceptsOnlyAnEmptyStream) {
    const Bytes empty = Compress(Bytes{}, 6);
    EXPECT_EQ(InflateBuffer(nullptr, 0, empty.data(), empty.size()), 0);
    const Bytes one = Compress(Bytes{42}, 6);
    // With no room, a stream holding one byte must give -1, since 0 would pass for an empty
    // stream.
    EXPECT_EQ(InflateBuffer(nullptr, 0, one.data(), one.size()), -1);
    uint8_t b = 0;
    EXPECT_EQ(InflateBuffer(&b, 1, one.data(), one.size()), 1);
    EXPECT_EQ(b, 42);
}

TEST(Compression, UnusableArgumentsFail) {
    const Bytes data = SampleData(1000);
    Bytes out(2000);
    const Bytes packed = Compress(data, 6);
    // Half of the input is pseudo-random, so it cannot shrink to 10 bytes.
    EXPECT_EQ(CompressBuffer(out.data(), 10, data.data(), data.size(), 6), -1);  // does not fit
    EXPECT_EQ(CompressBuffer(out.data(), out.size(), data.data(), data.size(), 10), -1);
    EXPECT_EQ(CompressBuffer(out.data(), out.size(), data.data(), data.size(), -2), -1);
    EXPECT_EQ(CompressBuffer(nullptr, out.size(), data.data(), data.size(), 6), -1);
    EXPECT_EQ(CompressBuffer(out.data(), out.size(), nullptr, data.size(), 6), -1);
    EXPECT_EQ(CompressBuffer(out.data(), 0, data.data(), data.size(), 6), -1);
    // A null source is accepted when its length is 0, and the result still has bytes, because even
    // an empty stream carries a header and check value.
    EXPECT_GT(CompressBuffer(out.data(), out.size(), nullptr, 0, 6), 0);  // the empty stream
    EXPECT_EQ(InflateBuffer(nullptr, 10, packed.data(), packed.size()), -1);
    EXPECT_EQ(InflateBuffer(out.data(), out.size(), nullptr, 10), -1);
    // No input at all is not an empty stream, and fails.
    EXPECT_EQ(InflateBuffer(out.data(), out.size(), packed.data(), 0), -1);
}

}  // namespace
