// The clipboard: named formats carried as types of their own, text and pictures.

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "foundation/ansi_text.h"
#include "platform/clipboard.h"
#include "platform/gui_app.h"
#include "platform/window_impl.h"

namespace {

// Named formats of this process: names compare without regard to case, as Windows' do.
struct ClipboardFormats {
    // Two maps for one set of formats: the case-folded name finds the number, the number finds the
    // name as first spelled. RegisterClipboardFormat adds to both together, and nothing removes an
    // entry.
    std::map<QString, uint32_t> byFoldedName;
    std::map<uint32_t, std::u16string> names;
    uint32_t next = 0xC000;
};
ClipboardFormats formats;

// Percent-encoding keeps spaces and non-ASCII letters out of the type, so My Format ends it as
// My%20Format. An unregistered number, which includes the standard formats below 0xC000, gives an
// empty string that callers treat as unknown.
QString MimeTypeOf(uint32_t format) {
    const auto it = formats.names.find(format);
    if (it == formats.names.end())
        return QString();
    return QStringLiteral("application/x-vizenta-") +
           QString::fromLatin1(QUrl::toPercentEncoding(ToQt(it->second)));
}

QClipboard* Clipboard() {
    return EnsureGuiApplication() ? QGuiApplication::clipboard() : nullptr;
}

std::vector<uint8_t> BytesOf(const QByteArray& data) {
    return std::vector<uint8_t>(data.begin(), data.end());
}

// An odd last byte is dropped by the division: 7 bytes make 3 units. Every trailing zero goes, not
// just one, while zeros inside the text stay.
QString TextOfUnits(const std::vector<uint8_t>& bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    while (!text.empty() && text.back() == 0)
        text.pop_back();
    return ToQt(text);
}

// A packed 32-bit device-independent bitmap (header and bottom-up rows) of a picture.
std::vector<uint8_t> DibOfImage(const QImage& image) {
    const QImage picture = image.convertToFormat(QImage::Format_ARGB32);
    const uint32_t width = static_cast<uint32_t>(picture.width()), height = static_cast<uint32_t>(picture.height());
    // A 2 x 3 picture takes 40 + 2 * 3 * 4 = 64 bytes. Rows of four-byte pixels need no padding to
    // reach the format's 4-byte boundary.
    std::vector<uint8_t> dib(40 + static_cast<size_t>(width) * height * 4, 0);
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put32(0, 40);
    put32(4, width);
    put32(8, height);
    dib[12] = 1;   // planes
    dib[14] = 32;  // bits a pixel
    put32(20, static_cast<uint32_t>(dib.size() - 40));
    // The top row is written last in memory: in that 2 x 3 picture row 0 lands at 40 + 2 * 8 = 56
    // and row 2 at 40, as the positive height in the header requires.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(&dib[40 + static_cast<size_t>(height - 1 - y) * width * 4], picture.constScanLine(static_cast<int>(y)),
                    static_cast<size_t>(width) * 4);
    return dib;
}

}  // namespace

uint32_t RegisterClipboardFormat(std::u16string_view name) {
    if (name.empty())
        return 0;
    const QString folded = ToQt(name).toCaseFolded();
    const auto it = formats.byFoldedName.find(folded);
    if (it != formats.byFoldedName.end())
        return it->second;
    // Reached only by a new name, so known ones still resolve when the numbers run out. The
    // unsigned counter wraps to 0 after 0xFFFFFFFF and stays there, because this return precedes
    // the increment.
    if (formats.next == 0)
        return 0;  // every number is taken
    const uint32_t format = formats.next++;
    formats.byFoldedName.emplace(folded, format);
    formats.names.emplace(format, std::u16string(name));
    return format;
}

std::u16string ClipboardFormatName(uint32_t format) {
    const auto it = formats.names.find(format);
    return it != formats.names.end() ? it->second : std::u16string();
}

bool SetClipboardData(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& content) {
    QClipboard* clipboard = Clipboard();
    if (!clipboard)
        return false;
    // The formats are gathered in a separate object first, so an unknown number returns early with
    // the clipboard unchanged and the unique_ptr frees what was built. Both text formats set the
    // same text, so the later entry in `content` wins.
    auto data = std::make_unique<QMimeData>();
    for (const auto& [format, bytes] : content) {
        if (format == CF_UNICODETEXT) {
            data->setText(TextOfUnits(bytes));
        } else if (format == CF_TEXT) {
            std::string ansi(bytes.begin(), bytes.end());
            while (!ansi.empty() && ansi.back() == 0)
                ansi.pop_back();
            data->setText(ToQt(AnsiToWide(ansi)));
        } else {
            const QString type = MimeTypeOf(format);
            if (type.isEmpty())
                return false;
            data->setData(type, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
        }
    }
    // The clipboard takes ownership of the object, hence release().
    clipboard->setMimeData(data.release());
    return true;
}

bool GetClipboardData(uint32_t format, std::vector<uint8_t>& out) {
    out.clear();
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return false;
    if (format == CF_UNICODETEXT || format == CF_TEXT) {
        if (!data->hasText())
            return false;
        if (format == CF_TEXT) {
            const std::string ansi = WideToAnsi(FromQt(data->text()));
            out.assign(ansi.begin(), ansi.end());
        } else {
            const QString text = data->text();
            // Two bytes for each UTF-16 unit and no terminating zero: the text Ab gives 4 bytes.
            out.resize(static_cast<size_t>(text.size()) * 2);
            std::memcpy(out.data(), text.utf16(), out.size());
        }
        return true;
    }
    if (format == CF_DIB || format == CF_BITMAP) {
        if (!data->hasImage())
            return false;
        // CF_BITMAP yields the same packed bytes as CF_DIB, not a handle.
        out = DibOfImage(qvariant_cast<QImage>(data->imageData()));
        return true;
    }
    const QString type = MimeTypeOf(format);
    if (type.isEmpty() || !data->hasFormat(type))
        return false;
    out = BytesOf(data->data(type));
    return true;
}

bool IsClipboardFormatAvailable(uint32_t format) {
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return false;
    // The tests follow the branches of GetClipboardData, so the two must change together.
    if (format == CF_UNICODETEXT || format == CF_TEXT)
        return data->hasText();
    if (format == CF_DIB || format == CF_BITMAP)
        return data->hasImage();
    const QString type = MimeTypeOf(format);
    return !type.isEmpty() && data->hasFormat(type);
}

bool SetClipboardText(std::u16string_view text) {
    QClipboard* clipboard = Clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(ToQt(text));
    return true;
}

std::u16string GetClipboardText() {
    QClipboard* clipboard = Clipboard();
    return clipboard ? FromQt(clipboard->text()) : std::u16string();
}

bool SetClipboardBitmap(const VzBitmap& picture) {
    QClipboard* clipboard = Clipboard();
    if (!clipboard || picture.IsEmpty())
        return false;
    // copy() gives the image pixels of its own, since the clipboard may hold it after `picture` is
    // changed or destroyed.
    clipboard->setImage(ImageOfBitmap(picture).copy());
    return true;
}

bool GetClipboardBitmap(VzBitmap& picture) {
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // Failure empties `picture`, so no earlier content can pass for a pasted one.
    if (!data || !data->hasImage()) {
        picture.Reset(0, 0);
        return false;
    }
    BitmapOfImage(qvariant_cast<QImage>(data->imageData()), picture);
    return !picture.IsEmpty();
}

bool EmptyClipboard() {
    QClipboard* clipboard = Clipboard();
    if (!clipboard)
        return false;
    clipboard->clear();
    return true;
}
