/*
 * Exercises a binary stream that writes and reads packed values, counted strings and object ids,
 * over a memory block, a counting stream without storage, a memory image of unknown length, or a
 * file. WriteToMemory supplies most of the input: it measures the output with a counting stream,
 * then writes it again to a block of the right size. The tests hold to a common order: an open
 * resets the stream, the first failure puts it in error so that later transfers fail, and the
 * close returns the byte count. For files, the close is also what puts the new contents in place
 * of the old.
 */
#include "foundation/vz_stream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "foundation/qy_object.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs `write` over a counting stream, then over a block of exactly the measured size plus one, and returns
// the bytes written.
template <typename Fn>
Bytes WriteToMemory(Fn write) {
    // A null block of size 1 makes a stream that just counts. `write` runs twice, so it must
    // produce the same bytes each time; the size comparison after the second run relies on it.
    VzStream counter;
    EXPECT_TRUE(StreamOpenMemory(counter, nullptr, 1));
    write(counter);
    const uint64_t size = StreamClose(counter);
    // The spare byte is needed because a write that would fill the block completely is refused; it
    // is cut off again before the return.
    Bytes block(size + 1);
    VzStream s;
    EXPECT_TRUE(StreamOpenMemory(s, block.data(), block.size()));
    write(s);
    EXPECT_EQ(StreamClose(s), size);
    EXPECT_FALSE(s.error);
    block.resize(size);
    return block;
}

template <typename T>
void Put(VzStream& s, T value) {
    // The size comes from T, so callers name the type to fix the width of a literal:
    // Put<int16_t>(s, -2) gives two bytes where a plain int would give four.
    StreamWrite(s, &value, sizeof value);
}

TEST(VzStream, WritesValuesAsPackedLittleEndianBytes) {
    const Bytes bytes = WriteToMemory([](VzStream& s) {
        Put<uint8_t>(s, 0xAB);
        Put<int16_t>(s, -2);
        Put<int32_t>(s, 0x12345678);
        s.WriteInt64(-3);
        Put<float>(s, 1.0f);
        Put<double>(s, -2.5);
        // The count before the text is in UTF-16 units: three characters here, but the last is a
        // surrogate pair, so the count is 4.
        StreamWriteString(s, u"A\u00e9\U0001F600");
        StreamWriteString(s, u"");
        WriteObjectId(0x0102030405060708ull, s);
    });
    const Bytes expected = {
        0xAB,                                            // byte
        0xFE, 0xFF,                                      // int16 -2
        0x78, 0x56, 0x34, 0x12,                          // int32
        0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // int64 -3
        0x00, 0x00, 0x80, 0x3F,                          // float 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0,  // double -2.5
        0x04, 0x00, 0x41, 0x00, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE,  // 4 code units, surrogate pair
        0x00, 0x00,                                      // empty string
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // object id
    };
    EXPECT_EQ(bytes, expected);
}

TEST(VzStream, ReadsBackWhatItWrote) {
    Bytes bytes = WriteToMemory([](VzStream& s) {
        Put<uint8_t>(s, 200);
        Put<uint16_t>(s, 65000);
        Put<int32_t>(s, std::numeric_limits<int32_t>::min());
        s.WriteInt64(std::numeric_limits<int64_t>::max());
        Put<float>(s, -0.125f);
        Put<double>(s, 1e300);
        StreamWriteString(s, u"Layer 0");
    });
    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, bytes.data(), bytes.size()));
    EXPECT_EQ(s.ReadByte(), 200);
    EXPECT_EQ(s.ReadUInt16(), 65000);
    EXPECT_EQ(s.ReadInt32(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.ReadInt64(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(StreamReadFloat(s), -0.125f);
    EXPECT_EQ(StreamReadDouble(s), 1e300);
    char16_t name[256];
    // The capacity leaves out the terminator, hence 255 for an array of 256.
    EXPECT_TRUE(StreamReadString(s, name, 255));
    EXPECT_EQ(std::u16string(name), u"Layer 0");
    EXPECT_FALSE(s.error);
    // The close of a stream that was read returns the bytes consumed, so equality shows that every
    // value was read at its written width.
    EXPECT_EQ(StreamClose(s), bytes.size());
}

// A memory write succeeds only while the total stays below the block's size.
TEST(VzStream, MemoryWriteNeedsOneByteMoreThanTheData) {
    struct Case {
        size_t block;
        bool fits;
    };
    // Two writes of 6 and 4 bytes make 10. A block of 10 fails because 10 is not below 10, and 11
    // is the smallest that fits.
    for (const Case c : {Case{10, false}, Case{11, true}, Case{100, true}}) {
        SCOPED_TRACE(c.block);
        // The fill 0xEE differs from all the data bytes, so an untouched place can be told from a
        // written one.
        Bytes block(c.block, 0xEE);
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, block.data(), block.size()));
        const uint8_t first[6] = {1, 2, 3, 4, 5, 6};
        const uint8_t second[4] = {7, 8, 9, 10};
        StreamWrite(s, first, sizeof first);
        StreamWrite(s, second, sizeof second);
        EXPECT_EQ(s.error, !c.fits);
        EXPECT_EQ(StreamClose(s), 10u);  // the count includes the bytes that did not fit
        // The bytes written before the failure stay; the write that did not fit copies nothing.
        EXPECT_EQ(block[5], 6);
        EXPECT_EQ(block[6], c.fits ? 7 : 0xEE);
    }
}

TEST(VzStream, ErrorIsStickyUntilTheNextOpen) {
    Bytes block(4);
    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, block.data(), block.size()));
    // Eight bytes against a block of four: nothing is copied, yet the attempt is counted, so count
    // becomes 8.
    s.WriteInt64(1);  // does not fit
    ASSERT_TRUE(s.error);
    const uint8_t one = 1;
    StreamWrite(s, &one, 1);  // would fit, but the stream is in error
    EXPECT_EQ(block[0], 0);
    // Still 8: the failed write was counted, but a write attempted while the stream is already in
    // error is not.
    EXPECT_EQ(s.count, 8u);
    uint8_t b = 0;
    EXPECT_TRUE(StreamRead(s, &b, 0));  // length 0 succeeds even in error
    EXPECT_FALSE(StreamRead(s, &b, 1));

    // Opening again needs no close first; it clears both the error and the count.
    ASSERT_TRUE(StreamOpenMemory(s, block.data(), block.size()));
    EXPECT_FALSE(s.error);
    EXPECT_EQ(s.count, 0u);
}

TEST(VzStream, CountingStreamMeasuresAndCannotBeRead) {
    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, nullptr, 1));
    EXPECT_EQ(s.name, u"Memory");
    for (int i = 0; i < 1000; ++i)
        s.WriteInt64(i);
    StreamWriteString(s, u"abc");
    EXPECT_FALSE(s.error);
    // 1000 integers of 8 bytes, then a 2-byte count and three 2-byte units.
    EXPECT_EQ(StreamClose(s), 8000u + 2 + 6);

    ASSERT_TRUE(StreamOpenMemory(s, nullptr, 1));
    // There are no bytes to give back, so the read yields 0 and puts the stream in error.
    EXPECT_EQ(s.ReadInt32(), 0);
    EXPECT_TRUE(s.error);
}

TEST(VzStream, OpeningMemoryOfSizeZeroFails) {
    uint8_t block[4];
    VzStream s;
    // The block itself is valid here, so the size alone causes the refusal. The name stays empty
    // instead of becoming "Memory", and the stream is left in error, so reads give 0.
    EXPECT_FALSE(StreamOpenMemory(s, block, 0));
    EXPECT_TRUE(s.error);
    EXPECT_TRUE(s.name.empty());
    EXPECT_EQ(s.ReadByte(), 0);
}

// A damaged or truncated memory image must not be read past its end.
TEST(VzStream, MemoryReadStopsAtTheEndOfTheBlock) {
    Bytes block = {1, 0, 0, 0, 2, 0, 0};  // one int32 and three bytes
    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, block.data(), block.size()));
    EXPECT_EQ(s.ReadInt32(), 1);
    EXPECT_EQ(s.ReadInt32(), 0);  // needs 4 bytes, 3 remain
    EXPECT_TRUE(s.error);
    EXPECT_EQ(s.ReadByte(), 0);  // sticky: even a byte that is there is not read
    // The count stays at the 4 bytes really read. This differs from writing, where the transfer
    // that fails is counted too.
    EXPECT_EQ(StreamClose(s), 4u);

    ASSERT_TRUE(StreamOpenMemory(s, block.data(), block.size()));
    Bytes all(block.size());
    // Reading may reach the very last byte, so it needs no spare byte as writing does.
    EXPECT_TRUE(StreamRead(s, all.data(), all.size()));  // the whole block may be read
    EXPECT_EQ(all, block);
    EXPECT_FALSE(s.error);
}

TEST(VzStream, BytesLeftOfMemoryAndCountingStreams) {
    Bytes block(7);
    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, block.data(), block.size()));
    EXPECT_EQ(StreamBytesLeft(s), 7u);
    s.ReadInt32();
    EXPECT_EQ(StreamBytesLeft(s), 3u);
    // A counting stream has no end to measure against, so the answer is an empty optional rather
    // than 0, which would mean that the end is reached.
    ASSERT_TRUE(StreamOpenMemory(s, nullptr, 1));
    EXPECT_FALSE(StreamBytesLeft(s).has_value());
}

// An image handed over without its length: the stream reads what is asked, in order, and no byte more (the
// block is exactly the image, so a read beyond it shows under the address sanitizer); it cannot tell what
// is left and refuses writes, and a new open makes a stream of known size again.
TEST(VzStream, MemoryImageOfUnknownExtentReadsOnlyWhatIsAsked) {
    const Bytes block = WriteToMemory([](VzStream& s) {
        s.WriteInt64(-5);
        StreamWriteString(s, u"abc");
        Put<uint8_t>(s, 9);
    });
    ASSERT_EQ(block.size(), 8u + 2 + 6 + 1);
    VzStream s;
    ASSERT_TRUE(StreamOpenMemoryImage(s, block.data()));
    EXPECT_EQ(s.name, u"Memory");
    EXPECT_FALSE(StreamBytesLeft(s).has_value());
    EXPECT_EQ(s.ReadInt64(), -5);
    std::u16string text;
    // The capacity of 3 is just enough for the three units; the stream goes on to the byte after
    // them.
    EXPECT_TRUE(StreamReadString(s, text, 3));
    EXPECT_EQ(text, u"abc");
    EXPECT_EQ(s.ReadByte(), 9);
    EXPECT_FALSE(s.error);
    EXPECT_EQ(StreamClose(s), block.size());

    ASSERT_TRUE(StreamOpenMemoryImage(s, block.data()));
    s.WriteInt64(1);
    EXPECT_TRUE(s.error);
    // The first byte still belongs to the -5 written earlier, so the refused write changed nothing
    // in the image.
    EXPECT_EQ(block[0], static_cast<uint8_t>(-5));

    EXPECT_FALSE(StreamOpenMemoryImage(s, nullptr));
    EXPECT_TRUE(s.error);
    EXPECT_EQ(s.ReadByte(), 0);

    // Nine bytes let an 8-byte write through under the rule of one spare byte. The write
    // succeeding shows that neither the unknown length nor the error of the failed open carries
    // over.
    Bytes other(9);
    ASSERT_TRUE(StreamOpenMemory(s, other.data(), other.size()));
    EXPECT_EQ(StreamBytesLeft(s), 9u);
    s.WriteInt64(1);
    EXPECT_FALSE(s.error);
}

TEST(VzStream, EmptyStringIsTwoZeroBytes) {
    const Bytes bytes = WriteToMemory([](VzStream& s) {
        StreamWriteString(s, u"");
        // A null string is written just like an empty one, as a count of zero with no units. The
        // cast gives the null a character pointer type.
        StreamWriteString(s, static_cast<const char16_t*>(nullptr));
    });
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0}));
    Bytes copy = bytes;
    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, copy.data(), copy.size()));
    // The buffer starts full of 'x', so a zero in front proves that the terminator is written even
    // when no units are read.
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_TRUE(StreamReadString(s, buffer, 3));
    EXPECT_EQ(buffer[0], 0);
    std::u16string text = u"old";
    EXPECT_TRUE(StreamReadString(s, text, 3));
    EXPECT_TRUE(text.empty());
}

TEST(VzStream, StringLongerThanTheCapacityFailsAndSpoilsTheStream) {
    struct Case {
        size_t length;
        size_t capacity;
        bool ok;
    };
    for (const Case c : {Case{255, 255, true}, Case{256, 255, false}, Case{300, 255, false}}) {
        SCOPED_TRACE(c.length);
        const std::u16string text(c.length, u'q');
        Bytes bytes = WriteToMemory([&](VzStream& s) {
            StreamWriteString(s, text);
            // The integer after the string shows where reading stands: 42 if the string was
            // consumed exactly, 0 if the stream is in error.
            s.WriteInt64(42);
        });
        // Both forms of StreamReadString, into a plain buffer and into a string object, must
        // follow the same capacity rule.
        for (bool intoText : {false, true}) {
            VzStream s;
            ASSERT_TRUE(StreamOpenMemory(s, bytes.data(), bytes.size()));
            std::u16string got;
            if (intoText) {
                EXPECT_EQ(StreamReadString(s, got, c.capacity), c.ok);
            } else {
                // One unit more than the capacity leaves room for the terminator. Without a
                // terminator, the assignment below would read on past the filled buffer.
                std::vector<char16_t> buffer(c.capacity + 1, u'x');
                EXPECT_EQ(StreamReadString(s, buffer.data(), c.capacity), c.ok);
                got = buffer.data();
            }
            // A string that is too long is not cut to fit: the result is empty. At capacity 255, a
            // length of 255 comes back whole and 256 gives nothing.
            EXPECT_EQ(got, c.ok ? text : u"");
            EXPECT_EQ(s.error, !c.ok);
            EXPECT_EQ(s.ReadInt64(), c.ok ? 42 : 0);
        }
    }
}

// A text longer than the 16-bit count is cut, and the count always matches the units written.
TEST(VzStream, OverlongStringIsCutToTheCount) {
    std::u16string text(70000, u'a');
    // 'b' sits at the last index that is kept, 65534, and 'c' at the first that is dropped, so a
    // cut one place off would show.
    text[65534] = u'b';
    text[65535] = u'c';
    Bytes bytes = WriteToMemory([&](VzStream& s) {
        StreamWriteString(s, text);
        s.WriteInt64(7);
    });
    // The largest 16-bit count is 65535, so that many units are written, not 70000, and the
    // count's two bytes are both FF.
    ASSERT_EQ(bytes.size(), 2u + 65535 * 2 + 8);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, bytes.data(), bytes.size()));
    std::u16string got;
    ASSERT_TRUE(StreamReadString(s, got, 65535));
    EXPECT_EQ(got, text.substr(0, 65535));
    // Reading 7 here shows that the count and the units agree; if all 70000 units had been
    // written, the leftover ones would be read as the integer.
    EXPECT_EQ(s.ReadInt64(), 7);
}

TEST(VzStream, TruncatedStringLeavesAnEmptyBuffer) {
    // Three units need 6 bytes after the count, but 3 remain. The announced length is within the
    // capacity of 10, so it is the missing data that makes the read fail.
    Bytes bytes = {3, 0, 'a', 0, 'b'};  // three units announced, one and a half present
    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, bytes.data(), bytes.size()));
    char16_t buffer[11];
    EXPECT_FALSE(StreamReadString(s, buffer, 10));
    // The array starts uninitialised, so the failing read itself must have put the terminator
    // there; callers may then use the buffer as an empty string.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_TRUE(s.error);
}

TEST(VzStream, NanReadsAsZero) {
    const uint32_t floatBits[] = {0x7FC00000u, 0xFFC00001u, 0x7F800001u};  // quiet, negative, signalling
    const uint64_t doubleBits[] = {0x7FF8000000000000ull, 0xFFF8000000000001ull, 0x7FF0000000000001ull};
    Bytes bytes = WriteToMemory([&](VzStream& s) {
        // The patterns go in as integers to keep their exact bits, since handling a signalling NaN
        // as a floating value may turn it into a quiet one.
        for (uint32_t b : floatBits)
            Put(s, b);
        for (uint64_t b : doubleBits)
            Put(s, b);
        Put(s, std::numeric_limits<float>::infinity());
        Put(s, -std::numeric_limits<double>::infinity());
    });
    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, bytes.data(), bytes.size()));
    // Comparing bits instead of values requires positive zero: -0.0 == 0.0 holds, so a kept sign
    // from the negative NaN would otherwise pass unnoticed.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(StreamReadFloat(s)), 0u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::bit_cast<uint64_t>(StreamReadDouble(s)), 0u);
    // Infinities are not NaN and come through unchanged, sign included.
    EXPECT_EQ(StreamReadFloat(s), std::numeric_limits<float>::infinity());
    EXPECT_EQ(StreamReadDouble(s), -std::numeric_limits<double>::infinity());
    EXPECT_FALSE(s.error);
}

TEST(VzStream, ObjectIdFormFollowsTheDataVersion) {
    struct Case {
        bool idsByVersion;
        int32_t version;
        uint64_t id;
        uint64_t bytesRead;
    };
    // FE FF FF FF 11 22 33 44 ...: as 32 bits -2, as 64 bits 0x44332211FFFFFFFE.
    const Case cases[] = {
        {false, 0, 0x44332211FFFFFFFEull, 8},  {false, 39, 0x44332211FFFFFFFEull, 8},
        {true, 49, 0x44332211FFFFFFFEull, 8},  {true, 60, 0x44332211FFFFFFFEull, 8},
        {true, 48, 0xFFFFFFFFFFFFFFFEull, 8},  {true, 45, 0xFFFFFFFFFFFFFFFEull, 8},
        {true, 40, 0xFFFFFFFFFFFFFFFEull, 8},  {true, 39, 0xFFFFFFFFFFFFFFFEull, 4},
        {true, 0, 0xFFFFFFFFFFFFFFFEull, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Bytes bytes = {0xFE, 0xFF, 0xFF, 0xFF, 0x11, 0x22, 0x33, 0x44, 0xAA};
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, bytes.data(), bytes.size()));
        // Both fields must be set after the open, which resets them to false and 0.
        s.idsByVersion = c.idsByVersion;
        s.version = c.version;
        uint64_t id = 0;
        EXPECT_TRUE(ReadObjectId(id, s));
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(s.count, c.bytesRead);
    }
}

TEST(VzStream, ObjectIdsOfObjects) {
    // The key has its top bit set and so uses the full 64 bits; a path that narrowed it would not
    // give the same key back.
    CQyObject written(0x8000000000000123ull);
    Bytes bytes = WriteToMemory([&](VzStream& s) { written.WriteId(s); });
    ASSERT_EQ(bytes.size(), 8u);

    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, bytes.data(), bytes.size()));
    CQyObject read(5);
    EXPECT_TRUE(ReadObjectIdInto(read, s));
    EXPECT_EQ(read.key, written.key);
    // The two readers differ on failure: ReadObjectIdInto leaves the object's key as it was, while
    // ReadObjectId sets its output to 0, replacing the 9 below.
    EXPECT_FALSE(ReadObjectIdInto(read, s));  // nothing left: the key stays
    EXPECT_EQ(read.key, written.key);
    uint64_t id = 9;
    EXPECT_FALSE(ReadObjectId(id, s));
    EXPECT_EQ(id, 0u);
}

TEST(VzStream, OpenResetsTheStateOfTheLastUse) {
    uint8_t block[16] = {};
    VzStream s;
    ASSERT_TRUE(StreamOpenMemory(s, block, sizeof block));
    s.idsByVersion = true;
    s.version = 45;
    s.result = 101;
    // Moves the position 8 bytes on, so that memPos back at the start of the block is a real
    // change made by the second open.
    s.ReadInt64();
    ASSERT_TRUE(StreamOpenMemory(s, block, sizeof block));
    EXPECT_FALSE(s.idsByVersion);
    EXPECT_EQ(s.version, 0);
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(s.memPos, block);
}

// ---- files ----

class VzStreamFile : public ::testing::Test {
protected:
    // The folder must be declared before the two names, because members are initialised in this
    // order and both names are built from it. `target` is the form for the test's file helpers and
    // `name` the UTF-16 form for the stream, both for the same file.
    TempFolder folder;
    const std::string target = folder.Native("plan.vzd");
    const std::u16string name = folder.Engine("plan.vzd");
};

TEST_F(VzStreamFile, WritesAndReadsAFile) {
    VzStream w;
    ASSERT_TRUE(StreamOpenWrite(w, name.c_str()));
    EXPECT_EQ(w.name, name);
    StreamWriteString(w, u"Zorvix");
    w.WriteInt64(-5);
    Put<double>(w, 3.5);
    // The string takes 2 bytes for its count and 12 for six units, and the integer and the double
    // 8 each, 30 in all.
    EXPECT_EQ(StreamClose(w), 8u + 14 + 8);
    EXPECT_FALSE(w.error);
    EXPECT_EQ(ReadTestFile(target).size(), 30u);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.vzd"});

    VzStream r;
    // Mode 0 opens for reading.
    ASSERT_TRUE(StreamOpen(r, name.c_str(), 0));
    EXPECT_EQ(StreamBytesLeft(r), 30u);
    std::u16string text;
    EXPECT_TRUE(StreamReadString(r, text, 255));
    EXPECT_EQ(text, u"Zorvix");
    EXPECT_EQ(r.ReadInt64(), -5);
    EXPECT_EQ(StreamReadDouble(r), 3.5);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.ReadByte(), 0);  // past the end of the file
    EXPECT_TRUE(r.error);
    // The failed read past the end added nothing, so the count is the file's length.
    EXPECT_EQ(StreamClose(r), 30u);
}

TEST_F(VzStreamFile, NamesWithBackslashesAreFound) {
    WriteTestFile(target, "abcd");
    // Every separator in the full path is turned round, not just the last, so the open has to
    // convert the whole name.
    std::u16string windowsName = name;
    for (char16_t& c : windowsName)
        if (c == u'/')
            c = u'\\';
    VzStream r;
    ASSERT_TRUE(StreamOpenRead(r, windowsName.c_str()));
    // The bytes of "abcd" are 61 62 63 64, and the first one is the lowest in a little-endian
    // integer.
    EXPECT_EQ(r.ReadInt32(), 0x64636261);
}

TEST_F(VzStreamFile, FailedOpensLeaveTheStreamInError) {
    const std::u16string missingFolder = folder.Engine("no/such/plan.vzd");
    const std::u16string folderName = folder.Engine("");
    struct Case {
        const char16_t* file;
        int mode;
    };
    const Case cases[] = {
        {name.c_str(), 0},           // missing file
        {missingFolder.c_str(), 1},  // folder that does not exist
        {folderName.c_str(), 0},     // a folder is not a file
        {name.c_str(), 2},           // unknown mode
        {u"", 0},
        {nullptr, 1},
    };
    for (const Case& c : cases) {
        VzStream s;
        // An old name is put in beforehand so that the check below can tell a cleared name from
        // one that was never set.
        s.name = u"before";
        EXPECT_FALSE(StreamOpen(s, c.file, c.mode));
        EXPECT_TRUE(s.error);
        EXPECT_TRUE(s.name.empty());
        EXPECT_EQ(s.ReadByte(), 0);
    }
    // The failed opens created nothing, neither the missing file nor a temporary one.
    EXPECT_TRUE(folder.Entries().empty());
}

// A write that fails or is abandoned must leave the old file as it was and no temporary file behind.
TEST_F(VzStreamFile, FailedWriteLeavesTheOldFile) {
    enum class End { Destroyed, ClosedInError, ReopenedElsewhere };
    // Each way of ending starts from a freshly written target. Destroyed needs no branch of its
    // own, as leaving the inner block is the whole case.
    for (End end : {End::Destroyed, End::ClosedInError, End::ReopenedElsewhere}) {
        SCOPED_TRACE(static_cast<int>(end));
        WriteTestFile(target, "old contents");
        {
            // The stream lives in an inner block so that its destructor has run before the folder
            // is checked.
            VzStream s;
            ASSERT_TRUE(StreamOpenWrite(s, name.c_str()));
            s.WriteInt64(1);
            // The target only: the file being written has no name until it is complete.
            EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.vzd"});
            if (end == End::ClosedInError) {
                EXPECT_EQ(s.ReadByte(), 0);  // reading a file being written fails
                EXPECT_TRUE(s.error);
                // Closing does not clear the error, and a stream in error does not put its data in
                // place of the target.
                StreamClose(s);
                EXPECT_TRUE(s.error);
            } else if (end == End::ReopenedElsewhere) {
                uint8_t block[4];
                // Opening the same stream on memory abandons the unfinished file, just as
                // destroying the stream does.
                ASSERT_TRUE(StreamOpenMemory(s, block, sizeof block));
            }
        }
        EXPECT_EQ(ReadTestFile(target), "old contents");
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.vzd"});
    }
}

TEST_F(VzStreamFile, SuccessfulCloseReplacesTheOldFile) {
    // The old text is longer than the new one, so writing over it in place would leave a tail
    // behind "new".
    WriteTestFile(target, "old contents that are longer");
    VzStream s;
    ASSERT_TRUE(StreamOpenWrite(s, name.c_str()));
    StreamWrite(s, "new", 3);
    EXPECT_EQ(ReadTestFile(target), "old contents that are longer");  // untouched until the close
    EXPECT_EQ(StreamClose(s), 3u);
    EXPECT_FALSE(s.error);
    EXPECT_EQ(ReadTestFile(target), "new");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.vzd"});
}

TEST_F(VzStreamFile, WritingAStreamOpenForReadingFails) {
    WriteTestFile(target, "data");
    VzStream s;
    ASSERT_TRUE(StreamOpenRead(s, name.c_str()));
    s.WriteInt64(1);
    EXPECT_TRUE(s.error);
    // The close after a refused write must not touch the file either, so the contents are compared
    // after it.
    StreamClose(s);
    EXPECT_EQ(ReadTestFile(target), "data");
}

}  // namespace
