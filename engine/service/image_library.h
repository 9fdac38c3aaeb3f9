#pragma once

#include <string>
#include <string_view>

// The optional image library (FreeImage), loaded by name when the engine is attached and looked up entry
// point by entry point at each call. Everything that uses it tests IsLoaded() first and works on, with less,
// without it.

// File name the image library is loaded by: the engine folder first, then the system's library path.
inline constexpr std::string_view kImageLibraryName = "libfreeimage.so.3";

struct VzImageLibrary {
    void* handle = nullptr;  // dlopen handle; null when the library is not loaded

    bool IsLoaded() const { return handle != nullptr; }
    // The address of an entry point of the library by name, or null (library missing or no such name).
    void* Symbol(const char* name) const;
};

// Loads the library (from `engineFolder`, then by name) and calls its FreeImage_Initialise(1) when it
// exports it. A library already loaded stays as it is. Silent when the library is missing; true when it is
// loaded afterwards.
bool LoadImageLibrary(VzImageLibrary& library, std::u16string_view engineFolder);
// Calls FreeImage_DeInitialise when exported, then unloads the library.
void UnloadImageLibrary(VzImageLibrary& library);
