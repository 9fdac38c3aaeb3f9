#pragma once

// Advances of a face's characters as FreeType itself gives them, read by Python through the system's
// FreeType library from the file fontconfig picks for the face: an independent check of the text layout.

#include <optional>
#include <string>

#include "../../foundation/text_test_python.h"

// One line per character of kFreeTypeSampleChars: its unscaled advance in DejaVu Sans divided by that of
// "H". Nothing when Python or the FreeType library cannot be reached.
inline std::optional<std::string> FreeTypeAdvanceRatiosOfSample() {
    return RunSystemPython(R"(
import ctypes, subprocess
path = subprocess.run(['fc-match', '-f', '%{file}', 'DejaVu Sans'], capture_output=True, text=True).stdout
ft = ctypes.CDLL('libfreetype.so.6')
lib = ctypes.c_void_p()
face = ctypes.c_void_p()
assert ft.FT_Init_FreeType(ctypes.byref(lib)) == 0
assert ft.FT_New_Face(lib, path.encode(), ctypes.c_long(0), ctypes.byref(face)) == 0
ft.FT_Get_Char_Index.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
ft.FT_Get_Advance.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int32, ctypes.POINTER(ctypes.c_long)]
def advance(c):
    a = ctypes.c_long()
    assert ft.FT_Get_Advance(face, ft.FT_Get_Char_Index(face, ord(c)), 1, ctypes.byref(a)) == 0  # unscaled
    return a.value
h = advance('H')
for c in 'AVWaix.\u00df\u20ac':
    print(repr(advance(c) / h))
)");
}

// The characters FreeTypeAdvanceRatiosOfSample measures, in its order.
inline constexpr char16_t kFreeTypeSampleChars[] = u"AVWaix.\u00DF\u20AC";
