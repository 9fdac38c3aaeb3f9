/*
 * Turns a local path and an optional fragment into a file URL and hands it to the desktop, or to
 * the test opener while one is set.
 */
#include "platform/desktop_url.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace {

// Set by tests only.
std::function<bool(const std::u16string&)> g_testOpener;

QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

}  // namespace

bool OpenFileInDesktopViewer(std::u16string_view path, std::u16string_view fragment) {
    if (path.empty())
        return false;
    // Path and fragment are set separately, so a '#' in a file name does not start the fragment.
    QUrl url = QUrl::fromLocalFile(ToQString(path));
    if (!fragment.empty())
        url.setFragment(ToQString(fragment));
    if (!url.isValid())
        return false;
    if (const auto& opener = g_testOpener) {
        const QString text = url.toString(QUrl::FullyEncoded);
        return opener(std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
    }
    return QDesktopServices::openUrl(url);
}

void SetDesktopViewerForTests(std::function<bool(const std::u16string& url)> opener) {
    g_testOpener = std::move(opener);
}
