// Adding blocks and layouts to a drawing: empty block definitions, copies of a block, layouts with their
// paper, whole drawings read from files as one block, and the block definitions of another drawing or file.

#include <memory>
#include <string>
#include <string_view>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"

namespace {

// The name a new block definition takes ("Block %d" for an empty one); empty when it is taken or no
// numbered name is free, so that nothing is added then.
std::u16string NewBlockName(const VzDrawing& d, std::u16string_view name) {
    return d.Blocks().NameForNewRecord(name, u"Block ", 1, 999);
}

// The drawing of the functions that read a drawing file, with the file's name in path; null (nothing is
// read) for a handle that is not a drawing, with the error code, or for an empty name.
VzDrawing* DrawingAndFile(HANDLE hDrw, const char16_t* szFileName, std::u16string_view& path) {
    VzDrawing* d = MainHandle(AsDrawing(hDrw));
    if (!d)
        return nullptr;
    path = HostText(szFileName);
    return path.empty() ? nullptr : d;
}

}  // namespace

VZ_API HANDLE vzDrwAddBlock(HANDLE hDrw, const char16_t* szName, double BaseX, double BaseY) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        const std::u16string name = NewBlockName(*d, HostText(szName));
        if (name.empty())
            return nullptr;
        VzDbBlock* block = d->Blocks().FindOrAdd(name, nullptr);
        if (block)
            block->SetBasePoint(CGePoint{BaseX, BaseY});
        return block;
    });
}

VZ_API HANDLE vzDrwAddBlockCopy(HANDLE hDrw, const char16_t* szName, HANDLE hBlock) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        VzDbBlock* source = AsBlock(hBlock);
        if (!source)
            return nullptr;
        const std::u16string name = NewBlockName(*d, HostText(szName));
        if (name.empty())
            return nullptr;
        // Entities of a block of another drawing find or bring their layers and styles along.
        return d->Blocks().AddCopy(name, source);
    });
}

VZ_API HANDLE vzDrwAddBlockPaper(HANDLE hDrw, const char16_t* szName, int idPaperSize, BOOL bLandscape, double Width,
                                 double Height) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDrawing* d = MainHandle(AsDrawing(hDrw));
        if (!d)
            return nullptr;
        VzDbBlock* layout = d->Blocks().AddLayout(HostText(szName));
        if (layout)
            layout->SetPaperSize(idPaperSize, bLandscape, Width, Height);  // a refused paper keeps the default
        return layout;
    });
}

VZ_API HANDLE vzDrwAddBlockFile(HANDLE hDrw, const char16_t* szName, const char16_t* szFileName, int Mode,
                                HWND hWndParent) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        std::u16string_view path;
        VzDrawing* d = DrawingAndFile(hDrw, szFileName, path);
        if (!d)
            return nullptr;
        return d->Blocks().AddFromDrawingFile(HostText(szName), path, Mode, hWndParent);
    });
}

VZ_API HANDLE vzDrwAddBlockFromDrw(HANDLE hDrw, const char16_t* szName, HANDLE hDrwSource, int Mode,
                                   HWND hWndParent) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        // The error code tells about the source drawing.
        VzDrawing* source = MainHandle(AsDrawing(hDrwSource));
        VzDrawing* d = AsDrawing(hDrw);
        if (!source || !d)
            return nullptr;
        return d->Blocks().AddBlocksFromDrawing(source, HostText(szName), Mode, hWndParent);
    });
}

VZ_API HANDLE vzDrwAddBlockFromFile(HANDLE hDrw, const char16_t* szName, const char16_t* szFileName, int Mode,
                                    HWND hWndParent) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        std::u16string_view path;
        VzDrawing* d = DrawingAndFile(hDrw, szFileName, path);
        if (!d)
            return nullptr;
        VzDbBlock* result = d->Blocks().AddBlocksFromFile(path, HostText(szName), Mode, hWndParent);
        // The next import copies afresh.
        d->Blocks().ClearImportMarks();
        return result;
    });
}
