// The inner loop of bitonic_count, once per vector unit: for a block of
// pivots, the sums of the counts whose values are below each pivot, in one
// pass over the values. The unit is picked at run time (the widest the
// processor has: AVX-512, else AVX2, else SSE2, which every x86-64 has), so
// one build runs on every x86-64 processor; all three give the same sums.
//
// The environment variable BITONIC_COUNT_PATH (sse2, avx2 or avx512), read
// once at start, forces one unit: a test hook, so that the tests and
// bench/bitonic.sh run every unit the machine has on the same inputs. A name
// outside the three, or a unit the processor lacks, ends the program with a
// one-line message and exit status 1. Unset, the widest unit is taken.
//
// Time per pass: len * B compares, B pivots at once, so the values and
// counts are loaded once per B pivots rather than once per pivot. No memory
// beyond a few registers. Tested by tasks/bitonic_count/tests/bitonic_test.cpp (every unit the
// machine has, bit for bit against the plain form and against each other).
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace less_sums {

// sums[p] = sum of counts[j] over the j in [0, len) with seq[j] < pivots[p],
// for p in [0, B). Every count is below 2^30 and len below 2^31, so each sum
// is below 2^61.
//
// The vector lanes add 32 bits wide: the low 16 bits and the high 14 bits of
// each count go to two lanes of their own, and a lane takes at most kFlush
// additions (kFlush * (2^16 - 1) < 2^32) before it is moved into the 64-bit
// sums. The last len mod width values are added one by one.
constexpr int kFlush = 1 << 16;

// Adds the lanes of lo and hi (already stored as plain arrays) to sums[p].
template <int W>
inline void flush(const std::uint32_t (&lo)[W], const std::uint32_t (&hi)[W], std::uint64_t& sum) {
  std::uint64_t l = 0, h = 0;
  for (int x = 0; x < W; ++x) {
    l += lo[x];
    h += hi[x];
  }
  sum += l + (h << 16);
}

template <int B>
inline void scalar_tail(const int* seq, const std::uint32_t* counts, int from, int len,
                        const int* pivots, std::uint64_t* sums) {
  for (int j = from; j < len; ++j) {
    for (int p = 0; p < B; ++p) sums[p] += counts[j] * static_cast<std::uint32_t>(seq[j] < pivots[p]);
  }
}

template <int B>
[[gnu::target("sse2")]] void sums_sse2(const int* seq, const std::uint32_t* counts, int len,
                                       const int* pivots, std::uint64_t* sums) {
  constexpr int W = 4;
  __m128i piv[B];
#pragma GCC unroll 16
  for (int p = 0; p < B; ++p) {
    piv[p] = _mm_set1_epi32(pivots[p]);
    sums[p] = 0;
  }
  const __m128i low = _mm_set1_epi32(0xFFFF);
  int j = 0;
  while (len - j >= W) {
    const int stop = j + std::min((len - j) / W, kFlush) * W;
    __m128i lo[B], hi[B];
#pragma GCC unroll 16
    for (int p = 0; p < B; ++p) lo[p] = hi[p] = _mm_setzero_si128();
    for (; j < stop; j += W) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(seq + j));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts + j));
      const __m128i cl = _mm_and_si128(c, low), ch = _mm_srli_epi32(c, 16);
#pragma GCC unroll 16
      for (int p = 0; p < B; ++p) {
        const __m128i m = _mm_cmplt_epi32(s, piv[p]);
        lo[p] = _mm_add_epi32(lo[p], _mm_and_si128(m, cl));
        hi[p] = _mm_add_epi32(hi[p], _mm_and_si128(m, ch));
      }
    }
    for (int p = 0; p < B; ++p) {
      std::uint32_t l[W], h[W];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(l), lo[p]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(h), hi[p]);
      flush(l, h, sums[p]);
    }
  }
  scalar_tail<B>(seq, counts, j, len, pivots, sums);
}

template <int B>
[[gnu::target("avx2")]] void sums_avx2(const int* seq, const std::uint32_t* counts, int len,
                                       const int* pivots, std::uint64_t* sums) {
  constexpr int W = 8;
  __m256i piv[B];
#pragma GCC unroll 16
  for (int p = 0; p < B; ++p) {
    piv[p] = _mm256_set1_epi32(pivots[p]);
    sums[p] = 0;
  }
  const __m256i low = _mm256_set1_epi32(0xFFFF);
  int j = 0;
  while (len - j >= W) {
    const int stop = j + std::min((len - j) / W, kFlush) * W;
    __m256i lo[B], hi[B];
#pragma GCC unroll 16
    for (int p = 0; p < B; ++p) lo[p] = hi[p] = _mm256_setzero_si256();
    for (; j < stop; j += W) {
      const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(seq + j));
      const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(counts + j));
      const __m256i cl = _mm256_and_si256(c, low), ch = _mm256_srli_epi32(c, 16);
#pragma GCC unroll 16
      for (int p = 0; p < B; ++p) {
        const __m256i m = _mm256_cmpgt_epi32(piv[p], s);
        lo[p] = _mm256_add_epi32(lo[p], _mm256_and_si256(m, cl));
        hi[p] = _mm256_add_epi32(hi[p], _mm256_and_si256(m, ch));
      }
    }
    for (int p = 0; p < B; ++p) {
      std::uint32_t l[W], h[W];
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(l), lo[p]);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(h), hi[p]);
      flush(l, h, sums[p]);
    }
  }
  scalar_tail<B>(seq, counts, j, len, pivots, sums);
}

template <int B>
[[gnu::target("avx512f")]] void sums_avx512(const int* seq, const std::uint32_t* counts, int len,
                                            const int* pivots, std::uint64_t* sums) {
  constexpr int W = 16;
  __m512i piv[B];
#pragma GCC unroll 16
  for (int p = 0; p < B; ++p) {
    piv[p] = _mm512_set1_epi32(pivots[p]);
    sums[p] = 0;
  }
  const __m512i low = _mm512_set1_epi32(0xFFFF);
  int j = 0;
  while (len - j >= W) {
    const int stop = j + std::min((len - j) / W, kFlush) * W;
    __m512i lo[B], hi[B];
#pragma GCC unroll 16
    for (int p = 0; p < B; ++p) lo[p] = hi[p] = _mm512_setzero_si512();
    for (; j < stop; j += W) {
      const __m512i s = _mm512_loadu_si512(seq + j);
      const __m512i c = _mm512_loadu_si512(counts + j);
      // The masked shift: the plain one leaves GCC 12 warning of an
      // uninitialised operand inside its own header.
      const __m512i cl = _mm512_and_si512(c, low), ch = _mm512_maskz_srli_epi32(0xFFFF, c, 16);
#pragma GCC unroll 16
      for (int p = 0; p < B; ++p) {
        const __mmask16 m = _mm512_cmplt_epi32_mask(s, piv[p]);
        lo[p] = _mm512_mask_add_epi32(lo[p], m, lo[p], cl);
        hi[p] = _mm512_mask_add_epi32(hi[p], m, hi[p], ch);
      }
    }
    for (int p = 0; p < B; ++p) {
      std::uint32_t l[W], h[W];
      _mm512_storeu_si512(l, lo[p]);
      _mm512_storeu_si512(h, hi[p]);
      flush(l, h, sums[p]);
    }
  }
  scalar_tail<B>(seq, counts, j, len, pivots, sums);
}

// Pivots per pass: two accumulators each, eight registers, which leaves room
// in the 16 of SSE2 and AVX2. Measured on AVX-512 (32 registers), 8 pivots
// were no faster than 4.
constexpr int kBlock = 4;

// One vector unit: its name for BITONIC_COUNT_PATH, whether this processor
// has it, and the counting driver instantiated for it.
template <class Counts>
struct path {
  const char* name;
  bool available;
  Counts counts;
};

// The path to run: the one BITONIC_COUNT_PATH names, else the widest
// available one. paths[] is ordered widest first and its last entry is
// always available.
template <class Counts, std::size_t N>
Counts choose(const path<Counts> (&paths)[N], const char* program) {
  const char* forced = std::getenv("BITONIC_COUNT_PATH");
  for (const path<Counts>& p : paths) {
    if (forced == nullptr ? p.available : std::strcmp(forced, p.name) == 0) {
      if (!p.available) {
        std::cerr << program << ": BITONIC_COUNT_PATH=" << forced
                  << ": this processor lacks that vector unit\n";
        std::exit(1);
      }
      return p.counts;
    }
  }
  std::cerr << program << ": BITONIC_COUNT_PATH=" << forced
            << ": not one of sse2, avx2, avx512\n";
  std::exit(1);
}

}  // namespace less_sums
