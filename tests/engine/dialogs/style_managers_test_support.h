#pragma once

// What the text and point style manager tests share: the engine's fonts loaded as the program loads them
// (the built-in vector fonts and the system's TrueType families), clicks and typing in the grid's cells as
// a user gives them, the saved bytes of a table's records (every field the drawing file keeps), and the
// pixels of a preview.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "database/symbol_table.h"
#include "database/table_record.h"
#include "dialog_test_support.h"
#include "dialogs/grid_window.h"
#include "fonts/font_registry.h"
#include "foundation/utf_convert.h"
#include "foundation/vz_stream.h"
#include "platform/bitmap.h"
#include "test_paths.h"

namespace style_managers_test {

// Loads the built-in vector fonts and lists the system's fonts once for the test; Unload puts the engine's
// font registry back as it was found.
class EngineFontsForTest {
public:
    void Load() {
        if (EngineFonts().loaded.count == 0) {
            ASSERT_GE(LoadBuiltinFonts(EngineFonts(), FromUtf8(std::string(kVzTestSourceDir) + "/data/fonts")), 1);
            loadedFonts_ = true;
        }
        if (EngineFonts().available.Count() == 0) {
            ScanVectorFonts(EngineFonts());
            scanned_ = true;
        }
    }
    void Unload() {
        if (loadedFonts_ || scanned_)
            EngineFonts().Reset();
        loadedFonts_ = scanned_ = false;
    }

private:
    bool loadedFonts_ = false;
    bool scanned_ = false;
};

// A click in a cell of a row, as the mouse gives it.
inline void ClickGridCell(CQyGridWnd& grid, int rowIndex, int column) {
    grid.EnsureVisible(rowIndex);
    const VzRect cell = grid.CellRect(rowIndex, column);
    ASSERT_FALSE(cell.IsEmpty()) << "row " << rowIndex << " column " << column;
    const int x = cell.left + 6, y = (cell.top + cell.bottom) / 2;
    TestMouse(grid.ListWindow(), WM_LBUTTONDOWN, x, y);
    TestMouse(grid.ListWindow(), WM_LBUTTONUP, x, y);
}

inline void DoubleClickGridCell(CQyGridWnd& grid, int rowIndex, int column) {
    const VzRect cell = grid.CellRect(rowIndex, column);
    TestMouse(grid.ListWindow(), WM_LBUTTONDBLCLK, cell.left + 6, (cell.top + cell.bottom) / 2);
}

// Two clicks on a cell open its editor; the text is typed and confirmed with Enter.
inline void TypeInGridCell(CQyGridWnd& grid, int rowIndex, int column, std::u16string_view text) {
    ClickGridCell(grid, rowIndex, column);
    ClickGridCell(grid, rowIndex, column);
    ASSERT_TRUE(grid.IsEditing()) << "no editor on column " << column;
    TestType(grid.ListWindow(), kGridEditId, text);
    TestKey(grid.EditWindow(), VK_RETURN);
    EXPECT_FALSE(grid.IsEditing());
}

inline std::u16string GridCellText(CQyGridWnd& grid, int rowIndex, int column) {
    char16_t buffer[kGridCellTextCapacity + 1] = {};
    CQyTRow* row = grid.GetRow(rowIndex);
    if (!row || !row->GetCellText(&grid, column, buffer, kGridCellTextCapacity))
        return {};
    return buffer;
}

// Every record of a table as the drawing file saves it, in table order, with the current record's place.
struct TableBytes {
    std::vector<std::vector<uint8_t>> records;
    int current = -1;
    bool operator==(const TableBytes& other) const { return records == other.records && current == other.current; }
};

inline TableBytes SavedTable(const VzDbSymbolTable& table) {
    TableBytes out;
    int i = 0;
    for (VzDbTableRecord* r = table.First(); r; r = table.Next(r), ++i) {
        std::vector<uint8_t> bytes(1 << 16);
        VzStream s;
        StreamOpenMemory(s, bytes.data(), bytes.size());
        EXPECT_TRUE(r->Save(s));
        EXPECT_FALSE(s.error);
        bytes.resize(static_cast<size_t>(s.count));
        out.records.push_back(std::move(bytes));
        if (r == table.GetCurrent())
            out.current = i;
    }
    return out;
}

// The pixels of a control as the screen shows it.
inline std::vector<uint32_t> ControlPixels(HWND dialog, int id, int* inked = nullptr) {
    ProcessPendingEvents();
    VzBitmap picture;
    EXPECT_TRUE(GrabWindow(GetDlgItem(dialog, id), picture));
    std::vector<uint32_t> pixels;
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            pixels.push_back(picture.Pixel(x, y));
            count += picture.PixelColor(x, y) != RGB(0, 0, 0);
        }
    if (inked)
        *inked = count;
    return pixels;
}

}  // namespace style_managers_test
