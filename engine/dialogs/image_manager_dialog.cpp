// The image manager: a grid of the drawing's image records, a preview, the buttons of its operations.

#include "dialogs/image_manager_dialog.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "database/drawing.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/grid_window.h"
#include "dialogs/image_manager_ops.h"
#include "dialogs/twain_client.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"
#include "foundation/path_too_long.h"
#include "foundation/text_case.h"
#include "platform/clipboard.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/dib_draw.h"
#include "platform/gui_app.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/shell_dialogs.h"
#include "platform/window.h"
#include "service/engine_globals.h"
#include "service/engine_settings.h"
#include "service/image_library.h"

namespace {
namespace image_man_dlg {

using namespace image_manager_ids;

// The template's size is the largest the window may take (the platform fixes a dialog at its template size;
// the minimum size set at initialisation makes it resizable below that). The layout places every control.
const VzDialogTemplate kImageManagerTemplate{
    kImageManagerDialogId, 1600, 1200, u"Image Manager",
    {
        {VzControlKind::OwnerDraw, kPreview, 190, 4, 104, 78, u"", 0},
        {VzControlKind::PushButton, kAdd, 212, 90, 60, 14, u"Add", WS_TABSTOP},
        {VzControlKind::PushButton, kDelete, 212, 106, 60, 14, u"Delete", WS_TABSTOP},
        {VzControlKind::PushButton, kReload, 212, 122, 60, 14, u"Reload", WS_TABSTOP},
        {VzControlKind::PushButton, kUnload, 212, 138, 60, 14, u"Unload", WS_TABSTOP},
        {VzControlKind::PushButton, kInsert, 212, 158, 60, 14, u"Insert", WS_TABSTOP},
        {VzControlKind::DefPushButton, kClose, 212, 176, 60, 14, u"Close", WS_TABSTOP},
        {VzControlKind::PushButton, kHelp, 212, 192, 60, 14, u"Help", WS_TABSTOP},
        {VzControlKind::Label, kSavedPath, 4, 190, 180, 9, u"", SS_NOPREFIX},
    }};
const VzDialogTemplateRegistrar kRegisterImageManager(&kImageManagerTemplate);

constexpr VzKeyedText kImageManagerTexts[] = {
    {kAdd, u"DG_IMG_ADD"},       {kDelete, u"DG_IMG_DELETE"}, {kReload, u"DG_IMG_RELOAD"},
    {kUnload, u"DG_IMG_UNLOAD"}, {kInsert, u"DG_IMG_INSERT"}, {kClose, u"DG_CLOSE"},
    {kHelp, u"DG_HELP"},
};

constexpr std::u16string_view kColumnKeys[kImgColumnCount] = {u"DG_IMG_H_NAME",  u"DG_IMG_H_STATUS",
                                                              u"DG_IMG_H_FSIZE", u"DG_IMG_H_ISIZE",
                                                              u"DG_IMG_H_REFS",  u"DG_IMG_H_PATH"};
constexpr int kColumnDefaults[kImgColumnCount] = {150, 100, 100, 100, 50, 250};
constexpr int kMargin = 6;

struct ImageManagerState {
    bool running = false;
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    HWND dialog = nullptr;
    std::unique_ptr<CQyGridWnd> grid;
    CQyTRow* lastClicked = nullptr;  // the row of the previous click on a name (click twice to rename)
    bool changed = false;            // a picture changed: the placements follow when the manager ends
    bool placed = false;             // the window has its place: moves and sizes are kept from now on
};
ImageManagerState g_imageManager;

// The folder where the save dialog of a new picture starts, kept while the library is loaded.
std::u16string& LastImageFolder() {
    static std::u16string folder;
    if (folder.empty())
        folder = EngineGlobals().engineFolder;
    return folder;
}

// The window frame's width and height as last measured on a shown manager.
VzPoint& LastFrame() {
    static VzPoint frame{0, 0};
    return frame;
}

VzDbImageTable& Images() { return g_imageManager.drawing->Images(); }

class CImgRow : public CQyTRow {
public:
    explicit CImgRow(VzDbImage* image) : image_(image) {}
    VzDbImage* Image() const { return image_; }

    bool GetCellText(CQyGridWnd* /*grid*/, int columnId, char16_t* buffer, int capacity) override {
        if (columnId < 0 || columnId >= kImgColumnCount || capacity <= 0)
            return false;
        const std::u16string text = ImageManagerCellText(*image_, columnId);
        const size_t n = std::min(text.size(), static_cast<size_t>(capacity));
        std::copy_n(text.begin(), n, buffer);
        return true;
    }
    // Only the name takes an edited text: refused when any record (this one too) has it already, without
    // regard to case; an empty name changes nothing.
    void PutCellText(CQyGridWnd* /*grid*/, int columnId, const char16_t* text) override {
        if (columnId != kImgColName || !text || !*text || !g_imageManager.drawing)
            return;
        Images().Rename(image_, text);
    }
    int Compare(const CQyTRow* other, int columnId, bool ascending) override {
        const int order = CompareImageRecords(*image_, *static_cast<const CImgRow*>(other)->image_, columnId);
        return ascending ? order : -order;
    }

private:
    VzDbImage* image_;
};

VzDbImage* RowImage(const CQyTRow* row) { return row ? static_cast<const CImgRow*>(row)->Image() : nullptr; }
VzDbImage* CurrentImage() { return static_cast<VzDbImage*>(Images().GetCurrent()); }
VzDbImage* SelectedImage() {
    VzDbImage* image = g_imageManager.grid ? RowImage(g_imageManager.grid->CurrentRow()) : nullptr;
    return image ? image : CurrentImage();
}

// The current record's saved path under the grid and its picture in the preview.
void ShowCurrent() {
    ImageManagerState& s = g_imageManager;
    const VzDbImage* image = CurrentImage();
    SetDlgItemText(s.dialog, kSavedPath, image ? ImageShownPath(*image) : std::u16string());
    RedrawDialogItem(s.dialog, kPreview);
}

// The rows again, sorted by name, the current record's row selected; the caption with the count.
void Refill() {
    ImageManagerState& s = g_imageManager;
    CQyGridWnd& grid = *s.grid;
    s.lastClicked = nullptr;
    grid.ClearRows();
    VzDbImageTable& table = Images();
    int count = 0;
    CQyTRow* currentRow = nullptr;
    const VzDbImage* current = CurrentImage();
    for (VzDbImage* image = table.FirstImage(); image; image = table.NextImage(image)) {
        CQyTRow* row = grid.AddRow(new CImgRow(image));
        if (image == current)
            currentRow = row;
        ++count;
    }
    grid.SetCurrentColumn(kImgColName);
    grid.SetSortColumn(kImgColName);
    grid.Rebuild();
    if (currentRow)
        grid.SelectRow(currentRow);
    ShowCurrent();
    SetWindowText(s.dialog, DialogText(u"DG_IMAGES") + u"  (" + IntToText(count) + u")");
}

void ShowError(std::u16string_view text) {
    VzMessageBox(g_imageManager.dialog, text, EngineGlobals().messageCaption, MB_OK | MB_ICONERROR);
}

// ---- adding ---------------------------------------------------------------------------------------------

void AddFromFile() {
    std::u16string folder, path;
    if (!ShowOpenFileDialog(g_imageManager.dialog, ImageOpenFilter(), u"bmp", folder, path, nullptr) || path.empty())
        return;
    // A file whose name an image has already adds nothing.
    if (VzDbImage* added = Images().AddFromFile(u"", path)) {
        Images().SetCurrent(added);
        Refill();
    }
}

// Saves the picture to a file the user names and makes a record of that file; null on any refusal.
VzDbImage* AddSavedPicture(const CQyDib& picture) {
    std::u16string filter = ImageSaveFilter();
    std::u16string folder = LastImageFolder(), path;
    if (!ShowSaveFileDialog(g_imageManager.dialog, u"", filter, u"bmp", folder, path, nullptr) || path.empty())
        return nullptr;
    LastImageFolder() = GetFileFolder(path, false);
    if (!picture.SaveFile(path))
        return nullptr;
    std::u16string title = path.substr(path.find_last_of(u"/\\") + 1);
    title = title.substr(0, title.find_last_of(u'.'));
    if (title.empty() || Images().FindImage(title))
        return nullptr;  // the file stays on disk
    VzDbImage* added = Images().AddFromFile(title, path);
    if (added)
        Images().SetCurrent(added);
    return added;
}

// A picture made in memory (clipboard, scanner): saved to a file or kept in the drawing as the user says.
void AddCreatedPicture(std::unique_ptr<CQyDib> picture, std::u16string_view base) {
    ImageManagerState& s = g_imageManager;
    VzDbImage* added = nullptr;
    if (picture && picture->IsValid()) {
        const int answer = VzMessageBox(s.dialog, DialogText(u"DG_IMG_SAVEFILE"), EngineGlobals().messageCaption,
                                        MB_YESNO | MB_ICONQUESTION);
        if (answer == IDYES) {
            added = AddSavedPicture(*picture);
        } else {
            const std::u16string name = Images().MakeUniqueName(base);
            if (!name.empty())
                added = Images().AddOwnedPicture(name, std::move(picture));
            if (added) {
                added->SetEmbed(true);
                Images().SetCurrent(added);
            }
        }
    }
    if (!added) {
        ShowError(DialogText(u"DG_IMG_ADDERR"));
        return;
    }
    Refill();
}

void AddFromClipboard() {
    std::vector<uint8_t> packed;
    if (!IsClipboardFormatAvailable(CF_DIB) || !GetClipboardData(CF_DIB, packed) || packed.empty()) {
        ShowError(DialogText(u"DG_IMG_NOCB"));
        return;
    }
    auto picture = std::make_unique<CQyDib>();
    if (!picture->LoadFromMemory(packed.data(), packed.size(), false)) {
        ShowError(DialogText(u"DG_IMG_NOCB"));
        return;
    }
    AddCreatedPicture(std::move(picture), u"Clipboard");
}

void AddFromScanner() {
    ImageManagerState& s = g_imageManager;
    // Without the scanner library the user is told so (in the acquisition) and nothing starts.
    TwainAcquire(s.dialog);
    // The source's own window runs beside the dialog; its images arrive as WM_TWAIN_IMAGE.
    while (TwainState().sourceEnabled && IsWindow(s.dialog)) {
        ProcessPendingEvents();
        if (!TwainProcessEvent(nullptr, s.dialog))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the source is busy: no spinning
    }
}

// The bytes of a packed bitmap by its info header: header, palette and rows.
size_t ScannedImageBytes(const uint8_t* data) {
    auto u32 = [data](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, data + at, 4);
        return v;
    };
    int32_t width = 0, height = 0;
    uint16_t bits = 0;
    std::memcpy(&width, data + 4, 4);
    std::memcpy(&height, data + 8, 4);
    std::memcpy(&bits, data + 14, 2);
    const uint64_t header = u32(0);
    if (header < 40 || header > 4096 || width <= 0 || height == 0)
        return 0;
    const uint64_t rows = static_cast<uint64_t>(height < 0 ? -static_cast<int64_t>(height) : height);
    const uint32_t used = u32(32);
    const uint64_t colours = bits <= 8 ? (used ? used : (1u << bits)) : 0;
    const uint64_t total = header + colours * 4 + CQyDib::RowStride(static_cast<uint64_t>(width), bits) * rows;
    return total > CQyDib::kMaxImageSize ? 0 : static_cast<size_t>(total);
}

void OnScannedImage(uintptr_t handle) {
    // The handle is the packed bitmap the source handed over (memory of the C heap, ours to free).
    auto* data = reinterpret_cast<uint8_t*>(handle);
    if (!data)
        return;
    auto picture = std::make_unique<CQyDib>();
    const size_t bytes = ScannedImageBytes(data);
    const bool read = bytes > 0 && picture->LoadFromHGlobal(data, bytes);
    std::free(data);
    if (read)
        AddCreatedPicture(std::move(picture), u"Scan");
}

// ---- the record operations ------------------------------------------------------------------------------

void DeleteSelected() {
    ImageManagerState& s = g_imageManager;
    VzDbImage* image = SelectedImage();
    if (!image)
        return;
    if (image->useCount > 0 && VzMessageBox(s.dialog, DialogText(u"DG_IMG_CANT_DEL"), EngineGlobals().messageCaption,
                                            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    s.grid->ClearRows();  // no row may point at the record once it is gone
    DeleteImageWithReferences(*s.drawing, image);
    Refill();
}

// Asks for the picture's file, starting at its saved path; the chosen file replaces the record's picture
// only when it can be read, so that a damaged or wrong file loses nothing.
void ReloadFromChosenFile(VzDbImage* image) {
    ImageManagerState& s = g_imageManager;
    std::u16string folder = GetFileFolder(image->GetFileName(), false);
    std::u16string path = image->GetFileName().substr(image->GetFileName().find_last_of(u"/\\") + 1);
    if (!ShowOpenFileDialog(s.dialog, ImageOpenFilter(), u"bmp", folder, path, nullptr) || path.empty())
        return;
    if (!VzDbImage::FileNameFits(path)) {
        ShowError(PathTooLongText(u"DG_IMG_PATHLONG", u"DG_IMG_PATHLONG_PLACES", path, VzDbImage::kMaxFileName));
        return;
    }
    auto probe = std::make_unique<CQyDib>();
    if (!probe->LoadFile(path) || !probe->IsValid()) {
        ShowError(FormatDialogText(DialogText(u"DG_IMG_BADFILE"), {path}));
        return;
    }
    image->SetFileName(path);
    image->SetEmbed(false);
    image->flags &= ~IMG_RAW;
    // Read a moment ago: should the file be gone meanwhile, the record keeps the picture just read.
    if (!image->Load() && image->AdoptPicture(std::move(probe)))
        image->flags |= IMG_HASSOURCE | IMG_LOADED;
    s.changed = true;
}

void ReloadSelected() {
    ImageManagerState& s = g_imageManager;
    VzDbImage* image = SelectedImage();
    if (!image)
        return;
    const bool fromFile = !(image->flags & (IMG_EMBED | IMG_RAW | IMG_NOTOWNER)) && (image->flags & IMG_LOADED) &&
                          !image->GetFileName().empty();
    if (fromFile) {
        // The picture held now is kept aside: a file gone or damaged since must not take it away.
        std::unique_ptr<CQyDib> kept;
        if (const CQyDib* held = image->GetPicture())
            kept = std::make_unique<CQyDib>(*held);
        if (image->Load()) {
            ShowCurrent();
            s.grid->Invalidate();
            return;
        }
        if (kept && kept->IsValid() && image->AdoptPicture(std::move(kept))) {
            image->flags |= IMG_HASSOURCE | IMG_LOADED;
            image->SetChanged(false);
        }
    }
    ReloadFromChosenFile(image);
    Refill();
}

void UnloadSelected() {
    ImageManagerState& s = g_imageManager;
    VzDbImage* image = SelectedImage();
    if (!image || !ImageMayUnload(*image) || !image->Unload())
        return;
    s.changed = true;
    Refill();
}

void EmbedSelected() {
    if (VzDbImage* image = SelectedImage()) {
        image->SetEmbed(true);
        Refill();
    }
}

// ---- the grid's callbacks -------------------------------------------------------------------------------

void OnImageCellClick(CQyGridWnd* /*grid*/, CQyTRow* row, int columnId, bool* edit) {
    ImageManagerState& s = g_imageManager;
    if (VzDbImage* image = RowImage(row))
        Images().SetCurrent(image);
    ShowCurrent();
    if (columnId == kImgColName) {
        if (edit)
            *edit = row && row == s.lastClicked;
        s.lastClicked = row;
    } else {
        s.lastClicked = nullptr;
    }
}

void OnImageCellDoubleClick(CQyGridWnd* /*grid*/, CQyTRow* row, int /*columnId*/, bool* edit) {
    if (edit)
        *edit = false;
    if (VzDbImage* image = RowImage(row))
        Images().SetCurrent(image);
    EndDialog(g_imageManager.dialog, kImageManagerInsert);
}

void OnImageCurrentRowChanged(CQyGridWnd* /*grid*/, CQyTRow* row) {
    if (VzDbImage* image = RowImage(row)) {
        Images().SetCurrent(image);
        ShowCurrent();
    }
}

void OnImageCellRightClick(CQyGridWnd* grid, CQyTRow* row, int /*columnId*/) {
    ImageManagerState& s = g_imageManager;
    VzDbImage* image = RowImage(row);
    if (image)
        Images().SetCurrent(image);
    std::vector<VzMenuItem> menu;
    auto add = [&menu](int id, std::u16string_view key) { menu.push_back(VzMenuItem{id, DialogText(key)}); };
    auto separator = [&menu] {
        VzMenuItem line;
        line.separator = true;
        menu.push_back(line);
    };
    if (image) {
        if (!(image->flags & IMG_EMBED)) {
            add(kMenuEmbed, u"DG_IMG_M_EMBED");
            separator();
        }
        add(kMenuInsert, u"DG_IMG_M_INSERT");
        separator();
        add(kMenuReload, u"DG_IMG_M_RELOAD");
        add(kMenuUnload, u"DG_IMG_M_UNLOAD");
        add(kMenuDelete, u"DG_IMG_M_DELETE");
        separator();
    }
    add(kMenuExit, u"DG_IMG_M_EXIT");
    VzPoint cursor{};
    GetCursorPos(&cursor);
    if (row) {
        const VzRect cell = grid->CellRect(grid->IndexOfRow(row), kImgColName);
        cursor = VzPoint{cell.left + 4, cell.bottom};
        ClientToScreen(grid->ListWindow(), &cursor);
    }
    switch (TrackPopupMenu(menu, cursor.x, cursor.y, s.dialog)) {
        case kMenuEmbed: EmbedSelected(); break;
        case kMenuInsert: EndDialog(s.dialog, kImageManagerInsert); break;
        case kMenuReload: ReloadSelected(); break;
        case kMenuUnload: UnloadSelected(); break;
        case kMenuDelete: DeleteSelected(); break;
        case kMenuExit: EndDialog(s.dialog, kImageManagerClosed); break;
        default: break;
    }
}

void ShowAddMenu() {
    std::vector<VzMenuItem> menu;
    menu.push_back(VzMenuItem{kAddFromFile, DialogText(u"DG_IMG_FILE")});
    menu.push_back(VzMenuItem{kAddFromScanner, DialogText(u"DG_IMG_SCAN")});
    menu.push_back(VzMenuItem{kAddFromClipboard, DialogText(u"DG_IMG_CB")});
    VzPoint cursor{};
    GetCursorPos(&cursor);
    switch (TrackPopupMenu(menu, cursor.x, cursor.y, g_imageManager.dialog)) {
        case kAddFromFile: AddFromFile(); break;
        case kAddFromScanner: AddFromScanner(); break;
        case kAddFromClipboard: AddFromClipboard(); break;
        default: break;
    }
}

// ---- window ---------------------------------------------------------------------------------------------

// The current record's picture fitted into the preview with its aspect kept, on the button face.
void PaintPreview(const VzDrawItem& item) {
    VzDC& dc = *item.dc;
    dc.FillRect(item.rect, VzBrush{BS_SOLID, HS_HORIZONTAL, GetSysColor(COLOR_BTNFACE)});
    const VzDbImage* image = g_imageManager.drawing ? CurrentImage() : nullptr;
    const CQyDib* picture = image ? image->GetPicture() : nullptr;
    if (!picture || !picture->IsValid())
        return;
    const double w = item.rect.Width(), h = item.rect.Height();
    const double pw = picture->Width(), ph = picture->Rows();
    int x = item.rect.left, y = item.rect.top, dw = 0, dh = 0;
    if (h / ph > w / pw) {
        dw = static_cast<int>(w + 0.5);
        dh = static_cast<int>(ph * w / pw + 0.5);
        y += static_cast<int>((h - dh) / 2 + 0.5);
    } else {
        dh = static_cast<int>(h + 0.5);
        dw = static_cast<int>(pw * h / ph + 0.5);
        x += static_cast<int>((w - dw) / 2 + 0.5);
    }
    VzDibDrawRequest request;
    request.dc = &dc;
    request.x = x;
    request.y = y + dh - 1;
    request.width = std::max(dw, 2);
    request.height = std::max(dh, 2);
    request.corner = true;
    DrawDib(*picture, request);
}

VzRect ItemRect(HWND dialog, int id) {
    VzRect r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    VzPoint topLeft{r.left, r.top};
    ScreenToClient(dialog, &topLeft);
    return VzRect{topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
}

// The preview top right, the buttons centred under it, the path label along the bottom, the grid in the
// rest.
void Layout(int width, int height) {
    ImageManagerState& s = g_imageManager;
    HWND d = s.dialog;
    const VzRect preview = ItemRect(d, kPreview);
    const int pw = preview.Width(), ph = preview.Height();
    const int px = width - pw - kMargin;
    MoveWindow(GetDlgItem(d, kPreview), px, kMargin, pw, ph, true);
    const VzRect button = ItemRect(d, kAdd);
    const int bw = button.Width(), bh = button.Height();
    const int bx = px + (pw - bw) / 2;
    const int addY = ph + 16;
    const int ids[] = {kAdd, kDelete, kReload, kUnload};
    for (int i = 0; i < 4; ++i)
        MoveWindow(GetDlgItem(d, ids[i]), bx, addY + i * (bh + 2), bw, bh, true);
    const int insertY = ph + 4 * bh + 36;
    const int closeY = insertY + bh + 8;
    const int helpY = closeY + bh + 2;
    MoveWindow(GetDlgItem(d, kInsert), bx, insertY, bw, bh, true);
    MoveWindow(GetDlgItem(d, kClose), bx, closeY, bw, bh, true);
    MoveWindow(GetDlgItem(d, kHelp), bx, helpY, bw, bh, true);
    const VzRect label = ItemRect(d, kSavedPath);
    const int lh = label.Height();
    const int labelY = height - lh - kMargin;
    const int gridWidth = std::max(0, width - pw - 18);
    const int gridHeight = std::max(0, height - lh - 17);
    const int buttonsEnd = IsWindowVisible(GetDlgItem(d, kHelp)) ? helpY + bh : closeY + bh;
    MoveWindow(GetDlgItem(d, kSavedPath), kMargin, labelY, buttonsEnd < labelY ? width - 2 * kMargin : gridWidth,
               lh, true);
    if (s.grid)
        s.grid->Move(kMargin, kMargin, gridWidth, gridHeight);
}

void LayoutClient() {
    VzRect client;
    GetClientRect(g_imageManager.dialog, &client);
    Layout(client.Width(), client.Height());
}

// The kept place, or the kept size centred on the screen.
void PlaceDialog() {
    const VzDialogGeometry& kept = EngineSettings().imageDialog;
    const int width = std::max(kept.width > 0 ? kept.width : 600, kImageManagerMinSize);
    const int height = std::max(kept.height > 0 ? kept.height : 400, kImageManagerMinSize);
    int x = kept.x, y = kept.y;
    if (x < 0 || y < 0) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    // Placed before it is shown, the window does not know its frame yet and takes the size as its client
    // size: the frame last measured is taken off, so that the window does not grow at every opening.
    VzRect outer, client;
    GetWindowRect(g_imageManager.dialog, &outer);
    GetClientRect(g_imageManager.dialog, &client);
    const bool frameKnown = outer.Width() > client.Width() || outer.Height() > client.Height();
    const VzPoint frame = frameKnown ? VzPoint{0, 0} : LastFrame();
    MoveWindow(g_imageManager.dialog, x, y, width - frame.x, height - frame.y, true);
}

// Measures the window's frame, once the window knows it, for the next opening; false without a window size.
bool MeasureFrame(VzRect& r) {
    if (!GetWindowRect(g_imageManager.dialog, &r) || r.Width() <= 0 || r.Height() <= 0)
        return false;
    VzRect client;
    if (GetClientRect(g_imageManager.dialog, &client) && (r.Width() > client.Width() || r.Height() > client.Height()))
        LastFrame() = VzPoint{r.Width() - client.Width(), r.Height() - client.Height()};
    return true;
}

void KeepPlace() {
    if (!g_imageManager.placed)
        return;
    VzRect r;
    if (!MeasureFrame(r))
        return;
    VzDialogGeometry& kept = EngineSettings().imageDialog;
    kept.x = r.left;
    kept.y = r.top;
    kept.width = r.Width();
    kept.height = r.Height();
}

void KeepColumnWidths() {
    ImageManagerState& s = g_imageManager;
    if (!s.grid)
        return;
    std::vector<int32_t>& widths = EngineSettings().imageDialog.columnWidths;
    widths.resize(kImgColumnCount);
    for (int i = 0; i < kImgColumnCount && i < s.grid->ColumnCount(); ++i)
        widths[static_cast<size_t>(i)] = s.grid->GetColumn(i)->width;
}

void InitImageManager(HWND dialog) {
    ImageManagerState& s = g_imageManager;
    s.dialog = dialog;
    SetWindowMinimumSize(dialog, kImageManagerMinSize, kImageManagerMinSize);
    PlaceDialog();
    HideHelpWithoutHost(dialog, {});
    s.grid = std::make_unique<CQyGridWnd>();
    CQyGridWnd& grid = *s.grid;
    const std::vector<int32_t>& widths = EngineSettings().imageDialog.columnWidths;
    // A stored 0 means the default widths for all columns.
    const bool useKept = widths.size() >= kImgColumnCount && widths[0] > 0;
    for (int i = 0; i < kImgColumnCount; ++i) {
        const int width = useKept && widths[static_cast<size_t>(i)] > 0 ? widths[static_cast<size_t>(i)]
                                                                           : kColumnDefaults[i];
        grid.AddColumn(i, DialogText(kColumnKeys[i]), width, kGridTextLeft, true);
    }
    grid.OnCellClick = OnImageCellClick;
    grid.OnCellDoubleClick = OnImageCellDoubleClick;
    grid.OnCellRightClick = OnImageCellRightClick;
    grid.OnCurrentRowChanged = OnImageCurrentRowChanged;
    grid.owner = &s;
    if (grid.CreateGridWnd(kMargin, kMargin, 100, 100, dialog, kList, true))
        Refill();
    LayoutClient();
    s.placed = true;
    grid.SetFocus();
}

intptr_t ImageManagerProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ImageManagerState& s = g_imageManager;
    const VzDialogFrame frame{nullptr, kImageManagerTexts, s.view, kImageManagerHelpNumber, IDCANCEL,
                              kImageManagerClosed};
    if (message == WM_MOVE)
        KeepPlace();
    // The frame a shown window got without being moved or sized (the window system adds it once the window
    // shows) is measured as it closes all the same: the next opening takes it off the kept size.
    if (message == WM_DESTROY && s.dialog == dialog) {
        VzRect r;
        MeasureFrame(r);
    }
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        InitImageManager(dialog);
        return 0;
    case WM_SIZE:
        if (s.dialog == dialog) {
            LayoutClient();
            KeepPlace();
        }
        return 0;
    case WM_DRAWITEM:
        if (const VzDrawItem* item = DrawItemOf(lParam, kPreview)) {
            PaintPreview(*item);
            return 1;
        }
        return 0;
    case WM_TWAIN_IMAGE:
        OnScannedImage(wParam);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kAdd: ShowAddMenu(); return 1;
        case kDelete: DeleteSelected(); return 1;
        case kReload: ReloadSelected(); return 1;
        case kUnload: UnloadSelected(); return 1;
        case kInsert: EndDialog(dialog, kImageManagerInsert); return 1;
        case kClose: EndDialog(dialog, IDCANCEL); return 1;
        default: return 0;
        }
    default:
        return 0;
    }
}

}  // namespace image_man_dlg
}  // namespace

CQyGridWnd* ImageManagerGrid() {
    return image_man_dlg::g_imageManager.running ? image_man_dlg::g_imageManager.grid.get() : nullptr;
}

int RunImageManagerDialog(const VzDialogView* view, VzDrawing& drawing) {
    using image_man_dlg::g_imageManager;
    if (g_imageManager.running)
        return -1;
    if (view && !view->displayedBlock)
        return 0;
    drawing.CountRecordUse();
    intptr_t result = -1;
    bool changed = false;
    {
        g_imageManager = image_man_dlg::ImageManagerState{};
        g_imageManager.running = true;
        g_imageManager.view = view;
        g_imageManager.drawing = &drawing;
        const VzDialogStateReset<image_man_dlg::ImageManagerState> reset(g_imageManager);
        result = DialogBoxParam(kImageManagerDialogId, DialogViewWindow(view), image_man_dlg::ImageManagerProc, 0);
        image_man_dlg::KeepColumnWidths();
        changed = g_imageManager.changed;
    }
    // The placements of pictures that changed follow their new aspect.
    if (changed)
        AdjustChangedImageReferences(drawing);
    RestoreDialogViewFocus(view);
    return static_cast<int>(result);
}
