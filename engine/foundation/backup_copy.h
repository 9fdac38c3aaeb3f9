#pragma once

#include <string>
#include <string_view>

// The name of a file's backup copy: the extension of its file name replaced by "bak" ("plan.vzd" →
// "plan.bak"), or ".bak" appended when the file name has none ("plan" → "plan.bak"). Only the file name is
// searched for the extension, never the folders above it; a leading '.' (a hidden file) starts no extension.
std::u16string BackupCopyName(std::u16string_view fileName);

// Copies an existing file to its backup copy, replacing an older copy. The copy is written whole or not at
// all: on failure an older copy stays as it was. False when the file does not exist or cannot be copied.
bool MakeBackupCopy(std::u16string_view fileName);
