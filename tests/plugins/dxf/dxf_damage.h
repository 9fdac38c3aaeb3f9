#pragma once

// Damaged copies of the bytes of a DXF file, as disks, transfers and editors damage files: bits or digits
// flipped, lines or a range of lines repeated, the end cut off, or several of these at once. A copy follows
// from the generator's state alone (its numbers are taken as they come, not through the standard library's
// distributions, which differ between libraries).

#include <cstddef>
#include <random>
#include <string>

namespace dxf_damage {

enum class Damage { kFlipBits, kFlipDigits, kRepeatLines, kRepeatRange, kCut, kMixed };
inline constexpr Damage kDamages[] = {Damage::kFlipBits, Damage::kFlipDigits, Damage::kRepeatLines,
                                      Damage::kRepeatRange, Damage::kCut, Damage::kMixed};

inline const char* NameOf(Damage damage) {
    switch (damage) {
        case Damage::kFlipBits: return "bits flipped";
        case Damage::kFlipDigits: return "digits flipped";
        case Damage::kRepeatLines: return "lines repeated";
        case Damage::kRepeatRange: return "range repeated";
        case Damage::kCut: return "cut";
        case Damage::kMixed: return "mixed";
    }
    return "?";
}

// A number below n (0 for n = 0).
inline size_t Below(std::mt19937& random, size_t n) { return n == 0 ? 0 : random() % n; }

// The start of the line that holds byte `at`.
inline size_t LineStart(const std::string& bytes, size_t at) {
    const size_t lf = at == 0 ? std::string::npos : bytes.rfind('\n', at - 1);
    return lf == std::string::npos ? 0 : lf + 1;
}

// Repeats `count` lines from the line that holds byte `at` (fewer at the end of the bytes): the copy goes
// before them, each line with its own end.
inline void RepeatLines(std::string& bytes, size_t at, size_t count) {
    const size_t start = LineStart(bytes, at);
    size_t end = start;
    for (size_t i = 0; i < count && end < bytes.size(); ++i) {
        const size_t lf = bytes.find('\n', end);
        end = lf == std::string::npos ? bytes.size() : lf + 1;
    }
    std::string copy = bytes.substr(start, end - start);
    if (copy.empty() || copy.back() != '\n')
        copy += '\n';
    bytes.insert(start, copy);
}

// Damages the bytes in place.
inline void ApplyDamage(std::string& bytes, Damage damage, std::mt19937& random) {
    if (bytes.empty())
        return;
    switch (damage) {
        case Damage::kFlipBits:
            for (size_t n = 1 + Below(random, 3); n > 0; --n)
                bytes[Below(random, bytes.size())] ^= static_cast<char>(1 << Below(random, 8));
            break;
        case Damage::kFlipDigits:
            for (size_t n = 1 + Below(random, 3); n > 0; --n) {
                const size_t at = bytes.find_first_of("0123456789", Below(random, bytes.size()));
                if (at != std::string::npos)
                    bytes[at] = static_cast<char>('0' + (bytes[at] - '0' + 1 + Below(random, 9)) % 10);
            }
            break;
        case Damage::kRepeatLines:
            for (size_t n = 1 + Below(random, 4); n > 0; --n)
                RepeatLines(bytes, Below(random, bytes.size()), 1);
            break;
        case Damage::kRepeatRange: RepeatLines(bytes, Below(random, bytes.size()), 2 + Below(random, 59)); break;
        case Damage::kCut: bytes.resize(Below(random, bytes.size())); break;
        case Damage::kMixed:
            for (size_t n = 2 + Below(random, 2); n > 0; --n)
                ApplyDamage(bytes, kDamages[Below(random, 5)], random);
            break;
    }
}

}  // namespace dxf_damage
