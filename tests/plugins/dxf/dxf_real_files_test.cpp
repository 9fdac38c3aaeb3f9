// DXF files written by other programs (about eleven of them, releases R10 to R2018, eight code pages), opened
// through the engine as a user opens them, and compared with what ezdxf, an independent DXF library, reads
// of the same files: every entity the import converts arrives under its handle, texts and attribute values
// read the same, multi-line texts stand at the same point, as high and at the same angle, no two entities
// share an id, and the drawing saved again as DXF reads back in ezdxf without an audit error, with as many
// entities of each kind as the saved drawing holds. The files live beside the checkout (../shared/data),
// never in it; small files that each show one fault are in dxf-repro.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "foundation/utf_convert.h"
#include "test_paths.h"

namespace dxf_real_files_test {

using namespace dxf_test;

const fs::path kShared = fs::path(kVzTestSourceDir) / ".." / "shared" / "data";
constexpr double kPi = 3.14159265358979323846;

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string Utf8(const char16_t* text) { return text ? ToUtf8(text) : std::string("<null>"); }

// A name as readers compare names: without regard to the case of ASCII letters.
std::string NameKeyOf(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

// The files of the folder's manifest, in its order.
std::vector<fs::path> ManifestFiles() {
    const fs::path folder = kShared / "dxf-real";
    std::ifstream in(folder / "MANIFEST.tsv");
    std::vector<fs::path> files;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("file\t", 0) == 0)
            continue;
        files.push_back(folder / line.substr(0, line.find('\t')));
    }
    return files;
}

// The rows ezdxf printed for each file (dxf_real_dump.py), by the file's path.
std::map<std::string, std::vector<Row>> DumpWithEzdxf(const std::string& mode, const std::vector<fs::path>& files) {
    std::string arguments = mode;
    for (const fs::path& f : files)
        arguments += " '" + f.string() + "'";
    std::map<std::string, std::vector<Row>> byFile;
    std::vector<Row>* current = nullptr;
    for (Row& row : RunScriptRows("dxf_real_dump.py", arguments)) {
        if (row.size() == 2 && row[0] == "FILE")
            current = &byFile[row[1]];
        else if (current)
            current->push_back(std::move(row));
    }
    return byFile;
}

// Every live entity of a drawing by its id (the file's handle); the ids met more than once.
struct EngineEntities {
    std::map<std::string, HANDLE> byId;
    std::vector<std::string> repeated;
};

EngineEntities EntitiesOf(HANDLE drawing) {
    EngineEntities out;
    for (HANDLE b = vzDrwGetFirstObject(drawing, VZ_TABLE_BLOCK); b; b = vzDrwGetNextObject(drawing, b))
        for (HANDLE e = vzBlockGetFirstEnt(b); e; e = vzBlockGetNextEnt(b, e)) {
            const std::string id = Utf8(vzPropGetStr(e, VZ_PROP_ENT_ID));
            if (!out.byId.emplace(id, e).second)
                out.repeated.push_back(id);
        }
    return out;
}

// Whether the entity's fill has the colour of its outline, as the file gives colours (palette index, 256 by
// layer); a fill colour without a text of its own is the outline's.
bool FillInOutlineColor(HANDLE e) {
    int fill = -1;
    if (vzPropGetBool(e, VZ_PROP_ENT_FCOLORBYLAYER)) {
        fill = 256;
    } else {
        const char16_t* text = vzPropGetStr(e, VZ_PROP_ENT_FCOLOR);
        if (!text || !*text)
            return true;
        fill = vzColorGetIndex(text, 1);
    }
    const int outline = vzPropGetBool(e, VZ_PROP_ENT_COLORBYLAYER) ? 256 : vzColorGetIndex(vzPropGetStr(e, VZ_PROP_ENT_COLOR), 1);
    return fill == outline;
}

// A filled closed polyline of three or four straight sides in one plane, without widths, filled in the
// colour of its outline: one SOLID.
bool IsSolidShape(HANDLE e) {
    const int n = vzPropGetInt(e, VZ_PROP_PLINE_NVERS);
    if (!vzPropGetBool(e, VZ_PROP_ENT_FILLED) || !vzPropGetBool(e, VZ_PROP_PLINE_CLOSED) || (n != 3 && n != 4) ||
        vzPropGetInt(e, VZ_PROP_PLINE_FIT) != 0 || vzPropGetFloat(e, VZ_PROP_PLINE_W) != 0.0 ||
        !FillInOutlineColor(e))
        return false;
    HANDLE first = vzPlineGetFirstVer(e);
    for (HANDLE v = first; v; v = vzPlineGetNextVer(e, v))
        if (vzPropGetFloat(v, VZ_PROP_VER_BULGE) != 0.0 || vzPropGetFloat(v, VZ_PROP_VER_WSTA) != 0.0 ||
            vzPropGetFloat(v, VZ_PROP_VER_WEND) != 0.0 || vzPropGetFloat(v, VZ_PROP_VER_Z) != vzPropGetFloat(first, VZ_PROP_VER_Z))
            return false;
    return true;
}

// What a release 10 file can hold of the drawing, as the writer writes it, counted by DXF kind: the model
// space and the ordinary blocks (no layouts), live entities only. An entity the file has no record for goes
// in as what the engine's export gives of it (one chain as a record of its own, several or a hatch or a
// dimension through a block of its own); `ownBlocks` counts those blocks.
std::map<std::string, int> KindsTheWriterWrites(HANDLE drawing, int& ownBlocks) {
    std::map<std::string, int> counts;
    ownBlocks = 0;
    // What the engine draws of an entity: one chain as a record of its own, several through a block.
    auto countDrawn = [&](HANDLE e) {
        const int chains = vzExpEntity(e, -1, 1, 0);
        if (chains > 1) {
            ++counts["INSERT"], ++ownBlocks;
        } else if (chains == 1) {
            const int points = vzExpGetPline(0);
            ++counts[points == 1 ? "POINT" : points == 2 ? "LINE" : "POLYLINE"];
        }
    };
    auto count = [&](HANDLE block) {
        for (HANDLE e = vzBlockGetFirstEnt(block); e; e = vzBlockGetNextEnt(block, e)) {
            switch (vzPropGetInt(e, VZ_PROP_ENT_TYPE)) {
            case VZ_ENT_LINE: ++counts["LINE"]; break;
            case VZ_ENT_POLYLINE:
                // A polyline fitted to a curve goes in as the curve the engine draws.
                if (vzPropGetInt(e, VZ_PROP_PLINE_NVERS) >= 2 && vzPropGetInt(e, VZ_PROP_PLINE_FIT) != 0) {
                    countDrawn(e);
                } else if (IsSolidShape(e)) {
                    ++counts["SOLID"];
                } else if (vzPropGetInt(e, VZ_PROP_PLINE_NVERS) >= 2) {
                    ++counts["POLYLINE"];
                    // Any other filled outline: its fill through a block of its own.
                    if (vzPropGetBool(e, VZ_PROP_ENT_FILLED) && vzPropGetBool(e, VZ_PROP_PLINE_CLOSED) &&
                        vzPropGetInt(e, VZ_PROP_PLINE_NVERS) >= 3)
                        ++counts["INSERT"], ++ownBlocks;
                }
                break;
            case VZ_ENT_ELLIPSE:
            case VZ_ENT_RECT: ++counts["POLYLINE"]; break;
            case VZ_ENT_CIRCLE: ++counts["CIRCLE"]; break;
            case VZ_ENT_ARC: ++counts["ARC"]; break;
            case VZ_ENT_BLOCKREF: ++counts["INSERT"]; break;
            case VZ_ENT_POINT: ++counts["POINT"]; break;
            case VZ_ENT_TEXT:
            case VZ_ENT_TEXTWIN: ++counts["TEXT"]; break;
            case VZ_ENT_FACE: ++counts["3DFACE"]; break;
            case VZ_ENT_XLINE:
            case VZ_ENT_CLIPRECT:
            case VZ_ENT_IMAGEREF:
            case VZ_ENT_ECW:
            case VZ_ENT_ATTDEF: break;
            case VZ_ENT_HATCH:
                if (vzExpEntity(e, -1, 1, 0) > 0)
                    ++counts["INSERT"], ++ownBlocks;
                break;
            case VZ_ENT_DIMLIN:
            case VZ_ENT_DIMALI:
            case VZ_ENT_DIMANG:
            case VZ_ENT_DIMDIA:
            case VZ_ENT_DIMRAD:
                if (vzExpEntity(e, -1, 1, 0) > 0)
                    ++counts["DIMENSION"], ++ownBlocks;
                break;
            default:
                countDrawn(e);
                break;
            }
        }
    };
    count(vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL));
    for (HANDLE b = vzDrwGetFirstObject(drawing, VZ_TABLE_BLOCK); b; b = vzDrwGetNextObject(drawing, b)) {
        const char16_t* text = vzPropGetStr(b, VZ_PROP_TREC_NAME);
        const std::u16string name = text ? text : u"";
        const bool paperSpace = name.size() >= 12 && (name[0] == u'*' && (name[1] == u'P' || name[1] == u'p'));
        if (vzPropGetBool(b, VZ_PROP_BLOCK_ISBLOCK) && !vzPropGetBool(b, VZ_PROP_TREC_DELETED) && !paperSpace)
            count(b);
    }
    return counts;
}

// A multi-line text stands where ezdxf reads it, as high and at the same angle (which ezdxf gives in degrees).
void ExpectPlacedAsRead(HANDLE e, const Row& r) {
    const std::string what = "MTEXT " + r[1];
    const double values[3] = {vzPropGetFloat(e, VZ_PROP_MTEXT_POSX), vzPropGetFloat(e, VZ_PROP_MTEXT_POSY),
                              vzPropGetFloat(e, VZ_PROP_MTEXT_CH)};
    for (size_t i = 0; i < 3; ++i) {
        const double expected = Num(r[3 + i]);
        EXPECT_NEAR(values[i], expected, 1e-9 * std::max(1.0, std::abs(expected))) << what << " field " << i;
    }
    const double turn = vzPropGetFloat(e, VZ_PROP_MTEXT_ROTATION) - Num(r[6]) * kPi / 180.0;
    EXPECT_NEAR(std::remainder(turn, 2.0 * kPi), 0.0, 1e-9) << what << " angle";
}

class DxfRealFilesTest : public DxfTest {
protected:
    // The source rows of one file compared with the drawing opened from it.
    void CompareWithSource(const std::vector<Row>& rows) {
        const EngineEntities engine = EntitiesOf(drawing);
        EXPECT_TRUE(engine.repeated.empty()) << "ids given twice, the first: " << engine.repeated.front();
        std::map<std::string, std::pair<int, int>> kinds;  // kind -> entities that arrive, of them found
        std::map<std::string, std::string> missing;         // kind -> the handles of a few that did not
        std::set<std::string> fileHandles;
        int withoutHandle = 0;  // entities that arrive but whose handle the file did not give (once)
        for (const Row& r : rows) {
            if (r[0] == "FAILED") {
                ADD_FAILURE() << "ezdxf: " << r[1];
            } else if (r[0] == "ENT" && r[1] == "-") {
                withoutHandle += r[3] == "1" ? 1 : 0;
            } else if (r[0] == "ENT") {
                fileHandles.insert(r[1]);
                if (r[3] != "1")
                    continue;
                auto& [expected, found] = kinds[r[2]];
                ++expected;
                if (engine.byId.count(r[1]))
                    ++found;
                else if (missing[r[2]].size() < 100)
                    missing[r[2]] += r[1] + " ";
            } else if (r[0] == "TEXT" || r[0] == "MTEXT") {
                const auto it = engine.byId.find(r[1]);
                if (it == engine.byId.end())
                    continue;  // counted above
                const int prop = r[0] == "TEXT" ? VZ_PROP_TEXT_TEXT : VZ_PROP_MTEXT_TEXT;
                EXPECT_EQ(Utf8(vzPropGetStr(it->second, prop)), FromHex(r[2])) << r[0] << " " << r[1];
                if (r[0] == "MTEXT")
                    ExpectPlacedAsRead(it->second, r);
            } else if (r[0] == "ATTRIB") {
                const auto it = engine.byId.find(r[1]);
                if (it == engine.byId.end())
                    continue;
                const std::u16string tag = FromUtf8(FromHex(r[2]));
                EXPECT_EQ(Utf8(vzBlkRefGetAttVal(it->second, tag.c_str())), FromHex(r[3]))
                    << "attribute " << FromHex(r[2]) << " of reference " << r[1];
            }
        }
        for (const auto& [kind, counts] : kinds)
            EXPECT_EQ(counts.second, counts.first) << kind << " entities found of those ezdxf reads; missing "
                                                   << missing[kind];
        // The others are counted together: the drawing's entities under ids the file did not give.
        int otherIds = 0;
        for (const auto& [id, e] : engine.byId)
            otherIds += !fileHandles.count(id) ? 1 : 0;
        EXPECT_EQ(otherIds, withoutHandle) << "entities without a handle of their own in the file";
    }
};

// Every file of the folder: what ezdxf reads of it arrives, and it saves as a DXF file ezdxf reads back.
TEST_F(DxfRealFilesTest, FilesOfOtherProgramsImportAndSaveAgain) {
    const std::vector<fs::path> files = ManifestFiles();
    ASSERT_GE(files.size(), 38u) << (kShared / "dxf-real").string();
    const auto sources = DumpWithEzdxf("source", files);
    ASSERT_EQ(sources.size(), files.size()) << "ezdxf did not read every file";

    std::vector<fs::path> exports;
    std::map<std::string, std::map<std::string, int>> written;
    std::map<std::string, int> ownBlocks;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        ASSERT_TRUE(Open(file));
        CompareWithSource(sources.at(file.string()));
        const fs::path saved = Save((file.stem().string() + "_saved.dxf").c_str());
        ASSERT_EQ(this->saved, 1);
        exports.push_back(saved);
        written[saved.string()] = KindsTheWriterWrites(drawing, ownBlocks[saved.string()]);
    }

    for (const auto& [path, rows] : DumpWithEzdxf("export", exports)) {
        SCOPED_TRACE(fs::path(path).filename().string());
        std::map<std::string, int> read;
        int anonymous = 0;
        for (const Row& r : rows) {
            if (r[0] == "FAILED")
                ADD_FAILURE() << "ezdxf: " << r[1];
            else if (r[0] == "AUDIT")
                EXPECT_EQ(r[1], "0") << "audit errors";
            else if (r[0] == "AUDITMSG")
                ADD_FAILURE() << "audit: " << r[1];
            else if (r[0] == "COUNT")
                read[r[1]] = std::stoi(r[2]);
            else if (r[0] == "ANONYMOUS") {
                ++anonymous;
                EXPECT_GT(std::stoi(r[2]), 0) << "an empty block " << r[1];
            }
        }
        EXPECT_EQ(read, written.at(path));
        EXPECT_EQ(anonymous, ownBlocks.at(path));
    }
}

// Each small file shows one fault the real files showed; each is checked on what the fault spoilt.
struct ReproCase {
    const char* file;
    void (*check)(HANDLE drawing, HANDLE model);
};

std::vector<HANDLE> EntitiesOfBlock(HANDLE block) {
    std::vector<HANDLE> out;
    for (HANDLE e = vzBlockGetFirstEnt(block); e; e = vzBlockGetNextEnt(block, e))
        out.push_back(e);
    return out;
}

size_t AttributeCount(HANDLE ref) {
    size_t n = 0;
    for (HANDLE a = vzBlkRefGetFirstAtt(ref); a; a = vzBlkRefGetNextAtt(ref, a))
        ++n;
    return n;
}

const ReproCase kRepro[] = {
    // A block whose only entity references an empty block: both go, and so does the model's reference to
    // the outer one; the line stays.
    {"nested_empty_block.dxf",
     [](HANDLE drawing, HANDLE model) {
         const std::vector<HANDLE> all = EntitiesOfBlock(model);
         ASSERT_EQ(all.size(), 1u);
         EXPECT_EQ(vzPropGetInt(all[0], VZ_PROP_ENT_TYPE), VZ_ENT_LINE);
         EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"OUTER"), nullptr);
         EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"EMPTY"), nullptr);
     }},
    // The file's attribute value, on a reference in a block as on one in the model space, once per tag.
    {"attrib_in_block.dxf",
     [](HANDLE drawing, HANDLE model) {
         HANDLE b = vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"B");
         ASSERT_NE(b, nullptr);
         const std::vector<HANDLE> inB = EntitiesOfBlock(b);
         ASSERT_EQ(inB.size(), 1u);
         const std::vector<HANDLE> inModel = EntitiesOfBlock(model);
         ASSERT_EQ(inModel.size(), 2u);
         for (HANDLE ref : {inB[0], inModel[0]}) {
             EXPECT_EQ(Utf8(vzBlkRefGetAttVal(ref, u"TAG")), "VAL");
             EXPECT_EQ(AttributeCount(ref), 1u);
         }
     }},
    // A release 2013 file is UTF-8 whatever code page it names.
    {"r2013_utf8_text.dxf",
     [](HANDLE, HANDLE model) {
         const std::vector<HANDLE> all = EntitiesOfBlock(model);
         ASSERT_EQ(all.size(), 1u);
         EXPECT_EQ(Utf8(vzPropGetStr(all[0], VZ_PROP_TEXT_TEXT)), "60\u00B0 \u00D812 Gr\u00F6\u00DFe");
     }},
    // A "\U+" escape cut between two pieces of a multi-line text.
    {"mtext_split_escape.dxf",
     [](HANDLE, HANDLE model) {
         const std::vector<HANDLE> all = EntitiesOfBlock(model);
         ASSERT_EQ(all.size(), 1u);
         EXPECT_EQ(Utf8(vzPropGetStr(all[0], VZ_PROP_MTEXT_TEXT)), "a\u0414b");
     }},
    // Cyrillic block names read by their code page.
    {"cyrillic_block_names.dxf",
     [](HANDLE drawing, HANDLE model) {
         EXPECT_NE(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"\u0411\u041B\u041E\u041A"), nullptr);
         EXPECT_NE(vzDrwGetObjectByName(drawing, VZ_TABLE_BLOCK, u"\u0429\u0418\u0422"), nullptr);
         EXPECT_EQ(EntitiesOfBlock(model).size(), 2u);
     }},
};

// Each small file imports as it should, and saves as a file ezdxf reads back without an audit error, with
// every reference naming a block of its own.
TEST_F(DxfRealFilesTest, SmallFilesOfEachFault) {
    for (const ReproCase& c : kRepro) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(Open(kShared / "dxf-repro" / c.file));
        c.check(drawing, model);
        const std::vector<Row> rows = SaveAndRead((std::string(c.file) + ".out.dxf").c_str());
        std::set<std::string> blocks;
        for (const Row& r : RowsOf(rows, "BLOCK"))
            EXPECT_TRUE(blocks.insert(r[1]).second) << "two blocks named " << r[1];
        std::set<std::string> referenced;
        for (const Row& r : RowsOf(rows, "ENT"))
            if (r[kType] == "INSERT") {
                EXPECT_TRUE(blocks.count(r[kOwn])) << "a reference to a missing block " << r[kOwn];
                // Anonymous blocks hold what entities without a record of their kind draw.
                if (r[kOwn][0] != '*')
                    referenced.insert(r[kOwn]);
            }
        // As many blocks named in the file as the drawing's references use.
        std::set<HANDLE> used;
        for (HANDLE b = vzDrwGetFirstObject(drawing, VZ_TABLE_BLOCK); b; b = vzDrwGetNextObject(drawing, b))
            for (HANDLE e : EntitiesOfBlock(b))
                if (vzPropGetInt(e, VZ_PROP_ENT_TYPE) == VZ_ENT_BLOCKREF)
                    used.insert(vzPropGetHandle(e, VZ_PROP_BLKREF_NAME));
        EXPECT_EQ(referenced.size(), used.size());
    }
}

// Names whose letters the file's code page lacks: layers, linetypes and text styles named in Cyrillic, Greek
// and Chinese letters keep them, by the escapes CAD programs decode (the rows show them decoded); the blocks
// of the Cyrillic file, whose names readers of release 10 files take for block records that hold no
// backslash, read back in Latin letters. Each table's names stay apart from each other.
TEST_F(DxfRealFilesTest, NamesInLettersTheCodePageLacksStayReadableAndApart) {
    ASSERT_TRUE(Open(kShared / "dxf-repro" / "cyrillic_block_names.dxf"));
    for (const char16_t* name : {u"\u0421\u043b\u043e\u0439 1", u"\u0421\u043b\u043e\u0439 2", u"\u6728", u"\u6797"})
        ASSERT_NE(vzDrwAddLayer(drawing, name, u"7", nullptr, 0), nullptr);
    ASSERT_NE(vzDrwAddLinetype(drawing, u"\u041b\u0438\u043d\u0438\u044f", u"A,1,-0.5"), nullptr);
    ASSERT_NE(vzDrwAddLinetype(drawing, u"\u039b\u03b9\u03bd\u03af\u03b1", u"A,1,-0.25"), nullptr);
    ASSERT_NE(vzDrwAddTextStyle(drawing, u"\u0421\u0442\u0438\u043b\u044c \u03a9", u"simplex", 0), nullptr);
    const std::vector<Row> rows = SaveAndRead("names.dxf");

    std::map<std::string, std::vector<std::string>> names;  // kind -> the names ezdxf reads
    for (const char* kind : {"BLOCK", "LAYER", "LTYPE", "STYLE"})
        for (const Row& r : RowsOf(rows, kind))
            names[kind].push_back(r[1]);
    const std::map<std::string, std::vector<std::string>> expected = {
        {"BLOCK", {"BLOK", "SHCHIT"}},
        {"LAYER", {"0", "\u0421\u043b\u043e\u0439_1", "\u0421\u043b\u043e\u0439_2", "\u6728", "\u6797"}},
        {"LTYPE", {"\u041b\u0438\u043d\u0438\u044f", "\u039b\u03b9\u03bd\u03af\u03b1"}},
        {"STYLE", {"\u0421\u0442\u0438\u043b\u044c_\u03a9"}},
    };
    for (const auto& [kind, wanted] : expected) {
        SCOPED_TRACE(kind);
        std::set<std::string> distinct;
        for (const std::string& name : names[kind]) {
            EXPECT_TRUE(distinct.insert(NameKeyOf(name)).second) << "two records named " << name;
            EXPECT_EQ(name.find_first_of(" ?\\"), std::string::npos) << name;
        }
        for (const std::string& name : wanted)
            EXPECT_TRUE(distinct.count(name)) << name << " is not among the names read back";
    }
}

// The decoding of one import does not reach the next: a release 2007 file (UTF-8) and then a file that
// names neither release nor code page, whose bytes are Windows-1252.
TEST_F(DxfRealFilesTest, EachImportDecodesOnItsOwn) {
    const fs::path first = TempDir() / "utf8.dxf";
    const fs::path second = TempDir() / "plain.dxf";
    WriteBytes(first, "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                      "0\nTEXT\n5\n20\n8\n0\n10\n0\n20\n0\n40\n1\n1\nGr\xC3\xB6\xC3\x9F" "e\n0\nENDSEC\n0\nEOF\n");
    WriteBytes(second, "0\nSECTION\n2\nENTITIES\n0\nTEXT\n5\n20\n8\n0\n10\n0\n20\n0\n40\n1\n1\nGr\xC3\xB6\xC3\x9F"
                       "e\n0\nENDSEC\n0\nEOF\n");
    ASSERT_TRUE(Open(first));
    EXPECT_EQ(Utf8(vzPropGetStr(EntitiesOfBlock(model).at(0), VZ_PROP_TEXT_TEXT)), "Gr\u00F6\u00DF" "e");
    ASSERT_TRUE(Open(second));
    EXPECT_EQ(Utf8(vzPropGetStr(EntitiesOfBlock(model).at(0), VZ_PROP_TEXT_TEXT)), "Gr\u00C3\u00B6\u00C3\u0178" "e");
}

}  // namespace dxf_real_files_test
