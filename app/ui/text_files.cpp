/*
 * Turns file bytes into lines and lines back into bytes. Loading reads the whole file, picks an
 * encoding from the bytes, then splits the text; saving encodes each line and hands the finished
 * buffer over in one write. Both directions share one table for 0x80-0x9F, read by index to decode
 * and searched to encode. No state is kept between calls.
 */
#include "ui/text_files.h"
#include "base/regular_files.h"


namespace text_files_detail {

// The characters 0x80-0x9F of Windows-1252 (the rest of its upper half is Latin-1); 0 where it has none.
constexpr char16_t kHautAnsi[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char AnsiDe(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The position in the table gives the byte: U+20AC is entry 0, so it becomes 0x80, and U+0178
    // at entry 31 becomes 0x9F.
    for (int i = 0; i < 32; ++i)
        if (kHautAnsi[i] == c && c != 0)
            return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace text_files_detail

QString DepuisWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // A zero entry means no mapping, so 0x81 falls through to U+0081 below.
        const char16_t high = b >= 0x80 && b < 0xA0 ? text_files_detail::kHautAnsi[b - 0x80] : 0;
        out[i] = QChar(high != 0 ? high : char16_t(b));
    }
    return text;
}

QString DecodeTexte(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE) {
        const QByteArray body = bytes.mid(2);
        // Halving the size drops an odd last byte.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData()), body.size() / 2);
    }
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF) {
        QString text;
        text.reserve(bytes.size() / 2);
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text.append(QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1]))));
        return text;
    }
    // Tested before Windows-1252, which accepts any byte sequence and would turn UTF-8 accents
    // into two or three characters each.
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    return DepuisWindows1252(bytes);
}

QString TexteLignes(const QStringList& lines) {
    QString text;
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

// "a\r\n\nb" gives "a", "" and "b": the pair counts as one break, and the lone LF then ends an
// empty line. Empty text gives no lines.
QStringList LignesTexte(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool ChargeLignes(const QString& fileName, QStringList& lines) {
    lines.clear();
    QByteArray bytes;
    if (!LitFichierRegulier(fileName, kTailleMaxTexte, bytes))
        return false;
    lines = LignesTexte(DecodeTexte(bytes));
    return true;
}


// Works on UTF-16 units, so a character stored as a surrogate pair yields two '?'.
QByteArray EncodeAnsi(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text)
        out.append(text_files_detail::AnsiDe(c.unicode()));
    return out;
}

bool SauveLignesAnsi(const QString& fileName, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += EncodeAnsi(line);
        bytes += "\r\n";
    }
    return EcritFichierSur(fileName, bytes);
}
