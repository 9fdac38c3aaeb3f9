#include "rectify/orthophoto_positions.h"

#include <cstring>

// This file is compiled with -ffp-contract=off (see app/CMakeLists.txt): no multiply and add is fused, on
// any instruction set, so that every level rounds as the plain one does.

namespace {

// One pixel at a time. The column counts up in a double: exact, and the same value whatever column the run
// starts at.
void PositionsPlain(const OrthoRowMap& k, const OrthoPhotoShape& photo, int j0, int n, int64_t* at) {
    double t = j0;
    for (int m = 0; m < n; ++m, t += 1.0)
        at[m] = OrthoPosition(k, photo, t);
}

#if defined(__x86_64__)
#define ZORVIX_ORTHO_X86 1

// Vectors of N doubles, of as many 64-bit integers and of as many 32-bit ones.
template <int N>
struct Lanes;
template <>
struct Lanes<4> {
    typedef double Doubles __attribute__((vector_size(32)));
    typedef int64_t Longs __attribute__((vector_size(32)));
    typedef int32_t Ints __attribute__((vector_size(16)));
};
template <>
struct Lanes<8> {
    typedef double Doubles __attribute__((vector_size(64)));
    typedef int64_t Longs __attribute__((vector_size(64)));
    typedef int32_t Ints __attribute__((vector_size(32)));
};

// N pixels at a time, in vectors of N doubles that the compiler lays on the instruction set of the function
// it is inlined into: in each lane OrthoPosition's operations, in the same order. Lanes outside
// are converted from 0 (their value is not always a number an int can hold) and given kOrthoOutside.
template <int N>
[[gnu::always_inline]] inline void PositionsBy(const OrthoRowMap& k, const OrthoPhotoShape& photo, int j0, int n,
                                               int64_t* at) {
    using Doubles = typename Lanes<N>::Doubles;
    using Longs = typename Lanes<N>::Longs;
    using Ints = typename Lanes<N>::Ints;
    const Doubles zero = {};
    Doubles lane = zero;
    for (int m = 0; m < N; ++m)
        lane[m] = m;
    const Doubles c0 = zero + k.c0, c1 = zero + k.c1, r0 = zero + k.r0, r1 = zero + k.r1, d0 = zero + k.d0,
                  d1 = zero + k.d1, one = zero + 1.0;
    const Doubles width = zero + photo.width, height = zero + photo.height, front = zero + photo.front;
    const Longs step = Longs{} + photo.step, bytes = Longs{} + photo.bytes, outside = Longs{} + kOrthoOutside;
    for (int m = 0; m < n; m += N) {
        const Doubles t = lane + static_cast<double>(j0 + m);
        const Doubles inv = one / (d0 + t * d1);
        const Doubles c = (c0 + t * c1) * inv, r = (r0 + t * r1) * inv;
        const Longs inside = (c >= zero) & (r >= zero) & (c < width) & (r < height) & (inv * front >= zero);
        const Longs col = __builtin_convertvector(__builtin_convertvector((Doubles)((Longs)c & inside), Ints), Longs);
        const Longs row = __builtin_convertvector(__builtin_convertvector((Doubles)((Longs)r & inside), Ints), Longs);
        const Longs offset = ((row * step + col * bytes) & inside) | (outside & ~inside);
        if (m + N <= n) {
            std::memcpy(at + m, &offset, sizeof offset);
        } else {
            int64_t last[N];
            std::memcpy(last, &offset, sizeof offset);
            std::memcpy(at + m, last, sizeof(int64_t) * (n - m));
        }
    }
}

[[gnu::target("avx2")]] void PositionsAvx2(const OrthoRowMap& k, const OrthoPhotoShape& photo, int j0, int n,
                                           int64_t* at) {
    PositionsBy<4>(k, photo, j0, n, at);
}

[[gnu::target("avx512f,avx512dq")]] void PositionsAvx512(const OrthoRowMap& k, const OrthoPhotoShape& photo, int j0,
                                                          int n, int64_t* at) {
    PositionsBy<8>(k, photo, j0, n, at);
}
#endif

}  // namespace

bool OrthoLevelRuns(OrthoLevel level) {
    switch (level) {
        case OrthoLevel::Widest:
        case OrthoLevel::Plain:
            return true;
#ifdef ZORVIX_ORTHO_X86
        case OrthoLevel::Avx2:
            __builtin_cpu_init();  // in case this runs before the processor's description is read at start-up
            return __builtin_cpu_supports("avx2");
        case OrthoLevel::Avx512:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
#else
        case OrthoLevel::Avx2:
        case OrthoLevel::Avx512:
            return false;
#endif
    }
    return false;
}

OrthoLevel OrthoLevelUsed(OrthoLevel level) {
    static const OrthoLevel widest = OrthoLevelRuns(OrthoLevel::Avx512) ? OrthoLevel::Avx512
                                     : OrthoLevelRuns(OrthoLevel::Avx2) ? OrthoLevel::Avx2
                                                                        : OrthoLevel::Plain;
    return level == OrthoLevel::Widest || !OrthoLevelRuns(level) ? widest : level;
}

OrthoPositionsFn OrthoPositionsFor(OrthoLevel level) {
    switch (OrthoLevelUsed(level)) {
#ifdef ZORVIX_ORTHO_X86
        case OrthoLevel::Avx512:
            return PositionsAvx512;
        case OrthoLevel::Avx2:
            return PositionsAvx2;
#endif
        default:
            return PositionsPlain;
    }
}
