#include "ui/text_files.h"

#include <QSaveFile>

namespace {

// The characters 0x80-0x9F of Windows-1252 (the rest of its upper half is Latin-1); 0 where it has none.
constexpr char16_t kHautAnsi[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char AnsiDe(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHautAnsi[i] == c && c != 0)
            return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

QByteArray EncodeAnsi(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text)
        out.append(AnsiDe(c.unicode()));
    return out;
}

bool SauveLignesAnsi(const QString& fileName, const QStringList& lines) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines) {
        file.write(EncodeAnsi(line));
        file.write("\r\n", 2);
    }
    return file.commit();
}
