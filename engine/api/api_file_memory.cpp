// Drawings as memory images: vzDrwSaveMem, vzDrwLoadMem and vzDrwCopy; and the two callback functions,
// which have no effect.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "api/api_file.h"
#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/drawing.h"

namespace {

constexpr char16_t kCantLoadFromMemory[] = u"Can't load from memory";

// Room the copy gives the image beyond the measured size.
constexpr size_t kCopySlack = 40;

VzMemoryImageState g_memoryImages;

}  // namespace

void VzMemoryImageState::Remember(const void* address, size_t size) {
    auto found = std::find_if(images.begin(), images.end(), [&](const Image& i) { return i.address == address; });
    if (found != images.end())
        images.erase(found);
    if (images.size() >= kMaxImages)
        images.erase(images.begin());
    images.push_back(Image{address, size});
}

size_t VzMemoryImageState::SizeOf(const void* address) const {
    for (auto it = images.rbegin(); it != images.rend(); ++it)
        if (it->address == address)
            return it->size;
    return 0;
}

VzMemoryImageState& ApiMemoryImageState() { return g_memoryImages; }

VZ_API int vzDrwSaveMem(HANDLE hDrw, void* pBuffer, int Size) {
    return ApiGuard(0, [&] {
        VzDrawing* drawing = MainHandle(AsDrawing(hDrw));
        if (!drawing)
            return 0;
        // A buffer of no size only measures, as a null buffer does.
        const size_t size = Size > 0 ? static_cast<size_t>(Size) : 0;
        void* buffer = size > 0 ? pBuffer : nullptr;
        const int64_t result = drawing->SaveToMemory(buffer, size);
        if (buffer)
            ApiMemoryImageState().Remember(buffer, size);
        // An image too large for the result's type cannot be handed over.
        if (result <= 0 || result > std::numeric_limits<int>::max())
            return 0;
        return static_cast<int>(result);
    });
}

VZ_API BOOL vzDrwLoadMem(HANDLE hDrw, const void* pData, HANDLE hVzWnd) {
    (void)hVzWnd;  // no view window shows drawings yet
    return ApiGuard(BOOL{0}, [&] {
        ClearLoaderMessage();
        VzDrawing* drawing = MainHandle(AsDrawing(hDrw));
        if (!drawing)
            return 0;
        // An image this engine wrote into a buffer is read within that buffer. Any other (a copy kept in a
        // database, read back after a restart, from another process) carries no length: it is read as far
        // as its own structure goes, the caller answering for handing a whole image.
        const size_t size = pData ? ApiMemoryImageState().SizeOf(pData) : 0;
        const bool ok = size > 0 ? drawing->LoadFromMemory(pData, size) : drawing->LoadFromMemoryImage(pData);
        if (ok)
            return 1;
        // The failed load left the drawing emptied to its defaults.
        SetLoaderMessage(kCantLoadFromMemory);
        if (ErrorCode() == kVzErrNone)
            SetErrorCode(kVzErrLoad);
        return 0;
    });
}

VZ_API BOOL vzDrwCopy(HANDLE hDrw, HANDLE hDrwSource) {
    return ApiGuard(BOOL{0}, [&] {
        VzDrawing* source = MainHandle(AsDrawing(hDrwSource));
        VzDrawing* target = AsDrawing(hDrw);
        if (!source || !target)
            return 0;
        const int64_t measured = source->SaveToMemory(nullptr, 0);
        if (measured <= 0)
            return 0;
        const size_t size = static_cast<size_t>(measured) + kCopySlack;
        std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size]);
        if (!block || source->SaveToMemory(block.get(), size) <= 0)
            return 0;
        const bool ok = target->LoadFromMemory(block.get(), size);
        target->NewGuid();
        // A copy that did not read back is a failure (the target is then emptied to its defaults).
        return ok ? 1 : 0;
    });
}

VZ_API BOOL vzDrwSaveCB(HANDLE hDrw) {
    (void)hDrw;
    return 0;
}

VZ_API BOOL vzDrwLoadCB(HANDLE hDrw, void* pCallback) {
    (void)hDrw;
    (void)pCallback;
    return 0;
}
