// Fuzz target of the recent-files list reader: the input is the whole content of a recent-files file.
// Whatever the bytes, loading must not crash or read past the file; the items it keeps are written back
// and must read again as the same items, and their previews unpack (or are refused) inside the buffer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/utf_convert.h"
#include "fuzz_input_file.h"
#include "service/recent_files.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzTempFile inputFile("mru_fuzz", ".mru");
    static const FuzzTempFile copyFile("mru_fuzz", "_copy.mru");
    const std::string& input = inputFile.Path();
    const std::string& copy = copyFile.Path();
    if (!WriteFuzzInput(input, data, size))
        return 0;

    VzMruList list;
    MruLoad(list, FromUtf8(input));
    // The previews' buffer, made once: half a megabyte cleared for each input would cost more than the rest.
    static std::vector<uint8_t> picture(kMruPictureBufferBytes);
    for (CQyObject* o = list.items.GetFirst(); o; o = o->GetNextItem())
        (void)MruUnpackPreview(*static_cast<CItemFile*>(o), picture.data(), picture.size());
    if (list.items.IsEmpty())
        return 0;

    // What was kept survives a save and a load unchanged (the file keeps the 50 most recent items).
    list.fileName = FromUtf8(copy);
    if (MruSave(list) != 1)
        __builtin_trap();
    VzMruList again;
    if (MruLoad(again, FromUtf8(copy)) != 1 || again.items.Count() != std::min(list.items.Count(), VzMruList::kMaxSavedItems))
        __builtin_trap();
    for (CQyObject *a = list.items.GetFirst(), *b = again.items.GetFirst(); a && b;
         a = a->GetNextItem(), b = b->GetNextItem()) {
        const auto* x = static_cast<const CItemFile*>(a);
        const auto* y = static_cast<const CItemFile*>(b);
        if (x->path != y->path || x->preview != y->preview || x->flag != y->flag || x->lastUse != y->lastUse)
            __builtin_trap();
    }
    return 0;
}
