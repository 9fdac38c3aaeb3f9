#pragma once

// Texts and fonts between the engine and the toolkit (platform layer only).

#include <QFont>
#include <QString>

#include <string>
#include <string_view>

#include "platform/dc.h"

inline QString ToQt(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::u16string FromQt(const QString& text) {
    return text.toStdU16String();
}

// The installed face that stands for a face name: the faces of Windows dialogs, which no Linux system has,
// resolve to a metric-compatible sans-serif face; other names are asked for as they are.
QString ResolveFontFace(std::u16string_view face);

// The toolkit font of a font description (without its escapement, which is applied when drawing). A
// negative height is the character height (em) in pixels, a positive one the cell height; `emPixels`
// receives the em in pixels. Surface text is drawn without antialiasing, as the engine's pixel rules
// expect; widget text (`forWidgets`) is left to the toolkit's rendering. Needs a GUI application.
QFont FontOfSpec(const VzFontSpec& spec, bool forWidgets, int* emPixels = nullptr);
