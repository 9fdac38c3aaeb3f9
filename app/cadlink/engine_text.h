#pragma once

// Texts between the program and the engine: the engine's texts are UTF-16 like the program's.

#include <QString>

// The engine's text of a program text: an empty text reaches the engine as a null pointer, which the engine
// reads as an empty one. The pointer lives as long as the QString it comes from.
inline const char16_t* VzText(const QString& text) {
    return text.isEmpty() ? nullptr : reinterpret_cast<const char16_t*>(text.utf16());
}

// A program text copied at once out of an engine text (whose buffer the next engine call may reuse).
inline QString FromVzText(const char16_t* text) { return text ? QString::fromUtf16(text) : QString(); }
