// The recent-files list: its order and limits, the recent-files file (written, read back, and hand-made
// files of every version and damaged ones), view rectangles, previews and the exports a host uses.

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "api/vizenta.h"
#include "foundation/vz_stream.h"
#include "service/recent_files.h"
#include "service_fixture.h"

namespace vz_service_test {
namespace {

// Little-endian bytes of a recent-files file, put together by hand so that the reader is checked against
// the layout itself rather than against its own writer.
struct MruBytes {
    // Calls chain on one object, so a whole file can be written as a single expression ending in
    // .bytes, which copies the text out before the temporary dies.
    std::string bytes;

    MruBytes& Raw(const std::string& text) {
        bytes += text;
        return *this;
    }
    template <typename T>
    MruBytes& Put(T value) {
        // The width in the file is the width of T. Put<uint16_t>(1) adds two bytes, while a plain
        // Put(1) would add an int, so callers name the type wherever the layout fixes it. The
        // value's bytes are copied as the machine holds them, so the result is little-endian on a
        // little-endian machine.
        char b[sizeof(T)];
        std::memcpy(b, &value, sizeof(T));
        bytes.append(b, sizeof(T));
        return *this;
    }
    // The length counts 16-bit units, not bytes or characters: u"/a.vzd" gives the count 6 and
    // then 12 bytes. A character outside the basic plane counts as two.
    MruBytes& Name(const std::u16string& name) {
        Put<uint16_t>(static_cast<uint16_t>(name.size()));
        for (char16_t c : name)
            Put<uint16_t>(c);
        return *this;
    }
    // The fields every version has: name, last use, preview.
    MruBytes& Item(const std::u16string& name, uint64_t time = 1234, const std::string& preview = {}) {
        // The preview's length is written even when there is no preview, as a zero. An item named
        // u"/a.vzd" without a preview therefore takes 2 + 12 + 8 + 4 = 26 bytes.
        Name(name).Put<uint64_t>(time).Put<uint32_t>(static_cast<uint32_t>(preview.size()));
        return Raw(preview);
    }
    // The corners go out in the order given, unsorted, so a test can hand the reader a rectangle
    // whose corners are swapped.
    MruBytes& Rect(double a, double b, double c, double d) { return Put(a).Put(b).Put(c).Put(d); }
};

// Each test runs on a new fixture object, so it starts with an empty list and a temporary folder
// of its own.
class MruTest : public ServiceTest {
protected:
    void SetUp() override {
        // The base class must run first, because it creates the temporary folder and sets root,
        // which the next line uses.
        ServiceTest::SetUp();
        dir = root / "lists";
        // WriteBytes does not create folders, so the folder has to exist before a test writes into
        // it. The list file itself is only named here, which lets a test begin without one.
        fs::create_directories(dir);
        file = dir / "Vizenta.mru";
    }

    // This builds a name only. No such file is put on disk, and adding one to the list works all
    // the same.
    std::u16string Path(int i) const { return U(dir / ("plan " + std::to_string(i) + ".vzd")); }
    // The order is the list's own, most recently used first, so comparing the result checks the
    // order as well as the content.
    std::vector<std::u16string> Paths() const {
        std::vector<std::u16string> out;
        for (CQyObject* o = list.items.GetFirst(); o; o = o->GetNextItem())
            out.push_back(static_cast<CItemFile*>(o)->path);
        return out;
    }
    // The file is replaced whole before each load, so one test can run many cases through the same
    // name. The result is that of MruLoad: 1 when the file was read to its end, 0 when it was
    // refused or damaged.
    int Load(const std::string& bytes) {
        WriteBytes(file, bytes);
        return MruLoad(list, U(file));
    }

    fs::path dir, file;
    // This list belongs to the test. It is separate from the engine's shared list, which the
    // exports work on.
    VzMruList list;
};

TEST_F(MruTest, SixtyFilesAreKeptInMemoryAndTheFiftyNewestSaved) {
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(MruAddFile(list, Path(i), 0), 1);
    EXPECT_EQ(list.items.Count(), 60u);
    // Ids count down from the front: the newest item carries the number of items, the oldest
    // carries 1.
    EXPECT_EQ(list.items.GetFirst()->GetId(), 60u);
    // MruSave takes no path and writes to the name held in the list, so the name has to be set
    // first.
    list.fileName = U(file);
    ASSERT_EQ(MruSave(list), 1);

    ASSERT_EQ(MruLoad(list, U(file)), 1);
    ASSERT_EQ(list.items.Count(), 50u);
    EXPECT_EQ(static_cast<CItemFile*>(list.items.GetFirst())->path, Path(59));
    EXPECT_EQ(list.items.GetFirst()->GetId(), 50u);
    // Of the files 0 to 59 the newest fifty are 59 down to 10. The ids are numbered afresh on
    // loading, from 50 to 1.
    EXPECT_EQ(static_cast<CItemFile*>(list.items.GetLast())->path, Path(10));
    EXPECT_EQ(list.items.GetLast()->GetId(), 1u);
}

TEST_F(MruTest, AddingAListedFileUnderAnotherSpellingMovesItToTheFront) {
    const std::u16string listed = u"/Data/Plans/Haus Süd.vzd";
    // The spellings differ in letter case, including the non-ASCII ü, in the kind of slash, and in
    // both at once. Each has to match the listed name.
    for (const std::u16string spelling : {u"/data/plans/HAUS SÜD.VZD", u"\\Data\\Plans\\Haus Süd.vzd",
                                           u"/DATA\\plans/haus süd.vzd"}) {
        SCOPED_TRACE(ToUtf8(spelling));
        list.items.Clear();
        MruAddFile(list, listed, 0);
        // The second file pushes the listed one to the back, so the later add has something to
        // move, and GetLast on the next line is the listed item.
        MruAddFile(list, u"/data/other.vzd", 0);
        const uint64_t before = static_cast<CItemFile*>(list.items.GetLast())->lastUse;
        ASSERT_EQ(MruAddFile(list, spelling, 1), 1);
        ASSERT_EQ(list.items.Count(), 2u);
        auto* first = static_cast<CItemFile*>(list.items.GetFirst());
        EXPECT_EQ(first->path, listed);  // the item keeps its own spelling
        EXPECT_EQ(first->flag, 1);
        // Equality is allowed because two calls in quick succession can read the same clock value.
        EXPECT_GE(first->lastUse, before);
        EXPECT_EQ(first->GetId(), 2u);
    }
}

TEST_F(MruTest, NamesWithSpacesAndNonAsciiCharactersSurviveSaveAndLoad) {
    // The last name holds a character stored as two 16-bit units, so a writer that counted
    // characters instead of units would cut it short.
    const std::vector<std::u16string> names = {U(dir / "Grundriß Erdgeschoß.vzd"), U(dir / "план этажа.dxf"),
                                               U(dir / "平面图 1.vzd"), u"/tmp/emoji \U0001F3E0.vzd"};
    for (const auto& name : names)
        MruAddFile(list, name, 1);
    // One of the names is made on disk before the list is loaded, since an item's exists mark is
    // set while loading and not when it is asked for.
    WriteBytes(dir / "Grundriß Erdgeschoß.vzd", "x");
    ASSERT_EQ(MruSetViewRect(list, names[1], 1.5, -2.25, 1e6, 3.0), 1);
    list.fileName = U(file);
    ASSERT_EQ(MruSave(list), 1);

    ASSERT_EQ(MruLoad(list, U(file)), 1);
    // Each add goes to the front, so the list holds the names in the reverse of the order they
    // were added.
    std::vector<std::u16string> expected(names.rbegin(), names.rend());
    EXPECT_EQ(Paths(), expected);
    double r[4];
    ASSERT_EQ(MruGetViewRect(list, names[1], r), 1);
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{1.5, -2.25, 1e6, 3.0}));
    EXPECT_TRUE(MruFindFile(list, names[0])->exists);
    EXPECT_FALSE(MruFindFile(list, names[2])->exists);
    EXPECT_EQ(MruFindFile(list, names[3])->flag, 1);
}

TEST_F(MruTest, TheWrittenFileHasTheDocumentedLayout) {
    MruAddFile(list, u"a.vzd", 1);
    auto* item = MruFindFile(list, u"a.vzd");
    // The time is fixed so that the file can be compared byte by byte. Its eight bytes all differ,
    // so a wrong byte order or width would show.
    item->lastUse = 0x0102030405060708ull;
    // The corners are given as (4, 3) and (2, 1) and stored sorted on each axis, which is why the
    // expected bytes hold 2, 1, 4, 3.
    MruSetViewRect(list, u"a.vzd", 4, 3, 2, 1);
    list.fileName = U(file);
    ASSERT_EQ(MruSave(list), 1);
    const std::string expected = MruBytes()
                                     .Raw("VZMRU003")
                                     .Put<uint16_t>(1)
                                     .Item(u"a.vzd", 0x0102030405060708ull)
                                     .Rect(2, 1, 4, 3)
                                     .Put<uint8_t>(1)
                                     .bytes;
    EXPECT_EQ(ReadBytes(file), expected);
}

TEST_F(MruTest, OlderVersionsLoadWithTheFieldsTheyHave) {
    struct Case {
        const char* what;
        std::string bytes;
        int flag;
        bool hasRect;
    };
    // The version 2 case stores its corners swapped, as 5, 6, 1, 2. It must read as 1, 2, 5, 6
    // like the version 3 case, so the reader sorts corners too and does not rely on the writer for
    // it.
    const std::vector<Case> cases = {
        {"version 1", MruBytes().Raw("VZMRU001").Put<uint16_t>(1).Item(u"/p/a.vzd").bytes, 0, false},
        {"no magic: the oldest layout after eight bytes",
         MruBytes().Raw("ABCDEFGH").Put<uint16_t>(1).Item(u"/p/a.vzd").bytes, 0, false},
        {"version 2", MruBytes().Raw("VZMRU002").Put<uint16_t>(1).Item(u"/p/a.vzd").Rect(5, 6, 1, 2).bytes, 0,
         true},
        {"version 3, a flag byte of 7 reads as 1",
         MruBytes().Raw("VZMRU003").Put<uint16_t>(1).Item(u"/p/a.vzd").Rect(1, 2, 5, 6).Put<uint8_t>(7).bytes,
         1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Load(c.bytes), 1);
        ASSERT_EQ(list.items.Count(), 1u);
        auto* item = MruFindFile(list, u"/p/a.vzd");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->lastUse, 1234u);
        EXPECT_EQ(item->flag, c.flag);
        EXPECT_EQ(item->GetId(), 1u);
        // The path is not on disk. A missing file is still listed and only marked.
        EXPECT_FALSE(item->exists);
        double r[4];
        EXPECT_EQ(MruGetViewRect(list, u"/p/a.vzd", r), c.hasRect ? 1 : 0);
        if (c.hasRect)
            EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{1, 2, 5, 6}));
    }
}

TEST_F(MruTest, BadOrDamagedFilesAreRefusedKeepingOnlyWholeItems) {
    // These are the eight bytes of one NaN. Four of them in a row take the place of a rectangle.
    const std::string nan(MruBytes().Put(std::numeric_limits<double>::quiet_NaN()).bytes);
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        std::vector<std::u16string> kept;
    };
    // The count promises three items but two follow. Cases that need a damaged third item append
    // to a copy, so this one stays as it is.
    const MruBytes good = MruBytes().Raw("VZMRU001").Put<uint16_t>(3).Item(u"/a.vzd").Item(u"/b.vzd");
    // The result and the kept items are separate matters. An unknown version or a missing count
    // yields no items, while damage further on gives 0 but keeps the items read before it. A
    // repeated name is not damage: /A.VZD matches /a.vzd, is dropped, and the load still gives 1
    // with two of the three items.
    const std::vector<Case> cases = {
        {"version 0", MruBytes().Raw("VZMRU000").Put<uint16_t>(1).Item(u"/a.vzd").bytes, 0, {}},
        {"version 4", MruBytes().Raw("VZMRU004").Put<uint16_t>(1).Item(u"/a.vzd").bytes, 0, {}},
        {"version not digits", MruBytes().Raw("VZMRUx01").Put<uint16_t>(1).Item(u"/a.vzd").bytes, 0, {}},
        {"empty file", "", 0, {}},
        {"shorter than the header", "VZMR", 0, {}},
        {"no count", "VZMRU001", 0, {}},
        {"third item missing", good.bytes, 0, {u"/a.vzd", u"/b.vzd"}},
        {"name cut short", MruBytes(good).Put<uint16_t>(20).Put<uint16_t>('x').bytes, 0, {u"/a.vzd", u"/b.vzd"}},
        {"preview larger than the file",
         MruBytes(good).Name(u"/c.vzd").Put<uint64_t>(1).Put<uint32_t>(0xFFFFFFF0u).Raw("zz").bytes, 0,
         {u"/a.vzd", u"/b.vzd"}},
        {"name of 256 characters",
         MruBytes().Raw("VZMRU001").Put<uint16_t>(2).Item(u"/a.vzd").Item(std::u16string(256, u'n')).bytes, 0,
         {u"/a.vzd"}},
        {"name of 255 characters",
         MruBytes().Raw("VZMRU001").Put<uint16_t>(1).Item(std::u16string(255, u'n')).bytes, 1,
         {std::u16string(255, u'n')}},
        {"the same file twice keeps the first",
         MruBytes().Raw("VZMRU001").Put<uint16_t>(3).Item(u"/a.vzd").Item(u"/b.vzd").Item(u"/A.VZD").bytes, 1,
         {u"/a.vzd", u"/b.vzd"}},
        {"NaN corners read as 0",
         MruBytes().Raw("VZMRU002").Put<uint16_t>(1).Item(u"/a.vzd").Raw(nan + nan + nan + nan).bytes, 1,
         {u"/a.vzd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An item left in the list shows that loading clears the old content even when the file is
        // refused.
        MruAddFile(list, u"/left/over.vzd", 0);
        EXPECT_EQ(Load(c.bytes), c.result);
        EXPECT_EQ(Paths(), c.kept);
        // The list takes the new file name even when the load fails, so a later save goes to that
        // file.
        EXPECT_EQ(list.fileName, U(file));
    }
    // This relies on the NaN case being the last one above, since its item is still in the list.
    // Its corners were read as 0, and an all-zero rectangle counts as none, so the call gives 0
    // and overwrites the nines with zeros.
    double r[4] = {9, 9, 9, 9};
    EXPECT_EQ(MruGetViewRect(list, u"/a.vzd", r), 0);
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(MruTest, AMissingFileGivesAnEmptyListThatTheNextSaveCreates) {
    MruAddFile(list, u"/a.vzd", 0);
    EXPECT_EQ(MruLoad(list, U(file)), 0);
    EXPECT_TRUE(list.items.IsEmpty());
    MruAddFile(list, u"/b.vzd", 0);
    // No name is set here: the failed load above already stored it.
    ASSERT_EQ(MruSave(list), 1);
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(MruTest, SavingAnEmptyListLeavesTheFileAlone) {
    // The content is not a valid list, so any write at all would change it.
    WriteBytes(file, "not a list");
    list.fileName = U(file);
    EXPECT_EQ(MruSave(list), 1);
    EXPECT_EQ(ReadBytes(file), "not a list");
}

TEST_F(MruTest, AFailedSaveReportsItAndLeavesTheOldFile) {
    // The list needs an item here, because saving an empty list reports success without writing.
    MruAddFile(list, u"/a.vzd", 0);
    list.fileName = U(dir / "missing folder" / "Vizenta.mru");
    EXPECT_EQ(MruSave(list), 0);
    list.fileName.clear();
    EXPECT_EQ(MruSave(list), 0);
}

TEST_F(MruTest, PathsLongerThanAFileHoldsAreNeitherLoadedFromNorSaved) {
    // A list file named by a longer path is refused whole: cutting the name would read and later overwrite
    // another file.
    MruAddFile(list, u"/kept.vzd", 0);
    list.fileName = U(file);
    const std::u16string longName = U(dir) + u"/" + std::u16string(300, u'm') + u".mru";
    // Unlike a missing or damaged file, a name that is too long changes neither the items nor the
    // stored file name.
    EXPECT_EQ(MruLoad(list, longName), 0);
    EXPECT_EQ(Paths(), std::vector<std::u16string>{u"/kept.vzd"});
    EXPECT_EQ(list.fileName, U(file));

    // A recent file with a longer path stays in memory but is left out of the file, whose later items
    // would otherwise become unreadable.
    const std::u16string longItem = u"/" + std::u16string(300, u'q') + u".vzd";
    // The long item is added between the other two, so in the file /kept.vzd comes after the place
    // it would have had. Reading /kept.vzd back shows that the count and the following bytes still
    // agree.
    MruAddFile(list, longItem, 0);
    MruAddFile(list, u"/newest.vzd", 0);
    ASSERT_EQ(MruSave(list), 1);
    ASSERT_EQ(MruLoad(list, U(file)), 1);
    EXPECT_EQ(Paths(), (std::vector<std::u16string>{u"/newest.vzd", u"/kept.vzd"}));
}

TEST_F(MruTest, ViewRectangles) {
    MruAddFile(list, u"/a.vzd", 0);
    double r[4];
    EXPECT_EQ(MruGetViewRect(list, u"/a.vzd", r), 0);
    // The corners (10, 20) and (0, 5) are sorted on each axis into 0, 5, 10, 20. Setting and
    // getting use different spellings of the path, and both must find the same item.
    ASSERT_EQ(MruSetViewRect(list, u"/A.vzd", 10, 20, 0, 5), 1);
    ASSERT_EQ(MruGetViewRect(list, u"\\a.vzd", r), 1);
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 5, 10, 20}));

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Refused {
        const char* what;
        const char16_t* path;
        double x1, y1, x2, y2;
    };
    // Each refused call must leave the rectangle set above untouched. All zeros cannot be accepted
    // as a rectangle because that value stands for having none.
    for (const Refused& c : std::vector<Refused>{{"all zero", u"/a.vzd", 0, 0, 0, 0},
                                                  {"infinite", u"/a.vzd", 0, 0, inf, 1},
                                                  {"NaN", u"/a.vzd", nan, 0, 1, 1},
                                                  {"not listed", u"/b.vzd", 1, 2, 3, 4}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MruSetViewRect(list, c.path, c.x1, c.y1, c.x2, c.y2), 0);
        ASSERT_EQ(MruGetViewRect(list, u"/a.vzd", r), 1);
        EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 5, 10, 20}));
    }
}

// A 246 by 190 BMP of a plain background with a frame, the kind of picture the view window stores.
std::string PreviewPicture() {
    // A row holds 246 * 3 = 738 bytes of pixels, and two more make 740, a multiple of 4. With the
    // 54 bytes of headers the file has 54 + 740 * 190 = 140654 bytes.
    const uint32_t w = 246, h = 190, stride = w * 3 + 2;  // rows padded to 4 bytes
    std::string bmp = MruBytes()
                          .Raw("BM")
                          .Put<uint32_t>(54 + stride * h)
                          .Put<uint32_t>(0)
                          .Put<uint32_t>(54)
                          .Put<uint32_t>(40)
                          .Put<int32_t>(w)
                          .Put<int32_t>(h)
                          .Put<uint16_t>(1)
                          .Put<uint16_t>(24)
                          .Put<uint32_t>(0)
                          .Put<uint32_t>(stride * h)
                          .Put<uint64_t>(0)
                          .Put<uint64_t>(0)
                          .bytes;
    // BMP rows with a positive height run from the bottom up, which makes no difference here
    // because the frame is the same both ways.
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x)
            bmp += (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? std::string(3, '\0') : std::string(3, '\xff');
        // The padding is built by count, since a string literal of zero bytes would end at its
        // first one.
        bmp += std::string(2, '\0');
    }
    return bmp;
}

TEST_F(MruTest, PreviewsArePackedWithZlibAndUnpackForTheDialog) {
    MruAddFile(list, u"/a.vzd", 0);
    const std::string bmp = PreviewPicture();
    EXPECT_EQ(MruHasImage(list, u"/a.vzd"), 0);
    ASSERT_EQ(MruSetImage(list, u"/A.VZD", bmp.data(), bmp.size()), 1);
    EXPECT_EQ(MruHasImage(list, u"/a.vzd"), 1);

    // zlib itself unpacks what is stored.
    const CItemFile* item = MruFindFile(list, u"/a.vzd");
    std::string unpacked(bmp.size(), '\0');
    // zlib reads this as the room in the buffer and sets it to the unpacked length.
    uLongf size = unpacked.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &size, item->preview.data(),
                         item->preview.size()),
              Z_OK);
    EXPECT_EQ(unpacked, bmp);

    // It survives the file and unpacks into the dialog's buffer.
    list.fileName = U(file);
    ASSERT_EQ(MruSave(list), 1);
    ASSERT_EQ(MruLoad(list, U(file)), 1);
    // The buffer has the fixed size the dialog uses and may be larger than the picture, so the
    // returned length tells how much of it is filled.
    std::vector<uint8_t> buffer(kMruPictureBufferBytes);
    ASSERT_EQ(MruUnpackPreview(*MruFindFile(list, u"/a.vzd"), buffer.data(), buffer.size()), bmp.size());
    EXPECT_EQ(std::memcmp(buffer.data(), bmp.data(), bmp.size()), 0);

    // A picture that does not pack smaller leaves no preview, also in place of an older one.
    std::mt19937 rng(7);
    std::string noise(4000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    EXPECT_EQ(MruSetImage(list, u"/a.vzd", noise.data(), noise.size()), 0);
    EXPECT_EQ(MruHasImage(list, u"/a.vzd"), 0);
    // A file that is not in the list cannot take a preview, even a picture that packs well.
    EXPECT_EQ(MruSetImage(list, u"/b.vzd", bmp.data(), bmp.size()), 0);

    // A damaged preview unpacks to nothing.
    CItemFile damaged(u"/d.vzd");
    // Four bytes cannot be a whole zlib stream, which has a two-byte header and a four-byte
    // checksum around its data.
    damaged.preview = {0x78, 0x9c, 0x01, 0x02};
    EXPECT_EQ(MruUnpackPreview(damaged, buffer.data(), buffer.size()), 0u);
}

TEST_F(MruTest, RemovingMissingFilesOrFilesOfDisabledTypes) {
    WriteBytes(dir / "here.vzd", "x");
    const std::string bytes = MruBytes()
                                  .Raw("VZMRU001")
                                  .Put<uint16_t>(4)
                                  .Item(U(dir / "here.vzd"))
                                  .Item(U(dir / "gone.vzd"))
                                  .Item(U(dir / "gone.dxf"))
                                  .Item(U(dir / "here.DWG"))
                                  .bytes;
    ASSERT_EQ(Load(bytes), 1);
    WriteBytes(dir / "here.DWG", "x");  // made after loading: the item still counts as missing
    // The three are gone.vzd, gone.dxf and here.DWG, which was absent when the list was loaded.
    EXPECT_EQ(MruRemoveItems(list, MruRemoveKind::kMissing), 3u);
    EXPECT_EQ(Paths(), std::vector<std::u16string>{U(dir / "here.vzd")});
    EXPECT_EQ(list.items.GetFirst()->GetId(), 1u);

    // Loading again brings back the removed items, because removing them changed the list in
    // memory and not the file.
    ASSERT_EQ(Load(bytes), 1);
    MruEnableFileExt(list, u"VZD");
    MruEnableFileExt(list, u"dwg");
    // Only gone.dxf goes. The enabled types match in either letter case, and gone.vzd stays
    // although it is missing, since this kind of removal looks at the type alone.
    EXPECT_EQ(MruRemoveItems(list, MruRemoveKind::kExtNotEnabled), 1u);
    EXPECT_EQ(Paths(), (std::vector<std::u16string>{U(dir / "here.vzd"), U(dir / "gone.vzd"),
                                                     U(dir / "here.DWG")}));
}

TEST_F(MruTest, FileNameIsThePartAfterTheLastSeparator) {
    // In the path with both separators the cut falls after the backslash although a slash comes
    // later, giving y/z.vzd. A slash separates only where there is no backslash. A path that ends
    // in a separator has an empty name.
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"C:\\plans\\a.vzd", u"a.vzd"},       {u"/home/u/b c.vzd", u"b c.vzd"},
        {u"C:/x\\y/z.vzd", u"y/z.vzd"},        {u"plain.vzd", u"plain.vzd"},
        {u"/folder/", u""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(CItemFile(path).GetFileName(), name);
}

TEST_F(MruTest, ExportsWorkOnTheEngineList) {
    VzMruList& engine = EngineMruList();
    // The engine's list is shared by the whole process, so it is emptied before the test and again
    // at its end.
    engine.Reset();
    const std::u16string name = U(file);
    EXPECT_EQ(vzMru_AddFile(nullptr, 1), 0);
    EXPECT_EQ(vzMru_AddFile(u"", 1), 0);
    EXPECT_TRUE(engine.items.IsEmpty());
    EXPECT_EQ(vzMru_Load(nullptr), 0);

    // The load fails but stores the name, which is what lets vzMru_Save further down work without
    // being given one.
    EXPECT_EQ(vzMru_Load(name.c_str()), 0);  // no file yet
    EXPECT_EQ(vzMru_AddFile(u"/p/ä b.vzd", 7), 1);
    // The flag passed was 7. It is kept as 1, just as the file reader does with its flag byte.
    EXPECT_EQ(static_cast<CItemFile*>(engine.items.GetFirst())->flag, 1);
    EXPECT_EQ(vzMru_SetViewRect(u"/p/ä b.vzd", 3, 4, 1, 2), 1);
    double x1 = 9, y1 = 9, x2 = 9, y2 = 9;
    EXPECT_EQ(vzMru_GetViewRect(u"/P/Ä B.vzd", &x1, &y1, &x2, &y2), 1);
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), (std::vector<double>{1, 2, 3, 4}));
    // A caller may leave out the values it does not want by passing null for them.
    EXPECT_EQ(vzMru_GetViewRect(u"/p/ä b.vzd", nullptr, &y1, nullptr, nullptr), 1);
    // For an unlisted file the outputs are set to zero, so the caller does not keep values from an
    // earlier call.
    EXPECT_EQ(vzMru_GetViewRect(u"/p/other.vzd", &x1, &y1, &x2, &y2), 0);
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), (std::vector<double>{0, 0, 0, 0}));

    const std::string bmp = PreviewPicture();
    EXPECT_EQ(vzMru_SetImage(u"/p/ä b.vzd", bmp.data(), 0), 0);
    EXPECT_EQ(vzMru_SetImage(u"/p/ä b.vzd", bmp.data(), -5), 0);
    EXPECT_EQ(vzMru_SetImage(u"/p/ä b.vzd", nullptr, 100), 0);
    EXPECT_EQ(vzMru_HasImage(u"/p/ä b.vzd"), 0);
    EXPECT_EQ(vzMru_SetImage(u"/p/ä b.vzd", bmp.data(), static_cast<int>(bmp.size())), 1);
    EXPECT_EQ(vzMru_HasImage(u"/p/ä b.vzd"), 1);
    EXPECT_EQ(vzMru_HasImage(nullptr), 0);

    EXPECT_EQ(vzMru_EnableFileExt(u"vzd"), 1);
    EXPECT_EQ(vzMru_EnableFileExt(u"abcdefghi"), 0);
    EXPECT_EQ(vzMru_EnableFileExt(u"abcdefghijklmnopqrstuvwxyz"), 0);
    // The accepted type is stored with a semicolon after it, and the two that were too long have
    // left no trace.
    EXPECT_EQ(engine.extFilter, u"vzd;");
    // An empty type is not an error: it clears the filter.
    EXPECT_EQ(vzMru_EnableFileExt(u""), 1);
    EXPECT_EQ(engine.extFilter, u"");

    // The dialog does not open without a buffer or over a handle that is no window.
    char16_t chosen[4] = u"old";
    EXPECT_EQ(vzMru_Dialog(nullptr, 0, nullptr), 0);
    // The address of the list serves as a handle that belongs to no window. The old text in the
    // buffer must be emptied, so that a host does not take it for a chosen file.
    EXPECT_EQ(vzMru_Dialog(reinterpret_cast<HWND>(&engine), 0, chosen), 0);
    EXPECT_EQ(chosen[0], 0);

    EXPECT_EQ(vzMru_Save(), 1);
    // Only the items are cleared, so the preview found after loading can have come from nowhere
    // but the file.
    engine.items.Clear();
    EXPECT_EQ(vzMru_Load(name.c_str()), 1);
    EXPECT_EQ(vzMru_HasImage(u"/p/ä b.vzd"), 1);
    engine.Reset();
}

}  // namespace
}  // namespace vz_service_test
