#pragma once

// The plug-in's process-wide values: its two options (the extension the engine offers the reader for, and
// the open-dialog filter), the path of their file tmv_vzplug.cfg, and the progress procedure of the import
// that is running.

#include <string>
#include <string_view>

using TmvProgressProc = void (*)(int code, int value, void* drawing);

struct TmvPluginState {
    static constexpr size_t kMaxExtBytes = 6;
    static constexpr size_t kMaxInfoBytes = 62;
    static constexpr size_t kMaxOptionPath = 255;

    std::string fileExt = "tmv";                             // UTF-8
    std::string fileInfo = "Tolmar drawing (*.tmv)|*.tmv|";  // UTF-8
    std::u16string optionPath;                               // empty until LoadOptions ran
    TmvProgressProc progress = nullptr;

    void Reset() { *this = TmvPluginState{}; }
};

TmvPluginState& TmvState();

// UTF-16 to UTF-8, each unit on its own (a surrogate half as 3 bytes), cut before the first character whose
// bytes pass `limit`.
std::string TmvOptionUtf8(std::u16string_view text, size_t limit);

// Sets the option file path to the folder's tmv_vzplug.cfg and reads it; a key missing from the file keeps
// its value. A folder too long for the path leaves the path empty and reads nothing.
void LoadTmvOptions(std::u16string_view folder);

// Sets FILE_EXT or FILE_INFO (any case); with `save` the option file is rewritten (through a temporary
// file). 0 for any other name, with nothing changed.
int SetTmvOption(std::u16string_view name, std::u16string_view value, bool save);

// The value of FILE_EXT or FILE_INFO; false, with `value` empty, for any other name.
bool GetTmvOption(std::u16string_view name, std::u16string& value);
