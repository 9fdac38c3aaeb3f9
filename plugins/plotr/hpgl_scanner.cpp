#include "hpgl_scanner.h"

#include <algorithm>
#include <cstddef>

#include "hpgl_plotter.h"

namespace {

constexpr char kEsc = '\x1B';

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return IsUpper(c) ? c : static_cast<char>(c - 'a' + 'A'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Case-insensitive: does `text` start with `prefix` (upper case)?
bool StartsNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if ((IsLetter(c) ? Upper(c) : c) != prefix[i])
            return false;
    }
    return true;
}

// Blanks, and the CR LF or LF that ends a job-header line.
bool IsLineBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsLineBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsLineBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

class PlotScanner {
public:
    PlotScanner(std::string_view bytes, HpglPlotter& plotter) : b_(bytes), plotter_(plotter) {}

    void Run() {
        while (i_ < b_.size()) {
            const char c = b_[i_];
            if (c == kEsc) {
                Escape();
                continue;
            }
            switch (language_) {
                case PlotLanguage::kPjl: PjlLine(); break;
                case PlotLanguage::kPcl: ++i_; break;
                case PlotLanguage::kHpgl: HpglItem(); break;
            }
        }
        plotter_.Finish();
    }

private:
    // ESC and what follows it, in every language.
    void Escape() {
        ++i_;
        if (i_ >= b_.size())
            return;
        const char n = b_[i_];
        if (n == '%') {
            resetPending_ = false;  // the job names its language itself
            ++i_;
            const size_t start = i_;
            if (i_ < b_.size() && b_[i_] == '-')
                ++i_;
            while (i_ < b_.size() && IsDigit(b_[i_]) && i_ - start < 8)
                ++i_;
            if (i_ >= b_.size())
                return;
            const std::string_view number = b_.substr(start, i_ - start);
            const char mode = b_[i_];
            if (mode == 'X' && number == "-12345") {
                ++i_;
                language_ = PlotLanguage::kPjl;  // universal exit: a PJL job header may follow
            } else if (mode == 'A') {
                ++i_;
                language_ = PlotLanguage::kPcl;
            } else if (mode == 'B') {
                ++i_;
                language_ = PlotLanguage::kHpgl;
            }
            return;
        }
        if (n == '.') {
            // Serial device control: ESC . letter, some with parameters up to ":".
            resetPending_ = false;
            ++i_;
            if (i_ >= b_.size())
                return;
            const char kind = b_[i_++];
            if (std::string_view("@HIMNST").find(kind) != std::string_view::npos) {
                const size_t end = std::min(b_.size(), i_ + 80);
                const size_t colon = b_.substr(0, end).find(':', i_);
                if (colon != std::string_view::npos)
                    i_ = colon + 1;
            }
            return;
        }
        if (n == 'E') {
            // A printer reset leaves the language as it is: plots start with one too. While HP-GL/2 is read,
            // what follows it tells: a PCL command begins a PCL job, anything else is the plot going on.
            ++i_;
            resetPending_ = language_ == PlotLanguage::kHpgl;
            return;
        }
        if (n >= '!' && n <= '/') {
            if (resetPending_)
                language_ = PlotLanguage::kPcl;
            resetPending_ = false;
            PclParameterized();
            return;
        }
        ++i_;  // a two-character escape
    }

    // A PCL escape sequence with values: ESC, a parameterized character, a group character, then values each
    // ended by a parameter character (lower case: more follow; upper case: the last). Commands whose value
    // counts bytes of data (ending in W, and transparent print) are followed by those bytes, which are
    // skipped whatever they hold.
    void PclParameterized() {
        const char parameterized = b_[i_++];
        char group = 0;
        if (i_ < b_.size() && b_[i_] >= '`' && b_[i_] <= '~')
            group = b_[i_++];
        while (i_ < b_.size()) {
            const size_t start = i_;
            if (b_[i_] == '+' || b_[i_] == '-')
                ++i_;
            while (i_ < b_.size() && (IsDigit(b_[i_]) || b_[i_] == '.'))
                ++i_;
            long value = 0;
            for (size_t k = start; k < i_ && k < start + 10; ++k)
                if (IsDigit(b_[k]))
                    value = value * 10 + (b_[k] - '0');
            if (i_ >= b_.size())
                return;
            const char p = b_[i_];
            const bool more = p >= '`' && p <= '~';
            const bool last = p >= '@' && p <= '^';
            if (!more && !last)
                return;  // not a parameter character: the bytes are read again as they are
            ++i_;
            const char kind = more ? static_cast<char>(p - 32) : p;
            const bool data = kind == 'W' || (parameterized == '&' && group == 'p' && kind == 'X');
            if (data)
                i_ += std::min<size_t>(static_cast<size_t>(value), b_.size() - i_);
            if (last)
                return;
        }
    }

    // One line of a PJL job header. ENTER LANGUAGE moves on to the job's language.
    void PjlLine() {
        // The line ends at its line feed, or before an escape sequence (looked for within the line only).
        const size_t lf = b_.find('\n', i_);
        const size_t lineEnd = lf == std::string_view::npos ? b_.size() : lf + 1;
        const size_t escape = b_.substr(0, lineEnd).find(kEsc, i_);
        // At least one character is read: an escape sequence is never the start of a line here.
        const size_t end = escape == std::string_view::npos ? lineEnd : std::max(escape, i_ + 1);
        std::string_view line = TrimBlanks(b_.substr(i_, end - i_));
        i_ = end;
        if (!StartsNoCase(line, "@PJL"))
            return;
        line = TrimBlanks(line.substr(4));
        if (!StartsNoCase(line, "ENTER"))
            return;
        line = TrimBlanks(line.substr(5));
        if (!StartsNoCase(line, "LANGUAGE"))
            return;
        line = TrimBlanks(line.substr(8));
        if (line.empty() || line.front() != '=')
            return;
        line = TrimBlanks(line.substr(1));
        // HP-GL/2 is read at once; any other language is skipped, PCL for the HP-GL/2 it may enter.
        language_ = StartsNoCase(line, "HPGL2") && TrimBlanks(line.substr(5)).empty() ? PlotLanguage::kHpgl
                                                                                       : PlotLanguage::kPcl;
    }

    void HpglItem() {
        const char c = b_[i_];
        if (IsLetter(c) || IsDigit(c) || c == '-' || c == '+' || c == '.')
            resetPending_ = false;
        if (IsLetter(c)) {
            if (i_ + 1 < b_.size() && IsLetter(b_[i_ + 1])) {
                const char first = Upper(c);
                const char second = Upper(b_[i_ + 1]);
                i_ += 2;
                Command(first, second);
            } else {
                ++i_;  // a stray letter
            }
            return;
        }
        if (IsDigit(c) || c == '-' || c == '+' || c == '.') {
            plotter_.BareCoordinates(Parameters());
            return;
        }
        ++i_;  // separators, control characters, anything else
    }

    void Command(char first, char second) {
        if (first == 'L' && second == 'B') {
            const char terminator = plotter_.LabelTerminator();
            const size_t end = b_.find(terminator, i_);
            const std::string_view text = b_.substr(i_, (end == std::string_view::npos ? b_.size() : end) - i_);
            i_ = end == std::string_view::npos ? b_.size() : end + 1;
            plotter_.Label(text);
            return;
        }
        if (first == 'D' && second == 'T') {
            // The label terminator: the next character, unless the command ends at once.
            if (i_ < b_.size() && b_[i_] != ';' && b_[i_] != kEsc) {
                plotter_.SetLabelTerminator(b_[i_]);
                ++i_;
                Parameters();
            } else {
                plotter_.SetLabelTerminator(HpglPlotter::kDefaultLabelTerminator);
                Parameters();
            }
            return;
        }
        if (first == 'S' && second == 'M') {
            if (i_ < b_.size() && b_[i_] != ';' && b_[i_] != kEsc)
                ++i_;  // the symbol character
            Parameters();
            return;
        }
        if (first == 'P' && second == 'E') {
            // Encoded data: every byte up to ";" or ESC.
            size_t end = i_;
            while (end < b_.size() && b_[end] != ';' && b_[end] != kEsc)
                ++end;
            const std::string_view params = b_.substr(i_, end - i_);
            i_ = end < b_.size() && b_[end] == ';' ? end + 1 : end;
            plotter_.Execute(first, second, params);
            return;
        }
        plotter_.Execute(first, second, Parameters());
    }

    // The parameter text of a command: up to ";" (read), ESC or the letter of the next command (left).
    // Quoted texts (titles, comments) are taken whole.
    std::string_view Parameters() {
        const size_t start = i_;
        while (i_ < b_.size()) {
            const char c = b_[i_];
            if (c == ';') {
                const std::string_view params = b_.substr(start, i_ - start);
                ++i_;
                return params;
            }
            if (c == kEsc || IsLetter(c))
                break;
            if (c == '"') {
                const size_t close = b_.find('"', i_ + 1);
                i_ = close == std::string_view::npos ? b_.size() : close + 1;
                continue;
            }
            ++i_;
        }
        return b_.substr(start, i_ - start);
    }

    std::string_view b_;
    HpglPlotter& plotter_;
    size_t i_ = 0;
    PlotLanguage language_ = PlotLanguage::kHpgl;
    // A printer reset was met while HP-GL/2 was read, and nothing after it yet told a PCL job from a plot.
    bool resetPending_ = false;
};

}  // namespace

void ScanHpgl(std::string_view bytes, HpglPlotter& plotter) { PlotScanner(bytes, plotter).Run(); }
