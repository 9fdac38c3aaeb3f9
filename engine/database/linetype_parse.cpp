// Linetype definitions: the comma-separated dash syntax of .lin files, and reading one linetype from a
// linetype file.

#include <charconv>
#include <cmath>
#include <vector>

#include "database/drawing.h"
#include "database/linetype.h"
#include "foundation/file_search.h"
#include "foundation/text_case.h"
#include "foundation/text_file.h"
#include "foundation/utf_convert.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// Length of the element a complex part gets when the previous element already carries one.
constexpr double kCarrierLength = -1e-8;
// Longest line of a linetype file that is looked at.
constexpr size_t kMaxLinLine = 499;

bool IsSpaceOrTab(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view TrimLeft(std::u16string_view t) {
    while (!t.empty() && IsSpaceOrTab(t.front()))
        t.remove_prefix(1);
    return t;
}

std::u16string_view Trim(std::u16string_view t) {
    t = TrimLeft(t);
    while (!t.empty() && (IsSpaceOrTab(t.back()) || t.back() == u'\r' || t.back() == u'\n'))
        t.remove_suffix(1);
    return t;
}

// The number at the start of a text, read as the C library's conversion reads it (leading blanks, an
// optional sign, digits with a point, an exponent); 0 when the text does not begin with a number or the
// number is not finite.
double LeadingNumber(std::u16string_view t) {
    t = TrimLeft(t);
    char buffer[64];
    size_t n = 0;
    for (char16_t c : t) {
        const bool numeric = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' ||
                             c == u'E';
        if (!numeric || n == sizeof buffer)
            break;
        buffer[n++] = static_cast<char>(c);
    }
    const char* first = buffer;
    const char* last = buffer + n;
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto r = std::from_chars(first, last, value, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

std::vector<std::u16string_view> SplitAtCommas(std::u16string_view text) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(u',', start);
        if (comma == std::u16string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// The text or shape, style and placement of a complex element ("text" or shape name, style or shape
// file, then S=, R=, A=, X=, Y= fields). False when it names neither a text nor a shape.
bool ParseComplex(std::u16string_view body, VzLtElement& e) {
    const std::vector<std::u16string_view> fields = SplitAtCommas(body);
    const std::u16string_view first = Trim(fields[0]);
    if (!first.empty() && first.front() == u'"') {
        // A text in double quotes; a field that begins with a quote but is none sets neither.
        if (first.size() > 2 && first.back() == u'"') {
            e.text.assign(first.substr(1, std::min(first.size() - 2, VzLtElement::kMaxText)));
            e.isText = 1;
        }
    } else if (!first.empty()) {
        e.text.assign(first.substr(0, VzLtElement::kMaxText));
        e.isText = 0;
    }
    if (e.text.empty())
        return false;
    if (fields.size() > 1)
        e.style.assign(Trim(fields[1]).substr(0, VzLtElement::kMaxStyle));
    e.scale = 1.0;
    for (size_t i = 2; i < fields.size(); ++i) {
        const std::u16string_view f = Trim(fields[i]);
        if (f.size() < 2 || f[1] != u'=')
            continue;
        const double value = LeadingNumber(f.substr(2));
        switch (f[0]) {
        case u'S': case u's': e.scale = value; break;
        case u'R': case u'r': e.rotation = value * kDegToRad; e.absRotation = 0; break;
        case u'A': case u'a': e.rotation = value * kDegToRad; e.absRotation = 1; break;
        case u'X': case u'x': e.dx = value; break;
        case u'Y': case u'y': e.dy = value; break;
        default: break;
        }
    }
    return true;
}

}  // namespace

bool VzDbLinetype::ParseDefinition(std::u16string_view text) {
    const size_t end = text.find(u'\0');
    if (end != std::u16string_view::npos)
        text = text.substr(0, end);
    SetDefinitionText(text);
    if (text.empty())
        return false;

    std::array<VzLtElement, kMaxElements> parsed{};
    uint32_t n = 0;
    // A new element; elements beyond the fifteenth are dropped.
    auto addElement = [&parsed, &n](double length) -> VzLtElement* {
        if (n >= static_cast<uint32_t>(kMaxElements))
            return nullptr;
        VzLtElement& e = parsed[n++];
        e.length = length;
        return &e;
    };
    // A complex part rides on the previous element, the first one when there is none yet; when that
    // element already carries one, a new element of almost no length carries it.
    auto attachComplex = [&](std::u16string_view body) {
        if (body.size() < 3)
            return;
        VzLtElement complex;
        if (!ParseComplex(body, complex))
            return;
        VzLtElement* target = nullptr;
        if (n > 0 && !parsed[n - 1].IsComplex())
            target = &parsed[n - 1];
        else
            target = addElement(n == 0 ? 0.0 : kCarrierLength);
        if (!target)
            return;
        complex.length = target->length;
        *target = complex;
    };

    bool collecting = false;
    std::u16string body;
    for (std::u16string_view token : SplitAtCommas(text)) {
        token = TrimLeft(token);
        if (!collecting && !token.empty() && token.front() == u'[') {
            collecting = true;
            body.clear();
            token.remove_prefix(1);
        } else if (collecting) {
            body += u',';
        } else {
            if (!token.empty() && token.front() == u'A')
                continue;  // the alignment field of .lin files
            addElement(LeadingNumber(token));
            continue;
        }
        const std::u16string_view closed = Trim(token);
        if (!closed.empty() && closed.back() == u']') {
            body.append(closed.substr(0, closed.size() - 1));
            collecting = false;
            attachComplex(body);
        } else {
            body.append(token);
        }
    }
    if (n == 0)
        return false;

    elements = parsed;
    count = n;
    RecomputeLengths();
    if (!GetDrawing() || !GetDrawing()->loading)
        RenderElements();
    return true;
}

// ---- linetype files ------------------------------------------------------------------------------------

bool FindLinFileEntry(std::u16string_view fileText, std::u16string_view name, VzLinFileEntry& entry) {
    bool taken = false;
    size_t pos = 0;
    while (pos < fileText.size()) {
        size_t lineEnd = fileText.find(u'\n', pos);
        if (lineEnd == std::u16string_view::npos)
            lineEnd = fileText.size();
        std::u16string_view line = fileText.substr(pos, lineEnd - pos);
        pos = lineEnd + 1;
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        line = line.substr(0, kMaxLinLine);
        const bool header = !line.empty() && line.front() == u'*';
        if (!taken) {
            const size_t comma = line.find(u',');
            if (!header || comma == std::u16string_view::npos)
                continue;
            if (EqualsNoCase(line.substr(1, comma - 1), name)) {
                taken = true;
                entry.description.assign(line.substr(comma + 1));
            }
            continue;
        }
        if (header)
            continue;
        if (line.size() <= 2)
            return false;
        entry.definition.assign(line);
        return true;
    }
    return false;
}

std::vector<VzLinFileDefinition> ReadLinFileDefinitions(std::u16string_view fileText) {
    // What one read of a line takes at most, line feed included; a longer line arrives without its feed.
    constexpr size_t kMaxLineRead = 508;
    std::vector<VzLinFileDefinition> definitions;
    VzLinFileDefinition pending;
    bool headerPending = false;
    size_t pos = 0;
    while (pos < fileText.size()) {
        size_t lineEnd = fileText.find(u'\n', pos);
        bool lineFeed = lineEnd != std::u16string_view::npos;
        if (!lineFeed)
            lineEnd = fileText.size();
        std::u16string_view line = fileText.substr(pos, lineEnd - pos);
        pos = lineEnd + 1;
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        if (line.size() > kMaxLineRead)
            lineFeed = false;
        line = UpToTerminator(line.substr(0, kMaxLinLine));
        const bool header = !line.empty() && line.front() == u'*';
        if (header) {
            const size_t comma = line.find(u',');
            if (!lineFeed || comma == std::u16string_view::npos)
                continue;  // passed over: an earlier header keeps waiting
            pending.name.assign(line.substr(1, std::min(comma - 1, kMaxLinNameChars)));
            pending.description.assign(line.substr(comma + 1, kMaxLinDescriptionChars));
            headerPending = true;
            continue;
        }
        if (!headerPending)
            continue;
        headerPending = false;
        if (lineFeed && line.size() > 2) {
            pending.definition.assign(line);
            definitions.push_back(pending);
        }
    }
    return definitions;
}

bool LoadLinFileDefinitions(std::u16string_view path, std::vector<VzLinFileDefinition>& out) {
    std::u16string text;
    if (!ReadTextFile(path, text))
        return false;
    out = ReadLinFileDefinitions(text);
    return true;
}

VzDbLinetype* VzDbLinetypeTable::AddFromFile(std::u16string_view newName, std::u16string_view fileName,
                                             std::u16string_view lookFor) {
    const std::u16string ltName = VzDbTableRecord::NameForm(newName);
    if (ltName.empty() || IsNameTaken(ltName))
        return nullptr;
    std::u16string path;
    if (FindFileOnSearchPath(fileName, &path) < 0)
        return nullptr;
    std::u16string text;
    if (!ReadTextFile(path, text))
        return nullptr;
    VzLinFileEntry entry;
    if (!FindLinFileEntry(text, lookFor, entry))
        return nullptr;
    return Add(ltName, entry.definition, entry.description);
}
