// vzHelp: the engine's help is a folder of HTML pages beside the engine library, <engine folder>/help,
// whose start page is "default.htm". A topic names a page inside that folder, relative to it, optionally
// followed by "#anchor" ("drawing/layers.htm#colours"). The page is handed to the desktop's viewer.
//
// Only an existing regular file inside the help folder is ever opened: a topic that is absolute, that
// climbs out with "..", or that leads outside the folder through a link is refused, and so is anything
// that is not a file.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "platform/desktop_url.h"
#include "service/engine_globals.h"

namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kHelpFolder = u"help";
constexpr std::u16string_view kDefaultTopic = u"default.htm";
// Longest topic taken from the host.
constexpr size_t kMaxTopicChars = 1024;

// The relative page path of a topic with '/' separators; false for a topic that may not be opened.
bool RelativePage(std::u16string_view topic, std::u16string& page) {
    page.clear();
    if (topic.empty() || topic.front() == u'/' || topic.front() == u'\\')
        return false;
    size_t start = 0;
    while (start <= topic.size()) {
        size_t end = topic.find_first_of(u"/\\", start);
        if (end == std::u16string_view::npos)
            end = topic.size();
        const std::u16string_view part = topic.substr(start, end - start);
        // No climbing, no drive or scheme ("C:", "file:"), no control characters.
        if (part == u"..")
            return false;
        for (char16_t c : part)
            if (c == u':' || c < 0x20)
                return false;
        if (!part.empty() && part != u".") {
            if (!page.empty())
                page.push_back(u'/');
            page.append(part);
        }
        start = end + 1;
    }
    return !page.empty();
}

// Whether `inner` (canonical) lies inside the folder `outer` (canonical).
bool IsInside(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o)
            return false;
    return i != inner.end();
}

}  // namespace

VZ_API BOOL vzHelp(const char16_t* szTopic) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        std::u16string_view topic = HostText(szTopic, kMaxTopicChars + 1);
        if (topic.size() > kMaxTopicChars)
            return 0;
        if (topic.empty())
            topic = kDefaultTopic;
        std::u16string_view fragment;
        if (const size_t hash = topic.find(u'#'); hash != std::u16string_view::npos) {
            fragment = topic.substr(hash + 1);
            topic = topic.substr(0, hash);
        }
        std::u16string page;
        if (!RelativePage(topic, page))
            return 0;

        const std::u16string& engineFolder = EngineGlobals().engineFolder;
        if (engineFolder.empty())
            return 0;
        std::error_code ec;
        const fs::path folder = fs::canonical(fs::path(engineFolder) / fs::path(std::u16string(kHelpFolder)), ec);
        if (ec || !fs::is_directory(folder, ec))
            return 0;
        const fs::path file = fs::canonical(folder / fs::path(page), ec);
        if (ec || !IsInside(file, folder) || !fs::is_regular_file(file, ec) || ec)
            return 0;
        return OpenFileInDesktopViewer(file.u16string(), fragment) ? 1 : 0;
    });
}
