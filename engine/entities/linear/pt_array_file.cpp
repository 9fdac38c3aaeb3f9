// The points array's record in the drawing file (path, display settings, last extents) and the reader of
// its points text file.
#include "entities/linear/pt_array.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "database/record_io.h"
#include "foundation/regular_file.h"
#include "foundation/utf_convert.h"
#include "foundation/vz_stream.h"

namespace {

// Cell size of the grid index: a hundredth of the smaller side, a little more so that the points on the
// far border still fall into the last cell.
constexpr double kGridCellsAcross = 100.0;
constexpr double kGridCellMargin = 1.001;
// A number longer than this is no coordinate: the line that holds it gives no point.
constexpr size_t kMaxNumberChars = 63;
constexpr size_t kReadChunk = size_t{1} << 20;

bool IsNumberChar(unsigned char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// Collects the first three numbers of each line and hands each complete line's point on.
class PointLineScanner {
public:
    PointLineScanner(VzPointList& points, const VzPointsReadProgress& progress, uint64_t maxPoints)
        : points_(points), progress_(progress), maxPoints_(maxPoints) {}

    // Whether the file gave more points than it may: the reading stops there.
    bool TooMany() const { return tooMany_; }

    void Feed(const char* data, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(data[i]);
            if (IsNumberChar(c)) {
                if (run_ < sizeof number_)
                    number_[run_] = static_cast<char>(c);
                ++run_;
                continue;
            }
            EndNumber();
            if (c == '\n' || c == '\r')
                EndLine();
        }
    }
    // The end of the file ends its last line.
    void Finish() {
        EndNumber();
        EndLine();
    }

private:
    // A run of number characters read as the standard decimal conversion reads it: its longest leading
    // number ("1-2" reads 1), 0 when it starts with none ("-", ".").
    void EndNumber() {
        if (run_ == 0)
            return;
        double v = 0.0;
        if (run_ > kMaxNumberChars) {
            spoilt_ = true;
        } else {
            const auto r = std::from_chars(number_, number_ + run_, v, std::chars_format::fixed);
            if (r.ec == std::errc::result_out_of_range || !std::isfinite(v))
                spoilt_ = true;
            else if (r.ec != std::errc())
                v = 0.0;
        }
        if (found_ < 3)
            values_[found_++] = v;
        run_ = 0;
    }

    void EndLine() {
        if (found_ == 3 && !spoilt_) {
            if (points_.count >= maxPoints_) {
                tooMany_ = true;
            } else {
                points_.AddPoint(values_[0], values_[1], values_[2]);
                if (progress_ && points_.count % VzDbPtArray::kProgressStep == 0)
                    progress_(points_.count);
            }
        }
        found_ = 0;
        spoilt_ = false;
    }

    VzPointList& points_;
    const VzPointsReadProgress& progress_;
    const uint64_t maxPoints_;
    bool tooMany_ = false;
    char number_[kMaxNumberChars + 1] = {};
    size_t run_ = 0;
    double values_[3] = {};
    int found_ = 0;
    bool spoilt_ = false;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool VzDbPtArray::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    StreamWriteString(s, path_);
    const int16_t mode = static_cast<int16_t>(pointMode_);
    const double before[1] = {pointSize_};
    const double after[7] = {textLimit_, limit10_, limit100_, extents.x1, extents.y1, extents.x2, extents.y2};
    StreamWrite(s, before, sizeof before);
    StreamWrite(s, &mode, sizeof mode);
    StreamWrite(s, after, sizeof after);
    return !s.error;
}

bool VzDbPtArray::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    path_.clear();
    if (!StreamReadString(s, path_, kMaxPathChars))
        return FailRecord(s);
    pointSize_ = ReadFiniteOrZero(s);
    int16_t mode = 0;
    StreamRead(s, &mode, sizeof mode);
    pointMode_ = mode;
    // Limits that are no number or negative read as off.
    textLimit_ = std::max(0.0, ReadFiniteOrZero(s));
    limit10_ = std::max(0.0, ReadFiniteOrZero(s));
    limit100_ = std::max(0.0, ReadFiniteOrZero(s));
    if (limit10_ > 0.0 && limit100_ > 0.0 && !(limit10_ < limit100_))
        limit100_ = 0.0;
    double box[4];
    for (double& v : box)
        v = ReadFiniteOrZero(s);
    if (s.error)
        return false;
    loaded_ = false;
    points_.Clear();
    SetExtents(CGeLine{std::min(box[0], box[2]), std::min(box[1], box[3]), std::max(box[0], box[2]),
                       std::max(box[1], box[3])});
    return true;
}

bool VzDbPtArray::LoadFile(std::u16string_view path, const VzPointsReadProgress& progress, uint64_t maxPoints) {
    const std::u16string file(path.empty() ? std::u16string_view(path_) : path);
    if (file.empty() || file.size() > kMaxPathChars)
        return false;
    // Only a plain file: a device would never end (/dev/zero), a pipe would block the opening itself; a
    // drawing may name either.
    std::unique_ptr<std::FILE, FileCloser> f(OpenRegularFileStreamNative(ToUtf8(file)));
    if (!f)
        return false;
    // The points go to a list of their own, so that a file that gives none leaves the entity as it was.
    VzPointList read;
    if (progress)
        progress(0);
    {
        PointLineScanner scanner(read, progress, maxPoints);
        std::vector<char> chunk(kReadChunk);
        size_t n = 0;
        while (!scanner.TooMany() && (n = std::fread(chunk.data(), 1, chunk.size(), f.get())) > 0)
            scanner.Feed(chunk.data(), n);
        if (std::ferror(f.get()))
            return false;
        scanner.Finish();
        // A file endless or far larger than a survey gives is refused rather than read in part.
        if (scanner.TooMany())
            return false;
    }
    f.reset();
    read.CalcExtents();
    if (read.count == 0)
        return false;

    points_.Clear();
    while (CQyObject* o = read.GetFirst()) {
        read.Detach(o);
        points_.Append(o);
    }
    points_.CalcExtents();
    path_ = file;
    loaded_ = true;
    ++reads_;
    Update();
    const double width = points_.xmax - points_.xmin, height = points_.ymax - points_.ymin;
    if (!(width > 0.0 && height > 0.0))
        return false;
    return points_.BuildGrid(std::min(width, height) / kGridCellsAcross * kGridCellMargin);
}
