#include "service/recent_files.h"

#include <algorithm>

#include "foundation/text_case.h"
#include "foundation/utf_convert.h"

namespace {

VzMruList g_mruList;

constexpr size_t kMaxExtChars = 8;
constexpr size_t kFilterPieceChars = 10;

}  // namespace

VzMruList& EngineMruList() { return g_mruList; }

int MruEnableFileExt(VzMruList& list, const char16_t* ext) {
    if (!ext || !ext[0]) {
        list.extFilter.clear();
        return 1;
    }
    const std::u16string_view e(ext);
    if (e.size() > kMaxExtChars || e.size() + list.extFilter.size() + 2 >= VzMruList::kMaxFilterChars + 1)
        return 0;
    list.extFilter.append(e);
    list.extFilter.push_back(u';');
    return 1;
}

int MruIsExtEnabled(const VzMruList& list, std::u16string_view ext) {
    std::u16string_view filter(list.extFilter);
    while (!filter.empty()) {
        const size_t end = std::min(filter.find(u';'), filter.size());
        const std::u16string_view piece = filter.substr(0, std::min(end, kFilterPieceChars));
        if (EqualsNoCase(piece, ext))
            return 1;
        filter.remove_prefix(std::min(end + 1, filter.size()));
    }
    return 0;
}

// The recent-files file is read by the recent-files list itself; until its items are read the list starts
// empty, and an empty list leaves the file as it is when saved.
int MruLoad(VzMruList& list, std::u16string_view path) {
    list.items.Clear();
    list.fileName.assign(path.substr(0, SurrogateSafeLength(path, VzMruList::kMaxFileNameChars)));
    return 0;
}

int MruSave(const VzMruList& list) {
    if (list.items.IsEmpty())
        return 1;
    return 0;
}
