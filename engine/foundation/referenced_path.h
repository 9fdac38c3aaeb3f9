#pragma once

#include <string>
#include <string_view>

// Paths stored inside drawings (external drawings, image files) may come from drawings made on Windows,
// with '\' separators and drive letters. Such a path is resolved by trying, in this order:
//  1. the path as given;
//  2. the path with every '\' turned into '/';
//  3. its file name in `referringFolder` (the folder of the drawing that refers to it);
//  4. the first entry of `referringFolder` whose name equals that file name without regard to case.
// Only existing files count (not folders). On success `out` is the path found, in the engine's form ('/'
// separators), and the answer is true; otherwise `out` is emptied. A relative path in steps 1 and 2 is taken
// against the process's current folder; an empty referring folder skips steps 3 and 4.
bool ResolveReferencedPath(std::u16string_view path, std::u16string_view referringFolder, std::u16string& out);

// Whether the path names an existing file that is not a folder (the path taken with '\' as '/').
bool IsExistingFile(std::u16string_view path);
