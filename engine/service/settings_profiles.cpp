/*
 * Frames the settings text with a signature and an end line, and applies such a text only after
 * each check has passed.
 */
#include "service/settings_profiles.h"

#include "foundation/cfg_file.h"
#include "foundation/safe_file.h"
#include "foundation/text_file.h"
#include "foundation/utf_convert.h"
#include "service/engine_settings.h"
#include "service/settings_lines.h"

std::string FormatSettingsProfile() {
    std::string out = ToUtf8(kProfileSignature);
    out += '\n';
    out += FormatEngineSettings();
    AppendIntLine(out, kProfileEndKey, 1);
    return out;
}

bool SaveSettingsProfile(std::u16string_view path) {
    if (path.empty())
        return false;
    const std::string text = FormatSettingsProfile();
    return WriteFileSafely(path, text.data(), text.size());
}

bool LoadSettingsProfile(std::u16string_view path) {
    std::string bytes;
    if (path.empty() || !ReadFileBytes(path, bytes, kMaxProfileBytes))
        return false;
    VzCfgFile file;
    // The count test also guards the index below, which would fall before the first entry of an
    // empty file.
    if (!file.LoadBytes(bytes, kProfileSignature) || file.Count() == 0)
        return false;
    // The end line comes last: a file cut short lacks it.
    const CfgEntry& last = file.Entry(file.Count() - 1);
    std::u16string end;
    // The value is tested too, since a file cut right after "PROFILE_END=" would still have the
    // right last key.
    if (last.key != kProfileEndKey || !file.GetText(kProfileEndKey, end) || end != u"1")
        return false;
    // Everything before this line works on local copies, so a refusal changes no setting.
    ApplyEngineSettings(file);
    return true;
}
