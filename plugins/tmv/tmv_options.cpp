/*
 * Holds the plug-in's state in one static object and carries its two options between UTF-16
 * callers, capped UTF-8 storage and a small key=value file. Setting and getting share one lookup
 * that turns a name into a pointer to the stored string. LoadTmvOptions has to run before a save
 * can reach the disk, since it sets the path the save writes to.
 */
#include "tmv_options.h"

#include "foundation/cfg_file.h"
#include "foundation/safe_file.h"
#include "foundation/text_case.h"
#include "foundation/utf_convert.h"

namespace {

TmvPluginState g_tmvState;

constexpr std::u16string_view kTmvOptionFile = u"tmv_vzplug.cfg";

std::string* TmvOptionByName(std::u16string_view name) {
    if (EqualsNoCase(name, u"FILE_EXT"))
        return &g_tmvState.fileExt;
    if (EqualsNoCase(name, u"FILE_INFO"))
        return &g_tmvState.fileInfo;
    return nullptr;
}

// Tells the option by its address, so it takes only a pointer from TmvOptionByName that is not
// null.
size_t TmvOptionLimit(const std::string* option) {
    return option == &g_tmvState.fileExt ? TmvPluginState::kMaxExtBytes : TmvPluginState::kMaxInfoBytes;
}

}  // namespace

TmvPluginState& TmvState() { return g_tmvState; }

std::string TmvOptionUtf8(std::u16string_view text, size_t limit) {
    std::string out;
    for (char16_t c : text) {
        char bytes[3];
        size_t n;
        if (c < 0x80) {
            bytes[0] = static_cast<char>(c);
            n = 1;
        } else if (c < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            n = 2;
        } else {
            bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
            n = 3;
        }
        // The whole character is tested before any byte is added: with limit 6 and 5 bytes stored,
        // a 2-byte character ends the text at 5.
        if (out.size() + n > limit)
            break;
        out.append(bytes, n);
    }
    return out;
}

void LoadTmvOptions(std::u16string_view folder) {
    std::u16string path(folder);
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\')
        path += u'/';
    path += kTmvOptionFile;
    if (folder.empty() || path.size() > TmvPluginState::kMaxOptionPath) {
        g_tmvState.optionPath.clear();
        return;
    }
    // Kept even when the file cannot be read, so a later save can create it.
    g_tmvState.optionPath = path;
    VzCfgFile file;
    if (!file.Load(path))
        return;
    char16_t value[255];
    if (file.GetText(u"FILE_EXT", value, 255))
        g_tmvState.fileExt = TmvOptionUtf8(value, TmvPluginState::kMaxExtBytes);
    if (file.GetText(u"FILE_INFO", value, 255))
        g_tmvState.fileInfo = TmvOptionUtf8(value, TmvPluginState::kMaxInfoBytes);
}

int SetTmvOption(std::u16string_view name, std::u16string_view value, bool save) {
    std::string* option = TmvOptionByName(name);
    if (!option)
        return 0;
    *option = TmvOptionUtf8(value, TmvOptionLimit(option));
    if (save && !g_tmvState.optionPath.empty()) {
        // The file is replaced whole, so both options are written whichever one changed.
        const std::string text = "FILE_EXT=" + g_tmvState.fileExt + "\nFILE_INFO=" + g_tmvState.fileInfo + "\n";
        WriteFileSafely(g_tmvState.optionPath, text.data(), text.size());
    }
    return 1;
}

bool GetTmvOption(std::u16string_view name, std::u16string& value) {
    const std::string* option = TmvOptionByName(name);
    value = option ? FromUtf8(*option) : std::u16string();
    return option != nullptr;
}
