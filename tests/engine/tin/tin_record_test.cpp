// The binary record of a surface and the .tin file: what is written reads back equal, older versions map
// onto the model, and damaged records are refused without a crash, leaving the point type "Default".

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "foundation/geometry/item_list.h"
#include "foundation/vz_stream.h"
#include "support/scratch_path.h"
#include "tin/qy_tin.h"
#include "tin_new_triangle.h"

namespace {

std::vector<uint8_t> RecordOf(CQyTIN& tin) {
    VzStream counter;
    StreamOpenMemory(counter, nullptr, uint64_t{1} << 40);
    tin.WriteStream(counter);
    std::vector<uint8_t> bytes(StreamClose(counter) + 1);
    VzStream s;
    StreamOpenMemory(s, bytes.data(), bytes.size());
    EXPECT_TRUE(tin.WriteStream(s));
    bytes.resize(StreamClose(s));
    return bytes;
}

bool ReadRecordBytes(CQyTIN& tin, std::vector<uint8_t> bytes) {
    if (bytes.empty()) bytes.push_back(0);  // a memory stream needs a block; it reads nothing from it
    VzStream s;
    StreamOpenMemory(s, bytes.data(), bytes.size());
    if (bytes.size() == 1) s.memSize = 0;
    return tin.ReadStream(s);
}

CItemPline* Outline(std::vector<std::pair<double, double>> pts) {
    auto* p = new CItemPline();
    for (auto [x, y] : pts) {
        p->vertices.Append(new CGeVertex(x, y));
        ++p->count;
    }
    return p;
}

// A surface with every kind of content the record holds.
void FullSurface(CQyTIN& tin) {
    tin.name = std::make_unique<std::u16string>(u"Terrain nord");
    tin.comment = std::make_unique<std::u16string>(u"levé du 3 mars");
    tin.imagesFolder = u"/photos/levé";
    tin.isoStep = 0.5;
    tin.majorEvery = 4;
    tin.isoZFrom = 2;
    tin.isoZTo = 9;
    tin.colours[kTinColBoundary] = 0x123456;
    tin.show[kTinShowFill] = true;
    CTinPtype* ground = tin.AddPtype(u"Sol");
    ground->SetDrawText(u"S");
    ground->description = std::make_unique<std::u16string>(u"terrain naturel");
    ground->colour = 0x00FF00;
    CTinPtype* wall = tin.AddPtype(u"Mur");
    wall->visible = false;
    std::mt19937_64 rng(21);
    std::uniform_real_distribution<double> u(0, 300);
    for (int i = 0; i < 700; ++i) {
        (i % 3 ? ground : wall)->MakeCurrent();
        const double x = u(rng), y = u(rng), z = u(rng) / 10;
        CTinPoint* p = tin.AddPoint(x, y, z);
        if (i % 50 == 0) {
            p->SetName(u"P" + std::u16string(1, static_cast<char16_t>(u'a' + i / 50)));
            p->SetNoteLine(1, u"repère");
            p->SetExtraText(u"x");
            p->SetImageFile(u"img.jpg");
        }
    }
    tin.CountPointsPerType();
    tin.Triangulate(nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(tin.BuildTriangleGrid(nullptr, nullptr));
    CItemPline* iso = Outline({{1, 1}, {2, 2}, {2, 2}, {3, 1}});
    iso->carriedValue = 12.5;
    iso->carriedFlag = 1;
    iso->closed = 1;
    tin.isolines.Append(iso);
    CItemPline* fill = Outline({{0, 0}, {5, 0}, {5, 5}});
    fill->userValue = 7;
    fill->carriedValue = 3.25;
    tin.fillOutlines.Append(fill);
    std::vector<CTinPoint*> outline;
    int k = 0;
    for (auto* o = tin.points.GetFirst(); o && k < 5; o = o->GetNextItem(), ++k) outline.push_back(static_cast<CTinPoint*>(o));
    ASSERT_TRUE(tin.SetBoundary(outline));
    tin.boundarySearchDistance = 40;
}

void ExpectSameSurface(const CQyTIN& a, const CQyTIN& b) {
    ASSERT_EQ(a.ptypes.Count(), b.ptypes.Count());
    for (auto *o = a.ptypes.GetFirst(), *q = b.ptypes.GetFirst(); o; o = o->GetNextItem(), q = q->GetNextItem()) {
        auto *x = static_cast<CTinPtype*>(o), *y = static_cast<CTinPtype*>(q);
        EXPECT_EQ(x->key, y->key);
        EXPECT_EQ(x->name, y->name);
        EXPECT_EQ(x->drawText, y->drawText);
        EXPECT_EQ(x->description != nullptr, y->description != nullptr);
        EXPECT_EQ(x->colour, y->colour);
        EXPECT_EQ(x->visible, y->visible);
        EXPECT_EQ(x->refs, y->refs);
    }
    ASSERT_EQ(a.points.Count(), b.points.Count());
    for (auto *o = a.points.GetFirst(), *q = b.points.GetFirst(); o; o = o->GetNextItem(), q = q->GetNextItem()) {
        auto *x = static_cast<CTinPoint*>(o), *y = static_cast<CTinPoint*>(q);
        EXPECT_EQ(x->number, y->number);
        EXPECT_EQ(x->x, y->x);
        EXPECT_EQ(x->z, y->z);
        EXPECT_EQ(x->ptype->name, y->ptype->name);
        EXPECT_EQ(x->name ? *x->name : u"", y->name ? *y->name : u"");
        EXPECT_EQ(x->note ? *x->note : u"", y->note ? *y->note : u"");
        EXPECT_EQ(x->imageFile ? *x->imageFile : u"", y->imageFile ? *y->imageFile : u"");
    }
    ASSERT_EQ(a.triangles.Count(), b.triangles.Count());
    for (auto *o = a.triangles.GetFirst(), *q = b.triangles.GetFirst(); o; o = o->GetNextItem(), q = q->GetNextItem()) {
        auto *x = static_cast<CTinTrian*>(o), *y = static_cast<CTinTrian*>(q);
        EXPECT_EQ(x->number, y->number);
        EXPECT_EQ(x->p2->number, y->p2->number);
        EXPECT_EQ(x->a, y->a);
    }
    EXPECT_EQ(a.boundaryCount, b.boundaryCount);
    for (uint64_t i = 0; i < a.boundaryCount; ++i) EXPECT_EQ(a.boundary[i]->number, b.boundary[i]->number);
    ASSERT_EQ(a.grid.count, b.grid.count);
    for (uint64_t i = 0; i < a.grid.count; ++i) {
        ASSERT_EQ(a.grid.cells[i].triangles.size(), b.grid.cells[i].triangles.size());
        for (size_t j = 0; j < a.grid.cells[i].triangles.size(); ++j)
            EXPECT_EQ(a.grid.cells[i].triangles[j]->number, b.grid.cells[i].triangles[j]->number);
    }
    EXPECT_EQ(a.isolines.Count(), b.isolines.Count());
    EXPECT_EQ(a.fillOutlines.Count(), b.fillOutlines.Count());
}

}  // namespace

TEST(TinRecord, WhatIsWrittenReadsBackEqual) {
    CQyTIN tin;
    FullSurface(tin);
    // Triangle numbers with gaps: the record numbers them in list order.
    int32_t n = 0;
    for (auto* o = tin.triangles.GetFirst(); o; o = o->GetNextItem()) static_cast<CTinTrian*>(o)->number = (n += 3);
    const std::vector<uint8_t> bytes = RecordOf(tin);
    ASSERT_EQ(std::memcmp(bytes.data(), "QYTIN021", 8), 0);
    CQyTIN back;
    ASSERT_TRUE(ReadRecordBytes(back, bytes));
    ExpectSameSurface(tin, back);
    EXPECT_EQ(static_cast<CTinTrian*>(back.triangles.GetLast())->number, static_cast<int32_t>(back.triangles.Count() - 1));
    EXPECT_EQ(back.recordVersion, 21u);
    EXPECT_EQ(*back.name, u"Terrain nord");
    EXPECT_EQ(back.imagesFolder, u"/photos/levé");
    EXPECT_EQ(back.isoStep, 0.5);
    EXPECT_EQ(back.majorEvery, 4u);
    EXPECT_EQ(back.isoZTo, 9);
    EXPECT_EQ(back.colours[kTinColBoundary], 0x123456u);
    EXPECT_TRUE(back.show[kTinShowFill]);
    EXPECT_EQ(back.boundarySearchDistance, 40);
    auto* iso = static_cast<CItemPline*>(back.isolines.GetFirst());
    EXPECT_EQ(iso->Count(), 4u);  // the repeated vertex stays
    EXPECT_EQ(iso->carriedValue, 12.5);
    EXPECT_TRUE(iso->IsClosed());
    EXPECT_EQ(iso->carriedFlag, 1);
    EXPECT_EQ(static_cast<CItemPline*>(back.fillOutlines.GetFirst())->userValue, 7u);
    // The grid read back finds the same triangles.
    EXPECT_EQ(back.FindTriangle(150, 150)->number, tin.FindTriangle(150, 150)->number);
    // The copy writes the same bytes.
    EXPECT_EQ(RecordOf(back), bytes);
    // A new point type continues after the largest id read.
    EXPECT_EQ(back.AddPtype(u"Neuf")->key, 3u);
}

TEST(TinRecord, EmptySurfaceRecordHasTheStatedLayout) {
    CQyTIN tin;
    const std::vector<uint8_t> bytes = RecordOf(tin);
    // tag, name and comment absent, folder present and empty, rectangle, 13 switches, count setting,
    // vector scale, step, base, major, Z range, 3 bytes, fill step, cell size, smoothing, 11 colours,
    // extents, 5 empty lists, search distance, boundary count, grid cell size and its three counts.
    const size_t expected = 8 + 1 + 1 + 3 + 32 + 13 + 4 + 8 + 8 + 8 + 1 + 16 + 3 + 8 + 8 + 1 + 44 + 48 + 5 * 4 + 8 + 4 + 8 + 12;
    EXPECT_EQ(bytes.size(), expected);
    CQyTIN back;
    EXPECT_TRUE(ReadRecordBytes(back, bytes));
    EXPECT_TRUE(back.ptypes.IsEmpty());
}

TEST(TinRecord, OlderVersionFourRecordGetsTheDefaultType) {
    // "VZTIN004": name string, no images folder, 9 switches, 4 colours, no boundary, lists, grid.
    std::vector<uint8_t> r;
    auto bytes = [&](const void* p, size_t n) { r.insert(r.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n); };
    auto i32 = [&](int32_t v) { bytes(&v, 4); };
    auto f64 = [&](double v) { bytes(&v, 8); };
    bytes("VZTIN004", 8);
    const uint16_t nameLength = 2;
    bytes(&nameLength, 2);
    bytes(u"Av", 4);
    r.push_back(0);                              // no comment
    for (double v : {4.0, 3.0, 1.0, 2.0}) f64(v);  // rectangle, corners in any order
    for (int i = 0; i < 9; ++i) r.push_back(1);  // switches
    i32(10);
    f64(30);
    f64(2.5);                                    // isoline step
    for (int32_t c : {1, 2, 3, 4}) i32(c);       // colours 1, 3, 4, 5
    for (double v : {0.0, 0.0, 10.0, 10.0, 1.0, 2.0}) f64(v);
    i32(1);                                      // one point
    i32(7);                                      // its number
    f64(1);
    f64(2);
    f64(3);
    i32(0);                                      // skipped word of versions 4 to 10
    r.push_back(0);                              // no name
    r.push_back(0);                              // no extra text
    i32(0);                                      // no triangle
    CQyTIN tin;
    ASSERT_TRUE(ReadRecordBytes(tin, r));
    EXPECT_EQ(tin.recordVersion, 4u);
    EXPECT_EQ(*tin.name, u"Av");
    EXPECT_EQ(tin.storedRect[0], 1.0);
    EXPECT_EQ(tin.storedRect[3], 3.0);
    EXPECT_EQ(tin.isoStep, 2.5);
    EXPECT_EQ(tin.majorEvery, 5u);
    EXPECT_EQ(tin.colours[kTinColMajorIsoline], 4u);
    EXPECT_EQ(tin.colours[kTinColBoundary], 0x00FFFFu);
    EXPECT_EQ(tin.colours[kTinColFillOutline], 0xFF0064u);
    ASSERT_EQ(tin.points.Count(), 1u);
    auto* p = static_cast<CTinPoint*>(tin.points.GetFirst());
    EXPECT_EQ(p->ptype->name, u"Default");
    EXPECT_EQ(p->number, 0u);  // renumbered
    EXPECT_EQ(p->z, 3);
    EXPECT_FALSE(tin.HasBoundary());
}

TEST(TinRecord, DamagedRecordsAreRefused) {
    CQyTIN tin;
    FullSurface(tin);
    const std::vector<uint8_t> good = RecordOf(tin);
    auto expectRefused = [](const std::vector<uint8_t>& bytes, const char* what) {
        CQyTIN back;
        back.name = std::make_unique<std::u16string>(u"avant");
        EXPECT_FALSE(ReadRecordBytes(back, bytes)) << what;
        EXPECT_TRUE(back.points.IsEmpty()) << what;
        EXPECT_TRUE(back.triangles.IsEmpty()) << what;
        EXPECT_FALSE(back.name) << what;
        ASSERT_EQ(back.ptypes.Count(), 1u) << what;
        EXPECT_EQ(static_cast<CTinPtype*>(back.ptypes.GetFirst())->name, u"Default") << what;
    };
    // Every cut of the record.
    for (size_t cut = 0; cut < good.size(); cut += (cut < 400 ? 1 : 97))
        expectRefused(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)), "cut");
    for (const char* tag : {"QYTIN022", "QYTIN004", "VZTIN005", "XYTIN021", "QYTIN0x1"}) {
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data(), tag, 8);
        expectRefused(bad, tag);
    }
    // An isoline of 0 or 333,001 vertices.
    CQyTIN lines;
    lines.GetDefaultPtype();
    lines.isolines.Append(Outline({{0, 0}, {1, 1}}));
    std::vector<uint8_t> iso = RecordOf(lines);
    // The isoline count (1) is followed by its vertex count (2): find that pair.
    size_t at = 0;
    for (size_t i = 0; i + 8 <= iso.size(); ++i) {
        int32_t a, b;
        std::memcpy(&a, &iso[i], 4);
        std::memcpy(&b, &iso[i + 4], 4);
        if (a == 1 && b == 2) at = i + 4;
    }
    ASSERT_NE(at, 0u);
    for (int32_t n : {0, 333001, -1}) {
        std::vector<uint8_t> bad = iso;
        std::memcpy(&bad[at], &n, 4);
        expectRefused(bad, "isoline vertices");
    }
    // A name longer than 1,024 characters (the writer never makes one: the record is put together here,
    // a nameless record with a name of 1,025 characters put in after its tag).
    {
        CQyTIN nameless;
        const std::vector<uint8_t> plain = RecordOf(nameless);
        std::vector<uint8_t> text(4 * 1025 + 16);
        VzStream w;
        StreamOpenMemory(w, text.data(), text.size());
        StreamWriteString(w, std::u16string(1025, u'n'));
        text.resize(StreamClose(w));
        std::vector<uint8_t> named(plain.begin(), plain.begin() + 8);
        named.push_back(1);  // a name follows
        named.insert(named.end(), text.begin(), text.end());
        named.insert(named.end(), plain.begin() + 9, plain.end());
        expectRefused(named, "long name");
    }
    // Written, such a name is cut to what the reader takes back.
    {
        CQyTIN named;
        named.name = std::make_unique<std::u16string>(1500, u'n');
        CQyTIN back;
        ASSERT_TRUE(ReadRecordBytes(back, RecordOf(named)));
        ASSERT_TRUE(back.name);
        EXPECT_EQ(back.name->size(), 1024u);
    }
    // A triangle corner beyond the points read, and a huge point count.
    CQyTIN small;
    small.GetDefaultPtype();
    AddTriangleOfNewPoints(small, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    std::vector<uint8_t> tri = RecordOf(small);
    // The triangle's last corner comes before the two empty outline lists, the boundary and the grid.
    const size_t corner = tri.size() - (4 + 4 + 8 + 4 + 8 + 12) - 4;
    int32_t position = 0;
    std::memcpy(&position, &tri[corner], 4);
    ASSERT_EQ(position, 2);
    int32_t beyond = 3;
    std::memcpy(&tri[corner], &beyond, 4);
    expectRefused(tri, "triangle corner");
    // Random damage never crashes or hangs.
    std::mt19937 rng(5);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bad = good;
        for (int k = 0; k < 4; ++k) bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
        CQyTIN back;
        ReadRecordBytes(back, bad);
    }
}

// A damaged or foreign .tin file leaves the surface it was to be read into as it was; a surface saved with
// its colour-fill outlines reads back with every band, the lowest one too.
TEST(TinRecord, DamagedFileKeepsTheSurfaceAndBandsReadBackWhole) {
    CQyTIN tin;
    FullSurface(tin);
    const size_t points = tin.points.Count(), triangles = tin.triangles.Count();
    const std::filesystem::path path = ScratchPath("damaged.tin");
    const std::vector<uint8_t> whole = RecordOf(tin);
    for (const size_t cut : {size_t{0}, size_t{5}, whole.size() / 2}) {
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(cut));
            out << "not a surface";
        }
        EXPECT_FALSE(tin.Load(path.u16string())) << cut;
        EXPECT_EQ(tin.points.Count(), points) << cut;
        EXPECT_EQ(tin.triangles.Count(), triangles) << cut;
    }
    std::filesystem::remove(path);

    CQyTIN banded;
    for (double value : {0.0, 1.0, 2.0}) {
        auto* p = new CItemPline();
        banded.fillOutlines.Append(p);
        p->userValue = static_cast<uint64_t>(value);
        p->carriedValue = value;
        p->closed = 1;
        p->AddVertex(CGePoint{value, 0});
        p->AddVertex(CGePoint{value + 1, 0});
        p->AddVertex(CGePoint{value + 1, 1});
    }
    CQyTIN back;
    ASSERT_TRUE(ReadRecordBytes(back, RecordOf(banded)));
    EXPECT_EQ(back.fillOutlines.Count(), 3u);
}

TEST(TinRecord, TinFilesSaveAndLoad) {
    CQyTIN tin;
    FullSurface(tin);
    const std::filesystem::path path = ScratchPath("surface.tin");
    const std::u16string name = path.u16string();
    ASSERT_TRUE(tin.Save(name, false));
    CQyTIN back;
    ASSERT_TRUE(back.Load(name));
    ExpectSameSurface(tin, back);
    EXPECT_EQ(back.fileName, name);
    // Only what lies inside the boundary: its vertices and the points strictly inside.
    ASSERT_TRUE(tin.Save(name, true));
    CQyTIN inside;
    ASSERT_TRUE(inside.Load(name));
    EXPECT_LT(inside.points.Count(), tin.points.Count());
    EXPECT_GE(inside.points.Count(), 5u);
    for (auto* o = inside.triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<CTinTrian*>(o);
        EXPECT_TRUE(tin.BoundaryContains(t->cx, t->cy));
    }
    // Refusals leave the file as it was.
    const auto size = std::filesystem::file_size(path);
    CQyTIN none;
    EXPECT_FALSE(none.Save(name, true));
    EXPECT_EQ(std::filesystem::file_size(path), size);
    // The extension ".xml", in any case, saves LandXML rather than the record.
    const auto xml = ScratchPath("surface.XML");
    EXPECT_TRUE(tin.Save(xml.u16string(), false));
    {
        std::ifstream f(xml, std::ios::binary);
        std::string first;
        std::getline(f, first);
        EXPECT_EQ(first, "<?xml version=\"1.0\"?>");
    }
    std::filesystem::remove(xml);
    EXPECT_FALSE(back.Load(ScratchPath("absent.tin").u16string()));
    std::filesystem::remove(path);
}

TEST(TinCopy, InsideTheBoundaryTakesVerticesAndStrictlyInnerPoints) {
    CQyTIN tin;
    tin.GetDefaultPtype();
    std::vector<CTinPoint*> square = {tin.AddPoint(0, 0, 0), tin.AddPoint(0, 10, 0), tin.AddPoint(10, 10, 0),
                                      tin.AddPoint(10, 0, 0)};
    tin.AddPtype(u"Arbre");
    tin.AddPoint(5, 5, 1);
    tin.AddPoint(5, 0, 1);    // on an edge: not copied
    tin.AddPoint(15, 5, 1);   // outside
    CQyTIN copy;
    EXPECT_FALSE(tin.CopyInsideBoundary(copy, 1));  // no boundary yet
    ASSERT_TRUE(tin.SetBoundary({square[0], square[1]}));
    EXPECT_FALSE(tin.CopyInsideBoundary(copy, 1));  // two points
    ASSERT_TRUE(tin.SetBoundary(square));
    ASSERT_TRUE(tin.Triangulate(nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(tin.CopyInsideBoundary(copy, 1));
    EXPECT_EQ(copy.points.Count(), 5u);
    EXPECT_NE(copy.FindPtypeByName(u"Arbre"), nullptr);
    EXPECT_EQ(copy.boundaryCount, 4u);
    EXPECT_TRUE(copy.points.Contains(copy.boundary[0]));
    // The triangles whose three corners were copied (not the two on the edge point).
    EXPECT_EQ(tin.triangles.Count(), 5u);
    EXPECT_EQ(copy.triangles.Count(), 3u);
    CQyTIN all;
    ASSERT_TRUE(tin.CopyInsideBoundary(all, 0));
    EXPECT_EQ(all.points.Count(), tin.points.Count());
    EXPECT_EQ(all.triangles.Count(), tin.triangles.Count());
    CQyTIN outline;
    ASSERT_TRUE(tin.CopyInsideBoundary(outline, 2));
    EXPECT_EQ(outline.points.Count(), 4u);
    EXPECT_EQ(outline.triangles.Count(), 2u);
}
