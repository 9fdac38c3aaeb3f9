// The multi-line text layout's second half: word wrap, then baselines, alignment and the block's size.
// Both run in time linear in the number of records: a break moves only the word it falls before, and the
// records after it take the accumulated shift when the walk reaches them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "entities/text/mtext_layout.h"

void VzMText::WrapLines() {
    std::vector<VzMTextChar>& r = records;
    const size_t n = r.size();
    // The object's own width factor and height, zeros included: a wrap width not above them never wraps.
    const double limit = wrapWidth > widthFactor * height ? wrapWidth : 1e30;

    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    size_t p = kNone;   // the previous record
    size_t b = 0;       // first record of the current word
    uint32_t line = 0;
    double shift = 0.0;  // taken off the x of every record the walk has not reached yet

    auto overflows = [&] { return p != kNone && r[p].code != u' ' && r[p].x + r[p].width > limit; };
    // Moves the current word (records b..last) to a new line starting at x 0, and everything after it along.
    auto breakBefore = [&](size_t last) {
        const double bx = r[b].x;
        if (!(bx > 0.0))
            return;  // the word already begins its line
        ++line;
        for (size_t j = b; j <= last; ++j) {
            r[j].line = line;
            r[j].x -= bx;
        }
        shift += bx;
    };

    for (size_t i = 0; i < n; ++i) {
        VzMTextChar& c = r[i];
        c.x -= shift;
        c.line = line;
        if (c.code == u' ') {
            if (p == kNone) {
                c.code = VzMTextChar::kRemoved;  // leading blanks of the text
                continue;
            }
            if (overflows())
                breakBefore(i);
            p = i;
        } else if (c.code == VzMTextChar::kLineBreak) {
            if (overflows())
                breakBefore(i);
            ++line;
            c.code = VzMTextChar::kRemoved;
            c.line = line;
            shift += c.x;
            c.x = 0.0;
            b = p = i;
        } else {
            if (p == kNone)
                b = 0;
            else if (r[p].code == VzMTextChar::kRemoved || r[p].code == u' ')
                b = i;
            p = i;
        }
    }
    if (overflows())
        breakBefore(n - 1);
    lineCount = line + 1;
    // The array keeps its capacity: the next layout of the same text reuses it without a new allocation.
    std::erase_if(r, [](const VzMTextChar& c) { return c.code == VzMTextChar::kRemoved || c.code == u' '; });
}

void VzMText::PlaceLines() {
    std::vector<VzMTextChar>& r = records;
    const size_t n = r.size();
    // Baselines from the top down: each line one line height below the top of its line, the gap to the next
    // line (lineSpacing / 0.6 - 1) line heights. A line without records keeps the height of the one before.
    double y = 0.0, lineHeight = 0.0, total = 0.0;
    size_t i = 0;
    for (uint32_t line = 0; line < lineCount; ++line) {
        const size_t start = i;
        double tallest = 0.0;
        for (; i < n && r[i].line == line; ++i)
            tallest = std::max(tallest, static_cast<double>(r[i].height));
        if (tallest > 0.0)
            lineHeight = tallest;
        y -= lineHeight;
        for (size_t j = start; j < i; ++j)
            r[j].y = y;
        if (line + 1 == lineCount)
            total = std::fabs(y);
        y -= (lineSpacing / 0.6 - 1.0) * lineHeight;
    }

    const uint8_t align = alignment <= 8 ? alignment : 0;
    const int row = align / 3, column = align % 3;
    const double dy = row == 0 ? total : row == 1 ? total / 2.0 : 0.0;
    const double k = column == 2 ? 1.0 : column == 1 ? 0.5 : 0.0;
    for (size_t start = 0; start < n;) {
        size_t end = start;
        while (end < n && r[end].line == r[start].line)
            ++end;
        // Each line is shifted by its own width, taken from its last record in array order.
        const double shiftX = k * (r[end - 1].x + r[end - 1].width);
        for (size_t j = start; j < end; ++j) {
            r[j].y += dy;
            r[j].x -= shiftX;
        }
        start = end;
    }

    if (n == 0) {
        blockWidth = blockHeight = 0.0;
        return;
    }
    double xmin = r[0].x, ymin = r[0].y, xmax = r[0].x + r[0].width, ymax = r[0].y + r[0].height;
    for (const VzMTextChar& c : r) {
        xmin = std::min(xmin, c.x);
        ymin = std::min(ymin, c.y);
        xmax = std::max(xmax, c.x + c.width);
        ymax = std::max(ymax, c.y + c.height);
    }
    blockWidth = xmax - xmin;
    blockHeight = ymax - ymin;
    if (mirror) {
        for (VzMTextChar& c : r)
            c.x = -c.x;
    }
}
