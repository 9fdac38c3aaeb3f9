#include "foundation/geometry/unit_circle_table.h"

#include <cmath>
#include <numbers>

GeUnitCircleTable::GeUnitCircleTable() { Fill(); }

void GeUnitCircleTable::Fill() {
    constexpr int kQuarter = static_cast<int>(kEntries) / 4;  // 128 entries a quarter turn
    constexpr double kStep = 2.0 * std::numbers::pi / static_cast<double>(kEntries);
    for (int k = 0; k < static_cast<int>(kEntries); ++k) {
        const int quarter = k / kQuarter;
        const int r = k % kQuarter;
        // Cosine and sine within the quarter, taken from the nearer end so that both halves of the
        // quarter come from the same small-angle values.
        double c = 0.0;
        double s = 0.0;
        if (r == kQuarter / 2) {
            // The eighth turn: cosine and sine equal, so that the table is symmetric about both diagonals.
            c = std::sqrt(0.5);
            s = c;
        } else if (r < kQuarter / 2) {
            c = std::cos(r * kStep);
            s = std::sin(r * kStep);
        } else {
            c = std::sin((kQuarter - r) * kStep);
            s = std::cos((kQuarter - r) * kStep);
        }
        GeUnitCircleEntry& e = entries[k];
        switch (quarter) {
        case 0: e.cos = c;  e.sin = s;  break;
        case 1: e.cos = -s; e.sin = c;  break;
        case 2: e.cos = -c; e.sin = -s; break;
        default: e.cos = s; e.sin = -c; break;
        }
        e.angle = k * kStep;
        e.number = k + 1;
        e.degrees = k * (360.0 / static_cast<double>(kEntries));
    }
}
