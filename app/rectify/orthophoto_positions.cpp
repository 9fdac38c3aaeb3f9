#include "rectify/orthophoto_positions.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The levels below are written in the processor's own vector instructions (each compiler makes them as
// written), N pixels at a time: in each lane OrthoPosition's operations, in the same order. A lane outside
// is converted from 0 (its value is not always a number an int can hold) and given kOrthoOutside.

// a·b modulo 2^64 in each lane, as int64_t multiplies them, for an a of [0, 2^31) (the lanes of other
// values are not used) and any b given by its low and high 32-bit halves: AVX2 multiplies 32 bits by 32.
[[gnu::target("avx2")]] inline __m256i TimesAvx2(__m256i a, __m256i bLow, __m256i bHigh) {
    return _mm256_add_epi64(_mm256_mul_epu32(a, bLow), _mm256_slli_epi64(_mm256_mul_epu32(a, bHigh), 32));
}

[[gnu::target("avx2")]] void PositionsAvx2(const OrthoRowMap& k, const OrthoPhotoShape& photo, int j0, int n,
                                           int64_t* at) {
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0), lane = _mm256_setr_pd(0, 1, 2, 3);
    const __m256d c0 = _mm256_set1_pd(k.c0), c1 = _mm256_set1_pd(k.c1), r0 = _mm256_set1_pd(k.r0),
                  r1 = _mm256_set1_pd(k.r1), d0 = _mm256_set1_pd(k.d0), d1 = _mm256_set1_pd(k.d1);
    const __m256d width = _mm256_set1_pd(photo.width), height = _mm256_set1_pd(photo.height),
                  front = _mm256_set1_pd(photo.front);
    const uint64_t step = static_cast<uint64_t>(photo.step), bytes = static_cast<uint64_t>(int64_t{photo.bytes});
    const __m256i stepLow = _mm256_set1_epi64x(static_cast<int64_t>(step & 0xFFFFFFFFu)),
                  stepHigh = _mm256_set1_epi64x(static_cast<int64_t>(step >> 32)),
                  bytesLow = _mm256_set1_epi64x(static_cast<int64_t>(bytes & 0xFFFFFFFFu)),
                  bytesHigh = _mm256_set1_epi64x(static_cast<int64_t>(bytes >> 32)),
                  outside = _mm256_set1_epi64x(kOrthoOutside), lanes = _mm256_setr_epi64x(0, 1, 2, 3);
    for (int m = 0; m < n; m += 4) {
        const __m256d t = _mm256_add_pd(lane, _mm256_set1_pd(static_cast<double>(j0 + m)));
        const __m256d inv = _mm256_div_pd(one, _mm256_add_pd(d0, _mm256_mul_pd(t, d1)));
        const __m256d c = _mm256_mul_pd(_mm256_add_pd(c0, _mm256_mul_pd(t, c1)), inv);
        const __m256d r = _mm256_mul_pd(_mm256_add_pd(r0, _mm256_mul_pd(t, r1)), inv);
        __m256d inside = _mm256_and_pd(_mm256_cmp_pd(c, zero, _CMP_GE_OQ), _mm256_cmp_pd(r, zero, _CMP_GE_OQ));
        inside = _mm256_and_pd(inside, _mm256_cmp_pd(c, width, _CMP_LT_OQ));
        inside = _mm256_and_pd(inside, _mm256_cmp_pd(r, height, _CMP_LT_OQ));
        inside = _mm256_and_pd(inside, _mm256_cmp_pd(_mm256_mul_pd(inv, front), zero, _CMP_GE_OQ));
        const __m256i col = _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(_mm256_and_pd(c, inside)));
        const __m256i row = _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(_mm256_and_pd(r, inside)));
        const __m256i offset = _mm256_add_epi64(TimesAvx2(row, stepLow, stepHigh), TimesAvx2(col, bytesLow, bytesHigh));
        const __m256i out = _mm256_blendv_epi8(outside, offset, _mm256_castpd_si256(inside));
        if (m + 4 <= n)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + m), out);
        else  // the lanes of the run's last columns alone
            _mm256_maskstore_epi64(reinterpret_cast<long long*>(at + m),
                                   _mm256_cmpgt_epi64(_mm256_set1_epi64x(n - m), lanes), out);
    }
}

[[gnu::target("avx512f,avx512dq")]] void PositionsAvx512(const OrthoRowMap& k, const OrthoPhotoShape& photo, int j0,
                                                          int n, int64_t* at) {
    const __m512d zero = _mm512_setzero_pd(), one = _mm512_set1_pd(1.0),
                  lane = _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7);
    const __m512d c0 = _mm512_set1_pd(k.c0), c1 = _mm512_set1_pd(k.c1), r0 = _mm512_set1_pd(k.r0),
                  r1 = _mm512_set1_pd(k.r1), d0 = _mm512_set1_pd(k.d0), d1 = _mm512_set1_pd(k.d1);
    const __m512d width = _mm512_set1_pd(photo.width), height = _mm512_set1_pd(photo.height),
                  front = _mm512_set1_pd(photo.front);
    const __m512i step = _mm512_set1_epi64(photo.step), bytes = _mm512_set1_epi64(photo.bytes),
                  outside = _mm512_set1_epi64(kOrthoOutside);
    for (int m = 0; m < n; m += 8) {
        const __m512d t = _mm512_add_pd(lane, _mm512_set1_pd(static_cast<double>(j0 + m)));
        const __m512d inv = _mm512_div_pd(one, _mm512_add_pd(d0, _mm512_mul_pd(t, d1)));
        const __m512d c = _mm512_mul_pd(_mm512_add_pd(c0, _mm512_mul_pd(t, c1)), inv);
        const __m512d r = _mm512_mul_pd(_mm512_add_pd(r0, _mm512_mul_pd(t, r1)), inv);
        __mmask8 inside = _mm512_cmp_pd_mask(c, zero, _CMP_GE_OQ);
        inside = _mm512_mask_cmp_pd_mask(inside, r, zero, _CMP_GE_OQ);
        inside = _mm512_mask_cmp_pd_mask(inside, c, width, _CMP_LT_OQ);
        inside = _mm512_mask_cmp_pd_mask(inside, r, height, _CMP_LT_OQ);
        inside = _mm512_mask_cmp_pd_mask(inside, _mm512_mul_pd(inv, front), zero, _CMP_GE_OQ);
        const __m512i col = _mm512_maskz_cvtepi32_epi64(inside, _mm512_maskz_cvttpd_epi32(inside, c));
        const __m512i row = _mm512_maskz_cvtepi32_epi64(inside, _mm512_maskz_cvttpd_epi32(inside, r));
        const __m512i offset = _mm512_add_epi64(_mm512_mullo_epi64(row, step), _mm512_mullo_epi64(col, bytes));
        const __m512i out = _mm512_mask_blend_epi64(inside, outside, offset);
        if (m + 8 <= n)
            _mm512_storeu_si512(at + m, out);
        else  // the lanes of the run's last columns alone
            _mm512_mask_storeu_epi64(at + m, static_cast<__mmask8>((1u << (n - m)) - 1), out);
    }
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
