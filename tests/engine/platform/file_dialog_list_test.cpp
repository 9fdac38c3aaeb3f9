// The engine's file dialog as a French user reads its list: the column titles, the kinds, the sizes in
// octets, Ko, Mo and Go and the dates in figures, each column wide enough for what it shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/utf_convert.h"
#include "platform/common_dialogs.h"
#include "platform/gui_app.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own, gone with the test.
struct Folder {
    Folder() {
        path = fs::temp_directory_path() / ("vz_file_list_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

TEST(FileDialogListTest, SizesKindsAndDatesReadInFrenchAndWhole) {
    ASSERT_TRUE(EnsureGuiApplication());
    Folder folder;
    // Sizes across the units: the large files hold no data (sparse), so they cost nothing to make.
    const std::map<std::string, std::uintmax_t> sizes = {
        {"vide.txt", 0},           {"un.txt", 1},
        {"petit.txt", 700},        {"presque.txt", 1023},
        {"plan.vzd", 7577},        {"photo.jpg", 150000},
        {"releve.dxf", 1572864},   {"orthophoto_de_la_facade_nord.tif", 5368709120ULL},
        {"sans_extension", 2048},
    };
    for (const auto& [name, size] : sizes) {
        std::ofstream(folder.path / name).close();
        fs::resize_file(folder.path / name, size);
    }
    fs::create_directories(folder.path / "archives du chantier");
    const std::map<std::string, std::string> shown = {
        {"vide.txt", "0 octet|Fichier TXT"},         {"un.txt", "1 octet|Fichier TXT"},
        {"petit.txt", "700 octets|Fichier TXT"},     {"presque.txt", "1023 octets|Fichier TXT"},
        {"plan.vzd", "7.4 Ko|Fichier VZD"},          {"photo.jpg", "146 Ko|Fichier JPG"},
        {"releve.dxf", "1.5 Mo|Fichier DXF"},        {"orthophoto_de_la_facade_nord.tif", "5.0 Go|Fichier TIF"},
        {"sans_extension", "2.0 Ko|Fichier"},        {"archives du chantier", "|Dossier"},
    };

    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        VzFileDialogRequest request;
        request.save = save;
        request.title = save ? u"Enregistrer sous" : u"Ouvrir un fichier";
        request.filter = u"Tous les fichiers (*.*)|*|";
        request.folder = FromUtf8(folder.path.string() + "/");
        std::string picture;
        if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
            picture = std::string(dir) + (save ? "/engine_file_dialog_save.png" : "/engine_file_dialog_open.png");
        const std::vector<std::u16string> lines = TestFileDialogList(request, picture);
        ASSERT_EQ(lines.size(), shown.size() + 1);
        EXPECT_EQ(ToUtf8(lines[0]), "Nom|Taille|Type|Modifié le");
        const std::regex row(R"(([^|]+)\|([^|]*\|[^|]+)\|(\d\d/\d\d/\d{4} \d\d:\d\d))");
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::string line = ToUtf8(lines[i]);
            SCOPED_TRACE(line);
            // A cell cut short by its column ends with an ellipsis: none may.
            EXPECT_EQ(line.find("\xE2\x80\xA6"), std::string::npos);
            std::smatch m;
            ASSERT_TRUE(std::regex_match(line, m, row));
            const auto expected = shown.find(m[1].str());
            ASSERT_NE(expected, shown.end());
            EXPECT_EQ(m[2].str(), expected->second);
        }
    }
}

// A folder of many entries is listed whole: the toolkit hands them to the list in batches (the first of
// about a hundred), and the list is read once the last has come, however long the reading thread waits
// for the processor.
TEST(FileDialogListTest, AFolderOfManyEntriesIsListedWhole) {
    ASSERT_TRUE(EnsureGuiApplication());
    Folder folder;
    constexpr int kEntries = 400;
    for (int i = 0; i < kEntries; ++i)
        std::ofstream(folder.path / ("releve_" + std::to_string(1000 + i) + ".txt")).close();
    VzFileDialogRequest request;
    request.title = u"Ouvrir un fichier";
    request.filter = u"Tous les fichiers (*.*)|*|";
    request.folder = FromUtf8(folder.path.string() + "/");
    const std::vector<std::u16string> lines = TestFileDialogList(request, {});
    ASSERT_EQ(lines.size(), size_t{kEntries} + 1);
    std::set<std::string> names;
    for (size_t i = 1; i < lines.size(); ++i)
        names.insert(ToUtf8(lines[i]).substr(0, ToUtf8(lines[i]).find('|')));
    EXPECT_EQ(names.size(), size_t{kEntries});
    EXPECT_EQ(*names.begin(), "releve_1000.txt");
    EXPECT_EQ(*names.rbegin(), "releve_" + std::to_string(1000 + kEntries - 1) + ".txt");
}

// The folder dialog lists the folders alone, with their kind and date in French, whole.
TEST(FileDialogListTest, TheFolderDialogListsFoldersInFrenchAndWhole) {
    ASSERT_TRUE(EnsureGuiApplication());
    Folder folder;
    for (const char* name : {"archives du chantier de la façade nord", "photos"})
        fs::create_directories(folder.path / fs::u8path(name));
    std::ofstream(folder.path / "plan.vzd").close();
    std::string picture;
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        picture = std::string(dir) + "/engine_folder_dialog.png";
    const std::vector<std::u16string> lines = TestFolderDialogList(FromUtf8(folder.path.string()), picture);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(ToUtf8(lines[0]), "Nom|Taille|Type|Modifié le");
    const std::regex row(R"((archives du chantier de la façade nord|photos)\|\|Dossier\|\d\d/\d\d/\d{4} \d\d:\d\d)");
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(ToUtf8(lines[i]), row)) << ToUtf8(lines[i]);
}

}  // namespace
