// Point text files of a surface: the .tot triangle list (read) and the points file of "type,x,y,z" lines
// (read and written). Both readers parse the whole file first and touch the surface only when it gave at
// least one point, so a damaged or foreign file leaves the surface as it was.

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_text.h"
#include "foundation/number_text.h"
#include "foundation/safe_file.h"
#include "foundation/text_file.h"
#include "foundation/utf_convert.h"
#include "tin/qy_tin.h"

namespace {

// Bound of the text files read here, some six million points (a million take about 40 MB); the text is held
// twice while it is read (its bytes and their UTF-16 form).
constexpr size_t kMaxTinTextBytes = size_t{256} << 20;

// The lines of a file read whole, one at a time without their line ends (a CR before the LF is dropped):
// none is held beside the text, so a file of countless short lines costs no more than its text.
class TinTextLines {
public:
    bool Read(const std::u16string& path) {
        std::string bytes;
        if (!ReadFileBytes(path, bytes, kMaxTinTextBytes)) return false;
        text_ = DecodeTextFileBytes(bytes);
        return true;
    }
    bool Next(std::u16string_view& line) {
        const std::u16string_view all(text_);
        if (start_ >= all.size()) return false;
        size_t end = all.find(u'\n', start_);
        if (end == std::u16string_view::npos) end = all.size();
        line = all.substr(start_, end - start_);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        start_ = end + 1;
        return true;
    }

private:
    std::u16string text_;
    size_t start_ = 0;
};

bool IsTinBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f'; }

std::u16string_view TrimTinBlanks(std::u16string_view s) {
    while (!s.empty() && IsTinBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsTinBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A whole field as a finite number: an optional sign, digits with '.' (or ',' when `comma` allows it) as
// the decimal point and an optional exponent. Anything else in the field (units, a second number, letters) refuses it, so that a
// header word or a damaged field is never read as a wrong value.
bool ParseTinNumber(std::u16string_view field, double& value, bool comma = false) {
    field = TrimTinBlanks(field);
    if (!field.empty() && field.front() == u'+') field.remove_prefix(1);
    // The writer gives every finite value in fixed notation: up to some 320 characters for the largest.
    if (field.empty() || field.size() > 400) return false;
    std::string ascii(field.size(), ' ');
    for (size_t i = 0; i < field.size(); ++i) {
        const char16_t c = field[i];
        if (c > 127) return false;
        ascii[i] = comma && c == u',' ? '.' : static_cast<char>(c);
    }
    const char* end = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, value, std::chars_format::general);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// A whole field as a decimal integer (no sign but '-').
bool ParseTinInteger(std::u16string_view field, int64_t& value) {
    std::string ascii;
    for (const char16_t c : field) {
        if (c > 127) return false;
        ascii += static_cast<char>(c);
    }
    const char* end = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, value);
    return !ascii.empty() && ec == std::errc() && ptr == end;
}

// The first `most` tokens of a line split at blanks; returns how many the line has (counting stops at
// `most`).
size_t SplitTinTokens(std::u16string_view line, std::u16string_view* tokens, size_t most) {
    size_t n = 0, i = 0;
    while (n < most) {
        while (i < line.size() && IsTinBlank(line[i])) ++i;
        if (i >= line.size()) break;
        const size_t start = i;
        while (i < line.size() && !IsTinBlank(line[i])) ++i;
        tokens[n++] = line.substr(start, i - start);
    }
    return n;
}

bool StartsWithTriangleWord(std::u16string_view line) {
    static constexpr char16_t kWord[] = u"TRIANGLE";
    if (line.size() < 8) return false;
    for (size_t i = 0; i < 8; ++i) {
        char16_t c = line[i];
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != kWord[i]) return false;
    }
    return true;
}

// One point of a points file before it enters the surface; an empty type name means "Default".
struct StagedTinPoint {
    std::u16string_view type;
    bool typed;
    double x, y, z;
};

// Whether a line has the separators of a points file: two commas or semicolons at least.
bool HasTinCsvSeparators(std::u16string_view line) {
    size_t commas = 0, semicolons = 0;
    for (const char16_t c : line) {
        if (c == u',') ++commas;
        else if (c == u';') ++semicolons;
    }
    return commas >= 2 || semicolons >= 2;
}

// A data line in the given layout; false when it does not hold the fields or a number is not one. The
// numbers are the last three fields; in the typed layout everything before them is the type name, in the
// other there is nothing before them.
bool ParseTinCsvLine(std::u16string_view line, char16_t separator, bool typed, StagedTinPoint& out) {
    std::u16string_view fields[3];
    std::u16string_view rest = line;
    for (int i = 2; i >= 1; --i) {
        const size_t cut = rest.rfind(separator);
        if (cut == std::u16string_view::npos) return false;
        fields[i] = rest.substr(cut + 1);
        rest = rest.substr(0, cut);
    }
    if (typed) {
        const size_t cut = rest.rfind(separator);
        if (cut == std::u16string_view::npos) return false;
        fields[0] = rest.substr(cut + 1);
        rest = rest.substr(0, cut);
    } else {
        fields[0] = rest;
        rest = {};
    }
    const bool comma = separator != u',';
    if (!ParseTinNumber(fields[0], out.x, comma) || !ParseTinNumber(fields[1], out.y, comma) ||
        !ParseTinNumber(fields[2], out.z, comma))
        return false;
    out.typed = typed;
    out.type = rest;
    return true;
}

// The layouts of a points file, in the order they are tried on the first point's line: typed with ',' (the
// form written here; the type name may hold either separator), typed with ';' (where ',' may be the
// decimal point), then the plain "x,y,z" and "x;y;z".
struct TinCsvLayout {
    char16_t separator;
    bool typed;
};
constexpr TinCsvLayout kTinCsvLayouts[] = {{u',', true}, {u';', true}, {u',', false}, {u';', false}};

// A type name as it is written: one line, without the field separator's line ends.
std::string TinTypeNameBytes(const std::u16string& name) {
    std::string bytes = ToUtf8(name);
    for (char& c : bytes)
        if (c == '\n' || c == '\r') c = ' ';
    return bytes;
}

void AppendTinDecimal(std::string& out, double value) {
    out += ToUtf8(FormatDecimal(value, 5, true));
}

}  // namespace

bool CQyTIN::LoadTot(const std::u16string& path, size_t maxPoints) {
    TinTextLines lines;
    if (!lines.Read(path)) return false;

    struct Xyz { double x, y, z; };
    std::vector<Xyz> staged;
    std::vector<std::array<int64_t, 3>> faces;
    bool inTriangles = false;
    std::u16string_view tokens[7];
    std::u16string_view line;
    lines.Next(line);  // the first line is a title
    while (lines.Next(line)) {
        if (!inTriangles) {
            const bool marker = StartsWithTriangleWord(line);
            Xyz p;
            if (SplitTinTokens(line, tokens, 5) >= 5 && ParseTinNumber(tokens[2], p.x) &&
                ParseTinNumber(tokens[3], p.y) && ParseTinNumber(tokens[4], p.z)) {
                if (staged.size() >= maxPoints) return false;
                staged.push_back(p);
            }
            inTriangles = marker;
            continue;
        }
        if (SplitTinTokens(line, tokens, 7) < 7) continue;
        std::array<int64_t, 3> f;
        if (ParseTinInteger(tokens[1], f[0]) && ParseTinInteger(tokens[2], f[1]) && ParseTinInteger(tokens[3], f[2])) {
            // A triangulation of n points has fewer than 2n triangles.
            if (faces.size() >= 2 * maxPoints) return false;
            faces.push_back(f);
        }
    }
    if (staged.empty()) return false;

    Clear();
    CTinPtype* type = GetDefaultPtype();
    if (!type) return false;
    type->MakeCurrent();
    std::vector<CTinPoint*> byNumber;
    byNumber.reserve(staged.size());
    for (const Xyz& p : staged) byNumber.push_back(AddPoint(p.x, p.y, p.z));
    // Point numbers in the file start at 1; 0, negative and unknown numbers name no point.
    const auto pointOf = [&byNumber](int64_t n) -> CTinPoint* {
        return n >= 1 && static_cast<uint64_t>(n) <= byNumber.size() ? byNumber[static_cast<size_t>(n - 1)] : nullptr;
    };
    for (const auto& f : faces) AddTriangle(pointOf(f[0]), pointOf(f[1]), pointOf(f[2]), true);
    CountPointsPerType();
    UpdateTriangles();
    return true;
}

bool CQyTIN::LoadCsvPoints(const std::u16string& path, size_t maxPoints) {
    TinTextLines lines;
    if (!lines.Read(path)) return false;

    std::vector<StagedTinPoint> staged;
    TinCsvLayout layout = kTinCsvLayouts[0];
    std::u16string_view line;
    while (lines.Next(line)) {
        StagedTinPoint p;
        if (staged.empty()) {
            // Until the first point, a line too short to hold one, or one without the separators, means
            // this is not a points file; the first line that reads as a point sets the layout of the rest.
            if (line.size() + 1 < 5 || !HasTinCsvSeparators(line)) return false;
            for (const TinCsvLayout& l : kTinCsvLayouts)
                if (ParseTinCsvLine(line, l.separator, l.typed, p)) {
                    layout = l;
                    staged.push_back(p);
                    break;
                }
            continue;
        }
        if (ParseTinCsvLine(line, layout.separator, layout.typed, p)) {
            if (staged.size() >= maxPoints) return false;
            staged.push_back(p);
        }
    }
    if (staged.empty()) return false;

    Clear();
    CTinPtype* current = nullptr;
    for (const StagedTinPoint& p : staged) {
        std::u16string_view name = p.type;
        if (name.empty()) name = u"Default";
        if (!current || current->name != name) {
            current = FindPtypeByName(std::u16string(name));
            if (!current) {
                current = AddPtype(std::u16string(name));
                if (!current) continue;
                current->SetDrawText(p.typed ? current->name : u"PT");
            }
            current->MakeCurrent();
        }
        AddPoint(p.x, p.y, p.z);
    }
    CountPointsPerType();
    UpdateExtents();
    return points.Count() > 0;
}

bool CQyTIN::SavePoints(const std::u16string& path, bool insideOnly) {
    if (insideOnly) {
        if (!HasBoundary()) return false;
        CQyTIN inside;
        if (!CopyInsideBoundary(inside, 1)) return false;
        return inside.SavePoints(path, false);
    }
    SafeFileWriter w;
    if (!w.Open(path)) return false;
    std::string out;
    const CTinPtype* lastType = nullptr;
    std::string typeBytes;
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) {
        const auto* p = static_cast<const CTinPoint*>(o);
        if (p->ptype != lastType) {
            lastType = p->ptype;
            typeBytes = p->ptype ? TinTypeNameBytes(p->ptype->name) : std::string();
        }
        out += typeBytes;
        out += ',';
        AppendTinDecimal(out, p->x);
        out += ',';
        AppendTinDecimal(out, p->y);
        out += ',';
        AppendTinDecimal(out, p->z);
        out += '\n';
        if (out.size() >= (1u << 20)) {
            w.Write(out);
            out.clear();
        }
    }
    w.Write(out);
    return w.Commit();
}
