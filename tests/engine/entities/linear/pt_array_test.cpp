// The points array: reading its points text file (numbers, separators, damaged files), the progress, the
// grid index and picking through it, the display limits and their properties, copying, and its record in
// the drawing file with the points read again from their file.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "../../database/drawing_file_fixture.h"
#include "database/entity_create.h"
#include "database/prop_exchange.h"
#include "entities/linear/pt_array.h"
#include "foundation/utf_convert.h"
#include "foundation/vz_stream.h"

namespace {

struct Xyz {
    double x, y, z;
    bool operator==(const Xyz&) const = default;
};

void PrintTo(const Xyz& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

class PtArrayTest : public DrawingFileTest {
protected:
    void SetUp() override {
        DrawingFileTest::SetUp();
        drawing = NewDrawing();
    }
    void TearDown() override {
        drawing.reset();
        DrawingFileTest::TearDown();
    }

    std::u16string WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return PathOf(name);
    }

    VzDbPtArray* NewArray() {
        auto* a = static_cast<VzDbPtArray*>(NewEntityOfType(drawing->ModelSpace(), kEntTypePtArray));
        EXPECT_NE(a, nullptr);
        return a;
    }

    static std::vector<Xyz> PointsOf(const VzDbPtArray& a) {
        std::vector<Xyz> out;
        for (const CQyObject* o = a.Points().GetFirst(); o; o = o->GetNextItem()) {
            const auto* p = static_cast<const CItemPoint*>(o);
            out.push_back({p->x, p->y, p->z});
        }
        return out;
    }

    // A grid of n x n points 1 apart from (x0, y0), z = x + y, one point a line.
    static std::string GridText(int n, double x0 = 0.0, double y0 = 0.0) {
        std::string text;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                text += std::to_string(x0 + i) + " " + std::to_string(y0 + j) + " " + std::to_string(i + j) + "\n";
        return text;
    }

    std::unique_ptr<VzDrawing> drawing;
};

TEST_F(PtArrayTest, EachLineGivesThePointOfItsFirstThreeNumbers) {
    struct Case {
        const char* line;
        std::vector<Xyz> points;
    };
    const std::vector<Case> cases = {
        {"100.5;200.25;12", {{100.5, 200.25, 12}}},
        {"P1 100 200 12", {{1, 100, 200}}},  // the label's digit is the first number
        {"1,5 2,5 3", {{1, 5, 2}}},          // a comma separates numbers
        {"1e5 2 3", {{1, 5, 2}}},            // no exponents: 'e' separates
        {"1-2 3 4", {{1, 3, 4}}},            // a run reads as far as it is a number
        {"- . 7", {{0, 0, 7}}},              // a lone '-' or '.' counts as 0
        {"+4\t-5.5\t.25 99 98", {{4, -5.5, 0.25}}},
        {"1 2", {}},  // fewer than three numbers: no point
        {"x y z\r\n1 2 3\r\n\r\n4 5 6", {{1, 2, 3}, {4, 5, 6}}},
        {"7 8 9", {{7, 8, 9}}},  // the last line needs no line break
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        VzDbPtArray* a = NewArray();
        const std::u16string path = WriteFile("p.txt", c.line);
        a->LoadFile(path);
        EXPECT_EQ(PointsOf(*a), c.points);
        EXPECT_EQ(a->IsLoaded(), !c.points.empty());
    }
}

TEST_F(PtArrayTest, DamagedFilesGiveNoPointOrOnlyTheirSoundLines) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t points;
    };
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 131 + 7) & 0xFF);
    const std::string longNumber = "1" + std::string(400, '0');
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"binary noise", binary, binary.size() > 0 ? SIZE_MAX : 0},  // whatever it gives, it gives safely
        {"NUL bytes", std::string("1\0002\0003\n", 7), 1},
        {"a number beyond double", longNumber + " 2 3\n4 5 6\n", 1},
        {"a very long line", "1 2 3 " + std::string(100000, ';') + " 9 9 9\n4 5 6", 2},
        {"only text", "nord est altitude\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VzDbPtArray* a = NewArray();
        const bool ok = a->LoadFile(WriteFile("d.txt", c.bytes));
        if (c.points != SIZE_MAX)
            EXPECT_EQ(a->PointCount(), c.points);
        for (const Xyz& p : PointsOf(*a))
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        if (c.points == 0) {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(a->IsLoaded());
            EXPECT_TRUE(a->Path().empty());
        }
    }
}

TEST_F(PtArrayTest, AFailedReadLeavesTheArrayAsItWas) {
    VzDbPtArray* a = NewArray();
    const std::u16string good = WriteFile("good.txt", GridText(10, 100, 200));
    ASSERT_TRUE(a->LoadFile(good));
    EXPECT_EQ(a->PointCount(), 100u);
    EXPECT_EQ(a->extents.x1, 100.0);
    EXPECT_EQ(a->extents.y2, 209.0);

    EXPECT_FALSE(a->LoadFile(PathOf("missing.txt")));
    EXPECT_FALSE(a->LoadFile(WriteFile("none.txt", "no numbers here\n")));
    EXPECT_FALSE(a->LoadFile(std::u16string(300, u'a')));  // longer than a stored path may be
    // What is no plain file, as a drawing may name it: a folder, a device that never ends, a pipe that
    // would block the opening.
    EXPECT_FALSE(a->LoadFile(FromUtf8(folder.string())));
    EXPECT_FALSE(a->LoadFile(u"/dev/zero"));
    const std::string fifo = (folder / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(a->LoadFile(FromUtf8(fifo)));
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_EQ(a->PointCount(), 100u);
    EXPECT_EQ(a->Path(), good);
    EXPECT_EQ(a->extents.x1, 100.0);
    EXPECT_TRUE(a->HasGrid());
}

// A file with more points than the bound is refused whole, and the array keeps what it had; up to the
// bound it reads.
TEST_F(PtArrayTest, AFileWithMorePointsThanTheBoundIsRefused) {
    VzDbPtArray* a = NewArray();
    const std::u16string good = WriteFile("good.txt", GridText(10, 100, 200));
    ASSERT_TRUE(a->LoadFile(good, {}, 100));
    EXPECT_EQ(a->PointCount(), 100u);
    EXPECT_FALSE(a->LoadFile(WriteFile("big.txt", GridText(11)), {}, 100));
    EXPECT_EQ(a->PointCount(), 100u);
    EXPECT_EQ(a->Path(), good);
    EXPECT_EQ(a->extents.x1, 100.0);
    EXPECT_EQ(a->ReadCount(), 1u);
}

TEST_F(PtArrayTest, PointsOnOneLineLoadWithoutAGrid) {
    VzDbPtArray* a = NewArray();
    EXPECT_FALSE(a->LoadFile(WriteFile("line.txt", "0 5 1\n1 5 1\n2 5 1\n")));
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_EQ(a->PointCount(), 3u);
    EXPECT_FALSE(a->HasGrid());
    // Picked all the same, point by point.
    EXPECT_TRUE(a->HitTest(CGeLine{0.9, 4.9, 1.1, 5.1}, 1, 0));
    EXPECT_FALSE(a->HitTest(CGeLine{0.4, 4.9, 0.6, 5.1}, 1, 0));
}

TEST_F(PtArrayTest, ProgressIsToldEveryThousandPoints) {
    VzDbPtArray* a = NewArray();
    std::vector<uint64_t> told;
    EXPECT_TRUE(a->LoadFile(WriteFile("g.txt", GridText(50)), [&](uint64_t n) { told.push_back(n); }));
    EXPECT_EQ(a->PointCount(), 2500u);
    EXPECT_EQ(told, (std::vector<uint64_t>{0, 1000, 2000}));
}

TEST_F(PtArrayTest, PickingFindsAPointInsideTheSquareOfTheBoxWidth) {
    VzDbPtArray* a = NewArray();
    ASSERT_TRUE(a->LoadFile(WriteFile("g.txt", GridText(200))));  // cells of 1.99 x 1.001 / 100
    ASSERT_TRUE(a->HasGrid());
    // A window around everything; a crossing box that holds no point; one that holds a point.
    EXPECT_TRUE(a->HitTest(CGeLine{-1, -1, 200, 200}, 0, 0));
    EXPECT_FALSE(a->HitTest(CGeLine{10.2, 10.2, 10.8, 10.8}, 1, 0));
    EXPECT_TRUE(a->HitTest(CGeLine{9.8, 9.8, 10.2, 10.2}, 1, 0));
    // Without the crossing flag only the window counts.
    EXPECT_FALSE(a->HitTest(CGeLine{9.8, 9.8, 10.2, 10.2}, 0, 0));
    // The square has the box's width as its side, whatever the box's height.
    EXPECT_TRUE(a->HitTest(CGeLine{9.8, 9.99, 10.2, 10.01}, 1, 0));
    // A point in the cell beside the one that holds the box's centre is found too: the cells are 1.99
    // wide, so the point (6, 6) lies across a cell border from the centre (5.6, 5.6) of a box reaching it.
    EXPECT_TRUE(a->HitTest(CGeLine{5.15, 5.15, 6.05, 6.05}, 1, 0));
    // Far outside the grid, and boxes beyond any integer cell number.
    EXPECT_FALSE(a->HitTest(CGeLine{500, 500, 501, 501}, 1, 0));
    EXPECT_FALSE(a->HitTest(CGeLine{1e300, 1e300, 2e300, 2e300}, 1, 0));
    EXPECT_TRUE(a->HitTest(CGeLine{-1e300, 9.9, 1e300, 10.1}, 1, 0));
    EXPECT_FALSE(a->HitTest(CGeLine{-1e300, -1e300, -2e299, -2e299}, 1, 0));
}

TEST_F(PtArrayTest, ViewLimitsKeepTheTenthBelowTheHundredth) {
    VzDbPtArray* a = NewArray();
    EXPECT_TRUE(a->SetViewLimit100(3));
    EXPECT_FALSE(a->SetViewLimit10(5));  // not below 3
    EXPECT_EQ(a->ViewLimit10(), 0.0);
    EXPECT_TRUE(a->SetViewLimit10(2));
    EXPECT_FALSE(a->SetViewLimit100(2));  // not above 2
    EXPECT_FALSE(a->SetViewLimit10(-1));
    EXPECT_TRUE(a->SetViewLimit100(0));  // 0 is always taken
    EXPECT_TRUE(a->SetViewLimit10(50));

    // As texts: true whether or not stored.
    EXPECT_TRUE(a->SetPropText(kPropPtArrLimit100, u"4"));  // not above 50: kept at 0
    EXPECT_EQ(a->ViewLimit100(), 0.0);
    EXPECT_TRUE(a->SetPropText(kPropPtArrLimit100, u"80"));
    EXPECT_EQ(a->ViewLimit100(), 80.0);
    EXPECT_TRUE(a->SetPropText(kPropPtArrLimit10, u"-3"));
    EXPECT_EQ(a->ViewLimit10(), 50.0);
    EXPECT_FALSE(a->SetPropText(kPropPtArrPath, u"/autre.txt"));
    EXPECT_FALSE(a->SetPropText(kPropPtArrCount, u"5"));

    // The text view limit as a value: a negative one is refused and the old one kept.
    EnginePropExchange().doubleValue = 2.5;
    EXPECT_TRUE(a->PutProp(kPropPtArrTextLimit, kVzPropDouble));
    EnginePropExchange().doubleValue = -1.0;
    EXPECT_FALSE(a->PutProp(kPropPtArrTextLimit, kVzPropDouble));
    EXPECT_EQ(a->TextViewLimit(), 2.5);
}

TEST_F(PtArrayTest, RowsAndValueTexts) {
    VzDbPtArray* a = NewArray();
    ASSERT_TRUE(a->LoadFile(WriteFile("relev\xc3\xa9.txt", GridText(4))));
    EXPECT_EQ(a->GetOwnPropRowCount(), 9);
    std::u16string text;
    ASSERT_TRUE(a->GetPropText(kPropPtArrFileName, text));
    EXPECT_EQ(text, u"relev\u00e9.txt");
    ASSERT_TRUE(a->GetPropText(kPropPtArrLoaded, text));
    EXPECT_EQ(text, u"1");
    ASSERT_TRUE(a->GetPropText(kPropPtArrCount, text));
    EXPECT_EQ(text, u"16");
    ASSERT_TRUE(a->GetProp(kPropPtArrCount));
    EXPECT_EQ(EnginePropExchange().intValue, 16);
    EXPECT_FALSE(a->GetProp(5199));
}

TEST_F(PtArrayTest, ACopyIsNotLoadedAndKeepsPathModeAndSizeOnly) {
    VzDbPtArray* a = NewArray();
    ASSERT_TRUE(a->LoadFile(WriteFile("g.txt", GridText(10))));
    a->SetPointMode(3);
    a->SetPointSize(-4);
    a->SetTextViewLimit(0.5);
    a->SetViewLimit10(1);
    auto* copy = static_cast<VzDbPtArray*>(a->CopyToBlock(drawing->ModelSpace()));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsLoaded());
    EXPECT_EQ(copy->PointCount(), 0u);
    EXPECT_EQ(copy->Path(), a->Path());
    EXPECT_EQ(copy->PointMode(), 3);
    EXPECT_EQ(copy->PointSize(), -4.0);
    EXPECT_EQ(copy->TextViewLimit(), 0.0);
    EXPECT_EQ(copy->ViewLimit10(), 0.0);
}

// Saved and opened again, the drawing reads the points again from their file; the stored path stays as the
// drawing gave it, and saving again writes the same bytes.
TEST_F(PtArrayTest, OpeningTheDrawingReadsThePointsAgain) {
    VzDbPtArray* a = NewArray();
    ASSERT_TRUE(a->LoadFile(WriteFile("g.txt", GridText(30, -10, 5))));
    a->SetViewLimit10(2);
    const uint64_t id = a->key;
    const auto [saved, savedAgain] = FileRoundTrip(*drawing);
    EXPECT_EQ(Difference(saved, savedAgain), "");

    auto back = NewDrawing();
    std::u16string error;
    ASSERT_TRUE(back->LoadFile(PathOf("a.vzd"), &error, nullptr, false));
    auto* read = static_cast<VzDbPtArray*>(back->ModelSpace()->FindEntityById(id));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsLoaded());
    EXPECT_EQ(read->PointCount(), 900u);
    EXPECT_TRUE(read->HasGrid());
    EXPECT_EQ(read->ViewLimit10(), 2.0);
    EXPECT_EQ(read->extents.x1, -10.0);
    EXPECT_EQ(read->extents.y2, 34.0);
}

// A drawing whose points file is gone keeps the extents it stored, so that saving it again loses nothing.
TEST_F(PtArrayTest, AMissingPointsFileKeepsTheStoredExtents) {
    VzDbPtArray* a = NewArray();
    const std::u16string path = WriteFile("gone.txt", GridText(10, 50, 60));
    ASSERT_TRUE(a->LoadFile(path));
    const uint64_t id = a->key;
    const auto image = Image(*drawing);
    std::filesystem::remove(folder / "gone.txt");

    auto back = FromImage(image);
    ASSERT_NE(back, nullptr);
    auto* read = static_cast<VzDbPtArray*>(back->ModelSpace()->FindEntityById(id));
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->IsLoaded());
    EXPECT_EQ(read->Path(), path);
    EXPECT_EQ(read->extents.x1, 50.0);
    EXPECT_EQ(read->extents.y2, 69.0);
    EXPECT_EQ(Difference(Image(*back), image), "");
}

// The points file is found beside the drawing when the stored path names another machine's folder.
TEST_F(PtArrayTest, APointsFileMovedWithItsDrawingIsFoundBesideIt) {
    VzDbPtArray* a = NewArray();
    ASSERT_TRUE(a->LoadFile(WriteFile("site.txt", GridText(5))));
    const uint64_t id = a->key;
    // The record as a drawing made on Windows gives it.
    const std::u16string windows = u"C:\\Releves\\site.txt";
    auto* e = static_cast<VzDbPtArray*>(drawing->ModelSpace()->FindEntityById(id));
    ASSERT_NE(e, nullptr);
    std::vector<uint8_t> record(4096);
    VzStream out;
    ASSERT_TRUE(StreamOpenMemory(out, record.data(), record.size()));
    ASSERT_TRUE(e->SaveBase(out));
    StreamWriteString(out, windows);
    const double size = 1.0;
    const int16_t mode = 0;
    const double rest[7] = {0, 0, 0, 0, 0, 4, 4};
    StreamWrite(out, &size, sizeof size);
    StreamWrite(out, &mode, sizeof mode);
    StreamWrite(out, rest, sizeof rest);
    VzStream in;
    ASSERT_TRUE(StreamOpenMemory(in, record.data(), out.count));
    ASSERT_TRUE(e->Load(in));
    ASSERT_TRUE(drawing->SaveFile(PathOf("site.vzd"), nullptr, 0, nullptr, nullptr));

    auto back = NewDrawing();
    std::u16string error;
    ASSERT_TRUE(back->LoadFile(PathOf("site.vzd"), &error, nullptr, false));
    auto* read = static_cast<VzDbPtArray*>(back->ModelSpace()->FindEntityById(id));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsLoaded());
    EXPECT_EQ(read->PointCount(), 25u);
    EXPECT_EQ(read->Path(), windows);
}

TEST_F(PtArrayTest, ARecordWithAPathLongerThanTheLimitFails) {
    VzDbPtArray* a = NewArray();
    std::vector<uint8_t> record(4096);
    VzStream out;
    ASSERT_TRUE(StreamOpenMemory(out, record.data(), record.size()));
    ASSERT_TRUE(a->SaveBase(out));
    StreamWriteString(out, std::u16string(256, u'p'));
    VzStream in;
    ASSERT_TRUE(StreamOpenMemory(in, record.data(), out.count));
    EXPECT_FALSE(a->Load(in));
}

}  // namespace
