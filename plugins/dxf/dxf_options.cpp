#include "dxf_options.h"

#include <cstdint>

#include "foundation/cfg_file.h"
#include "foundation/safe_file.h"
#include "foundation/text_case.h"

namespace {

DxfPluginState g_state;

constexpr std::u16string_view kFileName = u"dxf.cfg";

// The leading decimal integer of a text, read as C's wide integer conversion does: blanks skipped, an
// optional sign, digits; anything else gives 0. Values beyond 64 bits stay at the largest one.
int64_t LeadingInteger(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    constexpr int64_t kLimit = INT64_MAX / 10 - 1;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value > kLimit ? INT64_MAX : value * 10 + (text[i] - u'0');
    return negative ? -value : value;
}

void AppendLine(std::string& out, const char* key, int value) {
    out += key;
    out += '=';
    out += std::to_string(value);
    out += '\n';
}

}  // namespace

DxfPluginState& DxfState() { return g_state; }

std::string OptionFileText() {
    std::string text;
    AppendLine(text, "EXP_FILEVER", 0);
    AppendLine(text, "EXP_DXFPREC", g_state.precision);
    AppendLine(text, "IMP_DIMBLOCK", g_state.dimBlock ? 1 : 0);
    AppendLine(text, "IMP_HATCHBLOCK", g_state.hatchBlock ? 1 : 0);
    AppendLine(text, "IMP_PLINECIRCLE", g_state.plineCircle ? 1 : 0);
    return text;
}

bool WriteOptionFile() {
    if (g_state.optionPath.empty())
        return false;
    const std::string text = OptionFileText();
    return WriteFileSafely(g_state.optionPath, text.data(), text.size());
}

void LoadOptions(std::u16string_view folder) {
    // The engine's paths use '/'; a folder given with a separator at its end gets no second one.
    std::u16string path(folder);
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\')
        path += u'/';
    path += kFileName;
    if (folder.empty() || path.size() > DxfPluginState::kMaxOptionPath) {
        g_state.optionPath.clear();
        return;
    }
    g_state.optionPath = path;
    VzCfgFile file;
    if (!file.Load(path))
        return;
    // The file's version is looked up and not used.
    (void)file.GetInt(u"EXP_FILEVER", 0, 0, 0);
    g_state.precision = file.GetInt(u"EXP_DXFPREC", g_state.precision, 0, DxfPluginState::kMaxPrecision);
    g_state.dimBlock = file.GetBool(u"IMP_DIMBLOCK", g_state.dimBlock);
    g_state.hatchBlock = file.GetBool(u"IMP_HATCHBLOCK", g_state.hatchBlock);
    g_state.plineCircle = file.GetBool(u"IMP_PLINECIRCLE", g_state.plineCircle);
}

int SetOption(std::u16string_view key, std::u16string_view value) {
    if (key == u"EXP_FILEVER") {
        // Known and accepted; the version written is always 0.
    } else if (key == u"EXP_DXFPREC") {
        const int64_t n = LeadingInteger(value);
        if (n < 0 || n > DxfPluginState::kMaxPrecision)
            return 0;
        g_state.precision = static_cast<int>(n);
    } else if (key == u"IMP_DIMBLOCK") {
        g_state.dimBlock = EqualsNoCase(value, u"T");
    } else if (key == u"IMP_HATCHBLOCK") {
        g_state.hatchBlock = EqualsNoCase(value, u"T");
    } else if (key == u"IMP_PLINECIRCLE") {
        g_state.plineCircle = LeadingInteger(value) != 0;
    } else {
        return 0;
    }
    WriteOptionFile();
    return 1;
}
