#include "ai_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ai_numbers.h"
#include "foundation/ansi_text.h"
#include "vector_sink.h"

namespace {

constexpr double kMmPerPoint = 0.352777778;
constexpr double kSamePointLine = 0.001;  // a line to within this of the current point adds nothing
constexpr double kClosingGap = 1e-7;      // a line path ending this near its start is closed
constexpr size_t kMaxBlockName = 253;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool Near(VecPoint a, VecPoint b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

uint8_t ColorByte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

uint32_t Rgb(double r, double g, double b) {
    return ColorByte(r) | (static_cast<uint32_t>(ColorByte(g)) << 8) | (static_cast<uint32_t>(ColorByte(b)) << 16);
}

// As PostScript turns CMYK into RGB: each component is 1 - min(1, colour + black).
uint32_t Cmyk(double c, double m, double y, double k) {
    return Rgb(1.0 - std::min(1.0, c + k), 1.0 - std::min(1.0, m + k), 1.0 - std::min(1.0, y + k));
}

// The parts of a file the reader is in.
enum class AiSection { kProlog, kSetup, kScript };

class AiPathReader {
public:
    explicit AiPathReader(VectorSink& sink) : sink_(sink) {}

    void Read(std::string_view bytes) {
        // Without "%%EndProlog" the whole file is the drawing; with it, what comes before is the prolog.
        section_ = HasLine(bytes, "%%EndProlog") ? AiSection::kProlog : AiSection::kScript;
        size_t i = 0;
        while (i < bytes.size()) {
            size_t end = i;
            while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
                ++end;
            Line(bytes.substr(i, end - i));
            i = end + 1;
        }
        if (inBlock_)
            sink_.EndBlock();
    }

private:
    static bool HasLine(std::string_view bytes, std::string_view start) {
        for (size_t at = bytes.find(start); at != std::string_view::npos; at = bytes.find(start, at + 1))
            if (at == 0 || bytes[at - 1] == '\r' || bytes[at - 1] == '\n')
                return true;
        return false;
    }

    void Line(std::string_view line) {
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        if (line.empty())
            return;
        if (line.front() == '%') {
            Comment(line);
            return;
        }
        if (skipDepth_ > 0 || section_ == AiSection::kProlog)
            return;
        if (section_ == AiSection::kSetup && !inBlock_)
            return;  // brushes, plug-in objects and the like: defined, not drawn
        Operator(line);
    }

    void Comment(std::string_view line) {
        // Blocks of data or procedures: nothing in them is drawing.
        if (StartsWith(line, "%%BeginProcSet") || StartsWith(line, "%%BeginResource") ||
            StartsWith(line, "%%BeginData") || StartsWith(line, "%%BeginBinary")) {
            ++skipDepth_;
        } else if (StartsWith(line, "%%EndProcSet") || StartsWith(line, "%%EndResource") ||
                   StartsWith(line, "%%EndData") || StartsWith(line, "%%EndBinary")) {
            if (skipDepth_ > 0)
                --skipDepth_;
        } else if (StartsWith(line, "%%BeginProlog")) {
            section_ = AiSection::kProlog;
        } else if (StartsWith(line, "%%EndProlog")) {
            section_ = AiSection::kScript;
        } else if (StartsWith(line, "%%BeginSetup")) {
            section_ = AiSection::kSetup;
        } else if (StartsWith(line, "%%EndSetup")) {
            section_ = AiSection::kScript;
        } else if (StartsWith(line, "%AI5_BeginLayer") || StartsWith(line, "%AI3_EndPattern")) {
            EndPattern();
        } else if (StartsWith(line, "%AI3_BeginPattern")) {
            BeginPattern(line);
        }
    }

    // "%AI3_BeginPattern: (Name) ...": the name is what stands between the first "(" and the first ")".
    void BeginPattern(std::string_view line) {
        if (line.size() <= 18)
            return;
        const std::string_view rest = line.substr(18);
        const size_t close = rest.find(')');
        if (close == std::string_view::npos)
            return;
        const size_t open = rest.substr(0, close).find('(');
        const std::string_view name = open == std::string_view::npos ? std::string_view()
                                                                     : rest.substr(open + 1, close - open - 1);
        if (name.size() > kMaxBlockName)
            return;
        DropPath();
        EndPattern();
        inBlock_ = sink_.BeginBlock(AnsiToWide(name));
    }

    void EndPattern() {
        if (inBlock_)
            sink_.EndBlock();
        inBlock_ = false;
    }

    void Operator(std::string_view line) {
        words_.clear();
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && static_cast<unsigned char>(line[i]) <= 32)
                ++i;
            const size_t start = i;
            while (i < line.size() && static_cast<unsigned char>(line[i]) > 32)
                ++i;
            if (i > start)
                words_.push_back(line.substr(start, std::min<size_t>(i - start, 512)));
        }
        if (words_.empty())
            return;
        const std::string_view op = words_.back();
        if (op == "Xa" || op == "XA") {
            double r = 0, g = 0, b = 0;
            if (Operand(1, b) && Operand(2, g) && Operand(3, r))
                (op == "Xa" ? fill_ : stroke_) = Rgb(r, g, b);
            return;
        }
        if (op.size() != 1)
            return;
        switch (op[0]) {
            case 'm': MoveTo(); break;
            case 'L':
            case 'l': LineTo(); break;
            case 'C':
            case 'c': Curve(3); break;
            case 'V':
            case 'v': Curve(2); break;
            case 'Y':
            case 'y': Curve(-2); break;
            case 'B':
            case 'F':
            case 'N':
            case 'S': Paint(op[0] == 'F'); break;
            case 'b':
            case 'f':
            case 'n':
            case 's':
                ClosePath();
                Paint(op[0] == 'f');
                break;
            case 'g':
            case 'G': Gray(op[0] == 'g'); break;
            case 'k':
            case 'K':
            case 'x':
            case 'X': ProcessCmyk(op[0] == 'k' || op[0] == 'x'); break;
            default: break;
        }
    }

    // The operand `n` places left of the operator (1: next to it).
    bool Operand(size_t n, double& value) const {
        if (n >= words_.size())
            return false;
        return ParseAiNumber(words_[words_.size() - 1 - n], value);
    }
    // A point from operands n+1 (x) and n (y); a missing or unreadable one fails the operator, which then
    // leaves the current point at the origin.
    bool PointAt(size_t n, VecPoint& p) {
        double x = 0, y = 0;
        if (!Operand(n, y) || !Operand(n + 1, x)) {
            current_ = {};
            return false;
        }
        p = {x * kMmPerPoint, y * kMmPerPoint};
        return true;
    }

    void Gray(bool fill) {
        double v = 0;
        if (Operand(1, v))
            (fill ? fill_ : stroke_) = Rgb(v, v, v);
    }

    // c m y k k (or K), and the custom colours x / X, whose first four words are their c m y k.
    void ProcessCmyk(bool fill) {
        double v[4];
        const bool custom = words_.back() == "x" || words_.back() == "X";
        for (size_t n = 0; n < 4; ++n) {
            if (custom ? n >= words_.size() - 1 || !ParseAiNumber(words_[n], v[n]) : !Operand(4 - n, v[n]))
                return;
        }
        (fill ? fill_ : stroke_) = Cmyk(v[0], v[1], v[2], v[3]);
    }

    void MoveTo() {
        VecPoint p;
        if (!PointAt(1, p))
            return;
        current_ = p;
        start_ = p;
        DropPath();
    }

    void LineTo() {
        VecPoint p;
        if (!PointAt(1, p) || Near(p, current_, kSamePointLine))
            return;
        if (mode_ == 2)
            EndPiece();
        mode_ = 1;
        vertices_.push_back(p);
        current_ = p;
    }

    // kind 3: two control points and the end; 2: the first control point is the current point; -2: the
    // second control point is the end point.
    void Curve(int kind) {
        VecPoint p1, p2, p3;
        if (!PointAt(1, p3))
            return;
        if (kind == 3) {
            if (!PointAt(3, p2) || !PointAt(5, p1))
                return;
        } else if (kind == 2) {
            if (!PointAt(3, p2))
                return;
            p1 = current_;
        } else {
            if (!PointAt(3, p1))
                return;
            p2 = p3;
        }
        if (mode_ == 1)
            EndPiece();
        mode_ = 2;
        vertices_.insert(vertices_.end(), {p1, p2, p3});
        current_ = p3;
    }

    // The closing painting operators (b f n s) close the path back to its start with a straight segment.
    void ClosePath() {
        if (mode_ == 0 && pieces_.empty())
            return;
        if (Near(current_, start_, kClosingGap))
            return;
        if (mode_ == 2) {
            vertices_.insert(vertices_.end(), {current_, start_, start_});
        } else {
            mode_ = 1;
            vertices_.push_back(start_);
        }
        current_ = start_;
    }

    void EndPiece() {
        // The piece's points go to the path as they are (a path of a million curves is not copied).
        if (vertices_.size() >= 2 && mode_ != 0)
            pieces_.push_back({mode_ == 2, std::move(vertices_)});
        vertices_.assign(1, current_);
        mode_ = 0;
    }

    void Paint(bool fillOnly) {
        EndPiece();
        if (!pieces_.empty()) {
            const uint32_t color = fillOnly ? fill_ : stroke_;
            if (!colorSent_ || color != sentColor_) {
                sink_.SetColor(color);
                sentColor_ = color;
                colorSent_ = true;
            }
        }
        for (Piece& piece : pieces_) {
            bool closed = false;
            if (!piece.bezier && piece.points.size() >= 3 &&
                Near(piece.points.back(), piece.points.front(), kClosingGap)) {
                piece.points.pop_back();
                closed = true;
            }
            sink_.AddPolyline(piece.points, closed, piece.bezier);
        }
        pieces_.clear();
        start_ = current_;
    }

    // Forgets the path under construction; what follows starts from the current point.
    void DropPath() {
        pieces_.clear();
        vertices_.assign(1, current_);
        mode_ = 0;
    }

    struct Piece {
        bool bezier;
        std::vector<VecPoint> points;
    };

    VectorSink& sink_;
    AiSection section_ = AiSection::kScript;
    int skipDepth_ = 0;
    bool inBlock_ = false;
    std::vector<std::string_view> words_;
    std::vector<VecPoint> vertices_ = {VecPoint{}};  // the piece under construction, from its start point
    std::vector<Piece> pieces_;       // the finished pieces of the path
    int mode_ = 0;                    // 0 only the start point, 1 straight segments, 2 curve segments
    VecPoint current_;
    VecPoint start_;
    uint32_t fill_ = 0;    // black, as Illustrator starts
    uint32_t stroke_ = 0;
    uint32_t sentColor_ = 0;
    bool colorSent_ = false;
};

}  // namespace

void ReadAiPaths(std::string_view bytes, VectorSink& sink) { AiPathReader(sink).Read(bytes); }
